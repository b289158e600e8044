/*
 * Turns buttons, keys, pad and pointer into edits on one EditorDocument, doc_, and shows the
 * outcome. Edits to the level end in changed(), which reruns the rules and redraws the field when
 * the document's revision has moved, then calls refreshLooks() for tints, cursor and labels. An
 * open stroke belongs either to the pointer (pointerStroke_) or to the keys (keyStroke_), and
 * these flags decide which later input may move or end it. zone_ says whether moves and presses go
 * to the field or to a column of buttons. Play() leaves the level in parked_ for the next editor's
 * start() to pick up.
 */
#include "game/workshop/EditorScreen.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/editor/CustomPlay.h"
#include "game/editor/LevelFile.h"
#include "game/editor/ShareCode.h"
#include "game/editor/Workshop.h"
#include "game/localisation/Localisation.h"
#include "game/menu/BackPress.h"
#include "game/names/SceneId.h"
#include "game/workshop/EditorField.h"

namespace game {

using editor::Cell;
using editor::Material;
using editor::Tool;
using engine::Input;
using engine::Key;
using engine::PadButton;

namespace {
// The chosen material and tool: the menus' gold over the button's blue reads green, "on".
const engine::Color kChosen = engine::Color::rgb8(0xf7, 0xcb, 0x45);
} // namespace

// The callbacks hold a Ref and test it on each call instead of keeping a bare this, so a
// navigation that is still there after the screen is gone calls nothing.
void EditorScreen::attach(engine::FocusNavigation* nav) {
    keys = nav;
    engine::Ref<EditorScreen> self = this;
    nav->onMove = [self](int dx, int dy) { if (self) self->move(dx, dy); };
    nav->onSubmit = [self] { if (self) self->submit(); };
}

void EditorScreen::start() {
    if (!field) engine::Log::error("EditorScreen: no field to draw on");
    // Back from playing it: the level as it was left, with its file.
    if (parked_) {
        // The document is replaced before changed() below, so the first drawing already shows the
        // returned level. The reset keeps a later opening of the editor from taking the same level
        // again.
        doc_ = editor::EditorDocument(parked_->level);
        file_ = parked_->file;
        parked_.reset();
    }
    changed();
    focusZone();
}

void EditorScreen::update() {
    // A finger held still on its cell becomes a pick of the material there.
    if (pointerStroke_ && strokeByFinger_ && !strokeMoved_ &&
        world().time().unscaledTime - strokeStart_ >= kLongPress)
        longPress();

    // The question before leaving: the back key answers No, as it closes
    // every other confirmation.
    engine::GameObject* leave = leavePanel.get();
    // Asked before the test of top() further down, so the question gets its answer even if its
    // panel has put a navigation of its own on top.
    if (leave && leave->activeInHierarchy() && Input::escapePressed()) {
        const uint64_t frame = world().time().frameCount;
        // The frame number marks a press as used: an Escape that something else took in this frame
        // is not taken a second time here.
        if (!BackPress::takenOn(frame)) {
            BackPress::take(frame);
            LeaveCancelled();
        }
        // Returns even if the press was already taken, so no shortcut below runs in the same
        // frame.
        return;
    }
    // The editor's own keys, while no panel lies over it.
    engine::FocusNavigation* nav = keys.get();
    if (!nav || engine::FocusNavigation::top() != nav) return;
    if (Input::escapePressed()) {
        const uint64_t frame = world().time().frameCount;
        if (!BackPress::takenOn(frame)) {
            BackPress::take(frame);
            Back();
        }
        return;
    }
    const bool ctrl = Input::getKey(Key::Ctrl);
    if (ctrl && Input::getKeyDown(Key::Z)) Undo();
    if (ctrl && Input::getKeyDown(Key::Y)) Redo();
    // Key 1 chooses index 0 and key 6 index 5. A larger kMaterials needs its keys added here,
    // since the language fills the rest of the array with zero values.
    const Key digits[editor::kMaterials] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5, Key::Num6};
    for (int i = 0; i < editor::kMaterials; ++i)
        if (Input::getKeyDown(digits[i])) ChooseMaterial(i);
    if (Input::getPadButtonDown(PadButton::North)) Undo();
    if (Input::getPadButtonDown(PadButton::LeftShoulder)) stepMaterial(-1);
    if (Input::getPadButtonDown(PadButton::RightShoulder)) stepMaterial(1);
    // The wheel up goes up the palette, a material a notch.
    if (const int notches = Input::wheel()) stepMaterial(-notches);
    // Catches a revision that moved without a call to changed(), as the material and mirror
    // operations call refreshLooks() alone.
    if (doc_.revision() != shownRevision_) changed();
}

