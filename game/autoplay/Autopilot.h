#pragma once
// The computer player at the controls: once a frame, before the frame runs,
// it reads the game scene into a FieldView, asks the ComputerPlayer and feeds
// the answer to the input layer as a stick and the fire key (Space), just as
// a person's gamepad and keyboard would. Nothing else of the game knows it
// is there, so a recording of its input replays the run without it. The main
// menu's demonstration is the exception: its input is the game's own, kept
// out of a recording, and a replay plays the demonstration again by itself.
#include <cstdint>
#include <memory>

#include "game/autoplay/ComputerPlayer.h"

namespace engine {
class World;
}

namespace game {

class Autopilot {
public:
    // Takes the controls at `skill` (Off hands them back), with its own
    // generator seeded from `seed`. A demonstration (`demo`) never takes the
    // rewarded offer: a video is for a person to watch. The Off that ends a
    // demonstration gives the controls back to the computer player that had
    // them before it, if any, as it was left.
    static void engage(AutoplaySkill skill, uint64_t seed, bool demo = false);
    static AutoplaySkill skill();
    // The runner's hook, before each frame: a decision in the game scene,
    // nothing held elsewhere.
    static void frame(engine::World& world);
    // The field as the computer player sees it now (tests, the benchmark).
    // `whole`: the enemies, their bullets and the bonus items too; a frame the
    // computer player does not look at the field needs only the tank.
    static FieldView look(engine::World& world, bool whole = true);
    // The same into `v`, its lists emptied first and their room kept.
    static void lookInto(engine::World& world, FieldView& v, bool whole = true);
    // Somebody else's input (a key, a button, the stick, a touch) came in
    // since its own feeding of the frame before.
    static bool othersInput();

    // Frames it looks at the rewarded offer (or the pause the reward leaves)
    // before it taps its answer, as a person reads before a tap.
    static constexpr int kReadFrames = 40;
    // Seconds a full-screen ad's page has been over (the video's reward
    // earned, the interstitial's countdown run out) before it taps the page's
    // close control, as a person does in a window. Headless runs have a
    // simulated viewer that closes the page sooner (a second after its end),
    // so there the tap never comes.
    static constexpr double kPageOverSeconds = 1.5;

private:
    static void feed(const AutoplayDecision& d);
    // With time stopped: the rewarded offer answered, by the skill, and the
    // pause after the reward's life let go, both as taps on their buttons.
    static void answerPanels(engine::World& world);
    static void tap(engine::World& world, const char* button);
    // A full-screen ad's page that is over: closed with a tap on its control.
    static void closeEndedPage(engine::World& world);
    static void letGo();
};

} // namespace game
