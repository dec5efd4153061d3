"""The tone changes of 一 and 不 inside a word, and their citation tones.
"""

from __future__ import annotations

from pinyin import Syllable

# Tone changes of 一 and 不 (see apply_sandhi).
YI, BU = "一", "不"
NUMERALS = set("〇一二三四五六七八九十零")
ORDINAL_BEFORE = NUMERALS | {"第"}  # 一 after these counts or orders: 第一, 十一


def sandhi_tone(ch: str, prev: str | None, nxt: str | None, nxt_syl: Syllable | None,
                after_next: str = "") -> int | None:
    """The tone 一 or 不 takes as read before `nxt` (None: keeps its own).

    不 becomes bú before a fourth tone. 一 becomes yí before a fourth tone and
    yì before the first three; it keeps yī at the end, after 第 or a numeral,
    and before a numeral (第一, 十一, 一二三, 一九五八), and before 级 as a grade
    unless `after_next`, the text after `nxt`, repeats it (一级一级)."""
    if nxt_syl is None or not nxt_syl.tone:
        return None
    if ch == BU:
        return 2 if nxt_syl.tone == 4 else None
    if prev in ORDINAL_BEFORE or nxt in NUMERALS:
        return None
    if nxt == "级" and not after_next.startswith("一"):
        return None  # a grade, first class (国家一级保护动物); but 一级一级 step by step
    return 2 if nxt_syl.tone == 4 else 4


def apply_sandhi(word: str, syls: tuple) -> tuple:
    """The word's citation syllables with the tone changes of 一 and 不."""
    out = list(syls)
    for i, ch in enumerate(word[:-1]):
        if ch in (YI, BU) and syls[i] in (Syllable("yi", 1), Syllable("bu", 4)):
            tone = sandhi_tone(ch, word[i - 1] if i else None, word[i + 1], syls[i + 1],
                               word[i + 2:])
            if tone:
                out[i] = Syllable(syls[i].letters, tone)
    return tuple(out)


def citation(word: str, syls: tuple) -> tuple:
    """The word's syllables with 一 and 不 in their citation tones (yī, bù);
    a neutral yi or bu (看一看, 对不起) stays neutral."""
    return tuple(Syllable("yi", 1) if c == YI and s.letters == "yi" and s.tone
                 else Syllable("bu", 4) if c == BU and s.letters == "bu" and s.tone
                 else s for c, s in zip(word, syls))
