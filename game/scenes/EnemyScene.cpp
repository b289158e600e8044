// The enemies' part of the game scene: their shared sounds, the spawner and
// the reserve display, both under the gameplay root so they begin with the level.
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/LevelData.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/CustomField.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Tags.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/GameSceneRoots.h"

namespace game {

using namespace engine;

void buildEnemyScene(World& w, const GameSceneRoots& roots) {
    GameObject* move = w.createObject("SMove");
    setTag(move, Tag::SMove);
    move->addComponent<SoundSource>("sounds/enemy_moving", true);
    GameObject* die = w.createObject("SoundDieAI");
    setTag(die, Tag::SoundDieAI);
    die->addComponent<SoundSource>("sounds/enemy_explosion");

    GameObject* spawner = w.createObject("SpawnManager", roots.scripts);
    auto* spawns = spawner->addComponent<SpawnManager>();
    if (GameLevelProgress::match().at.currWorld.isCustom() && customField()) {
        // A custom level is level 1 of its own world, with its own roster.
        LevelData roster;
        for (uint8_t g : customField()->grades) roster.tankTemplates.push_back(enemyTemplateName(g));
        spawns->levels.assign(1, roster);
    } else {
        spawns->levels = loadRosters(GameLevelProgress::match().at.currWorld.text());
    }
    GameObject* reserve = w.createObject("InterfaceAI", roots.scripts);
    reserve->addComponent<InterfaceAI>();
}

} // namespace game
