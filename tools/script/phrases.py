"""Phrase patterns the word lists do not carry, read as the standard writes them.

Each pattern yields words for the replacement script, made from reviewed lists
of characters with the reading they have in the pattern:

  - a verb doubled to try it a little: 问问 wèn wen, 看看 kàn kan (the second
    syllable neutral), and with 一 or 了 between: 想一想 xiǎng yi xiǎng, 数了数
    shǔ le shǔ;
  - the question A不A: 行不行 xíng bu xíng, 喜不喜欢 xǐ bu xǐ huan;
  - the potential complement V不C: 记不住 jì bu zhù, 睡不着 shuì bu zháo,
    受不了 shòu bu liǎo, 回不来 huí bu lái, and V得了, V得着: 受得了 shòu de
    liǎo, 睡得着 shuì de zháo;
  - an adverbial before the particle 地: 认真地 rèn zhēn de, 慢慢地 màn màn de,
    so that 地 is not taken by a word that starts with it (地上, 地点);
  - measure words after a numeral: 一种 yì zhǒng, 两只 liǎng zhī, 一地 yí dì;
    行 háng after an ordinal: 第五行 dì wǔ háng (not the 五行 wǔxíng of the five
    phases);
  - 过 after a verb as the aspect particle: 去过 qù guo, 参加过 cān jiā guo;
  - adjectives doubled as AABB: 干干净净 gān gān jìng jìng;
  - one-character verbs and adverbs before 为 wéi: 选为 xuǎn wéi, 译为 yì wéi,
    约为 yuē wéi;
  - 种 zhòng "plant" before an aspect particle or a complement: 种了, 种在;
  - 一行 yì xíng "a party" after 们 and 团 (我们一行), and 朝阳 zhāo yáng "the
    morning sun" in seven phrases (一轮朝阳, 迎着朝阳, 朝阳升起);
  - 同行 tóng xíng "go together" after how or with whom: 结伴同行, 便同行 (the
    listed 同行 is tóng háng "of the same trade", 同行们, 他的同行).

A pattern word is written only where its characters are in the script; it
replaces a listed word of the same text (complete lists write 看不见 kàn bú
jiàn, as read word by word).
"""

from __future__ import annotations

# One-character verbs doubled or with 一 between to try a thing a little
# (看看, 看一看). Left out: 等等 (děngděng "and so on"), 比比 (比比皆是), 念念,
# 数数, 画画 and 拉拉, which double as words of their own.
TRY_VERBS = {
    "看": "kàn", "想": "xiǎng", "试": "shì", "问": "wèn", "听": "tīng", "说": "shuō",
    "走": "zǒu", "查": "chá", "找": "zhǎo", "尝": "cháng", "闻": "wén", "摸": "mō",
    "拍": "pāi", "洗": "xǐ", "擦": "cā", "读": "dú", "写": "xiě", "算": "suàn",
    "量": "liáng", "练": "liàn", "唱": "chàng", "笑": "xiào", "动": "dòng",
    "歇": "xiē", "玩": "wán", "学": "xué", "聊": "liáo", "谈": "tán", "翻": "fān",
    "猜": "cāi", "抱": "bào", "敲": "qiāo", "揉": "róu", "转": "zhuàn", "逛": "guàng",
    "理": "lǐ", "讲": "jiǎng", "劝": "quàn", "帮": "bāng", "催": "cuī", "抖": "dǒu",
    "搓": "cuō", "捏": "niē", "扫": "sǎo", "推": "tuī", "挑": "tiāo", "选": "xuǎn",
    "陪": "péi", "瞧": "qiáo", "瞅": "chǒu", "坐": "zuò", "躺": "tǎng", "跑": "pǎo",
    "吹": "chuī", "改": "gǎi", "比": "bǐ", "闹": "nào", "排": "pái", "修": "xiū",
    "热": "rè", "炒": "chǎo", "称": "chēng", "晒": "shài", "补": "bǔ", "煮": "zhǔ",
    "剪": "jiǎn", "按": "àn", "捶": "chuí", "扶": "fú", "停": "tíng", "忍": "rěn",
    "挪": "nuó", "碰": "pèng",
}
TRY_VERBS["数"] = "shǔ"  # 数一数; 数数 is read two ways
# 比比 is a word (比比皆是), 排排 reads in full (排排坐); 比一比, 排一排 are not.
TRY_VERBS_DOUBLED_EXCEPT = set("比数排")

