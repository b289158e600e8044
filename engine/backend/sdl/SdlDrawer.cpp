/*
 * Turns a DrawList into SDL render calls and keeps the textures behind it in step with the
 * pictures in memory. Each frame, draw() first lets prepare() place and upload the listed
 * pictures, then walks the commands in order; a quad takes its texture from an atlas page or, when
 * the atlas has no place for it, from ownTexture(). Versions from the texture table decide what is
 * uploaded or scanned again. The blend modes last set are remembered to skip repeated calls, so
 * they must be forgotten whenever a texture is destroyed. SoftwareDrawer wraps the same drawer
 * around a surface whose pixels can be read back.
 */
#include "engine/backend/sdl/SdlDrawer.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/Textures.h"

namespace engine {

namespace {
// Clamps first, then rounds to the nearest step by adding a half before the cast cuts the
// fraction: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Static access suits textures that are written now and then through SDL_UpdateTexture and drawn
// often. Returns null on failure, which callers must check.
SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
#if SDL_VERSION_ATLEAST(2, 0, 12)
    // Nearest sampling keeps texels sharp when scaled. The per-texture call came with SDL 2.0.12,
    // hence the version check.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
#endif
    return t;
}

// Shrinks the atlas options to what the renderer can hold. A reported limit of 0 means none is
// known, so the wanted size stands. With pages of 4096 asked and a limit of 2048, the page becomes
// 2048 and maxSide at most 1024. A page size of 0 stays 0. If the renderer cannot be queried, the
// options pass through unchanged.
TextureAtlas::Options fitted(SDL_Renderer* r, TextureAtlas::Options o) {
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0) {
        const int most = std::min(info.max_texture_width > 0 ? info.max_texture_width : o.pageSize,
                                  info.max_texture_height > 0 ? info.max_texture_height : o.pageSize);
        o.pageSize = std::min(o.pageSize, most);
        o.maxSide = std::min(o.maxSide, o.pageSize / 2);
    }
    return o;
}
} // namespace

namespace {
// Only SDL's software renderer gains by copying: it rasterises every texel
// itself. A graphics processor blends at no cost worth a change of state
// between neighbouring quads, which would split its batches.
bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
} // namespace

// The renderer is borrowed: it must outlive this object, whose destructor still destroys textures
// made with it.
SdlDrawer::SdlDrawer(SDL_Renderer* renderer, TextureAtlas::Options atlas, bool opaqueCopies)
    : renderer_(renderer), atlas_(fitted(renderer, atlas)), opaqueCopies_(opaqueCopies && isSoftware(renderer)) {}

// Scans a picture's alpha once per version and keeps the answer, since reading every texel on each
// quad would cost more than the copy saves. The table is indexed by texture id and grows on
// demand.
bool SdlDrawer::opaque(Textures& tex, int id) {
    const Image* img = tex.image(id);
    if (!img || id < 0) return false;
    if (static_cast<size_t>(id) >= opacity_.size()) opacity_.resize(static_cast<size_t>(id) + 1);
    Opacity& o = opacity_[static_cast<size_t>(id)];
    const uint64_t version = tex.version(id);
    if (o.version != version) {
        o.version = version;
        o.opaque = true;
        // Pixels are four bytes, R G B A, so alpha sits at 3, 7, 11 and so on; the first one below
        // 255 settles it.
        for (size_t i = 3; i < img->rgba.size(); i += 4)
            if (img->rgba[i] != 255) {
                o.opaque = false;
                break;
            }
    }
    return o.opaque;
}

// Calls SDL only when the mode differs from the one last set on this texture. The key is the
// pointer, so an entry must go before its texture is destroyed: a new texture could get the same
// address and inherit a mode it never had.
void SdlDrawer::setBlend(SDL_Texture* t, SDL_BlendMode mode) {
    auto it = blend_.find(t);
    if (it != blend_.end() && it->second == mode) return;
    SDL_SetTextureBlendMode(t, mode);
    blend_[t] = mode;
}

SdlDrawer::~SdlDrawer() {
    for (SDL_Texture* t : pages_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [id, t] : own_) SDL_DestroyTexture(t.tex);
}

int SdlDrawer::textureCount() const {
    int n = static_cast<int>(own_.size());
    // Growing pages_ can leave null gaps, and a page that could not be made is null too; neither
    // counts.
    for (SDL_Texture* t : pages_) n += t ? 1 : 0;
    return n;
}

void SdlDrawer::dropTextures() {
    blend_.clear();
    for (SDL_Texture* t : pages_)
        if (t) SDL_DestroyTexture(t);
    pages_.clear();
    for (auto& [id, t] : own_) SDL_DestroyTexture(t.tex);
    own_.clear();
    // Without the reset the atlas would still hold its old places, and prepare() would not upload
    // the pictures to the new pages. The opacity table stays, as it depends only on the pixels in
    // memory.
    atlas_.reset();
}

