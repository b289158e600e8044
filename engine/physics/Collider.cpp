#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

const std::string& Collider::tag() const { return gameObject()->tag(); }
GameObject* Collider::parent() const { return gameObject()->parent(); }

Aabb Collider::worldBox() const {
    const GameObject* o = gameObject();
    const Vec3 sc = o->lossyScale();
    const float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
    const float r = o->rotation() * kPi / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    const float ox = offset.x * sc.x, oy = offset.y * sc.y;
    const Vec3 p = o->position();
    const float cx = p.x + ox * c - oy * s, cy = p.y + ox * s + oy * c;
    const float hw = 0.5f * (std::fabs(w * c) + std::fabs(h * s));
    const float hh = 0.5f * (std::fabs(w * s) + std::fabs(h * c));
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void Collider::engineEnable() {
    moving_ = gameObject()->getComponentInParent<Body>() != nullptr;
    world().system<PhysicsSystem>().add(this);
}

void Collider::engineDisable() { world().system<PhysicsSystem>().remove(this); }

void PhysicsSystem::add(Collider* c) {
    byId_[c->id_] = c;
    order_.push_back(c);
    solver_.upsert(c->id_, c->worldBox(), c->moving_);
}

void PhysicsSystem::remove(Collider* c) {
    // Ends its contacts without exit callbacks.
    solver_.remove(c->id_);
    byId_.erase(c->id_);
    order_.erase(std::remove(order_.begin(), order_.end(), c), order_.end());
}

void PhysicsSystem::afterFixedUpdate(World&) {
    for (Collider* c : order_) solver_.upsert(c->id_, c->worldBox(), c->moving_);
    solver_.step(events_);
    // Copy: callbacks may switch colliders off, which edits the solver.
    const std::vector<ContactEvent> events = events_;
    for (const ContactEvent& e : events) {
        auto deliver = [&](uint32_t selfId, uint32_t otherId) {
            auto si = byId_.find(selfId), oi = byId_.find(otherId);
            if (si == byId_.end() || oi == byId_.end()) return; // ended meanwhile
            Collider* self = si->second;
            Collider* other = oi->second;
            if (self->gameObject()->isDestroyed() || other->gameObject()->isDestroyed()) return;
            Ref<Collider> otherRef(other);
            for (auto* b : self->gameObject()->getComponents<Behaviour>()) {
                if (!b->isActiveAndEnabled() || !otherRef) continue;
                if (byId_.find(selfId) == byId_.end() || byId_.find(otherId) == byId_.end()) return;
                switch (e.phase) {
                case ContactEvent::Phase::Enter: b->onTriggerEnter(*other); break;
                case ContactEvent::Phase::Stay: b->onTriggerStay(*other); break;
                case ContactEvent::Phase::Exit: b->onTriggerExit(*other); break;
                }
            }
        };
        deliver(e.a, e.b);
        deliver(e.b, e.a);
    }
}

} // namespace engine
