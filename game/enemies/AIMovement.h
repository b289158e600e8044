#pragma once
// The behaviour of every enemy tank: what it wants (roam, hunt the player,
// attack the base), random roaming cell by cell, the hunt over the weight
// map, firing its one bullet, the armour tint and its invulnerability.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "game/names/Grid.h"
#include "game/map/Facing.h"

namespace engine {
class Sprite;
}

namespace game {

class AIMovement : public engine::Behaviour {
public:
    enum states { random = 0, targetPlayer = 1, targetBase = 2 };

    std::string asdf = "WeightMarker"; // template of one debug marker
    float speedAI = 32;                // drives dt * 4 * speedAI units a frame
    bool check = false;                // show each plan's weight map
    engine::Ref<engine::GameObject> player;
    int tX = 0, tY = 0;
    int startPosX = 0, startPosY = 0;
    engine::GameObject* gun = nullptr;    // where the bullet leaves (a child of the body)
    std::string bulletTemplate = "Bullet";
    engine::Ref<engine::GameObject> bulletInUse;
    engine::GameObject* AISprite = nullptr; // part 0: its rotation is the facing
    engine::Sprite* thisColor = nullptr;
    // While set, the player's bullets do not hurt this enemy (first second,
    // shield, carried ship).
    bool invul = false;
    std::string forRandom = "top";
    int randomCounter = 4;
    float randFloat = 0;
    bool permissionFire = true;
    int changeState = 0;
    states AIState = random;



    void awake() override;
    void start() override;

    void ChangeColor();
    void randomInt();
    void RandomMovement();
    void RandWaterMove() { randomInt(); }
    engine::Sequence InvulEnemy();

    // The hunt (path finding): plan, then one walk step, then plan again.
    engine::Sequence SetWeight(int startX, int startY, int targetX, int targetY);
    engine::Sequence MoveAI(int myPosX, int myPosY);

    // The anchor cell of the tank's position.
    int anchorX() const;
    int anchorY() const;
    float facing() const;
    void face(float degrees);
    void face(Facing f) { face(enemyBodyDegrees(f)); }

    Grid cMap; // the plan handed from SetWeight to MoveAI (reused, no allocation)

    // Where the tank is coming from and the anchor it has claimed (equal when
    // it stands). Two tanks that decide in the same frame to enter the same
    // cells would otherwise end up on top of each other.
    int fromX = 0, fromY = 0, claimX = 0, claimY = 0;
    // True when a tank's footprint at anchor (x, y) would overlap no other
    // living enemy, standing or on its way, nor the player's marks.
    static bool footprintFree(int x, int y, const AIMovement* self);
    void onEnable() override;
    void onDisable() override;

private:
    void InitializeBullet();
    void Fire();
    void StatesStart();
    engine::Sequence waitTillStart();
    engine::Sequence WaitNDFire();
    engine::Sequence TargetPlayer();
    engine::Sequence TargetBase();
    engine::Sequence MoveRandom(bool permission, engine::Vec3 move, int lastPosX, int lastPosY);
    engine::Sequence WaitTillChange(bool permission, engine::Vec3 move, int lastPosX, int lastPosY);
    engine::Sequence WaitTillRandomMove();
    // Moves toward `to` by at most the frame's step; true once there.
    bool driveToward(engine::Vec3 to);
    void clearMarkers();
    void settle(int x, int y) { fromX = claimX = x; fromY = claimY = y; }
};

// The cells of a 2 x 2 footprint whose upper-left cell is (x, y).
void writeFootprint(Grid& g, int x, int y, int anchorCode, int otherCode);

} // namespace game
