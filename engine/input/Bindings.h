#pragma once
// Which physical keys and gamepad buttons work each action the player can
// remap. The platform looks a pressed key up here and feeds the action's
// key (Key::Up, Key::Space, ...) to Input, so the game reads the same keys
// whatever the player chose; scripts and tests feed those keys directly.
//
// Physical keys and buttons are named as the platform names them ("Up",
// "W", "Left Shift"; "a", "dpup", "leftshoulder"). Two actions never share
// a key or a button: a binding that would is refused, naming the action that
// has it. The keys that run the menus and the window are kept out of it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"

namespace engine {

class PrefStore;

enum class Action : uint8_t { Up, Down, Left, Right, Fire, Pause, Menu, Count };
inline constexpr size_t kActions = static_cast<size_t>(Action::Count);

class Bindings {
public:
    static constexpr int kKeySlots = 2;
    // The store key that holds the player's map (a JSON text).
    static constexpr const char* kPrefKey = PrefKeys::kControls;

    static Bindings& instance();

    // Action names as the store and the string tables know them
    // ("Up" ... "Menu"; the tables prefix them with "Controls").
    static const char* actionName(Action a);
    static bool actionFromName(const std::string& name, Action& out);
    // What the game reads for the action.
    static Key keyOf(Action a);
    static PadButton padOf(Action a);
    // Keys and buttons no action can take, and what they do instead
    // ("Back", "Confirm", "Fullscreen"); null when free.
    static const char* reservedKey(const std::string& key);
    static const char* reservedPad(const std::string& button);

    // "" for an empty slot.
    const std::string& key(Action a, int slot) const;
    const std::string& pad(Action a) const;
    // The action a physical key or button works, if any.
    bool actionForKey(const std::string& key, Action& out) const;
    bool actionForPad(const std::string& button, Action& out) const;

    struct Outcome {
        enum class Kind : uint8_t { Bound, Taken, Reserved, Unknown };
        Kind kind = Kind::Bound;
        Action other = Action::Count; // Taken: the action that has it
        const char* reservedFor = nullptr; // Reserved: what the key does
        bool ok() const { return kind == Kind::Bound; }
    };
    // Puts `key` in the action's slot, if no other slot has it.
    Outcome bindKey(Action a, int slot, const std::string& key);
    Outcome bindPad(Action a, const std::string& button);
    void resetToDefaults();
    bool isDefault() const;

    // Reads the player's map from the store; a broken or clashing one is
    // logged and the defaults are used. `save` writes it back.
    void load(const PrefStore& prefs);
    void save(PrefStore& prefs) const;
    std::string toText() const;
    // False (and nothing changed) when the text is not a whole valid map.
    bool fromText(const std::string& text, std::string& why);

    // Counts changes, so the platform and the panel see a new map.
    uint64_t version() const { return version_; }

private:
    Bindings() { resetToDefaults(); }
    std::array<std::array<std::string, kKeySlots>, kActions> keys_;
    std::array<std::string, kActions> pads_;
    uint64_t version_ = 0;
};

} // namespace engine
