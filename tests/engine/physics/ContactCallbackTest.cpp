// Trigger callbacks through real objects: who hears what, and when.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

std::vector<std::string> gEvents;

struct Listener : Behaviour {
    std::string id;
    bool disableOtherOnEnter = false;
    bool destroySelfOnEnter = false;
    std::function<void()> alsoOnEnter;
    explicit Listener(std::string i) : id(std::move(i)) {}
    void onTriggerEnter(Collider& o) override {
        gEvents.push_back(id + ".enter:" + o.gameObject()->name() + "/" + o.tag() + "/" +
                          (o.parent() ? o.parent()->name() : std::string("-")));
        if (disableOtherOnEnter) o.setEnabled(false);
        if (destroySelfOnEnter) world().destroy(gameObject());
        if (alsoOnEnter) alsoOnEnter();
    }
    void onTriggerStay(Collider& o) override { gEvents.push_back(id + ".stay:" + o.gameObject()->name()); }
    void onTriggerExit(Collider& o) override { gEvents.push_back(id + ".exit:" + o.gameObject()->name()); }
    void fixedUpdate() override { gEvents.push_back(id + ".fixed"); }
};

struct Mover : Behaviour {
    float vx = 0;
    void fixedUpdate() override { gameObject()->translate({vx, 0, 0}); }
};

struct Scene {
    World w;
    GameObject* wall;
    GameObject* bullet;
    Listener* wallL;
    Listener* bulletL;
    Mover* mover;
    Scene() {
        GameObject* block = w.createObject("block");
        wall = w.createObject("part", block);
        wall->setTag("wall");
        wall->setPosition({0, 0, 0});
        wall->addComponent<Collider>(Vec2{16, 16});
        wallL = wall->addComponent<Listener>("wall");
        bullet = w.createObject("bullet");
        bullet->setTag("Bullet");
        bullet->setPosition({-20, 0, 0}); // right edge at -16: touching at x = -8
        bullet->addComponent<Body>();
        bullet->addComponent<Collider>(Vec2{8, 8});
        bulletL = bullet->addComponent<Listener>("bullet");
        mover = bullet->addComponent<Mover>();
        gEvents.clear();
    }
    std::vector<std::string> step() {
        gEvents.clear();
        w.runFrame(0.02);
        std::vector<std::string> out;
        for (auto& e : gEvents)
            if (e.find(".fixed") == std::string::npos) out.push_back(e);
        return out;
    }
};

using V = std::vector<std::string>;

} // namespace

TEST(Contacts, EnterStayExitAndTouchingEdgesDoNotCount) {
    Scene s;
    s.step(); // starts run
    s.bullet->setPosition({-12, 0, 0}); // bullet spans -16..-8, wall -8..8: touching only
    EXPECT_EQ(s.step(), V{});
    s.mover->vx = 2; // now overlapping by 2 after the move in fixedUpdate
    EXPECT_EQ(s.step(), (V{"wall.enter:bullet/Bullet/-", "bullet.enter:part/wall/block"}));
    s.mover->vx = 0;
    EXPECT_EQ(s.step(), (V{"wall.stay:bullet", "bullet.stay:part"}));
    s.bullet->setPosition({40, 0, 0});
    EXPECT_EQ(s.step(), (V{"wall.exit:bullet", "bullet.exit:part"}));
}

TEST(Contacts, CallbacksComeAfterEveryFixedUpdateOfTheStep) {
    Scene s;
    s.w.runFrame(0.02);
    s.bullet->setPosition({0, 0, 0});
    gEvents.clear();
    s.w.runFrame(0.02);
    ASSERT_GE(gEvents.size(), 4u);
    EXPECT_EQ(gEvents[0], "wall.fixed");
    EXPECT_EQ(gEvents[1], "bullet.fixed");
    EXPECT_EQ(gEvents[2].rfind("wall.enter", 0), 0u);
}

TEST(Contacts, DisablingOrDeactivatingEndsWithoutExitAndReenablingEntersAgain) {
    for (const std::string how : {"disable", "deactivate"}) {
        Scene s;
        s.bullet->setPosition({0, 0, 0});
        s.step();
        auto set = [&](bool on) {
            if (how == "disable") s.wall->getComponent<Collider>()->setEnabled(on);
            else s.wall->setActive(on);
        };
        set(false);
        EXPECT_EQ(s.step(), V{}) << how << ": no exit, no stay";
        set(true);
        EXPECT_EQ(s.step(), (V{"wall.enter:bullet/Bullet/-", "bullet.enter:part/wall/block"})) << how;
    }
}

TEST(Contacts, ChangesInsideCallbacksAreSafe) {
    Scene s;
    s.wallL->disableOtherOnEnter = true; // the wall switches the bullet's collider off
    s.bullet->setPosition({0, 0, 0});
    const V first = s.step();
    // The wall heard it; the bullet's side was dropped because its collider went off.
    EXPECT_EQ(first, (V{"wall.enter:bullet/Bullet/-"}));
    Scene t;
    t.bulletL->destroySelfOnEnter = true;
    t.bullet->setPosition({0, 0, 0});
    const V second = t.step();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(t.step(), V{}) << "a destroyed bullet has no contacts left";
}

TEST(Contacts, StillPairsAreNeverTested) {
    Scene s;
    s.bullet->getComponent<Collider>()->setEnabled(false);
    GameObject* other = s.w.createObject("other");
    other->addComponent<Collider>(Vec2{16, 16});
    other->addComponent<Listener>("other");
    EXPECT_EQ(s.step(), V{});
}

