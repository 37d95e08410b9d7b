#!/usr/bin/env python3
"""The include rules of the layout: the game sees only the engine's types, and only the engine's
backends and physics see the libraries behind them.

- game folders (src/core, shield, obstacles, menus, collection, services, feedback) include no SDL, Box2D,
  Emscripten or JNI header;
- engine code (src/platform) outside backend/ includes no SDL, Emscripten or JNI header, and outside
  physics/ no Box2D header;
- engine code includes no game header.
app/, bench/, tests/ and tools/ are free to include what they need.

  include_lint.py [ROOT]   lints ROOT (the repository by default); exit 1 on a broken rule
  include_lint.py --self-test   checks that each rule catches what it should, on a made-up tree
"""

import re
import sys
import tempfile
from pathlib import Path

GAME_DIRS = ("core", "shield", "obstacles", "menus", "collection", "services", "feedback")
LIBRARIES = {
    "SDL": re.compile(r"^(SDL2/|SDL[_.])"),
    "Box2D": re.compile(r"^box2d/"),
    "Emscripten": re.compile(r"^emscripten(\.h$|/)"),
    "JNI": re.compile(r"^jni(_md)?\.h$"),
}
GAME_HEADER = re.compile(r"^(%s)/" % "|".join(GAME_DIRS))
ARTICLE = {"SDL": "an", "Box2D": "a", "Emscripten": "an", "JNI": "a"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def forbidden(rel, header):
    """Why `rel` (a path under src/, with forward slashes) may not include `header`, or None."""
    parts = rel.split("/")
    libs = [name for name, pattern in LIBRARIES.items() if pattern.search(header)]
    if parts[0] in GAME_DIRS:
        if libs:
            return f"game code includes {ARTICLE[libs[0]]} {libs[0]} header"
    elif parts[0] == "platform":
        area = parts[1] if len(parts) > 2 else ""
        for lib in libs:
            if lib == "Box2D" and area != "physics":
                return "engine code outside physics/ includes a Box2D header"
            if lib != "Box2D" and area != "backend":
                return f"engine code outside backend/ includes {ARTICLE[lib]} {lib} header"
        if GAME_HEADER.search(header):
            return "engine code includes a game header"
    return None


def lint(root):
    problems = []
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            why = forbidden(rel, m.group(1))
            if why:
                problems.append(f"src/{rel}:{number}: {why}: {m.group(1)}")
    return problems


# (file under src/, include line, whether the rules refuse it)
CASES = [
    ("core/A.cpp", "#include <SDL.h>", True),
    ("menus/A.h", "#include <SDL2/SDL_ttf.h>", True),
    ("shield/A.cpp", "#include <box2d/box2d.h>", True),
    ("services/A.cpp", "#  include <emscripten/fetch.h>", True),
    ("collection/A.cpp", '#include "jni.h"', True),
    ("obstacles/A.cpp", '#include "platform/physics/Physics.h"', False),
    ("platform/render/A.cpp", "#include <SDL_render.h>", True),
    ("platform/A.cpp", "#include <emscripten.h>", True),
    ("platform/device/A.cpp", "#include <jni.h>", True),
    ("platform/backend/sdl/A.cpp", "#include <SDL.h>", False),
    ("platform/backend/web/A.cpp", "#include <emscripten/html5.h>", False),
    ("platform/backend/android/A.cpp", "#include <jni.h>", False),
    ("platform/backend/sdl/A.cpp", "#include <box2d/box2d.h>", True),
    ("platform/scene/A.cpp", "#include <box2d/box2d.h>", True),
    ("platform/physics/A.cpp", "#include <box2d/box2d.h>", False),
    ("platform/physics/A.cpp", "#include <SDL.h>", True),
    ("platform/ui/A.cpp", '#include "core/GameManager.h"', True),
    ("platform/ui/A.cpp", '#include "platform/scene/Scene.h"', False),
]


def check_cases(cases, complaints):
    """Each case is (label, whether the rule refuses it); `complaints(label)` lints it. Prints every
    case that went the wrong way and the tally; 1 when any did."""
    failures = 0
    for label, refused in cases:
        found = complaints(label)
        if bool(found) != refused:
            failures += 1
            print(f"self-test: {label!r}: expected {'a' if refused else 'no'} complaint, got {found}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


def self_test():
    def complaints(case):
        rel, line = case
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            path = root / "src" / rel
            path.parent.mkdir(parents=True)
            path.write_text("// made-up file\n" + line + "\n")
            return lint(root)

    return check_cases([((rel, line), refused) for rel, line, refused in CASES], complaints)


def run(argv, name, lint, self_test, broken, kept):
    """The command line shared by the source lints: `--self-test`, or lint ROOT (the repository by
    default), print each problem and `broken` (with their count) or `kept`; exit 1 on a problem."""
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2]
    if not (root / "src").is_dir():
        print(f"{name}: no src/ folder in {root}")
        return 1
    problems = lint(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{name}: {len(problems)} {broken}")
        return 1
    print(f"{name}: {kept}")
    return 0


def main(argv):
    return run(argv, "include lint", lint, self_test, "include(s) break the layout's rules",
               "every include under src/ keeps the layout's rules")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
