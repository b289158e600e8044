/*
 * Drives the player's tank from stick or axis input and keeps the level's shared grids in step
 * with where it stands. In an unpaused frame, steering first moves the object in world units,
 * judging by the weights of the previous grid step, and gridStep then derives the anchor cell from
 * the new position and refreshes those weights. Anchor, weights and steering permission live in
 * the level's player value, which the steering, the grid work and the ice slide all share. On ice,
 * CheckMovement and MoveEscalator start each other in turn, one cell at a time, and steering stays
 * off until the slide ends.
 */
#include "game/player/PlayerController.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/bonuses/PistoletBonus.h"
#include "game/map/CellCode.h"
#include "game/map/Facing.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Find.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerInput.h"
#include "game/player/WeaponController.h"

namespace game {

using engine::Time;
using engine::Vec3;

namespace {
// The hull is an upright picture.
constexpr float kUp = uprightDegrees(Facing::Up), kLeft = uprightDegrees(Facing::Left),
                kDown = uprightDegrees(Facing::Down), kRight = uprightDegrees(Facing::Right);

// The tank's part of the level's value.
Level::Player& tank() { return LevelScope::level().player; }

// The weight code indexes the raw cell arrays without bounds checks, so gridStep asks this first.
// Larger grids pass too, which is why rows of the live map are stepped by its own column count and
// not by mapWidth.
bool fieldReady() {
    const Level::Field& f = LevelScope::level().field;
    return f.map.rows >= Map::kFieldSize && f.map.cols >= Map::kFieldSize && f.mapFPlayer.rows >= Map::kFieldSize &&
           f.mapFPlayer.cols >= Map::kFieldSize;
}
} // namespace

engine::Animator* PlayerController::animator() const { return gameObject()->getComponent<engine::Animator>(); }

void PlayerController::setMoving(bool on) {
    if (auto* a = animator()) a->setBool("isMoving", on);
}

// Runs from both awake and start. A second run changes nothing the first one set: the flags get
// the same values, and the weight map is replaced only when its shape is wrong, so weights already
// built survive.
void PlayerController::carryOverBonuses() {
    Level::Player& t = tank();
    auto& prefs = engine::PrefStore::instance();
    if (prefs.getInt(engine::PrefKeys::kPistolet) == 1) {
        if (auto* p = findOne<PistoletBonus>(world(), "player tank: no gun bonus to carry over")) p->pistoleteOn = true;
    }
    if (prefs.getInt(engine::PrefKeys::kKorablik) == 1) {
        engine::GameObject* ship = part(gameObject(), PlayerTankPart::Ship);
        engine::GameObject* shipSprite = part(gameObject(), PlayerTankPart::ShipSprite);
        if (ship) {
            if (auto* k = ship->getComponent<KorablikBonus>()) k->korablikOn = true;
            if (auto* c = ship->getComponent<engine::Collider>()) c->setEnabled(true);
        }
        if (shipSprite)
            if (auto* s = shipSprite->getComponent<engine::Sprite>()) s->setEnabled(true);
        // A carried-over ship also shields the tank, so the flag goes up together with the ship's
        // collider and picture.
        invul = true;
    }
    if (t.weightMapPlayer.rows != mapHeight || t.weightMapPlayer.cols != mapWidth)
        t.weightMapPlayer = Grid(mapHeight, mapWidth);
    weapon = gameObject()->getComponent<WeaponController>();
    t.permissionActions = true;
}

void PlayerController::awake() {
    carryOverBonuses();
    listen(PlayerInput::OnPlayerInput, [this](const std::string& b) { PlayerInputReaction(b); });
}

void PlayerController::start() {
    // Cleared first so that a tank without a sound part does not keep the source of an earlier
    // one; the check at the end of start relies on this.
    LevelScope::level().sounds.playerMoveSound = nullptr;
    if (engine::GameObject* s = part(gameObject(), PlayerTankPart::MoveSound)) LevelScope::level().sounds.playerMoveSound = s->getComponent<engine::SoundSource>();
    carryOverBonuses();
    player = gameObject();
    playerSprite = part(gameObject(), PlayerTankPart::Hull);
    if (engine::GameObject* ship = part(gameObject(), PlayerTankPart::Ship)) playerKorablikUp = ship->getComponent<KorablikBonus>();
    playerPistolUp = findOne<PistoletBonus>(world(), "player tank: no gun bonus in the scene");
    const Vec3 p = gameObject()->position();
    // The factor is 1/32, one cell being 32 world units, and the cast drops the fraction: x = 100
    // gives 3.125, so column 3.
    tank().playerX = static_cast<int32_t>(p.x * 0.03125f);
    tank().playerY = static_cast<int32_t>(p.y * 0.03125f);
    if (auto* a = animator()) {
        // Level 1 is switched off before the current level is switched on. In this order a level 1
        // tank still ends with its own flag set.
        a->setBool("isLevel1", false);
        a->setBool("isLevel" + std::to_string(GameLevelProgress::match().playerTankLevel), true);
    }
    joystickController = nullptr;
    if (engine::GameObject* j = findWithTag(world(), Tag::Joystick, "player tank (the keys steer)"))
        joystickController = j->getComponent<Joystick>();
    if (!LevelScope::level().sounds.playerMoveSound) engine::Log::error("player tank: no move sound (tag \"PlayerMove\") in the scene");
    if (!fieldReady()) engine::Log::error("player tank: the map grids are smaller than 26 x 26; the footprint is not written");
}

// At time scale 0 neither the position nor the grids change. The grid step runs even while
// steering is off, because a slide on ice moves the tank and needs its anchor and weights to
// follow.
void PlayerController::update() {
    if (Time::timeScale() == 0) return;
    if (tank().permissionActions) steer();
    gridStep();
}

// The order matters. The old footprint must go while the anchor still points at it, and the new
// one is written only after the weights have recorded the map. The recorded map therefore holds
// the tank's own cells as free, and clearing them at the next step makes them match again, so a
// standing tank causes no weight updates.
void PlayerController::gridStep() {
    Level::Player& t = tank();
    if (!fieldReady()) {
        // Without usable grids the anchor still follows the position, since steering and snapping
        // depend on it.
        trackAnchor();
        return;
    }
    writeFootprint(cell::kFree);
    trackAnchor();
    const bool sameShape = t.weightMapPlayer.rows == mapHeight && t.weightMapPlayer.cols == mapWidth &&
                           t.seenMap.rows == mapHeight && t.seenMap.cols == mapWidth;
    if (weightsBuilt_ && sameShape) updateWeights();
    else rebuildWeights();
    writeFootprint(cell::kPlayer);
}

// Every cell: its weight, and a footprint left behind (a respawn, a slide)
// is cleared, except in the tank's row or column.
void PlayerController::rebuildWeights() {
    Level::Player& t = tank();
    if (t.weightMapPlayer.rows != mapHeight || t.weightMapPlayer.cols != mapWidth) t.weightMapPlayer = Grid(mapHeight, mapWidth);
    t.seenMap = Grid(mapHeight, mapWidth);
    t.playerCells.clear();
    Grid& live = LevelScope::level().field.map;
    for (int r = 0; r < mapHeight; ++r) {
        int32_t* row = &live.cells[static_cast<size_t>(r) * static_cast<size_t>(live.cols)];
        int32_t* out = &t.weightMapPlayer.cells[static_cast<size_t>(r) * static_cast<size_t>(mapWidth)];
        int32_t* seen = &t.seenMap.cells[static_cast<size_t>(r) * static_cast<size_t>(mapWidth)];
        for (int c = 0; c < mapWidth; ++c) {
            const int32_t code = row[c];
            out[c] = blocksPlayer(code) ? kBlocked : kFree;
            if (code == cell::kPlayer) {
                // Clearing after the weight is computed is harmless, as the player's code and the
                // free code both give a free weight. The seen value is taken below, after the
                // clearing, so the next compare finds no change here.
                if (r != t.playerY && c != t.playerX) row[c] = cell::kFree;
                else t.playerCells.push_back(r * mapWidth + c);
            }
            seen[c] = row[c];
        }
    }
    weightsBuilt_ = true;
}

// The same result as rebuildWeights: a cell that reads as the last step saw
// it keeps its weight, and of the footprint cells only those the last step
// kept or new ones can be stale now. Most frames a few rows changed (tanks
// moving), so this is a compare of rows and a handful of cells.
void PlayerController::updateWeights() {
    Level::Player& t = tank();
    Grid& live = LevelScope::level().field.map;
    const size_t width = static_cast<size_t>(mapWidth);
    for (int r = 0; r < mapHeight; ++r) {
        int32_t* row = &live.cells[static_cast<size_t>(r) * static_cast<size_t>(live.cols)];
        int32_t* seen = &t.seenMap.cells[static_cast<size_t>(r) * width];
        // A row whose codes are all unchanged is skipped whole; its weights still hold.
        if (std::memcmp(row, seen, width * sizeof(int32_t)) == 0) continue;
        int32_t* out = &t.weightMapPlayer.cells[static_cast<size_t>(r) * width];
        for (int c = 0; c < mapWidth; ++c) {
            const int32_t code = row[c];
            if (code == seen[c]) continue;
            out[c] = blocksPlayer(code) ? kBlocked : kFree;
            if (code == cell::kPlayer) t.playerCells.push_back(r * mapWidth + c);
            seen[c] = code;
        }
    }
    // Must follow the loop: the sweep needs the newly found player cells in the list, and it
    // corrects the seen map the loop has just written.
    sweepPlayerCells();
}

// The player's codes among the seen cells: the stale ones are cleared (their
// weight is free either way), the rest kept for the next step.
void PlayerController::sweepPlayerCells() {
    // Entries pack row and column into one number: with width 26, 57 is row 2, column 5. The list
    // is compacted in place, kept entries moving to the front, and a cell is listed once because
    // it is added only when its seen code was something else.
    Level::Player& t = tank();
    Grid& live = LevelScope::level().field.map;
    size_t kept = 0;
    for (const int32_t at : t.playerCells) {
        const int r = at / mapWidth, c = at % mapWidth;
        int32_t& cellNow = live.cells[static_cast<size_t>(r) * static_cast<size_t>(live.cols) + static_cast<size_t>(c)];
        if (cellNow != cell::kPlayer) continue; // overwritten since, and seen so
        if (r != t.playerY && c != t.playerX) {
            cellNow = cell::kFree;
            t.seenMap.cells[static_cast<size_t>(at)] = cell::kFree;
            continue;
        }
        t.playerCells[kept++] = at;
    }
    t.playerCells.resize(kept);
}

// The anchor is the upper left of the tank's 2 by 2 cells, with rows counted upwards: anchor row
// 5, column 3 covers rows 5 and 4, columns 3 and 4. Testing two opposite corners covers all four
// cells, and a footprint partly outside is not written at all.
void PlayerController::writeFootprint(int32_t code) {
    Grid& g = LevelScope::level().field.map;
    const int r = tank().playerY, c = tank().playerX;
    if (!g.inside(r, c) || !g.inside(r - 1, c + 1)) return;
    g(r, c) = code;
    g(r, c + 1) = code;
    g(r - 1, c) = code;
    g(r - 1, c + 1) = code;
}

// A cell outside the grid counts as blocked.
bool PlayerController::weightAt(int r, int c) const {
    return tank().weightMapPlayer.inside(r, c) && tank().weightMapPlayer(r, c) != kBlocked;
}

// The two diagonals split the stick's plane into four sectors, and the stronger axis wins once it
// passes 0.2: h = 0.3, v = 0.8 is up. Before a move the other axis is snapped to the anchor, so
// the tank enters a lane squarely.
void PlayerController::steer() {
    Level::Player& t = tank();
    float h = 0, v = 0;
    if (Joystick* j = joystickController.get()) {
        h = j->Horizontal();
        v = j->Vertical();
    } else {
        h = engine::Input::getAxis("Horizontal");
        v = engine::Input::getAxis("Vertical");
    }
    Joystick* j = joystickController.get();
    const char* applied = nullptr;
    if (!freezePlayer) {
        if (v > -h && v > 0.2f && v > h) {
            MoveLeftUnpress();
            MoveUP();
            if (j) j->UpClick();
            applied = "up";
        } else if (v < -0.2f && h < -v && v < h) {
            MoveLeftUnpress();
            MoveDown();
            if (j) j->DownClick();
            applied = "down";
        } else if (h > -v && h > 0.2f && h > v) {
            MoveUPUnpress();
            MoveRight();
            if (j) j->RightClick();
            applied = "right";
        } else if (h < -0.2f && v < -h && v > h) {
            MoveUPUnpress();
            MoveLeft();
            if (j) j->LeftClick();
            applied = "left";
        }
    }
    if (applied) {
        // The anchor cell alone decides whether the tank is on ice, not the other three cells
        // under it.
        const Grid& floor = LevelScope::level().field.mapFPlayer;
        if (floor.inside(t.playerY, t.playerX) && floor(t.playerY, t.playerX) == cell::kIce) {
            direction = applied;
            // The drawn number is the length of the slide in cells, used up one by one in
            // CheckMovement.
            randomEscalator = engine::Random::range(1, 7);
            if (!escalator) startSequence(CheckMovement());
        }
        return;
    }
    // Inside the dead zone or on an exact diagonal nothing changes: the tank
    // stands, but keeps its sound and look until the stick is let go.
    if ((h == 0 && v == 0) || freezePlayer) {
        StopPlaySound();
        setMoving(false);
        if (j) j->UnClickAll();
    }
}

// The hull turns even when the way is shut, so the tank can face a wall. Both cells of the row
// above must be free; failing that, the tank may still climb to its anchor line. With anchor row 5
// the line is y = 160, so at y = 150 it moves on although row 6 is blocked.
void PlayerController::MoveUP() {
    Level::Player& t = tank();
    if (playerSprite) playerSprite->setRotation(kUp);
    const bool open = t.playerY <= 24 && weightAt(t.playerY + 1, t.playerX) && weightAt(t.playerY + 1, t.playerX + 1);
    if (open || gameObject()->position().y < static_cast<float>(t.playerY) * 32.f) MoveUPForCode();
}

void PlayerController::MoveDown() {
    Level::Player& t = tank();
    if (playerSprite) playerSprite->setRotation(kDown);
    // The tank already fills the row below its anchor, so the next row down is two away; the limit
    // of 2 keeps that index at 0 or more.
    const bool open = t.playerY >= 2 && weightAt(t.playerY - 2, t.playerX) && weightAt(t.playerY - 2, t.playerX + 1);
    if (open || gameObject()->position().y > static_cast<float>(t.playerY) * 32.f) MoveDownForCode();
}

void PlayerController::MoveRight() {
    Level::Player& t = tank();
    if (playerSprite) playerSprite->setRotation(kRight);
    // The tank's right half is in column playerX + 1, so the column to test is playerX + 2, at
    // most 25.
    const bool open = t.playerX <= 23 && weightAt(t.playerY, t.playerX + 2) && weightAt(t.playerY - 1, t.playerX + 2);
    if (open || gameObject()->position().x < static_cast<float>(t.playerX) * 32.f) MoveRightForCode();
}

void PlayerController::MoveLeft() {
    Level::Player& t = tank();
    if (playerSprite) playerSprite->setRotation(kLeft);
    const bool open = t.playerX >= 1 && weightAt(t.playerY, t.playerX - 1) && weightAt(t.playerY - 1, t.playerX - 1);
    if (open || gameObject()->position().x > static_cast<float>(t.playerX) * 32.f) MoveLeftForCode();
}

// The snap to the column comes first because it may stop the sound and the moving look, which the
// last two calls turn on again. The other three directions follow the same order.
void PlayerController::MoveUPForCode() {
    MoveRightUnpress();
    gameObject()->translate({0, kSpeed * Time::deltaTime(), 0});
    playSoundMove();
    setMoving(true);
}

void PlayerController::MoveDownForCode() {
    MoveRightUnpress();
    gameObject()->translate({0, -kSpeed * Time::deltaTime(), 0});
    playSoundMove();
    setMoving(true);
}

void PlayerController::MoveRightForCode() {
    MoveUPUnpress();
    gameObject()->translate({kSpeed * Time::deltaTime(), 0, 0});
    playSoundMove();
    setMoving(true);
}

void PlayerController::MoveLeftForCode() {
    MoveDownUnpress();
    gameObject()->translate({-kSpeed * Time::deltaTime(), 0, 0});
    playSoundMove();
    setMoving(true);
}

// Puts the tank on its anchor row, ready for a sideways move: with anchor row 5, y = 150 becomes
// 160. A tank exactly on a multiple of 32 is left alone, so its sound and look are not
// interrupted.
void PlayerController::MoveUPUnpress() {
    const Vec3 p = gameObject()->position();
    if (std::fmod(p.y, 32.f) != 0) {
        gameObject()->setPosition({p.x, static_cast<float>(tank().playerY) * 32.f, 0});
        StopPlaySound();
        setMoving(false);
    }
}

void PlayerController::MoveDownUnpress() { MoveUPUnpress(); }

void PlayerController::MoveRightUnpress() {
    const Vec3 p = gameObject()->position();
    if (std::fmod(p.x, 32.f) != 0) {
        gameObject()->setPosition({static_cast<float>(tank().playerX) * 32.f, p.y, 0});
        StopPlaySound();
        setMoving(false);
    }
}

void PlayerController::MoveLeftUnpress() {
    if (tank().playerX == 0) return;
    MoveRightUnpress();
}

// The thresholds leave a gap so the anchor does not flicker around mid-cell. From column 2 (x =
// 64) it becomes 3 once x passes 81, but going back it returns to 2 only below x = 111 - 32 + 0,
// that is 79. Each axis moves by at most one cell a call.
void PlayerController::trackAnchor() {
    Level::Player& t = tank();
    const Vec3 p = gameObject()->position();
    if (t.playerX <= 23 && p.x - static_cast<float>(t.playerX) * 32.f > 17) ++t.playerX;
    if (t.playerX >= 1 && static_cast<int32_t>(p.x / 32.f) < t.playerX && std::fmod(p.x, 32.f) < 15) --t.playerX;
    if (t.playerY <= 24 && p.y - static_cast<float>(t.playerY) * 32.f > 17) ++t.playerY;
    if (t.playerY >= 2 && static_cast<int32_t>(p.y / 32.f) < t.playerY && std::fmod(p.y, 32.f) < 15) --t.playerY;
}

// Decides one cell of a slide. It tests the two cells just ahead of the footprint, then aims at
// the anchor's neighbour: going down from row 5 it tests row 3 and targets row 4. The floor is not
// looked at again, so a count of 3 slides three cells unless something blocks the way or the
// limits end it.
engine::Sequence PlayerController::CheckMovement() {
    Level::Player& t = tank();
    escalator = true;
    bool pass = false;
    int tr = t.playerY, tc = t.playerX;
    auto freeCell = [&t](int r, int c) { return t.weightMapPlayer.inside(r, c) && t.weightMapPlayer(r, c) == kFree; };
    if (direction == "up") {
        pass = t.playerY + 1 <= 25 && t.playerX + 1 <= 24 && freeCell(t.playerY + 1, t.playerX) &&
               freeCell(t.playerY + 1, t.playerX + 1);
        tr = t.playerY + 1;
    } else if (direction == "down") {
        pass = t.playerY - 2 >= 1 && t.playerX + 1 <= 24 && freeCell(t.playerY - 2, t.playerX) &&
               freeCell(t.playerY - 2, t.playerX + 1);
        tr = t.playerY - 1;
    } else if (direction == "right") {
        pass = t.playerY - 1 >= 1 && t.playerX + 2 <= 24 && freeCell(t.playerY, t.playerX + 2) &&
               freeCell(t.playerY - 1, t.playerX + 2);
        tc = t.playerX + 1;
    } else if (direction == "left") {
        pass = t.playerX - 1 >= 0 && t.playerY - 1 >= 1 && freeCell(t.playerY, t.playerX - 1) &&
               freeCell(t.playerY - 1, t.playerX - 1);
        tc = t.playerX - 1;
    }
    if (pass) {
        startSequence(MoveEscalator({static_cast<float>(tc) * 32.f, static_cast<float>(tr) * 32.f, 0}));
        // Steering stays off during the slide, while the escalator flag stays on; together they
        // tell a slide from other times when control is withheld.
        t.permissionActions = false;
        --randomEscalator;
    } else {
        randomEscalator = 0;
        escalator = false;
        t.permissionActions = true;
    }
    // This wait is the only suspension in the body and is what makes it a coroutine.
    co_await engine::nextFrame();
}

// Moves at driving speed, so a cell of 32 units takes a quarter of a second. The last step is cut
// to land exactly on the target, which leaves positions at whole multiples of 32 and lets the
// distance test end the loop.
engine::Sequence PlayerController::MoveEscalator(Vec3 coordDirection) {
    for (;;) {
        const Vec3 p = gameObject()->position();
        const Vec3 d = coordDirection - p;
        const float dist2 = d.sqrMagnitude();
        if (dist2 < 1e-10f) break;
        const float dist = std::sqrt(dist2);
        const float step = kSpeed * Time::deltaTime();
        gameObject()->setPosition(step >= dist ? coordDirection : p + d * (step / dist));
        co_await engine::nextFrame();
    }
    // The wait gives the grid step time to bring anchor and weights up to the arrival point before
    // the next cell is judged.
    co_await engine::nextFrame();
    if (randomEscalator > 0) {
        startSequence(CheckMovement());
    } else {
        escalator = false;
        tank().permissionActions = true;
    }
}

// Firing is ignored while control is withheld, except during a slide on ice, when the tank can
// shoot but not steer.
void PlayerController::PlayerInputReaction(const std::string& inputButton) {
    if (!tank().permissionActions && !escalator) return;
    if ((inputButton == "Fire1" || inputButton == "Fire2") && weapon) weapon->Fire();
}

// The flag limits play to the change from standing to moving, though moves call this every frame.
// It is set even without a sound source, so the pairing with StopPlaySound holds either way.
void PlayerController::playSoundMove() {
    if (playing) return;
    if (engine::SoundSource* s = LevelScope::level().sounds.playerMoveSound.get()) s->play();
    playing = true;
}

void PlayerController::StopPlaySound() {
    if (!playing) return;
    if (engine::SoundSource* s = LevelScope::level().sounds.playerMoveSound.get()) s->pause();
    playing = false;
}

} // namespace game
