/*
 * Reports the live buttons and texts as JSON, finds an object by name, and gives the screen point
 * at its centre. The report and the first stage of the search both walk the UI with
 * UiSystem::forEachObject over screenArea, so they meet the same objects in the same drawing
 * order. The later stages of the search also reach objects outside that walk.
 */
#include "engine/ui/UiDump.h"

#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Tenths of a pixel: enough to press by, and the same text on every run.
double tenths(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

Vec2 centreOf(const UiFrame& f) {
    const Rect r = f.screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}
} // namespace

nlohmann::ordered_json uiDumpJson(World& world) {
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    UiSystem& ui = world.system<UiSystem>();
    ui.forEachObject(ui.screenArea(), [&](GameObject* o, const UiFrame& f) {
        for (auto* b : o->getComponents<Button>()) {
            // The walk leaves out inactive objects but does not look at components, so a disabled
            // button on a live object is dropped here. One that is merely not interactable stays
            // in, with its flag.
            if (!b->isActiveAndEnabled()) continue;
            const Vec2 c = centreOf(f);
            nlohmann::ordered_json j;
            j["name"] = o->name();
            j["interactable"] = b->interactable;
            j["x"] = tenths(c.x);
            j["y"] = tenths(c.y);
            buttons.push_back(std::move(j));
        }
        for (auto* t : o->getComponents<UIText>()) {
            if (!t->isActiveAndEnabled()) continue;
            nlohmann::ordered_json j;
            j["name"] = o->name();
            j["text"] = t->text;
            texts.push_back(std::move(j));
        }
    });
    nlohmann::ordered_json out;
    out["buttons"] = std::move(buttons);
    out["texts"] = std::move(texts);
    return out;
}

GameObject* findUiObject(World& world, const std::string& name) {
    UiSystem& ui = world.system<UiSystem>();
    std::vector<GameObject*> named;
    ui.forEachObject(ui.screenArea(), [&](GameObject* o, const UiFrame&) {
        if (o->name() == name) named.push_back(o);
    });
    // Topmost first, as a finger would find it.
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        for (const auto& c : (*it)->components())
            if (auto* b = asBehaviour(c.get()); b && b->isActiveAndEnabled() && b->handlesPointer())
                return *it;
    // None of them handles the pointer, so the last one drawn, which is the topmost, is taken.
    if (!named.empty()) return named.back();
    for (GameObject* o : world.allObjects())
        if (o->name() == name && !o->isDestroyed() && o->getComponent<Button>()) return o;
    return world.findByName(name);
}

Vec2 screenCentre(GameObject* object) {
    UiFrame f;
    if (object && RectTransform::frameOf(object, f)) return centreOf(f);
    // With no object there is no world to ask for an area, so the fixed one gives 960, 540.
    const Rect a = object ? object->world().system<UiSystem>().screenArea() : Rect{0, 0, 1920, 1080};
    return {a.x + a.w / 2, a.y + a.h / 2};
}

} // namespace engine