void EditorScreen::lateUpdate() {
    // A file dropped on the window, read as a level (the last one wins).
    const auto& dropped = Input::droppedFiles();
    if (dropped.empty()) return;
    // A file that cannot be read returns below before anything is touched, so the level and file_
    // stay as they were.
    const editor::LevelRead read = editor::readLevelFile(dropped.back());
    if (!read.ok()) {
        say(Localisation::GetString(editor::fileErrorTextKey(read.error)));
        return;
    }
    StartFrom(*read.level);
    // StartFrom() leaves file_ alone. Without this, the next Save would write the dropped level
    // over the Workshop file that was open before.
    file_.clear();
    say(Localisation::GetString(read.rosterMissing ? "EditorFileNoRoster" : "EditorFileOpened"));
}

// A stroke by keys is left open: it waits for a second press, not for a release, and that press
// can still come once the focus is back.
void EditorScreen::onApplicationFocus(bool focused) {
    // A stroke whose release went to another window is dropped, not kept.
    if (!focused && doc_.inStroke() && !keyStroke_) {
        doc_.cancelStroke();
        pointerStroke_ = false;
        changed();
    }
}

void EditorScreen::stepMaterial(int by) {
    doc_.cycleMaterial(by);
    refreshLooks();
}

void EditorScreen::ChooseMaterial(int index) {
    if (index < 0 || index >= editor::kMaterials) {
        engine::Log::error("EditorScreen: no material " + std::to_string(index));
        return;
    }
    doc_.setMaterial(static_cast<Material>(index));
    refreshLooks();
}

void EditorScreen::ChooseTool(Tool t) {
    // A half-drawn key shape must go before the tool changes. With keyStroke_ still set and, say,
    // Block chosen, move() would go on stretching the stroke while submit() painted single cells
    // and never ended it.
    if (keyStroke_) doc_.cancelStroke();
    keyStroke_ = false;
    doc_.setTool(t);
    changed();
}

void EditorScreen::ToggleMirror() {
    doc_.setMirror(!doc_.mirror());
    refreshLooks();
}

void EditorScreen::Undo() {
    // With the flag down, the next press on the field begins a new shape instead of ending one
    // from before the undo.
    keyStroke_ = false;
    if (doc_.undo()) changed();
}

void EditorScreen::Redo() {
    keyStroke_ = false;
    if (doc_.redo()) changed();
}

void EditorScreen::Clear() {
    keyStroke_ = false;
    doc_.clear();
    changed();
}

void EditorScreen::SetRoster(const editor::Roster& r) {
    doc_.setRoster(r);
    changed();
}

// Keeps file_, so a following Save goes to the same Workshop file. Callers whose level comes from
// elsewhere clear file_ themselves afterwards.
void EditorScreen::StartFrom(const editor::EditorLevel& level) {
    keyStroke_ = false;
    doc_.replaceLevel(level);
    changed();
}

void EditorScreen::Back() {
    // With unsaved changes this only shows the question, and LeaveConfirmed() or LeaveCancelled()
    // finishes the job. A scene without the panel logs an error and leaves at once.
    if (doc_.unsaved()) {
        if (engine::GameObject* p = leavePanel.get()) {
            p->setActive(true);
            return;
        }
        engine::Log::error("EditorScreen: no question to ask before leaving unsaved changes");
    }
    LeaveConfirmed();
}

void EditorScreen::LeaveConfirmed() {
    if (engine::GameObject* p = leavePanel.get()) p->setActive(false);
    if (onLeave) onLeave();
    else engine::Log::error("EditorScreen: nowhere to leave to");
}

