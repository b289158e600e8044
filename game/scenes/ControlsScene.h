#pragma once
// The controls panel's objects, for the main menu and the in-game menu.
namespace engine {
class GameObject;
class World;
}

namespace game {

class ControlsPanel;

// The panel over everything on `canvas` (a dimmed backdrop that takes the
// pointer, the panel in the middle), built hidden: Open() shows it.
//
//   ControlsPanel      the backdrop, with the behaviour
//   ControlsBox        the panel: title, headers, the rows, the message line,
//                      ControlsReset and ControlsClose
//   Controls<Action><column>  a row's boxes: ControlsFire0, ControlsFire1 (the
//                      keys), ControlsFire2 (the pad button)
ControlsPanel* buildControlsPanel(engine::World& w, engine::GameObject* canvas);

} // namespace game
