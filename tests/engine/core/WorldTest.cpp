// The frame order, the lifecycle and the sequences, recorded call by call.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> gLog;

struct Recorder : Behaviour {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void awake() override { gLog.push_back(id + ".awake"); }
    void onEnable() override { gLog.push_back(id + ".onEnable"); }
    void onDisable() override { gLog.push_back(id + ".onDisable"); }
    void start() override { gLog.push_back(id + ".start"); }
    void update() override { gLog.push_back(id + ".update"); }
    void fixedUpdate() override { gLog.push_back(id + ".fixedUpdate"); }
    void lateUpdate() override { gLog.push_back(id + ".lateUpdate"); }
    void onDestroy() override { gLog.push_back(id + ".onDestroy"); }
};

std::vector<std::string> take() {
    auto out = gLog;
    gLog.clear();
    return out;
}

using V = std::vector<std::string>;

} // namespace

TEST(World, LifecycleOrderOfOneFrame) {
    gLog.clear();
    World w;
    GameObject* o = w.createObject("o");
    o->addComponent<Recorder>("a");
    EXPECT_EQ(take(), (V{"a.awake", "a.onEnable"}));
    w.runFrame(0.02);
    EXPECT_EQ(take(), (V{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    w.destroy(o);
    w.runFrame(0.02);
    // Destroyed objects get no further callbacks but their teardown.
    EXPECT_EQ(take(), (V{"a.onDisable", "a.onDestroy"}));
    EXPECT_EQ(w.findByName("o"), nullptr);
}

TEST(World, ConstructionDefersAwakeAndCreatedInactiveAwakesOnActivation) {
    gLog.clear();
    World w;
    w.beginConstruction();
    GameObject* p = w.createObject("p");
    p->addComponent<Recorder>("p");
    GameObject* c = w.createObject("c", p);
    c->addComponent<Recorder>("c");
    c->setActive(false);
    EXPECT_TRUE(take().empty());
    w.endConstruction();
    EXPECT_EQ(take(), (V{"p.awake", "p.onEnable"}));
    c->setActive(true);
    EXPECT_EQ(take(), (V{"c.awake", "c.onEnable"}));
    p->setActive(false);
    EXPECT_EQ(take(), (V{"p.onDisable", "c.onDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(w.findByName("c"), nullptr);
    p->setActive(true);
    EXPECT_EQ(take(), (V{"p.onEnable", "c.onEnable"}));
}

namespace {
struct Spawner : Behaviour {
    void update() override {
        if (done) return;
        done = true;
        // Creating and destroying inside a pass must be safe.
        GameObject* n = world().createObject("new");
        n->addComponent<Recorder>("n");
        world().destroy(victim);
    }
    GameObject* victim = nullptr;
    bool done = false;
};
} // namespace

TEST(World, CreateAndDestroyInsideCallbacks) {
    gLog.clear();
    World w;
    auto* s = w.createObject("s")->addComponent<Spawner>();
    GameObject* v = w.createObject("v");
    v->addComponent<Recorder>("v");
    s->victim = v;
    take();
    w.runFrame(0.01); // below one physics step
    // v was destroyed in s.update before its own update ran: no update for it.
    EXPECT_EQ(take(), (V{"v.start", "n.awake", "n.onEnable", "v.onDisable", "v.onDestroy"}));
    w.runFrame(0.01);
    EXPECT_EQ(take(), (V{"n.start", "n.fixedUpdate", "n.update", "n.lateUpdate"}));
}

TEST(World, RefReadsNullAfterDestroy) {
    World w;
    GameObject* o = w.createObject("x");
    Ref<GameObject> r(o);
    EXPECT_EQ(r.get(), o);
    w.destroy(o);
    EXPECT_TRUE(r); // still there until the end of the frame
    w.runFrame(0.0);
    EXPECT_FALSE(r);
}

// Dereferencing says "it is alive": a Debug build stops there, with the
// reason in the log, rather than read through a handle to something gone.
TEST(WorldDeathTest, DereferencingAStaleRefAbortsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds keep the quiet null";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World w;
    GameObject* o = w.createObject("x");
    Ref<GameObject> r(o);
    EXPECT_EQ(r->name(), "x");
    w.destroy(o);
    w.runFrame(0.0);
    EXPECT_EQ(r.get(), nullptr) << "get() stays the quiet form";
    EXPECT_DEATH((void)r->name(), "stale Ref<engine::GameObject> was dereferenced: its object was destroyed");
    EXPECT_DEATH((void)(*r).name(), "stale Ref<engine::GameObject>");
    Ref<GameObject> none;
    EXPECT_DEATH((void)none->name(), "null Ref<engine::GameObject> was dereferenced");
#endif
}

namespace {
struct Seq : Behaviour {
    std::vector<std::string>* out;
    explicit Seq(std::vector<std::string>* o) : out(o) {}
    Sequence waits(WaitKind k, double s, std::string label) {
        out->push_back(label + ".begin");
        switch (k) {
        case WaitKind::ScaledSeconds: co_await seconds(s); break;
        case WaitKind::RealSeconds: co_await realSeconds(s); break;
        case WaitKind::NextFrame: co_await nextFrame(); break;
        case WaitKind::EndOfFrame: co_await endOfFrame(); break;
        case WaitKind::PhysicsStep: co_await nextPhysicsStep(); break;
        default: break;
        }
        out->push_back(label + ".end@" + std::to_string(Time::frameCount()));
    }
    Sequence child(std::string label) {
        out->push_back(label + ".child");
        co_await nextFrame();
        out->push_back(label + ".childDone@" + std::to_string(Time::frameCount()));
    }
    Sequence parent() {
        co_await child("c");
        out->push_back("parent.after@" + std::to_string(Time::frameCount()));
    }
};
} // namespace

TEST(Sequences, EveryWaitUnderScaleOneAndZero) {
    struct Case {
        WaitKind kind;
        double secs;
        float scale;
        int framesToEnd; // -1: never within 20 frames
    };
    const Case cases[] = {
        {WaitKind::NextFrame, 0, 1, 1},         {WaitKind::NextFrame, 0, 0, 1},
        {WaitKind::EndOfFrame, 0, 1, 1},        {WaitKind::EndOfFrame, 0, 0, 1},
        {WaitKind::ScaledSeconds, 0.1, 1, 10},  {WaitKind::ScaledSeconds, 0.1, 0, -1},
        {WaitKind::RealSeconds, 0.1, 1, 10},    {WaitKind::RealSeconds, 0.1, 0, 10},
        {WaitKind::PhysicsStep, 0, 1, 1},       {WaitKind::PhysicsStep, 0, 0, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        World w;
        w.time().timeScale = c.scale;
        auto* b = w.createObject("o")->addComponent<Seq>(&out);
        w.runFrame(0.01); // frame 1
        b->startSequence(b->waits(c.kind, c.secs, "w"));
        ASSERT_EQ(out.size(), 1u) << "starts at once, up to its first wait";
        int ended = -1;
        for (int f = 1; f <= 20 && ended < 0; ++f) {
            w.runFrame(0.01);
            if (out.size() == 2) ended = f;
        }
        EXPECT_EQ(ended, c.framesToEnd) << "kind " << static_cast<int>(c.kind) << " scale " << c.scale;
    }
}

TEST(Sequences, DeactivationKillsForGoodDisablingDoesNot) {
    std::vector<std::string> out;
    World w;
    GameObject* o = w.createObject("o");
    auto* b = o->addComponent<Seq>(&out);
    b->startSequence(b->waits(WaitKind::NextFrame, 0, "a"));
    b->setEnabled(false);
    w.runFrame(0.01);
    EXPECT_EQ(out.back(), "a.end@1");
    b->setEnabled(true);
    b->startSequence(b->waits(WaitKind::ScaledSeconds, 0.05, "b"));
    o->setActive(false);
    o->setActive(true);
    for (int i = 0; i < 10; ++i) w.runFrame(0.01);
    EXPECT_EQ(out.back(), "b.begin");
    EXPECT_EQ(w.sequenceCount(), 0u);
}

TEST(Sequences, AwaitAnother) {
    std::vector<std::string> out;
    World w;
    auto* b = w.createObject("o")->addComponent<Seq>(&out);
    b->startSequence(b->parent());
    w.runFrame(0.01);
    w.runFrame(0.01);
    EXPECT_EQ(out, (V{"c.child", "c.childDone@1", "parent.after@1"}));
    EXPECT_EQ(w.sequenceCount(), 0u);
}

TEST(Sequences, DestroyWhileWaitingFreesTheFrame) {
    std::vector<std::string> out;
    World w;
    GameObject* o = w.createObject("o");
    auto* b = o->addComponent<Seq>(&out);
    b->startSequence(b->parent());
    w.destroy(o);
    w.runFrame(0.01);
    w.runFrame(0.01);
    EXPECT_EQ(out, (V{"c.child"}));
    EXPECT_EQ(w.sequenceCount(), 0u);
}

namespace {
// Frees its own object from inside its running sequence (a scene loaded at
// once), then ends: the sequence outlives its owner by a moment. Touches
// nothing of the freed behaviour after the load.
Sequence loadSceneFromInside(World* w, GameObject* self, std::vector<std::string>* out) {
    co_await nextFrame();
    w->destroy(self);
    w->loadSceneNow(0);
    out->push_back("loaded");
}
} // namespace

TEST(Sequences, AnOwnerFreedWhileItsSequenceRunsIsForgottenAndOthersStillStop) {
    std::vector<std::string> out;
    World w;
    Seq* next = nullptr;
    w.registerScene(0, [&](World& world) { next = world.createObject("next")->addComponent<Seq>(&out); });
    GameObject* o = w.createObject("o");
    auto* b = o->addComponent<Seq>(&out);
    b->startSequence(loadSceneFromInside(&w, o, &out));
    b->startSequence(b->waits(WaitKind::ScaledSeconds, 5, "gone")); // stopped with its owner
    w.runFrame(0.01);
    w.runFrame(0.01);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(out, (V{"gone.begin", "loaded"}));
    EXPECT_EQ(w.sequenceCount(), 0u);
    // The behaviour of the new scene keeps its own count: switching it off
    // still ends its sequence, and one that ends by itself is not stopped twice.
    next->startSequence(next->waits(WaitKind::NextFrame, 0, "quick"));
    next->startSequence(next->waits(WaitKind::ScaledSeconds, 5, "slow"));
    w.runFrame(0.01);
    EXPECT_EQ(w.sequenceCount(), 1u);
    next->gameObject()->setActive(false);
    EXPECT_EQ(w.sequenceCount(), 0u);
    next->gameObject()->setActive(true);
    for (int i = 0; i < 10; ++i) w.runFrame(0.01);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& e) { return e.rfind("slow.end", 0) == 0; }), 0);
    EXPECT_EQ(out.back(), "quick.end@3");
}

namespace {
struct Counted : Component {
    static inline int freed = 0;
    ~Counted() override { ++freed; }
};
} // namespace

// A field's worth of objects leaves at once (Refs read null, nothing finds
// them) while its memory is freed over the next frames; a small round is
// freed at once, and a world that goes frees whatever still waits.
TEST(World, ALargeClearIsGoneAtOnceAndFreedOverTheNextFrames) {
    Counted::freed = 0;
    {
        World w;
        std::vector<GameObject*> field;
        std::vector<Ref<GameObject>> objectRefs;
        std::vector<Ref<Counted>> partRefs;
        for (int i = 0; i < 200; ++i) {
            GameObject* o = w.createObject("wall");
            GameObject* part = w.createObject("part", o);
            partRefs.emplace_back(part->addComponent<Counted>());
            objectRefs.emplace_back(o);
            field.push_back(o);
        }
        for (GameObject* o : field) w.destroy(o);
        w.runFrame(0.02);
        for (auto& r : objectRefs) EXPECT_EQ(r.get(), nullptr);
        for (auto& r : partRefs) EXPECT_EQ(r.get(), nullptr);
        EXPECT_EQ(w.findByName("part"), nullptr);
        EXPECT_TRUE(w.allObjects().empty());
        EXPECT_EQ(Counted::freed, 0) << "400 objects: freed later";
        // New objects take the slots given back; the old Refs stay null.
        GameObject* fresh = w.createObject("fresh");
        fresh->addComponent<Counted>();
        for (auto& r : objectRefs) EXPECT_EQ(r.get(), nullptr);
        w.runFrame(0.02);
        EXPECT_EQ(Counted::freed, 128) << "the first 256 objects: a wall and its part each";
        w.runFrame(0.02);
        EXPECT_EQ(Counted::freed, 200);
        // A round of a few is freed in its frame.
        GameObject* few = w.createObject("few");
        few->addComponent<Counted>();
        w.destroy(few);
        w.destroy(fresh);
        w.runFrame(0.02);
        EXPECT_EQ(Counted::freed, 202);
        for (int i = 0; i < 300; ++i) w.destroy(w.createObject("late"));
        w.createObject("late")->addComponent<Counted>();
        w.destroy(w.allObjects().back());
        w.runFrame(0.02);
        EXPECT_EQ(Counted::freed, 202);
    }
    EXPECT_EQ(Counted::freed, 203) << "the world frees what still waits";
}

TEST(World, TemplatesReadWithoutPlacingAndInstantiateRunsAwake) {
    gLog.clear();
    World w;
    w.registerTemplate("T", [](World& world) {
        GameObject* root = world.createObject("T");
        root->addComponent<Recorder>("t");
        world.createObject("part0", root);
        return root;
    });
    GameObject* proto = w.templateObject("T");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->isTemplate());
    EXPECT_EQ(proto->childCount(), 1);
    EXPECT_TRUE(take().empty()) << "template data is never alive";
    EXPECT_EQ(w.findByName("T"), nullptr);
    GameObject* copy = w.instantiate(proto, {64, 32, 0}, 90);
    EXPECT_EQ(take(), (V{"t.awake", "t.onEnable"}));
    EXPECT_EQ(copy->child(0)->position(), (Vec3{64, 32, 0}));
    EXPECT_EQ(w.findByName("T"), copy);
}

namespace {
// Starts a sequence in its awake that would log every frame it runs.
struct Ticker : Recorder {
    using Recorder::Recorder;
    void awake() override {
        Recorder::awake();
        startSequence(tick());
    }
    Sequence tick() {
        for (;;) {
            gLog.push_back(id + ".tick");
            co_await nextFrame();
        }
    }
};

void registerReserve(World& w) {
    w.registerTemplate("Reserve", [](World& world) {
        GameObject* root = world.createObject("Reserve");
        root->addComponent<Recorder>("r");
        world.createObject("kid", root)->addComponent<Ticker>("k");
        GameObject* off = world.createObject("off", root);
        off->addComponent<Recorder>("o");
        off->setActive(false);
        return root;
    });
}

// What happens to a reserve built one way or the other, from its build on:
// another object made after it, two frames held back, then switched on.
V reserveStory(bool inactive, V* atBuild) {
    gLog.clear();
    World w;
    registerReserve(w);
    GameObject* r = inactive ? w.instantiateInactive("Reserve", {5, 6, 0})
                             : w.instantiate("Reserve", {5, 6, 0});
    if (!inactive) r->setActive(false);
    *atBuild = take();
    EXPECT_FALSE(r->activeSelf());
    EXPECT_EQ(r->position(), (Vec3{5, 6, 0}));
    EXPECT_EQ(w.findByName("Reserve"), nullptr);
    w.createObject("later")->addComponent<Recorder>("l");
    w.runFrame(0.02);
    w.runFrame(0.02);
    r->setActive(true);
    w.runFrame(0.02);
    r->child(1)->setActive(true);
    w.runFrame(0.02);
    return take();
}
} // namespace

TEST(World, InstantiateInactiveIsInstantiateThenSwitchOffWithoutTheEnableBetween) {
    V builtOld, builtNew;
    const V old = reserveStory(false, &builtOld);
    const V now = reserveStory(true, &builtNew);
    EXPECT_EQ(builtOld, (V{"r.awake", "r.onEnable", "k.awake", "k.tick", "k.onEnable", "r.onDisable", "k.onDisable"}));
    // Woken in build order (so in the update order from now on), never
    // enabled; the sequence its awake started is stopped as by setActive.
    EXPECT_EQ(builtNew, (V{"r.awake", "k.awake", "k.tick"}));
    EXPECT_EQ(now, old);
    // Switched on, the reserve keeps the places its wakes gave it, ahead of
    // "later", made after it.
    auto at = [&](const std::string& e) { return std::find(now.begin(), now.end(), e) - now.begin(); };
    const auto laterAfter = std::find(now.begin() + at("r.start"), now.end(), "l.update") - now.begin();
    EXPECT_LT(at("r.update"), laterAfter);
    EXPECT_LT(at("k.update"), laterAfter);
    EXPECT_LT(at("r.onEnable"), at("o.awake")) << "the switched-off part wakes only when it is switched on";
}

TEST(World, InstantiateInactiveInsideAConstructionWakesNothingSwitchedOff) {
    gLog.clear();
    World w;
    registerReserve(w);
    w.beginConstruction();
    GameObject* r = w.instantiateInactive("Reserve");
    w.endConstruction();
    EXPECT_TRUE(take().empty());
    r->setActive(true);
    EXPECT_EQ(take(), (V{"r.awake", "r.onEnable", "k.awake", "k.tick", "k.onEnable"}));
    EXPECT_EQ(w.instantiateInactive("Nobody"), nullptr);
}

TEST(World, SceneLoadIsDeferredToTheEndOfTheFrame) {
    gLog.clear();
    World w;
    int built = 0;
    w.registerScene(0, [&](World& world) {
        ++built;
        world.createObject("thing")->addComponent<Recorder>("s" + std::to_string(built));
    });
    w.loadSceneNow(0);
    take();
    w.loadScene(0);
    EXPECT_EQ(built, 1);
    w.runFrame(0.01);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(take(), (V{"s1.start", "s1.update", "s1.lateUpdate", "s1.onDisable", "s1.onDestroy",
                         "s2.awake", "s2.onEnable"}));
}

namespace {

// Updates only; records its number. Half of them opt out of update by not
// overriding it (Quiet), so the pass lists carry skipped entries.
std::vector<int> gUpdated;
struct Numbered : Behaviour {
    int n;
    explicit Numbered(int i) : n(i) {}
    void update() override { gUpdated.push_back(n); }
};
struct Quiet : Behaviour {};

} // namespace

// Behaviours join, opt out and leave over many frames, enough for the pass
// lists and the behaviour list to be squeezed several times: every frame's
// update pass still calls exactly the live, started, updating behaviours, in
// the order they were registered.
TEST(World, PassesKeepRegistrationOrderThroughChurn) {
    World w;
    struct Live {
        GameObject* o;
        int n;
        bool updates;
    };
    std::vector<Live> live;
    uint32_t seed = 99;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    int count = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Destroyed ones get no more calls; new ones start in the frame.
        const uint32_t kills = live.empty() ? 0 : next(4);
        for (uint32_t k = 0; k < kills && !live.empty(); ++k) {
            const size_t at = next(static_cast<uint32_t>(live.size()));
            w.destroy(live[at].o);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        const uint32_t births = next(6);
        for (uint32_t k = 0; k < births; ++k) {
            GameObject* o = w.createObject("b");
            const bool updates = next(2) == 0;
            if (updates) o->addComponent<Numbered>(count);
            else o->addComponent<Quiet>();
            live.push_back({o, count++, updates});
        }
        std::vector<int> expected;
        for (const Live& l : live)
            if (l.updates) expected.push_back(l.n); // created before the frame: started in it
        gUpdated.clear();
        w.runFrame(0.01);
        ASSERT_EQ(gUpdated, expected) << "frame " << frame;
    }
}

// Finding by tag goes through an index kept by setTag: it must still give
// the active scene objects of that tag in creation order, whatever order the
// tags were set in, and forget retagged, inactive, destroyed and template
// objects.
TEST(World, FindByTagSeesCreationOrderThroughRetagsAndDestroys) {
    World w;
    w.registerTemplate("T", [](World& ww) {
        GameObject* o = ww.createObject("tpl");
        o->setTag("Blow");
        return o;
    });
    std::vector<GameObject*> o;
    for (int i = 0; i < 6; ++i) o.push_back(w.createObject("o" + std::to_string(i)));
    for (int i : {4, 1, 5, 0, 3}) o[static_cast<size_t>(i)]->setTag("Blow"); // out of order
    o[3]->setTag("Other");
    o[5]->setActive(false);
    w.destroy(o[0]);
    w.templateObject("T");
    auto names = [&](const std::string& tag) {
        std::vector<std::string> out;
        for (GameObject* g : w.findAllWithTag(tag)) out.push_back(g->name());
        return out;
    };
    EXPECT_EQ(names("Blow"), (V{"o1", "o4"}));
    EXPECT_EQ(w.findWithTag("Blow"), o[1]);
    EXPECT_EQ(names("Other"), (V{"o3"}));
    EXPECT_EQ(names("Untagged"), (V{"o2"}));
    w.runFrame(0.01); // o0 freed
    GameObject* placed = w.instantiate("T");
    o[5]->setActive(true);
    EXPECT_EQ(names("Blow"), (V{"o1", "o4", "o5", "tpl"}));
    o[1]->setTag("Untagged");
    EXPECT_EQ(names("Blow"), (V{"o4", "o5", "tpl"}));
    w.destroy(placed);
    w.runFrame(0.01);
    EXPECT_EQ(names("Blow"), (V{"o4", "o5"}));
    EXPECT_EQ(w.findWithTag("Nobody"), nullptr);
}

namespace {
// Kinds of component for the lookup test: a chain (Base, Mid, Leaf), a
// picture reached by a cross-cast at a non-zero offset, and enough unrelated
// kinds that the lookup's memory of types is overwritten again and again.
struct Picture {
    virtual ~Picture() = default;
    int pad[3] = {};
};
struct Base : Component {};
struct Mid : Base {
    int pad = 0;
};
struct Leaf : Mid {};
struct Painted : Component, Picture {};
struct LeafPainted : Leaf, Picture {};
template <int N>
struct Kind : Component {
    char pad[N + 1] = {};
};

template <class T>
T* firstByCast(const GameObject* o) {
    for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> allByCast(const GameObject* o) {
    std::vector<T*> out;
    for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <int N>
void addKinds(GameObject* o, unsigned pick) {
    if constexpr (N < 24) {
        if (pick % 24 == N) o->addComponent<Kind<N>>();
        addKinds<N + 1>(o, pick);
    }
}

template <class T>
void expectLookupsAsCast(const std::vector<GameObject*>& objects, const char* name) {
    for (GameObject* o : objects) {
        EXPECT_EQ(o->getComponent<T>(), firstByCast<T>(o)) << name << " on " << o->name();
        EXPECT_EQ(o->getComponents<T>(), allByCast<T>(o)) << name << " on " << o->name();
    }
}

template <int N>
void expectKindsAsCast(const std::vector<GameObject*>& objects) {
    if constexpr (N < 24) {
        expectLookupsAsCast<Kind<N>>(objects, "Kind");
        expectKindsAsCast<N + 1>(objects);
    }
}
} // namespace

TEST(World, ComponentLookupsAnswerAsADynamicCastDoes) {
    World w;
    std::vector<GameObject*> objects;
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int i = 0; i < 60; ++i) {
        GameObject* o = w.createObject("o" + std::to_string(i));
        for (int k = 0; k < 1 + i % 5; ++k) {
            switch (next() % 6) {
            case 0: o->addComponent<Base>(); break;
            case 1: o->addComponent<Mid>(); break;
            case 2: o->addComponent<Leaf>(); break;
            case 3: o->addComponent<Painted>(); break;
            case 4: o->addComponent<LeafPainted>(); break;
            default: addKinds<0>(o, next()); break;
            }
        }
        objects.push_back(o);
    }
    // Twice, so the second round meets types remembered (or pushed out) by the first.
    for (int round = 0; round < 2; ++round) {
        expectLookupsAsCast<Base>(objects, "Base");
        expectLookupsAsCast<Mid>(objects, "Mid");
        expectLookupsAsCast<Leaf>(objects, "Leaf");
        expectLookupsAsCast<Picture>(objects, "Picture");
        expectLookupsAsCast<Painted>(objects, "Painted");
        expectLookupsAsCast<LeafPainted>(objects, "LeafPainted");
        expectLookupsAsCast<Behaviour>(objects, "Behaviour");
        expectKindsAsCast<0>(objects);
    }
    // The cross-cast lands on the picture inside the component, not at its start.
    auto* lp = w.createObject("lp")->addComponent<LeafPainted>();
    ASSERT_EQ(lp->gameObject()->getComponent<Picture>(), static_cast<Picture*>(lp));
    EXPECT_NE(static_cast<void*>(lp->gameObject()->getComponent<Picture>()), static_cast<void*>(lp));
}

namespace {
std::vector<int> gFreed;
struct Tracked : Component {
    int id;
    explicit Tracked(int i) : id(i) {}
    ~Tracked() override { gFreed.push_back(id); }
};
} // namespace

TEST(World, FreedObjectsGoInCreationOrderAndTheListKeepsItThroughChurn) {
    World w;
    struct Entry {
        int id;
        GameObject* o;
        bool kid;
    };
    std::vector<Entry> model; // what allObjects should give
    std::mt19937 rng(3);
    int next = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = static_cast<int>(rng() % 12); k > 0; --k) {
            GameObject* o = w.createObject("o" + std::to_string(next));
            o->addComponent<Tracked>(next);
            const bool kid = rng() % 4 == 0;
            if (kid) // a child goes with its parent
                w.createObject("k" + std::to_string(next), o)->addComponent<Tracked>(-next - 1);
            model.push_back({next++, o, kid});
        }
        // Destroyed in a scattered order; freed at the frame's end in the
        // order they were made.
        std::vector<int> doomed;
        for (const Entry& e : model)
            if (rng() % 5 == 0) doomed.push_back(e.id);
        std::shuffle(doomed.begin(), doomed.end(), rng);
        for (int id : doomed)
            for (const Entry& e : model)
                if (e.id == id) w.destroy(e.o);
        gFreed.clear();
        w.runFrame(0.02);
        std::vector<int> want;
        for (const Entry& e : model)
            if (std::find(doomed.begin(), doomed.end(), e.id) != doomed.end()) {
                want.push_back(e.id);
                if (e.kid) want.push_back(-e.id - 1);
            }
        ASSERT_EQ(gFreed, want) << "frame " << frame;
        std::erase_if(model, [&](const Entry& e) { return std::find(doomed.begin(), doomed.end(), e.id) != doomed.end(); });
        std::vector<std::string> names, wantNames;
        for (GameObject* o : w.allObjects())
            if (o->name()[0] == 'o') names.push_back(o->name());
        for (const Entry& e : model) wantNames.push_back("o" + std::to_string(e.id));
        ASSERT_EQ(names, wantNames) << "frame " << frame;
        if (!model.empty()) {
            EXPECT_EQ(w.findByName(model.back().o->name()), model.back().o);
        }
    }
}

// findByName keeps lists of the names it was asked for: the same answer as a
// walk over every object (the first live one of that name active in the
// hierarchy, in creation order) through creation, children, destruction before
// and after the frees, switching on and off and renaming into and out of a
// name, with more names asked for than get a list.
TEST(World, FindByNameAnswersAsAWalkOverEveryObjectThroughChurn) {
    World w;
    std::mt19937 rng(11);
    const int kNames = 24; // more than get a list of their own
    auto nameOf = [](unsigned k) { return "n" + std::to_string(k); };
    auto walk = [&](const std::string& name) -> GameObject* {
        for (GameObject* o : w.allObjects())
            if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o;
        return nullptr;
    };
    auto checkAll = [&](int frame, const char* when) {
        for (int k = 0; k < kNames; ++k) {
            const std::string n = nameOf(k);
            ASSERT_EQ(w.findByName(n), walk(n)) << n << ", frame " << frame << ", " << when;
        }
    };
    std::vector<GameObject*> live;
    for (int frame = 0; frame < 400; ++frame) {
        for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
            GameObject* parent = !live.empty() && rng() % 3 == 0 ? live[rng() % live.size()] : nullptr;
            live.push_back(w.createObject(nameOf(rng() % kNames), parent));
        }
        for (GameObject* o : live) {
            const unsigned r = rng() % 40;
            if (r == 0) o->setActive(!o->activeSelf());
            else if (r == 1) o->setName(nameOf(rng() % kNames));
        }
        if (frame % 7 == 0) checkAll(frame, "before the destruction");
        for (GameObject* o : live)
            if (rng() % 9 == 0) w.destroy(o);
        checkAll(frame, "destroyed, not yet freed");
        w.runFrame(0.02);
        live = w.allObjects();
        checkAll(frame, "after the frees");
    }
}

namespace {
struct CountingSystem : System {
    explicit CountingSystem(World& w) : world(&w) {}
    World* world;
};
} // namespace

TEST(World, EachWorldFindsItsOwnSystemsAlsoWhenANewOneTakesAnOldOnesPlace) {
    // Two worlds asked in turns, then worlds made one after another in the
    // same storage (the same address): each gets a system of its own.
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a->system<CountingSystem>().world, a.get());
        EXPECT_EQ(b->system<CountingSystem>().world, b.get());
    }
    EXPECT_EQ(&a->system<CountingSystem>(), a->findSystem<CountingSystem>());
    a.reset();
    b.reset();
    alignas(World) unsigned char storage[sizeof(World)];
    for (int i = 0; i < 3; ++i) {
        World* w = new (storage) World();
        CountingSystem& s = w->system<CountingSystem>();
        EXPECT_EQ(s.world, w);
        EXPECT_EQ(&s, w->findSystem<CountingSystem>()) << "made anew, not an old world's";
        w->~World();
    }
}

