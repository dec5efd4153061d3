"""The context sections, after the words.
"""

from __future__ import annotations

from emit.sections import Section, Style, tagged_triple, triple
from pinyin import Syllable
import itertools

from pinyin import parse_marked
from readings.context import (DEI_AFTER, DEI_AFTER_MODERN, DEI_CLAUSE_BEFORE, DEI_CLAUSE_SIGNS,
                              WEI_FOR_BEFORE)
from readings.context_patterns import PATTERNS, Pattern


def context_sections(defaults, style: Style) -> list[Section]:
    """Sections after the words that read a character no word wrote by the
    triple before or after it, as a word wrote it or as the default."""
    de = tagged_triple("得", defaults["得"], style)
    out = []
    for protect in (False, True):
        le = tagged_triple("了", defaults["了"], style, protect)
        out.append(Section(de + le, "得了: dé before 了",
                           tagged_triple("得", Syllable("de", 2), style, True) + le))
    dei = tagged_triple("得", Syllable("dei", 3), style, True)
    for c in sorted(DEI_AFTER | (set() if style.classical else DEI_AFTER_MODERN)):
        for protect in (False, True):
            before = tagged_triple(c, defaults[c], style, protect)
            out.append(Section(before + de, f"{c}得: děi after {c}", before + dei))
    if not style.classical:
        for sign in DEI_CLAUSE_SIGNS:
            for c in sorted(DEI_CLAUSE_BEFORE):
                for protect in (False, True):
                    after = tagged_triple(c, defaults[c], style, protect)
                    out.append(Section(triple(sign, "") + de + after,
                                       f"{sign}得{c}: děi at the head of a clause",
                                       triple(sign, "") + dei + after))
    wei = tagged_triple("为", defaults["为"], style)
    wei_for = tagged_triple("为", Syllable("wei", 4), style, True)
    for c in sorted(WEI_FOR_BEFORE):
        for protect in (False, True):
            after = tagged_triple(c, defaults[c], style, protect)
            out.append(Section(wei + after, f"为{c}: wèi before {c}", wei_for + after))
    # 还 huán "give back" before a 了 that no word wrote (父亲还了亏空, 还了书);
    # before 了解, 了得, 了不起, which are words, it keeps its default hái. The
    # classical default is huán already.
    huan = Syllable("huan", 2)
    if defaults["还"] != huan:
        le = tagged_triple("了", defaults["了"], style)
        out.append(Section(tagged_triple("还", defaults["还"], style) + le,
                           "还了: huán before 了", tagged_triple("还", huan, style, True) + le))
    return out + pattern_sections(defaults, style)


def pattern_sections(defaults, style: Style, patterns: list[Pattern] = PATTERNS) -> list[Section]:
    """The sections of the context patterns, after the other context sections:
    for each choice of the characters beside the target, each as a word wrote
    it or as its default, the default target becomes the pattern's reading."""
    out = []
    for p in patterns:
        if style.classical and not p.classical:
            continue
        reading = parse_marked(p.reading)
        if defaults[p.target] == reading:
            continue
        target = tagged_triple(p.target, defaults[p.target], style)
        read = tagged_triple(p.target, reading, style, protect=True)

        def forms(c: str) -> list[str]:
            if c not in defaults:  # a sign: no word writes it
                return [triple(c, "")]
            return [tagged_triple(c, defaults[c], style, protect) for protect in (False, True)]
        sides = [[f for c in chars for f in forms(c)] for chars in p.before + p.after]
        n = len(p.before)
        for choice in itertools.product(*sides):
            left, right = "".join(choice[:n]), "".join(choice[n:])
            out.append(Section(left + target + right, f"{p.name}: {p.reading}",
                               left + read + right))
    return out