# Characters asked about as A不A (是不是, 好不好), with the reading they have.
A_NOT_A = {
    "是": "shì", "有": "yǒu", "好": "hǎo", "对": "duì", "行": "xíng", "要": "yào",
    "去": "qù", "来": "lái", "能": "néng", "会": "huì", "可": "kě", "想": "xiǎng",
    "肯": "kěn", "敢": "gǎn", "该": "gāi", "让": "ràng", "用": "yòng", "吃": "chī",
    "喝": "hē", "看": "kàn", "听": "tīng", "说": "shuō", "走": "zǒu", "买": "mǎi",
    "卖": "mài", "懂": "dǒng", "信": "xìn", "冷": "lěng", "热": "rè", "累": "lèi",
    "忙": "máng", "难": "nán", "多": "duō", "贵": "guì", "远": "yuǎn", "近": "jìn",
    "大": "dà", "高": "gāo", "快": "kuài", "新": "xīn", "够": "gòu", "像": "xiàng",
    "在": "zài", "给": "gěi", "做": "zuò", "干": "gàn", "开": "kāi", "找": "zhǎo",
    "疼": "téng", "痛": "tòng", "甜": "tián", "香": "xiāng", "长": "cháng",
    "重": "zhòng", "准": "zhǔn", "合": "hé", "算": "suàn", "玩": "wán", "跑": "pǎo",
    "睡": "shuì", "写": "xiě", "读": "dú", "学": "xué", "知": "zhī", "认": "rèn",
}
# Two-character words asked about as A不AB (喜不喜欢): the word's own reading
# is used for AB.
A_NOT_AB = ["喜欢", "知道", "认识", "愿意", "应该", "可以", "同意", "明白", "清楚",
            "舒服", "漂亮", "干净", "好看", "好吃", "满意", "需要", "相信", "准备",
            "觉得", "记得", "高兴", "方便", "容易", "重要", "合适", "习惯", "允许",
            "参加", "喜爱", "害怕", "担心", "打算", "考虑", "了解", "注意"]

