"""The one palette of the game. Every picture is drawn only with these colours
(plus alpha), so the field, the tanks and the menus read as one set.

Light falls from the upper left: ramps go dark -> light, outlines are INK.
Enemy bodies use the grey ramp so the armour tints of the game multiply well;
the player's tank uses the gold ramp.
"""

def _hex(s):
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), 255)


# name: (hex, what it is for)
COLOURS = [
    ("INK",    "101018", "outline of every sprite, deepest shadow"),
    ("NIGHT",  "23263a", "dark panels, track rubber"),
    ("GREY1",  "434a5e", "steel shadow, enemy shadow"),
    ("GREY2",  "6b7186", "steel body, enemy dark"),
    ("GREY3",  "989daf", "enemy body"),
    ("GREY4",  "c5c9d4", "enemy light, steel light"),
    ("GREY5",  "e9ebf0", "highlights"),
    ("WHITE",  "ffffff", "sparks, shine"),
    ("GOLD0",  "5e3a0c", "player outline shadow"),
    ("GOLD1",  "a2671a", "player dark"),
    ("GOLD2",  "dc9d22", "player body"),
    ("GOLD3",  "f7cb45", "player light"),
    ("GOLD4",  "fff3a0", "player shine, flashes"),
    ("BRICK0", "4f1b14", "mortar, brick shadow"),
    ("BRICK1", "923b22", "brick dark"),
    ("BRICK2", "c8653a", "brick body"),
    ("BRICK3", "eba272", "brick light"),
    ("RED",    "e02838", "alerts, flags, fire core"),
    ("ORANGE", "ff8c1e", "fire, explosions"),
    ("LEAF0",  "0f3320", "woods shadow"),
    ("LEAF1",  "1e6230", "woods dark"),
    ("LEAF2",  "3f9a3a", "woods body"),
    ("LEAF3",  "97d655", "woods light"),
    ("SEA0",   "0c1c44", "deep water, dark UI"),
    ("SEA1",   "1b4ba0", "water body"),
    ("SEA2",   "3b89e0", "water light, UI accent"),
    ("SEA3",   "9bd9ff", "foam, ice light"),
    ("PLUM",   "6e3aa8", "UI accent, bonus glow"),
    ("ROSE",   "e25ca0", "UI accent"),
    ("TEAL",   "2fc6b4", "UI accent, shield"),
]

RGB = {name: _hex(hx) for name, hx, _ in COLOURS}
CLEAR = (0, 0, 0, 0)

# Ramps used by the shading helpers, dark -> light.
RAMP_GOLD = ["GOLD0", "GOLD1", "GOLD2", "GOLD3", "GOLD4"]
RAMP_GREY = ["GREY1", "GREY2", "GREY3", "GREY4", "GREY5"]
RAMP_STEEL = ["GREY1", "GREY2", "GREY3", "GREY4", "WHITE"]
RAMP_BRICK = ["BRICK0", "BRICK1", "BRICK2", "BRICK3"]
RAMP_LEAF = ["LEAF0", "LEAF1", "LEAF2", "LEAF3"]
RAMP_SEA = ["SEA0", "SEA1", "SEA2", "SEA3"]


def c(name, alpha=255):
    r, g, b, _ = RGB[name]
    return (r, g, b, alpha)


def swatch_hex(name):
    r, g, b, _ = RGB[name]
    return "#%02x%02x%02x" % (r, g, b)
