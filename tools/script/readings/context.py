"""The characters by which the context sections read 得, 为 and 还 that no word
wrote.
"""

from __future__ import annotations

from readings.context_patterns import PATTERNS, fires_inside

# 得 that no word wrote reads děi "must" after a subject or an adverb (我得走了,
# 大家都得去, 我们得), dé "obtain" before 了 (得了第一名, 得了重感冒);
# elsewhere it keeps its default, the particle de (跑得快).
DEI_AFTER = set("我你他她您们咱就也都总又可")
# and after 还 "still" in modern prose (还得再等); a poem's 还得 is huán dé.
DEI_AFTER_MODERN = {"还"}
# 得 at the head of a clause, after a comma or a stop, reads děi before a
# coverb or a verb of what must be done (，得向脚夫行些小费, ；得先问问). Only
# these: a clause-initial 得 before anything else is the literary dé (，得失何知,
# 得之若惊), and a particle de never starts a clause. The first characters
# of 赶紧/赶快, 马上, 立刻/立即, 小心, 注意, 抓紧 stand for those words.
DEI_CLAUSE_SIGNS = "，。；：！？“"
DEI_CLAUSE_BEFORE = set("向把给跟让从靠由先再去找等花想赶马立小注抓")
# 为 that no word wrote reads wèi "for" before a pronoun or the people it is
# for (为你感到骄傲, 为大家, 为人民, 为这一目标而), wéi elsewhere (its default).
WEI_FOR_BEFORE = set("我你他她它您咱大人国祖社这此其谁何什之自别孩各每全")


def context_would_change(w: str) -> bool:
    """Whether a context section would match inside the word, were it not
    written as a word."""
    for i, c in enumerate(w):
        after = w[i + 1] if i + 1 < len(w) else ""
        before = w[i - 1] if i else ""
        if c == "为" and after and after in WEI_FOR_BEFORE:
            return True
        if c == "得" and (after == "了" or before and before in DEI_AFTER | DEI_AFTER_MODERN):
            return True
        if c == "还" and after == "了":
            return True
    return fires_inside(w, PATTERNS)
