/*
 * Shows the bindings in a grid of boxes and changes them through a small two-state machine.
 * Choose() starts a wait for one box, update() feeds it the next fitting raw press, and
 * stopWaiting() ends it and redraws the boxes from Bindings. A change that goes through is saved
 * at once. Process-wide state beside the panels records which are open and whether the back press
 * one took is still held, so that takesKeys() can answer for menus that hold no panel.
 */
#include "game/menu/ControlsPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"
#include "game/menu/BackPress.h"

namespace game {

using engine::Action;
using engine::Bindings;
using engine::Input;

namespace {

// Process-wide: the menus of any scene ask takesKeys() with no handle on a
// panel, and a back press that closed a panel stays the panel's until let go.
struct OpenPanels {
    // The panels open now, by handle: a world torn down with one open calls
    // no onDisable, and a count would then stay up for the rest of the
    // process and keep every later menu from its keys.
    std::vector<engine::Ref<ControlsPanel>> open;
    // Set when a panel takes a back press, and cleared by takesKeys(), not by the panel. backFrame
    // tells that press from a later one.
    bool backHeld = false;
    uint64_t backFrame = 0;
};
OpenPanels& panels() {
    static OpenPanels p;
    return p;
}

// Replaces the first occurrence only. A text without the placeholder comes back unchanged.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

std::string actionText(Action a) { return Localisation::GetString(std::string("Controls") + Bindings::actionName(a)); }

// Whether the key is down now, unlike Input::escapePressed(), which update() uses for the press
// itself.
bool backHeld() { return Input::getKey(engine::Key::Escape) || Input::getKey(engine::Key::Back); }

} // namespace

std::string ControlsPanel::keyLabel(const std::string& key) {
    if (key.empty()) return "-";
    if (key == "Up") return "\u2191";
    if (key == "Down") return "\u2193";
    if (key == "Left") return "\u2190";
    if (key == "Right") return "\u2192";
    return key;
}

// An unbound action shows a dash, a d-pad direction the localised word and an arrow, and a name in
// neither table is shown as it is.
std::string ControlsPanel::padLabel(const std::string& button) {
    static const struct { const char* name; const char* shown; } names[] = {
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"start", "Start"}, {"back", "Back"},
        {"guide", "Guide"}, {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"leftstick", "L3"},
        {"rightstick", "R3"}, {"misc1", "Share"}, {"paddle1", "P1"}, {"paddle2", "P2"}, {"paddle3", "P3"},
        {"paddle4", "P4"}, {"touchpad", "Touchpad"},
    };
    if (button.empty()) return "-";
    static const struct { const char* name; const char* arrow; } dpad[] = {
        {"dpup", "\u2191"}, {"dpdown", "\u2193"}, {"dpleft", "\u2190"}, {"dpright", "\u2192"}};
    for (const auto& d : dpad)
        if (button == d.name) return Localisation::GetString("ControlsDPad") + " " + d.arrow;
    for (const auto& n : names)
        if (button == n.name) return n.shown;
    return button;
}

std::string ControlsPanel::refusal(const Bindings::Outcome& o, const std::string& shown) {
    using Kind = Bindings::Outcome::Kind;
    switch (o.kind) {
    case Kind::Bound: return "";
    case Kind::Taken:
        return replaced(replaced(Localisation::GetString("ControlsTaken"), "{key}", shown), "{action}",
                        actionText(o.other));
    case Kind::Reserved: {
        const std::string what = o.reservedFor ? o.reservedFor : "";
        // A reservation that is neither "Confirm" nor "Fullscreen", or that gives no reason, gets
        // the text for Back.
        const char* key = what == "Confirm" ? "ControlsKeptConfirm"
                          : what == "Fullscreen" ? "ControlsKeptFullscreen" : "ControlsKeptBack";
        return replaced(Localisation::GetString(key), "{key}", shown);
    }
    case Kind::Unknown: break;
    }
    // An unknown outcome borrows the "taken" text, with "?" where the action's name would stand.
    return replaced(replaced(Localisation::GetString("ControlsTaken"), "{key}", shown), "{action}", "?");
}

bool ControlsPanel::takesKeys() {
    // Until it is let go, or pressed anew: a later press is the menus' again.
    OpenPanels& p = panels();
    // The frame test keeps the closing press from counting as a new one: taken in frame 100, it
    // still blocks the menus when asked in frame 100, while another press in frame 140 frees them
    // even if no call came between the two.
    if (p.backHeld && (!backHeld() || (Input::escapePressed() && engine::Time::frameCount() != p.backFrame)))
        p.backHeld = false;
    return isOpen() || p.backHeld;
}

bool ControlsPanel::isOpen() {
    std::vector<engine::Ref<ControlsPanel>>& open = panels().open;
    std::erase_if(open, [](const engine::Ref<ControlsPanel>& p) {
        const ControlsPanel* panel = p.get();
        return !panel || !panel->isActiveAndEnabled();
    });
    return !open.empty();
}

