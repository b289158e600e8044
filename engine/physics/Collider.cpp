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
    const uint64_t stamp = o->worldStamp();
    if (cache_.stamp == stamp && cache_.size == size && cache_.offset == offset) return cache_.box;
    const Vec3 sc = o->lossyScale();
    const float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
    const float deg = o->rotation();
    const float r = deg * kPi / 180.f;
    const float c = deg == 0.f ? 1.f : std::cos(r), s = deg == 0.f ? 0.f : std::sin(r);
    const float ox = offset.x * sc.x, oy = offset.y * sc.y;
    const Vec3 p = o->position();
    const float cx = p.x + ox * c - oy * s, cy = p.y + ox * s + oy * c;
    const float hw = 0.5f * (std::fabs(w * c) + std::fabs(h * s));
    const float hh = 0.5f * (std::fabs(w * s) + std::fabs(h * c));
    cache_ = {stamp, size, offset, {cx - hw, cy - hh, cx + hw, cy + hh}};
    return cache_.box;
}

void Collider::engineEnable() {
    moving_ = gameObject()->getComponentInParent<Body>() != nullptr;
    world().system<PhysicsSystem>().add(this);
}

void Collider::engineDisable() { world().system<PhysicsSystem>().remove(this); }

void PhysicsSystem::add(Collider* c) {
    byId_[c->id_] = c;
    order_.add(c);
    solver_.upsert(c->id_, c->worldBox(), c->moving_);
    c->sentStamp_ = c->gameObject()->worldStamp();
    c->sentSize_ = c->size;
    c->sentOffset_ = c->offset;
}

void PhysicsSystem::remove(Collider* c) {
    // Ends its contacts without exit callbacks.
    solver_.remove(c->id_);
    byId_.erase(c->id_);
    order_.remove(c);
}

void PhysicsSystem::afterFixedUpdate(World&) {
    for (Collider* c : order_) {
        const uint64_t stamp = c->gameObject()->worldStamp();
        if (!c->moving_ && stamp == c->sentStamp_ && c->size == c->sentSize_ && c->offset == c->sentOffset_) continue;
        solver_.upsert(c->id_, c->worldBox(), c->moving_);
        c->sentStamp_ = stamp;
        c->sentSize_ = c->size;
        c->sentOffset_ = c->offset;
    }
    solver_.step(events_);
    // Copy: callbacks may switch colliders off, which edits the solver.
    const std::vector<ContactEvent> events = events_;
    for (const ContactEvent& e : events) {
        // Both sides are looked up before either hears: a side that switches
        // itself off in its callback must not keep the other from hearing.
        auto ai = byId_.find(e.a), bi = byId_.find(e.b);
        if (ai == byId_.end() || bi == byId_.end()) continue; // ended meanwhile
        Ref<Collider> refA(ai->second), refB(bi->second);
        auto deliver = [&](Ref<Collider>& selfRef, Ref<Collider>& otherRef) {
            Collider* self = selfRef.get();
            Collider* other = otherRef.get();
            if (!self || !other) return;
            if (self->gameObject()->isDestroyed() || other->gameObject()->isDestroyed()) return;
            const uint32_t selfId = self->contactId();
            for (auto* b : self->gameObject()->getComponents<Behaviour>()) {
                if (!b->isActiveAndEnabled() || !otherRef) continue;
                if (byId_.find(selfId) == byId_.end()) return; // switched off by its own side
                switch (e.phase) {
                case ContactEvent::Phase::Enter: b->onTriggerEnter(*other); break;
                case ContactEvent::Phase::Stay: b->onTriggerStay(*other); break;
                case ContactEvent::Phase::Exit: b->onTriggerExit(*other); break;
                }
            }
        };
        deliver(refA, refB);
        deliver(refB, refA);
    }
}

} // namespace engine
