// Screenshots of the game scene's menus and end screens in four languages and
// four screen shapes, one contact sheet per screen: docs/menus/<screen>.png,
// rows English, German, Russian, Chinese; columns 4:3, 16:10, 16:9, 21:9
// (Sheets.h). tools/shots/all.sh draws these and every other picture of docs/.
//     menu-shots [--full] [OUT_DIR] [ASSETS_DIR]
//     menu-shots --same-pixels A.png B.png   (status 0 when both hold the same picture)
// --full also writes every frame at its own size, OUT_DIR/full/<screen>_<language>_<shape>.png,
// to check at full size that no label is cut off.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/PngWriter.h"
#include "tools/menushots/Sheets.h"

namespace {
// Whether two picture files hold the same pixels, however they are encoded.
bool samePixels(const std::string& a, const std::string& b) {
    std::string err;
    if (!engine::sdl::initCore(err)) return false;
    auto decoder = engine::sdl::makeImageDecoder();
    engine::Image im[2];
    const std::string files[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(files[i], std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty() || !decoder->decode(bytes, im[i], err)) return false;
    }
    return im[0].width == im[1].width && im[0].height == im[1].height && im[0].rgba == im[1].rgba;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--same-pixels") return samePixels(args[1], args[2]) ? 0 : 1;
    const bool wantFull = !args.empty() && args[0] == "--full";
    if (wantFull) args.erase(args.begin());
    const std::filesystem::path out = args.size() > 0 ? args[0] : "docs/menus";
    const std::string assets = args.size() > 1 ? args[1] : STEEL_SOURCE_ASSETS;
    std::string err;
    if (!menushots::setUp(assets, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::filesystem::create_directories(out);
    const std::filesystem::path full = wantFull ? out / "full" : std::filesystem::path();
    if (wantFull) std::filesystem::create_directories(full);
    for (const std::string& name : menushots::sheetNames()) {
        engine::Image sheet;
        if (!menushots::drawSheet(name, std::filesystem::temp_directory_path(), sheet, full)) return 1;
        const std::filesystem::path file = out / (name + ".png");
        // Committed to docs/: the smallest file, however long it takes.
        if (!engine::writePng(file.string(), sheet, engine::PngSettings::smallest())) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return 0;
}
