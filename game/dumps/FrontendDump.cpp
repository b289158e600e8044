// The dump's "frontend" section: what the splash and the main menu decided
// and show, and the size the play-field camera was given.
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"
#include "game/dumps/Dumps.h"
#include "game/frontend/CartridgeMove.h"
#include "game/frontend/InitializeMenu.h"
#include "game/frontend/RateMessageControl.h"
#include "game/localisation/Localisation.h"
#include "game/names/Find.h"

namespace game {

// The callback writes the same keys in any scene. What the scene lacks is given as null or false,
// so a reader can rely on each key being there.
void registerFrontendDumpSection() {
    engine::Dump::registerSection("frontend", [](engine::World& w) {
        using J = nlohmann::ordered_json;
        J j;
        j["currCartridge"] = CartridgeMove::currCartridge;
        const InitializeMenu* menu = findOneIfAny<InitializeMenu>(w);
        // An unset label becomes null, which keeps it apart from a label whose text is empty.
        auto text = [](const engine::Ref<engine::UIText>& t) { return t ? J(t->text) : J(nullptr); };
        j["passedShare"] = menu ? text(menu->PassedPercent) : J(nullptr);
        j["hiScore"] = menu ? text(menu->Hiscore) : J(nullptr);
        // Each test guards the next one: with no menu, or no dialog set in it, the value is false
        // and nothing null is followed. The rate prompt below is read the same way.
        j["exitConfirmation"] = menu && menu->ExitFromGame && menu->ExitFromGame->activeInHierarchy();
        const RateMessageControl* rate = findOneIfAny<RateMessageControl>(w);
        j["ratePromptShown"] = rate && rate->RateMessage && rate->RateMessage->activeInHierarchy();
        engine::PrefStore& prefs = engine::PrefStore::instance();
        // The launch and rating values come from the preference store, so they are reported even
        // when neither menu object is in the scene.
        j["GameLaunch"] = prefs.getInt(engine::PrefKeys::kGameLaunch);
        j["GameIsRated"] = prefs.getInt(engine::PrefKeys::kGameIsRated);
        j["alreadyRated"] = prefs.getInt(engine::PrefKeys::kAlreadyRated);
        j["language"] = std::string(languageName(Localisation::CurrentLanguage));
        j["aspect"] = engine::Dump::round3(InitializeMenu::Aspect);
        // The camera is looked up by its object's name, so renaming that object in a scene would
        // turn orthographicSize into null.
        const engine::GameObject* cam = w.findByName("Main Camera");
        const engine::Camera* c = cam ? cam->getComponent<engine::Camera>() : nullptr;
        j["orthographicSize"] = c ? J(engine::Dump::round3(c->size)) : J(nullptr);
        j["openedURL"] = engine::Application::lastOpenedURL();
        return j;
    });
}

} // namespace game
