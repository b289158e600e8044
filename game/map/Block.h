#pragma once
// One kind of cell: the code it stands for and its key colour in level images.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class Block : public engine::Behaviour {
public:
    int32_t mapId = 0;
    engine::Color32 colorId{0, 0, 0, 255};
    float xOffset = 0;   // world units added to x when a copy is placed
    int32_t blockX = 0;  // column and row of the object's own position, set at start
    int32_t blockY = 0;

    void start() override;
};

} // namespace game
