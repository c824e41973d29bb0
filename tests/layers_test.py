#!/usr/bin/env python3
"""The modules depend one way, from the edge down to the board: each folder
includes headers of the folders below it and its own, and no others. The
board includes neither the listing search nor the counting engines, and
the engines never include the search. A header is known by its name, which
is unique in the tree.

  layers_test.py SOURCE_FOLDER
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1])
# Each module and what it may include besides itself.
BELOW = {
    "support": [],
    "board": ["support"],
    "search": ["board", "support"],
    "count": ["board", "support"],
    "mixed": ["count", "board", "support"],
    "sides": ["search", "board", "support"],
    "reader": ["board"],
}
GENERATED = {"board_range.h": "board"}


def module(path):
    return os.path.relpath(path, ROOT).split(os.sep)[0]


def main():
    homes = dict(GENERATED)
    sources = []
    for folder in BELOW:
        for top, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".h", ".cpp", ".in")):
                    path = os.path.join(top, name)
                    sources.append(path)
                    if name.endswith(".h"):
                        if name in homes and homes[name] != module(path):
                            sys.exit(f"{name} is in both {homes[name]} and {module(path)}")
                        homes[name] = module(path)
    wrong = []
    for path in sorted(sources):
        here = module(path)
        with open(path, encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                found = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not found or found.group(1).startswith("/"):
                    continue
                name = os.path.basename(found.group(1))
                home = homes.get(name)
                if home is None:
                    wrong.append(f"{os.path.relpath(path, ROOT)}:{number}: {name} is in no module")
                elif home != here and home not in BELOW[here]:
                    wrong.append(f"{os.path.relpath(path, ROOT)}:{number}: {here} includes "
                                 f"{name} of {home}")
    for line in wrong:
        print(line)
    print(f"{len(sources)} files of {len(BELOW)} modules: "
          + ("every include goes down" if not wrong else f"{len(wrong)} includes go up"))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
