#!/usr/bin/env python3
"""Measures a replacement script against the development set.

Runs the real pass (glossa-annotate --markup) with the given script over the
texts of the development set and compares the pinyin of every Han character
with the hand-checked reading. Prints, for each file and in all: characters
right (syllable and tone), sentences with every syllable right, and the same
for polyphonic characters only (characters with more than one reading in
Unihan's kTGHZ2013 or kHanyuPinyin, tones counted, the neutral tone not).

  python3 tools/script/evaluate.py --glossa build/bin/glossa-annotate \
      --script data/RUBETA.DAT tools/script/devset/*.tsv [--show N]

A development-set file holds one case a line: the text, a tab, the readings of
its Han characters in order (pinyin with tone marks, a syllable without a mark
for the neutral tone, spaces between). Lines starting with # are comments.
A case whose text marks one character as ▁X▁ (the form of the public polyphone
benchmarks) gives the reading of that character only, and only it is counted.
"""

from __future__ import annotations

import argparse
import bz2
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pinyin import Syllable, parse_marked  # noqa: E402
from sources.gbk import is_han  # noqa: E402
from sources.unihan import UNIHAN_READINGS  # noqa: E402

CHUNK = 4000  # characters a call annotates at most (the command line stops at 4700)


TARGET = "▁"  # marks the one character a polyphone case counts: 银▁行▁


def read_cases(path: Path, citation: bool = False) -> list[tuple[str, list[str | None]]]:
    """The cases of a file: (text, the key form of each Han character's
    reading, None for a character a polyphone case does not count)."""
    cases = []
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        text, _, pinyin = line.partition("\t")
        target = None
        if TARGET in text:
            parts = text.split(TARGET)
            if len(parts) != 3 or len(parts[1]) != 1 or not is_han(parts[1]):
                raise SystemExit(f"{path}:{n}: mark one Han character as {TARGET}X{TARGET}")
            target = sum(1 for c in parts[0] if is_han(c))
            text = "".join(parts)
        han = [c for c in text if is_han(c)]
        readings = []
        for p in pinyin.split():
            syl = parse_marked(p)
            if syl is None:
                raise SystemExit(f"{path}:{n}: not a syllable: {p!r}")
            readings.append(syl)
        if target is not None:
            if len(readings) != 1:
                raise SystemExit(f"{path}:{n}: a polyphone case gives one reading")
            readings = [readings[0] if i == target else None for i in range(len(han))]
        if len(han) != len(readings):
            raise SystemExit(f"{path}:{n}: {len(han)} Han characters, {len(readings)} readings")
        want = []
        for c, syl in zip(han, readings):
            if syl and citation and syl.tone:
                # The tone changes of 一 and 不 taken back; neutral tones stay.
                if c == "一":
                    syl = Syllable("yi", 1)
                elif c == "不":
                    syl = Syllable("bu", 4)
            want.append(syl.keys() if syl else None)
        cases.append((text, want))
    return cases


def annotate(glossa: Path, script: Path, texts: list[str]) -> list[list[str]]:
    """The pinyin (key form) the pass gives each Han character of each text."""
    out: list[list[str]] = []
    chunk: list[str] = []

    def flush():
        if not chunk:
            return
        marked = markup(glossa, script, chunk)
        got = iter([(c, p) for c, p in triples(marked) if is_han(c)])
        for text in chunk:
            row = []
            for c in text:
                if is_han(c):
                    gc, gp = next(got)
                    if gc != c:
                        raise SystemExit(f"pass output out of step at {c} ({gc})")
                    row.append(gp)
            out.append(row)
        chunk.clear()

    size = 0
    for t in texts:
        if size + len(t) + 1 > CHUNK:
            flush()
            size = 0
        chunk.append(t)
        size += len(t) + 1
    flush()
    return out


def markup(glossa: Path, script: Path, lines: list[str]) -> str:
    """The marked-up text the pass makes of the lines (glossa-annotate
    --markup), one line of triples for each."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        name = f.name
    try:
        return subprocess.run([str(glossa), "--markup", "--script", str(script), name],
                              capture_output=True, text=True, check=True).stdout
    finally:
        Path(name).unlink()


def triples(marked: str) -> list[tuple[str, str]]:
    out, pos = [], marked.find("[F]")
    while pos >= 0:
        c = marked.find("[C]", pos)
        h = marked.find("[HK]", c)
        out.append((marked[pos + 3], marked[c + 3:h]))
        pos = marked.find("[F]", c)
    return out


def polyphones() -> set[str]:
    """Characters with more than one toned reading in the dictionary fields."""
    readings: dict[str, set] = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field not in ("kTGHZ2013", "kHanyuPinyin"):
                continue
            ch = chr(int(cp[2:], 16))
            for part in value.split():
                for p in part.split(":", 1)[-1].split(","):
                    syl = parse_marked(p)
                    if syl and syl.tone:
                        readings.setdefault((ch, field), set()).add(syl)
    out = set()
    for (ch, _), rs in readings.items():
        if len(rs) > 1:
            out.add(ch)
    return out


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--glossa", type=Path, required=True, help="the glossa-annotate program")
    ap.add_argument("--script", type=Path, required=True)
    ap.add_argument("--citation-tones", action="store_true",
                    help="compare 一 and 不 with their citation tones (for a citation-tone script)")
    ap.add_argument("--show", type=int, default=0, help="print this many wrong cases a file")
    ap.add_argument("devset", nargs="+", type=Path)
    args = ap.parse_args(argv)

    poly = polyphones()
    total = [0, 0, 0, 0, 0, 0]  # chars, right, sentences, right, poly chars, right
    for path in args.devset:
        cases = read_cases(path, args.citation_tones)
        got = annotate(args.glossa, args.script, [t for t, _ in cases])
        counts = [0] * 6
        shown = 0
        for (text, want), have in zip(cases, got):
            han = [c for c in text if is_han(c)]
            counted = [i for i in range(len(want)) if want[i] is not None]
            wrong = [i for i in counted if have[i] != want[i]]
            counts[0] += len(counted)
            counts[1] += len(counted) - len(wrong)
            counts[2] += 1
            counts[3] += not wrong
            for i in counted:
                if han[i] in poly:
                    counts[4] += 1
                    counts[5] += i not in wrong
            if wrong and shown < args.show:
                shown += 1
                marks = ", ".join(f"{han[i]} {have[i]} (want {want[i]})" for i in wrong)
                print(f"  {text}: {marks}")
        report(path.name, counts)
        total = [a + b for a, b in zip(total, counts)]
    if len(args.devset) > 1:
        report("all", total)
    return 0


def report(name: str, c: list[int]) -> None:
    def pct(a, b):
        return f"{a / b:.2%}" if b else "-"
    print(f"{name}: characters {pct(c[1], c[0])} ({c[0] - c[1]} wrong of {c[0]}), "
          f"sentences {pct(c[3], c[2])} ({c[2] - c[3]} wrong of {c[2]}), "
          f"polyphones {pct(c[5], c[4])} ({c[4] - c[5]} wrong of {c[4]})")


if __name__ == "__main__":
    sys.exit(main())
