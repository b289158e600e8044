/*
 * Keeps images in a table whose index is the texture id, plus a map from key to id. load() tries
 * the map first and hands new images to add(); lookups check the id's range, so an unknown one
 * gives null, zero or false. Ids hold until clear() empties both containers.
 */
#include "engine/render/Textures.h"

#include "engine/assets/Assets.h"

namespace engine {

Textures& Textures::instance() {
    static Textures t;
    return t;
}

int Textures::load(const std::string& assetPath) {
    auto it = byKey_.find(assetPath);
    if (it != byKey_.end()) return it->second;
    auto img = Assets::loadImage(assetPath);
    const bool ok = img.has_value();
    const int id = add(ok ? std::move(*img) : Image::placeholder(), assetPath);
    // A failed load stays in the map too, so later calls get the same placeholder without trying
    // the file again.
    entries_[static_cast<size_t>(id)].placeholder = !ok;
    return id;
}

int Textures::add(Image img, const std::string& key) {
    const int id = static_cast<int>(entries_.size());
    entries_.push_back({std::move(img), key, 1, false});
    // A repeated key now leads to the newest image; the older one remains reachable by its id.
    if (!key.empty()) byKey_[key] = id;
    return id;
}

void Textures::replace(int id, Image img) {
    if (id < 0 || id >= count()) return;
    auto& e = entries_[static_cast<size_t>(id)];
    e.image = std::move(img);
    ++e.version;
}

int Textures::find(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? -1 : it->second;
}

const Image* Textures::image(int id) const {
    if (id < 0 || id >= count()) return nullptr;
    // Points into entries_, so it dangles once an add() makes the vector grow.
    return &entries_[static_cast<size_t>(id)].image;
}
int Textures::width(int id) const { auto* i = image(id); return i ? i->width : 0; }
int Textures::height(int id) const { auto* i = image(id); return i ? i->height : 0; }
uint64_t Textures::version(int id) const {
    return (id < 0 || id >= count()) ? 0 : entries_[static_cast<size_t>(id)].version;
}
bool Textures::isPlaceholder(int id) const {
    return id >= 0 && id < count() && entries_[static_cast<size_t>(id)].placeholder;
}
void Textures::clear() {
    entries_.clear();
    byKey_.clear();
    ++generation_;
}

} // namespace engine
