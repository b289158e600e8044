#pragma once
// The editor's field, drawn as in play: every cell is a copy of the block
// template the game places for its code, at the same place, so the same
// art shows. Over it: the fixed cells hatched, the cells of the problems
// the rules found hatched red, the cursor in the focus frame.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/names/Grid.h"

namespace engine {
class Sprite;
}

namespace game {

class EditorField : public engine::Behaviour {
public:
    static constexpr int kSide = 26;
    static constexpr float kCell = 32;

    // Places the objects of every cell whose code changed since the last call.
    void show(const Grid& cells);
    // Hatches these cells red (the problems' cells); the old marks go.
    void markProblems(const std::vector<std::pair<int, int>>& cells);
    void setCursor(bool shown, int row, int col, bool block);
    // A line or rectangle begun by a key press: its first end marked.
    void setAnchor(bool shown, int row, int col);

    void awake() override;

    // What the tests read: the code each placed object stands for.
    int32_t shownCode(int row, int col) const { return shown_.empty() ? -1 : shown_(row, col); }
    size_t problemMarks() const;

private:
    engine::Sprite* overlay(const char* name, int layer, engine::Color tint);
    Grid shown_;
    std::vector<engine::Ref<engine::GameObject>> objects_; // by row * 26 + column
    std::vector<engine::Ref<engine::GameObject>> problems_;
    engine::Ref<engine::GameObject> cursor_, anchor_;
};

} // namespace game
