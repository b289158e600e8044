#pragma once
// Scenes 0 and 1 as the game builds them, in-process and headless: a fresh
// store, the real assets and string tables, the real scene builders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIText.h"
#include "game/frontend/CartridgeMove.h"
#include "game/frontend/InitializeMenu.h"
#include "game/frontend/RateMessageControl.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/scenes/Scenes.h"

namespace frontend_test {

class FrontendTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world;
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        engine::Assets::setReader(std::make_shared<engine::FolderAssetReader>(STEEL_SOURCE_ASSETS));
        engine::Log::setQuiet(true);
        freshProcess();
    }
    void TearDown() override {
        world.reset();
        engine::Application::setLanguageOverride("");
        engine::PrefStore::instance().deleteAll();
        engine::AudioListener::volume = 1;
        engine::Input::clearAll();
        game::Localisation::reset();
        engine::Log::setQuiet(false);
        engine::Assets::setReader(nullptr);
    }
    // Everything a new process starts with; the store is kept unless told.
    void freshProcess(bool keepStore = false) {
        world.reset();
        if (!keepStore) engine::PrefStore::instance().deleteAll();
        game::Localisation::reset();
        game::GameLevelProgress::resetToProcessStart();
        game::InitializeMenu::resetToProcessStart();
        game::RateMessageControl::resetToProcessStart();
        game::CartridgeMove::currCartridge = 1;
        engine::AudioListener::volume = 1;
        engine::Input::clearAll();
        world = std::make_unique<engine::World>();
        world->registerScene(0, game::buildSplashScene);
        world->registerScene(1, game::buildMenuScene);
        // Scene 2 is someone else's: an empty stand-in tells us it was asked for.
        world->registerScene(2, [](engine::World& w) { w.createObject("GameSceneOpened"); });
    }
    // A new scene in the same process (the menu entered again).
    void reopen(int scene) {
        world->loadSceneNow(scene);
        frames(2);
    }
    void open(int scene) {
        world->loadSceneNow(scene);
        frames(2);
    }
    void frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) {
            engine::Input::beginFrame();
            world->runFrame(dt);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
    // One frame with a key held down, then one with it released.
    void tap(engine::Key k) {
        engine::Input::beginFrame();
        engine::Input::keyEvent(k, true);
        world->runFrame(kDt);
        engine::Input::beginFrame();
        engine::Input::keyEvent(k, false);
        world->runFrame(kDt);
    }
    engine::GameObject* find(const std::string& name) const {
        for (engine::GameObject* o : world->allObjects())
            if (o->name() == name) return o;
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    bool active(const std::string& name) const {
        engine::GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) const {
        engine::GameObject* o = find(name);
        auto* t = o ? o->getComponent<engine::UIText>() : nullptr;
        return t ? t->text : "<no text>";
    }
    game::InitializeMenu* menu() const { return world->findObjectOfType<game::InitializeMenu>(); }
};

} // namespace frontend_test
