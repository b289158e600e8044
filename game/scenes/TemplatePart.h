#pragma once
// checkedPart moved to the names' floor, where the HUD's overlays use it too.
#include "game/names/TemplatePart.h"
