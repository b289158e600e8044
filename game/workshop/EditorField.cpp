/*
 * Draws the edited level as real map blocks under the field's object, with hatches, spawn markers,
 * a cursor and an anchor laid over them. awake() builds the overlays that last and sizes the table
 * of block objects, so it has to run before show(). show() compares the given cells with the codes
 * it drew last and rebuilds only those that differ, which keeps a single painted cell cheap. Rows
 * count upwards from the bottom, and positions are cells times kCell.
 */
#include "game/workshop/EditorField.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/map/Block.h"
#include "game/map/CellCode.h"
#include "game/editor/Layout.h"

namespace game {

namespace {
// Over the walls and the woods, under nothing.
constexpr int kLayerMarks = 10;
// One above the marks, so the cursor and anchor stay visible on a hatched or problem cell.
constexpr int kLayerCursor = 11;

// The template the map builder places for a code; free ground has none.
const char* templateFor(int32_t code) {
    // The null for an unlisted code is the same as for free ground; show() tells the two apart and
    // logs the unlisted one.
    switch (code) {
    case cell::kBrick: return "Brick";
    case cell::kSteel: return "Steel";
    case cell::kSpawn: return "Spawn";
    case cell::kBaseWall: return "BaseWall";
    case cell::kWoods: return "Woods";
    case cell::kWater: return "Water";
    case cell::kIce: return "Ice";
    case cell::kBase: return "Base";
    default: return nullptr;
    }
}
} // namespace

engine::Sprite* EditorField::overlay(const char* name, int layer, engine::Color tint) {
    engine::GameObject* o = world().createObject(name, gameObject());
    auto* s = o->addComponent<engine::Sprite>();
    s->texture = engine::Textures::instance().load("sprites/editor/hatch");
    s->size = {kCell, kCell};
    s->sortingLayer = layer;
    s->color = tint;
    s->reportsVisibility = false;
    return s;
}

void EditorField::awake() {
    // One slot for each cell, row by row: cell (r, c) is at r * kSide + c, the index show() uses.
    objects_.resize(static_cast<size_t>(kSide * kSide));
    // The fixed cells, hatched: they cannot be painted over.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            if (!editor::isFixed({r, c})) continue;
            engine::Sprite* s = overlay("FixedMark", kLayerMarks, {0.75f, 0.8f, 0.95f, 0.35f});
            // A sprite sits centred on its position, hence the half cell: the mark for row 0,
            // column 3 goes to 3.5 cells across and 0.5 up.
            s->gameObject()->setPosition({c * kCell + kCell / 2, r * kCell + kCell / 2, 0});
        }
    // The spawn points show where the enemies come in.
    for (int c : {0, 12, 24}) {
        // Each marker covers two by two cells, so its centre is a cell corner. Column 12 gives x =
        // 13 cells, the middle of the field, and y = 25 covers the top rows 24 and 25.
        engine::GameObject* o = world().createObject("SpawnMarker", gameObject());
        auto* s = o->addComponent<engine::Sprite>();
        s->texture = engine::Textures::instance().load("sprites/field/spawn_marker");
        s->size = {2 * kCell, 2 * kCell};
        s->sortingLayer = kLayerMarks;
        s->reportsVisibility = false;
        o->setPosition({(c + 1) * kCell, 25 * kCell, 0});
    }
    auto frame = [&](const char* name) {
        engine::GameObject* o = world().createObject(name, gameObject());
        auto* s = o->addComponent<engine::Sprite>();
        s->texture = engine::Textures::instance().load("sprites/ui/focus_frame");
        s->size = {kCell, kCell};
        s->sortingLayer = kLayerCursor;
        s->reportsVisibility = false;
        // Both frames start hidden, until setCursor() or setAnchor() shows them.
        o->setActive(false);
        return o;
    };
    cursor_ = frame("EditorCursor");
    anchor_ = frame("EditorAnchor");
    // The tint tells the anchor from the cursor, which uses the same texture.
    if (auto* s = anchor_->getComponent<engine::Sprite>()) s->color = {1, 0.45f, 0.3f, 1};
}

