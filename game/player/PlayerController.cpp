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

void PlayerController::carryOverBonuses() {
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
        invul = true;
    }
    if (weightMapPlayer.rows != mapHeight || weightMapPlayer.cols != mapWidth)
        weightMapPlayer = Grid(mapHeight, mapWidth);
    weapon = gameObject()->getComponent<WeaponController>();
    permissionActions = true;
}

void PlayerController::awake() {
    carryOverBonuses();
    listen(PlayerInput::OnPlayerInput, [this](const std::string& b) { PlayerInputReaction(b); });
}

void PlayerController::start() {
    playerMoveSound = nullptr;
    if (engine::GameObject* s = part(gameObject(), PlayerTankPart::MoveSound)) playerMoveSound = s->getComponent<engine::SoundSource>();
    carryOverBonuses();
    player = gameObject();
    playerSprite = part(gameObject(), PlayerTankPart::Hull);
    if (engine::GameObject* ship = part(gameObject(), PlayerTankPart::Ship)) playerKorablikUp = ship->getComponent<KorablikBonus>();
    playerPistolUp = findOne<PistoletBonus>(world(), "player tank: no gun bonus in the scene");
    const Vec3 p = gameObject()->position();
    playerX = static_cast<int32_t>(p.x * 0.03125f);
    playerY = static_cast<int32_t>(p.y * 0.03125f);
    if (auto* a = animator()) {
        a->setBool("isLevel1", false);
        a->setBool("isLevel" + std::to_string(GameLevelProgress::match().playerTankLevel), true);
    }
    joystickController = nullptr;
    if (engine::GameObject* j = findWithTag(world(), Tag::Joystick, "player tank (the keys steer)"))
        joystickController = j->getComponent<Joystick>();
    if (!playerMoveSound) engine::Log::error("player tank: no move sound (tag \"PlayerMove\") in the scene");
    if (!fieldReady()) engine::Log::error("player tank: the map grids are smaller than 26 x 26; the footprint is not written");
}

void PlayerController::update() {
    if (Time::timeScale() == 0) return;
    if (permissionActions) steer();
    gridStep();
}

void PlayerController::gridStep() {
    if (!fieldReady()) {
        trackAnchor();
        return;
    }
    writeFootprint(cell::kFree);
    trackAnchor();
    const bool sameShape = weightMapPlayer.rows == mapHeight && weightMapPlayer.cols == mapWidth &&
                           seenMap_.rows == mapHeight && seenMap_.cols == mapWidth;
    if (weightsBuilt_ && sameShape) updateWeights();
    else rebuildWeights();
    writeFootprint(cell::kPlayer);
}

