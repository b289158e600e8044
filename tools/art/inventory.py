"""Writes assets/README.md from what the generators registered."""

import palette
import registry
import ui

HEAD = """# Steel Bastion assets

Every picture and sound here is made by our own programs in `tools/art/`
(Python 3, standard library only); nothing is drawn by hand in an editor and
nothing comes from elsewhere except the two free UI fonts. The output is
committed, so a fresh checkout needs no generation step. To remake it all:

    python3 tools/art/make_all.py

That rewrites `assets/sprites/`, `assets/icons/`, `assets/sounds/`,
`assets/fonts/` (when fonttools is installed: Debian `python3-fonttools`),
`assets/inventory.json`, this file and `docs/gallery.png`. The tools are
deterministic: a second run gives byte-identical files, and
`python3 -m unittest discover -s tests/assets` checks that.

## How each kind is made

- **Pictures** (`tools/art/sprites.py`, `tanks.py`, `ui.py`, drawn with
  `canvas.py` and written by the tools' own PNG codec `tools/shared/png.py`): 8-bit RGBA PNG,
  transparent background, pixel art for nearest-neighbour scaling. One file per
  picture or per animation frame; the engine loads them by path without the
  extension, e.g. `sprites/tanks/player_1_0`.
- **Field sprites**: one art pixel = 2 world units. A cell (32 units) is
  16x16 px, a wall part (a quarter of a cell) 8x8, a tank or the base (2x2
  cells) 32x32, the bullet 4x4. Tanks face **up**; the game rotates them.
  Enemy bodies are light greys so the armour tints multiply well; the player's
  tank is gold. Woods are drawn above tanks and have see-through gaps.
- **Placing field sprites**: every picture is drawn centred in its square, so
  a centre pivot works for all of them. A cell sprite covers its cell; a
  wall block shows its four 8x8 parts at offsets 0 and 8 px (16 units) in each
  axis, and the brick courses run on from part to part. A tank's footprint is
  its anchor cell, the cell to the right and the two below, so its 32x32
  sprite (and the shield, the ship and the big explosion) is centred 32 units
  right of the anchor cell's lower-left corner. The base is centred on the
  corner its four cells share; its quarters `q00`..`q11` each cover one cell.
- **Screen pieces** (menus, cartridges, controls, splash): one art pixel = 4
  pixels of the 1920x1080 reference canvas; the table gives each piece's
  intended size on that canvas. Texts that depend on the language are never in
  the pictures (buttons, panels and cartridge plates take a text on top); only
  the splash pictures and titles carry the game's name.
- **Clips**: frames are `<name>_0`, `<name>_1`, ...; the table gives the frame
  rate and whether the clip loops.
- **Sounds** (`tools/art/sounds.py`): 16-bit PCM mono WAV at 44100 Hz,
  synthesized from square, triangle and noise voices with envelopes and
  one-pole filters. Loudness is matched on each sound's loudest 100 ms (RMS
  target 0.2, peak ceiling -1 dBFS). The engine loops (idle, moving, enemy
  moving) are made of whole cycles and start on a rising zero crossing, so
  they repeat seamlessly.
  `python3 tools/art/play.py [name ...]` plays them (loops three times over)
  where aplay, paplay or ffplay exists, and `--info` lists their levels.
- **Fonts** (`tools/art/fonts.py`, `pixfont.py`): Bastion Pixel is our own
  bitmap font (5x7 capitals, 5-pixel x-height, accents composed from marks),
  built into a TrueType font of square contours (100 units per pixel, 1200 per
  em: use sizes in multiples of 12 px for crisp pixels). DejaVu Sans is copied
  from Debian's fonts-dejavu-core; the Chinese font is Noto Sans CJK SC from
  Debian's fonts-noto-cjk, cut down with the fonttools subsetter to GB2312
  level 1 plus punctuation, full-width forms and ASCII. Each font has its
  licence beside it.
- **Gallery**: `tools/art/gallery.py` draws everything on one sheet,
  `docs/gallery.png`.

## Palette

One palette for the whole game (`tools/art/palette.py`); light falls from the
upper left and every sprite has an INK outline.

| Name | Colour | Used for |
|---|---|---|
"""

WORLD_NOTE = """
World accent colours (cartridge band, and a good colour for the world's number
labels): {}.
"""


def _size(e):
    if "screen_size" not in e and "world_size" not in e:
        return "%dx%d px" % (e["width"], e["height"])
    if "screen_size" in e:
        return "%dx%d px (screen %dx%d)" % (e["width"], e["height"], e["screen_size"][0], e["screen_size"][1])
    return "%dx%d px (world %dx%d)" % (e["width"], e["height"], e["world_size"][0], e["world_size"][1])


def readme(reg):
    out = [HEAD]
    for name, hx, use in palette.COLOURS:
        out.append("| %s | `#%s` | %s |\n" % (name, hx, use))
    out.append(WORLD_NOTE.format(", ".join("%d %s `%s` (%s)" % (n, name, a, palette.swatch_hex(a))
                                           for n, name, a in ui.WORLDS)))
    images = {e["path"]: e for e in reg.entries if e["kind"] == "image"}
    clips = {e["path"]: e for e in reg.entries if e["kind"] == "clip"}
    out.append("\n## Inventory\n\nEvery picture, clip, sound and font; `assets/inventory.json` "
               "holds the same list for programs: one entry per file (kind image, sound or font; a clip "
               "frame names its clip and frame number), plus one entry of kind clip per animation "
               "with its frame paths, frame rate and loop flag.\n")
    for title, paths in reg.groups:
        out.append("\n### %s\n\n| Engine path | File | Size | Frames | Used by |\n|---|---|---|---|---|\n" % title)
        seen = set()
        for p in paths:
            e = images[p]
            if "clip" in e:
                c = clips[e["clip"]]
                if c["path"] in seen:
                    continue
                seen.add(c["path"])
                out.append("| `%s_0` .. `_%d` | `%s_N.png` | %s | %d, %s fps, %s | %s |\n" % (
                    c["path"], c["frames"] - 1, c["path"], _size(e), c["frames"], c["fps"],
                    "loop" if c["loop"] else "once", c["use"]))
            else:
                out.append("| `%s` | `%s` | %s | 1 | %s |\n" % (p, e["file"], _size(e), e["use"]))
    out.append("\n### Sounds\n\n| Engine path | File | Length | Loop | Used by |\n|---|---|---|---|---|\n")
    for e in reg.entries:
        if e["kind"] == "sound":
            out.append("| `%s` | `%s` | %.2f s | %s | %s |\n" % (
                e["path"], e["file"], e["seconds"], "yes" if e["loop"] else "no", e["use"]))
    out.append("\n### Fonts\n\n| Engine path | File | Covers | Licence | Used by |\n|---|---|---|---|---|\n")
    for e in reg.entries:
        if e["kind"] == "font":
            out.append("| `%s` | `%s` | %s | %s | %s |\n" % (e["path"], e["file"], e["covers"], e["licence"], e["use"]))
    out.append("\nScale reminders: field sprites %d world units per art pixel; screen pieces %d canvas "
               "pixels per art pixel.\n" % (registry.WORLD_SCALE, registry.UI_SCALE))
    return "".join(out)
