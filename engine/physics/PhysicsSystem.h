#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/IdTable.h"

namespace engine {

class Behaviour;
class Collider;

// Feeds the live colliders to the contact solver every physics step and
// delivers enter/stay/exit to the behaviours on each collider's own object.
// A step visits the moving colliders and the still ones moved since the last
// step, never the whole field; contact handlers are gathered once per
// collider, not per event.
class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(World&) {}
    void afterFixedUpdate(World& w) override;
    void stillCollidersMoved(GameObject& o) override;
    void add(Collider* c);
    void remove(Collider* c);
    // Takes a still collider's box again at the next step.
    void refresh(Collider* c);
    size_t colliderCount() const { return byId_.size(); }
    // The reference the grid is held to: every moving box against every
    // box, the same events in the same order. For tests and benchmarks.
    enum class BroadPhase : uint8_t { Grid, AllPairs };
    void setBroadPhase(BroadPhase b) { broadPhase_ = b; }
    BroadPhase broadPhase() const { return broadPhase_; }
    size_t contactCount() const { return solver_.pairCount(); }
private:
    const std::vector<Behaviour*>& handlers(Collider& c);
    void regatherHandlers(Collider& c);
    static void countStill(Collider* c, int delta);

    // Cells the size of a field tile: one holds a tile's wall parts (four
    // bricks of 16), so a tank's query tests nine blocks of four.
    ContactSolver solver_{32.f};
    BroadPhase broadPhase_ = BroadPhase::Grid;
    // The switched-on colliders by contact id.
    IdTable<Collider> byId_;
    std::vector<Collider*> moving_;
    std::vector<Collider*> moved_; // still colliders to take again (nulls: removed)
    std::vector<ContactEvent> events_;
    std::vector<GameObject*> walk_;
};

} // namespace engine
