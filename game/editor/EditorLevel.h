#pragma once
// A level as the player makes it: the 26 x 26 field in the game's cell codes,
// the enemies that come (the roster) and a name. It is a plain value: the
// editing document (EditorDocument.h) changes it, the files and the share
// code (LevelFile.h, ShareCode.h) carry it, the rules (LevelRules.h) check it
// and a custom game plays it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/editor/Layout.h"
#include "game/names/Grid.h"

namespace game::editor {

// The twenty enemies of a level, by grade in the order they enter: 1 basic,
// 2 fast, 3 power, 4 armoured. The bonus carriers are the game's, the same
// for every level, so a roster is only the grades.
struct Roster {
    static constexpr int kWorlds = 5;
    static constexpr int kLinesPerWorld = 35;

    std::array<uint8_t, kEnemies> grades{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The shipped roster line these grades were taken from (world 1..5, line
    // 1..35), so the chooser can show it selected; 0 and 0 once a grade is
    // set by hand. The grades are what is played: a level keeps its enemies
    // even if a later version retunes the shipped lines.
    int world = 0;
    int line = 0;

    bool fromShipped() const { return world != 0; }
    // One grade set by hand (slot 0..19, grade 1..4); false and no change
    // for anything else. The roster is then a roster of its own.
    bool setGrade(int slot, int grade);
    // "11112222...": 20 digits 1-4.
    std::string digits() const;
    static std::optional<Roster> fromDigits(std::string_view digits);

    // Line `line` of world `world`'s shipped roster file (Levels/rosters-W).
    // Nothing, with a log line, when the numbers are outside 1..5 / 1..35 or
    // the line is missing or malformed.
    static std::optional<Roster> shipped(int world, int line);
    // What a level with no roster of its own plays with: the first line of
    // world 1 (twenty basic tanks, logged, if even that cannot be read).
    static Roster fallback();

    bool operator==(const Roster&) const = default;
};

class EditorLevel {
public:
    // Names longer than this are cut (at a character's edge): a name is a
    // label on the Workshop page and travels in the share code.
    static constexpr size_t kMaxNameBytes = 48;

    // Free ground with the fixed layout, the fallback roster, no name.
    static EditorLevel blank();
    // The cells as given, untouched (a file's cells, which the rules then
    // judge), with the roster and name. The grid must be 26 x 26; any other
    // size gives nothing and a log line.
    static std::optional<EditorLevel> fromGrid(const Grid& cells, Roster roster, std::string name);
    // Level `level` (1..35) of world `world` (1..5) as shipped: its picture
    // and its roster line. Nothing, with a log line, when either is missing.
    static std::optional<EditorLevel> shipped(int world, int level);

    const Grid& grid() const { return cells_; }
    int32_t code(Cell c) const { return cells_.at(c.row, c.col, -1); }
    // The paintable material in a cell; nothing for a fixed cell's spawn,
    // base or ring code, or a stray code a file put there.
    std::optional<Material> material(Cell c) const { return materialOf(code(c)); }

    // Paints one cell; false (and no change) for a cell outside the field or
    // one of the fixed layout's. Returns true also when the cell already
    // held the material.
    bool paint(Cell c, Material m);
    // Every cell of the fixed layout back to what the layout puts there.
    // Returns how many cells it changed: a file from elsewhere may have
    // moved them, and the editor opens such a file with them restored.
    int restoreFixedLayout();

    const Roster& roster() const { return roster_; }
    void setRoster(const Roster& r) { roster_ = r; }
    const std::string& name() const { return name_; }
    // Cut to kMaxNameBytes; control characters dropped (a name is one line).
    void setName(std::string_view name);

    bool operator==(const EditorLevel&) const = default;

private:
    // The document restores a stroke's field and applies undo steps whole,
    // fixed cells included (a step never holds a change of one).
    friend class EditorDocument;
    EditorLevel() : cells_(kSide, kSide) {}
    Grid cells_;
    Roster roster_;
    std::string name_;
};

// A name as EditorLevel keeps it: one line, at most kMaxNameBytes of UTF-8,
// never cut inside a character.
std::string cleanName(std::string_view name);

} // namespace game::editor
