"""Each character's default reading: the sources cross-checked, the current
common reading, and a reviewed list of defaults by how a character reads alone.
"""

from __future__ import annotations

import re
import unicodedata
from dataclasses import dataclass

from pinyin import Syllable, parse_marked
from sources.unihan import dictionary_readings, unihan_first

# Defaults chosen by hand where all sources put first a reading that the
# character seldom has where no word section decides it, that is, standing
# alone or in a combination no dictionary lists. Measured on running text (see
# measure_words.py): the particles 得 (跑得快) and 地 (慢慢地), whose other
# readings occur in listed words (得到, 土地); 长 in 很长 (zhǎng occurs in
# listed words: 校长, 长大); 似 sì (shì only in 似的), 尽 jìn, 甚 shèn, 子 zǐ
# (the neutral zi only as a suffix in listed words); 应 yīng "should" (应由, 应按;
# yìng occurs in listed words: 应用, 反应).
STANDALONE_DEFAULTS = {
    "得": "de", "地": "de", "长": "cháng", "長": "cháng", "似": "sì", "尽": "jìn",
    "甚": "shèn", "子": "zǐ", "应": "yīng", "谁": "shéi",
    # The verb where no word decides (教书, 铺床 and the nouns are listed
    # words: 宗教, 店铺).
    "教": "jiāo", "铺": "pū", "切": "qiē", "钻": "zuān",
    # and the verb where the nouns are listed words (提供, 口供; 宿舍, 校舍):
    # 可供选择 gōng, 舍不下 shě.
    "供": "gōng", "舍": "shě",
    # 为 wéi "to be, as" after a noun or a verb (面积为, 设置为, 标记为); wèi "for"
    # before the one it is for, see WEI_FOR_BEFORE.
    "为": "wéi",
    # The particles 啦 la and 呗 bei, neutral, as they read wherever no word
    # decides (走不了啦, 去就去呗; lā only in 啦啦队, bài only in 梵呗, words).
    "啦": "la", "呗": "bei",
}
# Characters whose modern-list reading is not their common modern one, where
# kHanyuPinlu's most frequent reading is: 伯 bó (not bǎi, which only 大伯子
# has), 夹 jiā (夹菜; jiá only in 夹袄), 嗨 hāi, 簸 bǒ (the verb; bò in 簸箕),
# 咀 jǔ (zuǐ is a place-name form of 嘴). The other 65 characters where the two
# differ were reviewed and keep their default: the word decides them (佛 fú
# counts 仿佛), the counts keep a reading current usage dropped (绩 jī, 迹 jī),
# or the default is how they read alone (削 xiāo, 剥 bāo, 脏 zāng, 弹 tán, 挣
# zhèng). 喔 ō and 哗 huā were tried and dropped: 公鸡喔喔地叫 is wō, 哗然 and
# 管弦哗 are huá.
FREQUENCY_OVER_MODERN = set("伯夹嗨簸咀")
# Readings the current standard dictionary and school books give where the
# sources keep an older one, in every word: 谁 shéi (谁知 shéi zhī), not shuí.
CURRENT_READINGS = {"谁": ("shui", "shei")}


@dataclass
class CharReadings:
    default: dict[str, Syllable | None]  # None: no reading known
    report: list[str]


def modern_default(ch: str, entry: dict[str, str], reading: str | None,
                   modern_chars: dict[str, str]) -> tuple[str | None, str]:
    """The current common reading of a character standing alone.

    First the modern word list's reading of the character by itself (the
    reading it gives where no word decides: 幢 zhuàng, 卷 juàn, 泊 bó, 粘 nián),
    where it is one of the dictionary readings; else the reading that
    kHanyuPinlu counts most often in its frequency dictionary of modern
    Chinese; without either, where the 2013 standard (kTGHZ2013) lists the
    character without its kMandarin reading, the standard's first reading
    (炔 quē, not guì).
    Returns the reading and which rule chose it."""
    known = dictionary_readings(entry)
    counted = re.findall(r"([^\s(]+)\((\d+)\)", entry.get("kHanyuPinlu", ""))
    counted = [(r, int(n)) for r, n in counted if parse_marked(r) and parse_marked(r).tone]
    top = max(counted, key=lambda rc: rc[1]) if counted else None
    if top and ch in FREQUENCY_OVER_MODERN:
        return top[0], "frequency, reviewed"
    if ch in modern_chars:
        syl = parse_marked(modern_chars[ch])
        n = dict(counted).get(modern_chars[ch], 0)
        # Unless the frequency dictionary counts it often and yet four times
        # less often than another reading (只 zhī 749 against zhǐ 3118).
        if syl in known and not (top and n >= 100 and 4 * n < top[1]):
            return modern_chars[ch], "modern"
    if top:
        return top[0], "frequency"
    if reading and "kTGHZ2013" in entry:
        standard = dictionary_readings({"kTGHZ2013": entry["kTGHZ2013"]})
        if parse_marked(reading) not in standard:
            first = entry["kTGHZ2013"].split()[0].split(":", 1)[1].split(",")[0]
            return first, "standard"
    return reading, ""


def character_readings(han: list[str], unihan, go_pinyin, pp_chars,
                       modern_chars: dict[str, str]) -> CharReadings:
    default: dict[str, Syllable] = {}
    report = []
    disagree = fallback = 0
    for ch in han:
        canonical = unicodedata.normalize("NFC", ch)  # compatibility ideographs
        entry = unihan.get(canonical, {})
        reading, source = unihan_first(entry)
        if reading and source != "kMandarin":
            fallback += 1
            report.append(f"fallback {ch} U+{ord(ch):04X} {reading} ({source})")
        # Cross-check: where pinyin-data puts another reading first and
        # pinyin-pro agrees with it, two sources outvote one.
        if reading and canonical in go_pinyin and go_pinyin[canonical][0] != reading:
            disagree += 1
            other = go_pinyin[canonical][0]
            if pp_chars.get(canonical) == other:
                report.append(f"cross-check {ch} {reading} -> {other}")
                reading = other
        better, why = modern_default(canonical, entry, reading, modern_chars)
        if better != reading:
            report.append(f"{why} {ch} {reading} -> {better}")
            reading = better
        if ch in STANDALONE_DEFAULTS:
            report.append(f"standalone {ch} {reading} -> {STANDALONE_DEFAULTS[ch]}")
            reading = STANDALONE_DEFAULTS[ch]
        if reading is None:
            for src, table in (("pinyin-data", go_pinyin), ("pinyin-pro", pp_chars)):
                if canonical in table:
                    first = table[canonical]
                    reading = first[0] if isinstance(first, list) else first
                    fallback += 1
                    report.append(f"fallback {ch} U+{ord(ch):04X} {reading} ({src})")
                    break
        if reading is None:
            # No source gives a Mandarin reading (Japanese-made characters and
            # a few obsolete unit characters): the character still reaches the
            # document, with an empty pinyin.
            report.append(f"no reading {ch} U+{ord(ch):04X}")
            default[ch] = None
            continue
        syl = parse_marked(reading)
        if syl is None:
            raise SystemExit(f"unreadable pinyin {reading!r} for {ch}")
        default[ch] = syl
    report.insert(0, f"characters: {len(han)}; not from kMandarin: {fallback}; "
                     f"kMandarin's first reading differs from pinyin-data's: {disagree}")
    return CharReadings(default, report)
