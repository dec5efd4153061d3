"""Checks of the shipped Glossa Pinyin font against the font it is made from.

Usage: test_font.py --font GlossaPinyin.ttf --source DejaVuSans.ttf --generator make_glossa_pinyin.py
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont
import fontTools

# The published key mapping, written out here on its own so that a slip in
# the generator's table shows as a failure.
KEY_TO_VOWEL = {
    "`": "ā", "1": "á", "2": "ǎ", "3": "à",
    "4": "ē", "5": "é", "6": "ě", "7": "è",
    "%": "ī", "^": "í", "&": "ǐ", "*": "ì",
    "8": "ō", "9": "ó", "0": "ǒ", "-": "ò",
    "[": "ū", "{": "ú", "}": "ǔ", "]": "ù",
    "=": "ǖ", "+": "ǘ", "|": "ǚ", "\\": "ǜ",
    "_": "ü",
}
PRINTABLE_ASCII = [chr(c) for c in range(0x20, 0x7F)]

# The toolchain the committed font was made with. A regeneration with another
# fontTools or another DejaVu Sans may differ in bytes without being wrong.
COMMITTED_WITH_FONTTOOLS = "4.38.0"
COMMITTED_FROM_SOURCE_SHA256 = "abdc775b21b1bc470d50c97e790d276f2054b7504e56e5bd3e64f48d68582322"

ARGS = None


def outline(font, glyph_name):
    """Points (composites resolved), contour ends, on-curve flags, advance."""
    glyf = font["glyf"]
    coords, ends, flags = glyf[glyph_name].getCoordinates(glyf)
    return list(coords), list(ends), [f & 1 for f in flags], font["hmtx"][glyph_name][0]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class ShippedFont(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = TTFont(ARGS.font)
        cls.source = TTFont(ARGS.source)
        cls.source_cmap = cls.source.getBestCmap()

    def cmaps(self):
        found = {(t.platformID, t.platEncID): t.cmap for t in self.font["cmap"].tables}
        for wanted in [(3, 1), (1, 0)]:
            self.assertIn(wanted, found, "no cmap for platform %d encoding %d" % wanted)
        return [(key, found[key]) for key in [(3, 1), (1, 0)]]

    def assertDraws(self, char, drawn):
        expected = outline(self.source, self.source_cmap[ord(drawn)])
        for (platform, encoding), cmap in self.cmaps():
            with self.subTest(char=char, cmap=(platform, encoding)):
                self.assertIn(ord(char), cmap)
                self.assertEqual(outline(self.font, cmap[ord(char)]), expected,
                                 "%r does not draw %r" % (char, drawn))

    def test_every_key_draws_its_toned_vowel(self):
        for key, vowel in KEY_TO_VOWEL.items():
            self.assertDraws(key, vowel)

    def test_every_other_printable_ascii_character_draws_itself(self):
        for char in PRINTABLE_ASCII:
            if char not in KEY_TO_VOWEL:
                self.assertDraws(char, char)

    def test_toned_vowels_also_stand_at_their_own_code_points(self):
        cmap = self.font["cmap"].getcmap(3, 1).cmap
        for vowel in KEY_TO_VOWEL.values():
            self.assertEqual(outline(self.font, cmap[ord(vowel)]),
                             outline(self.source, self.source_cmap[ord(vowel)]), vowel)

    def test_holds_only_what_pinyin_needs(self):
        wanted = {ord(c) for c in PRINTABLE_ASCII} | {ord(v) for v in KEY_TO_VOWEL.values()}
        self.assertEqual(set(self.font["cmap"].getcmap(3, 1).cmap), wanted)
        # The vowels, their accents and .notdef come on top of ASCII; a few
        # hundred glyphs would mean the reduction did not happen.
        self.assertLess(len(self.font.getGlyphOrder()), 150)

    def test_names_say_what_the_font_is(self):
        name = self.font["name"]
        for platform, encoding, language in [(3, 1, 0x409), (1, 0, 0)]:
            def text(name_id):
                record = name.getName(name_id, platform, encoding, language)
                self.assertIsNotNone(record, "name %d missing on platform %d" % (name_id, platform))
                return record.toUnicode()

            with self.subTest(platform=platform):
                self.assertEqual(text(1), "Glossa Pinyin")
                self.assertEqual(text(2), "Regular")
                self.assertEqual(text(4), "Glossa Pinyin")
                self.assertNotIn(" ", text(6))
                # The licence forbids the source's names on a modified font,
                # and asks for its notices to travel with it.
                for name_id in [1, 4, 6, 16, 17]:
                    record = name.getName(name_id, platform, encoding, language)
                    if record:
                        for forbidden in ["DejaVu", "Vera", "Bitstream", "Arev"]:
                            self.assertNotIn(forbidden, record.toUnicode())
                self.assertIn("DejaVu Sans", text(0))
                self.assertIn("Bitstream", text(13))
                self.assertIn("Tavmjong Bah", text(13))
        os2 = self.font["OS/2"]
        self.assertEqual(os2.usWeightClass, 400)
        self.assertTrue(os2.fsSelection & (1 << 6), "OS/2 does not mark the style as regular")
        self.assertEqual(os2.usFirstCharIndex, 0x20)
        self.assertEqual(os2.usLastCharIndex, max(ord(v) for v in KEY_TO_VOWEL.values()))


class Generator(unittest.TestCase):
    def run_generator(self, *args):
        return subprocess.run([sys.executable, ARGS.generator, *args],
                              capture_output=True, text=True)

    def test_regeneration_gives_the_committed_bytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "GlossaPinyin.ttf")
            result = self.run_generator("--source", ARGS.source, "--output", out)
            self.assertEqual(result.returncode, 0, result.stderr)
            if sha256(out) == sha256(ARGS.font):
                return
            if (fontTools.version != COMMITTED_WITH_FONTTOOLS or
                    sha256(ARGS.source) != COMMITTED_FROM_SOURCE_SHA256):
                self.skipTest("fontTools %s or this DejaVu Sans differs from what the committed "
                              "font was made with; the glyph checks still apply" %
                              fontTools.version)
            self.fail("regenerating the font does not give the committed bytes: run "
                      "tools/font/make_glossa_pinyin.py and commit the result")

    def test_bad_source_fails_and_keeps_the_previous_font(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "GlossaPinyin.ttf")
            with open(out, "wb") as f:
                f.write(b"previous")
            not_a_font = os.path.join(tmp, "notes.txt")
            with open(not_a_font, "w") as f:
                f.write("not a font\n")
            for source in [os.path.join(tmp, "missing.ttf"), not_a_font]:
                with self.subTest(source=os.path.basename(source)):
                    result = self.run_generator("--source", source, "--output", out)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(source, result.stderr)
                    with open(out, "rb") as f:
                        self.assertEqual(f.read(), b"previous")
            self.assertEqual(sorted(os.listdir(tmp)), ["GlossaPinyin.ttf", "notes.txt"])


class PinyinWidths(unittest.TestCase):
    """The template generator spaces the cells by the widest pinyin of the
    shipped scripts in this font; its figures must be the font's."""

    def constant(self, name):
        with open(ARGS.design_header, encoding="utf-8") as f:
            found = re.search(r"\b%s = (\d+);" % name, f.read())
        self.assertIsNotNone(found, "%s not in %s" % (name, ARGS.design_header))
        return int(found.group(1))

    def test_the_generators_widest_pinyin_is_the_fonts(self):
        font = TTFont(ARGS.font)
        cmap, hmtx = font.getBestCmap(), font["hmtx"]

        def width(text):
            return sum(hmtx[cmap[ord(c)]][0] for c in text)

        pinyin = set()
        for script in ARGS.scripts:
            with open(script, "rb") as f:
                text = f.read().decode("gbk", errors="replace")
            pinyin.update(re.findall(r"\[C\]([!-~]{1,6})\[HK\]", text))
        widest = max(pinyin, key=width)
        self.assertEqual(self.constant("kPinyinUnitsPerEm"), font["head"].unitsPerEm)
        self.assertEqual(self.constant("kWidestPinyinUnits"), width(widest), widest)
        self.assertEqual(self.constant("kPinyinSpaceUnits"), width(" "))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--design-header", required=True)
    parser.add_argument("--scripts", nargs="+", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
