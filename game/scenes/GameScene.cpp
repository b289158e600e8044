// Scene 2: the field, its border, the camera, the shared sounds and the map
// builder. The player, the enemies and the screens join it as they are built.
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/map/Block.h"
#include "game/map/Loader.h"
#include "game/map/Map.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/Scenes.h"

namespace game {

using namespace engine;

namespace {
GameObject* soundObject(World& w, const char* name, const char* tag, const char* clip) {
    GameObject* o = w.createObject(name);
    o->setTag(tag);
    o->addComponent<SoundSource>(clip);
    return o;
}
} // namespace

void buildGameScene(World& w) {
    GameObject* cam = w.createObject("Main Camera");
    // Centred on the field; the room on both sides takes the controls and the HUD.
    cam->setPosition({416, 416, 0});
    auto* c = cam->addComponent<Camera>();
    c->size = 450;
    c->background = Color::rgb8(16, 16, 24);

    soundObject(w, "BrickHitted", "BrickHitted", "sounds/brick_hit");
    soundObject(w, "InvulBrickHitted", "InvulBrickHitted", "sounds/steel_hit");

    buildBorder(w);

    GameObject* mapObj = w.createObject("Map");
    auto* loader = mapObj->addComponent<Loader>();
    for (const KeyEntry& k : colourKey())
        if (GameObject* t = w.templateObject(k.templateName)) loader->blocks.push_back(t->getComponent<Block>());
    auto* map = mapObj->addComponent<Map>();
    map->loader = loader;
}

} // namespace game
