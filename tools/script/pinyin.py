"""Pinyin syllables: parsed from tone marks or CC-CEDICT's numbers, written with
tone marks or in the key mapping of the cpinyin fonts.
"""

from __future__ import annotations

import re
import unicodedata
from dataclasses import dataclass

# Vowel with tone 1..4 (index 0..3) to its key in the cpinyin fonts.
KEYS = {
    "a": "`123",
    "e": "4567",
    "i": "%^&*",
    "o": "890-",
    "u": "[{}]",
    "v": "=+|\\",  # ü
}
TONELESS_UE = "_"
KEY_ALPHABET = set("abcdefghijklmnopqrstuwxyz") | set("".join(KEYS.values())) | {TONELESS_UE}

COMBINING_TONES = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
MAX_PINYIN = 6  # single-byte characters a pinyin cell holds
VOWELLESS = {"m", "n", "ng", "hm", "hng", "r"}  # r: the erhua 儿


@dataclass(frozen=True)
class Syllable:
    letters: str  # lower case, "v" for ü, "e" for ê
    tone: int  # 0 (neutral) to 4

    def marked(self) -> str:
        """The syllable in ordinary pinyin with its tone mark."""
        pos = tone_position(self.letters)
        out = []
        for i, ch in enumerate(self.letters):
            base = "ü" if ch == "v" else ch
            if i == pos and self.tone:
                base = unicodedata.normalize(
                    "NFC", base + "\u0304\u0301\u030c\u0300"[self.tone - 1])
            out.append(base)
        return "".join(out)

    def keys(self, toneless: bool = False) -> str:
        """The syllable in the key mapping of the cpinyin fonts."""
        pos = -1 if toneless or not self.tone else tone_position(self.letters)
        out = []
        for i, ch in enumerate(self.letters):
            if i == pos:
                out.append(KEYS[ch][self.tone - 1])
            elif ch == "v":
                out.append(TONELESS_UE)
            else:
                out.append(ch)
        return "".join(out)


def tone_position(letters: str) -> int:
    """Index of the vowel that carries the tone mark, or -1 (m, n, ng, hm...).

    The standard rule: a or e if present, o in "ou", otherwise the last vowel.
    """
    for v in "ae":
        if v in letters:
            return letters.index(v)
    if "ou" in letters:
        return letters.index("o")
    for i in range(len(letters) - 1, -1, -1):
        if letters[i] in "iouv":
            return i
    return -1


def parse_marked(text: str) -> Syllable | None:
    """A syllable written with tone marks ("zhuāng", "lǜ", "ḿ", "ê̄")."""
    tone = 0
    letters = []
    for ch in unicodedata.normalize("NFD", text.strip().lower()):
        if ch in COMBINING_TONES:
            tone = COMBINING_TONES[ch]
        elif ch == "\u0308":  # diaeresis: u becomes ü
            if letters and letters[-1] == "u":
                letters[-1] = "v"
        elif ch == "\u0302":  # ê is written as e
            pass
        elif "a" <= ch <= "z":
            letters.append(ch)
        else:
            return None
    return plausible(Syllable("".join(letters), tone))


def plausible(syl: Syllable) -> Syllable | None:
    """The syllable, or None where it is no pinyin (CC-CEDICT's "xx5")."""
    if syl.letters in VOWELLESS or re.search("[aeiouv]", syl.letters):
        return syl if len(syl.letters) <= MAX_PINYIN else None
    return None


def from_keys(keys: str) -> Syllable:
    """A syllable back from its key form in the cpinyin fonts ("zh`o")."""
    letters, tone = [], 0
    for ch in keys:
        for vowel, marks in KEYS.items():
            if ch in marks:
                letters.append(vowel)
                tone = marks.index(ch) + 1
                break
        else:
            letters.append("v" if ch == TONELESS_UE else ch)
    return Syllable("".join(letters), tone)


def parse_numbered(text: str) -> Syllable | None:
    """A syllable in CC-CEDICT's form ("zhuang1", "lu:4", "r5")."""
    m = re.fullmatch(r"([a-zA-Z:]+)([1-5])", text)
    if not m:
        return None
    letters = m.group(1).lower().replace("u:", "v")
    if not letters.isalpha():
        return None
    tone = int(m.group(2))
    return plausible(Syllable(letters, 0 if tone == 5 else tone))
