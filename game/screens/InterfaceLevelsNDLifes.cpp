#include "game/screens/InterfaceLevelsNDLifes.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/MenuNavigate.h"

namespace game {

void InterfaceLevelsNDLifes::fixedUpdate() { refresh(); }

// Also every frame: while time stands still (the offer of one more life after
// the last one is lost) no physics step comes, and the counter would still
// show the life just lost.
void InterfaceLevelsNDLifes::update() { refresh(); }

void InterfaceLevelsNDLifes::refresh() {
    // -1 marks a game that is over; the player has simply no lives left.
    if (PlayerLifes) PlayerLifes->text = std::to_string(std::max(0, GameLevelProgress::match().livesShown()));
    if (CurrentLevel) CurrentLevel->text = std::to_string(GameLevelProgress::match().at.currLevel);
}

void InterfaceLevelsNDLifes::playLevel(int32_t level) {
    if (level < 1 || level > kLevels) {
        engine::Log::error("level button: " + std::to_string(level) + " is not a level of a world (1.." +
                           std::to_string(kLevels) + ")");
        return;
    }
    MenuNavigate* menu = ButtonClicked.get();
    if (!menu) {
        engine::Log::error("level button: no menu to restart the level with");
        return;
    }
    GameLevelProgress::match().levelChosen(level);
    menu->PlayAgainThisLevelYesButton();
}

} // namespace game
