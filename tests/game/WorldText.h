#pragma once
// A match world from the text the dumps show ("1".."5", "0" after a game
// over, "" for none), for tests written in that text.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "game/match/Match.h"

namespace game {
// Failures show the world by its text.
inline void PrintTo(WorldNo w, std::ostream* os) { *os << '"' << w.text() << '"'; }
} // namespace game

namespace testing_game {

inline game::WorldNo worldOf(std::string_view text) {
    const std::optional<game::WorldNo> w = game::WorldNo::fromText(text);
    if (!w) ADD_FAILURE() << "\"" << text << "\" is no world of the match";
    return w.value_or(game::WorldNo{});
}

} // namespace testing_game
