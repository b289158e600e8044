#pragma once
// The fuzz targets: each takes any bytes and must return without a crash, a
// hang, a leak or undefined behaviour. libFuzzer drives them (scripts/fuzz);
// the ordinary tests replay the committed corpora and every input a fuzzer
// ever found (fuzz/regressions/) through the same functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace steel_fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// A level picture: decoded, and the game scene built and run on it.
int levelPicture(const uint8_t* data, size_t size);
// The English string table.
int stringTable(const uint8_t* data, size_t size);
// prefs.json as found at start; the store must then save and read back.
int prefStore(const uint8_t* data, size_t size);
// An input script.
int inputScript(const uint8_t* data, size_t size);
// The runner's flags, one a line.
int runnerFlags(const uint8_t* data, size_t size);
// A number as scripts and flags write it: the same double as the C library's.
int decimal(const uint8_t* data, size_t size);
// A level file for the editor: a level or a refusal, and a level written again reads back as itself.
int levelFile(const uint8_t* data, size_t size);
// A level's share code, pasted: a whole playable level or a refusal.
int shareCode(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name; // also the folder of its corpus under fuzz/corpus/
    Target fn;
};
const std::vector<NamedTarget>& targets();

// Stops the process loudly: a broken promise the fuzzer should report.
[[noreturn]] void broken(const std::string& what);

} // namespace steel_fuzz
