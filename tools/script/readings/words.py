"""One reading per word, from the word sources in order of trust.
"""

from __future__ import annotations

from pinyin import Syllable, parse_marked
from readings.characters import CURRENT_READINGS
from readings.names import NAMES_LEFT_OUT
from readings.neutral import known_neutral, neutral_policy
from readings.sandhi import apply_sandhi
from sources.cedict import RANK_TAIWAN
from sources.pinyin_pro import pinyin_pro_syllables

# Common words the lists lack or read otherwise, readings checked by hand.
EXTRA_WORDS = {"还钱": "huán qián", "为百分之": "wéi bǎi fēn zhī",
               # the literary 多少 "how many" of the set phrase (花落知多少), not
               # the neutral-tone word of the list
               "知多少": "zhī duō shǎo",
               # 一 counting a sound or a layer (大叫一声, 吱呀一声, 蒙上一层, 一层一层),
               # not the first tone or the ground floor of the lists' yī
               "一声": "yì shēng", "一层": "yì céng",
               # 过得 guò de "live, get on" (过得很好), not the lists' dé
               "过得": "guò de",
               # 长 cháng of the queue (排长队), not 排长 pái zhǎng "platoon leader"
               "排长队": "pái cháng duì", "排长龙": "pái cháng lóng",
               # 铺 pù "shop" after what it sells (包子铺; 给孩子铺床 is pū)
               "包子铺": "bāo zi pù", "杂货铺": "zá huò pù", "修车铺": "xiū chē pù",
               "铁匠铺": "tiě jiang pù", "裁缝铺": "cái feng pù",
               # 撒 sǎ "scatter" where it lands (把种子撒在田里, 撒满一地), not sā
               # "let go" (撒手, 撒网, 撒谎), the default
               "撒在": "sǎ zài", "撒满": "sǎ mǎn",
               # 血 xuè in the written words the dictionary lists so (缺血, 出血,
               # 献血), not the colloquial xiě the lists give them
               "缺血": "quē xuè", "出血": "chū xuè", "献血": "xiàn xuè",
               # 省 xǐng "examine oneself" of the Analects' saying, not the
               # province's shěng of 三省 "three provinces"
               "三省吾身": "sān xǐng wú shēn", "吾日三省": "wú rì sān xǐng",
               # 数 shù "number" of the set phrase (数以万计, as 数以千计 reads)
               "数以万计": "shù yǐ wàn jì",
               # 卡 qiǎ "jam" of a printer (打印机卡纸, 又卡纸了); the listed 卡纸
               # kǎzhǐ "cardboard" stays
               "打印机卡纸": "dǎ yìn jī qiǎ zhǐ", "卡纸了": "qiǎ zhǐ le"}


# Particles read with the neutral tone, and two-character words that end in one
# with a full tone (中的 zhòngdì, 到了 dàoliǎo, 穿着 chuānzhuó): such a word would
# rewrite the particle after every X (安装中的, 遇到了, 穿着衣服), which is far
# more frequent than the word. These words are left out unless pinyin-pro's
# list, which keeps only words worth telling apart, carries them.
PARTICLES = {"的": Syllable("de", 0), "了": Syllable("le", 0), "着": Syllable("zhe", 0)}

# Words left out by hand: each mostly occurs as a suffix and a particle (选择性地,
# 耐心地, 绝对地), read de, rather than as the rare word it is.
LEFT_OUT = {"性地", "心地", "对地"}


