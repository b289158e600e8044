// One libFuzzer binary per target: STEEL_FUZZ_TARGET names the function.
#include "fuzz/targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return steel_fuzz::STEEL_FUZZ_TARGET(data, size);
}