// Returns the separate texture of a picture, made or refreshed when its version has moved on. A
// change of pixels at the same size is written into the existing texture; a change of size needs a
// new one.
SDL_Texture* SdlDrawer::ownTexture(Textures& tex, int id) {
    const Image* img = tex.image(id);
    if (!img || img->empty()) return nullptr;
    Own& g = own_[id];
    if (g.tex && g.version == tex.version(id)) return g.tex;
    if (g.tex) {
        int w = 0, h = 0;
        SDL_QueryTexture(g.tex, nullptr, nullptr, &w, &h);
        if (w != img->width || h != img->height) {
            blend_.erase(g.tex);
            SDL_DestroyTexture(g.tex);
            g.tex = nullptr;
        }
    }
    if (!g.tex) g.tex = makeTexture(renderer_, img->width, img->height);
    if (!g.tex) {
        // Drops the entry so that own_ holds no null texture: textureCount() counts entries, and
        // the destructor destroys each one.
        own_.erase(id);
        return nullptr;
    }
    SDL_UpdateTexture(g.tex, nullptr, img->rgba.data(), img->width * 4);
    g.version = tex.version(id);
    ++stats_.uploads;
    return g.tex;
}

// Makes pages on first use. `t` is a reference into pages_, so assigning it stores the page; after
// a failure it stays null and the next call tries again.
SDL_Texture* SdlDrawer::page(int index) {
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= pages_.size()) pages_.resize(static_cast<size_t>(index) + 1, nullptr);
    SDL_Texture*& t = pages_[static_cast<size_t>(index)];
    if (!t) {
        const int side = atlas_.options().pageSize;
        t = makeTexture(renderer_, side, side);
        if (!t) Log::error("texture page " + std::to_string(index) + " (" + std::to_string(side) + "x" +
                           std::to_string(side) + ") could not be made: " + SDL_GetError());
    }
    return t;
}

void SdlDrawer::upload(Textures& tex, int id, const TextureAtlas::Slot& slot) {
    SDL_Texture* t = page(slot.page);
    const Image* img = tex.image(id);
    if (!t || !img) return;
    const Image b = TextureAtlas::bordered(*img);
    // The slot gives the corner of the picture itself, while the bordered copy starts one texel
    // further left and up: a slot at (1, 1) is written from (0, 0).
    const SDL_Rect r{slot.x - 1, slot.y - 1, b.width, b.height};
    SDL_UpdateTexture(t, &r, b.rgba.data(), b.width * 4);
    ++stats_.uploads;
}

void SdlDrawer::prepare(Textures& tex, const DrawList& list) {
    const uint64_t resets = atlas_.resets();
    // A second walk happens only if the atlas restarted during the first, and there is never a
    // third.
    for (int pass = 0; pass < 2; ++pass) {
        for (const DrawCmd& c : list.cmds) {
            if (c.kind != DrawCmd::Kind::Quad || c.texture < 0) continue;
            bool up = false;
            const TextureAtlas::Slot s = atlas_.place(tex, c.texture, up, pass == 0);
            if (up) upload(tex, c.texture, s);
        }
        // The pages filled up and were started again: what this pass placed
        // before that is placed (and uploaded) once more.
        if (atlas_.resets() == resets) break;
    }
}