# Verbs that take a potential complement (记不住), with their reading there.
# Left out: characters that as often end a noun or an adverb before 不 (还不够
# hái bú gòu, 人数不到, 已经不), and 背 (bèi and bēi alike).
POTENTIAL_VERBS = {
    "看": "kàn", "听": "tīng", "说": "shuō", "记": "jì", "找": "zhǎo", "吃": "chī",
    "喝": "hē", "睡": "shuì", "走": "zǒu", "跑": "pǎo", "拿": "ná", "搬": "bān",
    "买": "mǎi", "卖": "mài", "写": "xiě", "读": "dú", "学": "xué", "做": "zuò",
    "干": "gàn", "打": "dǎ", "拉": "lā", "推": "tuī", "抓": "zhuā", "留": "liú",
    "用": "yòng", "穿": "chuān", "装": "zhuāng", "关": "guān", "放": "fàng",
    "跟": "gēn", "赶": "gǎn", "追": "zhuī", "忍": "rěn", "受": "shòu", "挡": "dǎng",
    "站": "zhàn", "坐": "zuò", "停": "tíng", "忘": "wàng", "认": "rèn", "猜": "cāi",
    "讲": "jiǎng", "唱": "chàng", "飞": "fēi", "爬": "pá", "抬": "tái",
    "救": "jiù", "管": "guǎn", "洗": "xǐ", "修": "xiū", "治": "zhì",
    "养": "yǎng", "撑": "chēng", "分": "fēn", "离": "lí", "靠": "kào", "比": "bǐ",
    "查": "chá", "改": "gǎi", "换": "huàn", "借": "jiè", "送": "sòng",
    "接": "jiē", "等": "děng", "叫": "jiào", "考": "kǎo", "教": "jiāo", "办": "bàn",
    "守": "shǒu", "弄": "nòng", "搞": "gǎo", "算": "suàn", "挤": "jǐ",
    "躲": "duǒ", "逃": "táo", "甩": "shuǎi", "摆": "bǎi", "扛": "káng", "举": "jǔ",
    "闻": "wén", "想": "xiǎng",
    "来": "lái", "去": "qù", "回": "huí", "上": "shàng", "下": "xià", "进": "jìn",
    "出": "chū", "过": "guò", "起": "qǐ",
}
# Complements and their readings in the pattern (着 zháo "reach", 了 liǎo
# "manage to").
COMPLEMENTS = {
    "住": "zhù", "见": "jiàn", "到": "dào", "完": "wán", "动": "dòng", "懂": "dǒng",
    "清": "qīng", "起": "qǐ", "出": "chū", "开": "kāi", "下": "xià", "上": "shàng",
    "过": "guò", "着": "zháo", "好": "hǎo", "成": "chéng", "掉": "diào", "惯": "guàn",
    "透": "tòu", "够": "gòu", "通": "tōng", "了": "liǎo", "醒": "xǐng", "赢": "yíng",
    "饱": "bǎo", "及": "jí", "得": "de", "来": "lái", "去": "qù", "走": "zǒu",
    "回": "huí", "进": "jìn",
}
# Which complements a verb takes where it is not a verb of motion alone:
# 想 and the verbs of motion read V不C otherwise as often as not (想不去 "think
# of not going", 去不去).
ONLY_COMPLEMENTS = {
    "想": set("到起通开透清出了"),
    "来": set("及了成得"),
    "去": set("了成得掉"),
    "回": set("来去了到"),
    "上": set("来去了"),
    "下": set("来去了"),
    "进": set("来去了"),
    "出": set("来去了"),
    "过": set("来去了"),
    "起": set("来了"),
}
MOTION_COMPLEMENTS = set("来去走回进")  # only after the verbs of ONLY_COMPLEMENTS
POSITIVE_LEFT_OUT = set("记认考")  # V得了 is also V得 + 了 (记得了 jìde le)

# 一行 yì xíng "a party" after the people it is (我们一行, 代表团一行); the
# listed 一行 is yì háng "a line" (一行字).
PARTY_BEFORE = "们团"
# 朝阳 zhāoyáng "the morning sun" where it is the sun (一轮朝阳, 迎着朝阳);
# the listed 朝阳 is cháoyáng "facing the sun", and the places 朝阳区, 朝阳市.
MORNING_SUN = {"一轮朝阳": "yì lún zhāo yáng", "迎着朝阳": "yíng zhe zhāo yáng",
               "朝阳初升": "zhāo yáng chū shēng", "初升的朝阳": "chū shēng de zhāo yáng",
               "朝阳升起": "zhāo yáng shēng qǐ", "朝阳照耀": "zhāo yáng zhào yào",
               "沐浴着朝阳": "mù yù zhe zhāo yáng", "早上的朝阳": "zǎo shang de zhāo yáng",
               "早晨的朝阳": "zǎo chen de zhāo yáng", "清晨的朝阳": "qīng chén de zhāo yáng",
               "朝阳照在": "zhāo yáng zhào zài", "朝阳照进": "zhāo yáng zhào jìn"}
# Two-character complements: the whole word follows 不 (听不清楚, 看不起来), read
# as the word list reads it.
COMPLEMENT_WORDS = ["清楚", "明白", "起来", "出来", "出去", "下来", "下去", "上来", "上去",
                    "过来", "过去", "回来", "回去", "进来", "进去", "干净", "完整"]

# Measure words read otherwise than where no word decides, after a numeral
# (一种 yì zhǒng, 两只 liǎng zhī, 三载 sān zǎi, 一宿 yì xiǔ, 三行 sān háng, 一曲
# yì qǔ), and 地 dì "ground, place" (洒了一地, 两地); 种 also after the
# determiners (这种, 各种, 某种).
NUMERALS = "一二三四五六七八九十两几"
MEASURES = {"种": "zhǒng", "只": "zhī", "载": "zǎi", "宿": "xiǔ", "行": "háng", "曲": "qǔ",
            "地": "dì"}
