"""The neutral-tone policy: which syllables of a word are written neutral.
"""

from __future__ import annotations

from pinyin import Syllable

# Syllables that are neutral in their suffix and particle uses, at the end of
# a word (桌子, 石头, 我们, 什么): kept neutral wherever one source writes them
# so. Every other neutral tone needs all sources that list the word to agree.
NEUTRAL_SUFFIXES = set("的了着过吗呢吧啊们么子头")


def neutral_policy(w: str, base: tuple, others: list[tuple], counts: dict) -> tuple:
    """The neutral-tone policy: a syllable is neutral where every source that
    lists the word with these syllables writes it neutral, and where it is a
    suffix or particle (NEUTRAL_SUFFIXES) at the end of the word, or the second
    of a doubled character, that one source writes neutral.
    Where the sources differ otherwise, the full tone they give is taken."""
    out = list(base)
    last = len(w) - 1
    # Only readings of the same syllables count: 便宜 biànyí "convenient" says
    # nothing of the tone of piányi "cheap".
    same = [o for o in others if [x.letters for x in o] == [x.letters for x in base]]
    for i, syl in enumerate(base):
        alike = [o[i] for o in same]
        # A suffix or particle at the end, or the second of a doubled
        # character (看看, 妈妈, 谢谢): neutral by grammar.
        suffix = i == last and (w[i] in NEUTRAL_SUFFIXES or len(w) == 2 and w[0] == w[1])
        if not syl.tone:
            full = [o for o in alike if o.tone]
            if full and not suffix:
                out[i] = full[0]
                counts["neutral to full"] += 1
            else:
                counts["neutral kept"] += 1
        elif suffix and any(not o.tone for o in alike):
            out[i] = Syllable(syl.letters, 0)
            counts["full to neutral"] += 1
    return tuple(out)


def known_neutral(w: str, syls: tuple, readings: list[tuple],
                  neutral_words: dict[str, tuple]) -> tuple:
    """Rule 3 of the neutral-tone policy: a known neutral-tone word
    (neutral_words.txt) is read as listed; a longer word that ends in one takes
    its neutral syllables where a source writes them so (老朋友 lǎo péngyou,
    but 大学生 dàxuéshēng as every source writes it)."""
    if w in neutral_words:
        return neutral_words[w]
    for n in range(len(w) - 1, 1, -1):
        tail = neutral_words.get(w[-n:])
        if not tail:
            continue
        out = list(syls)
        for j, syl in enumerate(tail, len(w) - n):
            if not syl.tone and any(r[j] == syl for r in readings):
                out[j] = syl
        return tuple(out)
    return syls
