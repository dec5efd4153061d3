"""A section, the triples it writes, the tone tags and the style of a script.
"""

from __future__ import annotations

from dataclasses import dataclass

from pinyin import KEY_ALPHABET, MAX_PINYIN, Syllable, tone_position

PROTECT = "'"  # stands between the character and "[C]" in every triple a word wrote


@dataclass
class Section:
    find: str
    note: str
    replace: str


def triple(ch: str, pinyin: str, protect: bool = False) -> str:
    if len(pinyin) > MAX_PINYIN or not set(pinyin) <= KEY_ALPHABET:
        raise SystemExit(f"pinyin {pinyin!r} of {ch} does not fit a cell")
    return "[F]" + ch + (PROTECT if protect else "") + "[C]" + pinyin + "[HK]"


# Tone tags: in a script with the tone changes of 一 and 不, every triple whose
# pinyin has a tone stands behind a tag that says which, so that a section can
# see the tone of the syllable after 一 or 不 without naming its character. The
# fill ignores what stands between triples; the last sections delete the tags.
TAG_FOURTH = "Q"  # a fourth-tone syllable follows
TAG_OTHER = "P"   # a first-, second- or third-tone syllable follows


def tone_tag(syl: Syllable | None) -> str:
    """The tag for a triple with this pinyin: none where the keys show no tone
    (neutral, no reading, or an unmarked m, n, ng: 呣 嗯)."""
    if syl is None or not syl.tone or tone_position(syl.letters) < 0:
        return ""
    return TAG_FOURTH if syl.tone == 4 else TAG_OTHER


@dataclass
class Style:
    """How a script reads: `sandhi` writes the tone changes of 一 and 不 (and
    the tags they need), `toneless` no tones at all, `classical` the literary
    readings of classical poetry (no modern context sections that a poem
    reads otherwise: 得 at the head of a clause is dé there)."""
    sandhi: bool = True
    toneless: bool = False
    classical: bool = False

    @property
    def tagged(self) -> bool:
        return self.sandhi and not self.toneless


def tagged_triple(ch: str, syl: Syllable | None, style: Style, protect: bool = False) -> str:
    keys = syl.keys(style.toneless) if syl else ""
    return (tone_tag(syl) if style.tagged else "") + triple(ch, keys, protect)
