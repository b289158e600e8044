#pragma once
// The editor's two choosers, each a panel over the screen with its own keys:
// the enemies (one of the 35 roster lines of a world as shipped, or the
// twenty tanks set one by one) and the shipped level to start from (any
// level the player has opened on a world's grid). Escape or Back closes
// either, as it closes every panel.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/editor/EditorLevel.h"

namespace engine {
class UIImage;
class UIText;
}

namespace game {

class EditorScreen;

// Fills "{0}" (and "{1}") of a table's text.
std::string filled(std::string text, const std::string& a, const std::string& b = {});

class RosterChooser : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<EditorScreen> editor;
    engine::Ref<engine::UIText> worldText, lineText, caption;
    std::vector<engine::Ref<engine::UIImage>> slotIcons; // 20, the order the tanks come in

    void Open();
    void Close();
    void StepWorld(int by);
    void StepLine(int by);
    // Slot 0..19 to the next grade (4 goes round to 1): the roster is then the player's own.
    void CycleSlot(int slot);

    void update() override;

private:
    void takeShipped();
    void refresh();
    int world_ = 1, line_ = 1;
};

class LevelChooser : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<EditorScreen> editor;
    engine::Ref<engine::UIText> worldText, levelText;

    // Level n of world w has been opened on its grid: the first, or one
    // after a won level.
    static bool opened(int world, int level);

    void Open();
    void Close();
    void StepWorld(int by);
    void StepLevel(int by); // over the opened levels only
    // Starts the editor's level from the chosen one (one undo step) and closes.
    void Take();

    void update() override;

private:
    void refresh();
    int world_ = 1, level_ = 1;
};

} // namespace game
