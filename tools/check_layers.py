#!/usr/bin/env python3
"""Holds the sources' includes to the order of the layers.

Each layer is a folder; a file may include files of its own layer and of the
layers before it in LAYERS, never of one after it. The plain C++ layers
include no Qt header, so that the engine, the job and the document library
build without Qt (the command line, the web build). Side folders (tools,
tests, bench, web) stand beside the layers: tools may use the plain layers,
the tests and benchmarks anything.

Prints one line for each offending include, as FILE:LINE: what is wrong, and
exits 1; exits 0 when every include points down.

    tools/check_layers.py [ROOT]
"""
import pathlib
import re
import subprocess
import sys

# The layers, lowest first: (folder, plain C++).
LAYERS = [
    ("base", True),
    ("engine", True),
    ("pm6", True),
    ("render", True),
    ("job", True),
    ("rtf", False),
    ("platform/qt", False),
    ("state", False),
    ("forms", False),
    ("app", False),
]
# Files of a plain layer that paint with Qt Gui, each built into a library of
# its own that only Qt programs and the PDF module link.
QT_ALLOWED = {"render/page_painter.h", "render/page_painter.cpp", "render/pdf_module_entry.cpp"}
# Side folders and the highest layer they may include (None: any).
SIDE = {"tools": "job", "tests": None, "bench": None, "web": "job"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path):
    """The index in LAYERS of the layer `path` (relative, with /) lies in."""
    for i, (folder, _) in enumerate(LAYERS):
        if path == folder or path.startswith(folder + "/"):
            return i
    return None


def side_of(path):
    top = path.split("/", 1)[0]
    return top if top in SIDE else None


def check(root):
    files = subprocess.run(["git", "-C", str(root), "ls-files", "*.h", "*.cpp", "*.h.in"],
                           capture_output=True, text=True, check=True).stdout.split()
    # Files that are not committed yet count as well.
    files += subprocess.run(["git", "-C", str(root), "ls-files", "--others", "--exclude-standard",
                             "*.h", "*.cpp"], capture_output=True, text=True,
                            check=True).stdout.split()
    faults = []
    for name in sorted(set(files)):
        own = layer_of(name)
        side = side_of(name)
        if own is None and side is None:
            continue
        limit = own if own is not None else (None if SIDE[side] is None
                                             else layer_of(SIDE[side]))
        plain = own is not None and LAYERS[own][1] and name not in QT_ALLOWED
        try:
            lines = (root / name).read_text(encoding="utf-8").splitlines()
        except (OSError, UnicodeDecodeError):
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, target = m.groups()
            if bracket == "<":
                if plain and re.match(r"Q[A-Za-z]+(/|$)|Qt[A-Za-z]*/", target):
                    faults.append(f"{name}:{number}: includes <{target}>, but "
                                  f"{LAYERS[own][0]}/ is plain C++ and uses no Qt")
                continue
            to = layer_of(target)
            if to is None or limit is None or to <= limit:
                continue
            where = LAYERS[own][0] + "/" if own is not None else side + "/"
            faults.append(f"{name}:{number}: includes \"{target}\" of {LAYERS[to][0]}/, "
                          f"which stands above {where} "
                          f"(the order: {' < '.join(f for f, _ in LAYERS)})")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point up a layer", file=sys.stderr)
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
