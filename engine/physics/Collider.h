#pragma once
// Box trigger areas. A collider counts as moving when its object or one of
// its parents carries a Body (tanks, bullets, bonus items); pairs of two
// still colliders are never tested.
//
// What a physics step costs follows what moves and what touches: moving
// colliders hand their boxes over every step; a still one (a wall part) only
// when it is switched on and when its object or a parent is moved. A still
// collider's size or offset changed in place takes effect with refresh().
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider : public Component {
public:
    Collider() : id_(nextId_++) {}
    explicit Collider(Vec2 boxSize, Vec2 boxOffset = {}) : size(boxSize), offset(boxOffset), id_(nextId_++) {}

    Vec2 size{32, 32};  // world units, before the object's scale
    Vec2 offset;        // centre of the box relative to the object's position

    const std::string& tag() const;
    GameObject* parent() const;
    uint32_t contactId() const { return id_; }
    Aabb worldBox() const;
    bool moving() const { return moving_; }
    // Hands a still collider's box to the contacts again at the next step
    // (after its size or offset changed). Moving ones need no call.
    void refresh();

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class PhysicsSystem;
    static inline uint32_t nextId_ = 1;
    uint32_t id_;
    bool moving_ = false;
    bool registered_ = false;
    // Index in the physics system's moving list, or in its list of still
    // colliders to take again (kNotListed when in neither).
    static constexpr uint32_t kNotListed = 0xFFFFFFFFu;
    uint32_t listPos_ = kNotListed;
    // The behaviours on this collider's object, which hear its contacts;
    // gathered again when a component joins the object.
    std::vector<class Behaviour*> handlers_;
    uint32_t handlersVersion_ = 0xFFFFFFFFu;
    mutable struct {
        uint64_t stamp = 0;
        Vec2 size{-1, -1}, offset;
        Aabb box;
    } cache_;
};

// Marks an object (and the colliders under it) as moving.
class Body : public Component {};

} // namespace engine
