#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/scenes/Scenes.h"

namespace game {

void buildDemoScene(engine::World& world) {
    using namespace engine;
    GameObject* cam = world.createObject("Main Camera");
    cam->setPosition({416, 416, 0});
    auto* c = cam->addComponent<Camera>();
    c->size = 450;
    c->background = Color::rgb8(20, 24, 32);
}

} // namespace game
