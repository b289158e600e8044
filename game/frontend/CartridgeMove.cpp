/*
 * Turns one shared number, the leftmost cartridge in view, into resting places for five cartridges
 * and their companions. The arrow clicks change only that number and the arrows' animators; the
 * per-frame update then slides each object towards its new place. Placing everything at once uses
 * the same targets, so a slide that follows starts from rest.
 */
#include "game/frontend/CartridgeMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Animator.h"

namespace game {

namespace {
// A straight line towards the target, never past it.
engine::Vec3 stepTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Landing exactly on the target within the last step prevents overshoot and jitter. With steps
    // of 16, a 570 slide takes 35 full steps and then closes the remaining 10.
    if (d <= maxStep || d == 0) return to;
    return {from.x + dx / d * maxStep, from.y + dy / d * maxStep, 0};
}
} // namespace

float CartridgeMove::targetX(int i, int c) {
    const int k = i - c;
    if (k < 0) return -1500;
    if (k == 0) return -570;
    if (k == 1) return 0;
    if (k == 2) return 570;
    return 1500;
}

int32_t CartridgeMove::inView(int world, int32_t c) {
    c = std::clamp(c, 1, 3);
    // `world` must be 1..5, or the lower bound passes the upper one, which std::clamp does not
    // allow. World 5 with c = 1 gives bounds 3 and 3, so 3; world 3 is in view for any c, which
    // stays.
    return std::clamp(c, std::max(1, world - 2), std::min(3, world));
}

engine::GameObject* CartridgeMove::cartridge(int i) const {
    // No range check: i must be 1..5. The result may be null, so callers test it.
    const engine::Ref<engine::GameObject>* all[5] = {&frstC, &scndC, &thrdC, &frthC, &ffthC};
    return all[i - 1]->get();
}

engine::GameObject* CartridgeMove::companion(int i) const {
    const engine::Ref<engine::GameObject>* all[5] = {&frstCR, &scndCR, &thrdCR, &frthCR, &ffthCR};
    return all[i - 1]->get();
}

void CartridgeMove::start() {
    // The arrows show the ends from the first frame, also when the carousel
    // reopens away from the first cartridge.
    setArrows();
}

void CartridgeMove::setArrows() {
    for (engine::Animator* a : {rightArrow.get(), leftArrow.get()})
        if (a) a->setInteger("currCart", currCartridge);
}

void CartridgeMove::placeAtTargets() {
    const int c = currCartridge;
    if (c < 1 || c > 3) return;
    for (int i = 1; i <= 5; ++i) {
        const float x = targetX(i, c);
        if (engine::GameObject* o = cartridge(i)) o->setLocalPosition({x, kCartridgeY, 0});
        if (engine::GameObject* o = companion(i)) o->setLocalPosition({x, kCompanionY, 0});
    }
}

void CartridgeMove::update() {
    const int c = currCartridge;
    if (c < 1 || c > 3) return;
    const float step = static_cast<float>(CartridgeSpeed) * static_cast<float>(engine::Time::deltaTime());
    for (int i = 1; i <= 5; ++i) {
        // One speed for all, so distances set the time: from c = 1 to 2 at 1000 units a second,
        // cartridge 2 travels 570 in 0.57 s and cartridge 1 travels 930 in 0.93 s.
        const float x = targetX(i, c);
        if (engine::GameObject* o = cartridge(i)) o->setLocalPosition(stepTowards(o->localPosition(), {x, kCartridgeY, 0}, step));
        if (engine::GameObject* o = companion(i)) o->setLocalPosition(stepTowards(o->localPosition(), {x, kCompanionY, 0}, step));
    }
}

void CartridgeMove::LArrowClicked() {
    if (currCartridge <= 1) return;
    --currCartridge;
    setArrows();
}

void CartridgeMove::RArrowClicked() {
    if (currCartridge > 2) return;
    ++currCartridge;
    setArrows();
}

} // namespace game
