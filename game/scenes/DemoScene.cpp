// The engine demo (--scene demo): sprites moving, a trigger contact, a button,
// texts in three scripts, a sound and a sequence, before any game screen.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/names/Tags.h"
#include "game/scenes/Scenes.h"

namespace game {

using namespace engine;

namespace {

// Turns a picture's path into the integer that sprites and animation clips hold as their texture.
int tex(const std::string& p) { return Textures::instance().load(p); }

// Reaches direct children only, and skips those without a Sprite. The gate relies on this: its own
// object has no picture, just the three parts below it.
void setChildTextures(GameObject* o, int texture) {
    for (auto* c : o->children())
        if (auto* s = c->getComponent<Sprite>()) s->texture = texture;
}

// Patrols left and right; the arrow keys or a stick take over while held.
class DemoTank : public Behaviour {
public:
    float speed = 96; // world units per second
    // The turning points of the patrol, 320 units to each side of the scene's middle at 416. They
    // do not limit steering by hand.
    float minX = 96, maxX = 736;
    // Each fixed step either follows the input or continues the patrol, never both. The patrol
    // keeps its direction while the input is held and resumes from wherever the tank was left.
    void fixedUpdate() override {
        const float h = Input::getAxis("Horizontal"), v = Input::getAxis("Vertical");
        GameObject* o = gameObject();
        Vec3 p = o->position();
        const float dt = Time::fixedDeltaTime();
        if (h != 0 || v != 0) {
            p = p + Vec3{h, v, 0} * (speed * dt);
            // The picture faces up at 0 degrees, so right is -90 and left is 90. Horizontal input
            // is tested first and decides the facing on a diagonal.
            o->setRotation(h > 0 ? -90.f : h < 0 ? 90.f : v < 0 ? 180.f : 0.f);
        } else {
            p.x += dir_ * speed * dt;
            // The direction is set by the side the tank is on, not flipped. After being steered
            // far past an edge it needs many steps to return, and flipping at each of them would
            // make it shake in place.
            if (p.x > maxX) dir_ = -1;
            if (p.x < minX) dir_ = 1;
            o->setRotation(dir_ > 0 ? -90.f : 90.f);
        }
        o->setPosition(p);
        // The flag stays true even without input, because the patrol then moves the tank. The
        // Drive state is conditioned on it.
        if (auto* a = o->getComponent<Animator>()) a->setBool("isMoving", true);
    }
private:
    float dir_ = 1;
};

// A gate that turns to brick while a tank is inside it and rings.
class DemoGate : public Behaviour {
public:
    // Reacts only to colliders tagged Player, the tag buildDemoScene gives the tank. The sound is
    // optional, while the count and the log line follow each accepted entry.
    void onTriggerEnter(Collider& other) override {
        if (!hasTag(other, Tag::Player)) return;
        setChildTextures(gameObject(), tex("sprites/field/brick_part"));
        if (auto* snd = gameObject()->getComponent<SoundSource>()) snd->play();
        ++entered;
        Log::info("demo: the tank entered the gate");
    }
    // Uses the same tag test as the entry, so an object that did not turn the gate to brick cannot
    // turn it back to steel.
    void onTriggerExit(Collider& other) override {
        if (!hasTag(other, Tag::Player)) return;
        setChildTextures(gameObject(), tex("sprites/field/steel_part"));
    }
    int entered = 0;
};

// A star that blinks on a sequence, half a second on, half a second off.
class DemoBlink : public Behaviour {
public:
    void start() override { startSequence(Blink()); }
    // Runs without end, giving control back at each wait. The wait comes before the first switch,
    // so the star starts with half a second in its initial state. Only the sprite is switched, and
    // the object itself stays active.
    Sequence Blink() {
        for (;;) {
            co_await seconds(0.5);
            if (auto* s = gameObject()->getComponent<Sprite>()) s->setEnabled(!s->enabled());
        }
    }
};

// Places a text from the top centre of its parent, so a negative y in `at` moves it down. The box
// is 1.6 times the font size high: 64 gives 102.4.
GameObject* text(World& w, GameObject* parent, const std::string& name, const std::string& s, Vec2 at,
                 float size, const std::string& font = "") {
    GameObject* o = createUiObject(w, name, parent);
    auto* rt = o->getComponent<RectTransform>();
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    rt->sizeDelta = {900, size * 1.6f};
    rt->setAnchoredPosition(at);
    auto* t = o->addComponent<UIText>(s);
    t->fontSize = size;
    t->font = font;
    t->outlineColor = Color::rgb8(16, 16, 24);
    return o;
}

} // namespace


void buildDemoScene(World& world) {
    GameObject* cam = world.createObject("Main Camera");
    // The x of 416 is the middle of the ground strip: 26 blocks of 32 make 832.
    cam->setPosition({416, 300, 0});
    auto* c = cam->addComponent<Camera>();
    c->size = 300;
    c->background = Color::rgb8(20, 24, 32);

    // A strip of ground: bricks, steel, water and woods.
    for (int i = 0; i < 26; ++i) {
        GameObject* t = world.createObject("Ground");
        // A block's centre lies half its width in, so block 0 covers 0 to 32 and block 25 ends at
        // 832 with no gaps.
        t->setPosition({static_cast<float>(i) * 32 + 16, 80, 0});
        auto* s = t->addComponent<Sprite>();
        s->texture = tex(i % 5 == 0 ? "sprites/field/steel_part" : "sprites/field/brick_part");
        s->size = {32, 32};
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* t = world.createObject("Water");
        // Water stands at 96 to 192 and the woods at 640 to 736, mirrored about the middle.
        t->setPosition({96 + static_cast<float>(i) * 32, 400, 0});
        auto* s = t->addComponent<Sprite>();
        s->size = {32, 32};
        auto* a = t->addComponent<Animator>();
        a->addClip("Waves", {tex("sprites/field/water_0"), tex("sprites/field/water_1"), tex("sprites/field/water_2")},
                   2.5f, true);
        a->states.push_back({"Waves", {}});
        GameObject* wd = world.createObject("Woods");
        wd->setPosition({640 + static_cast<float>(i) * 32, 400, 0});
        auto* ws = wd->addComponent<Sprite>("sprites/field/woods");
        ws->size = {32, 32};
    }

    // The tank drives through a steel gate (a trigger contact).
    GameObject* tank = world.createObject("DemoTank");
    setTag(tank, Tag::Player);
    tank->setPosition({96, 224, 0});
    tank->addComponent<Body>();
    tank->addComponent<Collider>(Vec2{60, 60});
    auto* ts = tank->addComponent<Sprite>();
    ts->size = {64, 64};
    ts->sortingLayer = 5;
    auto* ta = tank->addComponent<Animator>();
    ta->addClip("Drive", {tex("sprites/tanks/player_2_0"), tex("sprites/tanks/player_2_1")}, 10, true);
    ta->addClip("Idle", {tex("sprites/tanks/player_2_0")}, 1, true);
    ta->declareBool("isMoving");
    ta->states.push_back({"Drive", {{"isMoving", AnimCondition::Op::IsTrue, 0}}});
    // Idle has no condition and so fits in any case, which is why it stands after Drive.
    ta->states.push_back({"Idle", {}});
    tank->addComponent<DemoTank>();

    GameObject* gate = world.createObject("DemoGate");
    gate->setPosition({416, 224, 0});
    // The box covers the three stacked parts. With the tank's 60 wide box, contact lasts while the
    // centres are less than 16 + 30 = 46 apart, so from about x 370 to 462 on the patrol.
    gate->addComponent<Collider>(Vec2{32, 96});
    gate->addComponent<SoundSource>("sounds/steel_hit");
    gate->addComponent<DemoGate>();
    for (int i = 0; i < 3; ++i) {
        // The parts must be children of the gate, since setChildTextures finds them that way.
        GameObject* part = world.createObject("GatePart", gate);
        part->setLocalPosition({0, static_cast<float>(i - 1) * 32, 0});
        auto* s = part->addComponent<Sprite>("sprites/field/steel_part");
        s->size = {32, 32};
    }

    GameObject* star = world.createObject("DemoStar");
    star->setPosition({416, 400, 0});
    auto* ss = star->addComponent<Sprite>("sprites/bonus/upgrade");
    ss->size = {64, 64};
    star->addComponent<DemoBlink>();

    // The UI: a title in three scripts and a button that counts its presses.
    GameObject* canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretch();
    text(world, canvas, "TitleLatin", "Steel Bastion", {0, -70}, 64, "fonts/BastionPixel.ttf");
    text(world, canvas, "TitleCyrillic", "Стальной бастион", {0, -150}, 48);
    text(world, canvas, "TitleChinese", "钢铁堡垒", {0, -220}, 48, "fonts/NotoSansSC-Subset.otf");

    GameObject* button = createUiObject(world, "DemoButton", canvas);
    auto* brt = button->getComponent<RectTransform>();
    brt->setAnchors({1, 0}, {1, 0});
    // The pivot is the button's own lower right corner, so the offset below leaves 60 units to
    // both screen edges.
    brt->pivot = {1, 0};
    brt->sizeDelta = {360, 120};
    brt->setAnchoredPosition({-60, 60});
    auto* img = button->addComponent<UIImage>("sprites/ui/button_normal");
    auto* btn = button->addComponent<Button>();
    btn->target = img;
    GameObject* label = text(world, button, "DemoButtonLabel", "Press me: 0", {0, 0}, 40);
    auto* lrt = label->getComponent<RectTransform>();
    // Replaces the 900 wide box and top anchors set by text(), so that the label fills the button.
    lrt->stretch();
    auto* click = button->addComponent<SoundSource>("sounds/menu_click");
    UIText* labelText = label->getComponent<UIText>();
    // The count has to outlive this function, and copies of the handler must share one number,
    // hence the shared pointer. The label and the sound are captured as plain pointers: they
    // belong to the button's child and to the button itself.
    auto presses = std::make_shared<int>(0);
    btn->onClick([labelText, click, presses] {
        ++*presses;
        labelText->text = "Press me: " + std::to_string(*presses);
        click->play();
    });
}

} // namespace game
