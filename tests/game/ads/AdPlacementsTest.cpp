// The ad placements and the rewarded offer in the real game scene, over a
// simulated network pumped between frames as the runner does: what is shown
// when, which units are asked for, what reloads, and what the offer, the
// reward, a refusal and a video that never pays do to the match.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../SceneFixture.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdInitialize.h"
#include "game/frontend/InitializeMenu.h"
#include "game/ads/AdUnits.h"
#include "game/ads/InterstitialAdShow.h"
#include "game/ads/RewAd.h"
#include "game/match/LevelScope.h"
#include "game/menu/Pause.h"
#include "game/player/PlayerTrigger.h"
#include "tests/game/WorldText.h"

namespace {

using namespace engine::ads;
using game::GameLevelProgress;
using game::InterstitialAdShow;
using game::RewAd;
using G = GameLevelProgress;

// A test picks the network's behaviour with network(), builds the scene with start(), then
// advances it with play(). SetUp installs a filling network, so a test that needs another mode
// calls network() before the scene is built, because the ads are requested at the scene's start.
class AdPlacements : public testing_game::SceneTest {
public:
    // Shared with Ads, which serves the game, while the test reads the request log and closes
    // pages through this pointer. A call to network() replaces it, so request counts begin again
    // from zero.
    std::shared_ptr<SimulatedAdNetwork> net;
    void network(SimMode m) {
        SimSettings s;
        s.mode = m;
        net = std::make_shared<SimulatedAdNetwork>(s);
        // The handler looks up w at the moment of the call, so it follows a scene that is rebuilt
        // later. The null check covers the time between dropping one world and making the next, as
        // the aspect test does.
        net->setHoldHandler([this](bool on) {
            if (w) w->time().held = on;
        });
        Ads::install(net);
    }
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The listener's volume and pause are static and outlive a world. The offer sets the
        // volume to 0, so each test starts from known values instead of what the last one left.
        engine::AudioListener::volume = 1;
        engine::AudioListener::pause = false;
        network(SimMode::Fill);
    }
    void TearDown() override {
        SceneTest::TearDown();
        Ads::install(nullptr);
        // The match state is process-wide: leave it as a fresh process has it.
        G::resetToProcessStart();
        engine::AudioListener::volume = 1;
        engine::AudioListener::pause = false;
    }

public:
    // Frames with the network answering between them.
    void play(double s, double dt = 0.02) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under an
        // integer does not lose one: 3.5 s at 0.02 gives 175 frames.
        for (int i = 0; i < static_cast<int>(s / dt + 0.5); ++i) {
            // The network is driven by unscaled time. Pages must go on counting while the match is
            // held or its timeScale is 0; with scaled time a video opened from the offer could not
            // reach its reward.
            net->pump(w->time().unscaledTime);
            w->runFrame(dt);
        }
    }
    void start(const std::string& world = "1") {
        level(1, testing_game::standardRows());
        build(world, 1);
        play(3.5); // the start screen; the tank is in play, the ads loaded
    }
    // Looked up afresh on each call, so the reference belongs to the present scene even after a
    // rebuild. The scene must hold the component, since the result is dereferenced unchecked.
    G& progress() { return *w->findObjectOfType<G>(); }
    RewAd& rew() { return *w->findObjectOfType<RewAd>(); }
    InterstitialAdShow& inter() { return *w->findObjectOfType<InterstitialAdShow>(); }
    bool offerUp() { return progress().offerShown(); }
    // The tank dies with its last life.
    void loseLastLife() {
        // With one life left, the death below is the final one, and that is what leads to the
        // offer or the game over.
        G::match().playerLifes = 1;
        game::PlayerTrigger* t = game::LevelScope::level().player.playerObject.get();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_NE(t, nullptr);
        t->Die();
    }
    size_t requests(Format f) const {
        size_t n = 0;
        // The comparison adds 1 for a matching format and 0 otherwise. Requests that failed to
        // fill are counted too, which is how the test without a retry can expect exactly one.
        for (const auto& r : net->requests()) n += r.format == f;
        return n;
    }
};

