// Every fixed label of the three scenes comes from the string table: a
// scene built in Russian shows no English word, and none shows a key left
// untranslated ("Unknown string"), and a hidden label shown from inside a
// frame already shows its translation on that frame.
#include "../SceneFixture.h"

#include <map>

#include "engine/app/App.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"
#include "game/localisation/Localisation.h"

namespace {

using game::Languages;
using game::Localisation;

// Shows objects from inside a frame's update, as the game shows its panels
// (the tally, the loading overlay, the offer of a life, the menus).
class ShowInUpdate : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> show;
    void update() override {
        for (auto& o : show)
            if (engine::GameObject* g = o.get()) g->setActive(true);
        show.clear();
    }
};

bool ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

class SceneLabels : public testing_game::SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        engine::Application::setLanguageOverride("");
        Localisation::reset();
    }
    std::string text(const char* name) {
        engine::GameObject* o = findAny(name);
        auto* t = o ? o->getComponent<engine::UIText>() : nullptr;
        return t ? t->text : std::string("<no ") + name + ">";
    }
    // Every text of the scene, shown or not, after the starts have run.
    void noUnknownText() {
        for (engine::GameObject* o : w->allObjects())
            if (auto* t = o->getComponent<engine::UIText>()) {
                EXPECT_NE(t->text, Localisation::kUnknown) << o->name();
            }
    }
    // The texts of the labels drawn this frame.
    std::map<engine::GameObject*, std::string> drawnTexts() {
        std::map<engine::GameObject*, std::string> out;
        engine::UiSystem& ui = w->system<engine::UiSystem>();
        ui.forEachObject(ui.screenArea(), [&](engine::GameObject* o, const engine::UiFrame&) {
            if (auto* t = o->getComponent<engine::UIText>()) out[o] = t->text;
        });
        return out;
    }
    // Every hidden screen and panel shown at once from inside a frame: on the
    // frame a label is first drawn it already shows the table's text (in
    // Chinese, no English text, no key) and not what it was built with.
    void everyLabelTranslatedOnItsFirstFrame() {
        const auto drawnBefore = drawnTexts();
        auto* shower = w->createObject("ShowInUpdate")->addComponent<ShowInUpdate>();
        for (engine::GameObject* o : w->allObjects())
            if (!o->activeSelf() && o->getComponent<engine::RectTransform>()) shower->show.emplace_back(o);
        frames(1); // the shower starts and shows them
        const auto first = drawnTexts();
        frames(3);
        const auto later = drawnTexts();
        int shown = 0;
        for (const auto& [o, text] : first) {
            if (drawnBefore.count(o)) continue;
            ++shown;
            auto it = later.find(o);
            if (it == later.end()) continue;
            EXPECT_FALSE(ascii(text) && !ascii(it->second))
                << o->name() << " showed \"" << text << "\" on its first frame, then \"" << it->second << "\"";
        }
        EXPECT_GT(shown, 0) << "nothing hidden was shown";
    }
    void startEverything() {
        // Hidden screens localise when they first show: show them once.
        for (engine::GameObject* o : w->allObjects()) o->setActive(true);
        frames(2);
    }
};

TEST_F(SceneLabels, TallyAndStartScreenInRussian) {
    Localisation::reset();
    Localisation::CurrentLanguage = Languages::Russian;
    level(12, testing_game::standardRows());
    build("1", 12);
    frames(1);
    EXPECT_EQ(text("LevelText"), "Уровень 12");
    startEverything();
    EXPECT_EQ(text("HiScoreLabel"), "Рекорд");
    EXPECT_EQ(text("ScoreLabel"), "Очки");
    EXPECT_EQ(text("PtsLabel1"), "очк.");
    EXPECT_EQ(text("TotalLabel"), "Всего");
    noUnknownText();
}

TEST_F(SceneLabels, MenuAndSplashInEveryTableHaveNoUnknownText) {
    for (Languages l : {Languages::English, Languages::Russian, Languages::Ukrainian, Languages::German,
                        Languages::French, Languages::Spanish, Languages::Italian, Languages::Portuguese,
                        Languages::Czech, Languages::Chinese}) {
        SCOPED_TRACE(std::string(game::languageName(l)));
        Localisation::reset();
        engine::Application::setLanguageOverride(std::string(game::languageName(l))); // the device's language
        w = std::make_unique<engine::World>();
        game::registerContent(*w);
        for (int scene : {0, 1}) {
            w->loadSceneNow(scene);
            frames(1);
            EXPECT_EQ(Localisation::CurrentLanguage, l) << "the splash chose the table";
            startEverything();
            noUnknownText();
        }
        level(1, testing_game::standardRows());
        build("2", 1, false);
        startEverything();
        noUnknownText();
    }
}

TEST_F(SceneLabels, HiddenLabelsShowTheirTableTextFromTheirFirstFrame) {
    Localisation::reset();
    engine::Application::setLanguageOverride("Chinese");
    w = std::make_unique<engine::World>();
    game::registerContent(*w);
    w->loadSceneNow(0);
    frames(1);
    ASSERT_EQ(Localisation::CurrentLanguage, Languages::Chinese);
    {
        SCOPED_TRACE("the main menu");
        w->loadSceneNow(1);
        frames(3);
        everyLabelTranslatedOnItsFirstFrame();
    }
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "a level" : "the level chooser");
        level(1, testing_game::standardRows());
        build("1", 1, chosen);
        frames(3);
        everyLabelTranslatedOnItsFirstFrame();
    }
}

} // namespace
