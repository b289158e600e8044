#include "game/autoplay/Autopilot.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDump.h"
#include "game/bonuses/BonusesManager.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/menu/MenuNavigate.h"
#include "game/names/Find.h"
#include "game/names/SceneId.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerTrigger.h"
#include "game/player/WeaponController.h"

namespace game {

namespace {
constexpr float kFieldEdge = 26 * 32.f;

Facing facingOf(float degrees) {
    int q = roundHalfAway(degrees / 90.f) % 4;
    if (q < 0) q += 4;
    return static_cast<Facing>(q);
}

bool onField(const engine::Vec3& p) { return p.x > -64 && p.y > -64 && p.x < kFieldEdge && p.y < kFieldEdge; }

// A component of the objects of a list, found once per object and kept by
// Ref: looking through an object's components every frame is most of what
// reading the field would cost. Slot i belongs to the list's i-th object;
// another object there (or a component gone) is looked up afresh.
template <class C>
struct ComponentCache {
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<C>>> slots;
    C* at(size_t i, const engine::Ref<engine::GameObject>& ref, engine::GameObject& o) {
        if (slots.size() <= i) slots.resize(i + 1);
        auto& s = slots[i];
        C* c = s.first == ref ? s.second.get() : nullptr;
        if (!c) {
            c = o.getComponent<C>();
            s = {ref, engine::Ref<C>(c)};
        }
        return c;
    }
};
ComponentCache<AITrigger> enemyTriggers;
ComponentCache<AIMovement> enemyMoves;
ComponentCache<BulletController> bulletControllers;
ComponentCache<WeaponController> guns;
ComponentCache<PlayerController> drivers;

// Process-wide, not match state: whoever holds the controls (the run's
// --autoplay player, or the demonstration's) drives the whole run across
// scene loads, which destroy every behaviour, so it cannot live in a scene.
struct Controls {
    AutoplaySkill skill = AutoplaySkill::Off;
    std::unique_ptr<ComputerPlayer> player;
    // The run's own player, set aside while a demonstration has the controls
    // and handed back when it ends.
    AutoplaySkill keptSkill = AutoplaySkill::Off;
    std::unique_ptr<ComputerPlayer> kept;
    FieldView view; // the frame's view, its lists' room kept
    bool fireHeld = false;
    bool holding = false;
    uint64_t serialAfterFeed = 0;
    bool othersInput = false;
    bool demo = false;
    int readFrames = 0;     // frames the panel now up has been looked at
    bool tookOffer = false; // the reward's pause is still to be let go
    int pageTapWait = 0;    // frames before it taps an ended page's close again
};
Controls controls;
} // namespace

AutoplaySkill Autopilot::skill() { return controls.skill; }
bool Autopilot::othersInput() { return controls.othersInput; }

void Autopilot::engage(AutoplaySkill skill, uint64_t seed, bool demo) {
    if (controls.skill != AutoplaySkill::Off && skill == AutoplaySkill::Off) {
        std::optional<engine::Input::Unobserved> unrecorded;
        if (controls.demo) unrecorded.emplace();
        letGo();
    }
    // A demonstration borrows the controls: the run's own computer player
    // (--autoplay) waits aside, as it was, and has them back when it ends.
    const bool demoEnds = controls.demo && !demo;
    if (demo && !controls.demo) {
        controls.keptSkill = controls.skill;
        controls.kept = std::move(controls.player);
    }
    controls.demo = demo;
    controls.readFrames = 0;
    controls.pageTapWait = 0;
    controls.tookOffer = false;
    if (demoEnds && skill == AutoplaySkill::Off && controls.kept) {
        controls.skill = controls.keptSkill;
        controls.player = std::move(controls.kept);
    } else {
        controls.skill = skill;
        controls.player = skill == AutoplaySkill::Off ? nullptr : std::make_unique<ComputerPlayer>(skill, seed);
    }
    if (!controls.demo) controls.kept.reset();
    controls.fireHeld = controls.holding = false;
    controls.serialAfterFeed = engine::Input::serial();
    controls.othersInput = false;
    enemyTriggers.slots.clear();
    enemyMoves.slots.clear();
    bulletControllers.slots.clear();
    guns.slots.clear();
    drivers.slots.clear();
}

FieldView Autopilot::look(engine::World& world, bool whole) {
    FieldView v;
    lookInto(world, v, whole);
    return v;
}

void Autopilot::lookInto(engine::World& world, FieldView& v, bool whole) {
    // Filled afresh, the lists kept with their room: no allocation a frame.
    v.playing = v.sliding = v.gunReady = false;
    v.px = v.py = 0;
    v.ax = v.ay = 0;
    v.facing = Facing::Up;
    v.enemies.clear();
    v.enemyBullets.clear();
    v.bonusXY.clear();
    v.map = &LevelScope::level().field.map;
    v.floor = &LevelScope::level().field.mapFPlayer;
    v.frameTime = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.f / 60.f;
    PlayerTrigger* pt = LevelScope::level().player.playerObject.get();
    engine::GameObject* tank = pt ? pt->gameObject() : nullptr;
    if (!tank || !tank->activeInHierarchy()) tank = world.findByName(PlayerInput::kTankName);
    if (!tank || !tank->activeInHierarchy()) return;
    const engine::Vec3 p = tank->position();
    v.px = p.x;
    v.py = p.y;
    v.ax = LevelScope::level().player.playerX;
    v.ay = LevelScope::level().player.playerY;
    if (engine::GameObject* hull = part(tank, PlayerTankPart::Hull)) v.facing = facingOf(hull->rotation());
    const bool running = engine::Time::timeScale() > 0 && !GameLevelProgress::match().gameOverState();
    v.playing = LevelScope::level().player.permissionActions && running;
    if (const auto* driver = drivers.at(0, engine::Ref<engine::GameObject>(tank), *tank))
        v.sliding = driver->escalator && running;
    if (auto* gun = guns.at(0, engine::Ref<engine::GameObject>(tank), *tank)) {
        const engine::GameObject* b1 = gun->bulletInUse.get();
        const bool flying = b1 && b1->activeSelf();
        v.gunReady = GameLevelProgress::match().playerTankLevel <= 2 ? gun->permissionFire && !flying
                                                             : LevelScope::level().player.BulletsFromPlayer < 2;
    } else {
        v.gunReady = true; // the first press gives the tank its gun
    }
    if (!whole) return;
    const Level& level = LevelScope::level();
    for (size_t i = 0; i < level.enemies.tanks.size(); ++i) {
        const auto& ref = level.enemies.tanks[i];
        engine::GameObject* t = ref.get();
        if (!t || !t->activeInHierarchy()) continue;
        const auto* tr = enemyTriggers.at(i, ref, *t);
        const auto* m = enemyMoves.at(i, ref, *t);
        if (!tr || !m || tr->dead) continue;
        const engine::Vec3 e = t->position();
        // The body picture is drawn facing down: half a turn from upright.
        v.enemies.push_back({e.x, e.y, facingOf(m->facing() + 180.f), tr->bonus});
    }
    for (size_t i = 0; i < level.bullets.size(); ++i) {
        const auto& ref = level.bullets[i];
        engine::GameObject* b = ref.get();
        if (!b || !b->activeInHierarchy()) continue;
        const auto* bc = bulletControllers.at(i, ref, *b);
        if (!bc || !bc->AIOwner || bc->landing) continue;
        const engine::Vec3 q = b->position();
        v.enemyBullets.push_back({q.x, q.y, facingOf(b->rotation()), bc->bulletSpeed * 8.f});
    }
    for (const auto& ref : LevelScope::level().bonuses.bonusSpawned) {
        engine::GameObject* b = ref.get();
        if (!b || !b->activeInHierarchy() || !onField(b->position())) continue;
        v.bonusXY.push_back(b->position().x);
        v.bonusXY.push_back(b->position().y);
    }
    return;
}

namespace {
// Built once: the axes are looked up by name on every frame.
const std::string kHorizontal = "Horizontal";
const std::string kVertical = "Vertical";
} // namespace

void Autopilot::letGo() {
    using engine::Input;
    if (!controls.holding && !controls.fireHeld) return;
    if (Input::getAxis(kHorizontal) != 0) Input::setAxis(kHorizontal, 0);
    if (Input::getAxis(kVertical) != 0) Input::setAxis(kVertical, 0);
    if (controls.fireHeld) Input::keyEvent(engine::Key::Space, false);
    controls.fireHeld = controls.holding = false;
}

void Autopilot::feed(const AutoplayDecision& d) {
    using engine::Input;
    // Only changes are fed, as a hand on a stick would: a recording stays short.
    if (Input::getAxis(kHorizontal) != d.horizontal) Input::setAxis(kHorizontal, d.horizontal);
    if (Input::getAxis(kVertical) != d.vertical) Input::setAxis(kVertical, d.vertical);
    controls.holding = d.horizontal != 0 || d.vertical != 0;
    // The fire key acts on its press: down one frame, up the next.
    if (controls.fireHeld) {
        Input::keyEvent(engine::Key::Space, false);
        controls.fireHeld = false;
    } else if (d.fire) {
        Input::keyEvent(engine::Key::Space, true);
        controls.fireHeld = true;
    }
}

void Autopilot::tap(engine::World& world, const char* button) {
    engine::GameObject* o = engine::findUiObject(world, button);
    if (!o) {
        engine::Log::error(std::string("autoplay: no button ") + button + " to tap");
        return;
    }
    // A finger of its own, down and up at the button's centre, as a person's tap.
    engine::PointerEvent p;
    p.pointerId = 98;
    p.screen = engine::screenCentre(o);
    p.phase = engine::PointerEvent::Phase::Down;
    engine::Input::pointerEvent(p);
    p.phase = engine::PointerEvent::Phase::Up;
    engine::Input::pointerEvent(p);
}

void Autopilot::answerPanels(engine::World& world) {
    auto* progress = findOne<GameLevelProgress>(world, "computer player: no GameLevelProgress for the offer of a life");
    const auto* menu = findOne<MenuNavigate>(world, "computer player: no in-game menu to see its pause");
    const bool offer = progress && progress->offerShown();
    const bool rewardPause = !offer && controls.tookOffer && menu && menu->paused();
    if (!offer && !rewardPause) {
        controls.readFrames = 0;
        return;
    }
    if (++controls.readFrames < kReadFrames) return;
    controls.readFrames = 0; // looked at again if the tap did not take
    if (offer) {
        const bool take = controls.player->takesOffer() && !controls.demo;
        controls.tookOffer = take;
        tap(world, take ? "adsYes" : "adsNo");
    } else {
        controls.tookOffer = false;
        tap(world, "PauseButton");
    }
}

void Autopilot::closeEndedPage(engine::World& world) {
    // Cheap while no page is up, as nearly always.
    if (!engine::ads::Ads::fullScreenShowing()) {
        controls.pageTapWait = 0;
        return;
    }
    const auto* net = dynamic_cast<const engine::ads::SimulatedAdNetwork*>(&engine::ads::Ads::network());
    if (!net) return; // a real SDK's page is its own to close
    const engine::ads::SimPage& page = net->page();
    if (!page.open || page.elapsed < page.length + kPageOverSeconds) {
        controls.pageTapWait = 0;
        return;
    }
    if (controls.pageTapWait > 0) {
        --controls.pageTapWait; // tapped already: a moment for it to take
        return;
    }
    controls.pageTapWait = kReadFrames;
    tap(world, "AdClose");
}

void Autopilot::frame(engine::World& world) {
    if (!controls.player) return;
    // A demonstration's input is the game's own, not a person's: a recording
    // leaves it out, and its replay plays the demonstration again by itself.
    std::optional<engine::Input::Unobserved> unrecorded;
    if (controls.demo) unrecorded.emplace();
    controls.othersInput = engine::Input::serial() != controls.serialAfterFeed;
    closeEndedPage(world);
    if (!isScene(world, SceneId::Game)) {
        letGo();
        controls.tookOffer = false;
        controls.readFrames = 0;
        controls.serialAfterFeed = engine::Input::serial();
        return;
    }
    if (engine::Time::timeScale() == 0) {
        // Time stopped: a panel may be waiting for an answer.
        letGo();
        answerPanels(world);
        controls.serialAfterFeed = engine::Input::serial();
        return;
    }
    lookInto(world, controls.view, controls.player->looksNextFrame());
    feed(controls.player->decide(controls.view));
    controls.serialAfterFeed = engine::Input::serial();
}

} // namespace game
