"""Names of people and places and transliterations, from CC-CEDICT's
capitalised entries, where the word lists read them by their characters'
common readings.

The word lists (pinyin-pro's, @pinyin-pro/data's) carry many names, but read
some of them as if they were common words: 加缪 jiāmiào for Camus, 大乘 dàchéng
for the Mahayana, 曾庆红 céng for the surname 曾 Zēng. Where CC-CEDICT lists
such a word only as a name (no common-word entry, every name entry with the
same letters) and its letters differ from the lists', the name's reading is
taken, unless NAMES_LISTS_RIGHT keeps the lists' (each was reviewed by hand
against the standard dictionary and the names' usual readings).
"""

from __future__ import annotations

from sources.cedict import RANK_NAME

# Names where the lists' reading is the usual one and CC-CEDICT's is an older,
# a Taiwan or a wrong one: 佛罗里达 Fóluólǐdá (not fú), 伯颜 Bóyán, 察合台
# Cháhétái, 张柏芝 Zhāng Bǎizhī, 槟城 Bīnchéng, 罗盛教 Luó Shèngjiào, 阿难 Ānán,
# 阿什哈巴德 Āshíhābādé, 宏碁 Hóngqí; 加的夫, 加的斯 and 李重茂, in print in both
# readings; 甲壳虫 jiǎkéchóng, a common word too; and the names without the
# suffix of divisions whose official romanisation follows the lists (筠连
# Jūnlián, 麦盖提 Màigàití, 红寺堡 Hóngsìbǔ).
NAMES_LISTS_RIGHT = {
    "佛罗里达", "伯颜", "察合台", "张柏芝", "槟城", "罗盛教", "阿难", "阿什哈巴德", "宏碁",
    "加的夫", "加的斯", "李重茂", "甲壳虫", "筠连", "麦盖提", "红寺堡",
}
# Words that CC-CEDICT lists only as names, left out: in running text their
# characters meet across a word boundary far more often than the name occurs
# (与人行, 人行千里路: not 人行 Rénháng, the People's Bank; 堂前燕飞: not 前燕
# Qián Yān, the state), or the entry's tone is wrong (邙山 Mángshān).
NAMES_LEFT_OUT = {"人行", "前燕", "邙山"}
# Names whose CC-CEDICT reading is right in its letters but not in a tone.
NAME_TONES = {"阿尔都塞": "ā ěr dū sāi"}


def cedict_names(cedict: dict[str, list], words: dict[str, tuple], reviewed: set[str],
                 parse_marked) -> list[str]:
    """Reads the names that CC-CEDICT lists only as names with CC-CEDICT's
    reading, where the words' reading has other letters and the name is
    neither in NAMES_LISTS_RIGHT nor in `reviewed` (the divisions and the
    historical names, which places.py reads). Returns the names read
    anew."""
    changed = []
    for w, cands in cedict.items():
        if (w not in words or w in NAMES_LISTS_RIGHT or w in reviewed
                or any(r < RANK_NAME for r, _ in cands)):
            continue
        names = [s for r, s in cands if r == RANK_NAME]
        if not names or len({tuple(x.letters for x in s) for s in names}) != 1:
            continue
        syls = names[0]
        if tuple(x.letters for x in syls) == tuple(x.letters for x in words[w]):
            continue
        if w in NAME_TONES:
            syls = tuple(parse_marked(p) for p in NAME_TONES[w].split())
        words[w] = syls
        changed.append(w)
    return changed
