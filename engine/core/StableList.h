#pragma once
// A list of registered components (sprites, colliders) that keeps the order
// of registration and takes one out in constant time: a removed entry leaves
// a hole that iteration skips, and the holes are squeezed out, in order, once
// they are half the list. Clearing a scene of thousands of wall parts is then
// linear, not quadratic. Do not add or remove while iterating.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class StableList {
public:
    void add(T* p) {
        if (!p || pos_.count(p)) return;
        pos_.emplace(p, items_.size());
        items_.push_back(p);
    }

    bool remove(T* p) {
        const auto it = pos_.find(p);
        if (it == pos_.end()) return false;
        items_[it->second] = nullptr;
        pos_.erase(it);
        if (++holes_ * 2 > items_.size()) compact();
        return true;
    }

    bool contains(T* p) const { return pos_.count(p) != 0; }
    std::size_t size() const { return pos_.size(); }
    bool empty() const { return pos_.empty(); }

    class iterator {
    public:
        iterator(T* const* at, T* const* end) : at_(at), end_(end) { skip(); }
        T* operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }
    private:
        void skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        T* const* at_;
        T* const* end_;
    };
    iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
    iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }

private:
    void compact() {
        std::size_t w = 0;
        for (T* p : items_) {
            if (!p) continue;
            pos_[p] = w;
            items_[w++] = p;
        }
        items_.resize(w);
        holes_ = 0;
    }

    std::vector<T*> items_; // registration order; null where one was removed
    std::unordered_map<T*, std::size_t> pos_;
    std::size_t holes_ = 0;
};

} // namespace engine
