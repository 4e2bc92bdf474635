#!/usr/bin/env python3
"""Checks that #include lines follow the layers: scripts/check_layers.py [ROOT]

Assumption: project headers are included by their path from ROOT ("game/player/player.h").
Rules, each reported with the file and line of the include that breaks it:
  1. Layers point down only: app -> content -> game -> engine; a file never includes a header of
     a layer above its own.
  2. A module's backend/ folder is private to it: only files of engine/physics include
     engine/physics/backend/...
  3. No cycle between folders. A folder is a layer's first-level folder (game/player holds
     game/player/clone; engine/physics holds its backend); files directly in a layer's root form
     a folder of their own.
Exit status: 0 when every rule holds, 1 otherwise.
"""

import os
import re
import sys

LAYERS = ["engine", "game", "content", "app"]
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def private_owner(path):
    """The folder a private header belongs to, or None for a public one."""
    parts = path.split("/")
    if "backend" in parts[:-1]:
        return "/".join(parts[: parts.index("backend")])
    return None


def read_includes(root):
    """Yields (file, line number, included path) for every project include under the layers."""
    for layer in LAYERS:
        for directory, subdirs, files in os.walk(os.path.join(root, layer)):
            subdirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1).split("/")[0] in LAYERS and os.path.isfile(os.path.join(root, m.group(1))):
                            yield path, number, m.group(1)


def find_cycles(edges):
    """The strongly connected components of more than one folder (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(found)


def check(root):
    """The faults under `root`, one line each."""
    faults = []
    edges = {}
    examples = {}
    for path, number, included in read_includes(root):
        where = f"{path}:{number}: includes {included}"
        src_layer, dst_layer = LAYERS.index(path.split("/")[0]), LAYERS.index(included.split("/")[0])
        if dst_layer > src_layer:
            faults.append(f"{where}: {LAYERS[src_layer]} must not include {LAYERS[dst_layer]} (layers point down)")
        owner = private_owner(included)
        if owner and folder_of(path) != owner:
            faults.append(f"{where}: the backend is private to {owner}")
        a, b = folder_of(path), folder_of(included)
        if a != b:
            edges.setdefault(a, set()).add(b)
            edges.setdefault(b, set())
            examples.setdefault((a, b), where)
    for component in find_cycles(edges):
        for cycle in shortest_cycles(edges, component):
            faults.append("folders include each other: " + " -> ".join(cycle + [cycle[0]]))
            for a, b in zip(cycle, cycle[1:] + cycle[:1]):
                faults.append(f"  {examples[(a, b)]}")
    return faults


def shortest_cycles(edges, component):
    """One shortest cycle through each folder of `component`, each named once."""
    members = set(component)
    cycles, seen = [], set()
    for start in component:
        # Breadth-first from `start` back to itself, inside the component.
        previous, frontier, found = {start: None}, [start], None
        while frontier and not found:
            following = []
            for v in frontier:
                for w in sorted(edges[v] & members):
                    if w == start:
                        found = v
                        break
                    if w not in previous:
                        previous[w] = v
                        following.append(w)
                if found:
                    break
            frontier = following
        path, v = [], found
        while v is not None:
            path.append(v)
            v = previous[v]
        path.reverse()
        key = frozenset(zip(path, path[1:] + path[:1]))
        if key not in seen:
            seen.add(key)
            cycles.append(path)
    return cycles


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(f"layers: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
