#!/usr/bin/env python3
"""Real-time factor of the headless game on every level: each of the 175
levels played for a stretch of game clock (the computer player at a skill, or
nobody at the controls), the best of a few runs' processor time, start-up
taken off. The slowest levels first, then the median.

Whole runs of the binary: a level won plays on into the next and a lost game
goes to the menus, as a player's session would; the benchmarks in bench/ time
one level's frames alone. Two factors a level: the whole run's (game clock
over processor time, the menus, offers, tally and demonstration included) and
play's alone (the binary's --play-clock: only frames with a level's field up
and its time running at scale 1, game clock over their processor time). A
binary without --play-clock gets the whole-run figure only.

Given several binaries (before and after a change), each level's runs take
turns between them, so all see the same load, and the table gives each one's
figures and their ratio level by level. Every run starts from an empty
folder of saved settings of its own: what one run saves cannot change the
next, and parallel runs do not share a file.

Usage: bench/every_level.py [BINARY ...] [--skill idle|easy|middle|hard] [--jobs N]
                            [--until SECONDS] [--runs N] [--levels W-L,W-L...]
"""
import argparse
import concurrent.futures as cf
import json
import os
import shutil
import statistics
import subprocess
import tempfile


def has_play_clock(binary):
    out = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    return "--play-clock" in out


def cpu_seconds(args, play_clock=False):
    """The run's processor time and, with play_clock, (game clock, processor
    time) of its play alone."""
    prefs = tempfile.mkdtemp(prefix="every-level-prefs-")
    clock_file = os.path.join(prefs, "play-clock.json")
    try:
        extra = ["--prefs-dir", prefs] + (["--play-clock", clock_file] if play_clock else [])
        p = subprocess.Popen(args + extra, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        _, status, usage = os.wait4(p.pid, 0)
        play = None
        if play_clock and status == 0:
            with open(clock_file) as f:
                j = json.load(f)
            play = (j["playClock"], j["playCpu"])
    finally:
        shutil.rmtree(prefs, ignore_errors=True)
    if status != 0:
        raise SystemExit(f"every_level: {' '.join(args)} exited with status {status}")
    return usage.ru_utime + usage.ru_stime, play


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binaries", nargs="*", default=["build/release/steel-bastion"])
    ap.add_argument("--skill", default="hard", choices=["idle", "easy", "middle", "hard"])
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--until", type=float, default=300)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--levels", default="", help="only these levels, such as 2-8,5-28 (default all 175)")
    a = ap.parse_args()
    bins = a.binaries

    def base(b):
        return [b, "--headless", "--seed", "1", "--dump-sections", "errors", "--dump", os.devnull]

    start = {b: min(cpu_seconds(base(b) + ["--until", "0.1"])[0] for _ in range(a.runs)) for b in bins}
    clocked = {b: has_play_clock(b) for b in bins}

    def level(wl):
        w, l = wl
        best = {b: float("inf") for b in bins}
        best_play = {b: None for b in bins}  # the fastest run's (clock, cpu) of play
        for _ in range(a.runs):
            for b in bins:  # in turns, so a burst of load falls on each alike
                args = base(b) + ["--world", str(w), "--level", str(l), "--until", str(a.until)]
                if a.skill != "idle":
                    args += ["--autoplay", a.skill]
                cpu, play = cpu_seconds(args, clocked[b])
                best[b] = min(best[b], cpu)
                # The play clock is the same in every run (the game is repeatable): the least time wins.
                if play and (best_play[b] is None or play[1] < best_play[b][1]):
                    best_play[b] = play
        whole = {b: a.until / max(1e-3, best[b] - start[b]) for b in bins}
        play = {b: (best_play[b][0] / max(1e-6, best_play[b][1]) if best_play[b] else None) for b in bins}
        share = {b: (best_play[b][0] / a.until if best_play[b] else None) for b in bins}
        return w, l, whole, play, share

    levels = [(w, l) for w in range(1, 6) for l in range(1, 36)]
    if a.levels:
        levels = [tuple(int(x) for x in wl.split("-")) for wl in a.levels.split(",")]
    with cf.ThreadPoolExecutor(a.jobs) as ex:
        res = list(ex.map(level, levels))
    print(f"{a.skill}, {a.until:g} s of game clock a level, best of {a.runs}")
    for b in bins:
        rows = sorted(res, key=lambda r: r[2][b])
        print(f"{b} (start-up {start[b]:.3f} s taken off)")
        print("  whole runs, slowest: " + ", ".join(f"{r[0]}-{r[1]} {r[2][b]:.0f}x" for r in rows[:10]))
        print(f"  whole runs, median {statistics.median(r[2][b] for r in res):.0f}x, fastest {rows[-1][2][b]:.0f}x")
        if clocked[b]:
            rows = sorted(res, key=lambda r: r[3][b])
            print("  play only, slowest: " + ", ".join(f"{r[0]}-{r[1]} {r[3][b]:.0f}x" for r in rows[:10]))
            print(f"  play only, median {statistics.median(r[3][b] for r in res):.0f}x, fastest {rows[-1][3][b]:.0f}x; "
                  f"in play a median {100 * statistics.median(r[4][b] for r in res):.0f}% of the clock "
                  f"(from {100 * min(r[4][b] for r in res):.0f}% to {100 * max(r[4][b] for r in res):.0f}%)")
        else:
            print("  play only: this binary has no --play-clock")
    if len(bins) > 1:
        first, last = bins[0], bins[-1]
        ratios = [r[2][last] / r[2][first] for r in res]
        print(f"{last} against {first}, whole runs level by level: median {statistics.median(ratios):.2f}x, "
              f"from {min(ratios):.2f}x to {max(ratios):.2f}x")
        if clocked[first] and clocked[last]:
            ratios = [r[3][last] / r[3][first] for r in res]
            print(f"{last} against {first}, play only level by level: median {statistics.median(ratios):.2f}x, "
                  f"from {min(ratios):.2f}x to {max(ratios):.2f}x")


if __name__ == "__main__":
    main()
