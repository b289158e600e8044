#pragma once
// The HUD's menu and pause buttons carry their pressed overlays as parts:
// one for the standard layout and one for the big buttons.
#include "game/names/TemplatePart.h"

namespace game {

enum class HudOverlay : int {
    Standard = 0,
    Big = 1,
};

inline engine::GameObject* overlay(engine::GameObject* button, HudOverlay o) {
    return checkedPart(button, static_cast<int>(o), o == HudOverlay::Standard ? "pressed overlay" : "big pressed overlay");
}

} // namespace game