void EditorScreen::LeaveCancelled() {
    if (engine::GameObject* p = leavePanel.get()) p->setActive(false);
}

void EditorScreen::changed() {
    // shownRevision_ starts at UINT64_MAX, so the first call draws everything. Afterwards a mere
    // cursor move that keeps the revision skips the rules and the redraw.
    if (shownRevision_ != doc_.revision()) {
        shownRevision_ = doc_.revision();
        // The rules take a few microseconds on the densest field; every
        // change runs them, so what the screen says is never stale.
        problems_ = editor::checkLevel(doc_.level().grid());
        std::vector<std::pair<int, int>> marks;
        std::string text;
        // One line a kind of problem; a kind found at several spawn points
        // says how many, its cells all marked.
        for (size_t i = 0; i < problems_.size(); ++i) {
            const editor::LevelProblem& p = problems_[i];
            // Marks are gathered before the continue below, so a problem that gets no line of its
            // own still has its cells hatched.
            for (Cell c : p.cells) marks.push_back({c.row, c.col});
            // Counts on problems of one kind standing next to each other. For kinds A, A, B the
            // first A counts 2 and writes its line with (2), the second A is skipped, and B gets a
            // line without a number.
            if (i > 0 && problems_[i - 1].kind == p.kind) continue;
            size_t same = 1;
            while (i + same < problems_.size() && problems_[i + same].kind == p.kind) ++same;
            text += (text.empty() ? "" : "\n") + std::string("• ") + Localisation::GetString(editor::problemTextKey(p.kind)) +
                    (same > 1 ? " (" + std::to_string(same) + ")" : "");
        }
        if (EditorField* f = field.get()) {
            f->show(doc_.level().grid());
            f->markProblems(marks);
        }
        if (engine::UIText* t = problemsText.get()) {
            t->text = problems_.empty() ? Localisation::GetString("EditorReady") : text;
            t->color = problems_.empty() ? engine::Color::rgb8(0x8c, 0xe0, 0x7a) : engine::Color::rgb8(0xff, 0x8a, 0x6a);
        }
    }
    // Outside the revision test because the zone, the cursor and the unsaved mark can change while
    // the revision stays the same.
    refreshLooks();
}

void EditorScreen::say(const std::string& text) {
    if (engine::UIText* t = statusText.get()) t->text = text;
}

// The label itself is the store of the message, so a scene without the label gives an empty
// string.
std::string EditorScreen::status() const {
    const engine::UIText* t = statusText.get();
    return t ? t->text : std::string();
}

void EditorScreen::Save() {
    editor::Workshop shop = editor::Workshop::forPlayer();
    shop.refresh();
    // An empty file_ means the level has no Workshop file yet. saveNew() is given file_ itself to
    // carry the new file's name, so later saves take the other branch.
    const editor::LevelWrite w = file_.empty() ? shop.saveNew(doc_.level(), file_) : shop.save(file_, doc_.level());
    if (!w.ok()) {
        // The log line is the store's; the player reads why, and the work stays here unsaved.
        say(Localisation::GetString(editor::fileErrorTextKey(w.error)));
        return;
    }
    // Reached only after a good write. A failed one returns above, so the document still counts as
    // unsaved and Back() goes on asking.
    doc_.markSaved();
    say(Localisation::GetString(problems_.empty() ? "EditorSaved" : "EditorSavedDraft"));
    refreshLooks();
}

void EditorScreen::Play() {
    if (!problems_.empty()) {
        say(Localisation::GetString("EditorNoPlayForDraft"));
        return;
    }
    // A level never saved is played with an empty path, while a saved one names its file in the
    // Workshop folder.
    const std::filesystem::path path = file_.empty() ? std::filesystem::path() : editor::Workshop::forPlayer().folder() / file_;
    if (!editor::playCustomLevel(doc_.level(), path)) return; // the rules' log line; cannot be, with no problems
    // Copied before the load below. The file name goes along, as otherwise the next Save after
    // playing would make a second file.
    parked_ = Parked{doc_.level(), file_};
    // Captures nothing, because this screen no longer exists when the hook runs. The argument is
    // ignored: the editor reopens whatever it says.
    editor::setAfterCustomLevel([](bool) { loadScene(SceneId::Editor); });
    loadScene(SceneId::Game);
}