// A still collider costs nothing per step, yet wherever its box goes the
// contacts follow: moved itself, moved with its parent, taken to another
// parent, or resized in place (with refresh()). The bullet waits at x = 100.
TEST(Contacts, StillCollidersThatMoveAreSeenWhereTheyGo) {
    struct Case {
        const char* how;
        void (*move)(Scene&);
    };
    const Case cases[] = {
        {"itself", [](Scene& s) { s.wall->setPosition({100, 0, 0}); }},
        {"with its parent", [](Scene& s) { s.wall->parent()->setPosition({100, 0, 0}); }},
        {"to a new parent",
         [](Scene& s) {
             GameObject* far = s.w.createObject("far");
             far->setPosition({100, 0, 0});
             s.wall->setParent(far, false);
         }},
        {"grown in place",
         [](Scene& s) {
             auto* c = s.wall->getComponent<Collider>();
             c->size = {240, 16};
             c->refresh();
         }},
    };
    for (const Case& c : cases) {
        Scene s;
        s.bullet->setPosition({100, 0, 0});
        EXPECT_EQ(s.step(), V{}) << c.how;
        c.move(s);
        const std::string parent = std::string(c.how) == "to a new parent" ? "far" : "block";
        EXPECT_EQ(s.step(), (V{"wall.enter:bullet/Bullet/-", "bullet.enter:part/wall/" + parent})) << c.how;
        // And it has left the old place: nothing meets it there.
        s.bullet->setPosition({0, 40, 0});
        EXPECT_EQ(s.step(), (V{"wall.exit:bullet", "bullet.exit:part"})) << c.how;
    }
}

// After moving with its old parent, a still collider taken to a new parent
// no longer follows the old one, and follows the new one.
TEST(Contacts, StillColliderFollowsOnlyItsCurrentParent) {
    Scene s;
    GameObject* old = s.wall->parent();
    GameObject* next = s.w.createObject("next");
    s.wall->setParent(next, true);
    s.bullet->setPosition({100, 0, 0});
    s.step();
    old->setPosition({100, 0, 0});
    EXPECT_EQ(s.step(), V{}) << "the old parent moved alone";
    next->setPosition({100, 0, 0});
    EXPECT_EQ(s.step(), (V{"wall.enter:bullet/Bullet/-", "bullet.enter:part/wall/next"}));
}

// A behaviour added to an object after its collider was switched on hears
// the contacts too.
TEST(Contacts, BehaviourAddedLaterHearsContacts) {
    Scene s;
    s.bullet->setPosition({0, 0, 0});
    EXPECT_EQ(s.step().size(), 2u);
    s.wall->addComponent<Listener>("late");
    s.step(); // its start
    EXPECT_EQ(s.step(), (V{"wall.stay:bullet", "late.stay:bullet", "bullet.stay:part"}));
}

// Delivery trusts the pointers it looked up while nothing is freed, and asks
// their Refs once anything is: here a callback frees a component held
// outside the scene, and the rest of the step must hear what it would have.
TEST(Contacts, FreeingSomethingInACallbackLeavesTheRestOfTheStepAsItWas) {
    struct Case {
        const char* how;
        bool freeLoose, disableBullet;
        V expected;
    };
    // The second wall came after the bullet: the bullet hears that pair first.
    const V all{"wall.enter:bullet/Bullet/-", "bullet.enter:part/wall/block", "bullet.enter:part2/wall/-",
                "wall2.enter:bullet/Bullet/-"};
    const Case cases[] = {
        {"nothing freed", false, false, all},
        {"something freed", true, false, all},
        // The bullet's own side and its later event are dropped, as always.
        {"something freed, the bullet switched off", true, true, V{"wall.enter:bullet/Bullet/-"}},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* wall2 = s.w.createObject("part2");
        wall2->setTag("wall");
        wall2->setPosition({2, 0, 0});
        wall2->addComponent<Collider>(Vec2{16, 16});
        wall2->addComponent<Listener>("wall2");
        auto loose = std::make_unique<Body>(); // an object of its own, in no scene
        s.wallL->disableOtherOnEnter = c.disableBullet;
        s.wallL->alsoOnEnter = [&] {
            if (c.freeLoose) loose.reset();
        };
        s.step(); // starts run
        s.bullet->setPosition({0, 0, 0});
        EXPECT_EQ(s.step(), c.expected) << c.how;
        EXPECT_EQ(loose == nullptr, c.freeLoose) << c.how;
    }
}

// Colliders switched on and off in a scattered order are found by their
// contacts each step, and those switched off are not: the physics system's
// table of colliders by id stays whole through growth and removals.
TEST(Contacts, ManyCollidersSwitchedOnAndOffAreFoundByTheirContacts) {
    Scene s;
    std::vector<GameObject*> walls;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = s.w.createObject("w" + std::to_string(i));
        o->addComponent<Collider>(Vec2{16, 16});
        o->addComponent<Listener>("w" + std::to_string(i));
        walls.push_back(o);
    }
    s.step();
    uint32_t r = 12345;
    for (int round = 0; round < 6; ++round) {
        s.bullet->setPosition({1000, 0, 0}); // away: every contact ends
        s.step();
        std::vector<bool> on(walls.size());
        for (size_t i = 0; i < walls.size(); ++i) {
            r = r * 1103515245u + 12345u;
            on[i] = ((r >> 16) % 3) != 0;
            walls[i]->getComponent<Collider>()->setEnabled(on[i]);
        }
        s.bullet->setPosition({0, 0, 0});
        V expected;
        for (size_t i = 0; i < walls.size(); ++i)
            if (on[i]) expected.push_back("w" + std::to_string(i) + ".enter:bullet/Bullet/-");
        V heard;
        for (const std::string& e : s.step())
            if (e.rfind("wall", 0) != 0 && e.rfind("w", 0) == 0) heard.push_back(e);
        EXPECT_EQ(heard, expected) << "round " << round;
    }
}
