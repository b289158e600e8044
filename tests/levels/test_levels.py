"""Checks on the shipped levels and on the tools that make and check them.

Run with: python3 -m unittest discover -s tests/levels
"""

import copy
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "levels"))

import from_half  # noqa: E402
import levelkit as lk  # noqa: E402
import png  # noqa: E402  (the tools' one PNG module, on the path levelkit set)
import make_levels  # noqa: E402
import validate  # noqa: E402


def blank_level():
    """The smallest legal level: open ground and the fixed layout."""
    g = [[lk.FREE] * lk.SIZE for _ in range(lk.SIZE)]
    for r, c in lk.SPAWN_ANCHORS:
        g[r][c] = lk.SPAWN
    for r, c in lk.BASE_CELLS:
        g[r][c] = lk.BASE
    for r, c in lk.RING_CELLS:
        g[r][c] = lk.RING
    return g


def with_cells(grid, cells, code):
    g = copy.deepcopy(grid)
    for r, c in cells:
        g[r][c] = code
    return g


def row_of(row, skip=()):
    return [(row, c) for c in range(lk.SIZE) if c not in skip]


class ShippedLevels(unittest.TestCase):
    def test_every_level_picture_and_roster_passes(self):
        report = validate.validate(make_levels.DEFAULT_OUT, make_levels.DEFAULT_SRC)
        self.assertEqual(report, {}, "\n".join(f"{k}: {v}" for k, v in report.items()))

    def test_build_is_deterministic_and_the_committed_files_are_fresh(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            make_levels.build(make_levels.DEFAULT_SRC, Path(a))
            make_levels.build(make_levels.DEFAULT_SRC, Path(b))
            names = sorted(p.name for p in Path(a).iterdir())
            self.assertEqual(names, sorted(p.name for p in Path(b).iterdir()))
            stale = []
            for name in names:
                fresh = (Path(a) / name).read_bytes()
                self.assertEqual(fresh, (Path(b) / name).read_bytes(), name)
                shipped = (make_levels.DEFAULT_OUT / name).read_bytes()
                # compare what the game sees, so a different zlib build that
                # packs the same pixels into other bytes is not a stale file
                if name.endswith(".png"):
                    same = lk.png_to_grid(fresh) == lk.png_to_grid(shipped)
                else:
                    same = fresh == shipped
                if not same:
                    stale.append(name)
            self.assertEqual(stale, [], "stale: run tools/levels/make_levels.py")


class LayoutChecks(unittest.TestCase):
    # (what is wrong, cells, code, words the complaint must contain)
    BAD = [
        ("middle spawn missing", [(25, 12)], lk.FREE, "spawn points"),
        ("fourth spawn", [(25, 6)], lk.SPAWN, "spawn points"),
        ("right spawn missing", [(25, 24)], lk.FREE, "spawn points"),
        ("wall in a spawn footprint", [(24, 1)], lk.BRICK, "footprint"),
        ("brick on the start", [(0, 8)], lk.BRICK, "start cell (0, 8)"),
        ("woods on the start", [(1, 9)], lk.WOODS, "start cell (1, 9)"),
        ("steel between start and ring", [(1, 10)], lk.STEEL, "start cell (1, 10)"),
        ("base cell missing", [(0, 13)], lk.FREE, "base cells"),
        ("ring broken", [(2, 12)], lk.BRICK, "ring"),
        ("extra ring cell", [(3, 12)], lk.RING, "ring"),
        ("steel across the field", row_of(12), lk.STEEL, "cannot reach"),
        ("water across the field", row_of(12), lk.WATER, "cannot reach"),
        ("steel wall with a one-cell gap", row_of(12, skip=(5,)), lk.STEEL, "cannot reach"),
        ("start boxed in steel", [(r, c) for r in (0, 1, 2, 3) for c in (6, 7)] + [(2, 8), (2, 9), (3, 8),
                                                                          (3, 9), (2, 10), (3, 10)],
         lk.STEEL, "cannot reach"),
    ]

    def test_blank_level_is_legal(self):
        self.assertEqual(validate.check_layout(blank_level()), [])

    def test_broken_layouts_are_reported(self):
        for what, cells, code, words in self.BAD:
            with self.subTest(what):
                problems = validate.check_layout(with_cells(blank_level(), cells, code))
                self.assertTrue(any(words in p for p in problems), problems)

    def test_what_a_tank_can_get_through(self):
        # brick can be shot away; woods and ice are driven over; a two-cell
        # gap in steel lets a 2x2 tank by
        for what, cells, code in [
            ("brick across the field", row_of(12), lk.BRICK),
            ("woods across the field", row_of(12), lk.WOODS),
            ("ice across the field", row_of(12), lk.ICE),
            ("steel wall with a two-cell gap", row_of(12, skip=(5, 6)), lk.STEEL),
        ]:
            with self.subTest(what):
                self.assertEqual(validate.check_layout(with_cells(blank_level(), cells, code)), [])

    def test_each_spawn_is_checked_on_its_own(self):
        # shut the right-hand spawn in its corner
        g = with_cells(blank_level(), [(23, 23), (23, 24), (23, 25), (24, 23), (25, 23)], lk.STEEL)
        problems = validate.check_layout(g)
        self.assertEqual([p for p in problems if "cannot reach" in p],
                         [f"spawn (25, 24) cannot reach the start {lk.PLAYER_ANCHOR}"])


class HalfDesigns(unittest.TestCase):
    def test_half_is_mirrored_and_the_fixed_layout_wins(self):
        rows = ["." * 13] * lk.SIZE
        rows[0] = "#" * 13                       # over the spawn points
        rows[10] = "...@........."
        rows[25] = "~" * 13                      # over the start and the base
        grid = from_half.from_half("\n".join(rows))
        self.assertEqual(validate.check_layout(grid), [])
        self.assertEqual((grid[15][3], grid[15][22]), (lk.STEEL, lk.STEEL))
        self.assertEqual([grid[25][c] for c in (0, 1, 2, 23)], [lk.SPAWN, lk.FREE, lk.BRICK, lk.BRICK])


class PictureChecks(unittest.TestCase):
    def test_pictures(self):
        word = [[lk.FREE] * 22 for _ in range(26)]
        word[10][3] = lk.BRICK
        cases = [
            ("words in brick", word, None),
            ("wider than the field", [row + [lk.FREE] * 5 for row in word], "larger"),
            ("a spawn point in it", with_cells(word, [(12, 4)], lk.SPAWN), "codes [3]"),
            ("nothing drawn", [[lk.FREE] * 22 for _ in range(26)], "empty"),
        ]
        for what, grid, words in cases:
            with self.subTest(what):
                problems = validate.check_picture(grid)
                if words is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(words in p for p in problems), problems)


