// Log lines carry any bytes: what is not UTF-8 comes out as U+FFFD, so the
// dump's JSON and a terminal always get valid text.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

const std::string kBad = "\xEF\xBF\xBD";

TEST(Log, LinesThatAreNotUtf8KeepTheirGoodPartsAndMarkTheRest) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Ж 中 \xF0\x9F\x98\x80", "Ж 中 \xF0\x9F\x98\x80"},  // 2, 3 and 4 bytes
        {"\xff", kBad},
        {"a\xff\xfe" "b", "a" + kBad + kBad + "b"},
        {"\xC0\xAF", kBad + kBad},                         // overlong '/'
        {"\xED\xA0\x80", kBad + kBad + kBad},              // a surrogate
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},   // past U+10FFFF
        {"cut \xE4\xB8", "cut " + kBad + kBad},            // a sequence cut short at the end
        {"\xE4" "x", kBad + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(validUtf8(c.in), c.out);
    }
    Log::setQuiet(true);
    Log::clearRing();
    Log::error("path \xff");
    Log::setQuiet(false);
    ASSERT_EQ(Log::ring().size(), 1u);
    EXPECT_EQ(Log::ring().back().text, "path " + kBad);
}

} // namespace
} // namespace engine
