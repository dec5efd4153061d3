"""Readings for classical poetry.
"""

from __future__ import annotations

from pinyin import Syllable, parse_marked
from readings.sandhi import apply_sandhi, citation

# Characters that classical poems read otherwise than modern prose where no
# word decides: 还 huán "return" (千里江陵一日还), 朝 zhāo "morning" (朝辞白帝),
# 教 jiào "let" (不教胡马度阴山), 切 qiè "close, urgent" (伤心切), and the
# particles' literary readings: 了 liǎo, 着 zhuó, 得 dé, 地 dì, 子 zǐ.
CLASSICAL_DEFAULTS = {"还": "huán", "朝": "zhāo", "了": "liǎo", "着": "zhuó", "得": "dé",
                      "地": "dì", "子": "zǐ", "教": "jiào", "切": "qiè"}
# Particles that have no full tone in any use: neutral in poems too.
TONELESS_PARTICLES = set("的吗呢吧啊么们")


def classical_readings(defaults, words, dictionary):
    """Readings for classical poetry: CLASSICAL_DEFAULTS, and no neutral tone
    in a word but on a toneless particle: a neutral syllable takes the
    character's default when its letters agree (地上 dì shàng, 多少 duō shǎo,
    人家 rén jiā), else the first full-tone reading with those letters that
    the dictionaries list."""
    defaults = dict(defaults)
    for ch, p in CLASSICAL_DEFAULTS.items():
        defaults[ch] = parse_marked(p)

    def full(ch: str, syl: Syllable) -> Syllable:
        if syl.tone or ch in TONELESS_PARTICLES:
            return syl
        d = defaults.get(ch)
        if d and d.tone and d.letters == syl.letters:
            return d
        for r in sorted(dictionary.get(ch, ()), key=lambda x: x.tone):
            if r.tone and r.letters == syl.letters:
                return r
        return syl
    out = {}
    for w, syls in words.items():
        fixed = tuple(full(c, x) for c, x in zip(w, syls))
        out[w] = apply_sandhi(w, citation(w, fixed)) if fixed != syls else syls
    return defaults, out
