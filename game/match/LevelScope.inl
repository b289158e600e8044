#pragma once
// The template half of LevelScope: an owner for a vector of object handles.
#include <type_traits>

#include "engine/core/World.h"

namespace game {

namespace level_scope_detail {
template <class T>
engine::GameObject* objectOf(T* p) {
    if constexpr (std::is_base_of_v<engine::GameObject, T>) return p;
    else return p ? p->gameObject() : nullptr;
}
} // namespace level_scope_detail

template <class T>
LevelScope::Owner LevelScope::objectList(std::vector<engine::Ref<T>>& v, bool destroyObjects,
                                         std::function<void()> processReset) {
    Owner o;
    if (destroyObjects)
        o.destroy = [&v](engine::World& w) {
            for (auto& r : v)
                if (engine::GameObject* obj = level_scope_detail::objectOf(r.get())) w.destroy(obj);
        };
    o.empty = [&v] { v.clear(); };
    o.size = [&v] { return v.size(); };
    o.alive = [&v] {
        std::vector<engine::GameObject*> out;
        for (auto& r : v)
            if (engine::GameObject* obj = level_scope_detail::objectOf(r.get())) out.push_back(obj);
        return out;
    };
    o.processReset = std::move(processReset);
    return o;
}

} // namespace game