MEASURE_DETERMINERS = {"种": "这那哪各某每此该本同另多诸", "行": "每多"}
# 一行 is the group as often as the line (他们一行五人 yì xíng): left to the lists.
MEASURE_NOT_AFTER = {"行": "一"}
# Measure words after an ordinal (第五行 dì wǔ háng, not the 五行 wǔxíng of the
# five phases; 第一行, where 一 keeps yī), and the group and the line of 一行
# where the next word shows which (一行人 yì xíng rén, 一行一行 and 一行行 yì háng).
ORDINAL_MEASURES = {"行": "háng"}
ORDINALS = "一二三四五六七八九十"
YIHANG_WORDS = {"一行人": "yì xíng rén", "一行一行": "yì háng yì háng", "一行行": "yì háng háng"}

# One-character verbs after which 过 marks a thing done before, read neutral as
# the aspect particle (去过 qù guo, 见过, 吃过). Left out: verbs with which 过
# is as often "past, across" (走过, 跑过, 穿过, 经过, 通过).
PAST_VERBS = {
    "去": "qù", "来": "lái", "见": "jiàn", "听": "tīng", "吃": "chī", "喝": "hē",
    "做": "zuò", "用": "yòng", "说": "shuō", "学": "xué", "到": "dào", "住": "zhù",
    "想": "xiǎng", "试": "shì", "玩": "wán", "写": "xiě", "读": "dú", "问": "wèn",
    "看": "kàn", "买": "mǎi", "卖": "mài", "遇": "yù", "干": "gàn", "当": "dāng",
    "教": "jiāo", "讲": "jiǎng", "谈": "tán", "爱": "ài", "哭": "kū", "笑": "xiào",
    "睡": "shuì", "坐": "zuò", "骑": "qí",
}

# Two-character verbs after which 过 is the aspect particle (参加过 cānjiā guo,
# 离开过, 听说过), read as the word lists read the verb; but before the words
# of 过 "too" (访问过时的页面, 出现过高的温度) the verb and the word are written as
# themselves. 使用 is left out: 使用过时的, 使用过高的 are as frequent.
PAST_VERBS_TWO = ["参加", "举办", "离开", "经历", "遇到", "见到", "听说", "学习", "访问",
                  "尝试", "发生", "出现", "担任", "到达", "来到", "看到", "听到", "想到",
                  "做到", "见识", "研究", "讨论", "考虑", "提到", "读到", "吃到"]
TOO_WORDS = ["过时", "过高", "过低", "过大", "过小", "过长", "过短", "过快", "过慢", "过早",
             "过晚", "过度", "过量", "过重", "过热", "过期"]

# Adjectives doubled as AABB, with the reading they have there: the second
# syllable keeps its tone (干干净净 gān gān jìng jìng, not the jing of 干净).
AABB = {
    "干净": "gān jìng", "清楚": "qīng chǔ", "明白": "míng bái", "高兴": "gāo xìng",
    "快乐": "kuài lè", "整齐": "zhěng qí", "认真": "rèn zhēn", "仔细": "zǐ xì",
    "漂亮": "piào liàng", "舒服": "shū fú", "平安": "píng ān", "简单": "jiǎn dān",
    "痛快": "tòng kuài", "热闹": "rè nào", "老实": "lǎo shí", "踏实": "tā shí",
    "轻松": "qīng sōng", "安静": "ān jìng", "大方": "dà fāng", "马虎": "mǎ hǔ",
    "糊涂": "hú tú", "客气": "kè qì", "规矩": "guī jǔ", "开心": "kāi xīn",
    "和气": "hé qì", "实在": "shí zài", "随便": "suí biàn", "普通": "pǔ tōng",
    "清白": "qīng bái", "平静": "píng jìng", "安稳": "ān wěn", "匆忙": "cōng máng",
    "辛苦": "xīn kǔ",
}

# 种 zhòng "plant" before what follows a verb (种了, 种的, 种在, 种满): the measure word
# zhǒng is its default, the verb's other uses are listed words (种树, 种地).
PLANT_AFTER = {"了": "le", "着": "zhe", "过": "guo", "的": "de", "在": "zài", "上": "shàng",
               "下": "xià", "满": "mǎn", "出": "chū", "成": "chéng", "好": "hǎo"}