namespace {

// One scripted run of behaviours that, from inside the passes, switch others
// (and themselves) on and off, destroy them, add new ones and now and then
// load a scene at once. Every choice comes from the run's own generator, so
// two runs make the same choices for as long as they make the same calls.
struct Churn {
    std::mt19937 rng{7};
    std::vector<Ref<GameObject>> objects;
    std::vector<std::string> calls;
    bool checkBits = false;
    bool bitsHeld = true;
    int made = 0;
    World* world = nullptr;
    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }
    void add(GameObject* parent);
    void act(const std::string& who);
};

struct ChurnBase : Behaviour {
    Churn* churn = nullptr;
    std::string id;
};

// Overrides the passes flagged; the others fall to the default, which opts
// the behaviour out of that pass on its first call.
template <bool F, bool U, bool L>
struct Churner : ChurnBase {
    void fixedUpdate() override {
        if constexpr (F) churn->act(id + ".fixed");
        else Behaviour::fixedUpdate();
    }
    void update() override {
        if constexpr (U) churn->act(id + ".update");
        else Behaviour::update();
    }
    void lateUpdate() override {
        if constexpr (L) churn->act(id + ".late");
        else Behaviour::lateUpdate();
    }
};

template <bool F, bool U, bool L>
ChurnBase* addChurner(GameObject* o) {
    return o->addComponent<Churner<F, U, L>>();
}

