#pragma once
// Scene objects and the components attached to them.
//
// Every GameObject and Component owns a slot in a process-wide table; a Ref
// holds (slot, generation) so a reference to something destroyed reads as
// null instead of dangling. Static lists that outlive a scene (the game keeps
// several) hold Refs for that reason.
//
// Code that expects the object may be gone asks with get() or a bool test.
// Dereferencing (-> and *) says "it is alive": in Debug builds a stale or
// null Ref dereferenced logs the error and aborts, so the sanitizer test run
// catches a joint that would otherwise read null and skip silently.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

// Logs what went wrong with a dereferenced Ref of `type` and aborts.
[[noreturn]] void refFault(bool stale, const char* type);
class Component;
class Behaviour;

class ObjectSlots {
public:
    static uint32_t acquire(void* ptr, uint32_t& generation);
    static void release(uint32_t index);
    // Inline and unguarded: every Ref::get asks it (a contact delivery
    // several times an event), so it reads the table's mirror, not the
    // function-local table.
    static void* lookup(uint32_t index, uint32_t generation) {
        if (index >= count_) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }
    // Grows whenever an object is freed: while it stands still, pointers
    // taken earlier are all still alive, with no table lookup.
    static uint64_t releaseCount() { return releases_; }
private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& table();
    static std::vector<uint32_t>& freeList();
    // The table's storage and size, set whenever it grows. The table is
    // never freed, so these stay valid through static destruction too.
    static inline Slot* slots_ = nullptr;
    static inline uint32_t count_ = 0;
    static inline uint64_t releases_ = 0;
};

// Common base of GameObject and Component: identity and liveness.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Creation order over the whole process; used for stable ordering.
    uint64_t serial() const { return serial_; }
    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }
private:
    friend class World;
    // Gives the slot back before the memory goes (every Ref reads null from
    // then on), for objects the world frees a few frames later.
    void releaseSlot();
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    uint64_t serial_;
    uint32_t generation_; // written by acquire() while slot_ is initialised
    uint32_t slot_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            index_ = static_cast<const Object*>(p)->slotIndex();
            generation_ = static_cast<const Object*>(p)->slotGeneration();
            ptr_ = p;
        }
    }
    T* get() const {
        if (!ptr_) return nullptr;
        return ObjectSlots::lookup(index_, generation_) ? ptr_ : nullptr;
    }
    T* operator->() const { return alive(); }
    T& operator*() const { return *alive(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && generation_ == o.generation_; }
    // The raw pointer it was made from, alive or not (for identity only).
    T* raw() const { return ptr_; }
private:
    T* alive() const {
#ifndef NDEBUG
        T* p = get();
        if (!p) refFault(ptr_ != nullptr, typeid(T).name());
        return p;
#else
        return get();
#endif
    }
    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    World& world() const;

    // The component's own switch. Behaviours, colliders, sprites and sound
    // sources honour it; what it means is up to the component kind.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // A Behaviour (asBehaviour() in Behaviour.h casts): asked of thousands
    // of components when a field is cleared, cheaper than a dynamic_cast.
    bool isBehaviour() const { return behaviour_; }

protected:
    // Engine hooks, called when isActiveAndEnabled changes (never twice in a row
    // with the same value). Behaviours turn them into onEnable/onDisable.
    virtual void engineEnable() {}
    virtual void engineDisable() {}
    // Called once when the component is attached (before any enable).
    virtual void engineAttach() {}
    // Called once right before the component is freed.
    virtual void engineDetach() {}
    // Behaviours are awakened; other components ignore it.
    virtual void engineAwake() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool behaviour_ = false;
    bool enabled_ = true;
    bool live_ = false;        // engineEnable has been called more recently than engineDisable
    bool attached_ = false;    // lifecycle begun (outside template construction)
};

// A component as a T, or null: what dynamic_cast<T*> gives, found once per
// concrete component type. The answer (fails, or the pointer moves by a fixed
// offset) is the same for every object of one concrete type, and a frame asks
// it tens of thousands of times, mostly of the same few types.
template <class T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    constexpr std::ptrdiff_t kFails = PTRDIFF_MIN;
    // Per thread, so no lock; zero-initialised, so no guard either.
    static thread_local Entry cache[16];
    const std::type_info* type = &typeid(*c);
    Entry& e = cache[(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 60];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kFails;
    }
    if (e.offset == kFails) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
}

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    World& world() const { return *world_; }

    // Activation. activeInHierarchy is true only when this object and every
    // parent are active, and the object is part of the scene (not a template).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool isDestroyed() const { return destroyed_; }
    bool isTemplate() const { return prototype_; }
    // The template this object was built from ("" for scene objects).
    const std::string& templateName() const { return templateName_; }

    // Transform: position and rotation in world space unless "local".
    // Rotation is in degrees about the axis out of the screen, counter-clockwise.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    float rotation() const;
    void setRotation(float degrees);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }
    // Unit vector the object faces ("up" in its own frame).
    Vec2 up() const;
    // Maps a point from this object's local space to world space.
    Vec3 transformPoint(Vec3 local) const;
    // Changes whenever this object's world transform may have changed (its own
    // or a parent's transform, or its parent): lets sprites and colliders keep
    // their world boxes between frames.
    uint64_t worldStamp() const {
        uint64_t m = 0;
        for (const GameObject* o = this; o; o = o->parent_) m = o->version_ > m ? o->version_ : m;
        return m;
    }

    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // "Part N" of an object.
    GameObject* child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(const std::string& name) const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows whenever a component is attached: lets a cache of an object's
    // components (the contact handlers of a collider) know it is stale.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class PhysicsSystem;
    GameObject(World* world, std::string name);
    void attach(std::unique_ptr<Component> c);
    // Versions come from one process-wide counter, so a chain's largest
    // version grows whenever any link changes.
    void touch() {
        version_ = ++transformCounter_;
        if (stillBelow_) stillMoved();
    }
    // Tells the world's systems that this object, with still colliders on it
    // or below it, moved (World::stillCollidersMoved).
    void stillMoved();
    // Still colliders switched on at this object or below it, kept by the
    // physics system: walls cost nothing per physics step, yet one that is
    // moved is still seen.
    uint32_t stillBelow_ = 0;
    uint32_t componentsVersion_ = 0;
    static inline uint64_t transformCounter_ = 0;
    uint64_t version_ = ++transformCounter_;
    void refreshActive(bool wasActive);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool freeing_ = false; // in the round of processDestroyed that frees it
    bool prototype_ = false;
    size_t slot_ = SIZE_MAX; // where the world's list of scene objects holds it
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

// Inline: asked of every handler of every contact, and of every behaviour a
// pass calls.
inline bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->prototype_) return false;
    return true;
}

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !gameObject_->isDestroyed() && gameObject_->activeInHierarchy();
}

} // namespace engine