class DistinctLevels(unittest.TestCase):
    def test_levels_that_look_alike_are_reported(self):
        walls = [(10, c) for c in range(2, 9)] + [(15, c) for c in range(4, 21)] + [(r, 20) for r in range(5, 13)]
        a = with_cells(blank_level(), walls, lk.BRICK)
        moved = with_cells(blank_level(), [(r, c + 1) for r, c in walls], lk.BRICK)
        # a busy field: brick everywhere but in a few lanes, then 50 bricks taken out and put elsewhere
        busy_cells = [(r, c) for r in range(4, 23) for c in range(26) if c % 6 not in (0, 1) and r != 12]
        busy = with_cells(blank_level(), busy_cells, lk.BRICK)
        shuffled = with_cells(with_cells(busy, busy_cells[:50], lk.FREE),
                              [(12, c) for c in range(2, 24)] + [(r, c) for r in range(4, 18) for c in (0, 1)], lk.BRICK)
        other = with_cells(blank_level(), [(r, c) for r in range(5, 22, 4) for c in range(1, 25) if c % 8 != 0], lk.STEEL)
        other = with_cells(other, [(r, c) for r in range(3, 9) for c in range(16, 24)], lk.WOODS)
        # the busy field with its left half steel: many cells differ, the walls' shape does not
        reclad = with_cells(busy, [(r, c) for r, c in busy_cells if c < 13], lk.STEEL)
        # brick and steel as much, in bands across instead of columns
        bands = [(r, c) for r in range(4, 23) for c in range(26) if r % 4 in (0, 1) and c not in (12, 13)]
        across = with_cells(with_cells(blank_level(), bands, lk.BRICK), [(r, c) for r, c in bands if c < 13], lk.STEEL)
        cases = [
            ("same level twice", a, a, "only 0.0% of the field differs"),
            ("two bricks moved", a, with_cells(a, [(15, 4), (15, 5)], lk.FREE), "of the field differs"),
            ("mirror image", a, lk.mirror(a), "of the field differs"),
            ("moved a cell sideways", a, moved, "of the field differs"),
            ("busy field, fifty bricks moved", busy, shuffled, "every kind sits mostly in the same cells"),
            ("busy field, half its walls made steel", busy, reclad, "with steel and brick swapped"),
            ("the same, mirrored", busy, lk.mirror(reclad), "with steel and brick swapped"),
            ("other walls of brick and steel", reclad, across, None),
            ("a different level", a, other, None),
            ("a different busy level", busy, other, None),
        ]
        for what, first, second, complaint in cases:
            with self.subTest(what):
                problems = [p for _, p in validate.check_distinct({1: first, 2: second})]
                if complaint is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(complaint in p for p in problems), problems)

    def test_shipped_levels_with_one_theme_still_pass(self):
        # two levels of one world that share their walls' kinds but not their layout
        grids = {n: lk.read_source(make_levels.DEFAULT_SRC / make_levels.source_name(n))[1] for n in (1, 3, 143, 148)}
        self.assertEqual(validate.check_distinct(grids), [])


