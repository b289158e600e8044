#include "engine/render/Fonts.h"

#include "engine/core/Log.h"
#include "engine/render/Textures.h"

namespace engine {

namespace {
// A cached text owns one texture. Each texture is registered under a key of
// its own ("text slot N", never reused), so after Textures::clear() a cached
// id is seen to be stale instead of pointing at someone else's picture.
struct Slot {
    int texture = -1;
    std::string textureKey;
};

struct Cache {
    std::shared_ptr<FontBackend> backend;
    // Most recently used first; the map points into the list.
    std::list<std::pair<std::string, Slot>> order;
    std::unordered_map<std::string, std::list<std::pair<std::string, Slot>>::iterator> index;
    std::vector<Slot> freeSlots; // textures of evicted entries, reused
    uint64_t nextSlot = 0;
};
Cache& cache() {
    static Cache c;
    return c;
}

bool slotAlive(const Slot& s) { return s.texture >= 0 && Textures::instance().find(s.textureKey) == s.texture; }

std::string cacheKey(const std::string& fontPath, int pixelSize, int wrapWidth, TextAlign align,
                     const std::string& utf8) {
    std::string key = fontPath;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += std::to_string(wrapWidth);
    key += '\x1f';
    key += std::to_string(static_cast<int>(align));
    key += '\x1f';
    key += utf8;
    return key;
}
} // namespace

void Fonts::setBackend(std::shared_ptr<FontBackend> b) {
    clearCache();
    cache().backend = std::move(b);
}

FontBackend* Fonts::backend() { return cache().backend.get(); }

int Fonts::textTexture(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth,
                       TextAlign align) {
    Cache& c = cache();
    if (!c.backend || utf8.empty() || pixelSize <= 0) return -1;
    if (wrapWidth < 0) wrapWidth = 0;
    const std::string key = cacheKey(fontPath, pixelSize, wrapWidth, align, utf8);
    auto it = c.index.find(key);
    if (it != c.index.end()) {
        if (slotAlive(it->second->second)) {
            c.order.splice(c.order.begin(), c.order, it->second);
            return it->second->second.texture;
        }
        // The texture table was cleared under us: render again below.
        c.order.erase(it->second);
        c.index.erase(it);
    }
    Image img;
    if (!c.backend->render(fontPath, pixelSize, utf8, wrapWidth, align, img) || img.empty()) return -1;
    Slot slot;
    while (!c.freeSlots.empty() && slot.textureKey.empty()) {
        Slot s = c.freeSlots.back();
        c.freeSlots.pop_back();
        if (slotAlive(s)) slot = s;
    }
    if (slot.textureKey.empty()) {
        slot.textureKey = "\x1ftext slot " + std::to_string(c.nextSlot++);
        slot.texture = Textures::instance().add(std::move(img), slot.textureKey);
    } else {
        Textures::instance().replace(slot.texture, std::move(img));
    }
    c.order.emplace_front(key, slot);
    c.index[key] = c.order.begin();
    while (c.order.size() > kCacheSize) {
        auto& last = c.order.back();
        c.freeSlots.push_back(last.second);
        c.index.erase(last.first);
        c.order.pop_back();
    }
    return slot.texture;
}

void Fonts::clearCache() {
    Cache& c = cache();
    for (auto& e : c.order) c.freeSlots.push_back(e.second);
    c.order.clear();
    c.index.clear();
}

} // namespace engine
