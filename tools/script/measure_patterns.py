#!/usr/bin/env python3
"""Measures the context patterns (readings/context_patterns.py) before they ship.

Runs the real pass (glossa-annotate --markup) with a script that has no
pattern of its own yet, finds every place where a pattern would fire (its
character as no word wrote it, the characters around it as the pattern
asks) and compares the pattern's reading with the hand-checked one of the
development set:

  python3 tools/script/measure_patterns.py --glossa build/bin/glossa-annotate \\
      --script OLD.DAT tools/script/devset/*.tsv [--text TEXT...] [--show 5]

For each pattern, kept and dropped: how often it fires where the reading is
known, and how often it is right (its precision). With --text, it also
counts where it fires in running text without readings and shows a few of
those places, for a look at what the development set does not hold. Keep the
held-out parts of the development set out of it: they measure, they do not
choose.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from compare_scripts import read_lines  # noqa: E402
from evaluate import CHUNK, markup, read_cases  # noqa: E402
from pinyin import parse_marked  # noqa: E402
from readings.context_patterns import CANDIDATES_DROPPED, PATTERNS, Pattern  # noqa: E402
from sources.gbk import is_han  # noqa: E402


def marked_lines(glossa: Path, script: Path, texts: list[str]) -> list[list[tuple[str, bool]]]:
    """Each text as the pass leaves it: (character, written by a word or a
    context section) for every triple."""
    out: list[list[tuple[str, bool]]] = []
    for start in range(0, len(texts), 200):
        chunk = texts[start:start + 200]
        assert sum(len(t) + 1 for t in chunk) < 4 * CHUNK
        lines = markup(glossa, script, chunk).replace("\r", "").split("\n")
        for i, t in enumerate(chunk):
            row = []
            pos = lines[i].find("[F]")
            while pos >= 0:
                c = lines[i].find("[C]", pos)
                head = lines[i][pos + 3:c]
                row.append((head[0], len(head) > 1))
                pos = lines[i].find("[F]", c)
            if "".join(ch for ch, _ in row) != "".join(wide(ch) for ch in t if ord(ch) >= 0x20):
                raise SystemExit(f"pass output out of step: {t}")
            out.append(row)
    return out


def wide(ch: str) -> str:
    """A character as the script's first sections leave it: ASCII full width."""
    if ch == " ":
        return "\u3000"
    return chr(ord(ch) + 0xFEE0) if "!" <= ch <= "~" else ch


def fires(p: Pattern, row: list[tuple[str, bool]], i: int) -> bool:
    ch, written = row[i]
    if ch != p.target or written:
        return False
    lo, hi = i - len(p.before), i + len(p.after)
    if lo < 0 or hi >= len(row):
        return False
    return (all(row[lo + k][0] in s for k, s in enumerate(p.before))
            and all(row[i + 1 + k][0] in s for k, s in enumerate(p.after)))


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--glossa", type=Path, required=True)
    ap.add_argument("--script", type=Path, required=True, help="a script without the patterns")
    ap.add_argument("--text", type=Path, nargs="*", default=[], help="running text, no readings")
    ap.add_argument("--show", type=int, default=5, help="places shown a pattern (default 5)")
    ap.add_argument("devset", nargs="+", type=Path)
    args = ap.parse_args(argv)

    cases = [c for path in args.devset for c in read_cases(path)]
    rows = marked_lines(args.glossa, args.script, [t for t, _ in cases])
    texts = [line for path in args.text for line in read_lines(path)]
    text_rows = marked_lines(args.glossa, args.script, texts) if texts else []
    for kind, patterns in (("kept", PATTERNS), ("dropped", CANDIDATES_DROPPED)):
        for p in patterns:
            want = parse_marked(p.reading).keys()
            known = right = 0
            wrong = []
            for (text, gold), row in zip(cases, rows):
                han = [k for k, (ch, _) in enumerate(row) if is_han(ch)]
                for n, k in enumerate(han):
                    if gold[n] is not None and fires(p, row, k):
                        known += 1
                        right += gold[n] == want
                        if gold[n] != want:
                            wrong.append(text)
            seen = [(row, k) for row in text_rows for k in range(len(row)) if fires(p, row, k)]
            share = f"{right / known:.0%}" if known else "-"
            print(f"{kind} {p.name} {p.reading}: {right} of {known} right ({share}); "
                  f"fires {len(seen)} times in the texts")
            for t in wrong[: args.show]:
                print(f"    wrong: {t}")
            for row, k in seen[: args.show]:
                context = "".join(ch for ch, _ in row[max(0, k - 8):k + 9])
                print(f"    text: {context}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
