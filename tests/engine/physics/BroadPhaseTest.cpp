// The engine's physics step on the grid delivers exactly what it delivers
// with every moving box tested against every box: the same callbacks, to the
// same side, with the same other collider, in the same order, step by step.
// Two worlds built alike run the same motion, one on each broad phase.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;

namespace {

enum class Phase : uint8_t { Enter, Stay, Exit };

struct Heard {
    uint64_t step;
    uint32_t self, other; // the boxes' places in the layout
    Phase phase;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    static const char* const names[] = {"enter", "stay", "exit"};
    return os << "step " << h.step << ": " << h.self << " hears " << names[static_cast<int>(h.phase)] << " of "
              << h.other;
}

struct Box {
    float x, y, w, h; // centre and size
    bool moving = false;
    float vx = 0, vy = 0;
};

struct Layout {
    const char* name;
    std::vector<Box> boxes;
    float minX, minY, maxX, maxY; // movers bounce inside
    int steps;
    // Every this many steps a collider goes off or comes back on and a wall
    // moves (0: never), so the step's handover of changed colliders is held
    // to the reference too.
    int churnEvery = 0;
};

struct Recorder : Behaviour {
    uint32_t index = 0;
    std::vector<Heard>* log = nullptr;
    void hear(Collider& o, Phase p) {
        log->push_back({world().time().stepCount, index, o.gameObject()->getComponent<Recorder>()->index, p});
    }
    void onTriggerEnter(Collider& o) override { hear(o, Phase::Enter); }
    void onTriggerStay(Collider& o) override { hear(o, Phase::Stay); }
    void onTriggerExit(Collider& o) override { hear(o, Phase::Exit); }
};

struct Drive : Behaviour {
    const Layout* layout = nullptr;
    float vx = 0, vy = 0, hw = 0, hh = 0;
    void fixedUpdate() override {
        Vec3 p = gameObject()->position();
        p.x += vx;
        p.y += vy;
        if (p.x - hw < layout->minX || p.x + hw > layout->maxX) vx = -vx;
        if (p.y - hh < layout->minY || p.y + hh > layout->maxY) vy = -vy;
        gameObject()->setPosition(p);
    }
};

// Switches colliders off and on and moves walls, the same in both worlds.
struct Churn : Behaviour {
    const Layout* layout = nullptr;
    std::vector<GameObject*>* objects = nullptr;
    uint32_t seed = 99;
    void fixedUpdate() override {
        const uint64_t step = world().time().stepCount;
        if (layout->churnEvery == 0 || step % static_cast<uint64_t>(layout->churnEvery) != 0) return;
        auto pick = [this] {
            seed = seed * 1664525u + 1013904223u;
            return (*objects)[(seed >> 8) % objects->size()];
        };
        auto* c = pick()->getComponent<Collider>();
        c->setEnabled(!c->enabled());
        GameObject* wall = pick();
        if (!wall->getComponent<Collider>()->moving()) {
            const Vec3 p = wall->position();
            wall->setPosition({p.x + 8.f, p.y - 4.f, p.z});
        }
    }
};

struct Twin {
    World w;
    std::vector<Heard> log;
    std::vector<GameObject*> objects;
    Twin(const Layout& layout, PhysicsSystem::BroadPhase broad) {
        w.system<PhysicsSystem>().setBroadPhase(broad);
        w.time().fixedDeltaTime = 0.02;
        for (size_t i = 0; i < layout.boxes.size(); ++i) {
            const Box& b = layout.boxes[i];
            GameObject* o = w.createObject("box");
            o->setPosition({b.x, b.y, 0});
            if (b.moving) o->addComponent<Body>();
            o->addComponent<Collider>(Vec2{b.w, b.h});
            auto* r = o->addComponent<Recorder>();
            r->index = static_cast<uint32_t>(i);
            r->log = &log;
            if (b.moving) {
                auto* d = o->addComponent<Drive>();
                d->layout = &layout;
                d->vx = b.vx;
                d->vy = b.vy;
                d->hw = b.w / 2;
                d->hh = b.h / 2;
            }
            objects.push_back(o);
        }
        auto* churn = w.createObject("churn")->addComponent<Churn>();
        churn->layout = &layout;
        churn->objects = &objects;
    }
};

uint32_t gSeed = 1;
float next01() {
    gSeed = gSeed * 1664525u + 1013904223u;
    return static_cast<float>(gSeed >> 8) / 16777216.f;
}

// 26 x 26 tiles of 32 units, each four wall parts of 16.
void addPackedWalls(Layout& l) {
    for (int ty = 0; ty < 26; ++ty)
        for (int tx = 0; tx < 26; ++tx)
            for (int part = 0; part < 4; ++part)
                l.boxes.push_back({tx * 32.f + (part % 2) * 16.f + 8.f, ty * 32.f + (part / 2) * 16.f + 8.f, 16, 16});
}

// Tanks of 64 and bullets of 8 at random places and headings.
void addMovers(Layout& l, int count, uint32_t seed) {
    gSeed = seed;
    for (int i = 0; i < count; ++i) {
        const bool tank = i % 3 == 0;
        const float size = tank ? 64.f : 8.f, speed = tank ? 1.5f : 5.f;
        Box b{l.minX + size / 2 + next01() * (l.maxX - l.minX - size),
              l.minY + size / 2 + next01() * (l.maxY - l.minY - size), size, size, true};
        const float sign = next01() < 0.5f ? -1.f : 1.f;
        (next01() < 0.5f ? b.vx : b.vy) = sign * speed;
        l.boxes.push_back(b);
    }
}

std::vector<Layout> layouts() {
    std::vector<Layout> all;
    {
        Layout l{"packed: 2,704 wall parts, 30 movers", {}, 0, 0, 832, 832, 120};
        addPackedWalls(l);
        addMovers(l, 30, 12345);
        all.push_back(std::move(l));
    }
    {
        // Walls far apart over a wide field: the grid's hashed cells.
        Layout l{"sparse: 300 walls over 20,000 units", {}, -10000, -10000, 10000, 10000, 150, 7};
        gSeed = 777;
        for (int i = 0; i < 300; ++i)
            l.boxes.push_back({-10000 + next01() * 20000, -10000 + next01() * 20000, 16 + next01() * 200,
                               16 + next01() * 200});
        addMovers(l, 40, 4242);
        // Faster, so they meet walls at all.
        for (Box& b : l.boxes)
            if (b.moving) {
                b.vx *= 60;
                b.vy *= 60;
                b.w *= 4;
                b.h *= 4;
            }
        all.push_back(std::move(l));
    }
    {
        // More movers than the solver tests among themselves directly: they
        // are swept, and meet each other often.
        Layout l{"many movers: 2,704 wall parts, 400 movers", {}, 0, 0, 832, 832, 40, 3};
        addPackedWalls(l);
        addMovers(l, 400, 999);
        all.push_back(std::move(l));
    }
    {
        // Movers of whole wall parts stepping by whole parts: their edges lie
        // on the walls' edges and on the cells' borders (32) every other
        // step, touching (no contact) and overlapping by turns, and touching
        // each other; one box exactly one cell, one a wide strip.
        Layout l{"touching edges and cell borders", {}, 0, 0, 832, 832, 80};
        addPackedWalls(l);
        l.boxes.push_back({16, 16, 32, 32, true, 16, 0});
        l.boxes.push_back({48, 16, 32, 32, true, 16, 0});  // edge to edge with the one before
        l.boxes.push_back({40, 200, 16, 16, true, 0, 8});   // on a cell's border every fourth step
        l.boxes.push_back({300, 408, 16, 16, true, 8, 16}); // diagonal
        l.boxes.push_back({416, 600, 832, 16, true, 0, 4}); // the whole field's width
        l.boxes.push_back({600, 600, 0, 0, true, 4, 4});    // no size at all: meets nothing
        all.push_back(std::move(l));
    }
    {
        // Big movers over many cells, crossing cell borders at odd speeds,
        // leaving the walls' bounds (the grid's flat array) and coming back,
        // below zero as well.
        Layout l{"crossing cell borders, in and out of the walls' bounds", {}, -400, -400, 1232, 1232, 150, 11};
        addPackedWalls(l);
        gSeed = 31337;
        for (int i = 0; i < 24; ++i) {
            const float w = 3 + next01() * 300, h = 3 + next01() * 120;
            l.boxes.push_back({-300 + next01() * 1400, -300 + next01() * 1400, w, h, true, next01() * 37 - 18.5f,
                               next01() * 29 - 14.5f});
        }
        all.push_back(std::move(l));
    }
    return all;
}

} // namespace

TEST(BroadPhase, TheGridDeliversEveryContactAllPairsDoesInTheSameOrder) {
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        Twin grid(layout, PhysicsSystem::BroadPhase::Grid);
        Twin all(layout, PhysicsSystem::BroadPhase::AllPairs);
        size_t phases[3] = {};
        for (int s = 0; s < layout.steps; ++s) {
            grid.log.clear();
            all.log.clear();
            grid.w.runFrame(0.02);
            all.w.runFrame(0.02);
            ASSERT_EQ(grid.log.size(), all.log.size()) << "step " << s;
            for (size_t i = 0; i < grid.log.size(); ++i) ASSERT_EQ(grid.log[i], all.log[i]) << "callback " << i;
            for (const Heard& h : grid.log) ++phases[static_cast<int>(h.phase)];
        }
        // Not a comparison of two silences.
        EXPECT_GT(phases[0], 0u) << "enters";
        EXPECT_GT(phases[1], 0u) << "stays";
        EXPECT_GT(phases[2], 0u) << "exits";
    }
}
