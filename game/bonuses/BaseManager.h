#pragma once
// The base ring's walls, collected by the map builder.
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class Wall;

class BaseManager : public engine::Behaviour {
public:
    static inline std::vector<engine::Ref<Wall>> baseTexture;
};

} // namespace game