def word_readings(cedict, pp_words, modern, complete, chars: set[str],
                  neutral_words: dict[str, tuple]):
    """One reading per word, as read (with the tone changes of 一 and 不).

    The first source that lists the word gives its reading: pinyin-pro's own
    lists, then the modern word list (@pinyin-pro/data modern), then its
    complete list, then CC-CEDICT's best-ranked entry. The neutral-tone policy
    then decides each neutral syllable (see neutral_policy and known_neutral)."""
    words: dict[str, tuple] = {}
    pp = {}
    for w, p in pp_words.items():
        if len(w) >= 2 and all(c in chars for c in w):
            syls = pinyin_pro_syllables(w, p)
            if syls:
                pp[w] = syls
    lists = {}
    for name, table in (("modern", modern), ("complete", complete)):
        lists[name] = {}
        for w, (p, _) in table.items():
            if len(w) >= 2 and all(c in chars for c in w):
                syls = pinyin_pro_syllables(w, p)
                if syls:
                    lists[name][w] = syls
    mod, comp = lists["modern"], lists["complete"]
    counts = dict.fromkeys(["pinyin-pro", "modern", "complete", "CC-CEDICT", "left out",
                            "neutral kept", "neutral to full", "full to neutral",
                            "known neutral"], 0)
    ced_best = {}
    for w, cands in cedict.items():
        best = min(r for r, _ in cands)
        ced_best[w] = [s for r, s in cands if r == best]
        if w not in pp and w not in mod and (best == RANK_TAIWAN or w in LEFT_OUT
                                                or w in NAMES_LEFT_OUT):
            counts["left out"] += 1
            ced_best[w] = None
    for w in list(pp) + list(mod) + list(ced_best):
        if w in words or ced_best.get(w, ()) is None:
            continue
        ced = [apply_sandhi(w, s) for s in ced_best.get(w) or []]
        if w in pp:
            base, source = pp[w], "pinyin-pro"
        elif w in mod:
            base, source = mod[w], "modern"
        elif w in comp:
            base, source = comp[w], "complete"
        else:
            # Of CC-CEDICT's readings, the one with the fewest neutral tones
            # (多少 duōshǎo and duōshao: the standard's written form).
            base, source = min(ced, key=lambda x: sum(1 for y in x if not y.tone)), "CC-CEDICT"
        counts[source] += 1
        others = [o for o in [pp.get(w), mod.get(w), comp.get(w)] + ced if o and o is not base]
        reading = neutral_policy(w, base, others, counts)
        words[w] = known_neutral(w, reading, [base] + others, neutral_words)
        counts["known neutral"] += words[w] != reading
    for w, syls in neutral_words.items():
        if w not in words and all(c in chars for c in w):
            words[w] = syls
            counts["known neutral"] += 1
    for w, p in EXTRA_WORDS.items():
        words[w] = tuple(parse_marked(x) for x in p.split())
    for w in list(words):
        toned = measure_tone(w, words[w])
        # A 一 before the 个 now toned takes its tone change (一个接一个).
        words[w] = current_readings(w, apply_sandhi(w, toned) if toned != words[w] else toned)
    traps, guards = guard_particles(words, pp)
    du = [w for w, syls in words.items() if len(w) == 2 and w not in DU_KEPT
          and any(c == "都" and x.letters == "du" for c, x in zip(w, syls))]
    for w in du:
        del words[w]
    report = [f"words: {len(words)} (readings from " +
              ", ".join(f"{k} {v}" for k, v in counts.items()) +
              f"; {traps} particle traps; {guards} particle guards; {len(du)} words "
              "with 都 dū left out)"]
    return words, report


# Two-character words with 都 dū "capital" kept; the others (花都, 上都, 都会
# dūhuì) meet 都 dōu "all" far more often than they occur (花都开了, 路上都是,
# 都会来), and are left out.
DU_KEPT = {"首都", "成都", "大都", "都督", "迁都", "都城", "建都", "都市", "古都", "京都",
           "定都", "都尉", "陪都", "故都", "帝都", "国都", "奠都", "都护", "酆都", "丰都",
           "昌都", "都匀", "都灵", "旧都"}

# The measure word 个 after a numeral or a determiner of number keeps its tone
# (一个 yí gè, 每个 měi gè, 两个 liǎng gè); only 这个, 那个 and 哪个 read it
# neutral, as the standard dictionary does.
GE_TONED_AFTER = set("一二三四五六七八九十两几每半整各某多")


def measure_tone(w: str, syls: tuple) -> tuple:
    out = list(syls)
    for i in range(1, len(w)):
        if w[i] == "个" and w[i - 1] in GE_TONED_AFTER and out[i] == Syllable("ge", 0):
            out[i] = Syllable("ge", 4)
    return tuple(out)


def current_readings(w: str, syls: tuple) -> tuple:
    out = list(syls)
    for i, c in enumerate(w):
        if c in CURRENT_READINGS and out[i].letters == CURRENT_READINGS[c][0]:
            out[i] = Syllable(CURRENT_READINGS[c][1], out[i].tone)
    return tuple(out)


def guard_particles(words: dict[str, tuple], pp: dict[str, tuple]) -> tuple[int, int]:
    """Leaves out the particle traps (see PARTICLES) and guards the ones kept.

    A kept trap such as 目的 mùdì still meets the particle after a word ending
    in its first character (项目的, 节目的); for each such word W of the list,
    W followed by 的 becomes a word of its own, read as W and the neutral
    particle. Being longer, it comes first. Returns the counts."""
    kept = []
    traps = 0
    for w in [w for w in words if len(w) == 2 and w[1] in PARTICLES]:
        if words[w][1] == PARTICLES[w[1]]:
            continue
        if w in pp:
            kept.append(w)
        else:
            del words[w]
            traps += 1
    guards = 0
    by_last: dict[str, list[str]] = {}
    for w in words:
        by_last.setdefault(w[-1], []).append(w)
    # Only 的 is guarded: before 了 and 着 a full tone after such a word is
    # often right (要不了 yàobuliǎo, 睡不着).
    for trap in [t for t in kept if t[1] == "的"]:
        for w in by_last.get(trap[0], []):
            guarded = w + trap[1]
            if guarded not in words:
                words[guarded] = words[w] + (PARTICLES[trap[1]],)
                guards += 1
    return traps, guards
