#include "engine/render/Fonts.h"

#include "engine/core/Log.h"
#include "engine/render/Textures.h"

namespace engine {

namespace {
struct Cache {
    std::shared_ptr<FontBackend> backend;
    // Most recently used first; the map points into the list.
    std::list<std::pair<std::string, int>> order;
    std::unordered_map<std::string, std::list<std::pair<std::string, int>>::iterator> index;
    std::vector<int> freeTextures; // texture ids of evicted entries, reused
};
Cache& cache() {
    static Cache c;
    return c;
}
} // namespace

void Fonts::setBackend(std::shared_ptr<FontBackend> b) {
    clearCache();
    cache().backend = std::move(b);
}

FontBackend* Fonts::backend() { return cache().backend.get(); }

int Fonts::textTexture(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth) {
    Cache& c = cache();
    if (!c.backend || utf8.empty() || pixelSize <= 0) return -1;
    const std::string key = fontPath + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(wrapWidth) +
                            '\x1f' + utf8;
    auto it = c.index.find(key);
    if (it != c.index.end()) {
        c.order.splice(c.order.begin(), c.order, it->second);
        return it->second->second;
    }
    Image img;
    if (!c.backend->render(fontPath, pixelSize, utf8, wrapWidth, img) || img.empty()) return -1;
    int id;
    if (!c.freeTextures.empty()) {
        id = c.freeTextures.back();
        c.freeTextures.pop_back();
        Textures::instance().replace(id, std::move(img));
    } else {
        id = Textures::instance().add(std::move(img));
    }
    c.order.emplace_front(key, id);
    c.index[key] = c.order.begin();
    while (c.order.size() > kCacheSize) {
        auto& last = c.order.back();
        c.freeTextures.push_back(last.second);
        c.index.erase(last.first);
        c.order.pop_back();
    }
    return id;
}

void Fonts::clearCache() {
    Cache& c = cache();
    for (auto& e : c.order) c.freeTextures.push_back(e.second);
    c.order.clear();
    c.index.clear();
}

} // namespace engine
