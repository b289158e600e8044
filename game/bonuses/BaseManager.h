#pragma once
// The ring of base walls and the base-defence bonus: taken by the player, the
// ring stands again as steel for a while; taken by an enemy, it is torn down
// for a while and comes back.
#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

// The ring's blocks are the level's (LevelScope::level().field.baseTexture):
// the map builder lists them, the level clear empties the list.
class BaseManager : public engine::Behaviour {
public:
    void awake() override;

    void ToogleState(BonusesTrigger::Types type);
    engine::Sequence Fortify();
    engine::Sequence DeFortify();
    void ToggleBaseFortifications(bool isInvulnarable);

private:
    // Every ring block shown, whole, its cell holding the base-wall code again.
    void standRing();
    // Every ring block gone: its cell free, its object hidden.
    void clearRing();
    void showChildren(bool on);
};

} // namespace game
