#pragma once
// The "usable" switch of an on-screen button, tolerant of a button the scene
// does not have.
namespace engine {
class Button;
}

namespace game {
void setUsable(engine::Button* button, bool usable);
bool isUsable(const engine::Button* button);
} // namespace game