void EditorField::show(const Grid& cells) {
    if (cells.rows != kSide || cells.cols != kSide) {
        engine::Log::error("EditorField: a field of " + std::to_string(cells.rows) + " x " + std::to_string(cells.cols) +
                           " cells; it has 26 x 26");
        return;
    }
    if (shown_.empty()) {
        shown_ = Grid(kSide, kSide);
        // -1 stands for a cell not drawn yet, so the first pass takes up each cell whatever block
        // code it holds.
        for (int32_t& v : shown_.cells) v = -1;
    }
    engine::World& w = world();
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const int32_t code = cells(r, c);
            if (shown_(r, c) == code) continue;
            // Noted before the template is looked up, so a cell whose block cannot be placed is
            // logged once and not tried again until its code changes.
            shown_(r, c) = code;
            auto& slot = objects_[static_cast<size_t>(r * kSide + c)];
            // The old block goes before the new code is looked at, so painting free ground simply
            // leaves the slot empty.
            if (engine::GameObject* old = slot.get()) w.destroy(old);
            slot = nullptr;
            const char* name = templateFor(code);
            if (!name) {
                if (code != cell::kFree) engine::Log::error("EditorField: no block for cell code " + std::to_string(code));
                continue;
            }
            engine::GameObject* tpl = w.templateObject(name);
            if (!tpl) {
                engine::Log::error(std::string("EditorField: no template named ") + name);
                continue;
            }
            const Block* b = tpl->getComponent<Block>();
            const float xOffset = b ? b->xOffset : 0.f;
            // Blocks are placed from the cell's corner plus the template's own offset, not from
            // the centre as the overlays are.
            engine::GameObject* copy = w.instantiate(tpl, {c * kCell + xOffset, r * kCell, 0}, 0);
            if (copy) copy->setParent(gameObject(), true);
            slot = copy;
        }
}

void EditorField::markProblems(const std::vector<std::pair<int, int>>& cells) {
    // Each call replaces the whole set, so an empty list clears the marks. A cell listed twice
    // gets two marks and counts twice in problemMarks().
    for (auto& p : problems_)
        if (engine::GameObject* o = p.get()) world().destroy(o);
    problems_.clear();
    for (auto [r, c] : cells) {
        engine::Sprite* s = overlay("ProblemMark", kLayerMarks, {1, 0.2f, 0.15f, 0.85f});
        s->gameObject()->setPosition({c * kCell + kCell / 2, r * kCell + kCell / 2, 0});
        problems_.push_back(s->gameObject());
    }
}

size_t EditorField::problemMarks() const { return problems_.size(); }

void EditorField::setCursor(bool shown, int row, int col, bool block) {
    engine::GameObject* o = cursor_.get();
    if (!o) return;
    o->setActive(shown);
    const float side = block ? 2 * kCell : kCell;
    if (auto* s = o->getComponent<engine::Sprite>()) s->size = {side, side};
    // A block's cell is its upper-left, as a tank's anchor is.
    if (block) {
        // The block reaches one row down and one column right of its cell, so the clamp keeps it
        // inside the field: row 0, column 25 becomes row 1, column 24, centred at 25 cells across
        // and 1 up. Only the drawn frame moves; the caller's row and column are copies.
        row = std::clamp(row, 1, kSide - 1);
        col = std::clamp(col, 0, kSide - 2);
        o->setPosition({(col + 1) * kCell, row * kCell, 0});
    } else {
        o->setPosition({col * kCell + kCell / 2, row * kCell + kCell / 2, 0});
    }
}

void EditorField::setAnchor(bool shown, int row, int col) {
    engine::GameObject* o = anchor_.get();
    if (!o) return;
    o->setActive(shown);
    // The position is set even when the anchor is being hidden, so the caller's row and column are
    // used either way.
    o->setPosition({col * kCell + kCell / 2, row * kCell + kCell / 2, 0});
}

} // namespace game
