"""The reviewed list of known neutral-tone words (neutral_words.txt).
"""

from __future__ import annotations

from pathlib import Path

from pinyin import parse_marked

NEUTRAL_WORDS = Path(__file__).resolve().parent.parent / "neutral_words.txt"


def read_neutral_words(path: Path) -> dict[str, tuple]:
    """The known neutral-tone words: word to its syllables, as read."""
    out = {}
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        word, _, pinyin = line.partition("\t")
        syls = tuple(parse_marked(p) for p in pinyin.split())
        if len(syls) != len(word) or None in syls:
            raise SystemExit(f"{path}:{n}: {line!r} is no word and its reading")
        out[word] = syls
    return out
