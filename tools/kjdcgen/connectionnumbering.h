#ifndef CONNECTIONNUMBERING_H
#define CONNECTIONNUMBERING_H

// Numbers the connection contexts: contexts whose rows (the contexts that may follow them, sentence end included)
// are equal share a right part of speech; contexts whose columns (the contexts that may precede them, sentence
// start included) are equal share a left part of speech. Left 1, 2 and 3 are the terminals: 1 ends a sentence,
// 3 ends a clause inside a sentence (before an independent word), 2 a single clause (either). Only rules of at
// most MostConnectionCost count.

#include "formexpander.h"
#include "kjdcwriter.h"

#include <functional>

namespace kjdc {

// Rules that cost more (about a quarter of IPAdic's) are left out: IPAdic allows them but rates them unusual, and
// the clause converter, which weighs stems alone, would take them as readily as the usual ones: a noun before
// the で of 読んで, 未然形 before う (洗う read as あら + う), 連用形 before the dependent verb あう (似 + あう) or
// before は (見せは), and the 連用タ接続 or 未然形 of a verb before an independent word, which let 書い end a
// clause before 社員. The usual ones stay, a noun before です (2114) among them.
enum { MostConnectionCost = 2250 };
// A clause may end where its last word may be followed by the sentence end or an independent word by a rule of at
// most this cost (a noun before 文末 904, a verb's 基本形 471, です 173): a verb's 連用形 (言い before 天気, 1132
// and more) does not.
enum { MostClauseEndCost = 1000 };
// A verb's forms keep only the rules of at most this cost: IPAdic gives verbs low word costs and costly
// connections, and a verb form joined by a costly rule beat the nouns too readily (買い + し for 開始). The
// 連用形 before に of 見に行く (1908) stays, and with it 言え + に for 家に.
enum { MostVerbConnectionCost = 2000 };

struct Numbering
{
    QVector<int> left; // per context, 4 and up
    QVector<int> right; // per context, 1 and up
    Rules rules; // counts, rows by right part of speech and class fields
    // Per context, the cheapest rule into it from the sentence start or a case or binding particle, where clauses
    // start (the highest such cost for a context that no such rule reaches): IPAdic's word costs are weighed
    // with these, verbs' costs being low because their connections cost more.
    QVector<int> startCost;
    // Per context whose words may close an ending (closesEnding), the left and right parts of speech of that use:
    // the left follows only the compound rights, the right is followed only by the end of a single clause. Per
    // context that a closing context may follow, its compound right: its own row and the closing lefts as well.
    // 0 where there is none.
    QVector<int> closingLeft;
    QVector<int> closingRight;
    QVector<int> compoundRight;
};

// independent: whether a context starts a clause (its words are stems); closesEnding: whether its words may also be
// the last word of a clause's ending.
Numbering numberContexts(
    const QVector<Context> &contexts, const QVector<ConnectionRule> &connectionRules,
    const std::function<bool(const Context &)> &independent,
    const std::function<bool(const Context &)> &closesEnding = [](const Context &) { return false; });

} // namespace kjdc

#endif // CONNECTIONNUMBERING_H
