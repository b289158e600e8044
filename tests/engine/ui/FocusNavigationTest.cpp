// Keyboard and gamepad focus over a panel of buttons: moves go to the nearest
// usable button that way, the panel that came up last takes the keys, the key
// that opened a panel is not also a press in it, and a grid can take the moves.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Panel {
    World world;
    GameObject* canvas;
    std::string pressed;
    Panel() {
        Input::clearAll();
        world.system<UiSystem>().setScreenArea({0, 0, 1920, 1080});
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
    }
    ~Panel() { Input::clearAll(); }
    GameObject* panel(const std::string& name) {
        GameObject* p = createUiObject(world, name, canvas);
        p->getComponent<RectTransform>()->stretch();
        p->addComponent<FocusNavigation>();
        return p;
    }
    Button* button(GameObject* parent, const std::string& name, Vec2 at) {
        GameObject* o = createUiObject(world, name, parent);
        o->getComponent<RectTransform>()->place({0.5f, 0.5f}, at, {200, 80});
        o->addComponent<UIImage>();
        auto* b = o->addComponent<Button>();
        b->onClick([this, name] { pressed += name + " "; });
        return b;
    }
    void frame() {
        world.runFrame(1.0 / 60);
        Input::beginFrame();
    }
    void key(Key k) {
        Input::keyEvent(k, true);
        frame();
        Input::keyEvent(k, false);
        frame();
    }
    // The frame the panel lays round its focused button.
    GameObject* frameFor(GameObject* panel) {
        GameObject* f = createUiObject(world, panel->name() + "Frame", panel);
        f->addComponent<UIImage>()->raycastTarget = false;
        f->setActive(false);
        panel->getComponent<FocusNavigation>()->highlight = f;
        return f;
    }
    std::string focused() {
        FocusNavigation* top = FocusNavigation::top();
        return top && top->focused() ? top->focused()->gameObject()->name() : "none";
    }
};

TEST(FocusNavigation, MovesToTheNearestUsableButtonThatWay) {
    Panel p;
    // A B
    // C D   (D unusable)
    // E
    GameObject* menu = p.panel("Menu");
    p.button(menu, "A", {-150, 100});
    p.button(menu, "B", {150, 100});
    p.button(menu, "C", {-150, 0});
    p.button(menu, "D", {150, 0})->interactable = false;
    p.button(menu, "E", {-150, -100});
    p.frame();
    p.frame();
    EXPECT_EQ(p.focused(), "A") << "the first usable button";
    struct Step {
        Key key;
        const char* to;
    };
    // Right from C passes over the unusable D to the nearest one that way, B.
    for (const Step s : {Step{Key::Right, "B"}, Step{Key::Down, "C"}, Step{Key::Down, "E"}, Step{Key::Down, "E"},
                         Step{Key::Up, "C"}, Step{Key::Right, "B"}, Step{Key::A, "A"}}) {
        p.key(s.key);
        EXPECT_EQ(p.focused(), s.to) << Input::keyName(s.key);
    }
    p.key(Key::Return);
    EXPECT_EQ(p.pressed, "A ");
}

TEST(FocusNavigation, TheLastPanelUpTakesTheKeysButNotTheOneThatOpenedIt) {
    Panel p;
    GameObject* menu = p.panel("Menu");
    GameObject* sure = p.panel("Sure");
    sure->setActive(false);
    p.button(sure, "Yes", {0, 0});
    Button* open = p.button(menu, "Open", {0, 0});
    open->onClick([sure] { sure->setActive(true); });
    p.frame();
    p.key(Key::Space); // opens the confirmation; the same press must not answer it
    EXPECT_EQ(p.pressed, "Open ");
    EXPECT_EQ(FocusNavigation::top(), sure->getComponent<FocusNavigation>());
    EXPECT_TRUE(FocusNavigation::keysTaken());
    p.key(Key::Space);
    EXPECT_EQ(p.pressed, "Open Yes ");
    sure->setActive(false);
    p.frame();
    EXPECT_EQ(FocusNavigation::top(), menu->getComponent<FocusNavigation>()) << "back to the panel beneath";
}

TEST(FocusNavigation, WhenThePanelAboveGoesTheFrameIsBackAtOnceWhereItWas) {
    // A panel that moves its focus by its own rules (the main menu's rows)
    // and a plain one.
    for (const bool ownMoves : {false, true}) {
        SCOPED_TRACE(ownMoves ? "own moves" : "plain");
        Panel p;
        GameObject* menu = p.panel("Menu");
        GameObject* sure = p.panel("Sure");
        sure->setActive(false);
        Button* no = p.button(sure, "No", {0, -200});
        no->onClick([sure] { sure->setActive(false); });
        p.button(menu, "Other", {-150, 0});
        Button* open = p.button(menu, "Open", {150, 0});
        open->onClick([sure] { sure->setActive(true); });
        GameObject* menuFrame = p.frameFor(menu);
        GameObject* sureFrame = p.frameFor(sure);
        auto* nav = menu->getComponent<FocusNavigation>();
        if (ownMoves) {
            nav->onMove = [](int, int) {};
            nav->onSubmit = [nav] {
                if (Button* b = nav->focused()) b->invokeClick();
            };
        }
        nav->focus(open);
        p.frame();
        p.key(Key::Return);
        ASSERT_TRUE(sure->activeSelf());
        EXPECT_TRUE(sureFrame->activeInHierarchy());
        EXPECT_FALSE(menuFrame->activeInHierarchy()) << "one frame on screen, on the panel with the keys";
        // The answer closes the confirmation in the frame the key goes down.
        Input::keyEvent(Key::Return, true);
        p.frame();
        EXPECT_FALSE(sure->activeSelf());
        EXPECT_EQ(p.pressed, "Open No ") << "the press that closed it is not also a press beneath";
        EXPECT_TRUE(menuFrame->activeInHierarchy()) << "no move needed to see it";
        EXPECT_EQ(menuFrame->parent(), open->gameObject()) << "on the button that opened the confirmation";
        Input::keyEvent(Key::Return, false);
        p.frame();
        EXPECT_TRUE(menuFrame->activeInHierarchy());
        EXPECT_EQ(p.pressed, "Open No ");
    }
}

TEST(FocusNavigation, AGridTakesTheMovesAndThePress) {
    Panel p;
    GameObject* grid = p.panel("Grid");
    auto* nav = grid->getComponent<FocusNavigation>();
    std::string moves;
    nav->onMove = [&moves](int dx, int dy) { moves += std::to_string(dx) + "," + std::to_string(dy) + " "; };
    nav->onSubmit = [&moves] { moves += "go"; };
    p.frame();
    p.key(Key::Left);
    p.key(Key::Up);
    Input::padEvent(PadButton::South, true);
    p.frame();
    Input::padEvent(PadButton::South, false);
    p.frame();
    EXPECT_EQ(moves, "-1,0 0,1 go");
    // The stick counts once per lean past the threshold, not every frame.
    moves.clear();
    Input::padStick(0.9f, 0);
    for (int i = 0; i < 5; ++i) p.frame();
    Input::padStick(0, 0);
    p.frame();
    EXPECT_EQ(moves, "1,0 ");
}

} // namespace
} // namespace engine
