"""Unihan's reading fields (Debian unicode-data).
"""

from __future__ import annotations

import bz2
from pathlib import Path

from pinyin import Syllable, parse_marked

UNIHAN_READINGS = Path("/usr/share/unicode/Unihan_Readings.txt.bz2")


def read_unihan(path: Path) -> dict[str, dict[str, str]]:
    fields = {"kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013", "kHanyuPinlu"}
    out: dict[str, dict[str, str]] = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field in fields:
                out.setdefault(chr(int(cp[2:], 16)), {})[field] = value
    return out


def unihan_first(entry: dict[str, str]) -> tuple[str | None, str]:
    """First reading in the Unihan fields, most authoritative first."""
    if "kMandarin" in entry:
        return entry["kMandarin"].split()[0], "kMandarin"
    for field in ("kTGHZ2013", "kXHC1983", "kHanyuPinyin"):
        if field in entry:
            # "10019.020:tiàn" / "0005.010:mā,mǎ": readings after the colon
            first = entry[field].split()[0]
            return first.split(":", 1)[1].split(",")[0], field
    return None, ""


def dictionary_readings(entry: dict[str, str]) -> set[Syllable]:
    """Every reading the Unihan fields give a character (kHanyuPinlu's
    counted readings include neutral ones such as de, zhe)."""
    out = set()
    for field, value in entry.items():
        for part in value.split():
            part = part.split(":", 1)[-1].split("(")[0]
            for p in part.split(","):
                syl = parse_marked(p)
                if syl:
                    out.add(syl)
    return out
