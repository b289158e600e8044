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

void Collider::refresh() {
    if (registered_ && !moving_) world().system<PhysicsSystem>().refresh(this);
}

void PhysicsSystem::countStill(Collider* c, int delta) {
    for (GameObject* o = c->gameObject(); o; o = o->parent_)
        o->stillBelow_ = static_cast<uint32_t>(static_cast<int64_t>(o->stillBelow_) + delta);
}

void PhysicsSystem::add(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    byId_.insert(c->id_, c);
    solver_.upsert(c->id_, c->worldBox(), c->moving_);
    if (c->moving_) {
        c->listPos_ = static_cast<uint32_t>(moving_.size());
        moving_.push_back(c);
    } else {
        c->listPos_ = Collider::kNotListed;
        countStill(c, +1);
    }
}

void PhysicsSystem::remove(Collider* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    // Ends its contacts without exit callbacks.
    solver_.remove(c->id_);
    byId_.erase(c->id_);
    const uint32_t pos = c->listPos_;
    c->listPos_ = Collider::kNotListed;
    if (c->moving_) {
        Collider* last = moving_.back();
        moving_[pos] = last;
        last->listPos_ = pos;
        moving_.pop_back();
    } else {
        if (pos != Collider::kNotListed) moved_[pos] = nullptr;
        countStill(c, -1);
    }
}

void PhysicsSystem::refresh(Collider* c) {
    if (c->listPos_ != Collider::kNotListed) return; // already waiting
    c->listPos_ = static_cast<uint32_t>(moved_.size());
    moved_.push_back(c);
}

void PhysicsSystem::stillCollidersMoved(GameObject& root) {
    // Down the branches that hold still colliders only.
    walk_.clear();
    walk_.push_back(&root);
    while (!walk_.empty()) {
        GameObject* o = walk_.back();
        walk_.pop_back();
        for (const auto& comp : o->components())
            if (auto* c = componentCast<Collider>(comp.get()); c && c->registered_ && !c->moving_) refresh(c);
        for (GameObject* ch : o->children())
            if (ch->stillBelow_) walk_.push_back(ch);
    }
}

void PhysicsSystem::regatherHandlers(Collider& c) {
    const GameObject* o = c.gameObject();
    c.handlers_.clear();
    for (const auto& comp : o->components())
        if (auto* b = asBehaviour(comp.get())) c.handlers_.push_back(b);
    c.handlersVersion_ = o->componentsVersion();
}

inline const std::vector<Behaviour*>& PhysicsSystem::handlers(Collider& c) {
    if (c.handlersVersion_ != c.gameObject()->componentsVersion()) regatherHandlers(c);
    return c.handlers_;
}

void PhysicsSystem::afterFixedUpdate(World&) {
    for (Collider* c : moving_) solver_.upsert(c->id_, c->worldBox(), true);
    for (Collider* c : moved_) {
        if (!c) continue;
        c->listPos_ = Collider::kNotListed;
        solver_.upsert(c->id_, c->worldBox(), false);
    }
    moved_.clear();
    if (broadPhase_ == BroadPhase::Grid) solver_.step(events_);
    else solver_.stepAllPairs(events_);
    // No copy: callbacks that switch colliders off edit the solver's boxes
    // and pairs, never this list, which only the next step refills.
    for (size_t i = 0; i < events_.size(); ++i) {
        const ContactEvent e = events_[i];
        // Both sides are looked up before either hears: a side that switches
        // itself off in its callback must not keep the other from hearing.
        Collider* a = byId_.find(e.a);
        Collider* b = byId_.find(e.b);
        if (!a || !b) continue; // ended meanwhile
        // Objects are freed at the end of the frame, so a callback seldom
        // frees anything; only when one has (a world torn down at once) are
        // the sides asked by their Refs whether they are still there.
        const uint64_t freed = ObjectSlots::releaseCount();
        const Ref<Collider> sides[2] = {a, b};
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = sides[side];
            const Ref<Collider>& otherRef = sides[1 - side];
            const bool anyFreed = ObjectSlots::releaseCount() != freed;
            Collider* self = anyFreed ? selfRef.get() : selfRef.raw();
            Collider* other = anyFreed ? otherRef.get() : otherRef.raw();
            if (!self || !other) continue;
            if (self->gameObject()->isDestroyed() || other->gameObject()->isDestroyed()) continue;
            // A snapshot's worth: the list is gathered again only when this
            // collider's object gains a component, which its next event sees.
            const std::vector<Behaviour*>& hs = handlers(*self);
            const size_t n = hs.size();
            for (size_t k = 0; k < n; ++k) {
                Behaviour* h = hs[k];
                if (!h->isActiveAndEnabled()) continue;
                if (ObjectSlots::releaseCount() != freed && !otherRef) continue;
                if (!self->registered_) break; // switched off by its own side
                switch (e.phase) {
                case ContactEvent::Phase::Enter: h->onTriggerEnter(*other); break;
                case ContactEvent::Phase::Stay: h->onTriggerStay(*other); break;
                case ContactEvent::Phase::Exit: h->onTriggerExit(*other); break;
                }
            }
        }
    }
}

} // namespace engine
