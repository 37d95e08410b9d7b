#!/usr/bin/env python3
"""Writes the provisional course: five pools of level sections and four bonus sections.

Every section is one template file in content/templates/sections/, built from simple obstacles
(floating blocks in the cookie's lane, bodies falling towards it, balls turned into it by static
ramps, and static side walls) and gems. Child 0 of every section is its decoration slot (a sprite renderer
the level stream puts a decoration on); the end marker tagged "LevelEnd" spans the section's
width, a few units above its bottom, so the next section is placed while it is still off screen.

Run from the repository root:  python3 tools/make_course.py
The output is committed; the seed keeps it stable between runs.
"""

import json
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "templates" / "sections"

SECTION_HEIGHT = 16.0  # LevelsManager.levelSizeY in the game scene
HALF_WIDTH = 3.375  # half the visible width (orthographic size 6 at 9:16)
MARKER_Y = 4.0
CONTENT_LOW, CONTENT_HIGH = 6.0, 15.5
LANE = 0.45 + 0.35  # cookie radius plus room: nothing static comes closer to x = 0

POOLS = {
    # name: (count, threats, spacing between threats, kinds to choose from, gems)
    "veryEasy": (14, (1, 2), 4.0, ["block"], (2, 3)),
    "Easy": (14, (2, 3), 3.2, ["block", "block", "faller"], (2, 3)),
    "Medium": (13, (3, 4), 2.6, ["block", "faller", "roller"], (1, 3)),
    "Hard": (12, (4, 5), 2.2, ["block", "faller", "faller", "roller"], (1, 2)),
    "complex": (10, (5, 6), 1.8, ["block", "faller", "roller", "roller"], (1, 2)),
}

OBSTACLE_COLOURS = ["#e4572e", "#7b2cbf", "#2a9d8f", "#f4a259", "#d62c6e"]
WALL_COLOUR = "#8d86c9"
DECORATION = {"name": "Decoration", "position": [0, SECTION_HEIGHT / 2],
              "components": [{"class": "SpriteRenderer", "sprite": "deco-sprinkles", "sortingLayer": "NewLevel",
                              "orderInLayer": -10, "size": [6, 6], "color": "#ffffffa0"}]}


def r2(v):
    return round(v, 2)


def sprite(name, size, colour, order=0):
    return {"class": "SpriteRenderer", "sprite": name, "color": colour, "sortingLayer": "NewLevel",
            "orderInLayer": order, "size": [r2(size[0]), r2(size[1])]}


def body(gravity, drag, mass):
    return {"class": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": r2(gravity), "linearDrag": r2(drag),
            "angularDrag": 1.0, "mass": r2(mass)}


def marker():
    return {"name": "End", "tag": "LevelEnd", "position": [0, MARKER_Y],
            "components": [{"class": "BoxCollider2D", "isTrigger": True, "size": [HALF_WIDTH * 2, 0.3]}]}


def gem(x, y, n):
    return {"name": f"Gem{n}", "template": "course/gem", "position": [r2(x), r2(y)]}


def block(rng, y, n):
    w, h = rng.uniform(0.6, 1.3), rng.uniform(0.45, 0.9)
    x = rng.uniform(-0.5, 0.5)
    return {"name": f"Block{n}", "tag": "Obstacle", "position": [r2(x), r2(y)], "rotation": r2(rng.uniform(-25, 25)),
            "components": [sprite("obstacle-block", (w, h), rng.choice(OBSTACLE_COLOURS)),
                           {"class": "BoxCollider2D", "size": [r2(w), r2(h)], "friction": 0.5},
                           body(0, 0.8, w * h * 2)]}


def faller(rng, y, n):
    radius = rng.uniform(0.28, 0.5)
    x = rng.uniform(-1.2, 1.2)
    return {"name": f"Faller{n}", "tag": "Obstacle", "position": [r2(x), r2(y + 3)],
            "components": [sprite("obstacle-ball", (radius * 2, radius * 2), rng.choice(OBSTACLE_COLOURS)),
                           {"class": "CircleCollider2D", "radius": r2(radius), "bounciness": 0.2},
                           body(rng.uniform(0.15, 0.3), rng.uniform(1.6, 2.4), 1.5 * radius)]}