void EditorScreen::CopyCode() {
    const std::optional<std::string> code = editor::encodeShareCode(doc_.level());
    if (!code) {
        say(Localisation::GetString("EditorNoCodeForDraft"));
        return;
    }
    engine::Application::setClipboardText(*code);
    say(Localisation::GetString("EditorCodeCopied"));
}

void EditorScreen::PasteCode() {
    const editor::CodeRead read = editor::decodeShareCode(engine::Application::clipboardText());
    if (!read.ok()) {
        say(editor::codeErrorText(read)); // and the decoder's log line
        return;
    }
    StartFrom(*read.level);
    file_.clear(); // a level from a code is a new one of the player's
    say(Localisation::GetString("EditorCodePasted"));
}

// --- the pointer -----------------------------------------------------------------

void EditorScreen::pointerDown(Cell at, bool erase, bool finger) {
    if (!at.inside()) return;
    keyStroke_ = false;
    pointerStroke_ = true;
    strokeByFinger_ = finger;
    strokeMoved_ = false;
    strokeCell_ = at;
    // Taken from the same unscaled clock that update() compares with. A finger put down at 12.0
    // and held still becomes a pick in the first frame at or after 12.6.
    strokeStart_ = world().time().unscaledTime;
    // The pointer takes the cursor with it, so the keys go on from there.
    doc_.setCursor(at);
    zone_ = EditorZone::Field;
    focusZone();
    // Free is passed for this stroke alone, so erasing leaves the chosen material as it is.
    if (erase) doc_.beginStroke(at, Material::Free);
    else doc_.beginStroke(at);
    changed();
}

void EditorScreen::pointerDrag(Cell at) {
    if (!pointerStroke_) return;
    // A drag that leaves the field follows its edge: with a side of 26, row 30, column -2 becomes
    // row 25, column 0.
    at = {std::clamp(at.row, 0, editor::kSide - 1), std::clamp(at.col, 0, editor::kSide - 1)};
    // Small movements inside the first cell do not count, so a long press remains possible. Once
    // the stroke has moved, coming back to the first cell does go through, and a shape can shrink
    // again.
    if (at == strokeCell_ && !strokeMoved_) return;
    strokeMoved_ = true;
    doc_.setCursor(at);
    doc_.moveStroke(at);
    changed();
}

void EditorScreen::pointerUp() {
    // After a long press or a lost focus the flag is already down, so the late release ends
    // nothing.
    if (!pointerStroke_) return;
    pointerStroke_ = false;
    doc_.endStroke();
    changed();
}

void EditorScreen::longPress() {
    pointerStroke_ = false;
    // Cancelled before the material is read: the press may already have painted this cell, and the
    // pick would then return the chosen material instead of the one that lay there.
    doc_.cancelStroke();
    if (auto m = doc_.level().material(strokeCell_)) doc_.setMaterial(*m);
    changed();
}

// --- keys and pad ----------------------------------------------------------------

void EditorScreen::move(int dx, int dy) {
    switch (zone_) {
    case EditorZone::Field: {
        const Cell c = doc_.cursor();
        // Stepping over an edge leaves the document's cursor where it is, so coming back to the
        // field resumes at the same cell.
        if (c.col + dx < 0) {
            zone_ = EditorZone::Palette;
            // The palette is entered at the chosen material's button, not at the top.
            paletteRow_ = std::clamp(static_cast<int>(doc_.material()), 0, static_cast<int>(palette.size()) - 1);
        } else if (c.col + dx >= editor::kSide) {
            zone_ = EditorZone::Tools;
            toolRow_ = 0;
            toolCol_ = 0;
        } else {
            // The document takes the row step first, hence dy before dx. An open key shape then
            // follows the cursor to its new cell.
            doc_.moveCursor(dy, dx);
            if (keyStroke_) doc_.moveStroke(doc_.cursor());
        }
        break;
    }
    case EditorZone::Palette:
        if (dx > 0) zone_ = EditorZone::Field;
        else if (dy != 0) paletteRow_ = std::clamp(paletteRow_ - dy, 0, static_cast<int>(palette.size()) - 1);
        break;
    case EditorZone::Tools: {
        // Left from the second column goes to the first, and left from the first goes back to the
        // field.
        if (tools.empty() || (dx < 0 && toolCol_ == 0)) {
            zone_ = EditorZone::Field;
            break;
        }
        if (dx != 0) toolCol_ = std::clamp(toolCol_ + dx, 0, 1);
        if (dy != 0) toolRow_ = std::clamp(toolRow_ - dy, 0, static_cast<int>(tools.size()) - 1);
        // Done after the row is settled, because rows can differ in length: going from column 1 to
        // a row with one button gives column 0.
        toolCol_ = std::min(toolCol_, static_cast<int>(tools[static_cast<size_t>(toolRow_)].size()) - 1);
        break;
    }
    }
    focusZone();
    changed();
}