def png_with_filters(rgba_rows, filters):
    """Encode like an image editor might, with the given filter per row."""
    width = len(rgba_rows[0])
    raw, prev = bytearray(), bytes(width * 4)
    for row, f in zip(rgba_rows, filters):
        line = bytes(v for px in row for v in px)
        out = bytearray()
        for i, x in enumerate(line):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            pred = (0, a, b, (a + b) // 2, png._paeth(a, b, c))[f]
            out.append((x - pred) & 255)
        raw += bytes([f]) + out
        prev = line
    ihdr = struct.pack(">IIBBBBB", width, len(rgba_rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png._chunk(b"IHDR", ihdr)
            + png._chunk(b"IDAT", zlib.compress(bytes(raw))) + png._chunk(b"IEND", b""))


class ImageChecks(unittest.TestCase):
    def setUp(self):
        self.grid = with_cells(blank_level(), [(5, 5), (6, 6)], lk.WATER)
        self.rows = [[lk.CODE_TO_RGB[v] + (255,) for v in row] for row in reversed(self.grid)]

    def test_grid_survives_the_round_trip_with_every_filter(self):
        data = png_with_filters(self.rows, [r % 5 for r in range(lk.SIZE)])
        grid, unknown = lk.png_to_grid(data)
        self.assertEqual((grid, unknown), (self.grid, set()))
        self.assertEqual(lk.png_to_grid(lk.grid_to_png(self.grid))[0], self.grid)

    def test_top_row_of_the_file_is_the_last_grid_row(self):
        grid = lk.png_to_grid(lk.grid_to_png(self.grid))[0]
        self.assertEqual([c for c in range(lk.SIZE) if grid[25][c] == lk.SPAWN], [0, 12, 24])

    def test_alpha_is_ignored(self):
        rows = [[px[:3] + (0,) for px in row] for row in self.rows]
        self.assertEqual(lk.png_to_grid(lk.encode_png(rows))[0], self.grid)

    def test_bad_images_are_reported(self):
        off_key = copy.deepcopy(self.rows)
        off_key[3][3] = (181, 80, 30, 255)
        small = [row[:20] for row in self.rows]
        good = lk.grid_to_png(self.grid)
        other = with_cells(self.grid, [(7, 7)], lk.BRICK)
        cases = [
            ("colour off the key", lk.encode_png(off_key), self.grid, "outside the key"),
            ("wrong size", lk.encode_png(small), None, "want 26x26"),
            ("not what the source says", good, other, "differs from its text source"),
            ("truncated file", good[:60], None, "does not decode"),
            ("not a PNG", b"GIF89a" + good[6:], None, "does not decode"),
        ]
        for what, data, source, words in cases:
            with self.subTest(what):
                _, problems = validate.check_image(data, source)
                self.assertTrue(any(words in p for p in problems), problems)


class RosterChecks(unittest.TestCase):
    def rosters(self, change=None):
        lines = ["1" * 20] * 10 + ["2" * 20] * 10 + ["3" * 20] * 15
        if change:
            change(lines)
        return "\n".join(lines) + "\n"

    def test_rosters(self):
        def set_line(n, text):
            return lambda lines: lines.__setitem__(n, text)
        cases = [
            ("good", None, None),
            ("a line short", lambda lines: lines.pop(), "34 roster lines"),
            ("grade 5", set_line(3, "1" * 19 + "5"), "roster 4"),
            ("19 tanks", set_line(7, "1" * 19), "roster 8"),
            ("one roster much easier than the one before: a hard layout's", set_line(30, "1" * 20), None),
            ("the last ten easier than the first ten",
             lambda lines: lines.__setitem__(slice(None), ["3" * 20] * 10 + ["4" * 20] * 15 + ["2" * 19 + "4"] * 10),
             "no harder than the first"),
            ("flat all the way", lambda lines: lines.__setitem__(slice(None), ["2" * 20] * 35), "barely"),
        ]
        for what, change, words in cases:
            with self.subTest(what):
                problems = validate.check_rosters(self.rosters(change))
                if words is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(words in p for p in problems), problems)

    def test_built_rosters_drop_the_comments(self):
        text = "; header\n" + "1" * 20 + "  ; first\n\n" + "2" * 20 + "\n"
        self.assertEqual([line for _, line in make_levels.parse_rosters(text)], ["1" * 20, "2" * 20])


class TextFormat(unittest.TestCase):
    def test_round_trip_keeps_grid_and_header(self):
        grid = with_cells(blank_level(), [(4, 4)], lk.ICE)
        header, back = lk.parse_source(lk.format_source(grid, ["name: Test"]))
        self.assertEqual((header, back), (["name: Test"], grid))
        self.assertEqual(lk.level_name(header), "Test")

    def test_first_line_is_the_top_row(self):
        text = "S" + "." * 25 + "\n" + ("." * 26 + "\n") * 25
        _, grid = lk.parse_source(text)
        self.assertEqual(grid[25][0], lk.SPAWN)

    def test_bad_sources_are_refused(self):
        line = "." * 26 + "\n"
        for what, text in [
            ("unknown character", "x" + "." * 25 + "\n" + line * 25),
            ("short line", "." * 25 + "\n" + line * 25),
            ("too few lines", line * 25),
            ("empty", "; only a comment\n"),
        ]:
            with self.subTest(what):
                with self.assertRaises(lk.SourceError):
                    lk.parse_source(text)


if __name__ == "__main__":
    unittest.main()
