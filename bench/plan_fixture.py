#!/usr/bin/env python3
"""Makes bench/plans/game_plans.txt, the plans the game really asks for.

Plays every level with the computer player at every skill and a few seeds
(the binary's --dump-plans), keeps each level's distinct requests and, of
those, an evenly spread sample, and writes them in the plan dump's own format
(docs/dump-format.md, "The plan dump"), each level's plans as the cells that
changed from the plan before. bench-pathfinding_bench and the planner's
exactness test read the file.

Usage: bench/plan_fixture.py [--binary build/release/steel-bastion]
           [--per-level 24] [--seeds 1,2,3] [--until 240] [--jobs 8] [--keep DIR] [--out FILE]
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

SKILLS = ("easy", "middle", "hard")


def read_dump(path):
    """Yields (world, level, cols, rows, cells, (sx, sy, tx, ty)) per plan."""
    world, level, cols, rows, cells = None, None, 0, 0, None
    with open(path) as f:
        first = f.readline().split()
        if first != ["steel-plans", "1"]:
            raise ValueError(path + ": not a plan dump of version 1")
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "level":
                world, level = w[1], int(w[2])
            elif w[0] == "field":
                cols, rows, cells = int(w[1]), int(w[2]), list(w[3])
            elif w[0] == "plan":
                for ch in w[5:]:
                    at, code = ch.split(":")
                    cells[int(at)] = code
                yield world, level, cols, rows, "".join(cells), tuple(int(x) for x in w[1:5])


def run(binary, world, level, skill, seed, until, keep):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(keep or tmp, "plans-%d-%d-%s-%d.txt" % (world, level, skill, seed))
        if not (keep and os.path.exists(out)):
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
            subprocess.run([binary, "--headless", "--prefs-dir", tmp, "--world", str(world), "--level", str(level),
                            "--autoplay", skill, "--seed", str(seed), "--until", str(until), "--dump-plans", out],
                           check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Only the level asked for: a won level goes on into the next one.
        return [p for p in read_dump(out) if p[0] == str(world) and p[1] == level]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/release/steel-bastion")
    ap.add_argument("--per-level", type=int, default=24)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--until", type=float, default=240)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--keep", help="keep the runs' dumps in this folder and read them from there when present")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "plans", "game_plans.txt"))
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",")]
    runs = [(w, l, sk, s) for w in range(1, 6) for l in range(1, 36) for sk in SKILLS for s in seeds]
    by_level = {}
    asked = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = {pool.submit(run, a.binary, w, l, sk, s, a.until, a.keep): (w, l) for (w, l, sk, s) in runs}
        for fut in concurrent.futures.as_completed(futures):
            plans = fut.result()
            asked += len(plans)
            by_level.setdefault(futures[fut], []).append(plans)
    lines = ["steel-plans 1",
             "# The plans the game asked for in autoplay runs of every level at the skills %s, seeds %s, "
             "until %g s: %d requests, each level's distinct ones sampled evenly to at most %d (bench/plan_fixture.py)."
             % ("/".join(SKILLS), a.seeds, a.until, asked, a.per_level)]
    kept = 0
    for (w, l) in sorted(by_level):
        seen, distinct = set(), []
        for plans in by_level[(w, l)]:
            for p in plans:
                key = (p[4], p[5])
                if key not in seen:
                    seen.add(key)
                    distinct.append(p)
        # Sorted, so the sample does not hang on which run finished first (and
        # neighbours in the file differ in few cells).
        distinct.sort(key=lambda p: (p[4], p[5]))
        n = len(distinct)
        pick = distinct if n <= a.per_level else [distinct[i * n // a.per_level] for i in range(a.per_level)]
        if not pick:
            continue
        # Each next plan the one nearest the last (fewest cells changed), so
        # the file stays small.
        chain, rest = [pick[0]], pick[1:]
        while rest:
            last_cells = chain[-1][4]
            k = min(range(len(rest)), key=lambda i: sum(a != b for a, b in zip(last_cells, rest[i][4])))
            chain.append(rest.pop(k))
        pick = chain
        lines.append("level %d %d" % (w, l))
        last = None
        for p in pick:
            cols, rows, cells, req = p[2], p[3], p[4], p[5]
            changed = [] if last is None or len(last) != len(cells) else \
                ["%d:%s" % (i, c) for i, (o, c) in enumerate(zip(last, cells)) if o != c]
            if last is None or len(last) != len(cells) or len(changed) * 4 > len(cells):
                lines.append("field %d %d %s" % (cols, rows, cells))
                changed = []
            lines.append("plan %d %d %d %d%s" % (req + (("" if not changed else " " + " ".join(changed)),)))
            last = cells
            kept += 1
    with open(a.out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%d requests asked, %d kept over %d levels: %s" % (asked, kept, len(by_level), a.out))


if __name__ == "__main__":
    sys.exit(main())
