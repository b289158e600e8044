#pragma once
// One slot of the level grid, named by its number "1".."36". Levels not yet
// reached show locked, and a press on one is answered (LockedLevel); the slot
// under the cursor has its label in red.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
class UIText;
}

namespace game {

class LockedLevel;

class ButtonEnabler : public engine::Behaviour {
public:
    // Set in the scene: the looks of an available and an unavailable slot.
    engine::Ref<engine::GameObject> enabled, disabled;
    engine::Ref<engine::UIText> text; // the number label, part 2 of the slot
    engine::Ref<LockedLevel> locked;  // set in the scene: answers a press while the level is locked

    void start() override;
    void update() override;
    // A locked slot's button takes the press but does nothing with it.
    bool handlesPointer() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;

    // The slot's number from its object's name; 0 (and a logged error) if the
    // name is not one.
    int32_t slot() const;
    // Which part of the slot carries its label: 1 for slot 1, 0 for slot 36,
    // 2 for the others.
    static int labelPart(int32_t n);

private:
    engine::UIText* label() const;
    int32_t n_ = 0;
};

} // namespace game
