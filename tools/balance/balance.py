#!/usr/bin/env python3
"""Balance report: every level of every world played N times by the computer
player (--autoplay, headless, one seed a game, games in parallel), written to
docs/balance.md with a picture of each world's curve, docs/balance.png.

    tools/balance/balance.py [--seeds N] [--skill middle] [--jobs J]
                             [--worlds 1,2] [--levels 1-35] [--out docs/balance]
                             [--binary build/release/steel-bastion]

Per level: the share of games won, the median time to win (seconds of game
clock from the level's first frame), the lives lost on average, how many
games the base was lost in and in how many the player took the rewarded
offer of one more life (the easy and middle computer players take it). A game
is won when the dump's passed count rises; lost when the match ends with
enemies left (the base shot, or the last life gone and the offer declined);
open when neither comes by --until (a stalemate).

Each world's curve is checked once all 35 of its levels are played: at the
easy skill its share smoothed over three neighbouring levels starts at 90 %
or more, ends between 20 and 40 %, never rises by more than 15 points from one
level to the next, and no two neighbouring levels are more than 30 points
apart; at the middle skill every level is won at least 60 % of the time. The
report says which bounds a world breaks and the tool then exits with 1.

Reads the release binary (build/release/steel-bastion); build it first. All
175 levels x 10 seeds took 470 s on two cores (taskset -c 0,1, --jobs 2): each
game is stopped as soon as its dump shows the level decided.
"""
import argparse
import concurrent.futures as cf
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.path.join(ROOT, "build", "release", "steel-bastion")
WORLD_NAMES = {1: "Classic", 2: "Rivers", 3: "Glacier", 4: "Ironworks", 5: "Wildwood"}

sys.path.insert(0, os.path.join(ROOT, "tools", "art"))


def play(world, level, seed, skill, until):
    """One game; returns (world, level, seed, outcome, seconds, lives_lost, revives)."""
    folder = tempfile.mkdtemp(prefix="steel-balance-")
    try:
        dump = os.path.join(folder, "d.jsonl")
        args = [BINARY, "--headless", "--seed", str(seed), "--world", str(world), "--level", str(level),
                "--autoplay", skill, "--until", str(until), "--prefs-dir", folder, "--dump", dump,
                "--dump-every", "0.5", "--dump-sections", "match,player,ads"]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        # The dump is read as it is written, and the game stopped once the
        # level is decided: a won level would otherwise play on into the next.
        p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        state = new_state()
        pending, f, torn = "", None, False
        while True:
            running = p.poll() is None
            if f is None and os.path.exists(dump):
                f = open(dump, encoding="utf-8")
            if f is not None:
                pending += f.read()
                *lines, pending = pending.split("\n")
                try:
                    if any(judge(json.loads(l), state) for l in lines if l):
                        break
                except json.JSONDecodeError:
                    # A line read while it was being written (seen once under
                    # load): judge the whole file again once the game is over.
                    torn = True
                    break
            if not running:
                break
            time.sleep(0.02)
        if torn:
            p.wait()
        if p.poll() is None:
            p.kill()
        p.wait()
        if f is not None:
            f.close()
        if torn:
            state = new_state()
            try:
                with open(dump, encoding="utf-8") as whole:
                    for l in whole:
                        if l.strip() and judge(json.loads(l), state):
                            break
            except (OSError, json.JSONDecodeError) as e:
                print(f"balance: world {world} level {level} seed {seed}: unreadable dump ({e})", file=sys.stderr)
                return world, level, seed, "fault", None, 0, 0
        if p.returncode not in (0, -9) and state["outcome"] == "open":
            return world, level, seed, "fault", None, 0, 0
        return world, level, seed, state["outcome"], state["when"], state["lost"], state["revived"]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def new_state():
    """What judge() knows of a game before its first dump line."""
    return {"outcome": "open", "when": None, "lives": 3, "lost": 0, "revived": 0, "ads": None}


