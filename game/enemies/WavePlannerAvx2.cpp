// The planner's flood eight rows to a vector, for processors with AVX2:
// compiled for them (CMakeLists.txt) and called only where the processor
// has them (WavePlanner.cpp checks when the program starts).
#if defined(STEEL_WIDE_PLANES)
#include "game/enemies/WavePlanes.h"

namespace game {

void floodRows32x8(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w, PlanScratch& s) {
    floodPacked<uint32_t, Pack32x8, Cells8>(live, startX, startY, targetX, targetY, w, s);
}

} // namespace game
#endif
