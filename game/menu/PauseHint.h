#pragma once
// The line under the word on the pause picture: how to play on. It names the
// pause button and the key and pad button the player has bound to pausing,
// and follows a change made in the controls panel while the game is paused.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class TextMesh;
}

namespace game {

class PauseHint : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> text; // set in the scene

    // The line in the current language for the current bindings.
    static std::string line();

    void onEnable() override;
    void update() override;

private:
    void refresh();
    uint64_t shownFor_ = 0;   // the bindings' version the text was made for
    bool shown_ = false;
};

} // namespace game