void SdlDrawer::draw(const DrawList& list) {
    // Cleared before prepare(), so that its uploads count towards this frame.
    stats_ = {};
    Textures& tex = Textures::instance();
    prepare(tex, list);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // A clip left by the last frame's list would otherwise cut this one's first commands.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Matches the mode just set on the renderer; the fills below compare against it.
    fillBlend_ = SDL_BLENDMODE_BLEND;
    const SDL_Texture* bound = nullptr;
    bool batchOpen = false;
    std::unordered_set<const SDL_Texture*> seen;
    for (const DrawCmd& c : list.cmds) {
        switch (c.kind) {
        case DrawCmd::Kind::Quad: {
            const TextureAtlas::Slot s = atlas_.placed(c.texture);
            SDL_Texture* t = s.page >= 0 ? page(s.page) : ownTexture(tex, c.texture);
            // No texture: the quad is skipped and left out of the stats.
            if (!t) break;
            SDL_SetTextureColorMod(t, channel(c.color.r), channel(c.color.g), channel(c.color.b));
            SDL_SetTextureAlphaMod(t, channel(c.color.a));
            // The blend mode belongs to the texture, and a page holds many pictures, so it is
            // chosen again for each quad. The test uses the rounded alpha: 0.999 becomes 255 and
            // may be copied, 0.99 becomes 252 and is blended.
            setBlend(t, opaqueCopies_ && channel(c.color.a) == 255 && opaque(tex, c.texture) ? SDL_BLENDMODE_NONE
                                                                                           : SDL_BLENDMODE_BLEND);
            // Source rectangles are relative to the picture. On a page they shift by the slot: x 8
            // in a slot at 100 reads from 108.
            const int ox = s.page >= 0 ? s.x : 0, oy = s.page >= 0 ? s.y : 0;
            const SDL_Rect src{static_cast<int>(c.src.x) + ox, static_cast<int>(c.src.y) + oy,
                               static_cast<int>(c.src.w), static_cast<int>(c.src.h)};
            const SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
            int flip = SDL_FLIP_NONE;
            if (c.flipX) flip |= SDL_FLIP_HORIZONTAL;
            if (c.flipY) flip |= SDL_FLIP_VERTICAL;
            // The null centre turns the quad about the middle of dst; SDL takes the angle in
            // degrees, clockwise.
            SDL_RenderCopyExF(renderer_, t, &src, &dst, static_cast<double>(c.angle), nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            ++stats_.calls;
            if (t != bound) {
                ++stats_.texSwitches;
                bound = t;
                batchOpen = false;
                seen.insert(t);
            }
            // A batch is a run of quads on one texture, ended by another texture, a fill or a clip
            // change. Quad A, quad A, fill, quad A gives 4 calls, 3 batches and 1 texture switch.
            if (!batchOpen) ++stats_.batches;
            batchOpen = true;
            break;
        }
        case DrawCmd::Kind::Fill: {
            SDL_SetRenderDrawColor(renderer_, channel(c.color.r), channel(c.color.g), channel(c.color.b),
                                   channel(c.color.a));
            // An opaque fill (a camera's background) is the same written as
            // blended over what is there.
            const SDL_BlendMode mode =
                opaqueCopies_ && channel(c.color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (mode != fillBlend_) {
                SDL_SetRenderDrawBlendMode(renderer_, mode);
                fillBlend_ = mode;
            }
            const SDL_FRect r{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
            SDL_RenderFillRectF(renderer_, &r);
            ++stats_.calls;
            ++stats_.batches;
            batchOpen = false;
            break;
        }
        case DrawCmd::Kind::Clip: {
            const SDL_Rect r{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                             static_cast<int>(c.dst.h)};
            // Replaces the clip before it; clips do not nest.
            SDL_RenderSetClipRect(renderer_, &r);
            batchOpen = false;
            break;
        }
        case DrawCmd::Kind::ClipReset:
            SDL_RenderSetClipRect(renderer_, nullptr);
            batchOpen = false;
            break;
        }
    }
    stats_.textures = static_cast<int>(seen.size());
}

} // namespace engine

// ---- SDL's software renderer over a surface in memory ----------------------------

#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

namespace {
// Owns the surface and the renderer it is given.
class SoftwareDrawer : public OffscreenDrawer {
public:
    SoftwareDrawer(SDL_Surface* surface, SDL_Renderer* renderer, TextureAtlas::Options atlas, bool opaqueCopies)
        : surface_(surface), renderer_(renderer),
          drawer_(std::make_unique<SdlDrawer>(renderer, atlas, opaqueCopies)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~SoftwareDrawer() override {
        // The order matters: destroying the renderer also frees its textures, which the drawer
        // would then destroy again, and the renderer draws into the surface, so that goes last.
        drawer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void draw(const DrawList& list) override {
        drawer_->draw(list);
        // SDL may queue draw calls; the flush puts them into the surface before picture() reads
        // it.
        SDL_RenderFlush(renderer_);
    }
    const DrawStats& stats() const override { return drawer_->stats(); }
    Image picture() const override {
        Image img;
        img.width = surface_->w;
        img.height = surface_->h;
        img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
        const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
        // Copied row by row, because a surface row (pitch) may be longer than width * 4 bytes.
        for (int y = 0; y < img.height; ++y)
            std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch),
                        static_cast<size_t>(img.width) * 4,
                        img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4));
        return img;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlDrawer> drawer_;
};
} // namespace

std::unique_ptr<OffscreenDrawer> sdl::makeSoftwareDrawer(int width, int height, TextureAtlas::Options atlas,
                                                         bool opaqueCopies) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::error(std::string("software drawer ") + std::to_string(width) + "x" + std::to_string(height) +
                   " could not be made: " + SDL_GetError());
        // Until SoftwareDrawer takes it over, the surface has to be freed here.
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SoftwareDrawer>(surface, renderer, atlas, opaqueCopies);
}

} // namespace engine
