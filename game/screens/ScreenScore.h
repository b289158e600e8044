#pragma once
// The tally after a level: the destroyed enemies counted up grade by grade
// with their points and the total. It only shows: then the level's ending
// (LevelEnd) goes on to the next level, the main menu after a world's last
// level, or the game over.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace engine {
class UIText;
}

namespace game {

class LevelEnd;

class ScreenScore : public engine::Behaviour {
public:
    // Rows of the four grades: count and points texts (set in the scene).
    engine::UIText* FirstAIDead = nullptr;
    engine::UIText* SecondAIDead = nullptr;
    engine::UIText* ThirdAIDead = nullptr;
    engine::UIText* FourthAIDead = nullptr;
    engine::UIText* FAIPts = nullptr;
    engine::UIText* SAIPts = nullptr;
    engine::UIText* TAIPts = nullptr;
    engine::UIText* FrthAIPts = nullptr;
    engine::UIText* AllScore = nullptr;
    engine::UIText* AllAIDead = nullptr;
    engine::UIText* HiScore = nullptr;
    engine::GameObject* Interface = nullptr;
    engine::SoundSource* soundScore = nullptr;

    int FirstAI = 0, SecondAI = 0, ThirdAI = 0, FourthAI = 0;

    // The level's ending, looked up at start, asked to go on once the tally is shown.
    engine::Ref<LevelEnd> ending;
    void start() override;

    engine::Sequence StartDynamicChange();
    // One row: counts up to the grade's kills, one step every 0.2 s.
    engine::Sequence CountRow(int grade);
    engine::Sequence allAIDead();
};

} // namespace game
