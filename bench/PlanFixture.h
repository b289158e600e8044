#pragma once
// Reads a plan dump (the binary's --dump-plans, or the committed fixture
// bench/plans/game_plans.txt that bench/plan_fixture.py makes from such
// dumps): every request with the field it was made on. The format is in
// docs/dump-format.md ("The plan dump").
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/names/Grid.h"

namespace bench {

struct GamePlan {
    game::Grid live;
    int startX = 0, startY = 0, targetX = 0, targetY = 0;
    std::string world;  // as the game names it ("1".."5")
    int level = 0;
};

inline int planCode(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

// Every plan of the file in order. False with `error` naming the line when a
// line does not parse (a damaged or truncated fixture must not quietly shrink
// the set a benchmark or a test runs on).
inline bool readPlans(const std::string& path, std::vector<GamePlan>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int lineNo = 0;
    game::Grid field;
    std::string world;
    int level = 0;
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (lineNo == 1) {
            int version = 0;
            if (kind != "steel-plans" || !(words >> version) || version != 1) return fail("not a plan dump of version 1");
            continue;
        }
        if (kind == "level") {
            if (!(words >> world >> level)) return fail("a level line needs a world and a level");
        } else if (kind == "field") {
            int cols = 0, rows = 0;
            std::string cells;
            if (!(words >> cols >> rows >> cells) || cols <= 0 || rows <= 0 ||
                cells.size() != static_cast<size_t>(cols) * static_cast<size_t>(rows))
                return fail("a field line needs its columns, rows and one code a cell");
            field = game::Grid(rows, cols);
            for (size_t i = 0; i < cells.size(); ++i)
                if ((field.cells[i] = planCode(cells[i])) < 0) return fail("not a cell code: " + cells.substr(i, 1));
        } else if (kind == "plan") {
            GamePlan p;
            if (!(words >> p.startX >> p.startY >> p.targetX >> p.targetY)) return fail("a plan needs four numbers");
            if (field.empty()) return fail("a plan before any field");
            std::string change;
            while (words >> change) {
                const auto colon = change.find(':');
                size_t at = 0;
                int code = -1;
                if (colon != std::string::npos && colon + 2 == change.size()) {
                    try {
                        at = std::stoul(change.substr(0, colon));
                    } catch (...) {
                        return fail("not a cell change: " + change);
                    }
                    code = planCode(change[colon + 1]);
                }
                if (code < 0 || at >= field.cells.size()) return fail("not a cell change: " + change);
                field.cells[at] = code;
            }
            p.live = field;
            p.world = world;
            p.level = level;
            out.push_back(std::move(p));
        } else {
            return fail("unknown line: " + kind);
        }
    }
    if (lineNo == 0) {
        error = path + ": empty";
        return false;
    }
    return true;
}

// The committed fixture: plans the game made in autoplay runs of every level.
inline std::string gamePlansPath() { return std::string(STEEL_SOURCE_ASSETS) + "/../bench/plans/game_plans.txt"; }

} // namespace bench
