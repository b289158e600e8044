"""The balance tool's judgement: how it reads a game's dump into a win, a
loss (the base or the lives), lives lost and revives, and how it sums games
into a level's row. Small hand-made dumps; one run through a stand-in binary
that writes a dump and exits, as the game does."""
import json
import os
import stat
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "balance"))
import balance  # noqa: E402


def line(t, lives, passed=0, over=False, left=20, active=True, ads=3):
    return {"t": t, "match": {"playerLifes": lives, "passedLevels": passed, "gameOverState": over, "aiCount": left},
            "player": {"active": active}, "ads": {"adsCount": ads}}


def judged(lines):
    """The state after the lines, and the time of the line that decided it (None: open)."""
    state = balance.new_state()
    for j in lines:
        if balance.judge(j, state):
            return state, j["t"]
    return state, None


class Judgement(unittest.TestCase):
    def test_games_read_into_outcomes(self):
        cases = [
            # what, dump lines, outcome, decided at, lives lost, revives
            ("won with a life lost", [line(1, 3), line(2, 2), line(3, 2, passed=1, left=0)], "win", 3, 1, 0),
            ("base shot with lives to spare", [line(1, 3), line(2, -1, over=True)], "base", 2, 0, 0),
            ("base shot on the last life, tank still there", [line(1, 1), line(2, -1, over=True, active=True)],
             "base", 2, 2, 0),
            ("game over by the enemies with lives left", [line(1, 3), line(2, 3, over=True, left=5)], "base", 2, 0, 0),
            ("every life lost, the offer declined",
             [line(1, 3), line(2, 1), line(3, 0, active=False), line(4, -1, over=True, active=False, ads=-1)],
             "lives", 4, 3, 0),
            ("the offer taken, then won",
             [line(1, 1), line(2, 0, active=False), line(3, 1, ads=2), line(4, 1, passed=1, left=0, ads=2)],
             "win", 4, 3, 1),
            ("two offers taken, then the base shot",
             [line(1, 0, active=False), line(2, 1, ads=2), line(3, 0, active=False, ads=2), line(4, 1, ads=1),
              line(5, -1, over=True, ads=1)],
             "base", 5, 4, 2),
            ("a bonus life is no revive", [line(1, 2), line(2, 3), line(3, 3, passed=1, left=0)], "win", 3, 1, 0),
            ("still going at the end: open", [line(1, 3), line(2, 2), line(3, 0, active=False)], "open", None, 3, 0),
        ]
        for what, lines, outcome, when, lost, revived in cases:
            with self.subTest(what):
                state, at = judged(lines)
                self.assertEqual(state["outcome"], outcome)
                self.assertEqual(at, when)
                if when is not None:
                    self.assertEqual(state["when"], when)
                self.assertEqual(state["lost"], lost)
                self.assertEqual(state["revived"], revived)

    def test_a_dump_without_the_ads_section_counts_no_revives(self):
        lines = [line(1, 1), line(2, 0), line(3, 1), line(4, 1, passed=1)]
        for j in lines:
            del j["ads"]
        state, _ = judged(lines)
        self.assertEqual((state["outcome"], state["revived"]), ("win", 0))


class Summary(unittest.TestCase):
    def test_a_levels_row(self):
        games = [(1, 1, 1, "win", 80.0, 0, 0), (1, 1, 2, "win", 100.0, 2, 1), (1, 1, 3, "win", 120.0, 1, 0),
                 (1, 1, 4, "base", 40.0, 1, 0), (1, 1, 5, "lives", 90.0, 3, 1), (1, 1, 6, "open", None, 0, 0)]
        s = balance.summary(games)
        self.assertEqual(s["n"], 6)
        self.assertAlmostEqual(s["win"], 0.5)
        self.assertEqual(s["median"], 100.0)
        self.assertAlmostEqual(s["lives"], 7 / 6)
        self.assertEqual((s["base"], s["open"], s["fault"], s["revived"]), (1, 1, 0, 2))
        self.assertEqual(balance.summary([])["win"], 0)

    def test_ranges(self):
        self.assertEqual(balance.parse_range("1-3,7", 35), [1, 2, 3, 7])
        self.assertEqual(balance.parse_range("34-37", 35), [34, 35])


def fall(start, end, n=35):
    return [start + (end - start) * i / (n - 1) for i in range(n)]


