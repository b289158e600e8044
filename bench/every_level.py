#!/usr/bin/env python3
"""Real-time factor of the headless game on every level: each of the 175
levels played for a stretch of game clock (the computer player at a skill, or
nobody at the controls), the best of a few runs' processor time, start-up
taken off. The slowest levels first, then the median.

Whole runs of the binary: a level won plays on into the next and a lost game
goes to the menus, as a player's session would; the benchmarks in bench/ time
one level's frames alone.

Usage: bench/every_level.py [BINARY] [--skill idle|easy|middle|hard] [--jobs N]
                            [--until SECONDS] [--runs N]
"""
import argparse
import concurrent.futures as cf
import os
import statistics
import subprocess


def cpu_seconds(args):
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        raise SystemExit(f"every_level: {' '.join(args)} exited with status {status}")
    return usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binary", nargs="?", default="build/release/steel-bastion")
    ap.add_argument("--skill", default="hard", choices=["idle", "easy", "middle", "hard"])
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--until", type=float, default=300)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()
    base = [a.binary, "--headless", "--seed", "1", "--dump-sections", "errors", "--dump", os.devnull]
    start = min(cpu_seconds(base + ["--until", "0.1"]) for _ in range(a.runs))

    def level(wl):
        w, l = wl
        args = base + ["--world", str(w), "--level", str(l), "--until", str(a.until)]
        if a.skill != "idle":
            args += ["--autoplay", a.skill]
        best = min(cpu_seconds(args) for _ in range(a.runs))
        return w, l, a.until / max(1e-3, best - start)

    levels = [(w, l) for w in range(1, 6) for l in range(1, 36)]
    with cf.ThreadPoolExecutor(a.jobs) as ex:
        res = sorted(ex.map(level, levels), key=lambda r: r[2])
    print(f"{a.skill}, {a.until:g} s of game clock a level, best of {a.runs}, start-up {start:.3f} s taken off")
    print("slowest: " + ", ".join(f"{w}-{l} {x:.0f}x" for w, l, x in res[:10]))
    print(f"median {statistics.median(r[2] for r in res):.0f}x, fastest {res[-1][2]:.0f}x")


if __name__ == "__main__":
    main()
