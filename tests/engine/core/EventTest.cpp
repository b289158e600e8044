// Multicast events: the order of handlers, changes made while a dispatch
// runs, and behaviours that listen only while they are enabled.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace engine;

TEST(Event, ChangesDuringADispatchTakeEffectInTheRightPlace) {
    Event<int> e;
    std::string log;
    Event<int>::Ticket b = 0, c = 0;
    const auto a = e.subscribe([&](int n) {
        log += "a" + std::to_string(n);
        if (n == 1) {
            e.unsubscribe(b);                                  // later in this dispatch: skipped
            e.subscribe([&](int m) { log += "d" + std::to_string(m); }); // waits for the next one
        }
    });
    b = e.subscribe([&](int n) { log += "b" + std::to_string(n); });
    c = e.subscribe([&](int n) {
        log += "c" + std::to_string(n);
        e.unsubscribe(c); // its own ticket: finishes this call, then never again
    });
    EXPECT_EQ(e.subscribe(nullptr), 0u) << "an empty handler is not subscribed";
    EXPECT_EQ(e.size(), 3u);

    e.invoke(1);
    EXPECT_EQ(log, "a1c1");
    EXPECT_EQ(e.size(), 2u);
    log.clear();
    e.invoke(2);
    EXPECT_EQ(log, "a2d2");

    // A handler that raises the event again: the inner dispatch runs at once,
    // and a removal inside it holds for the rest of the outer one.
    log.clear();
    e.unsubscribe(a);
    Event<int>::Ticket last = 0;
    e.subscribe([&](int n) {
        log += "e" + std::to_string(n);
        if (n == 3) {
            e.invoke(4);
            e.unsubscribe(last);
        }
    });
    last = e.subscribe([&](int n) { log += "f" + std::to_string(n); });
    e.invoke(3);
    EXPECT_EQ(log, "d3e3d4e4f4");

    // clear() in a handler stops the rest; tickets from before it are dead.
    log.clear();
    const auto old = e.subscribe([&](int) { e.clear(); });
    e.subscribe([&](int) { log += "never"; });
    e.invoke(5);
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(log, "d5e5");
    e.subscribe([&](int) { log += "g"; });
    e.unsubscribe(old);
    e.invoke(6);
    EXPECT_EQ(log, "d5e5g") << "an old ticket must not remove a newer handler";
}

namespace {

Event<const std::string&> gShout;
std::string gHeard;

struct Listener : Behaviour {
    std::string id;
    bool quitOnHearing = false; // switches itself off in its first handler
    explicit Listener(std::string i) : id(std::move(i)) {}
    void awake() override {
        listen(gShout, [this](const std::string& s) {
            gHeard += id + s;
            if (quitOnHearing) setEnabled(false);
        });
        listen(gShout, [this](const std::string& s) { gHeard += id + s + "'"; });
    }
};

std::string shout(const std::string& s) {
    gHeard.clear();
    gShout.invoke(s);
    return gHeard;
}

} // namespace

TEST(Event, BehavioursListenWhileEnabledInTheOrderTheyWereEnabled) {
    gShout.clear();
    {
        World w;
        GameObject* oa = w.createObject("a");
        auto* a = oa->addComponent<Listener>("a");
        GameObject* ob = w.createObject("b");
        ob->setActive(false);
        auto* b = ob->addComponent<Listener>("b");
        EXPECT_EQ(shout("1"), "a1a1'") << "an inactive object does not listen";
        ob->setActive(true);
        EXPECT_EQ(shout("2"), "a2a2'b2b2'");

        // Switched off and on again, it hears after the others, as if it had
        // subscribed anew in onEnable.
        a->setEnabled(false);
        EXPECT_EQ(shout("3"), "b3b3'");
        a->setEnabled(true);
        EXPECT_EQ(shout("4"), "b4b4'a4a4'");

        // Disabled in its own handler: its second handler is skipped at once,
        // the others still hear this shout, and it hears no more.
        b->quitOnHearing = true;
        EXPECT_EQ(shout("5"), "b5a5a5'");
        EXPECT_EQ(shout("6"), "a6a6'");
        b->quitOnHearing = false;
        b->setEnabled(true);

        // A destroyed object stops listening when it goes; a world torn down
        // without disabling its objects leaves nothing behind.
        w.destroy(oa);
        w.runFrame(0.02);
        EXPECT_EQ(shout("7"), "b7b7'");
        EXPECT_EQ(gShout.size(), 2u);
    }
    EXPECT_TRUE(gShout.empty());
    EXPECT_EQ(shout("8"), "");
}
