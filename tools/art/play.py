"""Plays our sounds for a listen, or describes them where nothing can play.

    python3 tools/art/play.py                 # every sound, one after another
    python3 tools/art/play.py steel_hit pause # just these
    python3 tools/art/play.py --info          # length, peak and loudness only

Loops are played three times over, so a click at the seam would be heard.
"""

import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))
LOOPS = {"tank_idle", "tank_moving", "enemy_moving"}


def describe(path):
    with wave.open(path, "rb") as w:
        a = array.array("h", w.readframes(w.getnframes()))
        rate = w.getframerate()
    peak = max(abs(x) for x in a) / 32767.0
    rms = math.sqrt(sum(x * x for x in a) / len(a)) / 32767.0
    return "%-18s %5.2f s  peak %5.1f dBFS  rms %5.1f dBFS" % (
        os.path.basename(path)[:-4], len(a) / float(rate), 20 * math.log10(peak), 20 * math.log10(rms))


def player():
    for cmd in (["aplay", "-q"], ["paplay"], ["ffplay", "-nodisp", "-autoexit", "-loglevel", "quiet"]):
        if shutil.which(cmd[0]):
            return cmd
    return None


def tripled(path):
    with wave.open(path, "rb") as w:
        params, frames = w.getparams(), w.readframes(w.getnframes())
    fd, out = tempfile.mkstemp(suffix=".wav")
    os.close(fd)
    with wave.open(out, "wb") as w:
        w.setparams(params)
        w.writeframes(frames * 3)
    return out


def main(argv):
    info = "--info" in argv
    names = [a for a in argv if not a.startswith("--")]
    if not names:
        names = sorted(f[:-4] for f in os.listdir(SOUNDS) if f.endswith(".wav"))
    cmd = None if info else player()
    if not info and cmd is None:
        print("no audio player found (aplay, paplay, ffplay); describing instead")
    for name in names:
        path = os.path.join(SOUNDS, name + ".wav")
        print(describe(path))
        if cmd:
            target = tripled(path) if name in LOOPS else path
            subprocess.call(cmd + [target])
            if target != path:
                os.remove(target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
