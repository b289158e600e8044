// Culling callbacks, camera mapping, letterboxing and animators in a world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace {
struct Watcher : Behaviour {
    int visible = 0, invisible = 0;
    void onBecameVisible() override { ++visible; }
    void onBecameInvisible() override { ++invisible; }
};

int solid(uint8_t v) { return Textures::instance().add(Image::filled(4, 4, {v, v, v, 255})); }
} // namespace

TEST(RenderSystem, BecameInvisibleOnlyWhenLeavingEveryCamera) {
    World w;
    GameObject* cam = w.createObject("cam");
    cam->setPosition({0, 0, 0});
    cam->addComponent<Camera>()->size = 100; // 1920x1080: sees x in [-177.7, 177.7], y in [-100, 100]
    GameObject* cam2 = w.createObject("cam2");
    cam2->setPosition({1000, 0, 0});
    auto* c2 = cam2->addComponent<Camera>();
    c2->size = 100;
    c2->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    GameObject* o = w.createObject("bullet");
    auto* s = o->addComponent<Sprite>();
    s->texture = solid(200);
    s->size = {8, 8};
    auto* watch = o->addComponent<Watcher>();
    w.runFrame(0.02);
    w.runFrame(0.02);
    EXPECT_EQ(watch->visible, 1);
    // Into the second camera's view: still seen, no callback.
    o->setPosition({1000, 0, 0});
    w.runFrame(0.02);
    EXPECT_EQ(watch->invisible, 0);
    // Out of both.
    o->setPosition({400, 0, 0});
    w.runFrame(0.02);
    EXPECT_EQ(watch->invisible, 1);
    w.runFrame(0.02);
    EXPECT_EQ(watch->invisible, 1) << "once per leaving";
    // A hidden sprite does not count as leaving.
    o->setPosition({0, 0, 0});
    w.runFrame(0.02);
    s->setEnabled(false);
    w.runFrame(0.02);
    EXPECT_EQ(watch->invisible, 1);
}

TEST(RenderSystem, LetterboxAndWorldToScreen) {
    World w;
    auto& r = w.system<RenderSystem>();
    const struct {
        int sw, sh;
        Rect area;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {2400, 1080, {0, 0, 2400, 1080}},  // 20:9 is fine
        {3000, 1000, {300, 0, 2400, 1000}}, // wider than 2.4: bars at the sides
        {1000, 1000, {0, 100, 1000, 800}},  // narrower than 1.25: bars above and below
    };
    for (const auto& c : cases) {
        r.setScreenSize(c.sw, c.sh);
        EXPECT_EQ(r.gameArea(), c.area) << c.sw << "x" << c.sh;
    }
    r.setScreenSize(1920, 1080);
    GameObject* cam = w.createObject("cam");
    cam->setPosition({416, 416, 0});
    auto* c = cam->addComponent<Camera>();
    c->size = 450;
    Vec2 s;
    ASSERT_TRUE(r.worldToScreen(*c, {416, 416, 0}, s));
    EXPECT_FLOAT_EQ(s.x, 960);
    EXPECT_FLOAT_EQ(s.y, 540);
    ASSERT_TRUE(r.worldToScreen(*c, {416, 866, 0}, s));
    EXPECT_NEAR(s.y, 0, 1e-3) << "the top of the view is the top of the screen";
    Vec3 back;
    ASSERT_TRUE(r.screenToWorld(*c, {0, 1080}, back));
    EXPECT_NEAR(back.x, 416 - 800, 1e-2);
    EXPECT_NEAR(back.y, -34, 1e-2);
}

TEST(Animator, ParametersPickTheFirstMatchingStateAndClipsPlayOnceOrLoop) {
    World w;
    GameObject* o = w.createObject("tank");
    auto* s = o->addComponent<Sprite>();
    const int a0 = solid(1), a1 = solid(2), b0 = solid(3), once0 = solid(4), once1 = solid(5);
    auto* an = o->addComponent<Animator>();
    an->addClip("Move", {a0, a1}, 10, true);
    an->addClip("Idle", {b0}, 1, true);
    an->addClip("Flash", {once0, once1}, 10, false);
    an->declareBool("isMoving");
    an->declareInteger("grade");
    an->states.push_back({"Move", {{"isMoving", AnimCondition::Op::IsTrue, 0}}});
    an->states.push_back({"Idle", {}});
    w.runFrame(0.05);
    EXPECT_EQ(s->texture, b0);
    an->setBool("isMoving", true);
    w.runFrame(0.05); // starts the clip at frame 0
    EXPECT_EQ(s->texture, a0);
    w.runFrame(0.1);
    EXPECT_EQ(s->texture, a1);
    w.runFrame(0.1);
    EXPECT_EQ(s->texture, a0) << "loops";
    an->play("Flash");
    EXPECT_EQ(s->texture, once0);
    w.runFrame(0.1);
    EXPECT_EQ(s->texture, once1);
    w.runFrame(0.1);
    w.runFrame(0.1);
    EXPECT_FALSE(an->isPlaying("Flash"));
    EXPECT_EQ(an->currentClip(), "Move") << "a finished clip hands back to the states";
    an->setInteger("grade", 3);
    EXPECT_EQ(an->getInteger("grade"), 3);
    EXPECT_FALSE(an->getBool("never set"));
    // Scaled time: a pause freezes the picture.
    w.time().timeScale = 0;
    const int before = s->texture;
    for (int i = 0; i < 5; ++i) w.runFrame(0.07);
    EXPECT_EQ(s->texture, before);
}