void Churn::add(GameObject* parent) {
    using Maker = ChurnBase* (*)(GameObject*);
    static const Maker makers[] = {addChurner<true, true, true>,   addChurner<true, false, false>,
                                   addChurner<false, true, false>, addChurner<false, false, true>,
                                   addChurner<false, true, true>,  addChurner<false, false, false>};
    GameObject* o = world->createObject("c", parent);
    ChurnBase* b = makers[below(6)](o);
    b->churn = this;
    b->id = std::to_string(made++);
    if (below(5) == 0) b->setEnabled(false);
    if (below(6) == 0) o->setActive(false);
    objects.push_back(o);
}

void Churn::act(const std::string& who) {
    calls.push_back(who);
    for (uint32_t n = below(3); n > 0; --n) {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        if (objects.empty()) return;
        GameObject* o = objects[below(static_cast<uint32_t>(objects.size()))].get();
        ChurnBase* b = o->getComponent<ChurnBase>();
        switch (below(9)) {
        case 0:
        case 1:
        case 2: b->setEnabled(!b->enabled()); break;
        case 3:
        case 4: o->setActive(!o->activeSelf()); break;
        case 5: world->destroy(o); break;
        case 6: add(nullptr); break;
        case 7: add(below(2) ? o : nullptr); break;
        case 8:
            if (below(40) == 0) world->loadSceneNow(1);
            break;
        }
        if (checkBits && !world->passBitsAgree()) bitsHeld = false;
    }
}

