/*
 * Backs Refs with a table of numbered slots, and implements the state changes of components and
 * the scene tree. Each object takes a slot when built and gives it back once, at releaseSlot() or
 * destruction, which raises the slot's generation. Scene objects store position, rotation and
 * scale relative to their parent, and world values are worked out by walking up the parents on
 * each call. Changes to activity, names, tags and components are passed on to the World, which
 * does the follow-up work.
 */
#include "engine/core/Object.h"

#include <cstdlib>
#include <string>
#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void refFault(bool stale, const char* type) {
    std::string name = type;
#if defined(__GNUC__) || defined(__clang__)
    int status = 0;
    // Given no buffer, __cxa_demangle allocates one with malloc, hence the free() below. On
    // failure it returns null and the raw type name is printed.
    if (char* readable = abi::__cxa_demangle(type, nullptr, nullptr, &status)) {
        name = readable;
        std::free(readable);
    }
#endif
    Log::setQuiet(false); // the last word before the abort is always heard
    Log::error(std::string(stale ? "a stale Ref<" : "a null Ref<") + name + "> was dereferenced" +
               (stale ? ": its object was destroyed (ask with get() where it may be gone)" : ""));
    std::abort();
}

// ---- slots ------------------------------------------------------------------

// Kept to the end of the process: static lists of Refs may still ask it
// while statics are destroyed.
std::vector<ObjectSlots::Slot>& ObjectSlots::table() {
    static std::vector<Slot>& t = *new std::vector<Slot>;
    return t;
}
std::vector<uint32_t>& ObjectSlots::freeList() {
    static std::vector<uint32_t>& f = *new std::vector<uint32_t>;
    return f;
}

// Reuses the slot released last, or grows the table. A reused slot keeps its raised generation:
// one released at generation 4 is handed out again at 5, so a Ref that remembers 4 doesn't match
// the new occupant.
uint32_t ObjectSlots::acquire(void* ptr, uint32_t& generation) {
    auto& t = table();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(t.size());
        t.push_back({});
        // push_back may have moved the storage, so the cached pointer and count are renewed here;
        // reusing a slot moves nothing.
        slots_ = t.data();
        count_ = static_cast<uint32_t>(t.size());
    }
    t[index].ptr = ptr;
    generation = t[index].generation;
    return index;
}

void ObjectSlots::release(uint32_t index) {
    auto& t = table();
    t[index].ptr = nullptr;
    ++t[index].generation; // every Ref to the old occupant now reads null
    ++releases_;
    freeList().push_back(index);
}

namespace {
uint64_t gNextSerial = 1;
}

// Members are initialised in declaration order, so generation_ has to be declared before slot_;
// otherwise its 0 would overwrite what acquire() stores.
Object::Object() : serial_(gNextSerial++), generation_(0), slot_(ObjectSlots::acquire(this, generation_)) {}
Object::~Object() {
    if (slot_ != kNoSlot) ObjectSlots::release(slot_);
}
// Makes Refs read null while the object's memory still exists. kNoSlot then keeps the destructor
// from releasing again, which would list the index twice and give two objects one slot.
void Object::releaseSlot() {
    if (slot_ == kNoSlot) return;
    ObjectSlots::release(slot_);
    slot_ = kNoSlot;
}

// ---- Component --------------------------------------------------------------

Component::~Component() = default;

World& Component::world() const { return gameObject_->world(); }


// The flag is kept even when nothing else happens; the lifecycle runs at once only for an attached
// component on a living, active object.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!attached_ || !gameObject_ || gameObject_->isDestroyed()) return;
    if (gameObject_->activeInHierarchy()) gameObject_->world().runLifecycle(this);
}

// ---- GameObject -------------------------------------------------------------

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;


void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // Read before the flag changes, since refreshActive() acts only on a difference between old
    // and new.
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    refreshActive(was);
}