void EditorScreen::submit() {
    if (zone_ != EditorZone::Field) {
        engine::Button* b = nullptr;
        if (zone_ == EditorZone::Palette && paletteRow_ < static_cast<int>(palette.size()))
            b = palette[static_cast<size_t>(paletteRow_)].get();
        if (zone_ == EditorZone::Tools && toolRow_ < static_cast<int>(tools.size()))
            b = tools[static_cast<size_t>(toolRow_)][static_cast<size_t>(toolCol_)].get();
        // invokeClick() runs the button's own action, so a key press does what a click does. A
        // button that is not interactable is passed over.
        if (b && b->interactable) b->invokeClick();
        return;
    }
    if (doc_.tool() == Tool::Line || doc_.tool() == Tool::Rectangle) {
        // The first press holds one end, the cursor drags the other, the
        // second press keeps the shape.
        if (!keyStroke_) {
            // For example, a press at column 4, five moves right and a second press give a stroke
            // begun at column 4, moved along with the cursor and ended at column 9.
            keyStroke_ = true;
            keyAnchor_ = doc_.cursor();
            doc_.beginStroke(keyAnchor_);
        } else {
            keyStroke_ = false;
            doc_.endStroke();
        }
        changed();
        return;
    }
    doc_.paintAt(doc_.cursor());
    changed();
}

void EditorScreen::focusZone() {
    engine::FocusNavigation* nav = keys.get();
    if (!nav) return;
    // Stays null on the field, where the field's own cursor shows the place instead of a focused
    // button.
    engine::Button* b = nullptr;
    if (zone_ == EditorZone::Palette && !palette.empty()) b = palette[static_cast<size_t>(paletteRow_)].get();
    if (zone_ == EditorZone::Tools && !tools.empty())
        b = tools[static_cast<size_t>(toolRow_)][static_cast<size_t>(toolCol_)].get();
    nav->focus(b);
}

void EditorScreen::refreshLooks() {
    auto tint = [](const engine::Ref<engine::Button>& r, bool on) {
        if (engine::Button* b = r.get())
            if (auto* img = b->gameObject()->getComponent<engine::UIImage>()) img->color = on ? kChosen : engine::Color::white();
    };
    // Buttons are matched by position, so palette must follow the order of Material and
    // toolButtons that of Tool.
    for (size_t i = 0; i < palette.size(); ++i) tint(palette[i], static_cast<int>(i) == static_cast<int>(doc_.material()));
    for (size_t i = 0; i < toolButtons.size(); ++i) tint(toolButtons[i], static_cast<int>(i) == static_cast<int>(doc_.tool()));
    tint(mirrorButton, doc_.mirror());
    if (engine::UIText* u = unsavedLabel.get()) u->gameObject()->setActive(doc_.unsaved());
    if (EditorField* f = field.get()) {
        const Cell c = doc_.cursor();
        f->setCursor(zone_ == EditorZone::Field, c.row, c.col, doc_.tool() == Tool::Block);
        // The anchor shows for key shapes alone; a pointer stroke never sets keyStroke_.
        f->setAnchor(keyStroke_, keyAnchor_.row, keyAnchor_.col);
    }
}

} // namespace game
