// Every fixed label of the three scenes comes from the string table: a
// scene built in Russian shows no English word, and none shows a key left
// untranslated ("Unknown string").
#include "../SceneFixture.h"

#include "engine/app/App.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"

namespace {

using game::Languages;
using game::Localisation;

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

} // namespace