def judge(j, state):
    """Reads one dump line into `state`; True once the level is decided."""
    m = j["match"]
    lives = m["playerLifes"]
    # A taken offer spends one of the match's videos (a declined one sets the
    # count to -1): one down is a life bought.
    count = j.get("ads", {}).get("adsCount")
    if count is not None:
        if state["ads"] is not None and count == state["ads"] - 1:
            state["revived"] += 1
        state["ads"] = count
    if m["passedLevels"] > 0:
        state["outcome"], state["when"] = "win", j["t"]
        return True
    if lives < 0 or (m["gameOverState"] and m["aiCount"] > 0):
        # The base fell with the tank still on the field; the last life gone
        # takes the tank with it.
        tank_alive = j.get("player", {}).get("active", False)
        state["outcome"] = "base" if state["lives"] >= 2 or tank_alive else "lives"
        if state["outcome"] == "lives":
            state["lost"] += state["lives"]
        state["when"] = j["t"]
        return True
    if lives < state["lives"]:
        state["lost"] += state["lives"] - lives
    state["lives"] = lives
    return False


# The curve a world is to have at the easy skill (shares 0..1, levels 1..35):
# gentle at the start, hardest at the end, a climb with no wall in it.
CURVE_START = 0.90        # the smoothed share of level 1, at least
CURVE_END = (0.20, 0.40)  # the smoothed share of level 35, between
CURVE_RISE = 0.15         # the smoothed share rises from one level to the next by at most
CURVE_STEP = 0.30         # neighbouring levels' shares differ by at most
MIDDLE_FLOOR = 0.60       # every level at the middle skill, at least
Z90 = 1.6449              # the normal quantile of a two-sided 90 % interval


def interval(wins, n, z=Z90):
    """Wilson score interval of a share of wins out of n games: (low, high)."""
    if n == 0:
        return 0.0, 1.0
    p = wins / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * ((p * (1 - p) / n + z * z / (4 * n * n)) ** 0.5) / (1 + z * z / n)
    return max(0.0, centre - half), min(1.0, centre + half)


def smoothed(shares):
    """Each level's share averaged with its neighbours (two at the ends)."""
    out = []
    for i in range(len(shares)):
        near = shares[max(0, i - 1):i + 2]
        out.append(sum(near) / len(near))
    return out


def curve_problems(shares):
    """What breaks the easy curve in one world's 35 shares (0..1); empty when it holds."""
    problems = []
    sm = smoothed(shares)
    if sm[0] < CURVE_START - 1e-9:
        problems.append(f"level 1 smoothed {sm[0]:.0%}, want {CURVE_START:.0%} or more")
    low, high = CURVE_END
    if not low - 1e-9 <= sm[-1] <= high + 1e-9:
        problems.append(f"level {len(sm)} smoothed {sm[-1]:.0%}, want {low:.0%} to {high:.0%}")
    for n in range(1, len(sm)):
        if sm[n] - sm[n - 1] > CURVE_RISE + 1e-9:
            problems.append(f"levels {n}-{n + 1} smoothed rise {sm[n] - sm[n - 1]:.0%}, want {CURVE_RISE:.0%} at most")
        if abs(shares[n] - shares[n - 1]) > CURVE_STEP + 1e-9:
            problems.append(f"levels {n}-{n + 1} {shares[n - 1]:.0%} and {shares[n]:.0%}, "
                            f"want {CURVE_STEP:.0%} apart at most")
    return problems


def floor_problems(shares, floor=MIDDLE_FLOOR):
    return [f"level {n} {s:.0%}, want {floor:.0%} or more" for n, s in enumerate(shares, 1) if s < floor - 1e-9]


def world_problems(table, world, skill):
    """The bounds a fully played world breaks at the easy or middle skill; None when not checked."""
    if skill not in ("easy", "middle") or any((world, lv) not in table for lv in range(1, 36)):
        return None
    shares = [table[(world, lv)]["win"] for lv in range(1, 36)]
    return curve_problems(shares) if skill == "easy" else floor_problems(shares)


