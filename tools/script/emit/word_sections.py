"""Which words get a section, in section order.
"""

from __future__ import annotations

from readings.context import context_would_change


def default_keys(defaults, ch: str, toneless: bool) -> str:
    syl = defaults[ch]
    return syl.keys(toneless) if syl else ""


def changes_reading(w, syls, defaults, toneless) -> bool:
    return any(default_keys(defaults, c, toneless) != s.keys(toneless) for c, s in zip(w, syls))


def select_words(words, defaults, mode: str, toneless: bool,
                 common: dict[str, int] | None = None, listed=None) -> list[str]:
    """The words to write, in section order: the longest first; among words of
    one length those of `common` (word to rank) first, in its order, then the
    rest in code point order, so that the file is reproducible.

    mode "all": every word. "changed": only words whose reading differs from
    the characters' defaults. "covering": those, and every word that contains
    one of them, so that such a word still protects its characters. "listed":
    those of "covering", every word of `listed` (the frequency lists) and
    every word inside which a context section would match."""
    changed = {w for w, s in words.items() if changes_reading(w, s, defaults, toneless)}
    if mode == "all":
        keep = set(words)
    elif mode == "changed":
        keep = changed
    elif mode == "covering":
        keep = covering(words, changed)
    elif mode == "listed":
        keep = covering(words, changed) | (set(listed or ()) & set(words))
        # A word that the context sections would read otherwise must be
        # written even where it reads as the defaults (为人 wéi rén: not 为 wèi
        # before 人).
        keep |= {w for w in words if context_would_change(w)}
    else:
        raise ValueError(mode)
    common = common or {}
    return sorted(keep, key=lambda w: (-len(w), common.get(w, len(common)), w))


def covering(words, changed: set[str]) -> set[str]:
    keep = set(changed)
    by_len: dict[int, set[str]] = {}
    for w in changed:
        by_len.setdefault(len(w), set()).add(w)
    for w in words:
        if w in keep:
            continue
        if any(w[i:i + n] in group for n, group in by_len.items() if n < len(w)
               for i in range(len(w) - n + 1)):
            keep.add(w)
    return keep
