/*
 * Keeps the player's map from actions to physical key and button names, in tables indexed by the
 * action's number, and searches them to find what a pressed key works. A single change passes the
 * checks for range, reserved names and clashes before it is written. A stored text is first read
 * into a separate map, checked as a whole and only then copied in. Changes raise version_, which
 * is how others notice them. Loading begins with the defaults, so a refused text leaves a working
 * map.
 */
#include "engine/input/Bindings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

namespace {

// Row i in each of these tables belongs to the action with value i, so a change to the order of
// Action must be made in all of them. The asserts catch a missing row, not a swapped one. The
// names are also the keys of the stored JSON: after a rename, old texts no longer match and that
// action falls back to its defaults.
constexpr const char* kNames[] = {"Up", "Down", "Left", "Right", "Fire", "Pause", "Menu"};
static_assert(std::size(kNames) == kActions);
constexpr Key kKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::P, Key::M};
constexpr PadButton kPads[] = {PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight,
                               PadButton::South,  PadButton::Start,    PadButton::North};

// An empty string in keys marks a slot with nothing bound.
struct Defaults {
    const char* keys[Bindings::kKeySlots];
    const char* pad;
};
constexpr Defaults kDefaults[] = {
    {{"Up", "W"}, "dpup"},   {{"Down", "S"}, "dpdown"}, {{"Left", "A"}, "dpleft"}, {{"Right", "D"}, "dpright"},
    {{"Space", ""}, "a"},    {{"P", ""}, "start"},      {{"M", ""}, "y"},
};
static_assert(std::size(kDefaults) == kActions);

size_t at(Action a) { return static_cast<size_t>(a); }

} // namespace

Bindings& Bindings::instance() {
    static Bindings b;
    return b;
}

// Action::Count and anything above it give "?" instead of reading past the table.
const char* Bindings::actionName(Action a) { return at(a) < kActions ? kNames[at(a)] : "?"; }

// Matches exactly, case included; out is left untouched when the result is false.
bool Bindings::actionFromName(const std::string& name, Action& out) {
    for (size_t i = 0; i < kActions; ++i)
        if (name == kNames[i]) {
            out = static_cast<Action>(i);
            return true;
        }
    return false;
}

// No range check here or in padOf: the action must be below Action::Count.
Key Bindings::keyOf(Action a) { return kKeys[at(a)]; }
PadButton Bindings::padOf(Action a) { return kPads[at(a)]; }

const char* Bindings::reservedKey(const std::string& key) {
    if (key == "Escape" || key == "AC Back") return "Back";
    if (key == "Return") return "Confirm";
    if (key == "F11") return "Fullscreen";
    return nullptr;
}

const char* Bindings::reservedPad(const std::string& button) { return button == "back" ? "Back" : nullptr; }

// The caller must pass a real action and a slot from 0 to kKeySlots - 1. The reference points into
// the live map, so its text changes with the next rebind of that slot.
const std::string& Bindings::key(Action a, int slot) const { return keys_[at(a)][static_cast<size_t>(slot)]; }
const std::string& Bindings::pad(Action a) const { return pads_[at(a)]; }

bool Bindings::actionForKey(const std::string& key, Action& out) const {
    // Without this an empty name would match the first unused slot; with the defaults that is
    // Fire's second one.
    if (key.empty()) return false;
    for (size_t i = 0; i < kActions; ++i)
        for (const std::string& k : keys_[i])
            if (k == key) {
                out = static_cast<Action>(i);
                return true;
            }
    return false;
}

bool Bindings::actionForPad(const std::string& button, Action& out) const {
    // A stored map may leave an action without a button, and an empty name must not find it.
    if (button.empty()) return false;
    for (size_t i = 0; i < kActions; ++i)
        if (pads_[i] == button) {
            out = static_cast<Action>(i);
            return true;
        }
    return false;
}

// The map changes only on the last path, and each refusal says why in the Outcome. An empty key is
// refused, so this cannot be used to clear a slot.
Bindings::Outcome Bindings::bindKey(Action a, int slot, const std::string& key) {
    Outcome o;
    if (at(a) >= kActions || slot < 0 || slot >= kKeySlots || key.empty()) {
        Log::error("key binding refused: action " + std::to_string(at(a)) + ", slot " + std::to_string(slot) +
                   ", key \"" + key + "\"");
        o.kind = Outcome::Kind::Unknown;
        return o;
    }
    if (const char* r = reservedKey(key)) {
        o.kind = Outcome::Kind::Reserved;
        o.reservedFor = r;
        return o;
    }
    std::string& mine = keys_[at(a)][static_cast<size_t>(slot)];
    // Binding what the slot already holds counts as Bound and leaves version_ alone. This must
    // come before the search below, which would find the slot itself and answer Taken. With the
    // defaults, "W" for Up's first slot does answer Taken, with Up as the other action.
    if (mine == key) return o;
    Action other;
    if (actionForKey(key, other)) {
        // The action's own other slot counts too: one key, one place.
        o.kind = Outcome::Kind::Taken;
        o.other = other;
        return o;
    }
    mine = key;
    ++version_;
    return o;
}

