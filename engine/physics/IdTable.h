#pragma once
// Pointers by nonzero 32-bit id: open addressing with linear probing, at most
// half full, so a lookup costs a probe or two, not a hash-node walk. The
// physics system finds both sides of every contact event in one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class IdTable {
public:
    T* find(uint32_t id) const {
        for (uint32_t i = home(id);; i = (i + 1) & mask_) {
            const Entry& e = entries_[i];
            if (e.id == id) return e.ptr;
            if (e.id == 0) return nullptr;
        }
    }
    // Adds or replaces. Id 0 marks an empty entry and cannot be stored.
    void insert(uint32_t id, T* p) {
        if (2 * (size_ + 1) > entries_.size()) grow();
        uint32_t i = home(id);
        while (entries_[i].id != 0 && entries_[i].id != id) i = (i + 1) & mask_;
        if (entries_[i].id == 0) ++size_;
        entries_[i] = {id, p};
    }
    // Unknown ids are ignored.
    void erase(uint32_t id) {
        uint32_t i = home(id);
        while (entries_[i].id != id) {
            if (entries_[i].id == 0) return;
            i = (i + 1) & mask_;
        }
        // Backward shift: later entries of the run move into the hole when
        // their home lies at or before it, so no probe ever stops short.
        for (uint32_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
            const Entry e = entries_[j];
            if (e.id == 0) break;
            if (((j - home(e.id)) & mask_) >= ((j - i) & mask_)) {
                entries_[i] = e;
                i = j;
            }
        }
        entries_[i] = {};
        --size_;
    }
    size_t size() const { return size_; }

private:
    struct Entry {
        uint32_t id = 0;
        T* ptr = nullptr;
    };
    uint32_t home(uint32_t id) const { return (id * 0x9E3779B1u) >> shift_; }
    void grow() {
        std::vector<Entry> old(entries_.size() * 2);
        old.swap(entries_);
        mask_ = static_cast<uint32_t>(entries_.size() - 1);
        --shift_;
        size_ = 0;
        for (const Entry& e : old)
            if (e.id != 0) insert(e.id, e.ptr);
    }
    // Never empty, so find needs no size test.
    std::vector<Entry> entries_ = std::vector<Entry>(16);
    uint32_t mask_ = 15, shift_ = 28;
    size_t size_ = 0;
};

} // namespace engine