def parse_range(text, top):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += range(int(a), int(b) + 1)
        else:
            out.append(int(part))
    return [v for v in out if 1 <= v <= top]


def summary(games):
    wins = [g for g in games if g[3] == "win"]
    times = [g[4] for g in wins]
    return {
        "n": len(games),
        "win": len(wins) / len(games) if games else 0,
        "median": statistics.median(times) if times else None,
        "lives": sum(g[5] for g in games) / len(games) if games else 0,
        "base": sum(1 for g in games if g[3] == "base"),
        "open": sum(1 for g in games if g[3] == "open"),
        "fault": sum(1 for g in games if g[3] == "fault"),
        "revived": sum(1 for g in games if g[6] > 0),
    }


COLOURS = {1: (235, 235, 235, 255), 2: (80, 150, 255, 255), 3: (140, 230, 255, 255), 4: (255, 150, 60, 255),
           5: (90, 210, 90, 255)}


def picture(table, worlds, path):
    """One panel a world: its win share over the 35 levels, 0 to 100 %."""
    import canvas
    import pixfont
    left, panel_h, gap, step = 70, 90, 34, 19
    plot_w = 34 * step
    w, h = left + plot_w + 30, 40 + len(worlds) * (panel_h + gap)
    img = canvas.Image(w, h, (20, 22, 34, 255))
    label = (200, 200, 210, 255)
    pixfont.draw(img, left, 12, "WIN SHARE PER LEVEL", (247, 203, 69, 255), scale=2)
    for row, world in enumerate(worlds):
        top = 44 + row * (panel_h + gap)
        c = COLOURS[world]
        pixfont.draw(img, left, top - 14, f"WORLD {world}: {WORLD_NAMES[world].upper()}", c)
        for k in (0, 50, 100):
            y = top + panel_h - panel_h * k // 100
            img.hline(left, left + plot_w, y, (60, 64, 84, 255) if k == 50 else (110, 114, 134, 255))
            pixfont.draw(img, left - 8 - pixfont.text_width(f"{k}%"), y - 3, f"{k}%", label)
        for lv in (1, 5, 10, 15, 20, 25, 30, 35):
            x = left + (lv - 1) * step
            img.vline(x, top, top + panel_h, (60, 64, 84, 255))
            if row == len(worlds) - 1:
                pixfont.draw(img, x - pixfont.text_width(str(lv)) // 2, top + panel_h + 8, str(lv), label)
        pts = []
        for lv in range(1, 36):
            st = table.get((world, lv))
            if st and st["n"]:
                pts.append((left + (lv - 1) * step, top + panel_h - round(panel_h * st["win"])))
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            img.line(x0, y0, x1, y1, c)
            img.line(x0, y0 + 1, x1, y1 + 1, c)
        for x, y in pts:
            img.rect(x - 2, y - 2, 5, 5, c)
    with open(path, "wb") as f:
        f.write(img.png_bytes())


def report(table, worlds, args, seconds, path_md, png_name):
    lines = ["# Balance report", "",
             f"Every level played {args.seeds} times by the computer player at the `{args.skill}` skill",
             f"(`tools/balance/balance.py --seeds {args.seeds} --skill {args.skill}`, seeds 1..{args.seeds},"
             f" at most {args.until} s a game; {seconds:.0f} s on {args.jobs} cores).", "",
             "Win share: games won. Median win: seconds of game clock to the passed level (the tally",
             "included). Lives lost: on average a game. Base lost: games ended by a shot base. Open: neither",
             "won nor lost in time. Revived: games in which the rewarded offer's extra life was taken.",
             "90 % interval: where the level's true share lies, nine times in ten, given its games (Wilson).",
             "Smoothed: the share averaged with the neighbouring levels' (the curve the checks read).", "",
             f"![win share per level]({png_name})", ""]
    if args.skill == "easy":
        lines[-2:-2] = ["The curve check: in every world the smoothed share starts at 90 % or more, ends between 20",
                        "and 40 %, never rises by more than 15 points from one level to the next, and no two",
                        "neighbouring levels are more than 30 points apart.", ""]
    elif args.skill == "middle":
        lines[-2:-2] = ["The floor check: every level is won at least 60 % of the time.", ""]
    for world in worlds:
        rows = [table[(world, lv)] for lv in range(1, 36) if (world, lv) in table]
        if not rows:
            continue
        total = summary([g for lv in range(1, 36) for g in table.get((world, lv), {}).get("games", [])])
        lines += [f"## World {world}: {WORLD_NAMES[world]}", "",
                  f"Won {total['win']:.0%} of {total['n']} games, base lost in {total['base']}.", "",
                  "| level | win share | 90 % interval | smoothed | median win (s) | lives lost | base lost | open "
                  "| revived |",
                  "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
        played = [lv for lv in range(1, 36) if (world, lv) in table]
        sm = dict(zip(played, smoothed([table[(world, lv)]["win"] for lv in played])))
        for lv in played:
            s = table[(world, lv)]
            med = f"{s['median']:.0f}" if s["median"] is not None else "-"
            lo, hi = interval(round(s["win"] * s["n"]), s["n"])
            lines.append(f"| {lv} | {s['win']:.0%} | {lo:.0%}–{hi:.0%} | {sm[lv]:.0%} | {med} | {s['lives']:.1f} "
                         f"| {s['base']} | {s['open']} | {s['revived']} |")
        problems = world_problems(table, world, args.skill)
        if problems is not None:
            what = "curve" if args.skill == "easy" else "floor"
            lines += ["", f"The {what} check: " + ("holds." if not problems else "; ".join(problems) + ".")]
        lines.append("")
    with open(path_md, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    global BINARY
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--skill", default="middle", choices=["easy", "middle", "hard"])
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--worlds", default="1-5")
    ap.add_argument("--levels", default="1-35")
    ap.add_argument("--until", type=float, default=300)
    ap.add_argument("--binary", default=BINARY, help="the game binary to play (another build, to compare)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"),
                    help="writes OUT.md and OUT.png")
    args = ap.parse_args()
    BINARY = args.binary
    if not os.path.exists(BINARY):
        sys.exit(f"balance: {BINARY} is missing; build the release preset first")
    worlds, levels = parse_range(args.worlds, 5), parse_range(args.levels, 35)
    games = [(w, lv, s) for w in worlds for lv in levels for s in range(1, args.seeds + 1)]
    t0 = time.monotonic()
    results = []
    with cf.ThreadPoolExecutor(args.jobs) as ex:
        for r in ex.map(lambda g: play(*g, args.skill, args.until), games):
            results.append(r)
    seconds = time.monotonic() - t0
    table = {}
    for w in worlds:
        for lv in levels:
            gs = [r for r in results if r[0] == w and r[1] == lv]
            s = summary(gs)
            s["games"] = gs
            table[(w, lv)] = s
    faults = [r for r in results if r[3] == "fault"]
    png_path = args.out + ".png"
    picture(table, worlds, png_path)
    report(table, worlds, args, seconds, args.out + ".md", os.path.basename(png_path))
    print(f"balance: {len(results)} games in {seconds:.0f} s, {len(faults)} faults; "
          f"wrote {args.out}.md and {png_path}")
    broken = False
    for w in worlds:
        print(f"  world {w}: " + " ".join(f"{table[(w, lv)]['win']:.0%}" for lv in levels))
        for problem in world_problems(table, w, args.skill) or []:
            print(f"  world {w}: {problem}")
            broken = True
    return 1 if faults or broken else 0


if __name__ == "__main__":
    sys.exit(main())