Bindings::Outcome Bindings::bindPad(Action a, const std::string& button) {
    Outcome o;
    if (at(a) >= kActions || button.empty()) {
        Log::error("pad binding refused: action " + std::to_string(at(a)) + ", button \"" + button + "\"");
        o.kind = Outcome::Kind::Unknown;
        return o;
    }
    if (const char* r = reservedPad(button)) {
        o.kind = Outcome::Kind::Reserved;
        o.reservedFor = r;
        return o;
    }
    // As with keys, the same button again is a success without a change and has to be tested
    // before the clash. With the defaults, giving Pause the button "a" ends in Taken, with Fire as
    // the other action.
    if (pads_[at(a)] == button) return o;
    Action other;
    if (actionForPad(button, other)) {
        o.kind = Outcome::Kind::Taken;
        o.other = other;
        return o;
    }
    pads_[at(a)] = button;
    ++version_;
    return o;
}

void Bindings::resetToDefaults() {
    for (size_t i = 0; i < kActions; ++i) {
        for (size_t s = 0; s < kKeySlots; ++s) keys_[i][s] = kDefaults[i].keys[s];
        pads_[i] = kDefaults[i].pad;
    }
    // Raised even when the map already held the defaults.
    ++version_;
}

// Compares slot by slot, so the default keys in swapped slots do not count as the defaults.
bool Bindings::isDefault() const {
    for (size_t i = 0; i < kActions; ++i) {
        for (size_t s = 0; s < kKeySlots; ++s)
            if (keys_[i][s] != kDefaults[i].keys[s]) return false;
        if (pads_[i] != kDefaults[i].pad) return false;
    }
    return true;
}

// The ordered type keeps insertion order, so actions appear in the order of Action:
// {"keys":{"Up":["Up","W"],...},"pad":{"Up":"dpup",...}}.
std::string Bindings::toText() const {
    nlohmann::ordered_json j;
    for (size_t i = 0; i < kActions; ++i) {
        j["keys"][kNames[i]] = keys_[i];
        j["pad"][kNames[i]] = pads_[i];
    }
    return j.dump();
}

bool Bindings::fromText(const std::string& text, std::string& why) {
    // The false turns exceptions off: broken text comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Start from the defaults: an action the text leaves out keeps its own.
    Bindings next;
    const auto keys = j.find("keys");
    const auto pads = j.find("pad");
    for (size_t i = 0; i < kActions; ++i) {
        if (keys != j.end() && keys->is_object() && keys->contains(kNames[i])) {
            const auto& list = (*keys)[kNames[i]];
            // The list must have exactly kKeySlots entries; an unused slot is written as "", not
            // left out.
            if (!list.is_array() || list.size() != kKeySlots) {
                why = std::string("keys of ") + kNames[i] + " are not a list of " + std::to_string(kKeySlots);
                return false;
            }
            for (size_t s = 0; s < kKeySlots; ++s) {
                if (!list[s].is_string()) {
                    why = std::string("a key of ") + kNames[i] + " is not a name";
                    return false;
                }
                next.keys_[i][s] = list[s].get<std::string>();
            }
        }
        if (pads != j.end() && pads->is_object() && pads->contains(kNames[i])) {
            const auto& b = (*pads)[kNames[i]];
            if (!b.is_string()) {
                why = std::string("the pad button of ") + kNames[i] + " is not a name";
                return false;
            }
            next.pads_[i] = b.get<std::string>();
        }
    }
    // No key or button twice, none of the kept ones.
    for (size_t i = 0; i < kActions; ++i) {
        for (size_t s = 0; s < kKeySlots; ++s) {
            const std::string& k = next.keys_[i][s];
            if (k.empty()) continue;
            if (reservedKey(k)) {
                why = "\"" + k + "\" is kept for the menus";
                return false;
            }
            // Defaults kept for actions the text leaves out take part too. A text that only gives
            // Fire the keys ["W", ""] is refused, since Up still has "W" in its second slot.
            for (size_t i2 = 0; i2 < kActions; ++i2)
                for (size_t s2 = 0; s2 < kKeySlots; ++s2)
                    if ((i2 != i || s2 != s) && next.keys_[i2][s2] == k) {
                        why = "\"" + k + "\" works both " + kNames[i] + " and " + kNames[i2];
                        return false;
                    }
        }
        const std::string& b = next.pads_[i];
        if (b.empty()) continue;
        if (reservedPad(b)) {
            why = "\"" + b + "\" is kept for the menus";
            return false;
        }
        for (size_t i2 = 0; i2 < kActions; ++i2)
            if (i2 != i && next.pads_[i2] == b) {
                why = "\"" + b + "\" works both " + kNames[i] + " and " + kNames[i2];
                return false;
            }
    }
    // Reached only when everything passed, so a refusal leaves the current map whole. The count of
    // next is not taken over: this object's own must go on rising for those who compare it.
    keys_ = next.keys_;
    pads_ = next.pads_;
    ++version_;
    return true;
}

void Bindings::load(const PrefStore& prefs) {
    resetToDefaults();
    const std::string text = prefs.getString(kPrefKey);
    if (text.empty()) return;
    std::string why;
    if (!fromText(text, why)) Log::error(std::string("controls in the store refused (") + why + "): the defaults instead");
}

void Bindings::save(PrefStore& prefs) const {
    // A default map is stored as no entry at all, so a player who changed nothing follows
    // kDefaults if that table changes.
    if (isDefault()) prefs.deleteKey(kPrefKey);
    else prefs.setString(kPrefKey, toText());
}

} // namespace engine
