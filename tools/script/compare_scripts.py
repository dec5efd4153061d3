#!/usr/bin/env python3
"""Shows where two replacement scripts read running text differently.

Runs the real pass (glossa-annotate --markup) with each script over the texts
and prints every Han character whose pinyin differs, with the text around it,
and how often each change occurs, most frequent first. It is the check that a
new kind of section does not take over common words in running text (a place
name, a surname before a title, a context pattern):

  python3 tools/script/compare_scripts.py --glossa build/bin/glossa-annotate \\
      --before old.DAT --after data/RUBETA.DAT TEXT... [--show 40]

Texts are UTF-8 (or GBK) files; lines without a Han character are skipped.
"""

from __future__ import annotations

import argparse
import collections
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from evaluate import annotate  # noqa: E402
from pinyin import from_keys  # noqa: E402
from sources.gbk import is_han  # noqa: E402

CONTEXT = 6  # characters shown on each side of a change


def read_lines(path: Path) -> list[str]:
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("gbk", errors="replace")
    # The pass works on GBK text: a character outside GBK would shift the
    # comparison, so such characters are dropped from the line.
    lines = []
    for line in text.splitlines():
        line = "".join(c for c in line.strip() if _in_gbk(c))
        if any(is_han(c) for c in line):
            lines.append(line)
    return lines


def _in_gbk(c: str) -> bool:
    try:
        c.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def marked(keys: str) -> str:
    return from_keys(keys).marked() if keys else "-"


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--glossa", type=Path, required=True)
    ap.add_argument("--before", type=Path, required=True)
    ap.add_argument("--after", type=Path, required=True)
    ap.add_argument("--show", type=int, default=40, help="contexts printed (default 40)")
    ap.add_argument("texts", nargs="+", type=Path)
    args = ap.parse_args(argv)

    lines = [line for path in args.texts for line in read_lines(path)]
    before = annotate(args.glossa, args.before, lines)
    after = annotate(args.glossa, args.after, lines)
    changes: collections.Counter = collections.Counter()
    shown = total = 0
    for line, b, a in zip(lines, before, after):
        han = [c for c in line if is_han(c)]
        total += len(han)
        for i, (x, y) in enumerate(zip(b, a)):
            if x == y:
                continue
            changes[(han[i], marked(x), marked(y))] += 1
            if shown < args.show:
                shown += 1
                left = "".join(han[max(0, i - CONTEXT):i])
                right = "".join(han[i + 1:i + 1 + CONTEXT])
                print(f"  {left}[{han[i]}]{right}: {marked(x)} -> {marked(y)}")
    print(f"{sum(changes.values())} of {total} Han characters read otherwise")
    for (ch, x, y), n in changes.most_common():
        print(f"  {n:5d}  {ch} {x} -> {y}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
