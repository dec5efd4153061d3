"""pinyin-data's table of character readings, as go-pinyin carries it (Debian
golang-github-mozillazg-go-pinyin-dev).
"""

from __future__ import annotations

import re
from pathlib import Path

GO_PINYIN_DICT = Path("/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go")


def read_go_pinyin(path: Path) -> dict[str, list[str]]:
    text = path.read_text(encoding="utf-8")
    return {chr(int(m.group(1), 16)): m.group(2).split(",")
            for m in re.finditer(r'0x([0-9A-F]+): "([^"]*)"', text)}