// Walks the placement through Loading, Held and Shown, and calls ShowInterstitialAd() in each of
// them. Only the call in Held may open a page.
TEST_F(AdPlacements, AnInterstitialShowsOnlyOnceLoadedAndOncePerSceneStart) {
    level(1, testing_game::standardRows());
    build("1", 1);
    play(0.1);
    ASSERT_EQ(inter().state(), InterstitialAdShow::State::Loading);
    inter().ShowInterstitialAd();
    play(0.05);
    EXPECT_FALSE(net->fullScreenShowing()) << "nothing to show before the load completes";
    play(1);
    ASSERT_EQ(inter().state(), InterstitialAdShow::State::Held);
    inter().ShowInterstitialAd();
    EXPECT_TRUE(net->fullScreenShowing());
    EXPECT_TRUE(w->time().held) << "the match's time stands still under the page";
    const double t = w->time().time;
    play(6);
    // Exact equality is meant: a held world must not add even one frame's 0.02 s during the six
    // seconds, which also outlast the countdown before the page can be closed.
    EXPECT_EQ(w->time().time, t);
    EXPECT_TRUE(net->closePage());
    play(0.1);
    EXPECT_FALSE(w->time().held);
    EXPECT_EQ(inter().state(), InterstitialAdShow::State::Shown);
    inter().ShowInterstitialAd();
    EXPECT_FALSE(net->fullScreenShowing()) << "spent until the next scene start";
    play(3);
    EXPECT_EQ(requests(Format::Interstitial), 1u) << "the interstitial never reloads by itself";
}

TEST_F(AdPlacements, TestModeAsksForTheTestUnitsWhateverTheSceneSets) {
    start();
    ASSERT_TRUE(game::AdInitialize::IsTestMode()) << "this build's scene sets test mode";
    for (const auto& r : net->requests()) {
        SCOPED_TRACE(formatName(r.format));
        const char* want = r.format == Format::Banner         ? game::AdUnits::kTestBanner
                           : r.format == Format::Interstitial ? game::AdUnits::kTestInterstitial
                                                              : game::AdUnits::kTestRewarded;
        EXPECT_EQ(r.unit, want);
        // The banner goes out without keywords, while the two full-screen formats carry exactly
        // one, so an extra keyword fails as much as a missing one.
        if (r.format == Format::Banner) EXPECT_TRUE(r.keywords.empty());
        else EXPECT_EQ(r.keywords, std::vector<std::string>{game::AdUnits::kRequestKeyword});
    }
    // One load per placement. Nothing has been shown yet, so no reload may have added a fourth.
    EXPECT_EQ(net->requests().size(), 3u);
    EXPECT_EQ(net->requestConfiguration().tagForChildDirectedTreatment, RequestConfiguration::ChildDirected::False);
    EXPECT_TRUE(net->eventsOnMainThread());
}

