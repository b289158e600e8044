#!/usr/bin/env python3
"""Finds an input script that wins a level, for the golden runs of the tests.

The game is deterministic for a given seed, so a script found once replays the
same game. The search holds the second fire button from the start of play and
grows the script one second at a time: every candidate move (none, or one of
the four directions, for one or three seconds) is played from the start, with
a few idle seconds after it so a move that dooms the base scores badly, and the
best few scripts are kept. It stops when the level after the one played has
begun, and writes each step's best script as OUT.N as it goes.

    tools/golden/find_script.py build/release/steel-bastion 1 1 won.txt

Environment: MAXT (seconds, default 400), LOOK (idle seconds, 6), BEAM (4),
JOBS (games at once, default the number of processors).
"""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

BINARY, WORLD, LEVEL, OUT = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
SEG = 1.0
START = 2.4  # play begins at 2 s; the tank is released a moment later
MAXT = float(os.environ.get('MAXT', '400'))
LOOK = int(os.environ.get('LOOK', '6'))
BEAM = int(os.environ.get('BEAM', '4'))
ENV = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
MOVES = [None, 'Up', 'Down', 'Left', 'Right']
FIRE2 = 'pointer down 1610 890 id 1'  # the second fire button keeps firing while held


def script(moves):
    lines = ['%.2f %s' % (START, FIRE2)]
    t, prev = START, None
    for m in moves:
        if m != prev:
            if prev:
                lines.append('%.2f key up %s' % (t, prev))
            if m:
                lines.append('%.2f key down %s' % (t, m))
        prev = m
        t += SEG
    return '\n'.join(lines) + '\n', t


def play(moves):
    text, until = script(moves + [None] * LOOK)
    with tempfile.TemporaryDirectory() as d:
        with open(d + '/s.txt', 'w') as f:
            f.write(text)
        subprocess.run([BINARY, '--headless', '--seed', '1', '--world', WORLD, '--level', str(LEVEL),
                        '--until', '%.2f' % until, '--input', d + '/s.txt', '--dump', d + '/d.jsonl',
                        '--prefs-dir', d + '/p'], env=ENV, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        with open(d + '/d.jsonl') as f:
            return json.loads(f.readlines()[-1])['match']


def value(m):
    v = (20 - m['aiCount']) * 100 + m['playerLifes'] * 30 + m['score'] / 1000
    if m['gameOverState'] and m['aiCount'] > 0:
        v -= 100000  # lost
    if m['currLevel'] != LEVEL:
        v += 10000  # won and on to the next level
    return v


def main():
    beam = [[]]
    pool = ThreadPoolExecutor(int(os.environ.get('JOBS', 0)) or os.cpu_count() or 2)
    while True:
        cands = [b + [m] * rep for b in beam for m in MOVES for rep in (1, 3)]
        scored = sorted(zip(cands, pool.map(play, cands)), key=lambda c: -value(c[1]))
        best, m = scored[0]
        t = START + len(best) * SEG
        print('%.1f kills=%d lives=%d level=%d' % (t, 20 - m['aiCount'], m['playerLifes'], m['currLevel']),
              flush=True)
        for path in (OUT, '%s.%d' % (OUT, len(best))):
            with open(path, 'w') as f:
                f.write(script(best)[0])
        if m['currLevel'] != LEVEL or t > MAXT:
            return
        seen, beam = set(), []
        for c, r in scored:
            key = json.dumps(r, sort_keys=True)
            if key not in seen:
                seen.add(key)
                beam.append(c)
            if len(beam) == BEAM:
                break


if __name__ == '__main__':
    main()
