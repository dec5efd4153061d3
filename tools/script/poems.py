"""The lines of the best-known school poems as words of the modern scripts.

The classical script reads poems with their literary readings (朝 zhāo, 还
huán, no neutral tone on content words); the modern one reads them as prose
(朝辞白帝 cháo, 一日还 hái). So that a teacher on the modern script still gets
the school poems right, each line of poems.txt (the text between commas and
stops) is read through both scripts' sections; where the readings differ, the
line becomes a word of the modern script with the classical reading. A line
of five characters or more occurs in prose only where the poem is quoted, so
such a word changes nothing else.

The readings are those of the real sections, applied one after the other as
the pass applies them (see read_lines); POEM_READINGS sets by hand the few
lines the classical script reads wrong.
"""

from __future__ import annotations

import re
from pathlib import Path

POEMS = Path(__file__).resolve().parent / "poems.txt"
MIN_LINE = 5  # shorter lines (江南好, 鹅，鹅) can be prose as well
STOPS = re.compile(r"[，。？！；：、]")

# Lines that school books print otherwise than the classical script reads
# them, checked by hand; each becomes a word of every script, the classical one
# too. 还 hái "still" (春去花还在, 千磨万击还坚劲: the classical default is huán),
# 缝 féng "to sew", 飞将 jiàng "general", 见 xiàn "appear", 少小 shào "young",
# 没 mò "cover", 重 chóng "again, layer on layer", 春种 zhòng "sow", and 一层
# yì céng "one storey higher" (the word lists' 一层 yī céng is the first floor).
POEM_READINGS = {
    "更上一层楼": "gèng shàng yì céng lóu",
    "春去花还在": "chūn qù huā hái zài",
    "千磨万击还坚劲": "qiān mó wàn jī hái jiān jìn",
    "临行密密缝": "lín xíng mì mì féng",
    "但使龙城飞将在": "dàn shǐ lóng chéng fēi jiàng zài",
    "风吹草低见牛羊": "fēng chuī cǎo dī xiàn niú yáng",
    "少小离家老大回": "shào xiǎo lí jiā lǎo dà huí",
    "浅草才能没马蹄": "qiǎn cǎo cái néng mò mǎ tí",
    "山重水复疑无路": "shān chóng shuǐ fù yí wú lù",
    "我劝天公重抖擞": "wǒ quàn tiān gōng chóng dǒu sǒu",
    "春种一粒粟": "chūn zhòng yí lì sù",
}
# Lines left to each script's own reading: the classical script's 燕子 yàn zǐ
# and the modern yàn zi are both in print.
POEM_LEFT = {"泥融飞燕子"}


def read_poem_lines(path: Path = POEMS) -> list[str]:
    """The lines of the poems, in file order, each once."""
    out: dict[str, None] = {}
    for raw in path.read_text(encoding="utf-8").splitlines():
        if not raw.strip() or raw.startswith("#"):
            continue
        for line in STOPS.split(raw.strip()):
            if len(line) >= MIN_LINE:
                out[line] = None
    return list(out)


def read_lines(sections, lines: list[str], is_han) -> list[list[str]]:
    """Each line's readings (the key form of each triple's pinyin) after the
    sections, applied in order, each to the whole result of all before it.

    A section whose find text holds a Han character the line lacks cannot
    match, so only the others are applied (a few thousand of the script's
    sections for a line)."""
    always, by_char, needs = [], {}, []
    for i, s in enumerate(sections):
        chars = {c for c in s.find if is_han(c)}
        needs.append(chars)
        if chars:
            by_char.setdefault(min(chars), []).append(i)
        else:
            always.append(i)
    out = []
    for line in lines:
        have = set(line)
        todo = sorted(always + [i for c in have for i in by_char.get(c, ())
                                if needs[i] <= have])
        text = line
        for i in todo:
            text = text.replace(sections[i].find, sections[i].replace)
        out.append(re.findall(r"\[F\].'?\[C\](.*?)\[HK\]", text))
    return out


def hand_read(syllable) -> dict[str, tuple]:
    """POEM_READINGS as words; `syllable` parses a marked reading."""
    return {line: tuple(map(syllable, p.split())) for line, p in POEM_READINGS.items()}


def poem_words(classical_sections, modern_sections, lines: list[str], is_han,
               from_keys, syllable) -> tuple[dict[str, tuple], list[str]]:
    """The lines that the modern sections read otherwise than the classical
    ones, each with the classical reading (POEM_READINGS where set), as
    words; and a report line for each. `from_keys` turns a key-form pinyin
    back into a syllable, `syllable` parses a marked one."""
    hand = hand_read(syllable)
    classical = read_lines(classical_sections, lines, is_han)
    modern = read_lines(modern_sections, lines, is_han)
    words, report = {}, []
    for line, c, m in zip(lines, classical, modern):
        if len(c) != len(line) or len(m) != len(line):
            raise SystemExit(f"poem line {line}: not one triple per character")
        if c == m and line not in hand or line in POEM_LEFT:
            continue
        words[line] = hand.get(line) or tuple(map(from_keys, c))
        report.append(f"poem {line}: {' '.join(m)} -> "
                      f"{' '.join(x.keys() for x in words[line])}")
    return words, report
