#pragma once
// Builds the field from the current level and keeps the shared grids.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/map/Grid.h"

namespace engine {
class Button;
}

namespace game {

class Loader;

class Map : public engine::Behaviour {
public:
    // The live picture of the field; every moving or destroying rule edits it.
    static inline Grid map;
    // The level as loaded; nothing writes it after the load.
    static inline Grid mapFPlayer;
    static inline int mapWidth = 0;
    static inline int mapHeight = 0;
    // Everything the build placed, and the spawn points, in build order.
    static inline std::vector<engine::Ref<engine::GameObject>> allObject;
    static inline std::vector<engine::Ref<engine::GameObject>> spawnObjects;

    static constexpr int kFieldSize = 26;
    // The pause button opens this long (scaled time) after the build.
    static constexpr double kPauseAfter = 1.0;
    static constexpr float kCell = 32.f;

    // Set in the scene.
    Loader* loader = nullptr;
    engine::Button* Pause = nullptr;
    engine::Button* Menu = nullptr;

    void awake() override;

    engine::Sequence CreateMap();
    engine::Sequence CorPauseInter();
};

} // namespace game
