#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/StableList.h"
#include "engine/core/World.h"
#include "engine/physics/ContactSolver.h"

namespace engine {

class Collider;

// Feeds the live colliders to the contact solver every physics step and
// delivers enter/stay/exit to the behaviours on each collider's own object.
class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(World&) {}
    void afterFixedUpdate(World& w) override;
    void add(Collider* c);
    void remove(Collider* c);
    size_t colliderCount() const { return byId_.size(); }
    size_t contactCount() const { return solver_.pairCount(); }
private:
    ContactSolver solver_;
    std::unordered_map<uint32_t, Collider*> byId_;
    StableList<Collider> order_;
    std::vector<ContactEvent> events_;
};

} // namespace engine
