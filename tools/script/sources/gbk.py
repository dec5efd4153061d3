"""The characters GBK encodes in two bytes.
"""

from __future__ import annotations



def gbk_characters() -> tuple[list[str], list[str]]:
    """Every two-byte GBK character: (Han characters, other signs), in GBK order.

    Bytes that map to the private use area (user-defined areas) are left out:
    they have no agreed glyph.
    """
    han, signs = [], []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(ch) != 1 or 0xE000 <= ord(ch) <= 0xF8FF:
                continue
            (han if is_han(ch) else signs).append(ch)
    return han, signs


def is_han(ch: str) -> bool:
    o = ord(ch)
    return (0x4E00 <= o <= 0x9FFF or 0x3400 <= o <= 0x4DBF or 0xF900 <= o <= 0xFAFF
            or 0x20000 <= o <= 0x3FFFF or o == 0x3007)
