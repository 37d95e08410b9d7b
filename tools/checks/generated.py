#!/usr/bin/env python3
"""What the content generators write is exactly what is committed: each generator runs in a copy of
tools/ and content/, and every file it says it wrote ("wrote PATH") must equal the committed one.

  generated.py [ROOT]   exit 1 (with a diff) when a committed file differs from its generator's output
"""

import difflib
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

GENERATORS = ["tools/make_game_scene.py", "tools/menus_content.py"]


def check(root):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        copy = Path(tmp)
        ignore = shutil.ignore_patterns("__pycache__", "*.pyc")
        shutil.copytree(root / "tools", copy / "tools", ignore=ignore)
        shutil.copytree(root / "content", copy / "content", ignore=ignore)
        for generator in GENERATORS:
            run = subprocess.run([sys.executable, str(copy / generator)], capture_output=True, text=True, cwd=copy)
            if run.returncode != 0:
                problems.append(f"{generator} failed:\n{run.stdout}{run.stderr}")
                continue
            written = [line[len("wrote "):].strip() for line in run.stdout.splitlines() if line.startswith("wrote ")]
            if not written:
                problems.append(f"{generator} said it wrote nothing")
            for path in written:
                rel = Path(path).resolve().relative_to(copy.resolve())
                made = (copy / rel).read_text(encoding="utf-8")
                committed_path = root / rel
                committed = committed_path.read_text(encoding="utf-8") if committed_path.exists() else ""
                if made == committed:
                    print(f"generated: {rel} is what {generator} writes")
                    continue
                diff = difflib.unified_diff(committed.splitlines(), made.splitlines(), f"committed {rel}",
                                            f"{generator} writes", lineterm="", n=1)
                lines = list(diff)
                shown = "\n".join(lines[:40]) + ("\n..." if len(lines) > 40 else "")
                problems.append(f"{rel} differs from what {generator} writes (run it and commit the result):\n{shown}")
    return problems


def main(argv):
    root = Path(argv[1]).resolve() if len(argv) > 1 else Path(__file__).resolve().parents[2]
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        return 1
    print("generated: every generated file is committed as its generator writes it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
