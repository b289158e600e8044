#pragma once
// The UI as the headless runner reports and drives it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace engine {

// {"buttons": [{name, interactable, x, y}], "texts": [{name, text}]} for the
// live UI in drawing order; x, y are the button's centre in screen pixels.
nlohmann::ordered_json uiDumpJson(World& world);
// The UI object of that name: the topmost live one, buttons first; else a
// button anywhere in the scene (hidden too, as code can click those); else
// any active object of that name. Null if none.
GameObject* findUiObject(World& world, const std::string& name);
// Centre of the object's rectangle in screen pixels (the game area's centre
// when it is under no live canvas).
Vec2 screenCentre(GameObject* object);

} // namespace engine
