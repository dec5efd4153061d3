"""Every section of a script, in the order the pass needs.
"""

from __future__ import annotations

from emit.context import context_sections
from emit.sections import Section, Style, tagged_triple, triple
from emit.tone_changes import open_end, yi_guards, sandhi_sections
from emit.word_sections import select_words


def other_readings(chosen, words, defaults) -> dict[str, list[str]]:
    """The characters whose one-character default is a doubtful reading, each
    with its other readings, most used first: a character whose default is
    toned and which the script's words read with another toned reading (行
    xíng, 银行 háng). A neutral default (的 de, 了 le, 得 de) is the reading the
    character has wherever no word decides, and a neutral reading in a word
    (桌子 zi) is no reading of its own, so neither makes a doubt."""
    uses: dict[str, dict[str, int]] = {}
    for w in chosen:
        for c, syl in zip(w, words[w]):
            base = defaults.get(c)
            if base is None or not base.tone or not syl.tone:
                continue
            if syl.letters == base.letters and syl.tone == base.tone:
                continue
            counts = uses.setdefault(c, {})
            counts[syl.marked()] = counts.get(syl.marked(), 0) + 1
    return {c: sorted(counts, key=lambda r: (-counts[r], r)) for c, counts in uses.items()}


def build_sections(signs, han, defaults, words, mode: str, style: Style, common=None,
                   listed=None):
    """Returns (sections, counts by kind)."""
    sections: list[Section] = []
    for code in range(0x20, 0x7F):
        wide = "\u3000" if code == 0x20 else chr(code + 0xFEE0)
        sections.append(Section(chr(code), f"ASCII {code:02X} to full width", wide))
    n_ascii = len(sections)
    for ch in signs:
        sections.append(Section(ch, f"U+{ord(ch):04X}", triple(ch, "")))
    chosen = select_words(words, defaults, mode, style.toneless, common, listed)
    others = other_readings(chosen, words, defaults)
    for ch in han:
        syl = defaults[ch]
        note = syl.marked() if syl else "no reading known"
        if ch in others:
            # The doubt mark: the default, a "?" alone, the other readings.
            note += " ? " + " ".join(others[ch])
        sections.append(Section(ch, note, tagged_triple(ch, syl, style)))
    n_chars = len(sections) - n_ascii - len(signs)

    def default(c: str) -> str:
        return tagged_triple(c, defaults[c], style)

    guards = yi_guards(han, defaults, style, default) if style.sandhi else []
    sections += guards
    for w in chosen:
        syls = words[w]
        find = "".join(default(c) for c in w)
        repl = "".join(tagged_triple(c, s, style, protect=not open_end(w, i, s, style))
                       for i, (c, s) in enumerate(zip(w, syls)))
        sections.append(Section(find, " ".join(s.marked() for s in syls), repl))
    context = context_sections(defaults, style)
    sections += context
    tail = sandhi_sections(defaults, style) if style.sandhi else []
    sections += tail
    return sections, {"ascii": n_ascii, "signs": len(signs), "characters": n_chars,
                      "guards": len(guards), "words": len(chosen), "context": len(context),
                      "tone changes": len(tail)}
