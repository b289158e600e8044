"""Sound effects and jingles, synthesized: square, triangle and noise voices,
envelopes and one-pole filters, like an old sound chip with a little warmth.

Every sound is 16-bit mono 44100 Hz. Loudness is matched on the loudest
100 ms of each sound, with a common peak ceiling. The engine loops are built
from whole cycles only and start on a rising zero crossing, so they repeat
without a click.
"""

import array
import io
import math
import sys
import wave

SR = 44100
TARGET_RMS = 0.2      # of the loudest 100 ms window
PEAK = 0.89           # about -1 dBFS


class Noise:
    """Deterministic white noise (a 32-bit LCG), the same on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.s >> 8) / float(1 << 23) - 1.0


def n_samples(seconds):
    return int(round(seconds * SR))


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def tone(seconds, freq, wave_fn=square, env=None, duty=0.5, vol=1.0):
    """freq: a number or a function of time; env: a function of time -> 0..1."""
    out = []
    ph = 0.0
    n = n_samples(seconds)
    for i in range(n):
        t = i / SR
        f = freq(t) if callable(freq) else freq
        ph += f / SR
        a = env(t) if env else 1.0
        v = wave_fn(ph, duty) if wave_fn is square else wave_fn(ph)
        out.append(v * a * vol)
    return out


def noise(seconds, seed, env=None, vol=1.0, hold=1):
    """hold > 1 repeats each random value (a crude pitch for chip noise)."""
    rnd = Noise(seed)
    out = []
    v = 0.0
    for i in range(n_samples(seconds)):
        if i % hold == 0:
            v = rnd.next()
        a = env(i / SR) if env else 1.0
        out.append(v * a * vol)
    return out


def lowpass(xs, cutoff):
    """One-pole low-pass; cutoff may be a function of time."""
    out = []
    y = 0.0
    for i, x in enumerate(xs):
        fc = cutoff(i / SR) if callable(cutoff) else cutoff
        k = 1 - math.exp(-2 * math.pi * fc / SR)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff):
    lo = lowpass(xs, cutoff)
    return [x - l for x, l in zip(xs, lo)]


def decay(rate, attack=0.002):
    def env(t):
        a = min(1.0, t / attack) if attack else 1.0
        return a * math.exp(-t * rate)
    return env


def adsr(a, d, s, r, length):
    def env(t):
        if t < a:
            return t / a
        if t < a + d:
            return 1 - (1 - s) * (t - a) / d
        if t < length - r:
            return s
        return max(0.0, s * (length - t) / r)
    return env


def mix(*tracks, at=None):
    """Adds tracks; `at` gives each one's start in seconds."""
    at = at or [0.0] * len(tracks)
    n = max(n_samples(o) + len(t) for t, o in zip(tracks, at))
    out = [0.0] * n
    for t, o in zip(tracks, at):
        s = n_samples(o)
        for i, v in enumerate(t):
            out[s + i] += v
    return out


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def parse_note(name):
    """'C5', 'F#4', 'Bb3', or '-' for a rest."""
    if name == "-":
        return None
    n = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def melody(notes, beat, wave_fn=square, duty=0.5, vol=1.0, gate=0.85, vibrato=0.0):
    """notes: 'C5:1 E5:0.5 ...' (name:beats)."""
    out = []
    for item in notes.split():
        name, beats = item.split(":")
        length = float(beats) * beat
        m = parse_note(name)
        if m is None:
            out += [0.0] * n_samples(length)
            continue
        f0 = midi(m)
        on = length * gate
        env = adsr(0.004, 0.06, 0.7, min(0.05, on * 0.4), on)
        if vibrato:
            freq = lambda t, f0=f0: f0 * (1 + vibrato * math.sin(2 * math.pi * 6 * t) * min(1, t * 4))
        else:
            freq = f0
        part = tone(on, freq, wave_fn, env, duty, vol)
        out += part + [0.0] * (n_samples(length) - len(part))
    # take the fizz off the raw square edges, as a chip's output stage would
    return lowpass(out, 7000)


# ---------------------------------------------------------------- levelling and files

def normalize(xs):
    win = int(SR * 0.1)
    best = 0.0
    acc = 0.0
    sq = [x * x for x in xs]
    for i, v in enumerate(sq):
        acc += v
        if i >= win:
            acc -= sq[i - win]
        best = max(best, acc)
    rms = math.sqrt(best / min(win, len(xs))) if best > 0 else 0.0
    peak = max(abs(x) for x in xs) or 1.0
    gain = min(TARGET_RMS / rms if rms else 1.0, PEAK / peak)
    return [x * gain for x in xs]


def fade_tail(xs, seconds=0.01):
    """Ends a one-shot on silence, so it never stops with a click."""
    n = min(len(xs), n_samples(seconds))
    for i in range(n):
        xs[len(xs) - n + i] *= 1 - (i + 1) / n
    return xs


