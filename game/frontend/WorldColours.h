#pragma once
// The five worlds' colours and the number labels the cartridges carry: the
// middle one shows the current world, the two beside it two others, each in
// the colour of the world whose number it shows.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game {

// World 1..5: orange, purple, red, green, yellow.
inline constexpr std::array<engine::Color, 5> kWorldColours = {{
    {1, 0.557f, 0, 1},
    {0.9f, 0.02f, 1, 1},
    {1, 0, 0, 1},
    {0, 1, 0, 1},
    {1, 1, 0, 1},
}};

// Left, middle, right for a world "1".."5"; none for any other value (the
// labels are then left as they are).
inline std::optional<std::array<int, 3>> numberLabels(const std::string& world) {
    if (world == "1") return std::array<int, 3>{2, 1, 3};
    if (world == "2") return std::array<int, 3>{1, 2, 3};
    if (world == "3") return std::array<int, 3>{2, 3, 4};
    if (world == "4") return std::array<int, 3>{3, 4, 5};
    if (world == "5") return std::array<int, 3>{3, 5, 4};
    return std::nullopt;
}

// Fills three labels (anything with `text` and `color`) by the table.
template <class Label>
void setNumberLabels(const std::string& world, Label* left, Label* middle, Label* right,
                     const std::array<engine::Color, 5>& colours) {
    const auto n = numberLabels(world);
    if (!n) return;
    Label* labels[3] = {left, middle, right};
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        const int w = (*n)[static_cast<size_t>(i)];
        labels[i]->text = std::to_string(w);
        labels[i]->color = colours[static_cast<size_t>(w - 1)];
    }
}

} // namespace game
