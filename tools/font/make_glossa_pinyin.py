#!/usr/bin/python3
"""Generate the "Glossa Pinyin" font from DejaVu Sans.

Glossa writes pinyin into documents as single-byte ASCII, with each toned
vowel typed as one key (the key mapping of the 1996 cpinyin pinyin fonts):

    a  ` 1 2 3      e  4 5 6 7      i  % ^ & *      o  8 9 0 -
    u  [ { } ]      ü  = + | \\      ü without tone: _

This script builds a font that draws those keys as the toned vowels, so that
"ha2o" shows as hǎo in any program that uses the font. Every other printable
ASCII character draws itself; the toned vowels also stay at their own Unicode
code points. Everything else of the source font is dropped.

The output is deterministic: the same source font and the same fontTools give
the same bytes (the timestamps are fixed, nothing depends on the clock).

Usage: make_glossa_pinyin.py [--source DejaVuSans.ttf] [--output GlossaPinyin.ttf]

Needs Debian's python3-fonttools and fonts-dejavu-core.
"""

import argparse
import os
import sys
import tempfile

try:
    from fontTools import subset
    from fontTools.misc.timeTools import timestampFromString
    from fontTools.ttLib import TTFont, newTable
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
except ImportError:
    sys.exit("make_glossa_pinyin.py: needs fontTools (Debian package python3-fonttools); "
             "run it with the system's /usr/bin/python3")

FAMILY = "Glossa Pinyin"
STYLE = "Regular"
POSTSCRIPT_NAME = "GlossaPinyin-Regular"
VERSION = "1.000"
# Fixed creation and modification time of this version of the font; changing
# the font means changing VERSION and this date together.
RELEASE_DATE = "Fri Dec 18 00:00:00 2026"

DEFAULT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "data", "fonts", "GlossaPinyin.ttf")

# Each vowel with the keys for its tones 1 to 4 and the toned forms they draw.
TONE_KEYS = [
    ("a", "`123", "āáǎà"),
    ("e", "4567", "ēéěè"),
    ("i", "%^&*", "īíǐì"),
    ("o", "890-", "ōóǒò"),
    ("u", "[{}]", "ūúǔù"),
    ("ü", "=+|\\", "ǖǘǚǜ"),
    ("ü without tone", "_", "ü"),
]
KEY_TO_VOWEL = {key: vowel for _, keys, vowels in TONE_KEYS for key, vowel in zip(keys, vowels)}

PRINTABLE_ASCII = range(0x20, 0x7F)

# Windows code page bits of OS/2 ulCodePageRange1: Latin 1 (1252) and
# Macintosh Roman, the two byte encodings the cmap serves.
CODE_PAGE_LATIN1 = 1 << 0
CODE_PAGE_MAC_ROMAN = 1 << 29

REGULAR_SELECTION = 1 << 6


class GenerationError(Exception):
    pass


def planned_cmap(source_cmap):
    """Code point -> source glyph name for every code point the font keeps."""
    def glyph_of(char):
        glyph = source_cmap.get(ord(char))
        if glyph is None:
            raise GenerationError("the source font has no glyph for U+%04X" % ord(char))
        return glyph

    cmap = {}
    for code in PRINTABLE_ASCII:
        char = chr(code)
        cmap[code] = glyph_of(KEY_TO_VOWEL.get(char, char))
    for vowel in KEY_TO_VOWEL.values():
        cmap[ord(vowel)] = glyph_of(vowel)
    return cmap


def mac_roman_cmap(unicode_cmap):
    """The byte -> glyph table of the Macintosh Roman cmap.

    Printable ASCII bytes follow the Unicode table (so the keys draw toned
    vowels there too); the upper half maps the Mac Roman characters that the
    font has (á, à, é, ü, ...).
    """
    table = {}
    for byte in range(0x20, 0x100):
        if byte in PRINTABLE_ASCII:
            table[byte] = unicode_cmap[byte]
            continue
        if byte == 0x7F:
            continue
        char = bytes([byte]).decode("mac_roman")
        if ord(char) in unicode_cmap:
            table[byte] = unicode_cmap[ord(char)]
    return table


def cmap_subtable(fmt, platform_id, encoding_id, mapping):
    table = CmapSubtable.newSubtable(fmt)
    table.platformID = platform_id
    table.platEncID = encoding_id
    table.language = 0
    table.cmap = dict(mapping)
    return table


def subset_font(font, glyphs):
    options = subset.Options()
    options.glyph_names = True
    options.notdef_outline = True
    options.hinting = True
    options.legacy_kern = True
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["FFTM", "MATH", "GSUB"]
    options.recalc_average_width = True
    options.recalc_bounds = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(glyphs=sorted(glyphs))
    subsetter.subset(font)


def set_cmap(font, unicode_cmap):
    cmap = newTable("cmap")
    cmap.tableVersion = 0
    cmap.tables = [
        cmap_subtable(4, 0, 3, unicode_cmap),
        cmap_subtable(0, 1, 0, mac_roman_cmap(unicode_cmap)),
        cmap_subtable(4, 3, 1, unicode_cmap),
    ]
    font["cmap"] = cmap


