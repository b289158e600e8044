#pragma once
// The reserve display: twenty small tank icons beside the field.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class InterfaceAI : public engine::Behaviour {
public:
    std::string InterfAITank = "ReserveIcon"; // template of one icon
    engine::Vec3 PosInterfAI{865, 725, 0};

    void start() override;
};

} // namespace game
