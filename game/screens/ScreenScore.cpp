/*
 * Plays the tally as a chain of sequences: a second's wait, a counting row for each grade from 1
 * to 4, then the total, after which LevelEnd is told to go on. Each link starts the next as it
 * ends, so the rows count one after another. The total is summed from the counters the rows have
 * raised, so it has to come last.
 */
#include "game/screens/ScreenScore.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIText.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Find.h"
#include "game/screens/LevelEnd.h"

namespace game {

using G = GameLevelProgress;

namespace {
void setText(engine::UIText* t, int v) {
    if (t) t->text = std::to_string(v);
}
} // namespace

void ScreenScore::start() {
    ending = findOne<LevelEnd>(world(), "tally: no level ending in the scene to go on after it");
    engine::Input::resetAxes();
    setText(HiScore, G::match().HiScore);
    if (Interface) Interface->setActive(false);
    setText(AllScore, G::match().score);
    startSequence(StartDynamicChange());
}

engine::Sequence ScreenScore::StartDynamicChange() {
    co_await engine::seconds(1.0);
    startSequence(CountRow(1));
}

engine::Sequence ScreenScore::CountRow(int grade) {
    // Grades start at 1, so index 0 of these tables is a filler.
    int* counter[5] = {nullptr, &FirstAI, &SecondAI, &ThirdAI, &FourthAI};
    engine::UIText* count[5] = {nullptr, FirstAIDead, SecondAIDead, ThirdAIDead, FourthAIDead};
    engine::UIText* points[5] = {nullptr, FAIPts, SAIPts, TAIPts, FrthAIPts};
    const int kills[5] = {0, G::match().FirstAIDead, G::match().SecondAIDead, G::match().ThirdAIDead, G::match().FourthAIDead};
    // The texts are written before the comparison, so a grade with no kills still shows 0 and
    // sounds once. Three kills of grade 2 show 0, 200, 400 and 600 points in four steps.
    for (;;) {
        co_await engine::seconds(0.2);
        if (soundScore) soundScore->play();
        setText(count[grade], *counter[grade]);
        setText(points[grade], *counter[grade] * grade * 100);
        if (*counter[grade] >= kills[grade]) break;
        ++*counter[grade];
    }
    if (grade < 4) startSequence(CountRow(grade + 1));
    else startSequence(allAIDead());
}

engine::Sequence ScreenScore::allAIDead() {
    co_await engine::nextFrame();
    if (soundScore) soundScore->play();
    setText(AllAIDead, FirstAI + SecondAI + ThirdAI + FourthAI);
    if (LevelEnd* e = ending.get()) e->tallyShown();
}

} // namespace game
