"""Every section of a script, in the order the pass needs.
"""

from __future__ import annotations

from emit.context import context_sections
from emit.sections import Section, Style, tagged_triple, triple
from emit.tone_changes import open_end, yi_guards, sandhi_sections
from emit.word_sections import select_words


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
    for ch in han:
        syl = defaults[ch]
        note = syl.marked() if syl else "no reading known"
        sections.append(Section(ch, note, tagged_triple(ch, syl, style)))
    n_chars = len(sections) - n_ascii - len(signs)

    def default(c: str) -> str:
        return tagged_triple(c, defaults[c], style)

    guards = yi_guards(han, defaults, style, default) if style.sandhi else []
    sections += guards
    chosen = select_words(words, defaults, mode, style.toneless, common, listed)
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
