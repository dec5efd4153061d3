"""The sections for the tone changes of 一 and 不: the guards before the words,
the tone changes and the tag deletion after them.
"""

from __future__ import annotations

from emit.sections import TAG_FOURTH, TAG_OTHER, Section, Style, tagged_triple, triple
from pinyin import Syllable
from readings.sandhi import BU, NUMERALS, ORDINAL_BEFORE, YI

# Words that end in a 一 whose tone the next word decides: 这一, 每一, 另一.
YI_OPEN_AFTER = set("这那每另某任哪")


def open_end(w: str, i: int, syl: Syllable, style: Style) -> bool:
    """Whether the word leaves its last character as the default triple, for
    the tone change after the words to see: a final 不 (从来不, 并不: bú
    before 是) and a final 一 after a determiner (每一个 měi yí gè)."""
    if not style.sandhi or i != len(w) - 1:
        return False
    return (w[i] == BU and syl == Syllable("bu", 4)
            or w[i] == YI and syl == Syllable("yi", 1) and w[i - 1] in YI_OPEN_AFTER)


def yi_guards(han, defaults, style: Style, default) -> list[Section]:
    """Sections before the words that keep 一 as yī where it counts or orders:
    after 第 or a numeral (第一次, 十一个) and before a numeral (一九五八),
    whatever word would start at the 一. The 一 is written as a word writes
    it, so that no later section changes it."""
    yi = Syllable("yi", 1)
    kept = tagged_triple(YI, yi, style, protect=True)
    out = [Section(default(YI) * 2, "yī yī: counting", kept * 2)]
    # 为 before a figure is wéi "to be" (增长目标为5%): ASCII digits are full
    # width by now, signs with an empty pinyin.
    wei = tagged_triple("为", Syllable("wei", 2), style, protect=True)
    for d in "０１２３４５６７８９":
        out.append(Section(default("为") + triple(d, ""), f"为{d}: wéi before a figure",
                           wei + triple(d, "")))
    for c in sorted(ORDINAL_BEFORE - {YI}):
        out.append(Section(default(c) + default(YI), f"{c}一: yī after {c}", default(c) + kept))
    for c in sorted(NUMERALS - {YI}):
        out.append(Section(default(YI) + default(c), f"一{c}: yī before {c}", kept + default(c)))
    # The day of a date (十月一日, 五月一号): not 一日 yí rì "one day".
    for day in "日号":
        out.append(Section(default("月") + default(YI) + default(day), f"月一{day}: the first day",
                           default("月") + kept + default(day)))
    # A score counts (以三比一获胜, 一比零).
    for c in sorted(NUMERALS - {YI}):
        out.append(Section(default(c) + default("比") + default(YI), f"{c}比一: a score",
                           default(c) + default("比") + kept))
        out.append(Section(default(YI) + default("比") + default(c), f"一比{c}: a score",
                           kept + default("比") + default(c)))
    # A digit after the decimal point counts (零点一米, 三点一倍): 一 after a
    # numeral and 点 is yī, but for the quarter hour of a time (三点一刻 yí
    # kè), written first. 一点一 is left alone: 一点一点地 and 一点一滴 are
    # yìdiǎn far more often than 1.1 (and no find text holds the word mark that
    # the guard of 十一 leaves on its 一).
    yi_fourth = tagged_triple(YI, Syllable("yi", 2), style, protect=True)
    out.append(Section(default("点") + default(YI) + default("刻"), "点一刻: a quarter past",
                       default("点") + yi_fourth + default("刻")))
    for c in sorted(NUMERALS - {YI}):
        out.append(Section(default(c) + default("点") + default(YI), f"{c}点一: a decimal digit",
                           default(c) + default("点") + kept))
    # Inside a number 一 takes its tone change before 千 and 百, whatever word
    # would take it: 一万一千 yí wàn yì qiān, not the 万一 wànyī of "in case".
    yi_changed = tagged_triple(YI, Syllable("yi", 4), style, protect=True)
    for unit in "万亿":
        for nxt in "千百":
            out.append(Section(default(unit) + default(YI) + default(nxt),
                               f"{unit}一{nxt}: yì inside a number",
                               default(unit) + yi_changed + default(nxt)))
    return out


def sandhi_sections(defaults, style: Style) -> list[Section]:
    """After the words: 一 and 不 that no word wrote take the tone change the
    tag of the next syllable asks for; then the tags are deleted."""
    out = []
    for ch, tag, tone, note in ((YI, TAG_FOURTH, 2, "yí before a fourth tone"),
                                (YI, TAG_OTHER, 4, "yì before a first, second or third tone"),
                                (BU, TAG_FOURTH, 2, "bú before a fourth tone")):
        syl = defaults[ch]
        changed = Syllable(syl.letters, tone)
        out.append(Section(triple(ch, syl.keys()) + tag, f"{ch}: {note}",
                           triple(ch, changed.keys(), protect=True) + tag))
    for tag in (TAG_FOURTH, TAG_OTHER):
        out.append(Section(tag, "the tone tag, no longer needed", ""))
    return out
