/*
 * Answers what the fixed layout holds in a cell, and turns cell codes, paint materials and picture
 * colours into one another. The fixed cells come from a table filled from Layout.h's lists on
 * first use. Colours go both ways through a single key, so saving a picture and reading it back
 * agree.
 */
#include "game/editor/Layout.h"

#include "game/map/CellCode.h"

namespace game::editor {

namespace {
// Built once: the editor asks for every cell it paints.
struct FixedTable {
    std::array<int32_t, kCells> code{};
    // Free ground is itself a fixed code in some cells, so the code cannot show whether a cell is
    // fixed; this flag does.
    std::array<bool, kCells> fixed{};
    FixedTable() {
        auto put = [this](Cell c, int32_t v) {
            code[static_cast<size_t>(c.index())] = v;
            fixed[static_cast<size_t>(c.index())] = true;
        };
        // For anchor {25, 12} this puts the spawn code there and free ground at {25, 13}, {24, 12}
        // and {24, 13}.
        for (Cell a : kSpawnAnchors)
            for (Cell c : footprint(a)) put(c, c == a ? cell::kSpawn : cell::kFree);
        for (Cell c : kBaseCells) put(c, cell::kBase);
        for (Cell c : kRingCells) put(c, cell::kBaseWall);
        for (Cell c : kStartFreeCells) put(c, cell::kFree);
    }
};
const FixedTable& fixedTable() {
    static const FixedTable t;
    return t;
}
} // namespace

std::optional<int32_t> fixedCode(Cell c) {
    // The check must come before index(): {0, 26} would give 26, which is the index of {1, 0}.
    if (!c.inside()) return std::nullopt;
    const FixedTable& t = fixedTable();
    const auto i = static_cast<size_t>(c.index());
    if (!t.fixed[i]) return std::nullopt;
    return t.code[i];
}

int32_t codeOf(Material m) {
    switch (m) {
    case Material::Free: return cell::kFree;
    case Material::Brick: return cell::kBrick;
    case Material::Steel: return cell::kSteel;
    case Material::Woods: return cell::kWoods;
    case Material::Water: return cell::kWater;
    case Material::Ice: return cell::kIce;
    }
    return cell::kFree;
}

std::optional<Material> materialOf(int32_t code) {
    switch (code) {
    case cell::kFree: return Material::Free;
    case cell::kBrick: return Material::Brick;
    case cell::kSteel: return Material::Steel;
    case cell::kWoods: return Material::Woods;
    case cell::kWater: return Material::Water;
    case cell::kIce: return Material::Ice;
    default: return std::nullopt;
    }
}

const char* materialName(Material m) {
    switch (m) {
    case Material::Free: return "free";
    case Material::Brick: return "brick";
    case Material::Steel: return "steel";
    case Material::Woods: return "woods";
    case Material::Water: return "water";
    case Material::Ice: return "ice";
    }
    return "free";
}

const std::array<KeyColour, 9>& colourKey() {
    static const std::array<KeyColour, 9> key{{
        {cell::kFree, {0, 0, 0, 255}},
        {cell::kBrick, {180, 80, 30, 255}},
        {cell::kSteel, {180, 180, 180, 255}},
        {cell::kSpawn, {255, 0, 255, 255}},
        {cell::kBaseWall, {255, 128, 0, 255}},
        {cell::kWoods, {0, 160, 0, 255}},
        {cell::kWater, {0, 64, 255, 255}},
        {cell::kIce, {200, 240, 255, 255}},
        {cell::kBase, {255, 255, 0, 255}},
    }};
    return key;
}

std::optional<int32_t> codeOfColour(uint8_t r, uint8_t g, uint8_t b) {
    // The match is exact: a colour one step off in a single channel finds nothing.
    for (const KeyColour& k : colourKey())
        if (k.colour.r == r && k.colour.g == g && k.colour.b == b) return k.code;
    return std::nullopt;
}

engine::Color32 colourOf(int32_t code) {
    for (const KeyColour& k : colourKey())
        if (k.code == code) return k.colour;
    // Black is also free ground's colour, so a code outside the key, once saved to a picture,
    // reads back as free.
    return {0, 0, 0, 255};
}

} // namespace game::editor
