#pragma once
// Draws a DrawList with an SDL renderer: the window's, or SDL's software
// renderer over a surface in memory (benchmarks and tests). The pictures of
// the texture table go onto the pages of a TextureAtlas, so the frame binds a
// page or two instead of a texture per picture; what does not fit a page has
// its own texture, as every picture had before.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class Textures;

class SdlDrawer {
public:
    // `atlas.pageSize` 0: a texture per picture. The page is made no larger
    // than the renderer allows. `opaqueCopies`: on SDL's software renderer a
    // picture with no see-through texel, drawn untinted in alpha, is copied,
    // not blended, and so is an opaque fill (the same pixels, by the
    // renderer's plain copy).
    SdlDrawer(SDL_Renderer* renderer, TextureAtlas::Options atlas = {}, bool opaqueCopies = true);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    void draw(const DrawList& list);
    // The device lost its textures: every one is made again from memory on
    // the next frame.
    void dropTextures();
    int textureCount() const;
    // What the last draw handed the renderer.
    const DrawStats& stats() const { return stats_; }

private:
    struct Own {
        SDL_Texture* tex = nullptr;
        uint64_t version = 0;
    };
    // Whether a picture (by texture id, for its version) has no see-through
    // texel.
    struct Opacity {
        uint64_t version = 0;
        bool opaque = false;
    };
    bool opaque(Textures& tex, int id);
    void setBlend(SDL_Texture* t, SDL_BlendMode mode);
    SDL_Texture* ownTexture(Textures& tex, int id);
    SDL_Texture* page(int index);
    void upload(Textures& tex, int id, const TextureAtlas::Slot& slot);
    // Places every picture the list draws, uploading what is new, before
    // anything is drawn: a page is never written under queued copies.
    void prepare(Textures& tex, const DrawList& list);

    SDL_Renderer* renderer_;
    TextureAtlas atlas_;
    std::vector<SDL_Texture*> pages_;
    std::unordered_map<int, Own> own_;
    std::vector<Opacity> opacity_;
    std::unordered_map<SDL_Texture*, SDL_BlendMode> blend_;
    bool opaqueCopies_;
    SDL_BlendMode fillBlend_ = SDL_BLENDMODE_BLEND;
    DrawStats stats_;
};

} // namespace engine
