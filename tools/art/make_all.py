"""Remakes every picture, sound and font of the game, the inventory and the gallery.

    python3 tools/art/make_all.py            # into assets/ and docs/
    python3 tools/art/make_all.py --out DIR  # sprites and sounds only, into DIR (used by the tests)

Fonts need fonttools; when this Python lacks it, the system Python is tried,
and when none has it the committed fonts are kept.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import fonts      # noqa: E402
import gallery    # noqa: E402
import inventory  # noqa: E402
import registry   # noqa: E402
import sounds     # noqa: E402
import sprites    # noqa: E402
import ui         # noqa: E402


def collect():
    reg = registry.Registry()
    sprites.build(reg)
    ui.build(reg)
    sounds.build(reg)
    fonts.register(reg)
    return reg


def python_with_fonttools():
    try:
        import fontTools  # noqa: F401  (only asking whether it is there)
        return sys.executable
    except ImportError:
        pass
    for exe in ("/usr/bin/python3", "/bin/python3"):
        if os.path.exists(exe) and subprocess.call([exe, "-c", "import fontTools"],
                                                   stderr=subprocess.DEVNULL) == 0:
            return exe
    return None


def main(argv):
    out = None
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    reg = collect()
    assets = out or os.path.join(ROOT, "assets")
    reg.write(assets)
    if out:
        return 0
    exe = python_with_fonttools()
    if exe:
        subprocess.check_call([exe, os.path.join(HERE, "fonts.py"), assets])
    else:
        print("fonttools not found: keeping the committed fonts", file=sys.stderr)
    with open(os.path.join(assets, "inventory.json"), "w", encoding="utf-8") as f:
        json.dump(reg.entries, f, indent=1, ensure_ascii=False, sort_keys=True)
        f.write("\n")
    with open(os.path.join(assets, "README.md"), "w", encoding="utf-8") as f:
        f.write(inventory.readme(reg))
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    with open(os.path.join(ROOT, "docs", "gallery.png"), "wb") as f:
        f.write(gallery.render(reg).png_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
