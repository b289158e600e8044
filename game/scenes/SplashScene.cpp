// Scene 0: the splash. Both pictures are built; the splash behaviour shows
// the one for the device's language.
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/frontend/SplashLoad.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiParts.h"

namespace game {

using namespace engine;

void buildSplashScene(World& w) {
    GameObject* canvas = uiCanvas(w, "SplashCanvas");
    // The picture's own night sky round it on screens taller or wider than 16:9.
    uiFill(w, "Backdrop", canvas, Color::rgb8(0x0c, 0x1c, 0x44));
    auto picture = [&](const char* name, const char* art) {
        GameObject* o = uiBox(w, name, canvas, {0, 0}, {1920, 1080});
        o->addComponent<UIImage>(art)->raycastTarget = false;
        o->setActive(false);
        return o;
    };
    GameObject* en = picture("EngSplash", "sprites/ui/splash_en");
    GameObject* ru = picture("RuSplash", "sprites/ui/splash_ru");
    auto* splash = w.createObject("SplashLoad")->addComponent<SplashLoad>();
    splash->EngSplash = en;
    splash->RuSplash = ru;
}

} // namespace game