def to_wav(xs):
    pcm = array.array("h", [max(-32767, min(32767, int(round(x * 32767)))) for x in xs])
    if sys.byteorder == "big":
        pcm.byteswap()
    buf = io.BytesIO()
    w = wave.open(buf, "wb")
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(SR)
    w.writeframes(pcm.tobytes())
    w.close()
    return buf.getvalue()


def seamless(xs):
    """Rotates a periodic buffer so it starts on a rising zero crossing; the
    wrap from the last sample to the first is then a crossing too."""
    n = len(xs)
    for i in range(1, n):
        if xs[i - 1] < 0 <= xs[i]:
            return xs[i:] + xs[:i]
    return xs


def circular_lowpass(xs, cutoff):
    """Filters a loop as if it had always been playing: run twice, keep the second pass."""
    return lowpass(xs + xs, cutoff)[len(xs):]


# ---------------------------------------------------------------- the sounds

def engine_loop(seconds, base_hz, chug_hz, noise_amt, seed, bright):
    n = n_samples(seconds)
    # every component makes whole cycles in the loop
    f = round(base_hz * seconds) / seconds
    chug = round(chug_hz * seconds) / seconds
    rnd = Noise(seed)
    nz = circular_lowpass([rnd.next() for _ in range(n)], bright)
    out = []
    for i in range(n):
        t = i / SR
        ph = f * t
        a = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(2 * math.pi * chug * t)) ** 3
        v = 0.55 * square(ph, 0.3) + 0.35 * triangle(ph * 2) + noise_amt * nz[i] * 3
        out.append(v * a)
    return seamless(circular_lowpass(out, bright * 1.6))


def shot():
    body = tone(0.14, lambda t: 1100 * math.exp(-t * 18) + 180, square, decay(22), duty=0.25)
    burst = lowpass(noise(0.05, 3, decay(70)), 5000)
    return mix(body, [x * 0.7 for x in burst])


def brick_hit():
    crunch = lowpass(noise(0.18, 5, decay(24), hold=3), lambda t: 3500 * math.exp(-t * 10) + 400)
    thump = tone(0.1, lambda t: 160 - t * 600, triangle, decay(30))
    return mix([x * 1.2 for x in crunch], [x * 0.8 for x in thump])


def ring(partials, seconds, rate, click=0.4):
    out = [0.0] * n_samples(seconds)
    for f, a in partials:
        for i in range(len(out)):
            t = i / SR
            out[i] += a * math.sin(2 * math.pi * f * t) * math.exp(-t * rate * (1 + f / 4000.0))
    c = highpass(noise(0.015, 9, decay(300)), 2000)
    return mix(out, [x * click for x in c])


def steel_hit():
    return ring([(1250, 0.6), (1893, 0.45), (2711, 0.3), (3390, 0.15)], 0.5, 9)


def border_hit():
    return ring([(620, 0.6), (931, 0.35), (1480, 0.2)], 0.22, 20, click=0.6)


def explosion(seconds, seed, rate, thump_hz, cutoff):
    rumble = lowpass(noise(seconds, seed, decay(rate, 0.004), hold=2),
                     lambda t: cutoff * math.exp(-t * 3) + 150)
    thump = tone(seconds * 0.6, lambda t: thump_hz * math.exp(-t * 4), triangle, decay(rate * 1.3))
    return mix([x * 1.4 for x in rumble], [x * 0.9 for x in thump])


def enemy_explosion():
    return explosion(0.55, 21, 6.5, 140, 2800)


def player_explosion():
    boom = explosion(1.0, 22, 3.8, 110, 2200)
    fall = tone(0.7, lambda t: 520 * math.exp(-t * 2.5), square, decay(4), duty=0.125, vol=0.25)
    return mix(boom, fall, at=[0, 0.05])


def base_destroyed():
    boom = explosion(1.9, 23, 2.0, 90, 1800)
    boom2 = explosion(1.2, 24, 3.0, 70, 1200)
    alarm = melody("A4:1 F4:1 D4:1 A3:2", 0.16, square, duty=0.25, vol=0.3)
    return mix(boom, boom2, alarm, at=[0, 0.25, 0.35])


def bonus_appears():
    return melody("C6:1 E6:1 G6:1 C7:1 G6:1 C7:2", 0.04, square, duty=0.25, gate=0.9)


def bonus_taken():
    a = melody("G5:1 C6:1 E6:1 G6:3", 0.05, square, duty=0.5, gate=0.95)
    b = melody("G4:1 C5:1 E5:1 G5:3", 0.05, triangle, gate=0.95, vol=0.6)
    return mix(a, b)


def extra_life():
    lead = melody("C6:1 E6:1 G6:1 E6:1 G6:1 C7:4", 0.07, square, duty=0.25, gate=0.9)
    bass = melody("C4:3 G4:3 C5:4", 0.07, triangle, vol=0.8)
    return mix(lead, bass)


