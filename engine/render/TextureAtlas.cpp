#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/render/Textures.h"

namespace engine {

TextureAtlas::TextureAtlas(Options o) : opt_(o) {}

void TextureAtlas::reset() {
    entries_.clear();
    pages_.clear();
    ++resets_;
}

TextureAtlas::Slot TextureAtlas::placed(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= entries_.size()) return {};
    const Entry& e = entries_[static_cast<size_t>(id)];
    if (e.version == 0 || e.own) return {};
    return {e.page, e.x, e.y};
}

bool TextureAtlas::allocate(int w, int h, Entry& e) {
    // Shelves: rows of pictures of about one height. The lowest shelf that
    // takes the picture wastes the least; a new shelf opens under the last.
    const int rw = w + 2, rh = h + 2;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& page = pages_[p];
        Shelf* best = nullptr;
        for (Shelf& s : page.shelves)
            if (s.h >= rh && opt_.pageSize - s.used >= rw && (!best || s.h < best->h)) best = &s;
        // A shelf much taller than the picture is left for taller ones while
        // the page has rows to spare.
        if (best && best->h > rh * 2 && opt_.pageSize - page.top >= rh) best = nullptr;
        if (!best && opt_.pageSize - page.top >= rh) {
            page.shelves.push_back({page.top, rh, 0});
            page.top += rh;
            best = &page.shelves.back();
        }
        if (!best) continue;
        e.page = static_cast<int>(p);
        e.x = best->used + 1;
        e.y = best->y + 1;
        e.roomW = w;
        e.roomH = best->h - 2;
        best->used += rw;
        return true;
    }
    if (static_cast<int>(pages_.size()) >= opt_.maxPages) return false;
    pages_.emplace_back();
    return allocate(w, h, e);
}

TextureAtlas::Slot TextureAtlas::place(const Textures& tex, int id, bool& upload, bool mayReset) {
    upload = false;
    if (tex.generation() != tableGeneration_) {
        // Ids start again from 0 after the table is cleared (no frame is
        // being placed then, so this is no start-over of one).
        tableGeneration_ = tex.generation();
        entries_.clear();
        pages_.clear();
    }
    const Image* img = tex.image(id);
    if (!img || img->empty() || opt_.pageSize <= 0) return {};
    if (static_cast<size_t>(id) >= entries_.size()) entries_.resize(static_cast<size_t>(id) + 1);
    Entry& e = entries_[static_cast<size_t>(id)];
    const uint64_t version = tex.version(id);
    if (e.version == version) return e.own ? Slot{} : Slot{e.page, e.x, e.y};
    const bool fitsPage = img->width <= opt_.maxSide && img->height <= opt_.maxSide &&
                          img->width + 2 <= opt_.pageSize && img->height + 2 <= opt_.pageSize;
    if (!fitsPage) {
        e = Entry{};
        e.own = true;
        e.version = version;
        return {};
    }
    // A changed picture (a text slot drawn with new words) stays where it
    // was when it fits the room it had.
    if (e.version != 0 && !e.own && img->width <= e.roomW && img->height <= e.roomH) {
        e.version = version;
        upload = true;
        return {e.page, e.x, e.y};
    }
    Entry fresh;
    if (!allocate(img->width, img->height, fresh)) {
        // Full: start over (pictures no longer drawn go with it). A picture
        // that then finds no room either keeps a texture of its own.
        if (mayReset) {
            reset();
            entries_.resize(static_cast<size_t>(id) + 1);
        }
        if (!mayReset || !allocate(img->width, img->height, fresh)) {
            Entry& own = entries_[static_cast<size_t>(id)];
            own = Entry{};
            own.own = true;
            own.version = version;
            return {};
        }
    }
    fresh.version = version;
    entries_[static_cast<size_t>(id)] = fresh;
    upload = true;
    return {fresh.page, fresh.x, fresh.y};
}

Image TextureAtlas::bordered(const Image& img) {
    Image out;
    out.width = img.width + 2;
    out.height = img.height + 2;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::clamp(y - 1, 0, img.height - 1);
        uint8_t* row = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4];
        std::memcpy(row + 4, img.texel(0, sy), static_cast<size_t>(img.width) * 4);
        std::memcpy(row, img.texel(0, sy), 4);
        std::memcpy(row + static_cast<size_t>(out.width - 1) * 4, img.texel(img.width - 1, sy), 4);
    }
    return out;
}

DrawStats countDraws(const DrawList& list, const Textures& tex, TextureAtlas& atlas) {
    DrawStats n;
    // What is bound: a page (>= 0) or a texture of its own (-2 - id).
    int bound = -1;
    bool batchOpen = false;
    std::unordered_set<int> seen;
    // A reset while placing invalidates the places this frame took before
    // it: the back end places the whole frame again, and so does this count.
    const uint64_t resets = atlas.resets();
    for (int pass = 0; pass < 2; ++pass) {
        for (const DrawCmd& c : list.cmds)
            if (c.kind == DrawCmd::Kind::Quad && c.texture >= 0) {
                bool upload = false;
                atlas.place(tex, c.texture, upload, pass == 0);
                n.uploads += upload ? 1 : 0;
            }
        if (atlas.resets() == resets) break;
    }
    for (const DrawCmd& c : list.cmds) {
        switch (c.kind) {
        case DrawCmd::Kind::Quad: {
            if (c.texture < 0 || !tex.image(c.texture) || tex.image(c.texture)->empty()) break;
            ++n.calls;
            const TextureAtlas::Slot s = atlas.placed(c.texture);
            const int bind = s.page >= 0 ? s.page : -2 - c.texture;
            if (bind != bound) {
                ++n.texSwitches;
                bound = bind;
                batchOpen = false;
                seen.insert(bind);
            }
            if (!batchOpen) ++n.batches;
            batchOpen = true;
            break;
        }
        case DrawCmd::Kind::Fill:
            ++n.calls;
            ++n.batches;
            batchOpen = false;
            break;
        case DrawCmd::Kind::Clip:
        case DrawCmd::Kind::ClipReset: batchOpen = false; break;
        }
    }
    n.textures = static_cast<int>(seen.size());
    return n;
}

} // namespace engine
