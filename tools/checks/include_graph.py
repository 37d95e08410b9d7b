#!/usr/bin/env python3
"""The include graph of the engine layer (src/platform): which file includes which, and any cycle.

  include_graph.py [--folders] [--dot] [ROOT]
    (default) one line per file: "file -> included, included, ..." (project headers only)
    --folders  the same between folders of src/platform ("scene -> math, time"), with file counts
    --dot      Graphviz text instead of lines (dot -Tsvg makes a picture of it)
Every cycle found is printed after the graph; the exit status is 1 when there is one.
"""

import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"(platform/[^"]+)"')


def file_graph(root):
    src = root / "src"
    graph = {}
    for path in sorted((src / "platform").rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        deps = []
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            m = INCLUDE.match(line)
            if m and m.group(1) != rel:
                deps.append(m.group(1))
        graph[rel] = sorted(set(deps))
    return graph


def folder_of(rel):
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 else "(top)"


def folder_graph(files):
    edges = defaultdict(lambda: defaultdict(int))
    for f, deps in files.items():
        edges[folder_of(f)]  # every folder appears
        for d in deps:
            if folder_of(d) != folder_of(f):
                edges[folder_of(f)][folder_of(d)] += 1
    return {k: dict(v) for k, v in sorted(edges.items())}


def cycles(graph):
    """Every elementary cycle through a strongly connected component, one per component (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def strong(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in graph:
                continue
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                found.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            strong(v)
    return found


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = Path(args[0]) if args else Path(__file__).resolve().parents[2]
    files = file_graph(root)
    graph = folder_graph(files) if "--folders" in argv else files
    if "--dot" in argv:
        print("digraph platform {")
        for node, deps in graph.items():
            print(f'  "{node}";')
            for d in deps:
                print(f'  "{node}" -> "{d}";')
        print("}")
    else:
        for node, deps in graph.items():
            shown = ", ".join(f"{d} ({n})" for d, n in deps.items()) if isinstance(deps, dict) else ", ".join(deps)
            print(f"{node} -> {shown}")
    found = cycles({k: list(v) for k, v in graph.items()})
    for comp in found:
        print("cycle among: " + ", ".join(comp))
    if not found:
        print(f"no cycle among the {len(graph)} {'folders' if '--folders' in argv else 'files'} of src/platform")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
