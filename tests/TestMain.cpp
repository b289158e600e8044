// The test program's entry: every run gets a scratch folder of its own under
// the system's temporary folder, and the tests' runs of the game write their
// dumps, screenshots and stores below it. A run that passes removes it, so a
// machine that runs the suite all day does not fill its disk; a run with a
// failure keeps it for the paths its messages name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string scratchFolder() {
    const char* base = std::getenv("TEST_TMPDIR");
    if (!base || !*base) base = std::getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    std::string tmpl = std::string(base) + "/steel-tests-XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "tests: cannot make a scratch folder under %s; using it directly\n", base);
        return {};
    }
    return tmpl;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::string dir = scratchFolder();
    if (!dir.empty()) {
        // Both names: gtest's TempDir() reads the first, the standard library's
        // temp_directory_path() and mkstemp users the second.
        setenv("TEST_TMPDIR", dir.c_str(), 1);
        setenv("TMPDIR", dir.c_str(), 1);
    }
    const int rc = RUN_ALL_TESTS();
    if (!dir.empty()) {
        if (rc == 0 && !std::getenv("STEEL_KEEP_TEST_FILES")) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            if (ec) std::fprintf(stderr, "tests: could not remove %s: %s\n", dir.c_str(), ec.message().c_str());
        } else {
            std::fprintf(stderr, "tests: files of this run kept in %s\n", dir.c_str());
        }
    }
    return rc;
}
