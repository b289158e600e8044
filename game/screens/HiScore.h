#pragma once
// The high-score screen: picture 1000 in map blocks, shifted to suit the
// screen's shape, and the new record's score.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/names/Grid.h"
#include "game/map/Loader.h"

namespace engine {
class TextMesh;
}

namespace game {

class HiScore : public engine::Behaviour {
public:
    engine::Ref<Loader> loader;        // set in the scene
    engine::Ref<engine::TextMesh> Score;
    std::vector<engine::Ref<engine::GameObject>> GameOverLoader;
    Grid map;
    int mapWidth = 0, mapHeight = 0;

    static constexpr int kPicture = Loader::kHiScorePicture;

    void start() override;
    engine::Sequence CreateMap();
    // The picture's shift in world units for a screen of that width / height.
    static float shiftFor(float aspect);
};

} // namespace game
