"""@pinyin-pro/data's word lists with frequencies (npm @pinyin-pro/data).
"""

from __future__ import annotations

import json
from pathlib import Path


def read_word_list(node_modules: Path, name: str) -> dict[str, list]:
    """@pinyin-pro/data's word lists: word to [pinyin, frequency]."""
    path = node_modules / f"@pinyin-pro/data/json/{name}.json"
    return json.loads(path.read_text(encoding="utf-8"))
