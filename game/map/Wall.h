#pragma once
// Wall blocks: four parts that fall to bullets (brick) or ring (steel), and
// the block-level book-keeping.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "game/names/Tags.h"

namespace game {

class WallTrigger;

class Wall : public engine::Behaviour {
public:
    bool isInvulnarable = false;     // set on the template: true for steel
    std::vector<WallTrigger*> parts; // the block's four parts, set on the template

    void start() override;
    void SetState(bool invulnerable);
};

class WallTrigger : public engine::Behaviour {
public:
    int brickSprite = -1; // texture ids of the part's two looks
    int steelSprite = -1;
    bool isInvulnarable = false;

    void start() override;
    void ChangeState(bool invulnerable);
    void onTriggerEnter(engine::Collider& other) override;
};

class WallCleanse : public engine::Behaviour {
public:
    int wallsAlive = 4;

    // Frees the block's cell and hides the block.
    void Cleanse();
    // Writes the base-wall code back into the block's cell.
    void SetPositionOnMatrix();
};

// Marks water blocks.
class WaterClear : public engine::Behaviour {};

class BorderTrigger : public engine::Behaviour {
public:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

// Finds the sound source on the object with this tag (null if none, with an
// error line: the shared sounds are part of every game scene).
engine::SoundSource* soundByTag(Tag tag);

} // namespace game
