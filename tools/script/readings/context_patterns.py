"""Context patterns: a polyphonic character that no word wrote, read by the
characters beside it (等地 dì, 三只 zhī, 长高 zhǎng).

Each pattern names the character, the reading it takes and the characters
that must stand before and after it, one set of characters a position. Each
was measured on the development set before it shipped (measure_patterns.py:
how often it fires where the hand-checked reading is known, and how often
that reading is the pattern's); PATTERNS holds those kept, CANDIDATES_DROPPED
those tried and left out, each with its figure, and tools/script/README.md
lists both. A pattern reads the character only where no word wrote it, and a
word inside which one would fire is written even where it reads as its
characters' defaults (context_would_change), so that a pattern never reads
into a word.
"""

from __future__ import annotations

from dataclasses import dataclass

SIGNS = "，。；：！？“”、"  # the signs a clause starts or ends at
SIGNS_END = "，。；：！？”"  # the signs a clause ends at


@dataclass(frozen=True)
class Pattern:
    target: str
    reading: str  # with tone marks
    before: tuple[str, ...] = ()  # a set of characters for each position before, the farthest first
    after: tuple[str, ...] = ()  # a set of characters for each position after, the nearest first
    classical: bool = False  # also in the classical script
    why: str = ""

    @property
    def name(self) -> str:
        def show(chars: str) -> str:
            return chars if len(chars) == 1 else f"[{chars[:6]}{'…' if len(chars) > 6 else ''}]"
        return "".join(map(show, self.before)) + self.target + "".join(map(show, self.after))


# Each with its figure on the development set of the fourth round (the genre
# files, the first round's parts and both polyphone files; never the held-out
# ones): right of the places it fires where the reading is known.
PATTERNS = [
    Pattern("地", "dì", before=("等",), why="北京、上海等地: the particle never follows 等 (2 of 2)"),
    Pattern("地", "dì", before=("之",), why="寻根之地, 立足之地: nor 之 (2 of 2)"),
    Pattern("地", "dì", after=("里",), why="从地里, 在地里: nor precedes 里 (2 of 2)"),
    Pattern("只", "zhī", before=("二三四五六七八九十两几",),
            why="十三只羊, 几只小船: the measure word after a numeral; 一只 is a phrase "
                "word (1 of 1)"),
    Pattern("只", "zhī", before=("这那哪每",),
            after=("小猫狗鸟鸡鸭鹅羊兔牛马虎狼熊猴鼠手脚眼耳船鞋袜",),
            why="那只猫, 这只小狗: before an animal or a thing counted by 只 (4 of 4)"),
    Pattern("长", "zhǎng", after=("高胖满",), why="长高了, 长胖, 长满了草: grow (2 of 2)"),
    Pattern("还", "huán", before=("没",), why="我还没还, 钱没还: give back after 没 (2 of 2)"),
    Pattern("为", "wèi", after=("老群患顾读企儿病",),
            why="为老人, 为群众, 为患者, 为病人: for the people served (2 of 2)"),
    Pattern("得", "děi", before=(SIGNS,), after=("拿删买做写走留吃学请问交换带排打送修下早",),
            why="，得下功夫, ，得拿去修: must, at the head of a clause (3 of 3)"),
    Pattern("倒", "dào", after=("掉水茶酒",), why="倒掉垃圾, 倒水: pour (1 of 1)"),
    Pattern("行", "háng", before=("这那一",), after=("字诗",), why="这行字, 一行诗: a line (2 of 2)"),
    Pattern("长", "zhǎng", after=("着", "一两满大小"),
            why="她长着一双大眼睛, 长着满脸胡子: grow, have (1 of 1)"),
    Pattern("行", "háng", before=("第", "一"),
            why="第一行: the first line, where the guard of 第一 keeps the word 一行 out "
                "(none in the set; 3 places in running text, all right)"),
    Pattern("重", "chóng", after=("写选做画考填输算录排",),
            why="重写代码, 重做一遍: again, before a verb no word joins it to (none in "
                "the set; 14 places in running text, all right)"),
    Pattern("系", "jì", after=("好紧",), why="把鞋带系好, 系紧: tie (2 of 2)"),
    Pattern("处", "chǔ", after=("得",), why="他们俩处得很好: get on (1 of 1)"),
    Pattern("率", "shuài", before=("亲曾遂乃即并",), why="曾率岳家军, 亲率大军: lead (1 of 1)"),
    Pattern("率", "shuài", after=("军兵众部师",),
            why="率军北上, 率部突围: lead (none in the set nor in running text)"),
    # 为 wèi "for" with the people or the place served further away, before
    # the 的 of what is done for them (为农村的发展带来, 为人类的进步做出)
    *(Pattern("为", "wèi", after=(w[0], w[1], "的"),
              why=f"为{w}的: for, before what is done for it (of the seven, 为农村的 "
                  "fires in the set, 1 of 1; none in running text)")
      for w in ["农村", "农民", "人民", "人类", "社会", "国家", "世界"]),
]

CANDIDATES_DROPPED = [
    Pattern("长", "zhǎng", after=("出",), why="长出新芽: too few places to tell (none)"),
    Pattern("长", "zhǎng", after=("个",), why="长个子: too few places to tell (none)"),
    Pattern("地", "dì", before=("多",), why="南方多地; but 更多地 takes the particle (1 of 2)"),
    Pattern("地", "dì", before=("块",), why="这块地; but 一块块地 takes the particle (2 of 2)"),
    Pattern("还", "huán", after=("我你他她",),
            why="什么时候还我; but 还 hái before the subject of a clause, 还他说了算 (1 of 1)"),
    Pattern("还", "huán", before=("再按要时",),
            why="按时还; but 同时还可以, 何时还 in poems (2 of 2, wrong in running text)"),
    Pattern("为", "wèi", after=("学青农灾用公家民",),
            why="为用户, 为民; but 为学, 若为青帝, 过则为灾, 天下为公 read wéi in running text"),
    Pattern("倒", "dào", after=("了",), why="倒了一杯水; but 树倒了 (3 of 4)"),
    Pattern("卷", "juǎn", after=("起了着成的",),
            why="卷起; but 逻辑卷的 juàn in running text (2 of 2)"),
    Pattern("落", "là", after=("在下",), why="落在办公室; but 落下来 luò (4 of 8)"),
    Pattern("铺", "pù", before=("货子车药",), why="杂货铺; but 给孩子铺床 pū (3 of 3)"),
    Pattern("得", "děi", before=("天年上午晚",), after=("早去来走做",),
            why="明天得早点: too few places to tell (1 of 1)"),
    Pattern("长", "zhǎng", before=("就从小",), after=("在",), why="从小就长在: too few (1 of 1)"),
]


def fires_inside(w: str, patterns: list[Pattern]) -> bool:
    """Whether a pattern would match inside the word, were it not written as
    a word (a match that only needs the characters around the word does not
    count: the word protects its characters)."""
    for p in patterns:
        for i, c in enumerate(w):
            if c != p.target:
                continue
            lo, hi = i - len(p.before), i + len(p.after)
            if lo < 0 or hi >= len(w):
                continue
            if all(w[lo + k] in s for k, s in enumerate(p.before)) and \
                    all(w[i + 1 + k] in s for k, s in enumerate(p.after)):
                return True
    return False
