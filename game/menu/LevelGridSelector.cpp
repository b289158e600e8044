/*
 * Moves the shared cursor MenuNavigate::currLevelSelected over the grid in answer to the arrow
 * buttons. A level opens when the one before it holds 1 in the store, and a step onto a locked
 * level goes to refused() instead.
 */
#include "game/menu/LevelGridSelector.h"

#include "engine/prefs/PrefStore.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/MenuNavigate.h"

namespace game {

bool LevelGridSelector::passed(int32_t n) {
    return engine::PrefStore::instance().getInt(GameLevelProgress::levelKey(n, GameLevelProgress::match().at.currWorld)) == 1;
}

bool LevelGridSelector::available(int32_t n) { return n == 1 || passed(n - 1); }

void LevelGridSelector::start() { MenuNavigate::currLevelSelected = 1; }

void LevelGridSelector::refused(int32_t n) const {
    // The range keeps slot 36 out: a step right from an unpassed 35 is dropped without a call.
    if (n >= 2 && n <= kLevels && !available(n) && onLocked) onLocked(n);
}

void LevelGridSelector::leftBtn_Clicked() {
    int32_t& c = MenuNavigate::currLevelSelected;
    if (c == 1) c = kBack;
    else if (c >= 3 && available(c - 1)) --c;
    else if (c == 2) c = 1;
    else refused(c - 1);
}

void LevelGridSelector::rightBtn_Clicked() {
    int32_t& c = MenuNavigate::currLevelSelected;
    if (c == kBack) c = 1;
    else if (passed(c)) ++c; // 35 -> 36 needs level 35 passed
    else refused(c + 1);
}

void LevelGridSelector::upBtn_Clicked() {
    int32_t& c = MenuNavigate::currLevelSelected;
    if (c >= 1 && c <= kRow) c = kBack;
    else if (c >= kRow + 2 && available(c - kRow)) c -= kRow; // 36 goes to 29
    else if (c == kRow + 1) c = 1;
    else refused(c - kRow);
}

void LevelGridSelector::downBtn_Clicked() {
    int32_t& c = MenuNavigate::currLevelSelected;
    if (c >= kLevels - kRow + 1 && c <= kLevels) c = kBack;
    else if (c == kBack) c = 1;
    else if (available(c + kRow)) c += kRow;
    else refused(c + kRow);
}

} // namespace game
