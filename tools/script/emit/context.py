"""The context sections, after the words.
"""

from __future__ import annotations

from emit.sections import Section, Style, tagged_triple, triple
from pinyin import Syllable
from readings.context import (DEI_AFTER, DEI_AFTER_MODERN, DEI_CLAUSE_BEFORE, DEI_CLAUSE_SIGNS,
                              WEI_FOR_BEFORE)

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
    return out
