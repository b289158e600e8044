#pragma once
// docs/levels.png: every level small, with the game's own field code and
// renderer, on one contact sheet (five worlds of 7 x 5, each numbered).
// Used by tools/levelsheet and by the test that keeps the committed sheet
// fresh.
#include "engine/render/Image.h"

namespace levelsheet {

// Needs the assets' reader and picture decoder set. Leaves the match state
// as a fresh process has it.
engine::Image draw();

} // namespace levelsheet