void ControlsPanel::onEnable() {
    panels().open.push_back(this);
    // It opens on its first row, wherever the focus was when it closed.
    if (engine::FocusNavigation* n = nav.get()) n->focus(cells[0][0].get());
    refresh();
    say(Localisation::GetString("ControlsHint"));
}

// Ends a wait also when the object is switched off without Close(), so that the empty handlers do
// not stay on `nav`.
void ControlsPanel::onDisable() {
    std::erase_if(panels().open, [this](const engine::Ref<ControlsPanel>& p) { return p.get() == this; });
    stopWaiting();
}

void ControlsPanel::Open() { gameObject()->setActive(true); }

void ControlsPanel::Close() {
    // The wait ends and the panel goes down before onClose runs, so the callback finds it closed.
    // The stopWaiting() in onDisable() then has nothing left to do.
    stopWaiting();
    gameObject()->setActive(false);
    if (onClose) onClose();
}

void ControlsPanel::ResetToDefaults() {
    stopWaiting();
    Bindings& b = Bindings::instance();
    b.resetToDefaults();
    b.save(engine::PrefStore::instance());
    refresh();
    say(Localisation::GetString("ControlsDefaults"));
}

void ControlsPanel::Choose(Action action, int column) {
    if (static_cast<size_t>(action) >= engine::kActions || column < 0 || column >= kColumns) {
        engine::Log::error("controls panel: no box " + std::to_string(static_cast<int>(action)) + "," +
                           std::to_string(column));
        return;
    }
    // A box chosen while another one waits: this puts the first box's binding back in place of its
    // "...".
    refresh();
    waiting_ = true;
    action_ = action;
    column_ = column;
    // The press that chose the box is not the answer.
    waitFrom_ = engine::Time::frameCount() + 1;
    if (engine::UIText* t = cellTexts[static_cast<size_t>(action)][static_cast<size_t>(column)].get()) t->text = "...";
    // While it waits, the arrows and the fire key are answers, not moves.
    if (engine::FocusNavigation* n = nav.get()) {
        // Empty handlers swallow the moves during the wait; stopWaiting() sets them back to null.
        n->onMove = [](int, int) {};
        n->onSubmit = [] {};
    }
    say(replaced(Localisation::GetString(column == kPadColumn ? "ControlsPressButton" : "ControlsPressKey"),
                 "{action}", actionText(action)));
}

void ControlsPanel::stopWaiting() {
    // Without a wait there is nothing to undo, and handlers on `nav` that this panel did not set
    // are left alone.
    if (!waiting_) return;
    waiting_ = false;
    if (engine::FocusNavigation* n = nav.get()) {
        n->onMove = nullptr;
        n->onSubmit = nullptr;
    }
    refresh();
}

void ControlsPanel::say(const std::string& text) {
    if (engine::UIText* m = message.get()) m->text = text;
}

void ControlsPanel::refresh() {
    const Bindings& b = Bindings::instance();
    for (size_t a = 0; a < engine::kActions; ++a)
        for (int c = 0; c < kColumns; ++c) {
            engine::UIText* t = cellTexts[a][static_cast<size_t>(c)].get();
            if (!t) continue;
            const auto action = static_cast<Action>(a);
            // Columns 0 and 1 are key slots, column 2 is the pad button.
            t->text = c == kPadColumn ? padLabel(b.pad(action)) : keyLabel(b.key(action, c));
        }
}

// One back press does one thing: during a wait it only cancels the wait, and the panel needs a
// second press to close.
void ControlsPanel::update() {
    const bool back = Input::escapePressed();
    if (back) {
        // Ours, whatever it does here: the menus beneath never see it.
        panels().backHeld = true;
        panels().backFrame = engine::Time::frameCount();
        BackPress::take(panels().backFrame);
    }
    if (!waiting_) {
        if (back) Close();
        return;
    }
    if (back) {
        stopWaiting();
        say(Localisation::GetString("ControlsHint"));
        return;
    }
    if (engine::Time::frameCount() < waitFrom_) return;
    for (const Input::RawPress& p : Input::rawPresses()) {
        const bool wantPad = column_ == kPadColumn;
        // A press from the other kind of device is passed over and the wait goes on.
        if (p.pad != wantPad) continue;
        Bindings& b = Bindings::instance();
        const auto outcome = wantPad ? b.bindPad(action_, p.name) : b.bindKey(action_, column_, p.name);
        // Comes after the bind because its refresh() reads Bindings, and before say(), so the box
        // and the message both show the result. A refused press ends the wait too; the player has
        // to choose the box again.
        stopWaiting();
        if (outcome.ok()) {
            b.save(engine::PrefStore::instance());
            say(Localisation::GetString("ControlsHint"));
        } else {
            say(refusal(outcome, wantPad ? padLabel(p.name) : keyLabel(p.name)));
        }
        return;
    }
}

} // namespace game