std::vector<std::string> runChurn(bool plain, bool& bitsHeld) {
    World w;
    w.setPlainPassScan(plain);
    Churn churn;
    churn.world = &w;
    churn.checkBits = !plain;
    w.registerScene(1, [&churn](World&) {
        for (int i = 0; i < 150; ++i) churn.add(nullptr);
    });
    w.loadSceneNow(1);
    for (int frame = 0; frame < 300; ++frame) {
        churn.calls.push_back("frame");
        // Uneven frames: zero, one or two physics steps.
        w.runFrame(0.005 + 0.01 * churn.below(4));
        if (churn.checkBits && !w.passBitsAgree()) churn.bitsHeld = false;
    }
    bitsHeld = churn.bitsHeld;
    return churn.calls;
}

} // namespace

// Passes walk their entries by bits of the live ones. Against the plain walk
// that tests every entry, over behaviours that switch each other on and off,
// destroy and add others and load a scene from inside the passes (enough for
// the lists to be squeezed and renumbered): the same calls in the same order,
// and the bits agree with the entries after every change.
TEST(World, PassesByLiveBitsCallWhatThePlainWalkCalls) {
    bool plainHeld = true, bitsHeld = false;
    const std::vector<std::string> plain = runChurn(true, plainHeld);
    const std::vector<std::string> bits = runChurn(false, bitsHeld);
    EXPECT_TRUE(bitsHeld);
    ASSERT_GT(plain.size(), 20000u);
    ASSERT_EQ(plain.size(), bits.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], bits[i]) << "call " << i;
}

// An object made under one already destroyed goes with it at the end of the
// frame: nothing keeps a pointer to it (the start queue, its tag) and it gets
// no calls afterwards.
TEST(World, ChildMadeUnderADestroyedObjectGoesWithIt) {
    World w;
    gLog.clear();
    GameObject* parent = w.createObject("p");
    w.destroy(parent);
    GameObject* child = w.createObject("c", parent);
    child->setTag("Late");
    child->addComponent<Recorder>("c");
    Ref<GameObject> ref(child);
    w.runFrame(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.findWithTag("Late"), nullptr);
    take();
    w.runFrame(0.01);
    w.runFrame(0.01);
    EXPECT_EQ(take(), V{});
}
