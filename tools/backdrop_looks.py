"""The backdrop looks behind the course (content/templates/backdrops/): one look per block of ten
levels and one for the bonus levels, each a panel as tall as a section on the "Background" layer.

A panel is the block's flat hue, one soft light, a few faint sweets of the block's motif at the sides,
and a fade at its foot that blends it into the panel below. Written by make_game_scene.py.
"""

import json
from pathlib import Path

from scene_kit import obj

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "templates" / "backdrops"

SECTION_HEIGHT = 16  # LevelsManager.levelSizeY
WIDTH = 7.2  # a little over the 6.75 units the camera shows across

# (file name, flat hue, light hue, motif): dark hues, so gems, the shield and what hurts stand out.
BLOCKS = [
    ("0-blueberry", "#1f1b3a", "#8f88ff", "lollipop"),
    ("1-night", "#152640", "#6fa8ff", "gumdrop"),
    ("2-cocoa", "#2a1c1e", "#e0a07a", "cupcake"),
    ("3-plum", "#2c1433", "#e08ae8", "cane"),
    ("4-liquorice", "#132a2e", "#7fc6c9", "donut"),
    ("5-caramel", "#2d2110", "#f0b860", "sweet"),
]
BONUS = ("bonus", "#2c1f45", "#ffc857", "jar")

# Where the motif sits: (x, y, size, rotation, alpha), kept clear of the panel's top quarter, which
# the next panel's fade covers.
MOTIF_SPOTS = [(-2.75, 2.4, 1.6, -12, 0.26), (2.85, 5.6, 2.0, 10, 0.22), (-2.9, 8.9, 1.4, 6, 0.2),
               (2.6, 11.0, 1.2, -8, 0.18)]


def sprite(name, art, position, size, colour, order, rotation=0):
    renderer = {"class": "SpriteRenderer", "sprite": art, "sortingLayer": "Background", "orderInLayer": order,
                "size": list(size), "color": colour}
    extra = {"position": list(position)}
    if rotation:
        extra["rotation"] = rotation
    return obj(name, [renderer], **extra)


def alpha(hex_colour, a):
    return hex_colour + f"{round(a * 255):02x}"


def look(name, hue, light, motif, bonus=False):
    mid = SECTION_HEIGHT / 2
    kids = [sprite("Base", "square", (0, mid), (WIDTH, SECTION_HEIGHT + 0.05), hue, 0),
            sprite("Light", "backdrop/glow", (-1.4, mid + 2.5), (10, 10), alpha(light, 0.16), 1)]
    if bonus:
        kids.append(sprite("Rays", "backdrop/rays", (0, mid), (9, 9), alpha(light, 0.12), 1))
    for i, (x, y, size, rotation, a) in enumerate(MOTIF_SPOTS):
        kids.append(sprite(f"Sweet{i + 1}", f"backdrop/{motif}", (x, y), (size, size), alpha(light, a), 2, rotation))
    kids.append(sprite("Fade", "backdrop/fade", (0, -2), (WIDTH, 4), hue, 5))
    return obj(f"Backdrop-{name}", children=kids)


def write():
    files = [(OUT / "blocks" / f"{name}.json", look(name, *rest)) for name, *rest in BLOCKS]
    files.append((OUT / f"{BONUS[0]}.json", look(*BONUS, bonus=True)))
    for path, template in files:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(template, indent=1) + "\n")
        print(f"wrote {path}")


def scene_object():
    # The panels' keeper in scene 0.
    return obj("Backdrop", [{"class": "LevelBackdrop", "looks": "@backdrops/blocks/", "bonusLook": "@backdrops/bonus",
                             "blockSize": 10}])
