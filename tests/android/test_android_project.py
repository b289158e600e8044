"""The Android project, checked as far as this machine can without the NDK:
the manifest parses and asks for landscape, its activity is SDL's and loads
the game's library, the launcher icon comes from the art set, the APK packs
the folders assets/packed.txt names (the C++ test PackedAssets checks that
every file the game reads is inside them), and the native build makes the
shared library SDL's activity loads."""
import os
import re
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
ANDROID = os.path.join(ROOT, "android")
APP = os.path.join(ANDROID, "app")
NS = "{http://schemas.android.com/apk/res/android}"
LANDSCAPE = {"landscape", "sensorLandscape", "userLandscape", "reverseLandscape"}


def read(*parts):
    with open(os.path.join(*parts), encoding="utf-8") as f:
        return f.read()


def packed_folders():
    return [l.strip() for l in read(ROOT, "assets", "packed.txt").splitlines()
            if l.strip() and not l.startswith("#")]


class Manifest(unittest.TestCase):
    def setUp(self):
        self.root = ET.parse(os.path.join(APP, "src", "main", "AndroidManifest.xml")).getroot()
        self.app = self.root.find("application")
        self.assertIsNotNone(self.app)

    def launcher(self):
        for act in self.app.findall("activity"):
            for f in act.findall("intent-filter"):
                actions = {a.get(NS + "name") for a in f.findall("action")}
                cats = {c.get(NS + "name") for c in f.findall("category")}
                if "android.intent.action.MAIN" in actions and "android.intent.category.LAUNCHER" in cats:
                    return act
        self.fail("no launcher activity")

    def test_every_activity_is_landscape(self):
        acts = self.app.findall("activity")
        self.assertTrue(acts)
        for act in acts:
            self.assertIn(act.get(NS + "screenOrientation"), LANDSCAPE, act.get(NS + "name"))
            # Turning the device must not restart the game.
            changes = act.get(NS + "configChanges", "").split("|")
            for c in ("orientation", "screenSize", "keyboardHidden"):
                self.assertIn(c, changes)

    def test_launcher_is_an_sdl_activity_that_loads_the_game(self):
        name = self.launcher().get(NS + "name")
        path = os.path.join(APP, "src", "main", "java", *name.split(".")) + ".java"
        self.assertTrue(os.path.exists(path), path)
        java = read(path)
        self.assertRegex(java, r"extends\s+SDLActivity")
        libs = re.search(r"getLibraries\(\)\s*\{[^}]*\{([^}]*)\}", java)
        self.assertIsNotNone(libs, "getLibraries() not overridden")
        names = re.findall(r'"([^"]+)"', libs.group(1))
        self.assertEqual(names[-1], "main", "the game's library is loaded last")
        for lib in ("SDL2", "SDL2_mixer", "SDL2_ttf"):
            self.assertIn(lib, names)

    def test_icon_and_label_resolve(self):
        self.assertEqual(self.app.get(NS + "icon"), "@mipmap/ic_launcher")
        gradle = read(APP, "build.gradle")
        buckets = re.search(r"launcherIcons\s*=\s*\[([^\]]*)\]", gradle)
        self.assertIsNotNone(buckets)
        pairs = dict(re.findall(r"(\w+):\s*(\d+)", buckets.group(1)))
        self.assertEqual(set(pairs), {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"})
        want = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
        for bucket, size in pairs.items():
            self.assertTrue(os.path.exists(os.path.join(ROOT, "assets", "icons", f"icon_{size}.png")), size)
            self.assertGreaterEqual(int(size), want[bucket], bucket)
        self.assertEqual(self.app.get(NS + "label"), "@string/app_name")
        strings = ET.parse(os.path.join(APP, "src", "main", "res", "values", "strings.xml")).getroot()
        self.assertIn("app_name", {s.get("name") for s in strings.findall("string")})


class Packing(unittest.TestCase):
    def test_apk_assets_are_the_packed_folders(self):
        gradle = read(APP, "build.gradle")
        self.assertIn("packed.txt", gradle)
        self.assertRegex(gradle, r"assets\.srcDirs\s*=\s*\[packedOut\]")
        self.assertIn("preBuild.dependsOn packGameAssets", gradle)
        for d in packed_folders():
            self.assertTrue(os.path.isdir(os.path.join(ROOT, "assets", d)), d)

    def test_native_build_makes_libmain(self):
        jni = read(APP, "jni", "CMakeLists.txt")
        self.assertIn("add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/../../..", jni)
        top = read(ROOT, "CMakeLists.txt")
        self.assertRegex(top, r"if\(ANDROID\)[^\n]*\n(?:[^\n]*\n){0,2}\s*add_library\(main SHARED game/main\.cpp\)")
        main = read(ROOT, "game", "main.cpp")
        self.assertRegex(main, r'extern "C" int SDL_main\(int argc, char\*\* argv\)')

    def test_pinned_cmake_is_new_enough_for_every_cmake_file(self):
        def version(text):
            return tuple(int(x) for x in text.split("."))
        pinned = re.search(r"cmake\s*\{[^}]*\bversion\s+'([0-9.]+)'", read(APP, "build.gradle"))
        self.assertIsNotNone(pinned, "app/build.gradle pins no CMake version")
        recipe = re.search(r"CMake ([0-9.]+) \(all from", read(ROOT, "docs", "android.md"))
        self.assertIsNotNone(recipe, "docs/android.md names no CMake version")
        self.assertEqual(recipe.group(1), pinned.group(1), "the recipe and app/build.gradle differ")
        for parts in (("CMakeLists.txt",), ("android", "app", "jni", "CMakeLists.txt")):
            with self.subTest("/".join(parts)):
                need = re.search(r"cmake_minimum_required\(VERSION ([0-9.]+)\)", read(ROOT, *parts))
                self.assertIsNotNone(need)
                self.assertGreaterEqual(version(pinned.group(1)), version(need.group(1)))


if __name__ == "__main__":
    unittest.main()