void GameObject::refreshActive(bool wasActive) {
    if (destroyed_) return;
    const bool now = activeInHierarchy();
    if (wasActive == now) return;
    if (now) world_->activateTree(this);
    else world_->deactivateTree(this);
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

// Scales, then rotates, then moves. With this object at (10, 0), scale 2 and rotation 90, local
// (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 GameObject::transformPoint(Vec3 local) const {
    const Vec3 s = lossyScale();
    const float deg = rotation();
    if (deg == 0.f) {
        // The common case (the field's blocks and parts): no trigonometry.
        const Vec3 p = position();
        return {p.x + local.x * s.x, p.y + local.y * s.y, p.z + local.z * s.z};
    }
    const float r = deg * kPi / 180.f;
    const float c = std::cos(r), sn = std::sin(r);
    const float lx = local.x * s.x, ly = local.y * s.y;
    const Vec3 p = position();
    return {p.x + lx * c - ly * sn, p.y + lx * sn + ly * c, p.z + local.z * s.z};
}

// Undoes transformPoint() of the parent in reverse order: move, rotate back, divide by scale. An
// axis the parent scales to 0 can't be undone, so its local coordinate becomes 0.
void GameObject::setPosition(Vec3 p) {
    touch();
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    const Vec3 pp = parent_->position();
    const Vec3 s = parent_->lossyScale();
    const float r = -parent_->rotation() * kPi / 180.f;
    const float c = std::cos(r), sn = std::sin(r);
    const float dx = p.x - pp.x, dy = p.y - pp.y;
    const float lx = dx * c - dy * sn, ly = dx * sn + dy * c;
    localPosition_ = {s.x != 0 ? lx / s.x : 0, s.y != 0 ? ly / s.y : 0, s.z != 0 ? (p.z - pp.z) / s.z : 0};
}

// A plain sum in degrees, not wrapped: 270 under 180 gives 450.
float GameObject::rotation() const {
    float r = localRotation_;
    for (const GameObject* o = parent_; o; o = o->parent_) r += o->localRotation_;
    return r;
}

void GameObject::setRotation(float degrees) {
    touch();
    localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.f);
}

// Multiplied axis by axis, ignoring any rotation between the levels.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
    return s;
}

Vec2 GameObject::up() const {
    const float r = rotation() * kPi / 180.f;
    return {-std::sin(r), std::cos(r)};
}

void GameObject::setName(std::string n) {
    if (n == name_) return;
    // Told before name_ changes, while both the old and the new name are at hand.
    if (!prototype_) world_->rename(this, name_, n);
    name_ = std::move(n);
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    if (!prototype_) world_->retag(this, tag_, t);
    tag_ = std::move(t);
}

void GameObject::stillMoved() {
    for (auto& s : world_->systems()) s->stillCollidersMoved(*this);
}

// World position, rotation and activity are read before the link changes. Scale is not
// compensated, so the world size may change even with keepWorldPosition. The new parent must not
// be a descendant, or the walks up the parents would never end.
void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    const bool was = activeInHierarchy();
    const Vec3 wp = position();
    const float wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (*it == this) {
                sib.erase(it);
                break;
            }
    }
    // The still colliders below move with this object to its new parent.
    if (stillBelow_)
        for (GameObject* a = parent_; a; a = a->parent_) a->stillBelow_ -= stillBelow_;
    parent_ = parent;
    if (stillBelow_)
        for (GameObject* a = parent_; a; a = a->parent_) a->stillBelow_ += stillBelow_;
    touch();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        setPosition(wp);
        setRotation(wr);
    }
    // Last, so that whatever activation triggers sees the final parent and transform.
    refreshActive(was);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Searches direct children only; with equal names the earliest in the list wins.
GameObject* GameObject::findChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    // Room for a few at once: a tank's root takes seven, most objects one or
    // two, and four cost the allocator no more than one.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // The owner is set and the list updated before the World hears of the component.
    world_->onComponentAttached(raw);
}

} // namespace engine