# What says how or with whom before 同行 tóng xíng "go together" (结伴同行,
# 一路同行, 与他同行, 我们便同行).
TOGETHER_BEFORE = ["便", "结伴", "一路", "并肩", "相伴", "一起", "一道", "与之", "与我",
                   "与你", "与他", "与她", "与君", "偕"]

# One-character verbs before 为 wéi "as, into" (选为, 译为, 改为).
WEI_VERBS = {
    "选": "xuǎn", "评": "píng", "封": "fēng", "译": "yì", "划": "huà", "列": "liè",
    "改": "gǎi", "分": "fēn", "变": "biàn", "转": "zhuǎn", "定": "dìng", "称": "chēng",
    "视": "shì", "誉": "yù", "奉": "fèng", "尊": "zūn", "拜": "bài", "立": "lì",
    "聘": "pìn", "升": "shēng", "降": "jiàng", "归": "guī", "编": "biān", "化": "huà",
}
# Adverbs before 为 wéi "to be" (约为三百万, 均为, 即为): 为 is no "for" there,
# even before 每 or a pronoun (约为每秒三十万千米). Not 多 or 都: 多为别人着想.
WEI_ADVERBS = {"约": "yuē", "均": "jūn", "仅": "jǐn", "即": "jí", "皆": "jiē", "实": "shí",
               "乃": "nǎi", "亦": "yì", "则": "zé"}

# Two-character adverbials before the particle 地 (认真地); doubled ones (慢慢地)
# are found in the word lists.
ADVERBIALS = [
    "认真", "仔细", "高兴", "努力", "热情", "不断", "逐渐", "积极", "主动", "自然",
    "大声", "小声", "耐心", "小心", "飞快", "迅速", "愉快", "开心", "激动", "兴奋",
    "好奇", "坚定", "勇敢", "顽强", "彻底", "充分", "有效", "严格", "全面", "深入",
    "广泛", "热烈", "亲切", "满意", "得意", "惊讶", "惊奇", "奇怪", "吃惊", "生气",
    "着急", "焦急", "痛苦", "难过", "伤心", "无奈", "轻松", "清楚", "明显", "明确",
    "具体", "公开", "公平", "正确", "合理", "科学", "顺利", "成功", "及时", "准确",
    "自觉", "自由", "独立", "安静", "用力", "拼命", "不停", "默默", "紧张", "慢慢",
    "轻轻", "悄悄", "渐渐", "紧紧", "深深", "静静", "偷偷", "狠狠", "好好", "早早",
    "远远", "高高", "细细", "暗暗", "重重", "牢牢", "稳稳", "快快", "乖乖", "匆匆",
    "慢吞吞", "兴冲冲", "气呼呼", "笑眯眯", "静悄悄", "一步步", "一点点", "一天天",
    "热心", "细心", "专心", "虚心", "真心", "诚恳", "礼貌", "客气", "冷静", "平静",
    "温和", "温柔", "坚决", "果断", "灵活", "巧妙", "反复", "连续", "不住",
    "简单", "普遍", "有力", "深刻", "真正", "完全", "直接",
]
# Doubled adverbials read otherwise than the word the lists carry (重重 chóngchóng
# "layer on layer"; 重重地 "heavily").
ADVERBIAL_READINGS = {"重重": "zhòng zhòng"}


