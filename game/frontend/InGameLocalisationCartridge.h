#pragma once
// Marks the object that carries the cartridge intro in the game scene; it has
// no operations of its own.
#include "engine/core/Behaviour.h"

namespace game {
class InGameLocalisationCartridge : public engine::Behaviour {};
} // namespace game
