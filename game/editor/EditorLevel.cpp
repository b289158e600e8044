/*
 * Builds the levels the editor works on: a square grid of cell codes, a roster of enemy grades and
 * a name. A level starts blank, from a given grid, or from a shipped picture joined with the
 * roster line of the same number. Loading problems are logged and returned as an empty optional.
 * paint() refuses the cells of the fixed layout, while restoreFixedLayout() writes them;
 * fromGrid() and shipped() do not restore them, so a caller that needs the layout does it
 * afterwards.
 */
#include "game/editor/EditorLevel.h"

#include <sstream>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/enemies/LevelData.h"
#include "game/map/CellCode.h"
#include "game/map/Loader.h"

namespace game::editor {

bool Roster::setGrade(int slot, int grade) {
    if (slot < 0 || slot >= kEnemies || grade < 1 || grade > 4) return false;
    grades[static_cast<size_t>(slot)] = static_cast<uint8_t>(grade);
    // An edited roster is no longer a shipped line, so its origin is cleared. Shipped worlds and
    // lines count from 1, which leaves 0 free to mean none.
    world = 0;
    line = 0;
    return true;
}

std::string Roster::digits() const {
    std::string s;
    for (uint8_t g : grades) s += static_cast<char>('0' + g);
    return s;
}

std::optional<Roster> Roster::fromDigits(std::string_view digits) {
    // All or nothing: a wrong length or a single digit outside 1 to 4 rejects the whole text.
    if (digits.size() != kEnemies) return std::nullopt;
    Roster r;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] < '1' || digits[i] > '4') return std::nullopt;
        r.grades[i] = static_cast<uint8_t>(digits[i] - '0');
    }
    return r;
}

std::optional<Roster> Roster::shipped(int world, int line) {
    if (world < 1 || world > kWorlds || line < 1 || line > kLinesPerWorld) {
        engine::Log::error("editor: no shipped roster line " + std::to_string(line) + " of world " +
                           std::to_string(world));
        return std::nullopt;
    }
    const std::string asset = rosterAsset(std::to_string(world));
    const auto text = engine::Assets::loadText(asset);
    if (!text) {
        engine::Log::error("editor: the roster file " + asset + " cannot be read");
        return std::nullopt;
    }
    // The same reading as the game's (LevelData.cpp): comments and blank lines skipped.
    std::istringstream in(*text);
    std::string l;
    int n = 0;
    while (std::getline(in, l)) {
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        if (l.empty() || l[0] == '#' || l[0] == ';') continue;
        if (++n != line) continue;
        auto r = fromDigits(l);
        // A malformed line leaves the loop and ends in the same error as a missing one.
        if (!r) break;
        r->world = world;
        r->line = line;
        return r;
    }
    engine::Log::error("editor: roster line " + std::to_string(line) + " of " + asset + " is missing or malformed");
    return std::nullopt;
}

// Always returns a roster, so blank() cannot fail even when the shipped file is unreadable.
Roster Roster::fallback() {
    if (auto r = shipped(1, 1)) return *r;
    engine::Log::error("editor: using twenty basic tanks as the roster");
    return Roster{};
}

std::string cleanName(std::string_view name) {
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The length of the UTF-8 sequence this byte starts; a stray
        // continuation byte or a bad lead byte is dropped.
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The length test also keeps the loop below from reading past the end when a sequence is
        // cut short.
        if (len == 0 || i + len > name.size()) {
            ++i;
            continue;
        }
        bool whole = true;
        for (size_t k = 1; k < len; ++k) whole = whole && (static_cast<unsigned char>(name[i + k]) >> 6) == 0x2;
        if (!whole) {
            // Skips the lead byte alone, so what follows is examined afresh: of the bytes C3 41,
            // C3 is dropped and the letter A is kept.
            ++i;
            continue;
        }
        // Control characters, such as tabs and line breaks, are dropped so that a name stays on
        // one line.
        if (len == 1 && (lead < 0x20 || lead == 0x7F)) {
            ++i;
            continue;
        }
        // The limit is in bytes, yet a character is never split: a three-byte one that meets two
        // free bytes ends the name before it.
        if (out.size() + len > EditorLevel::kMaxNameBytes) break;
        out.append(name.substr(i, len));
        i += len;
    }
    return out;
}

EditorLevel EditorLevel::blank() {
    EditorLevel l;
    l.restoreFixedLayout();
    l.roster_ = Roster::fallback();
    return l;
}

std::optional<EditorLevel> EditorLevel::fromGrid(const Grid& cells, Roster roster, std::string name) {
    // The size of the cell store is checked besides the dimensions, since the three could
    // disagree. The codes themselves are not checked.
    if (cells.rows != kSide || cells.cols != kSide ||
        cells.cells.size() != static_cast<size_t>(kCells)) {
        engine::Log::error("editor: a level is " + std::to_string(kSide) + " x " + std::to_string(kSide) +
                           " cells, this one " + std::to_string(cells.cols) + " x " + std::to_string(cells.rows));
        return std::nullopt;
    }
    EditorLevel l;
    l.cells_ = cells;
    l.roster_ = roster;
    l.setName(name);
    return l;
}

std::optional<EditorLevel> EditorLevel::shipped(int world, int level) {
    if (world < 1 || world > Roster::kWorlds || level < 1 || level > Roster::kLinesPerWorld) {
        engine::Log::error("editor: no shipped level " + std::to_string(level) + " of world " + std::to_string(world));
        return std::nullopt;
    }
    const std::string path = Loader::levelPath(level, std::to_string(world));
    const auto image = engine::Assets::loadImage(path, Loader::kMaxPictureSide);
    if (!image) {
        engine::Log::error("editor: the level picture " + path + " cannot be loaded");
        return std::nullopt;
    }
    if (image->width != kSide || image->height != kSide) {
        engine::Log::error("editor: the level picture " + path + " is not " + std::to_string(kSide) + " x " +
                           std::to_string(kSide));
        return std::nullopt;
    }
    Grid g(kSide, kSide);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            // The picture is addressed column first and the grid row first, so the two indices
            // swap places.
            const engine::Color32 px = image->pixel32(c, r);
            // A colour with no cell code becomes free ground instead of failing the level.
            g(r, c) = codeOfColour(px.r, px.g, px.b).value_or(cell::kFree);
        }
    // A missing roster fails the whole load; the fallback roster is not used here, so a shipped
    // level never appears with the wrong enemies.
    auto roster = Roster::shipped(world, level);
    if (!roster) return std::nullopt;
    return fromGrid(g, *roster, "");
}

// True means the cell may be painted, even if it already held that code.
bool EditorLevel::paint(Cell c, Material m) {
    if (!c.inside() || isFixed(c)) return false;
    cells_(c.row, c.col) = codeOf(m);
    return true;
}

// Returns how many cells had to be corrected, 0 when the layout was already right. Cells without a
// fixed code are left alone.
int EditorLevel::restoreFixedLayout() {
    int changed = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (const auto code = fixedCode({r, c}); code && cells_(r, c) != *code) {
                cells_(r, c) = *code;
                ++changed;
            }
    return changed;
}

void EditorLevel::setName(std::string_view name) { name_ = cleanName(name); }

} // namespace game::editor
