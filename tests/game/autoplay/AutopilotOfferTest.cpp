// The computer player at the rewarded offer, in the real game scene over a
// simulated network: it answers with a tap on the offer's button after a
// moment, as a person would; the easy and middle players take the life and
// let go of the pause the reward leaves, the hard one and any demonstration
// decline.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../SceneFixture.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "game/autoplay/Autopilot.h"
#include "game/match/LevelScope.h"
#include "game/menu/Pause.h"
#include "game/player/PlayerTrigger.h"

namespace {

using namespace engine::ads;
using game::Autopilot;
using game::AutoplaySkill;
using G = game::GameLevelProgress;

class AutopilotOffer : public testing_game::SceneTest {
protected:
    std::shared_ptr<SimulatedAdNetwork> net;
    void SetUp() override {
        SceneTest::SetUp();
        network();
    }
    // A fresh network, as a fresh process has it.
    void network() {
        engine::AudioListener::volume = 1;
        engine::AudioListener::pause = false;
        SimSettings s;
        s.mode = SimMode::Fill;
        net = std::make_shared<SimulatedAdNetwork>(s);
        net->setHoldHandler([this](bool on) {
            if (w) w->time().held = on;
        });
        Ads::install(net);
    }
    void TearDown() override {
        Autopilot::engage(AutoplaySkill::Off, 0);
        SceneTest::TearDown();
        Ads::install(nullptr);
        G::resetToProcessStart();
        engine::AudioListener::volume = 1;
        engine::AudioListener::pause = false;
    }
    // Frames as the runner makes them: the network answers, the computer
    // player decides, the frame runs.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            net->pump(w->time().unscaledTime);
            engine::Input::beginFrame();
            Autopilot::frame(*w);
            w->runFrame(1.0 / 60);
        }
    }
    G& progress() { return *w->findObjectOfType<G>(); }
    // The page up stays while it runs and a moment after its end, then the
    // computer player taps its close control.
    void closedByThePlayer() {
        const double end = net->page().length - net->page().elapsed;
        play(static_cast<int>((end + Autopilot::kPageOverSeconds) * 60) - 6);
        ASSERT_TRUE(net->fullScreenShowing()) << "a moment after the end still up";
        play(12);
        EXPECT_FALSE(net->fullScreenShowing()) << "closed with a tap";
    }
};

TEST_F(AutopilotOffer, AnsweredByTheSkillWithATap) {
    struct Case {
        const char* what;
        AutoplaySkill skill;
        bool demo;
        bool takes;
    } cases[] = {
        {"easy", AutoplaySkill::Easy, false, true},
        {"middle", AutoplaySkill::Middle, false, true},
        {"hard", AutoplaySkill::Hard, false, false},
        {"middle in a demonstration", AutoplaySkill::Middle, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G::resetToProcessStart();
        clearLists();
        network();
        level(1, testing_game::standardRows());
        build("1", 1);
        Autopilot::engage(c.skill, 5, c.demo);
        play(210); // the start screen; the tank in play, the video loaded
        G::match().playerLifes = 1;
        game::PlayerTrigger* t = game::LevelScope::level().player.playerObject.get();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(progress().rewardedReady()) << "the video loaded";
        t->Die();
        play(1);
        ASSERT_TRUE(progress().offerShown()) << "the last life gone, the offer";
        play(Autopilot::kReadFrames - 5);
        EXPECT_TRUE(progress().offerShown()) << "a moment to read it first";
        play(10);
        ASSERT_FALSE(progress().offerShown()) << "answered";
        if (!c.takes) {
            EXPECT_FALSE(net->fullScreenShowing()) << "no video";
            play(30);
            EXPECT_EQ(G::match().livesShown(), -1) << "declined: the game is over";
            EXPECT_FALSE(net->fullScreenShowing());
            // The game over's interstitial: closed once its countdown has run out.
            int frames = 0;
            while (!net->fullScreenShowing() && frames < 900) play(1), ++frames;
            ASSERT_TRUE(net->fullScreenShowing()) << "the interstitial after the game over";
            EXPECT_EQ(net->page().format, engine::ads::Format::Interstitial);
            closedByThePlayer();
            continue;
        }
        ASSERT_TRUE(net->fullScreenShowing()) << "taken: the video";
        EXPECT_EQ(net->page().format, engine::ads::Format::Rewarded);
        // No simulated viewer here, as in a window: the computer player
        // closes the page itself once the video is over.
        closedByThePlayer();
        EXPECT_TRUE(net->page().rewardEarned || !net->page().open);
        EXPECT_EQ(G::match().playerLifes, 1);
        EXPECT_EQ(G::match().adsCount, 2);
        auto* pause = w->findObjectOfType<game::Pause>();
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->paused) << "the reward leaves the match paused";
        play(Autopilot::kReadFrames + 40);
        EXPECT_FALSE(pause->paused) << "and the computer player lets go of the pause";
        EXPECT_EQ(w->time().timeScale, 1);
        EXPECT_TRUE(game::LevelScope::level().player.playerObject->gameObject()->activeSelf()) << "the tank back in play";
    }
}

} // namespace
