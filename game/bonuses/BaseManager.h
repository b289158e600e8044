#pragma once
// The ring of base walls and the base-defence bonus: taken by the player, the
// ring stands again as steel for a while; taken by an enemy, it is torn down
// for a while and comes back.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

class Wall;

class BaseManager : public engine::Behaviour {
public:
    // The ring's walls in build order; the map builder fills it, the level
    // clear empties it.
    static inline std::vector<engine::Ref<Wall>> baseTexture;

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
