#!/usr/bin/env python3
"""Measures what the choice of word sections does to the readings of real text.

For each way of choosing the words (every dictionary word, only words that
change a reading, those and the words containing them) the readings of a
corpus are computed as the pass would compute them with that script, and
compared with each other and, optionally, with pinyin-pro's segmenting
converter as an independent reference.

The pass is simulated on triples rather than run on marked-up text: after the
character sections every Han character is its default triple, and a word
section matches exactly where a run of the word's characters stands as
default triples that no earlier word section wrote (those carry the mark that
no find text holds), leftmost first and without overlap. --check runs the real
sections over a short text instead and confirms the simulation.

  python3 tools/script/measure_words.py --node-modules DIR corpus.txt ...
"""

from __future__ import annotations

import argparse
import json
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from assemble import load_sources  # noqa: E402
from emit.script import build_sections  # noqa: E402
from emit.sections import Section, Style  # noqa: E402
from emit.word_sections import default_keys, select_words  # noqa: E402
from pinyin import KEYS, TONELESS_UE, Syllable, parse_marked  # noqa: E402
from readings.sandhi import citation  # noqa: E402

MODES = ["all", "listed", "covering", "changed"]


def han_runs(text: str, chars: set[str]) -> list[str]:
    runs, cur = [], []
    for ch in text:
        if ch in chars:
            cur.append(ch)
        elif cur:
            runs.append("".join(cur))
            cur = []
    if cur:
        runs.append("".join(cur))
    return runs


def simulate(runs: list[str], order: list[str], rank: dict[str, int], words, defaults,
             max_len: int) -> list[list[str]]:
    """Readings (key form) of every character of every run."""
    # Occurrences of the script's words in the runs, by section order.
    occ: dict[str, list[tuple[int, int]]] = {}
    for r, run in enumerate(runs):
        for i in range(len(run)):
            for n in range(2, min(max_len, len(run) - i) + 1):
                w = run[i:i + n]
                if w in rank:
                    occ.setdefault(w, []).append((r, i))
    out = [[default_keys(defaults, c, False) for c in run] for run in runs]
    taken = [[False] * len(run) for run in runs]
    for w in sorted(occ, key=rank.__getitem__):
        n = len(w)
        last_end = {}
        for r, i in occ[w]:  # already left to right
            if i < last_end.get(r, 0) or any(taken[r][i:i + n]):
                continue
            for k, syl in enumerate(words[w]):
                out[r][i + k] = syl.keys(False)
                taken[r][i + k] = True
            last_end[r] = i + n
    return out


def literal_pass(sections: list[Section], text: str) -> str:
    for s in sections:
        if s.find:
            text = text.replace(s.find, s.replace)
    return text


def triples(marked: str) -> list[tuple[str, str]]:
    """(character, pinyin) of each triple, read as the template fill reads them."""
    out, pos = [], marked.find("[F]")
    while pos >= 0:
        c = marked.find("[C]", pos)
        h = marked.find("[HK]", c)
        out.append((marked[pos + 3], marked[c + 3:h]))
        pos = marked.find("[F]", c)
    return out


def reference(runs: list[str], node_modules: Path) -> list[list[str]]:
    script = Path(__file__).resolve().parent / "reference_pinyin.mjs"
    proc = subprocess.run(["node", str(script), str(node_modules)], input=json.dumps(runs),
                          capture_output=True, text=True, check=True)
    return json.loads(proc.stdout)


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--node-modules", type=Path, required=True)
    ap.add_argument("--reference", action="store_true", help="compare with pinyin-pro")
    ap.add_argument("--check", type=Path, help="confirm the simulation on this short text")
    ap.add_argument("--show", type=int, default=0, help="print this many differing contexts")
    ap.add_argument("corpus", nargs="*", type=Path)
    args = ap.parse_args(argv)

    src = load_sources(args.node_modules)
    # The citation-tone script: its words are plain replacements, which the
    # simulation follows (the tone changes of 一 and 不 need the real pass).
    defaults = src.chars.default
    words = {w: citation(w, s) for w, s in src.words.items()}
    style = Style(sandhi=False)
    chars = set(src.han)
    max_len = max(map(len, words))
    orders = {m: select_words(words, defaults, m, False, src.common, src.listed)
              for m in MODES}

    if args.check:
        text = args.check.read_text(encoding="utf-8")
        runs = han_runs(text, chars)
        for m in MODES:
            sections, _ = build_sections(src.signs, src.han, defaults, words, m, style,
                                            src.common, src.listed)
            got = [p for c, p in triples(literal_pass(sections, text)) if c in chars]
            order = orders[m]
            sim = simulate(runs, order, {w: i for i, w in enumerate(order)}, words, defaults,
                           max_len)
            flat = [p for run in sim for p in run]
            print(f"check {m}: literal pass and simulation "
                  f"{'agree' if got == flat else 'DIFFER'} on {len(flat)} characters")
            if got != flat:
                return 1

    for path in args.corpus:
        raw = path.read_bytes()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            text = raw.decode("gbk", errors="replace")
        runs = han_runs(text, chars)
        n = sum(map(len, runs))
        res = {m: simulate(runs, orders[m], {w: i for i, w in enumerate(orders[m])}, words,
                           defaults, max_len) for m in MODES}
        print(f"{path.name}: {n} Han characters in {len(runs)} runs")
        for m in MODES[1:]:
            diff = [(r, i) for r, run in enumerate(runs) for i in range(len(run))
                    if res[m][r][i] != res["all"][r][i]]
            print(f"  {m} differs from all on {len(diff)} characters")
            for r, i in diff[: args.show]:
                run = runs[r]
                print(f"    {run[max(0, i - 4):i]}[{run[i]}]{run[i + 1:i + 5]}: "
                      f"{m} {res[m][r][i]} all {res['all'][r][i]}")
        if args.reference:
            ref = reference(runs, args.node_modules)
            ref_keys = [[(parse_marked(p) or Syllable("?", 0)).keys(False) for p in run]
                        for run in ref]
            base = [[default_keys(defaults, c, False) for c in run] for run in runs]
            for name, got in [("defaults only", base)] + [(m, res[m]) for m in MODES]:
                same = loose = 0
                for r, run in enumerate(runs):
                    for i in range(len(run)):
                        a, b = got[r][i], ref_keys[r][i]
                        same += a == b
                        loose += a == b or strip_tone(a) == strip_tone(b) and (
                            a == strip_tone(a) or b == strip_tone(b))
                print(f"  {name}: agrees with pinyin-pro on {same / n:.2%} "
                      f"({loose / n:.2%} counting a neutral tone as agreement)")
    return 0


def strip_tone(keys: str) -> str:
    table = {k: v for v, ks in KEYS.items() for k in ks}
    return "".join("v" if ch == TONELESS_UE else table.get(ch, ch) for ch in keys)


if __name__ == "__main__":
    sys.exit(main())
