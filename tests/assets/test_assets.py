"""Checks the committed art, sounds and fonts against the inventory, and that
the generators still make exactly the committed files.

    python3 -m unittest discover -s tests/assets
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
sys.path.insert(0, ART)
sys.path.insert(0, os.path.join(ROOT, "tools", "shared"))

import palette  # noqa: E402
import png      # noqa: E402

with open(os.path.join(ASSETS, "inventory.json"), encoding="utf-8") as f:
    INVENTORY = json.load(f)
BY_PATH = {e["path"]: e for e in INVENTORY}
IMAGES = [e for e in INVENTORY if e["kind"] == "image"]
SOUNDS = [e for e in INVENTORY if e["kind"] == "sound"]
FONTS = [e for e in INVENTORY if e["kind"] == "font"]
CLIPS = [e for e in INVENTORY if e["kind"] == "clip"]


def fonttools_python():
    """A Python that can import fontTools (this one, or the system's)."""
    for exe in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(exe) and subprocess.call([exe, "-c", "import fontTools"],
                                                   stderr=subprocess.DEVNULL) == 0:
            return exe
    return None


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        frames = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return params, samples


class PngCodecTest(unittest.TestCase):
    """The decoder is what the other checks trust, so it is checked first."""

    PIXELS = bytes([10, 200, 30, 255, 0, 0, 0, 0, 250, 5, 128, 64,
                    1, 2, 3, 4, 255, 255, 255, 255, 90, 80, 70, 60])   # 3x2

    def test_round_trip(self):
        data = png.encode(3, 2, self.PIXELS)
        self.assertEqual(png.decode(data), (3, 2, bytearray(self.PIXELS)))

    @staticmethod
    def filtered(rows, bpp, ftype):
        """A PNG of `rows` (bytes, top first) with filter `ftype` on every row,
        as an image editor might save it; bpp 4 is RGBA, 3 is RGB."""
        stride = len(rows[0])
        raw, prev = bytearray(), bytes(stride)
        for row in rows:
            line = bytearray(stride)
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                pred = (0, a, b, (a + b) // 2, png._paeth(a, b, c))[ftype]
                line[i] = (row[i] - pred) & 255
            raw += bytes([ftype]) + line
            prev = row
        ihdr = struct.pack(">IIBBBBB", stride // bpp, len(rows), 8, 6 if bpp == 4 else 2, 0, 0, 0)
        return png.SIGNATURE + png._chunk(b"IHDR", ihdr) + png._chunk(b"IDAT", zlib.compress(bytes(raw))) \
            + png._chunk(b"IEND", b"")

    def test_every_filter_type_decodes(self):
        # Our writer only uses filter 0; encode the same rows by hand with 1..4.
        rows = [self.PIXELS[y * 12:(y + 1) * 12] for y in range(2)]
        for ftype in (1, 2, 3, 4):
            data = self.filtered(rows, 4, ftype)
            with self.subTest(filter=ftype):
                self.assertEqual(png.decode(data)[2], bytearray(self.PIXELS))

    def test_rgb_images_read_as_opaque(self):
        # Level pictures saved by an editor often have no alpha; every filter
        # must step back three bytes, not four.
        rgb = bytes(v for i, v in enumerate(self.PIXELS) if i % 4 != 3)
        opaque = bytearray(v if i % 4 != 3 else 255 for i, v in enumerate(self.PIXELS))
        for ftype in (0, 1, 2, 3, 4):
            data = self.filtered([rgb[:9], rgb[9:]], 3, ftype)
            with self.subTest(filter=ftype):
                self.assertEqual(png.decode(data), (3, 2, opaque))

    def test_damaged_files_are_refused(self):
        good = png.encode(3, 2, self.PIXELS)
        cases = {
            "signature": b"\x00" + good[1:],
            "crc": good[:30] + bytes([good[30] ^ 0xFF]) + good[31:],
            "truncated": good[:-20],
            "no IEND": good[:-12],
            "palette image": good[:8] + png._chunk(b"IHDR", struct.pack(">IIBBBBB", 3, 2, 8, 3, 0, 0, 0)) + good[33:],
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(png.PngError):
                    png.decode(data)


class InventoryTest(unittest.TestCase):
    def test_every_file_on_disk_is_listed(self):
        listed = {e["file"] for e in INVENTORY if "file" in e}
        for folder in ("sprites", "sounds", "icons", "fonts"):
            for dirpath, _, files in os.walk(os.path.join(ASSETS, folder)):
                for name in files:
                    rel = os.path.relpath(os.path.join(dirpath, name), ASSETS).replace(os.sep, "/")
                    if rel.endswith(".LICENSE.txt"):
                        continue
                    self.assertIn(rel, listed, "file not in the inventory")

    def test_clips_list_their_frames(self):
        for clip in CLIPS:
            with self.subTest(clip["path"]):
                self.assertEqual(clip["frame_paths"], ["%s_%d" % (clip["path"], i) for i in range(clip["frames"])])
                sizes = {(BY_PATH[p]["width"], BY_PATH[p]["height"]) for p in clip["frame_paths"]}
                self.assertEqual(sizes, {(clip["width"], clip["height"])}, "frames differ in size")
                self.assertGreater(clip["fps"], 0)

    def test_pieces_the_game_relies_on(self):
        """Names and sizes other code refers to (world scale: 1 px = 2 units)."""
        needed = [
            ("sprites/field/brick_part", 8, 8), ("sprites/field/steel_part", 8, 8),
            ("sprites/field/water_0", 16, 16), ("sprites/field/woods", 16, 16),
            ("sprites/field/ice", 16, 16), ("sprites/field/border", 16, 16),
            ("sprites/field/base", 32, 32), ("sprites/field/base_destroyed", 32, 32),
            ("sprites/field/base_q00", 16, 16), ("sprites/field/base_destroyed_q11", 16, 16),
            ("sprites/tanks/player_1_0", 32, 32), ("sprites/tanks/player_4_1", 32, 32),
            ("sprites/tanks/enemy_1_0", 32, 32), ("sprites/tanks/enemy_4_1", 32, 32),
            ("sprites/tanks/ship", 32, 32), ("sprites/tanks/shield_1", 32, 32),
            ("sprites/fx/bullet", 4, 4), ("sprites/fx/spawn_star_3", 32, 32),
            ("sprites/fx/explosion_small_2", 16, 16), ("sprites/fx/explosion_big_0", 32, 32),
            ("sprites/hud/reserve_enemy", 12, 12),
            ("sprites/ui/splash_en", 480, 270), ("sprites/ui/splash_ru", 480, 270),
            ("icons/icon_16", 16, 16), ("icons/icon_48", 48, 48), ("icons/icon_512", 512, 512),
        ]
        needed += [("sprites/bonus/" + k, 32, 32) for k in (
            "base_defense", "destroy_all", "helmet", "extra_life", "time_stop", "upgrade", "pistol", "ship")]
        needed += [("sprites/ui/cartridge_%d" % n, None, None) for n in range(1, 6)]
        needed += [("sprites/fx/points_%d" % n, None, None) for n in (100, 200, 300, 400, 500)]
        for big in ("", "_big"):
            for name in ("joystick_base", "joystick_knob", "dir_up", "dir_down", "dir_left", "dir_right",
                         "fire_1", "fire_2", "menu", "pause"):
                needed.append(("sprites/controls/%s%s" % (name, big), None, None))
                if not name.startswith(("dir_", "joystick_base")):
                    needed.append(("sprites/controls/%s%s_pressed" % (name, big), None, None))
        for path, w, h in needed:
            with self.subTest(path):
                self.assertIn(path, BY_PATH)
                if w is not None:
                    self.assertEqual((BY_PATH[path]["width"], BY_PATH[path]["height"]), (w, h))

    def test_big_controls_are_bigger(self):
        for e in IMAGES:
            if e["path"].startswith("sprites/controls/") and "_big" not in e["path"]:
                big = e["path"].replace("_pressed", "_big_pressed") if e["path"].endswith("_pressed") \
                    else e["path"] + "_big"
                with self.subTest(e["path"]):
                    self.assertGreater(BY_PATH[big]["width"], e["width"])


class PictureTest(unittest.TestCase):
    def test_every_picture_decodes_to_its_listed_size(self):
        colours = {v[:3] for v in palette.RGB.values()}
        for e in IMAGES:
            with self.subTest(e["path"]):
                w, h, data = png.read(os.path.join(ASSETS, e["file"]))
                self.assertEqual((w, h), (e["width"], e["height"]))
                alphas = data[3::4]
                self.assertTrue(any(alphas), "picture is fully transparent")
                off = {tuple(data[i:i + 3]) for i in range(0, len(data), 4)
                       if data[i + 3] == 255 and tuple(data[i:i + 3]) not in colours}
                self.assertFalse(off, "opaque colours outside the palette: %s" % sorted(off)[:4])

    def test_field_sprites_have_transparent_background_where_expected(self):
        # tanks and items must not cover their whole square, tiles must
        for path, covers in (("sprites/tanks/player_1_0", False), ("sprites/tanks/enemy_2_0", False),
                             ("sprites/bonus/upgrade", False), ("sprites/field/brick_part", True),
                             ("sprites/field/steel_part", True), ("sprites/field/water_1", True),
                             ("sprites/field/ice", True), ("sprites/field/border", True),
                             ("sprites/field/woods", False)):
            with self.subTest(path):
                _, _, data = png.read(os.path.join(ASSETS, BY_PATH[path]["file"]))
                self.assertEqual(all(a == 255 for a in data[3::4]), covers)

    def test_gallery_decodes(self):
        w, h, _ = png.read(os.path.join(ROOT, "docs", "gallery.png"))
        self.assertGreater(w * h, 0)


class SoundTest(unittest.TestCase):
    def test_every_sound_is_16_bit_mono_44100_and_audible(self):
        for e in SOUNDS:
            with self.subTest(e["path"]):
                params, s = read_wav(os.path.join(ASSETS, e["file"]))
                self.assertEqual(params, (1, 2, 44100))
                peak = max(abs(x) for x in s) / 32767.0
                self.assertGreater(peak, 0.1, "too quiet or silent")
                self.assertLessEqual(peak, 0.9, "above the common peak ceiling")
                self.assertAlmostEqual(len(s) / 44100.0, e["seconds"], places=2)

    def test_loudness_is_matched(self):
        def loudest_window(s):
            win = 4410
            acc = sum(x * x for x in s[:win])
            best = acc
            for i in range(win, len(s)):
                acc += s[i] * s[i] - s[i - win] * s[i - win]
                best = max(best, acc)
            return math.sqrt(best / min(win, len(s))) / 32767.0
        levels = {e["path"]: loudest_window(read_wav(os.path.join(ASSETS, e["file"]))[1]) for e in SOUNDS}
        loudest = max(levels.values())
        for path, level in levels.items():
            with self.subTest(path):
                # a sound limited by the peak ceiling may sit lower, but never far off
                self.assertGreater(level, loudest / 3.0)

    def test_loops_wrap_without_a_click_and_one_shots_end_silent(self):
        for e in SOUNDS:
            _, s = read_wav(os.path.join(ASSETS, e["file"]))
            with self.subTest(e["path"]):
                if e["loop"]:
                    typical = max(abs(s[i] - s[i - 1]) for i in range(1, len(s)))
                    self.assertLessEqual(abs(s[0] - s[-1]), typical)
                    self.assertTrue(s[-1] < 0 <= s[0], "loop does not start on a rising zero crossing")
                else:
                    self.assertEqual(s[-1], 0)


class FontTest(unittest.TestCase):
    def test_fonts_are_truetype_or_opentype_with_licences(self):
        for e in FONTS:
            with self.subTest(e["path"]):
                path = os.path.join(ASSETS, e["file"])
                with open(path, "rb") as f:
                    self.assertIn(f.read(4), (b"\x00\x01\x00\x00", b"OTTO", b"true"))
                base = os.path.splitext(path)[0]
                self.assertTrue(os.path.getsize(base + ".LICENSE.txt") > 100)
                self.assertLess(os.path.getsize(path), 4 * 1024 * 1024, "font too big to ship")

    def test_fonts_cover_our_languages(self):
        exe = fonttools_python()
        if not exe:
            self.skipTest("fonttools is not installed")
        latin = "AaÀàÇçÉéÑñÖöÜüßŒœ ČčĎďĚěŇňŘřŠšŤťŮůŽž ĄąĆćĘęŁłŃńŚśŹźŻż"
        cyrillic = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяЄєІіЇїҐґЎў"
        chinese = "关卡游戏开始暂停声音振动按钮设置最高分继续退出是否选择世界经典河流冰川钢铁森林，。！？：（）"
        cases = [("fonts/BastionPixel", latin + cyrillic + "0123456789"),
                 ("fonts/DejaVuSans", latin + cyrillic),
                 ("fonts/NotoSansSC-Subset", chinese + "ABCxyz0123")]
        # the shipped string tables, once they exist, must be fully covered too
        tables = os.path.join(ASSETS, "Localisation")
        if os.path.isdir(tables):
            for name in sorted(os.listdir(tables)):
                if name.endswith(".xml"):
                    with open(os.path.join(tables, name), encoding="utf-8") as f:
                        text = "".join(sorted(set(f.read())))
                    font = "fonts/NotoSansSC-Subset" if name.startswith("Chinese") else "fonts/DejaVuSans"
                    cases.append((font, "".join(c for c in text if c >= " ")))
        script = ("import sys; from fontTools.ttLib import TTFont\n"
                  "cmap = TTFont(sys.argv[1], lazy=True).getBestCmap()\n"
                  "print(''.join(c for c in sys.argv[2] if not c.isspace() and ord(c) not in cmap))\n")
        for path, text in cases:
            with self.subTest(path):
                out = subprocess.check_output([exe, "-c", script, os.path.join(ASSETS, BY_PATH[path]["file"]), text])
                self.assertEqual(out.decode("utf-8").strip(), "", "missing characters")


    def test_pixel_font_outlines_are_the_bitmaps(self):
        """Each glyph's squares, read back from the TTF, light exactly the
        bitmap's pixels, are wound clockwise (TrueType's outer direction) and
        advance by the glyph's width plus one pixel."""
        exe = fonttools_python()
        if not exe:
            self.skipTest("fonttools is not installed")
        import pixfont
        sample = "AgjÉčŁąЖщЙ№0%?"
        script = (
            "import sys, json\n"
            "from fontTools.ttLib import TTFont\n"
            "from fontTools.pens.recordingPen import RecordingPen\n"
            "f = TTFont(sys.argv[1]); gs = f.getGlyphSet(); cmap = f.getBestCmap(); out = {}\n"
            "for ch in sys.argv[2]:\n"
            "    name = cmap[ord(ch)]; pen = RecordingPen(); gs[name].draw(pen)\n"
            "    contours, cur = [], []\n"
            "    for op, args in pen.value:\n"
            "        if op in ('moveTo', 'lineTo'): cur.append(args[0])\n"
            "        elif op == 'closePath': contours.append(cur); cur = []\n"
            "    out[ch] = {'adv': f['hmtx'][name][0], 'contours': contours}\n"
            "print(json.dumps(out))\n")
        res = json.loads(subprocess.check_output(
            [exe, "-c", script, os.path.join(ASSETS, "fonts", "BastionPixel.ttf"), sample]))
        for ch in sample:
            with self.subTest(ch):
                g = pixfont.glyph(ch)
                want = {(x, r) for r, line in g["rows"].items() for x, p in enumerate(line) if p == "#"}
                got = set()
                for pts in res[ch]["contours"]:
                    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                               for i in range(len(pts)))
                    self.assertLess(area, 0, "contour is not clockwise")
                    xs = [p[0] // 100 for p in pts]
                    ys = [7 - p[1] // 100 for p in pts]   # font units back to rows from the capitals' top
                    for x in range(min(xs), max(xs)):
                        for r in range(min(ys), max(ys)):
                            self.assertNotIn((x, r), got, "squares overlap")
                            got.add((x, r))
                self.assertEqual(got, want)
                self.assertEqual(res[ch]["adv"], (g["w"] + 1) * 100)


class RebuildTest(unittest.TestCase):
    """The committed files are exactly what the tools make."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        subprocess.check_call([sys.executable, os.path.join(ART, "make_all.py"), "--out", cls.tmp])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def _same(self, rel):
        with open(os.path.join(ASSETS, rel), "rb") as a, open(os.path.join(self.tmp, rel), "rb") as b:
            return a.read() == b.read()

    def test_pictures_and_sounds_are_byte_identical(self):
        for e in IMAGES + SOUNDS:
            with self.subTest(e["path"]):
                self.assertTrue(self._same(e["file"]), "committed file differs from the generator's")

    def test_pixel_font_is_byte_identical(self):
        exe = fonttools_python()
        if not exe:
            self.skipTest("fonttools is not installed")
        subprocess.check_call([exe, os.path.join(ART, "fonts.py"), self.tmp, "--pixel-only"])
        self.assertTrue(self._same("fonts/BastionPixel.ttf"))


if __name__ == "__main__":
    unittest.main()
