/*
 * Builds the panel of key bindings for a menu canvas: a row for each action with a name and three
 * cells, then a message line and the reset and close buttons. The cells are handed to the
 * ControlsPanel behaviour by action and column, and a press goes back to it with the same pair.
 * The whole tree is hidden once built, and the behaviour on its root is returned.
 */
#include "game/scenes/ControlsScene.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/ads/BannerRoom.h"
#include "game/menu/ControlsPanel.h"
#include "game/scenes/UiParts.h"

namespace game {

using namespace engine;

namespace {
const Color kGold = Color::rgb8(0xf7, 0xcb, 0x45);
// Rows go down from 235 by 82 and are 70 high. Row 6 is centred at -257 and the message line at
// -329, so an eighth row, at -339, would cover the message.
constexpr float kRowTop = 235, kRowPitch = 82;
// Two keyboard columns, then the pad's. With the widths below, the cells span -240 to 50, 70 to
// 360 and 375 to 675.
constexpr float kCellX[ControlsPanel::kColumns] = {-95, 215, 525};
constexpr float kCellW[ControlsPanel::kColumns] = {290, 290, 300};
} // namespace

ControlsPanel* buildControlsPanel(World& w, GameObject* canvas) {
    GameObject* root = uiFill(w, "ControlsPanel", canvas, {0, 0, 0, 0.7f}, true);
    auto* panel = root->addComponent<ControlsPanel>();
    GameObject* box = uiBox(w, "ControlsBox", root, {0, 0}, {1480, 960});
    auto* back = box->addComponent<UIImage>("sprites/ui/panel_large");
    back->border = {8, 8, 8, 8};

    UIText* title = keyLabel(w, "ControlsTitle", box, "Controls", {0, 405}, {1200, 90}, 56);
    title->font = kPixelFont;
    title->color = kGold;
    keyLabel(w, "ControlsKeyboardHeader", box, "ControlsKeyboard", {(kCellX[0] + kCellX[1]) / 2, 318}, {600, 56}, 30)
        ->color = kGold;
    keyLabel(w, "ControlsGamepadHeader", box, "ControlsGamepad", {kCellX[2], 318}, {300, 56}, 30)->color = kGold;

    // The click handlers hold this Ref and test it at each press, so a press does nothing once the
    // panel is gone.
    Ref<ControlsPanel> self = panel;
    for (size_t a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        // This serves as the object's name and as the label's text key, so each action name needs
        // a text under "Controls" plus that name.
        const std::string name = std::string("Controls") + Bindings::actionName(action);
        const float y = kRowTop - static_cast<float>(a) * kRowPitch;
        keyLabel(w, name + "Label", box, name, {-480, y}, {400, 70}, 34, TextAnchor::MiddleLeft);
        for (int c = 0; c < ControlsPanel::kColumns; ++c) {
            Button* b = uiButton(w, name + std::to_string(c), box, {kCellX[c], y}, {kCellW[c], 70}, "button_small");
            UIText* t = uiLabel(w, name + std::to_string(c) + "Text", b->gameObject(), "", {0, 3},
                                {kCellW[c] - 20, 60}, 30);
            b->onClick([self, action, c] {
                if (ControlsPanel* p = self.get()) p->Choose(action, c);
            });
            panel->cells[a][static_cast<size_t>(c)] = b;
            panel->cellTexts[a][static_cast<size_t>(c)] = t;
        }
    }
    UIText* message = uiLabel(w, "ControlsMessage", box, "", {0, kRowTop - 7 * kRowPitch + 10}, {1380, 60}, 30);
    message->color = kGold;
    panel->message = message;

    Button* reset = uiButton(w, "ControlsReset", box, {-300, -410}, {540, 96});
    keyLabel(w, "ControlsResetText", reset->gameObject(), "ControlsReset", {0, 4}, {510, 80}, 32);
    reset->onClick([self] {
        if (ControlsPanel* p = self.get()) p->ResetToDefaults();
    });
    Button* close = uiButton(w, "ControlsClose", box, {300, -410}, {540, 96});
    keyLabel(w, "ControlsCloseText", close->gameObject(), "ControlsBack", {0, 4}, {510, 80}, 32);
    close->onClick([self] {
        if (ControlsPanel* p = self.get()) p->Close();
    });
    panel->resetButton = reset;
    panel->backButton = close;
    panel->nav = uiFocusPanel(w, box);
    BannerRoom::keep(w, box);
    root->setActive(false);
    return panel;
}

} // namespace game