class Curve(unittest.TestCase):
    def test_a_worlds_curve_against_its_bounds(self):
        wall = fall(0.95, 0.30)
        wall[16] -= 0.35                         # one level far harder than both neighbours
        climb = fall(0.95, 0.30)
        climb[16:24] = [0.5, 0.3, 0.3, 0.6, 0.9, 0.9, 0.7, 0.5]  # steps of 30 points: allowed one by one, not smoothed
        cases = [
            # what, shares, words each problem must contain (none: the curve holds)
            ("a steady fall from 95 to 30 %", fall(0.95, 0.30), []),
            ("ends on the bounds", fall(0.92, 0.20), []),
            ("flat at 80 %, a wall at the end", [0.8] * 32 + [0.45, 0.3, 0.3], ["level 1 ", "levels 32-33"]),
            ("never gets hard", fall(0.95, 0.60), ["level 35 smoothed"]),
            ("too hard at the end", fall(0.95, 0.10), ["level 35 smoothed"]),
            ("a wall in the middle", wall, ["levels 16-17", "levels 17-18"]),
            ("a climb back up", climb, ["smoothed rise", "smoothed rise"]),
        ]
        for what, shares, words in cases:
            with self.subTest(what):
                problems = balance.curve_problems(shares)
                self.assertEqual(len(problems), len(words), problems)
                for p, w in zip(problems, words):
                    self.assertIn(w, p)

    def test_smoothing_and_the_middle_floor(self):
        for got, want in zip(balance.smoothed([0.9, 0.6, 0.3, 0.3]), [0.75, 0.6, 0.4, 0.3]):
            self.assertAlmostEqual(got, want)
        self.assertEqual(balance.floor_problems([0.6, 0.9, 0.59, 1.0]), ["level 3 59%, want 60% or more"])

    def test_interval_holds_the_share_and_narrows_with_games(self):
        for wins, n in [(0, 30), (15, 30), (27, 30), (30, 30), (150, 300)]:
            with self.subTest(f"{wins} of {n}"):
                lo, hi = balance.interval(wins, n)
                self.assertTrue(0 <= lo <= wins / n + 1e-9 and wins / n - 1e-9 <= hi <= 1, (lo, hi))
        self.assertLess(balance.interval(150, 300)[1] - balance.interval(150, 300)[0],
                        balance.interval(15, 30)[1] - balance.interval(15, 30)[0])
        lo, hi = balance.interval(15, 30)
        self.assertAlmostEqual(lo, 0.355, places=2)
        self.assertAlmostEqual(hi, 0.645, places=2)

    def test_only_a_fully_played_world_is_checked(self):
        table = {(2, lv): {"win": 0.95 - 0.65 * (lv - 1) / 34} for lv in range(1, 36)}
        self.assertEqual(balance.world_problems(table, 2, "easy"), [])
        self.assertEqual(len(balance.world_problems(table, 2, "middle")), 16)
        del table[(2, 20)]
        self.assertIsNone(balance.world_problems(table, 2, "easy"))
        self.assertIsNone(balance.world_problems({}, 1, "hard"))


# A stand-in for the game: writes the dump lines it is given to --dump, then
# stays up (the tool stops it once the dump decides the game) or exits. With
# FAKE_TORN a broken line comes first, and is kept ("keep") or written over.
FAKE = textwrap.dedent("""\
    #!/usr/bin/env python3
    import json, os, sys, time
    args = sys.argv[1:]
    dump = args[args.index("--dump") + 1]
    torn = os.environ.get("FAKE_TORN")
    if torn:
        with open(dump, "w") as f:
            f.write('{"match": {"playerLif\\n')
        time.sleep(0.3)
    with open(dump, "a" if torn == "keep" else "w") as f:
        for j in json.loads(os.environ["FAKE_LINES"]):
            f.write(json.dumps(j) + "\\n")
            f.flush()
    if os.environ.get("FAKE_HANG"):
        time.sleep(60)
    sys.exit(int(os.environ.get("FAKE_RC", "0")))
    """)


class Play(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="balance-test-")
        self.fake = os.path.join(self.dir, "fake-game")
        with open(self.fake, "w") as f:
            f.write(FAKE)
        os.chmod(self.fake, stat.S_IRWXU)
        self.saved = balance.BINARY, dict(os.environ)
        balance.BINARY = self.fake

    def tearDown(self):
        balance.BINARY = self.saved[0]
        os.environ.clear()
        os.environ.update(self.saved[1])

    def run_game(self, lines, rc=0, hang=False, torn=None):
        os.environ["FAKE_LINES"] = json.dumps(lines)
        os.environ["FAKE_RC"] = str(rc)
        os.environ.pop("FAKE_HANG", None)
        os.environ.pop("FAKE_TORN", None)
        if hang:
            os.environ["FAKE_HANG"] = "1"
        if torn:
            os.environ["FAKE_TORN"] = torn
        return balance.play(4, 2, 7, "middle", 300)

    def test_through_a_binary(self):
        won = [line(1, 3), line(2, 0, active=False), line(3, 1, ads=2), line(4, 1, passed=1, left=0, ads=2)]
        cases = [
            # what, lines, exit code, stays up, result after (world, level, seed)
            ("won, and stopped while it would play on", won, 0, True, ("win", 4, 3, 1)),
            ("lost", [line(1, 3), line(2, -1, over=True)], 0, False, ("base", 2, 0, 0)),
            ("ended undecided", [line(1, 3)], 0, False, ("open", None, 0, 0)),
            ("crashed undecided", [line(1, 3)], 3, False, ("fault", None, 0, 0)),
            ("crashed after the decision: the decision stands", won, 3, False, ("win", 4, 3, 1)),
        ]
        for what, lines, rc, hang, want in cases:
            with self.subTest(what):
                self.assertEqual(self.run_game(lines, rc, hang), (4, 2, 7) + want)

    def test_a_line_read_half_written(self):
        won = [line(1, 3), line(2, 0, active=False), line(3, 1, ads=2), line(4, 1, passed=1, left=0, ads=2)]
        for what, torn, want in [("judged again from the whole dump", "rewrite", ("win", 4, 3, 1)),
                                 ("a dump that stays broken is a fault", "keep", ("fault", None, 0, 0))]:
            with self.subTest(what):
                self.assertEqual(self.run_game(won, torn=torn), (4, 2, 7) + want)


if __name__ == "__main__":
    unittest.main()
