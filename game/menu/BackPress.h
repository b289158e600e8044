#pragma once
// The back key's press, once a panel has taken it: one press closes one thing,
// it does not also open what lies beneath (the main menu's exit confirmation).
// The panels of the menu floor and of the main menu above it both take it, so
// it lives here rather than with the main menu.
#include <cstdint>

namespace game {

class BackPress {
public:
    static void take(uint64_t frame) { takenFrame_ = frame; }
    static bool takenOn(uint64_t frame) { return takenFrame_ == frame; }

private:
    // Process-wide: a frame number, never reset between scenes.
    static inline uint64_t takenFrame_ = UINT64_MAX;
};

} // namespace game
