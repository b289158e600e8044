/*
 * Runs once at scene start: the screen ratio is logged, shown, and looked up in a fixed table for
 * the camera size. The stored button setting then decides whether the menu's big layout and the
 * start screen's shift are applied. Objects not set in the scene are skipped.
 */
#include "game/frontend/CameraAspect.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"
#include "game/frontend/InitializeMenu.h"
#include "game/menu/MenuNavigate.h"

namespace game {

std::string CameraAspect::ratioText(float a) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(a));
    return buf;
}

float CameraAspect::orthographicSizeFor(float a, float sceneSize) {
    // Ranges exclude their ends; the exact shapes (3:2, 16:10, 2:1) are
    // compared as floats, so 1.6f is what a 16:10 screen's 1600 / 1000 gives.
    if (a > 0.40f && a < 0.45f) return 670;
    if (a > 1.30f && a < 1.35f) return 610;
    // Must come before the 1.45 to 1.55 range, which contains it: 3:2 gets 540, while 1.51 falls
    // through to 725.
    if (a == 1.5f) return 540;
    if (a > 1.45f && a < 1.55f) return 725;
    if (a > 1.55f && a < 1.6f) return 570;
    if (a == 1.6f) return 500;
    if (a > 1.6f && a < 1.65f) return 510;
    if (a > 1.65f && a < 1.7f) return 480;
    if (a > 1.7f && a < 1.75f) return 470;
    // 16:9 lands here: 1920 / 1080 is about 1.7778, giving 450.
    if (a > 1.75f && a < 1.8f) return 450;
    if (a > 1.8f && a < 1.85f) return 460;
    if (a == 2.0f) return 450;
    return sceneSize;
}

void CameraAspect::start() {
    const float a = InitializeMenu::ensureAspect();
    const std::string text = ratioText(a);
    engine::Log::info("InitializeMenu.Aspect : " + text);
    if (engine::UIText* t = textA.get()) t->text = text;
    if (engine::Camera* c = camera.get()) c->size = orthographicSizeFor(a, c->size);
    else engine::Log::error("CameraAspect: no camera to fit");

    // Big unless set to standard, as every reader of the setting takes it.
    if (engine::PrefStore::instance().getString(engine::PrefKeys::kButtons) == "00") return;
    if (MenuNavigate* m = bigButtons.get()) m->bigButtons();
    else engine::Log::error("CameraAspect: no menu to apply the big layout");
    if (engine::GameObject* g = gameStart2.get()) {
        // The shift adds to the current position, so a second run would move the screen by 140
        // instead of 70.
        const engine::Vec3 p = g->localPosition();
        g->setLocalPosition({p.x + kBigLayoutShift, p.y, p.z});
    }
}

} // namespace game