TEST(Animator, ALoopsTimeIsExactlyTheRemainderAndAReorderedClipListIsFollowed) {
    // Bit for bit what fmodf gives: durations of the game's clips and odd
    // ones, times from zero through a day of play, right at and beside whole
    // loops, and beyond the fast path's range.
    std::vector<float> durations = {0.1f, 0.25f, 0.5f, 6.f / 12.f, 5.f / 12.f + 0.05f, 0.8333333f, 1.f, 2.f, 1.f / 60.f};
    std::vector<float> times = {0.f, 1e-7f, 0.05f, 0.1f, 0.3f, 1.f, 59.99f, 3600.f, 86400.f, 1e12f};
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        times.push_back(static_cast<float>(seed % 100000000u) / 997.f);
    }
    for (float d : durations)
        for (float base : times)
            for (float t : {base, static_cast<float>(std::nextafter(base * 1.f, 0.f)), std::ceil(base / d) * d,
                            std::nextafter(std::ceil(base / d) * d, 0.f)}) {
                if (!(t >= 0)) continue;
                const float want = std::fmod(t, d), got = loopTime(t, d);
                ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "t " << t << " d " << d;
            }

    // The clip playing is looked up by name again when the list changes.
    World w;
    GameObject* o = w.createObject("water");
    auto* s = o->addComponent<Sprite>();
    const int a0 = solid(6), a1 = solid(7), other = solid(8);
    auto* an = o->addComponent<Animator>();
    an->addClip("Waves", {a0, a1}, 10, true);
    an->states.push_back({"Waves", {}});
    w.runFrame(0.05);
    EXPECT_EQ(s->texture, a0);
    an->clips.insert(an->clips.begin(), AnimClip{"Calm", {other}, 1, true, 0, {}});
    w.runFrame(0.1);
    EXPECT_EQ(s->texture, a1) << "still the waves, though they moved in the list";
}

TEST(Animator, AClipThatOnlyShowsPicturesChangesThemOnTheSameFramesWhenItsQuietFramesAreSkipped) {
    // Water skips the frames on which its picture cannot change; a twin that
    // is looked at every frame (a parameter it has changes every frame, so
    // its states choose again) must show the same picture on every frame,
    // over hours of play: an odd clip, the game's water at the game's frame
    // time, a quick one, and long frames that take the clock far out.
    struct Case {
        float fps, length;
        int pictures;
        double frame, jitter; // seconds; every third frame frame + up to jitter
        int frames;
    };
    const Case cases[] = {
        {1.5f, 2.1f, 3, 1.0 / 60, 0.05, 200000},
        {2.5f, 0, 3, 1.0 / 60, 0, 200000},
        {12, 0, 4, 1.0 / 60, 0.01, 100000},
        {2.5f, 0, 3, 0.1, 0.2, 200000}, // about eight hours
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.fps) + " pictures a second, frames of " + std::to_string(k.frame));
        World w;
        w.time().maximumDeltaTime = 1;
        std::vector<int> frames;
        for (int p = 0; p < k.pictures; ++p) frames.push_back(solid(9 + p));
        struct Twin {
            Sprite* sprite;
            Animator* animator;
        } fast{}, slow{};
        for (Twin* t : {&fast, &slow}) {
            GameObject* o = w.createObject(t == &fast ? "water" : "twin");
            t->sprite = o->addComponent<Sprite>();
            auto* an = o->addComponent<Animator>();
            t->animator = an;
            an->addClip("Waves", frames, k.fps, true).length = k.length;
            if (t == &fast) an->states.push_back({"Waves", {}});
            else {
                an->declareBool("on", true);
                an->declareInteger("frame");
                an->states.push_back({"Waves", {{"on", AnimCondition::Op::IsTrue, 0}}});
            }
        }
        uint32_t seed = 7;
        for (int i = 0; i < k.frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double dt = i % 3 ? k.frame : k.frame + k.jitter * (seed % 1000) / 1000.0;
            slow.animator->setInteger("frame", i);
            w.runFrame(dt);
            ASSERT_EQ(fast.sprite->texture, slow.sprite->texture) << "frame " << i << ", clip time " << fast.animator->clipTime();
        }
    }
}

