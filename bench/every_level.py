#!/usr/bin/env python3
"""Real-time factor of the headless game on every level: each of the 175
levels played for a stretch of game clock (the computer player at a skill, or
nobody at the controls), the best of a few runs' processor time, start-up
taken off. The slowest levels first, then the median.

Whole runs of the binary: a level won plays on into the next and a lost game
goes to the menus, as a player's session would; the benchmarks in bench/ time
one level's frames alone.

Given several binaries (before and after a change), each level's runs take
turns between them, so all see the same load, and the table gives each one's
figures and their ratio level by level. Every run starts from an empty
folder of saved settings of its own: what one run saves cannot change the
next, and parallel runs do not share a file.

Usage: bench/every_level.py [BINARY ...] [--skill idle|easy|middle|hard] [--jobs N]
                            [--until SECONDS] [--runs N]
"""
import argparse
import concurrent.futures as cf
import os
import shutil
import statistics
import subprocess
import tempfile


def cpu_seconds(args):
    prefs = tempfile.mkdtemp(prefix="every-level-prefs-")
    try:
        p = subprocess.Popen(args + ["--prefs-dir", prefs], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        _, status, usage = os.wait4(p.pid, 0)
    finally:
        shutil.rmtree(prefs, ignore_errors=True)
    if status != 0:
        raise SystemExit(f"every_level: {' '.join(args)} exited with status {status}")
    return usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binaries", nargs="*", default=["build/release/steel-bastion"])
    ap.add_argument("--skill", default="hard", choices=["idle", "easy", "middle", "hard"])
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--until", type=float, default=300)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()
    bins = a.binaries

    def base(b):
        return [b, "--headless", "--seed", "1", "--dump-sections", "errors", "--dump", os.devnull]

    start = {b: min(cpu_seconds(base(b) + ["--until", "0.1"]) for _ in range(a.runs)) for b in bins}

    def level(wl):
        w, l = wl
        best = {b: float("inf") for b in bins}
        for _ in range(a.runs):
            for b in bins:  # in turns, so a burst of load falls on each alike
                args = base(b) + ["--world", str(w), "--level", str(l), "--until", str(a.until)]
                if a.skill != "idle":
                    args += ["--autoplay", a.skill]
                best[b] = min(best[b], cpu_seconds(args))
        return w, l, {b: a.until / max(1e-3, best[b] - start[b]) for b in bins}

    levels = [(w, l) for w in range(1, 6) for l in range(1, 36)]
    with cf.ThreadPoolExecutor(a.jobs) as ex:
        res = list(ex.map(level, levels))
    print(f"{a.skill}, {a.until:g} s of game clock a level, best of {a.runs}")
    for b in bins:
        rows = sorted(res, key=lambda r: r[2][b])
        print(f"{b} (start-up {start[b]:.3f} s taken off)")
        print("  slowest: " + ", ".join(f"{w}-{l} {x[b]:.0f}x" for w, l, x in rows[:10]))
        print(f"  median {statistics.median(r[2][b] for r in res):.0f}x, fastest {rows[-1][2][b]:.0f}x")
    if len(bins) > 1:
        first, last = bins[0], bins[-1]
        ratios = [r[2][last] / r[2][first] for r in res]
        print(f"{last} against {first}, level by level: median {statistics.median(ratios):.2f}x, "
              f"from {min(ratios):.2f}x to {max(ratios):.2f}x")


if __name__ == "__main__":
    main()
