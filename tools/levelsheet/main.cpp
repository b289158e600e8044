// Draws every level small, with the game's own field code and renderer, onto
// one contact sheet: docs/levels.png (LevelSheet.h). Usage: level-sheet [OUT.png] [ASSETS_DIR]
#include <cstdio>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "tools/levelsheet/LevelSheet.h"

using namespace engine;

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "docs/levels.png";
    const std::string assets = argc > 2 ? argv[2] : STEEL_SOURCE_ASSETS;
    std::string err;
    if (!sdl::initCore(err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    Assets::setReader(sdl::makeAssetReader(assets));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    const Image sheet = levelsheet::draw();
    // Committed to docs/: the smallest file, however long it takes.
    if (!writePng(out, sheet, PngSettings::smallest())) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
