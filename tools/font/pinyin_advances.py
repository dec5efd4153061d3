#!/usr/bin/python3
"""Prints the advance widths of DejaVu Sans, the face the pinyin is set in,
for the letters a pinyin is written with: printable ASCII and the toned
vowels. render/pinyin_widths.cpp holds its output between the markers.

    tools/font/pinyin_advances.py [/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf]

Needs python3-fonttools and fonts-dejavu-core."""
import sys

from fontTools.ttLib import TTFont

FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TONED = "āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü"


def main():
    font = TTFont(sys.argv[1] if len(sys.argv) > 1 else FACE)
    cmap = font.getBestCmap()
    metrics = font["hmtx"].metrics
    units = font["head"].unitsPerEm
    letters = [chr(c) for c in range(0x20, 0x7F)] + list(TONED)
    print(f"// DejaVu Sans, {units} units an em.")
    print(f"constexpr int kUnitsPerEm = {units};")
    print("constexpr Advance kAdvances[] = {")
    for letter in sorted(letters):
        width = metrics[cmap[ord(letter)]][0]
        print(f"    {{0x{ord(letter):04X}, {width}}},")
    print("};")


if __name__ == "__main__":
    main()
