#pragma once
// The parts of the field's templates in child order.
#include "game/names/TemplatePart.h"

namespace game {

// The parts of a base quarter ("Base"), in child order.
enum class BaseQuarterPart : int {
    Picture = 0,  // its quarter of the base picture
};

inline engine::GameObject* part(engine::GameObject* quarter, BaseQuarterPart p) {
    return checkedPart(quarter, static_cast<int>(p), "picture");
}

} // namespace game
