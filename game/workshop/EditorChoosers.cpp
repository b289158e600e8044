/*
 * Runs two panels that change the level being edited through EditorScreen. The roster panel
 * applies each step at once: it hands a whole roster to the editor, then redraws from the editor's
 * document. The level panel only moves its own world and level numbers until Take() passes the
 * chosen level on. Both keep their numbers while closed, and both let one back press close one
 * panel.
 */
#include "game/workshop/EditorChoosers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Textures.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/BackPress.h"
#include "game/workshop/EditorScreen.h"

namespace game {

namespace {
constexpr int kWorlds = editor::Roster::kWorlds, kLines = editor::Roster::kLinesPerWorld;

// Going past one end lands on the other, however far past: with 1..35, 36 gives 1 and 0 gives 35.
// The overshoot is not carried on, so this suits steps of one.
int wrap(int v, int lo, int hi) { return v < lo ? hi : v > hi ? lo : v; }

// The back key closes the panel it lands on, once.
bool backTaken(engine::World& w) {
    if (!engine::Input::escapePressed()) return false;
    // The press is claimed by frame number, so another panel updating in the same frame finds it
    // taken and stays open.
    const uint64_t frame = w.time().frameCount;
    if (BackPress::takenOn(frame)) return false;
    BackPress::take(frame);
    return true;
}
} // namespace

std::string filled(std::string text, const std::string& a, const std::string& b) {
    // Each mark is replaced once, at its first place in the text. "{1}" is looked for after `a`
    // has gone in, so a "{1}" inside `a` would be filled too.
    for (auto [mark, with] : {std::pair<std::string, const std::string*>{"{0}", &a}, {"{1}", &b}})
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), *with);
    return text;
}

// --- the enemies -------------------------------------------------------------

void RosterChooser::Open() {
    if (EditorScreen* e = editor.get()) {
        const editor::Roster& r = e->document().level().roster();
        // A roster of the player's own has no shipped place to show, so the numbers stay where the
        // panel last had them.
        if (r.fromShipped()) {
            world_ = r.world;
            line_ = r.line;
        }
    }
    gameObject()->setActive(true);
    refresh();
}

void RosterChooser::Close() { gameObject()->setActive(false); }

void RosterChooser::StepWorld(int by) {
    world_ = wrap(world_ + by, 1, kWorlds);
    takeShipped();
}

void RosterChooser::StepLine(int by) {
    line_ = wrap(line_ + by, 1, kLines);
    takeShipped();
}

void RosterChooser::takeShipped() {
    EditorScreen* e = editor.get();
    if (!e) return;
    // A missing roster file is logged by shipped(); the level keeps its own.
    if (auto r = editor::Roster::shipped(world_, line_)) e->SetRoster(*r);
    // Runs even when no roster was found: the numbers then show the new place, while the caption
    // and icons still tell the level's own roster.
    refresh();
}

void RosterChooser::CycleSlot(int slot) {
    EditorScreen* e = editor.get();
    if (!e || slot < 0 || slot >= editor::kEnemies) {
        engine::Log::error("RosterChooser: no tank slot " + std::to_string(slot));
        return;
    }
    // A copy is changed and handed over whole, so the change reaches the document through
    // SetRoster() like a shipped roster does.
    editor::Roster r = e->document().level().roster();
    // Grade 1 gives 1 % 4 + 1 = 2, and 4 gives 0 + 1 = 1.
    r.setGrade(slot, r.grades[static_cast<size_t>(slot)] % 4 + 1);
    e->SetRoster(r);
    refresh();
}

void RosterChooser::update() {
    if (backTaken(world())) Close();
}

void RosterChooser::refresh() {
    EditorScreen* e = editor.get();
    if (!e) return;
    const editor::Roster& r = e->document().level().roster();
    if (engine::UIText* t = worldText.get()) t->text = std::to_string(world_);
    if (engine::UIText* t = lineText.get()) t->text = std::to_string(line_);
    if (engine::UIText* t = caption.get())
        t->text = r.fromShipped() ? filled(Localisation::GetString("EditorShippedRoster"), std::to_string(r.world),
                                           std::to_string(r.line))
                                  : Localisation::GetString("EditorOwnRoster");
    // Bounded by both lists, so a scene with fewer icons than tanks is drawn as far as it goes.
    // The clamp keeps the texture name within grades 1 to 4.
    for (size_t i = 0; i < slotIcons.size() && i < r.grades.size(); ++i)
        if (engine::UIImage* img = slotIcons[i].get())
            img->setTexture("sprites/ui/tally_enemy_" + std::to_string(std::clamp<int>(r.grades[i], 1, 4)));
}

// --- the level to start from ----------------------------------------------------

bool LevelChooser::opened(int world, int level) {
    const auto w = WorldNo::shipped(world);
    if (!w || level < 1 || level > kLines) return false;
    // A level's own key tells that it was passed, so level 5 is open once the key of level 4 holds
    // 1. Level 1 needs no key.
    return level == 1 || engine::PrefStore::instance().getInt(GameLevelProgress::levelKey(level - 1, *w)) == 1;
}

void LevelChooser::Open() {
    gameObject()->setActive(true);
    // Level 1 is open in every shipped world, so it is the fallback when the remembered level is
    // not.
    if (!opened(world_, level_)) level_ = 1;
    refresh();
}

void LevelChooser::Close() { gameObject()->setActive(false); }

void LevelChooser::StepWorld(int by) {
    world_ = wrap(world_ + by, 1, kWorlds);
    if (!opened(world_, level_)) level_ = 1;
    refresh();
}

void LevelChooser::StepLevel(int by) {
    // To the next opened level that way, round the world's 35.
    for (int n = level_, i = 0; i < kLines; ++i) {
        // With steps of one, the 35th try comes back to the starting level, so the search ends
        // even if no other level is open. Stepping back from level 1 goes to 35 and down to the
        // highest open one.
        n = wrap(n + by, 1, kLines);
        if (opened(world_, n)) {
            level_ = n;
            break;
        }
    }
    refresh();
}

void LevelChooser::Take() {
    EditorScreen* e = editor.get();
    if (!e) return;
    // If no shipped level can be had, the editor's level stays as it is and the panel still
    // closes.
    if (auto level = editor::EditorLevel::shipped(world_, level_)) e->StartFrom(*level);
    Close();
}

void LevelChooser::update() {
    if (backTaken(world())) Close();
}

void LevelChooser::refresh() {
    if (engine::UIText* t = worldText.get()) t->text = std::to_string(world_);
    if (engine::UIText* t = levelText.get()) t->text = std::to_string(level_);
}

} // namespace game
