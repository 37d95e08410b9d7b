#!/usr/bin/env python3
"""The namespace rule of the game folders: every declaration of a game header is inside namespace
`game` (or one nested in it, such as `game::curve`), as the engine's are inside `eng`.

At file level a game header may open `namespace game` (or `game::...`) and may specialise another
namespace's template by its qualified name (`template <> struct eng::FieldCodec<game::Shooting>`);
anything else there (a class, a function, a variable, a `using`, another namespace) is refused.

  game_namespace.py [ROOT]      checks the headers of ROOT's game folders; exit 1 on a broken rule
  game_namespace.py --self-test checks that the rule catches what it should, on made-up headers
"""

import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder beside the sources
from include_lint import GAME_DIRS, check_cases, run  # noqa: E402
GAME_NAMESPACE = re.compile(r"^namespace\s+game(::\w+)*$")
# A declaration by qualified name: the explicit specialisation of another namespace's template.
QUALIFIED = re.compile(r"^(template\s*<\s*>\s*)?(class|struct|union)\s+\w+(::\w+)+\s*<")


def code_of(text):
    """The text with comments, string and character literals and preprocessor lines blanked."""
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'', '""', text)
    return re.sub(r"^\s*#[^\n]*", " ", text, flags=re.M)


def file_level_faults(text):
    """The file-level statements of a header that are outside namespace game, each shortened."""
    faults = []
    code = code_of(text)
    depth = 0  # braces open inside the innermost block that is not a game namespace
    namespaces = 0  # game namespaces open around the current point
    statement = ""
    for ch in code:
        if depth:
            depth += {"{": 1, "}": -1}.get(ch, 0)
            continue
        if ch == "}":
            if namespaces:
                namespaces -= 1
            statement = ""
            continue
        if ch not in "{;":
            statement += ch
            continue
        head = " ".join(statement.split())
        statement = ""
        if namespaces:
            # Inside namespace game: a nested namespace keeps counting, any other block is skipped.
            if ch == "{" and head.startswith("namespace"):
                namespaces += 1
            elif ch == "{":
                depth = 1
            continue
        if ch == "{" and GAME_NAMESPACE.match(head):
            namespaces += 1
            continue
        if head and not QUALIFIED.match(head):
            faults.append(head[:60])
        if ch == "{":
            depth = 1
    return faults


def lint(root):
    problems = []
    src = root / "src"
    for folder in GAME_DIRS:
        for path in sorted((src / folder).rglob("*.h")):
            rel = path.relative_to(root).as_posix()
            for head in file_level_faults(path.read_text(encoding="utf-8", errors="replace")):
                problems.append(f"{rel}: declared outside namespace game: {head}")
    return problems


# (header text, whether the rule refuses it)
CASES = [
    ("namespace game {\nclass A {\n  int f() { return 0; }\n};\n}  // namespace game\n", False),
    ("namespace game::curve {\nfloat at(float t);\n}\n", False),
    ("namespace game {\nnamespace StoredArrays {\nint x();\n}\nnamespace {\nint y;\n}\n}\n", False),
    ("namespace game {\nstruct S {};\n}\ntemplate <>\nstruct eng::FieldCodec<game::S> {\n  void f() {}\n};\n", False),
    ('#include "x.h"\n// class Commented {};\nnamespace game {\nconst char* t = "};";\n}\n', False),
    ("class A {};\n", True),
    ("class LevelsManager;\nnamespace game {\n}\n", True),
    ("namespace GemRecord {\nint load();\n}\n", True),
    ("namespace game {\n}\nint stray();\n", True),
    ("namespace game {\n}\nusing Seconds = float;\n", True),
    ("namespace eng {\nclass Helper {};\n}\n", True),
]


def self_test():
    return check_cases(CASES, file_level_faults)


def main(argv):
    return run(argv, "game namespace", lint, self_test, "declaration(s) outside namespace game",
               "every game header declares inside namespace game")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
