#pragma once
// The controls panel: each action the player can remap in a row, with its two
// keys and its gamepad button. Choosing a box (by keyboard, pad, mouse or
// finger) waits for the next key or button, which then works that action;
// one that another action has is refused, and the line under the rows names
// that action. Escape or Back cancels the wait, or closes the panel; "reset"
// brings the defaults back. Every change is in the store by the end of its
// frame.
//
// Reached from the main menu and the in-game menu; `onClose` shows what the
// panel covered.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Bindings.h"

namespace engine {
class Button;
class FocusNavigation;
class UIText;
}

namespace game {

class ControlsPanel : public engine::Behaviour {
public:
    static constexpr int kColumns = engine::Bindings::kKeySlots + 1; // the keys, then the pad
    static constexpr int kPadColumn = engine::Bindings::kKeySlots;

    std::array<std::array<engine::Ref<engine::Button>, kColumns>, engine::kActions> cells;
    std::array<std::array<engine::Ref<engine::UIText>, kColumns>, engine::kActions> cellTexts;
    engine::Ref<engine::UIText> message;
    engine::Ref<engine::FocusNavigation> nav;
    engine::Ref<engine::Button> resetButton, backButton;
    std::function<void()> onClose;

    void Open();
    void Close();
    void ResetToDefaults();
    // Waits for the key (column 0, 1) or pad button (column 2) of `action`.
    void Choose(engine::Action action, int column);

    bool waiting() const { return waiting_; }
    // The panel is up, or the back press that closed it is still held: the
    // menus beneath leave the keys alone (a key being bound is no order).
    static bool takesKeys();
    static bool isOpen();

    // What the player reads for a key or button name ("↑" for "Up", "A" for "a").
    static std::string keyLabel(const std::string& key);
    static std::string padLabel(const std::string& button);
    // The message a binding's outcome shows ("" when it went through).
    static std::string refusal(const engine::Bindings::Outcome& o, const std::string& shown);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void refresh();
    void stopWaiting();
    void say(const std::string& text);
    bool waiting_ = false;
    engine::Action action_ = engine::Action::Up;
    int column_ = 0;
    uint64_t waitFrom_ = 0;
};

} // namespace game
