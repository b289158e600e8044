/*
 * Holds the name-to-function table of the fuzz targets and the one exit they share for a broken
 * promise.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets/FuzzTargets.h"

namespace steel_fuzz {

const std::vector<NamedTarget>& targets() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<NamedTarget> list = {
        {"level_picture", levelPicture}, {"string_table", stringTable}, {"pref_store", prefStore},
        {"input_script", inputScript},   {"runner_flags", runnerFlags},   {"decimal", decimal},
        {"level_file", levelFile},       {"share_code", shareCode},
    };
    return list;
}

void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what.c_str());
    std::abort();
}

} // namespace steel_fuzz
