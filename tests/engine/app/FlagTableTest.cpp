// The help and the man page are printed from flagTable(); parseArguments is a
// chain of comparisons the compiler cannot hold to it. A flag added to one and
// not the other fails here.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/RunnerArgs.h"

TEST(FlagTable, NamesExactlyTheFlagsTheParserTakesAndHelpPrintsEach) {
    std::ifstream in(std::string(STEEL_SOURCE_DIR) + "/engine/app/RunnerArgs.cpp");
    ASSERT_TRUE(in) << "RunnerArgs.cpp not found";
    std::stringstream src;
    src << in.rdbuf();
    const std::string text = src.str();
    std::set<std::string> parsed;
    const std::regex compare("flag == \"(--[a-z-]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), compare); it != std::sregex_iterator(); ++it)
        parsed.insert((*it)[1]);
    ASSERT_GT(parsed.size(), 10u) << "the parser's comparisons were not found";

    std::set<std::string> listed;
    const std::string help = engine::usageText();
    for (const engine::FlagHelp& f : engine::flagTable()) {
        EXPECT_TRUE(listed.insert(f.flag).second) << "listed twice: " << f.flag;
        EXPECT_NE(help.find(std::string("\n  ") + f.flag), std::string::npos) << "--help lacks " << f.flag;
        EXPECT_NE(std::string(f.text), "") << f.flag;
    }
    EXPECT_EQ(listed, parsed);
}
