"""pinyin-pro's character, word and surname lists (npm pinyin-pro), parsed as text.
"""

from __future__ import annotations

import re
from pathlib import Path

from pinyin import Syllable, parse_marked


def read_pinyin_pro_chars(node_modules: Path) -> dict[str, str]:
    """pinyin-pro's first reading of each character (dict1)."""
    path = node_modules / "pinyin-pro/dist/esm/data/dict1.mjs"
    text = path.read_text(encoding="utf-8")
    out = {}
    for m in re.finditer(r"^\s{4}'?([^':\n]+?)'?: \[(.*?)\]", text, re.M | re.S):
        first = m.group(1).split()[0]
        for ch in re.findall(r"'(.)'", m.group(2)):
            out.setdefault(ch, first)
    return out


def read_pinyin_pro_words(node_modules: Path) -> dict[str, str]:
    """pinyin-pro's word lists (dict2 to dict5): word to its spaced pinyin."""
    out = {}
    for n in range(2, 6):
        path = node_modules / f"pinyin-pro/dist/esm/data/dict{n}.mjs"
        for m in re.finditer(r"^\s{4}'?([^\s':]+?)'?: ['\"]([^'\"]+)['\"]",
                             path.read_text(encoding="utf-8"), re.M):
            out.setdefault(m.group(1), m.group(2))
    return out


def read_pinyin_pro_surnames(node_modules: Path) -> dict[str, str]:
    path = node_modules / "pinyin-pro/dist/esm/data/surname.mjs"
    return dict(re.findall(r"^\s{4}([^\s:]+): '([^']+)'", path.read_text(encoding="utf-8"), re.M))


def pinyin_pro_syllables(word: str, pinyin: str) -> tuple | None:
    """A word of pinyin-pro's lists as syllables, as read: the lists write the
    tone changes of 一 and 不 (一个 yí gè), which the script keeps."""
    parts = pinyin.split()
    if len(parts) != len(word):
        return None
    syls = [parse_marked(p) for p in parts]
    if any(s is None for s in syls):
        return None
    if word[-1] == "儿" and len(word) > 1 and syls[-1] == Syllable("er", 0):
        syls[-1] = Syllable("r", 0)  # erhua, as CC-CEDICT writes it
    return tuple(syls)