def set_names(font, source_version, source_licence, source_licence_url):
    key_list = "; ".join("%s %s" % (label, " ".join(keys)) for label, keys, _ in TONE_KEYS)
    description = (
        "Pinyin with tone marks typed as ASCII keys (tones 1 to 4): " + key_list + ". "
        "Every other printable ASCII character draws itself. Glyph outlines from "
        "DejaVu Sans " + source_version + ", a derivative of Bitstream Vera.")
    copyright_notice = (
        "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. "
        "Copyright (c) 2006 by Tavmjong Bah. All Rights Reserved. "
        "DejaVu changes are in public domain. "
        "Glossa Pinyin is a modified version of DejaVu Sans %s, renamed as its licence "
        "requires." % source_version)
    licence = ("Glossa Pinyin is a modified version of DejaVu Sans %s (a derivative of the "
               "Bitstream Vera fonts), renamed as the licence below requires.\n\n%s"
               % (source_version, source_licence))
    records = {
        0: copyright_notice,
        1: FAMILY,
        2: STYLE,
        3: "%s;%s;%s" % (VERSION, POSTSCRIPT_NAME, "DejaVu Sans " + source_version),
        4: FAMILY,
        5: "Version %s" % VERSION,
        6: POSTSCRIPT_NAME,
        8: "Glossa",
        10: description,
        13: licence,
    }
    if source_licence_url:
        records[14] = source_licence_url

    name = newTable("name")
    name.names = []
    for name_id, text in sorted(records.items()):
        # Macintosh Roman names for old Mac programs, Windows Unicode names
        # for everything else.
        mac_text = text.encode("mac_roman", errors="replace").decode("mac_roman")
        name.setName(mac_text, name_id, 1, 0, 0)
        name.setName(text, name_id, 3, 1, 0x409)
    font["name"] = name


def set_metadata(font):
    head = font["head"]
    head.fontRevision = float(VERSION)
    head.created = head.modified = timestampFromString(RELEASE_DATE)
    head.macStyle = 0

    os2 = font["OS/2"]
    os2.achVendID = "NONE"
    os2.usWeightClass = 400
    os2.fsSelection = REGULAR_SELECTION
    os2.ulCodePageRange1 = CODE_PAGE_LATIN1 | CODE_PAGE_MAC_ROMAN
    os2.ulCodePageRange2 = 0
    os2.recalcUnicodeRanges(font)
    os2.updateFirstAndLastCharIndex(font)
    os2.recalcAvgCharWidth(font)

    font["post"].italicAngle = 0


def source_name(font, name_id):
    record = font["name"].getName(name_id, 3, 1, 0x409)
    return record.toUnicode() if record else ""


def generate(source_path, output_path):
    try:
        font = TTFont(source_path, recalcTimestamp=False)
    except Exception as error:  # fontTools raises assorted exceptions on bad input
        raise GenerationError("cannot read the source font %s: %s" % (source_path, error))
    if "glyf" not in font:
        raise GenerationError("%s has no TrueType outlines" % source_path)

    source_version = source_name(font, 5).replace("Version ", "").strip() or "unknown"
    source_licence = source_name(font, 13)
    if not source_licence:
        raise GenerationError("%s carries no licence text in its name table" % source_path)
    source_licence_url = source_name(font, 14)

    unicode_cmap = planned_cmap(font.getBestCmap())
    subset_font(font, set(unicode_cmap.values()))
    set_cmap(font, unicode_cmap)
    set_names(font, source_version, source_licence, source_licence_url)
    set_metadata(font)

    # Write beside the target and rename, so a failed run never leaves a
    # half-written font in place of the previous one.
    out_dir = os.path.dirname(os.path.abspath(output_path))
    os.makedirs(out_dir, exist_ok=True)
    handle, temp_path = tempfile.mkstemp(prefix=".GlossaPinyin.", suffix=".tmp", dir=out_dir)
    try:
        with os.fdopen(handle, "wb") as out:
            font.recalcTimestamp = False
            font.save(out, reorderTables=True)
        os.chmod(temp_path, 0o644)
        os.replace(temp_path, output_path)
    except BaseException:
        if os.path.exists(temp_path):
            os.unlink(temp_path)
        raise


def main(argv):
    parser = argparse.ArgumentParser(
        description="Generate the Glossa Pinyin font (ASCII tone keys drawn as toned "
        "vowels) from DejaVu Sans.")
    parser.add_argument("--source", default=DEFAULT_SOURCE,
                        help="the DejaVu Sans TrueType file (default: %(default)s)")
    parser.add_argument("--output", default=DEFAULT_OUTPUT,
                        help="where to write the font (default: data/fonts/GlossaPinyin.ttf)")
    args = parser.parse_args(argv)
    if not os.path.isfile(args.source):
        print("make_glossa_pinyin.py: source font not found: %s (Debian package "
              "fonts-dejavu-core)" % args.source, file=sys.stderr)
        return 1
    try:
        generate(args.source, args.output)
    except (GenerationError, OSError) as error:
        print("make_glossa_pinyin.py: %s" % error, file=sys.stderr)
        return 1
    print(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
