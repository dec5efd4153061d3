#!/usr/bin/env python3
"""Writes the help document data/readme.rtf from its UTF-8 source readme.txt.

The help window shows the document through the rich text box, so it is RTF
with its text in GBK (\\ansicpg936, fonts of character set 134), every
non-ASCII character written as its \\'hh byte pair.

The source is plain text with a few marks:
  "# title"      the title line, bold and large, centred
  "## heading"   a heading, bold
  "- item"       a list item
  four blanks    a line of a code block, in a fixed-width font
  **text**       bold text within a line
  `text`         text in the fixed-width font within a line
  an empty line  ends a paragraph; the lines of one paragraph are joined

  python3 tools/help/make_readme_rtf.py            rewrite data/readme.rtf
  python3 tools/help/make_readme_rtf.py --check    exit 1 if it is out of date
"""

from __future__ import annotations

import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOURCE = Path(__file__).resolve().parent / "readme.txt"
TARGET = ROOT / "data" / "readme.rtf"

# f0: 宋体 for the text, f1: a fixed-width face for code; both GBK (134), so
# that Chinese inside code is read the same way.
HEADER = (
    r"{\rtf1\ansi\ansicpg936\deff0"
    r"{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}"
    r"{\f1\fmodern\fcharset134 Courier New;}}" "\r\n"
    r"\viewkind4\uc1\lang2052\f0\fs20" "\r\n"
)

BODY = r"\pard\sa80\f0\fs20 "
TITLE = r"\pard\qc\sa200\f0\fs32\b "
HEADING = r"\pard\sb200\sa80\f0\fs24\b "
ITEM = r"\pard\fi-240\li480\sa40\f0\fs20 "
CODE = r"\pard\li480\f1\fs18 "


def escape(text: str) -> str:
    """RTF text: ASCII as itself with \\ { } escaped, the rest as GBK bytes."""
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                data = ch.encode("gbk")
            except UnicodeEncodeError:
                raise SystemExit(f"{SOURCE.name}: {ch!r} (U+{ord(ch):04X}) has no GBK form")
            out.append("".join(f"\\'{b:02x}" for b in data))
    return "".join(out)


INLINE = re.compile(r"\*\*(.+?)\*\*|`(.+?)`")


def inline(text: str, code_font: str = r"\f1\fs18 ", text_font: str = r"\f0\fs20 ") -> str:
    """A line with its **bold** and `code` spans."""
    out = []
    pos = 0
    for m in INLINE.finditer(text):
        out.append(escape(text[pos:m.start()]))
        if m.group(1) is not None:
            out.append(r"{\b " + escape(m.group(1)) + "}")
        else:
            out.append("{" + code_font + escape(m.group(2)) + "}")
        pos = m.end()
    out.append(escape(text[pos:]))
    return "".join(out)


def render(source: str) -> bytes:
    lines = source.splitlines()
    out = [HEADER]
    paragraph: list[str] = []

    def flush() -> None:
        if paragraph:
            out.append(BODY + inline("".join(paragraph)) + r"\par" "\r\n")
            paragraph.clear()

    for line in lines:
        if not line.strip():
            flush()
        elif line.startswith("    "):
            flush()
            out.append(CODE + escape(line[4:]) + r"\par" "\r\n")
        elif line.startswith("## "):
            flush()
            out.append(HEADING + inline(line[3:]) + r"\b0\par" "\r\n")
        elif line.startswith("# "):
            flush()
            out.append(TITLE + inline(line[2:]) + r"\b0\par" "\r\n")
        elif line.startswith("- "):
            flush()
            out.append(ITEM + "\\'a1\\'a4 " + inline(line[2:]) + r"\par" "\r\n")
        else:
            paragraph.append(line.strip())
    flush()
    out.append("}\r\n")
    return "".join(out).encode("ascii")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="only compare data/readme.rtf with what would be written")
    args = parser.parse_args()
    rtf = render(SOURCE.read_text(encoding="utf-8"))
    if args.check:
        if not TARGET.exists() or TARGET.read_bytes() != rtf:
            print(f"{TARGET} is out of date: run {Path(__file__).name}", file=sys.stderr)
            return 1
        return 0
    TARGET.write_bytes(rtf)
    return 0


if __name__ == "__main__":
    sys.exit(main())
