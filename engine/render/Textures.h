#pragma once
// Process-wide texture table. A texture is an Image in memory (the software
// renderer and the level loader read the pixels) plus, on the desktop, a GPU
// copy that the SDL renderer makes on first use and rebuilds after a device
// reset by comparing versions.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

class Textures : public TextureSource {
public:
    static Textures& instance();

    // Texture of an image asset, loaded once per path. A missing or broken
    // picture gives the visible placeholder (and a log line), never -1.
    int load(const std::string& assetPath);
    // Adds an image made in code; `key` may be empty.
    int add(Image img, const std::string& key = "");
    void replace(int id, Image img);
    // -1 if no texture has that key.
    int find(const std::string& key) const;

    const Image* image(int id) const override;
    int width(int id) const;
    int height(int id) const;
    uint64_t version(int id) const;
    int count() const { return static_cast<int>(entries_.size()); }
    bool isPlaceholder(int id) const;
    void clear();
    // Changes when clear() drops every texture, so ids kept by callers (a
    // template's pictures looked up once) know to look them up again. Ids
    // are never reused otherwise.
    uint64_t generation() const { return generation_; }

private:
    struct Entry {
        Image image;
        std::string key;
        uint64_t version = 1;
        bool placeholder = false;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byKey_;
    uint64_t generation_ = 0;
};

} // namespace engine
