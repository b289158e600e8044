// The dump's "editor" section, written only while the level editor is up:
// the tool, the material, the cursor and where the keys are, the undo and
// redo depths, the problems the rules found and the unsaved flag.
#include "engine/app/Dump.h"
#include "engine/core/World.h"
#include "game/dumps/Dumps.h"
#include "game/names/Find.h"
#include "game/workshop/EditorScreen.h"

namespace game {

void registerEditorDumpSection() {
    engine::Dump::registerSection("editor", [](engine::World& w) {
        using J = nlohmann::ordered_json;
        const EditorScreen* e = findOneIfAny<EditorScreen>(w);
        if (!e) return engine::Dump::absent();
        J j;
        const editor::EditorDocument& d = e->document();
        j["tool"] = editor::toolName(d.tool());
        j["material"] = editor::materialName(d.material());
        j["mirror"] = d.mirror();
        j["cursor"] = {{"row", d.cursor().row}, {"col", d.cursor().col}};
        static constexpr const char* kZones[] = {"palette", "field", "tools"};
        j["zone"] = kZones[static_cast<int>(e->zone())];
        j["undoDepth"] = d.undoDepth();
        j["redoDepth"] = d.redoDepth();
        J problems = J::array();
        for (const editor::LevelProblem& p : e->problems()) {
            J cells = J::array();
            for (editor::Cell c : p.cells) cells.push_back({c.row, c.col});
            problems.push_back({{"code", editor::problemCode(p.kind)}, {"cells", std::move(cells)}});
        }
        j["problems"] = std::move(problems);
        j["file"] = e->file();
        j["status"] = e->status();
        j["unsaved"] = d.unsaved();
        // The field as rows of codes, top row first, as a level source reads.
        J rows = J::array();
        const Grid& g = d.level().grid();
        for (int r = g.rows - 1; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < g.cols; ++c) line += static_cast<char>(g(r, c) < 10 ? '0' + g(r, c) : 'a' + g(r, c) - 10);
            rows.push_back(line);
        }
        j["cells"] = std::move(rows);
        return j;
    });
}

} // namespace game