def phrase_words(syllable, words: dict, defaults: dict) -> dict[str, tuple]:
    """The pattern words, each with its syllables in citation tones (一 yī:
    the caller applies the tone changes). `syllable` parses a marked reading
    ("kàn", "bu"); `words` is the word list (for the readings of AB in A不AB,
    of the complements and of the adverbials); `defaults` the characters the
    script holds, with their default readings."""
    out: dict[str, tuple] = {}
    yi0, bu0, de0 = syllable("yi"), syllable("bu"), syllable("de")

    def neutral(p: str):
        s = syllable(p)
        return syllable(s.letters) if s.tone else s

    def add(w: str, syls) -> None:
        if all(c in defaults for c in w):
            out[w] = tuple(syls)

    for v, p in TRY_VERBS.items():
        if v not in TRY_VERBS_DOUBLED_EXCEPT:
            add(v + v, [syllable(p), neutral(p)])
        add(v + "一" + v, [syllable(p), yi0, syllable(p)])
        # and done briefly, with 了 between: 数了数 shǔ le shǔ, 量了量
        add(v + "了" + v, [syllable(p), syllable("le"), syllable(p)])
    for a, p in A_NOT_A.items():
        add(a + "不" + a, [syllable(p), bu0, syllable(p)])
    for ab in A_NOT_AB:
        if ab in words:
            first, rest = words[ab][0], words[ab][1:]
            add(ab[0] + "不" + ab, [first, bu0, first, *rest])
    for v, p in POTENTIAL_VERBS.items():
        for c, q in COMPLEMENTS.items():
            allowed = ONLY_COMPLEMENTS.get(v)
            if (c in allowed) if allowed else (c not in MOTION_COMPLEMENTS):
                add(v + "不" + c, [syllable(p), bu0, syllable(q) if q != "de" else de0])
                for cw in COMPLEMENT_WORDS:
                    if cw[0] == c and cw in words:
                        add(v + "不" + cw, [syllable(p), bu0, *words[cw]])
    # The positive form of 了 liǎo and 着 zháo (受得了 shòu de liǎo, 睡得着,
    # 算得了什么), but for the verbs that end a word in 得 (记得了 jìde le,
    # 认得了, 考得了第一).
    for v, p in POTENTIAL_VERBS.items():
        if v in POSITIVE_LEFT_OUT:
            continue
        for c in "了着":
            allowed = ONLY_COMPLEMENTS.get(v)
            if c in allowed if allowed else True:
                add(v + "得" + c, [syllable(p), de0, syllable(COMPLEMENTS[c])])
    for c in PARTY_BEFORE:
        if defaults.get(c):
            add(c + "一行", [defaults[c], syllable("yī"), syllable("xíng")])
    for w, p in MORNING_SUN.items():
        add(w, list(map(syllable, p.split())))
    for m, p in MEASURES.items():
        for n in NUMERALS + MEASURE_DETERMINERS.get(m, ""):
            if defaults.get(n) and n not in MEASURE_NOT_AFTER.get(m, ""):
                add(n + m, [defaults[n], syllable(p)])
    for m, p in ORDINAL_MEASURES.items():
        for n in ORDINALS:
            add("第" + n + m, [defaults["第"], syllable("yī") if n == "一" else defaults[n],
                              syllable(p)])
    for w, p in YIHANG_WORDS.items():
        add(w, list(map(syllable, p.split())))
    for v, p in PAST_VERBS.items():
        add(v + "过", [syllable(p), syllable("guo")])
    for v in PAST_VERBS_TWO:
        if v in words:
            add(v + "过", [*words[v], syllable("guo")])
            for too in TOO_WORDS:
                if too in words:
                    add(v + too, [*words[v], *words[too]])
    for ab, p in AABB.items():
        a, b = map(syllable, p.split())
        add(ab[0] * 2 + ab[1] * 2, [a, a, b, b])
    for c, p in PLANT_AFTER.items():
        add("种" + c, [syllable("zhòng"), syllable(p)])
    for before in TOGETHER_BEFORE:
        head = words.get(before) or tuple(defaults.get(c) for c in before)
        if None not in head:
            add(before + "同行", [*head, syllable("tóng"), syllable("xíng")])
    for v, p in {**WEI_VERBS, **WEI_ADVERBS}.items():
        if v + "为" not in words:
            add(v + "为", [syllable(p), syllable("wéi")])
    doubled = [w for w, syls in words.items()
               if len(w) == 2 and w[0] == w[1] and syls[1].tone]
    for adv in ADVERBIALS + doubled:
        # Doubled adverbials of the lists: 慢慢地, 轻轻地 (not 妈妈, read neutral).
        if adv in ADVERBIAL_READINGS:
            add(adv + "地", [*map(syllable, ADVERBIAL_READINGS[adv].split()), de0])
        elif adv in words:
            add(adv + "地", [*words[adv], de0])
    return out
