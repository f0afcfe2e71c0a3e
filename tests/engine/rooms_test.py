#!/usr/bin/env python3
"""Every include of the tree's C++ sources runs down, never back up.

The rooms, lowest first: the engine's (position, movegen, book, classic,
search, strong, engine), then what the front ends share (frontend/), then
UCI (frontend/uci/), then the console and xboard (frontend/console/). A file
includes only headers of its own room or of a lower one; the engine's rooms
include nothing of the front ends. The front ends also leave the strong
search's threads, level and table, and Classic's table, to the engine.

Usage: rooms_test.py SOURCE_DIR"""
import os
import re
import sys

ENGINE = ["position", "movegen", "book", "classic", "search", "strong", "engine"]
FLOORS = {room: 0 for room in ENGINE}
FLOORS.update({"frontend": 1, "frontend/uci": 2, "frontend/console": 3})
# Reached only through the engine.
ENGINEONLY = {"strong/threads.h", "strong/level.h", "strong/tt.h", "classic/transtable.h",
              "strong/play.h"}


def room(path):
    """The room of a path relative to the source root, or None."""
    parts = path.split("/")
    if parts[0] == "frontend" and len(parts) > 2:
        return "frontend/" + parts[1]
    return parts[0] if parts[0] in FLOORS else None


def faults(root):
    found = []
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for top in FLOORS:
        if "/" in top:
            continue
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                here = room(path)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = include.match(line)
                        if not m:
                            continue
                        there = room(m.group(1))
                        if there is None:
                            continue
                        if FLOORS[there] > FLOORS[here]:
                            found.append("%s:%d: %s includes %s, a room above it"
                                         % (path, number, here, m.group(1)))
                        if here.startswith("frontend") and m.group(1) in ENGINEONLY:
                            found.append("%s:%d: a front end includes %s: the engine's to reach"
                                         % (path, number, m.group(1)))
    return found


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__.rsplit("\n\n", 1)[1] + "\n")
        return 2
    found = faults(sys.argv[1])
    for f in found:
        print(f)
    if found:
        return 1
    print("every include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