def level_start():
    beat = 0.125
    lead = melody("G4:1 C5:1 E5:1 G5:2 E5:1 G5:4 -:1 A5:1 G5:1 F5:1 E5:1 D5:1 C5:4", beat, square, duty=0.25, vibrato=0.004)
    harmony = melody("E4:1 G4:1 C5:1 E5:2 C5:1 E5:4 -:1 F5:1 E5:1 D5:1 C5:1 B4:1 G4:4", beat, square, duty=0.5, vol=0.45)
    bass = melody("C3:2 C3:2 G3:2 C4:4 -:2 F3:2 G3:2 C3:4", beat, triangle, vol=0.9, gate=0.9)
    drums = []
    for k in range(10):
        hit = lowpass(noise(0.05, 40 + k, decay(60)), 6000 if k % 2 else 1500)
        drums.append([x * (0.5 if k % 2 else 0.8) for x in hit])
    parts = [lead, harmony, bass] + drums
    return mix(*parts, at=[0, 0, 0] + [k * 2 * beat for k in range(10)])


def tally_tick():
    return tone(0.045, 1760, square, decay(90), duty=0.25)


def game_over():
    beat = 0.2
    lead = melody("E5:1 D5:1 C5:1 B4:1 A4:1 G#4:1 A4:4", beat, square, duty=0.25, vibrato=0.006)
    bass = melody("A3:2 E3:2 F3:2 E3:1 A2:4", beat, triangle, vol=0.9)
    return mix(lead, bass)


def new_record():
    beat = 0.11
    lead = melody("C5:1 E5:1 G5:1 C6:2 G5:1 C6:2 D6:1 E6:1 F6:1 G6:6", beat, square, duty=0.25, vibrato=0.005)
    harmony = melody("G4:1 C5:1 E5:1 G5:2 E5:1 G5:2 B5:1 C6:1 D6:1 E6:6", beat, square, duty=0.5, vol=0.4)
    bass = melody("C3:3 G3:3 C4:3 G3:2 C3:6", beat, triangle, vol=0.9)
    sparkle = melody("C7:0.5 G6:0.5 E7:0.5 C7:0.5 G7:2", beat, square, duty=0.125, vol=0.25)
    return mix(lead, harmony, bass, sparkle, at=[0, 0, 0, 11 * beat])


def pause():
    return melody("E6:1 C6:1 E6:1 C6:2", 0.06, square, duty=0.5, gate=0.8)


def menu_click():
    c = tone(0.03, lambda t: 2400 - t * 30000, square, decay(140), duty=0.5)
    return mix(c, [x * 0.3 for x in highpass(noise(0.01, 77, decay(500)), 3000)])


SOUNDS = [
    # name, maker, loop, what plays it
    ("tank_idle", lambda: engine_loop(0.5, 54, 8, 0.25, 1, 700), True,
     "engine ticking over while the player's tank stands (loop, optional ambience)"),
    ("tank_moving", lambda: engine_loop(0.5, 82, 16, 0.45, 2, 1400), True,
     "player's tank driving (loop); tag \"PlayerMove\""),
    ("enemy_moving", lambda: engine_loop(0.5, 64, 12, 0.6, 3, 900), True,
     "enemy tanks driving, one shared source (loop); tag \"SMove\""),
    ("player_shot", shot, False, "player's gun fires"),
    ("brick_hit", brick_hit, False, "bullet removes a brick part; tag \"BrickHitted\""),
    ("steel_hit", steel_hit, False, "bullet on steel (ring); tag \"InvulBrickHitted\""),
    ("border_hit", border_hit, False, "a locked level pressed on the level grid (a dull knock); made for a bullet on the field border, where the game uses steel_hit, as the border rings like steel"),
    ("enemy_explosion", enemy_explosion, False, "enemy tank destroyed; tag \"SoundDieAI\""),
    ("player_explosion", player_explosion, False, "player's tank destroyed"),
    ("base_destroyed", base_destroyed, False, "bullet on the base; tag \"Explosion\""),
    ("bonus_appears", bonus_appears, False, "bonus item placed; tag \"SoundSpawnBonus\""),
    ("bonus_taken", bonus_taken, False, "bonus item picked up"),
    ("extra_life", extra_life, False, "extra life bonus"),
    ("level_start", level_start, False, "level start screen jingle"),
    ("tally_tick", tally_tick, False, "tally counts one enemy"),
    ("game_over", game_over, False, "game-over screen jingle"),
    ("new_record", new_record, False, "high-score screen jingle"),
    ("pause", pause, False, "game paused"),
    ("menu_click", menu_click, False, "menu and button presses"),
]


def build(reg):
    for name, make, loop, use in SOUNDS:
        xs = normalize(make())
        if not loop:
            xs = fade_tail(xs)
        reg.sound("sounds/" + name, to_wav(xs), use, len(xs) / SR, loop=loop)
