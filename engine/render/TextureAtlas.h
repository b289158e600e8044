#pragma once
// Where a renderer that batches by texture draws each picture from: the
// pictures of the texture table packed into a few large pages, so a frame of
// hundreds of small sprites, icons and texts binds a page or two instead of
// one texture per picture. It only decides places; the back end owns the
// pages on its device and copies each placed picture in when told to.
//
// A placed picture keeps a border of one texel copied from its own edge, so
// nearest sampling at the edge of a scaled or turned quad reads the picture's
// edge, as it would from a texture of its own (clamped), never a neighbour.
// Pictures too large for a page's share, and any that find no room once the
// pages are full, are drawn from textures of their own as before.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Textures;

// What a frame hands the device, counted the way a batching renderer pays.
struct DrawStats {
    int calls = 0;        // copies and fills
    int texSwitches = 0;  // copies bound to another texture (page) than the copy before
    int batches = 0;      // runs drawable in one go: one texture, no fill or clip between
    int textures = 0;     // distinct textures (pages or own textures) bound
    int uploads = 0;      // pictures copied to the device this frame
};

class TextureAtlas {
public:
    struct Options {
        int pageSize = 1024; // texels a side; 0 switches packing off
        int maxPages = 4;
        int maxSide = 512;   // a picture wider or taller than this keeps its own texture
    };
    TextureAtlas() : TextureAtlas(Options{}) {}
    explicit TextureAtlas(Options o);

    // Where texture `id` is drawn from. page -1: its own texture. Otherwise
    // (x, y) is the picture's top-left texel inside the page.
    struct Slot {
        int page = -1;
        int x = 0, y = 0;
    };
    // Places `id` on first use, after its picture changed, or after a reset.
    // `upload` says the page must receive the picture (with its border) at
    // (x - 1, y - 1) now. When the pages are full every place is forgotten
    // once (resets() grows) and packing starts again: a caller that already
    // used places of this frame must place them again, with `mayReset`
    // false, so that what does not fit then keeps a texture of its own.
    Slot place(const Textures& tex, int id, bool& upload, bool mayReset = true);
    // The place `id` has, without placing it.
    Slot placed(int id) const;
    // Every place forgotten: the device's pages were lost, or the texture
    // table was cleared.
    void reset();

    const Options& options() const { return opt_; }
    int pages() const { return static_cast<int>(pages_.size()); }
    uint64_t resets() const { return resets_; }
    // A copy of `img` one texel larger on every side, its edges repeated.
    static Image bordered(const Image& img);

private:
    struct Entry {
        int page = -1;
        int x = 0, y = 0;         // the picture's top-left texel
        int roomW = 0, roomH = 0; // the room reserved, border excluded
        uint64_t version = 0;     // 0: not placed
        bool own = false;         // decided: its own texture
    };
    struct Shelf {
        int y = 0, h = 0, used = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0; // first row no shelf uses
    };
    bool allocate(int w, int h, Entry& e);

    Options opt_;
    std::vector<Entry> entries_; // by texture id
    std::vector<Page> pages_;
    uint64_t resets_ = 0;
    uint64_t tableGeneration_ = 0;
};

// The stats of drawing `list` through `atlas` (placing what it draws), as the
// SDL back end draws it: a copy per quad, a fill per fill.
DrawStats countDraws(const DrawList& list, const Textures& tex, TextureAtlas& atlas);

} // namespace engine
