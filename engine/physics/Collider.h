#pragma once
// Box trigger areas. A collider counts as moving when its object or one of
// its parents carries a Body (tanks, bullets, bonus items); pairs of two
// still colliders are never tested.
#include <cstdint>
#include <string>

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

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class PhysicsSystem;
    static inline uint32_t nextId_ = 1;
    uint32_t id_;
    bool moving_ = false;
    mutable struct {
        uint64_t stamp = 0;
        Vec2 size{-1, -1}, offset;
        Aabb box;
    } cache_;
    // What the contact solver was last given (still boxes are sent again
    // only when they change).
    uint64_t sentStamp_ = 0;
    Vec2 sentSize_{-1, -1}, sentOffset_;
};

// Marks an object (and the colliders under it) as moving.
class Body : public Component {};

} // namespace engine