def roller(rng, y, n):
    # A ball dropped onto a static ramp at one side, which turns it in towards the lane.
    side = rng.choice([-1, 1])
    length, angle = rng.uniform(1.5, 1.9), rng.uniform(16, 26)
    cx = side * (HALF_WIDTH - 0.45 - length / 2 * 0.9)
    inner = abs(cx) - length / 2
    assert inner >= LANE, "a ramp must stay out of the cookie's lane"
    radius = rng.uniform(0.25, 0.35)
    ramp = {"name": f"Ramp{n}", "tag": "Obstacle", "position": [r2(cx), r2(y)], "rotation": r2(side * angle),
            "components": [sprite("obstacle-wall", (length, 0.25), WALL_COLOUR),
                           {"class": "BoxCollider2D", "size": [r2(length), 0.25], "friction": 0.1}]}
    ball = {"name": f"Roller{n}", "tag": "Obstacle", "position": [r2(side * (HALF_WIDTH - 0.55)), r2(y + 1.2)],
            "components": [sprite("obstacle-ball", (radius * 2, radius * 2), rng.choice(OBSTACLE_COLOURS)),
                           {"class": "CircleCollider2D", "radius": r2(radius), "friction": 0.1},
                           body(0.5, 0.6, 1.2 * radius)]}
    return [ramp, ball]


def wall(rng, y, n):
    side = rng.choice([-1, 1])
    w = rng.uniform(0.8, 1.5)
    h = rng.uniform(0.4, 0.8)
    x = side * (HALF_WIDTH - w / 2 + rng.uniform(0, 0.3))
    assert abs(x) - w / 2 >= LANE, "a static wall must stay out of the cookie's lane"
    return {"name": f"Wall{n}", "tag": "Obstacle", "position": [r2(x), r2(y)],
            "components": [sprite("obstacle-wall", (w, h), WALL_COLOUR), {"class": "BoxCollider2D", "size": [r2(w), r2(h)]}]}


MAKERS = {"block": block, "faller": faller, "roller": roller}


def section(rng, name, threats, spacing, kinds, gems):
    children = [json.loads(json.dumps(DECORATION)), marker()]
    count = rng.randint(*threats)
    # Threats one above the other, never closer than the pool's spacing, within the content band.
    span = CONTENT_HIGH - CONTENT_LOW
    count = min(count, int(span // spacing) + 1)
    ys = []
    y = CONTENT_LOW + rng.uniform(0, max(0.0, span - spacing * (count - 1)) * 0.5)
    for _ in range(count):
        ys.append(y)
        y += spacing + rng.uniform(0, 0.4)
    for i, y in enumerate(ys):
        kind = rng.choice(kinds)
        made = MAKERS[kind](rng, min(y, CONTENT_HIGH), i + 1)
        children.extend(made if isinstance(made, list) else [made])
    if name.startswith(("Hard", "complex")):
        for i in range(rng.randint(1, 2)):
            children.append(wall(rng, rng.uniform(CONTENT_LOW, CONTENT_HIGH), i + 1))
    for i in range(rng.randint(*gems)):
        side = rng.choice([-1, 1])
        children.append(gem(side * rng.uniform(0.9, HALF_WIDTH - 0.6), rng.uniform(CONTENT_LOW, CONTENT_HIGH), i + 1))
    return {"name": name, "children": children}


def bonus(index):
    children = [json.loads(json.dumps(DECORATION)), marker()]
    n = 0
    patterns = {
        1: [(x * 0.9, 7 + row * 1.6) for row in range(5) for x in (-1, 1)],
        2: [((-1.8 + 0.9 * (i % 5)) * (1 if (i // 5) % 2 == 0 else -1), 6.5 + i * 0.55) for i in range(16)],
        3: [(dx, 10.5 + dy) for dx, dy in [(0, 3), (-1, 2), (1, 2), (-2, 1), (2, 1), (-2.4, 0), (2.4, 0),
                                           (-2, -1), (2, -1), (-1, -2), (1, -2), (0, -3)]],
        4: [(-2.4 + 1.2 * (i % 5), 6.5 + 1.8 * (i // 5)) for i in range(25) if (i % 5) != 2],
    }
    for x, y in patterns[index]:
        n += 1
        children.append(gem(x, y, n))
    return {"name": f"bonus-{index}", "children": children}


def write(name, obj):
    (OUT / f"{name}.json").write_text(json.dumps(obj, indent=1) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.json"):
        old.unlink()
    rng = random.Random(20261223)
    names = {}
    for pool, (count, threats, spacing, kinds, gems) in POOLS.items():
        names[pool] = []
        for i in range(1, count + 1):
            name = f"{pool}-{i:02d}"
            write(name, section(rng, name, threats, spacing, kinds, gems))
            names[pool].append(f"@sections/{name}")
    for i in range(1, 5):
        write(f"bonus-{i}", bonus(i))
    print(f"wrote {sum(p[0] for p in POOLS.values())} sections and 4 bonus sections to {OUT}")


if __name__ == "__main__":
    main()