TEST(Animator, ItsStatesChooseAgainOnEveryChangeThatCanMoveTheirChoice) {
    // Each case changes one thing while the picture is quiet (a one-picture
    // clip, so it never changes on its own) and expects the new picture on
    // the very next frame.
    struct Case {
        const char* what;
        std::function<void(Animator&)> change;
        int want; // index into the pictures
    };
    std::vector<int> pics = {solid(12), solid(13), solid(14), solid(15)};
    const Case cases[] = {
        {"a bool turns true", [](Animator& a) { a.setBool("hit", true); }, 1},
        {"an integer takes the value", [](Animator& a) { a.setInteger("grade", 2); }, 2},
        {"a clip is played", [](Animator& a) { a.play("Flash"); }, 3},
        {"a state is added in front", [](Animator& a) { a.states.insert(a.states.begin(), {"Flash", {}}); }, 3},
        {"the same value again changes nothing", [](Animator& a) { a.setBool("hit", false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* o = w.createObject("o");
        auto* s = o->addComponent<Sprite>();
        auto* an = o->addComponent<Animator>();
        an->addClip("Still", {pics[0]}, 1, true);
        an->addClip("Hit", {pics[1]}, 1, true);
        an->addClip("Grade", {pics[2]}, 1, true);
        an->addClip("Flash", {pics[3]}, 1, false);
        an->declareBool("hit");
        an->declareInteger("grade");
        an->states.push_back({"Hit", {{"hit", AnimCondition::Op::IsTrue, 0}}});
        an->states.push_back({"Grade", {{"grade", AnimCondition::Op::Equals, 2}}});
        an->states.push_back({"Still", {}});
        for (int i = 0; i < 5; ++i) w.runFrame(0.02);
        ASSERT_EQ(s->texture, pics[0]);
        c.change(*an);
        w.runFrame(0.02);
        EXPECT_EQ(s->texture, pics[static_cast<size_t>(c.want)]);
    }
    // A played clip hands back to the states on the first frame after its
    // end, and stop() does so while it plays.
    World w;
    GameObject* o = w.createObject("o");
    auto* s = o->addComponent<Sprite>();
    auto* an = o->addComponent<Animator>();
    an->addClip("Still", {pics[0]}, 1, true);
    an->addClip("Flash", {pics[3]}, 10, false);
    an->states.push_back({"Still", {}});
    w.runFrame(0.02);
    an->play("Flash");
    w.runFrame(0.02);
    EXPECT_EQ(s->texture, pics[3]);
    w.runFrame(0.1);
    EXPECT_EQ(s->texture, pics[3]) << "its last moment";
    w.runFrame(0.02);
    EXPECT_EQ(s->texture, pics[0]) << "the clip ended";
    an->play("Flash");
    w.runFrame(0.02);
    an->stop();
    w.runFrame(0.02);
    EXPECT_EQ(s->texture, pics[0]) << "stopped";
}

// Parameters come declared with the animator; a name it does not declare
// (misspelt, or of another template) changes nothing and says so, once per
// name, whether a behaviour sets it or a state reads it.
TEST(Animator, AnUndeclaredParameterIsALoggedErrorAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> act;
        const char* line; // empty: no error
    };
    const Case cases[] = {
        {"a declared bool", [](Animator& a) { a.setBool("hit", true); }, ""},
        {"a declared integer", [](Animator& a) { a.setInteger("grade", 2); }, ""},
        {"a misspelt bool", [](Animator& a) { a.setBool("Hit", true); },
         "animator on \"tank\" has no bool parameter \"Hit\""},
        {"an integer set as a bool", [](Animator& a) { a.setBool("grade", true); },
         "animator on \"tank\" has no bool parameter \"grade\""},
        {"a bool set as an integer", [](Animator& a) { a.setInteger("hit", 1); },
         "animator on \"tank\" has no integer parameter \"hit\""},
        {"a state reading an undeclared one",
         [](Animator& a) { a.states.insert(a.states.begin(), {"Hit", {{"hurt", AnimCondition::Op::IsTrue, 0}}}); },
         "animator on \"tank\" has no bool parameter \"hurt\""},
    };
    const int still = solid(20), hit = solid(21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* o = w.createObject("tank");
        auto* s = o->addComponent<Sprite>();
        auto* an = o->addComponent<Animator>();
        an->addClip("Still", {still}, 1, true);
        an->addClip("Hit", {hit}, 1, true);
        an->declareBool("hit");
        an->declareInteger("grade");
        an->states.push_back({"Hit", {{"hit", AnimCondition::Op::IsTrue, 0}}});
        an->states.push_back({"Hit", {{"grade", AnimCondition::Op::Equals, 2}}});
        an->states.push_back({"Still", {}});
        w.runFrame(0.02);
        Log::clearRing();
        for (int i = 0; i < 3; ++i) {
            c.act(*an);
            w.runFrame(0.02);
        }
        if (*c.line) {
            EXPECT_TRUE(Log::contains(c.line));
            EXPECT_EQ(s->texture, still) << "nothing changed";
            EXPECT_FALSE(an->getBool("Hit") || an->getBool("grade") || an->getInteger("hit"));
            int lines = 0;
            for (const LogLine& l : Log::ring()) lines += l.text.find(c.line) != std::string::npos;
            EXPECT_EQ(lines, 1) << "one line, however often";
        } else {
            EXPECT_FALSE(Log::contains("parameter")) << "a declared parameter is no error";
            EXPECT_EQ(s->texture, hit);
        }
    }
}