// Every cell: its weight, and a footprint left behind (a respawn, a slide)
// is cleared, except in the tank's row or column.
void PlayerController::rebuildWeights() {
    if (weightMapPlayer.rows != mapHeight || weightMapPlayer.cols != mapWidth) weightMapPlayer = Grid(mapHeight, mapWidth);
    seenMap_ = Grid(mapHeight, mapWidth);
    playerCells_.clear();
    Grid& live = LevelScope::level().field.map;
    for (int r = 0; r < mapHeight; ++r) {
        int32_t* row = &live.cells[static_cast<size_t>(r) * static_cast<size_t>(live.cols)];
        int32_t* out = &weightMapPlayer.cells[static_cast<size_t>(r) * static_cast<size_t>(mapWidth)];
        int32_t* seen = &seenMap_.cells[static_cast<size_t>(r) * static_cast<size_t>(mapWidth)];
        for (int c = 0; c < mapWidth; ++c) {
            const int32_t code = row[c];
            out[c] = blocksPlayer(code) ? kBlocked : kFree;
            if (code == cell::kPlayer) {
                if (r != playerY && c != playerX) row[c] = cell::kFree;
                else playerCells_.push_back(r * mapWidth + c);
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
    Grid& live = LevelScope::level().field.map;
    const size_t width = static_cast<size_t>(mapWidth);
    for (int r = 0; r < mapHeight; ++r) {
        int32_t* row = &live.cells[static_cast<size_t>(r) * static_cast<size_t>(live.cols)];
        int32_t* seen = &seenMap_.cells[static_cast<size_t>(r) * width];
        if (std::memcmp(row, seen, width * sizeof(int32_t)) == 0) continue;
        int32_t* out = &weightMapPlayer.cells[static_cast<size_t>(r) * width];
        for (int c = 0; c < mapWidth; ++c) {
            const int32_t code = row[c];
            if (code == seen[c]) continue;
            out[c] = blocksPlayer(code) ? kBlocked : kFree;
            if (code == cell::kPlayer) playerCells_.push_back(r * mapWidth + c);
            seen[c] = code;
        }
    }
    sweepPlayerCells();
}

// The player's codes among the seen cells: the stale ones are cleared (their
// weight is free either way), the rest kept for the next step.
void PlayerController::sweepPlayerCells() {
    Grid& live = LevelScope::level().field.map;
    size_t kept = 0;
    for (const int32_t at : playerCells_) {
        const int r = at / mapWidth, c = at % mapWidth;
        int32_t& cellNow = live.cells[static_cast<size_t>(r) * static_cast<size_t>(live.cols) + static_cast<size_t>(c)];
        if (cellNow != cell::kPlayer) continue; // overwritten since, and seen so
        if (r != playerY && c != playerX) {
            cellNow = cell::kFree;
            seenMap_.cells[static_cast<size_t>(at)] = cell::kFree;
            continue;
        }
        playerCells_[kept++] = at;
    }
    playerCells_.resize(kept);
}

void PlayerController::writeFootprint(int32_t code) {
    Grid& g = LevelScope::level().field.map;
    const int r = playerY, c = playerX;
    if (!g.inside(r, c) || !g.inside(r - 1, c + 1)) return;
    g(r, c) = code;
    g(r, c + 1) = code;
    g(r - 1, c) = code;
    g(r - 1, c + 1) = code;
}

bool PlayerController::weightAt(int r, int c) const {
    return weightMapPlayer.inside(r, c) && weightMapPlayer(r, c) != kBlocked;
}

void PlayerController::steer() {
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
        const Grid& floor = LevelScope::level().field.mapFPlayer;
        if (floor.inside(playerY, playerX) && floor(playerY, playerX) == cell::kIce) {
            direction = applied;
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

void PlayerController::MoveUP() {
    if (playerSprite) playerSprite->setRotation(kUp);
    const bool open = playerY <= 24 && weightAt(playerY + 1, playerX) && weightAt(playerY + 1, playerX + 1);
    if (open || gameObject()->position().y < static_cast<float>(playerY) * 32.f) MoveUPForCode();
}

void PlayerController::MoveDown() {
    if (playerSprite) playerSprite->setRotation(kDown);
    const bool open = playerY >= 2 && weightAt(playerY - 2, playerX) && weightAt(playerY - 2, playerX + 1);
    if (open || gameObject()->position().y > static_cast<float>(playerY) * 32.f) MoveDownForCode();
}

void PlayerController::MoveRight() {
    if (playerSprite) playerSprite->setRotation(kRight);
    const bool open = playerX <= 23 && weightAt(playerY, playerX + 2) && weightAt(playerY - 1, playerX + 2);
    if (open || gameObject()->position().x < static_cast<float>(playerX) * 32.f) MoveRightForCode();
}

void PlayerController::MoveLeft() {
    if (playerSprite) playerSprite->setRotation(kLeft);
    const bool open = playerX >= 1 && weightAt(playerY, playerX - 1) && weightAt(playerY - 1, playerX - 1);
    if (open || gameObject()->position().x > static_cast<float>(playerX) * 32.f) MoveLeftForCode();
}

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

void PlayerController::MoveUPUnpress() {
    const Vec3 p = gameObject()->position();
    if (std::fmod(p.y, 32.f) != 0) {
        gameObject()->setPosition({p.x, static_cast<float>(playerY) * 32.f, 0});
        StopPlaySound();
        setMoving(false);
    }
}

void PlayerController::MoveDownUnpress() { MoveUPUnpress(); }

void PlayerController::MoveRightUnpress() {
    const Vec3 p = gameObject()->position();
    if (std::fmod(p.x, 32.f) != 0) {
        gameObject()->setPosition({static_cast<float>(playerX) * 32.f, p.y, 0});
        StopPlaySound();
        setMoving(false);
    }
}

void PlayerController::MoveLeftUnpress() {
    if (playerX == 0) return;
    MoveRightUnpress();
}

void PlayerController::trackAnchor() {
    const Vec3 p = gameObject()->position();
    if (playerX <= 23 && p.x - static_cast<float>(playerX) * 32.f > 17) ++playerX;
    if (playerX >= 1 && static_cast<int32_t>(p.x / 32.f) < playerX && std::fmod(p.x, 32.f) < 15) --playerX;
    if (playerY <= 24 && p.y - static_cast<float>(playerY) * 32.f > 17) ++playerY;
    if (playerY >= 2 && static_cast<int32_t>(p.y / 32.f) < playerY && std::fmod(p.y, 32.f) < 15) --playerY;
}

engine::Sequence PlayerController::CheckMovement() {
    escalator = true;
    bool pass = false;
    int tr = playerY, tc = playerX;
    auto freeCell = [](int r, int c) { return weightMapPlayer.inside(r, c) && weightMapPlayer(r, c) == kFree; };
    if (direction == "up") {
        pass = playerY + 1 <= 25 && playerX + 1 <= 24 && freeCell(playerY + 1, playerX) &&
               freeCell(playerY + 1, playerX + 1);
        tr = playerY + 1;
    } else if (direction == "down") {
        pass = playerY - 2 >= 1 && playerX + 1 <= 24 && freeCell(playerY - 2, playerX) &&
               freeCell(playerY - 2, playerX + 1);
        tr = playerY - 1;
    } else if (direction == "right") {
        pass = playerY - 1 >= 1 && playerX + 2 <= 24 && freeCell(playerY, playerX + 2) &&
               freeCell(playerY - 1, playerX + 2);
        tc = playerX + 1;
    } else if (direction == "left") {
        pass = playerX - 1 >= 0 && playerY - 1 >= 1 && freeCell(playerY, playerX - 1) &&
               freeCell(playerY - 1, playerX - 1);
        tc = playerX - 1;
    }
    if (pass) {
        startSequence(MoveEscalator({static_cast<float>(tc) * 32.f, static_cast<float>(tr) * 32.f, 0}));
        permissionActions = false;
        --randomEscalator;
    } else {
        randomEscalator = 0;
        escalator = false;
        permissionActions = true;
    }
    co_await engine::nextFrame();
}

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
    co_await engine::nextFrame();
    if (randomEscalator > 0) {
        startSequence(CheckMovement());
    } else {
        escalator = false;
        permissionActions = true;
    }
}

void PlayerController::PlayerInputReaction(const std::string& inputButton) {
    if (!permissionActions && !escalator) return;
    if ((inputButton == "Fire1" || inputButton == "Fire2") && weapon) weapon->Fire();
}

void PlayerController::playSoundMove() {
    if (playing) return;
    if (engine::SoundSource* s = playerMoveSound.get()) s->play();
    playing = true;
}

void PlayerController::StopPlaySound() {
    if (!playing) return;
    if (engine::SoundSource* s = playerMoveSound.get()) s->pause();
    playing = false;
}

} // namespace game
