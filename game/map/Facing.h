#pragma once
// The four ways a tank or a bullet faces, and the one way of turning them into
// a rotation: degrees counter-clockwise about the axis out of the screen, 0
// for a picture drawn facing up (as all of ours are).
#include <array>

namespace game {

enum class Facing : int { Up, Left, Down, Right };

constexpr std::array<Facing, 4> kFacings = {Facing::Up, Facing::Left, Facing::Down, Facing::Right};

// The rotation that turns an upright picture (the player's hull, a bullet) to `f`.
constexpr float uprightDegrees(Facing f) { return 90.f * static_cast<float>(static_cast<int>(f)); }

// The enemy's body picture is mirrored both ways in its template (drawn facing
// down), so its rotation is half a turn from an upright picture's.
constexpr float enemyBodyDegrees(Facing f) {
    const float d = uprightDegrees(f) + 180.f;
    return d >= 360.f ? d - 360.f : d;
}

} // namespace game