TEST_F(AdPlacements, TheRewardedPlacementReloadsAfterACloseAndAFailedOpen) {
    struct Case {
        const char* name;
        SimMode mode;
    } cases[] = {{"closed", SimMode::NoReward}, {"failed to open", SimMode::FailOpen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network per case gives an empty log. The expected 2 is then one load at the scene
        // start plus one reload after the video.
        network(c.mode);
        start();
        ASSERT_TRUE(rew().ready());
        ASSERT_TRUE(rew().ShowRewardedAd());
        // closePage() is not called here: in both modes the placement has to come to its reload by
        // itself within these three seconds.
        play(3);
        EXPECT_EQ(requests(Format::Rewarded), 2u);
        play(1);
        EXPECT_TRUE(rew().ready()) << "a new video is held";
        // The rewarded reload must not drag the interstitial along, which stays at its single load
        // from the scene start.
        EXPECT_EQ(requests(Format::Interstitial), 1u);
    }
}

TEST_F(AdPlacements, AFailedRewardedLoadLeavesNoOfferUntilTheNextSceneStart) {
    network(SimMode::NoFill);
    start();
    EXPECT_TRUE(engine::Log::contains("Rewarded ad failed to load an ad with error : No fill"));
    loseLastLife();
    EXPECT_FALSE(offerUp());
    play(0.1);
    EXPECT_EQ(G::match().livesShown(), -1) << "straight to the game over";
    EXPECT_EQ(requests(Format::Rewarded), 1u) << "no retry";
    // The next scene start loads again, and this time a video comes.
    network(SimMode::Fill);
    // The first half ended in a game over, so the process-wide match state is put back before the
    // scene is built again.
    G::resetToProcessStart();
    start();
    loseLastLife();
    EXPECT_TRUE(offerUp());
}

TEST_F(AdPlacements, TheOfferStopsTimeAndTheRewardGivesALifeAndAPause) {
    start();
    ASSERT_TRUE(rew().ready());
    loseLastLife();
    ASSERT_TRUE(offerUp());
    play(0.1);
    // A reference into the text component, not a copy, so the later check for "1" reads the
    // current text. It holds only while this scene lives; do not rebuild the scene within this
    // test.
    const std::string& lives = findAny("PlayerLifes")->getComponent<engine::TextMesh>()->text;
    EXPECT_EQ(lives, "0") << "time stands still under the offer, the counter shows the life as lost";
    EXPECT_EQ(w->time().timeScale, 0);
    EXPECT_EQ(engine::AudioListener::volume, 0);
    EXPECT_FALSE(progress().menuBtn->interactable);
    EXPECT_FALSE(progress().pauseBtn->interactable);
    EXPECT_FALSE(G::match().adsPermission);
    progress().adsYes();
    EXPECT_FALSE(offerUp());
    EXPECT_TRUE(net->fullScreenShowing());
    // The pause button has to work again as soon as the offer is answered, since the match comes
    // back paused and this button is what resumes it.
    EXPECT_TRUE(progress().pauseBtn->interactable);
    // Long enough for the reward to be earned with the page still open, which separates earning it
    // from receiving it: the life stays at 0 until closePage().
    play(10.1);
    EXPECT_TRUE(net->page().rewardEarned);
    EXPECT_EQ(G::match().playerLifes, 0) << "the reward comes when the page is gone";
    ASSERT_TRUE(net->closePage());
    play(0.05);
    EXPECT_EQ(G::match().playerLifes, 1);
    // A scene starts with 3, so the first revive leaves 2. The permission taken away while the
    // offer was up is given back as well.
    EXPECT_EQ(G::match().adsCount, 2);
    EXPECT_TRUE(G::match().adsPermission);
    EXPECT_EQ(engine::AudioListener::volume, 1);
    game::Pause* pause = w->findObjectOfType<game::Pause>();
    ASSERT_TRUE(pause->paused) << "the match goes on paused";
    play(2);
    EXPECT_EQ(lives, "1") << "the life bought shows while the match is paused";
    EXPECT_FALSE(game::LevelScope::level().player.playerObject->gameObject()->activeSelf()) << "the tank waits for the player";
    progress().pauseBtn->invokeClick();
    // The two waits straddle the half second: after 0.4 s of play the tank must still be absent,
    // after 0.6 s it must be there. Time spent paused does not count towards it.
    play(0.4);
    EXPECT_FALSE(game::LevelScope::level().player.playerObject->gameObject()->activeSelf());
    play(0.2);
    EXPECT_TRUE(game::LevelScope::level().player.playerObject->gameObject()->activeSelf()) << "back 0.5 s of play later";
    EXPECT_TRUE(engine::Log::contains("Rewarded ad rewarded the user. Type: life, amount: 1."));
}

TEST_F(AdPlacements, ThreeRevivesAScene) {
    start();
    for (int revive = 1; revive <= 3; ++revive) {
        SCOPED_TRACE(revive);
        play(1.5); // the next video loads
        loseLastLife();
        ASSERT_TRUE(offerUp());
        progress().adsYes();
        play(10.1);
        ASSERT_TRUE(net->closePage());
        play(0.05);
        // Counts down 2, 1, 0 over the three revives, so the fourth death finds nothing left.
        EXPECT_EQ(G::match().adsCount, 3 - revive);
        progress().pauseBtn->invokeClick(); // resume
        // Outlasts the 0.5 s before the tank returns, so the next round's death happens to a tank
        // in play.
        play(1);
    }
    play(1.5);
    // A video is ready at this point, so the missing offer can only come from the spent count and
    // not from an empty placement.
    ASSERT_TRUE(rew().ready());
    loseLastLife();
    EXPECT_FALSE(offerUp()) << "no fourth offer";
    play(0.1);
    EXPECT_EQ(G::match().livesShown(), -1);
    // The game over fills the count up again, from 0 back to 3.
    EXPECT_EQ(G::match().adsCount, 3);
}

TEST_F(AdPlacements, TheEndingsWithoutAnOffer) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach the scene through the
        // fixture they are given. That is why the helpers they use are public.
        void (*act)(AdPlacements&);
    } cases[] = {
        {"the base is hit with lives left",
         [](AdPlacements& t) {
             G::match().baseLost(); // what the base hit does first
             t.progress().startGameOver();
         }},
        {"the offer declined",
         [](AdPlacements& t) {
             t.loseLastLife();
             ASSERT_TRUE(t.offerUp());
             t.progress().adsNo();
         }},
        {"the video closed before its end",
         [](AdPlacements& t) {
             t.loseLastLife();
             t.progress().adsYes();
             t.play(3);
             ASSERT_TRUE(t.net->closePage());
         }},
        {"the video cannot open",
         [](AdPlacements& t) {
             // The loop has already built a scene on a filling network, so this case installs its
             // own and starts over. The mode has to be in place before start(), which loads the
             // video.
             t.network(SimMode::FailOpen);
             G::resetToProcessStart();
             t.start("4");
             t.loseLastLife();
             t.progress().adsYes();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network(SimMode::Fill);
        G::resetToProcessStart();
        start("4");
        c.act(*this);
        play(0.05);
        play(0.05);
        EXPECT_FALSE(offerUp());
        EXPECT_EQ(G::match().livesShown(), -1);
        // The game over moves the world played into lastWorld and clears the current one: started
        // in "4", the match ends with "0" and "4".
        EXPECT_EQ(G::match().at.currWorld.text(), "0");
        EXPECT_EQ(G::match().lastWorld.text(), "4");
        EXPECT_EQ(G::match().adsCount, 3);
        EXPECT_EQ(w->time().timeScale, 1) << "the game is not left frozen";
        EXPECT_EQ(engine::AudioListener::volume, 1) << "nor silent";
        EXPECT_FALSE(net->fullScreenShowing());
        play(3.1);
        EXPECT_TRUE(findAny("ScreenScore")->activeSelf()) << "the tally of the lost game";
    }
}

TEST_F(AdPlacements, TheBannerKeepsOffTheFieldAndTheControlsAtEveryAspect) {
    struct Case {
        int width, height;
        const char* layout; // the stored "Buttons": "01" big, "00" standard
    };
    for (const Case c : {Case{960, 720, "01"}, Case{1152, 720, "01"}, Case{1280, 720, "01"}, Case{1680, 720, "01"},
                         Case{960, 720, "00"}, Case{1152, 720, "00"}, Case{1280, 720, "00"}, Case{1680, 720, "00"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " buttons " + c.layout);
        engine::PrefStore::instance().setString("Buttons", c.layout);
        // The frontend's state is process-wide and would carry over from the previous shape, so it
        // is reset before each new world.
        game::InitializeMenu::resetToProcessStart();
        G::resetToProcessStart();
        level(1, testing_game::standardRows());
        G::match().at.currWorld = testing_game::worldOf("1");
        G::match().at.currLevel = 1;
        G::match().LevelSelected = true;
        // The old world goes before the new network is installed, and the new world comes after
        // it, so the scene's ads start on a network whose clock begins with them.
        w.reset();
        network(SimMode::Fill); // its clock is the world's: a new world, a new network
        w = std::make_unique<engine::World>();
        w->system<engine::RenderSystem>().setScreenSize(c.width, c.height);
        // Renderer and network are both told the size before the scene loads. The network places
        // the banner from its own copy, and the checks below compare the two.
        net->setScreen(c.width, c.height);
        game::registerContent(*w);
        w->loadSceneNow(2);
        play(3);
        engine::GameObject* banner = findAny("AdBanner");
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the banner shows";
        const engine::Rect b = banner->getComponent<engine::RectTransform>()->screenRect();
        ScreenRect r;
        ASSERT_TRUE(net->bannerOnScreen(r));
        // The object drawn in the scene must agree with the rectangle the network reports, to
        // within half a pixel.
        EXPECT_NEAR(b.x, r.x, 0.5);
        EXPECT_NEAR(b.w, r.width, 0.5);
        // The field's border begins one cell left of column 0.
        const auto* cam = findAny("Main Camera")->getComponent<engine::Camera>();
        engine::Vec2 edge;
        ASSERT_TRUE(w->system<engine::RenderSystem>().worldToScreen(*cam, {-32, 416, 0}, edge));
        EXPECT_LT(b.x + b.w, edge.x) << "clear of the field";
        EXPECT_GT(b.x, 0);
        const engine::Rect menu = findAny("MenuButton")->getComponent<engine::RectTransform>()->screenRect();
        const engine::Rect stick = findAny("Joystick")->getComponent<engine::RectTransform>()->screenRect();
        // Screen rectangles have their origin at the top-left.
        EXPECT_GT(b.y, menu.y + menu.h) << "below the menu button";
        EXPECT_LT(b.y + b.h, stick.y) << "above the stick";
    }
    // Removes the stored button layout, which would otherwise decide the controls in later tests
    // of this process.
    engine::PrefStore::instance().deleteAll();
    game::InitializeMenu::resetToProcessStart();
}

TEST_F(AdPlacements, ANewSceneResetsTheRevives) {
    start();
    // Spoils both values by hand and rebuilds without resetting the match state, so only the
    // scene's own start can bring them back.
    G::match().adsCount = 1;
    G::match().adsPermission = false;
    build("1", 1);
    play(0.1);
    EXPECT_EQ(G::match().adsCount, 3);
    EXPECT_TRUE(G::match().adsPermission);
}

} // namespace

TEST_F(AdPlacements, ThePageCloseControlTakesTheFocusOnceItCanBeUsed) {
    struct Case {
        const char* what;
        bool rewarded; // a video, closeable at once; else the interstitial, after its countdown
        bool pad;      // the pad's south button; else Return
    };
    const Case cases[] = {
        {"the interstitial by Return", false, false},
        {"the interstitial by the pad", false, true},
        {"the video by Return", true, false},
        {"the video by the pad", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G::resetToProcessStart();
        network(SimMode::Fill);
        start();
        // The comma yields true for the interstitial, whose own result is not looked at. Whether a
        // page really opened is checked by fullScreenShowing() below.
        ASSERT_TRUE(c.rewarded ? rew().ShowRewardedAd() : (inter().ShowInterstitialAd(), true));
        play(0.1);
        ASSERT_TRUE(net->fullScreenShowing());
        engine::GameObject* frame = findAny("AdPageFocus");
        ASSERT_NE(frame, nullptr);
        if (!c.rewarded) {
            EXPECT_FALSE(frame->activeInHierarchy()) << "no frame on a control that cannot be pressed yet";
            play(5);
        }
        EXPECT_TRUE(frame->activeInHierarchy());
        // The frame hangs on the close control itself, so the press that follows acts on that
        // control and not on a button of the scene beneath.
        EXPECT_EQ(frame->parent()->name(), "AdClose");
        engine::Input::beginFrame();
        if (c.pad) engine::Input::padEvent(engine::PadButton::South, true);
        else engine::Input::keyEvent(engine::Key::Return, true);
        // Exactly one frame sees the press. The input is then cleared so that a key still down
        // cannot reach the next case.
        play(0.02);
        engine::Input::clearAll();
        play(0.1);
        EXPECT_FALSE(net->fullScreenShowing()) << "the press closed the page";
    }
}
