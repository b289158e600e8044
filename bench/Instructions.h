#pragma once
// Marks what a benchmark times for bench/instructions.sh, which runs it under
// callgrind with counting off and divides what was counted inside these
// regions by the iterations. Outside valgrind a region costs a few
// instructions of no effect.
#include <valgrind/callgrind.h>

namespace bench {

class CountedRegion {
public:
    CountedRegion() { CALLGRIND_TOGGLE_COLLECT; }
    ~CountedRegion() { CALLGRIND_TOGGLE_COLLECT; }
    CountedRegion(const CountedRegion&) = delete;
    CountedRegion& operator=(const CountedRegion&) = delete;
};

} // namespace bench
