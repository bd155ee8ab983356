/*
 * Builds a compressed connection matrix from the parsed rules. For each context it computes, as
 * bitsets, a row of the contexts that may follow it and a column of the contexts that may precede
 * it. Contexts with equal rows share a right number, contexts with equal columns share a left
 * number, and Rules::byRight records, for each right, the lefts it may precede. Rows are built
 * under three cost limits (general, verb and clause end), and the verb rows replace those of
 * independent 動詞 contexts before numbering. Closing contexts add a second left and right, and
 * compound rights, all numbered after the plain ones.
 */
#include "connectionnumbering.h"

#include <QHash>

#include <vector>

namespace kjdc {

namespace {

using Bits = std::vector<quint64>;

// Bit i lives in word i / 64 at position i % 64, so bit 70 is bit 6 of word 1. The vector must
// already hold enough words, because nothing is grown here.
void setBit(Bits &bits, int i)
{
    bits[size_t(i) >> 6] |= quint64(1) << (i & 63);
}

bool testBit(const Bits &bits, int i)
{
    return (bits[size_t(i) >> 6] >> (i & 63)) & 1;
}

// The key is the raw bytes of the words. Two bitsets of the same size give the same key exactly
// when they hold the same bits, which is how equal rows and columns are grouped below.
QByteArray bitsKey(const Bits &bits)
{
    return QByteArray(reinterpret_cast<const char *>(bits.data()), int(bits.size() * sizeof(quint64)));
}

// The pattern's parts of speech must be a prefix of the context's, so 名詞 matches 名詞 一般, and an
// empty type, form or base matches any value.
bool matches(const ConnectionPattern &p, const Context &c)
{
    if (p.pos.size() > c.pos.size())
        return false;
    for (int i = 0; i < p.pos.size(); ++i) {
        if (p.pos.at(i) != c.pos.at(i))
            return false;
    }
    return (p.type.isEmpty() || p.type == c.type) && (p.form.isEmpty() || p.form == c.form)
        && (p.base.isEmpty() || p.base == c.base);
}

// Uses contextKey's format, so a pattern and a context with the same four parts get the same key.
QString patternKey(const ConnectionPattern &p)
{
    return contextKey(Context { p.pos, p.type, p.form, p.base });
}

// Only a context with exactly these parts of speech and no type, form or base counts; the result
// is -1 when there is none.
int contextOf(const QVector<Context> &contexts, const QStringList &pos)
{
    for (int i = 0; i < contexts.size(); ++i) {
        const Context &c = contexts.at(i);
        if (c.pos == pos && c.type.isEmpty() && c.form.isEmpty() && c.base.isEmpty())
            return i;
    }
    return -1;
}

} // namespace

Numbering numberContexts(const QVector<Context> &contexts, const QVector<ConnectionRule> &connectionRules,
    const std::function<bool(const Context &)> &independent, const std::function<bool(const Context &)> &closesEnding)
{
    const int n = contexts.size();
    const int special = n; // 文頭 as a row, 文末 as a column
    // There is one bit per context plus index n, which is shared by 文頭 and 文末. For example, 100
    // contexts need 101 bits, which is 2 words.
    const size_t words = size_t(n + 1 + 63) / 64;
    const QString start = QStringLiteral("文頭");
    const QString end = QStringLiteral("文末");

    // Which contexts (or the sentence start / end) each distinct pattern matches.
    QHash<QString, Bits> matchCache;
    // A pattern that is 文頭 or 文末 alone matches no context, only index n, and only when it names
    // the side asked for. Every other pattern is tested against all contexts. Results are cached
    // under the pattern's key alone.
    const auto matchSet = [&](const ConnectionPattern &p, const QString &specialName) -> const Bits & {
        const QString key = patternKey(p);
        auto it = matchCache.find(key);
        if (it != matchCache.end())
            return it.value();
        Bits bits(words, 0);
        if (p.pos.size() == 1 && (p.pos.first() == start || p.pos.first() == end)) {
            if (p.pos.first() == specialName)
                setBit(bits, special);
        } else {
            for (int i = 0; i < n; ++i) {
                if (matches(p, contexts.at(i)))
                    setBit(bits, i);
            }
        }
        return matchCache.insert(key, bits).value();
    };

    // Rows: for every preceding context (and 文頭) the contexts (and 文末) that may follow it by a rule of at most
    // the given cost.
    const auto rowsOfRules = [&](int mostCost) {
        // Followers are merged per distinct before pattern first, so each before pattern is
        // matched against the contexts once however many rules name it. beforeOrder keeps the
        // order in which before patterns first appear.
        QHash<QString, Bits> followersByPattern;
        QHash<QString, ConnectionPattern> beforePatterns;
        QVector<QString> beforeOrder;
        for (const ConnectionRule &rule : connectionRules) {
            if (rule.cost > mostCost)
                continue;
            const QString key = QStringLiteral("B") + patternKey(rule.before);
            auto it = followersByPattern.find(key);
            if (it == followersByPattern.end()) {
                it = followersByPattern.insert(key, Bits(words, 0));
                beforePatterns.insert(key, rule.before);
                beforeOrder.append(key);
            }
            const Bits &after = matchSet(rule.after, end);
            for (size_t w = 0; w < words; ++w)
                it.value()[w] |= after[w];
        }
        // Row n stands for 文頭, and only rules whose before pattern is 文頭 alone set its bits.
        std::vector<Bits> rows(size_t(n + 1), Bits(words, 0));
        for (const QString &key : beforeOrder) {
            const Bits before = matchSet(beforePatterns.value(key), start);
            const Bits &after = followersByPattern.value(key);
            // Every context the before pattern matches, and index n for 文頭, gains all the
            // followers merged for that pattern.
            for (int a = 0; a <= n; ++a) {
                if (!testBit(before, a))
                    continue;
                Bits &row = rows[size_t(a)];
                for (size_t w = 0; w < words; ++w)
                    row[w] |= after[w];
            }
        }
        return rows;
    };
    std::vector<Bits> rows = rowsOfRules(MostConnectionCost);
    // The forms of independent verbs by the stricter limit.
    {
        // A stricter limit only removes followers, so the replaced verb rows hold a subset of
        // their general rows.
        const std::vector<Bits> verbRows = rowsOfRules(MostVerbConnectionCost);
        for (int i = 0; i < n; ++i) {
            const QString first = contexts.at(i).pos.value(0);
            if (independent(contexts.at(i)) && first == QStringLiteral("動詞"))
                rows[size_t(i)] = verbRows[size_t(i)];
        }
    }
    // Only the clause-end bits of these rows (文末 and independent contexts) are read, once they are
    // masked in rightOfRow.
    const std::vector<Bits> endRows = rowsOfRules(MostClauseEndCost);
    Numbering numbering;
    numbering.startCost.fill(-1, n);
    int highestStartCost = 0;
    for (const ConnectionRule &rule : connectionRules) {
        // Only rules leaving 文頭 or a 格助詞 or 係助詞 count, whatever their cost, since
        // MostConnectionCost is not applied here.
        const bool fromStart = rule.before.pos == QStringList { start };
        const bool fromParticle = rule.before.pos.value(0) == QStringLiteral("助詞")
            && (rule.before.pos.value(1) == QStringLiteral("格助詞")
                || rule.before.pos.value(1) == QStringLiteral("係助詞"));
        if (!fromStart && !fromParticle)
            continue;
        const Bits &after = matchSet(rule.after, end);
        for (int i = 0; i < n; ++i) {
            // The lowest cost is kept: rules 文頭 → X at 300 and 格助詞 → X at 200 leave X at 200.
            if (testBit(after, i) && (numbering.startCost.at(i) < 0 || rule.cost < numbering.startCost.at(i)))
                numbering.startCost[i] = rule.cost;
        }
        // The fallback is the highest cost among all counted rules, whether or not they reached
        // any context. It stays 0 when there are no such rules.
        highestStartCost = qMax(highestStartCost, rule.cost);
    }
    for (int &cost : numbering.startCost) {
        if (cost < 0)
            cost = highestStartCost;
    }

    // This transposes the rows: columns[b] has bit a set when a may precede b. Row n (文頭) becomes
    // bit n of each column, and columns[n] is never used for numbering.
    std::vector<Bits> columns(size_t(n + 1), Bits(words, 0));
    for (int a = 0; a <= n; ++a) {
        for (int b = 0; b <= n; ++b) {
            if (testBit(rows[size_t(a)], b))
                setBit(columns[size_t(b)], a);
        }
    }
    Bits independentMask(words, 0);
    for (int i = 0; i < n; ++i) {
        if (independent(contexts.at(i)))
            setBit(independentMask, i);
    }
    // The end of a clause means either 文末 (bit n) or an independent context.
    Bits clauseEndMask = independentMask;
    setBit(clauseEndMask, special);

    // A context whose words also close a clause's ending (a suffix: 誕生 + 日) gets a second left and a second right
    // part of speech for that use. The second left follows only the compound right part of speech that the
    // generator gives to nouns written in two or more kanji, where suffixes make everyday compounds (誕生日, 会社員,
    // 不良品), not after a kanji or kana of a shorter word (点 + 機 for てんき). The second right is followed by
    // nothing but the end of a single clause: the compound is offered among the candidates of one clause, and a
    // sentence's conversion, which weighs stems alone, is not led into compounds where a particle belongs (兄は
    // read as 兄 + 杯).
    enum class RowKind { Plain, Closing, Compound };
    // The pointers refer to elements of rows and endRows, which are not resized after this point,
    // so they stay valid until the rules are built.
    struct RightRow
    {
        const Bits *row;
        const Bits *endRow;
        RowKind kind;
    };
    Bits closingMask(words, 0);
    for (int i = 0; i < n; ++i) {
        if (closesEnding(contexts.at(i)))
            setBit(closingMask, i);
    }
    numbering.left.resize(n);
    numbering.right.resize(n);
    numbering.closingLeft.fill(0, n);
    numbering.closingRight.fill(0, n);
    numbering.compoundRight.fill(0, n);
    std::vector<RightRow> rightRepresentative;
    QVector<int> leftRepresentative;
    QHash<QByteArray, int> rightByRow;
    QHash<QByteArray, int> leftByColumn;
    // The key joins the row, the masked clause-end bits and the kind. The same context therefore
    // gets different numbers as Plain and as Compound, and contexts with equal rows that end
    // clauses differently stay apart. Numbers start at 1 in order of first use, and the first
    // context with a key is its representative. The stored endRow is unmasked, but only the masked
    // bits are read later.
    const auto rightOfRow = [&](int context, RowKind kind) {
        const Bits &row = rows[size_t(context)];
        Bits endRow = endRows[size_t(context)];
        for (size_t w = 0; w < words; ++w)
            endRow[w] &= clauseEndMask[w];
        const QByteArray rowKey = bitsKey(row) + bitsKey(endRow) + char('0' + int(kind));
        auto r = rightByRow.constFind(rowKey);
        if (r == rightByRow.constEnd()) {
            r = rightByRow.insert(rowKey, int(rightRepresentative.size()) + 1);
            rightRepresentative.push_back(RightRow { &row, &endRows[size_t(context)], kind });
        }
        return r.value();
    };
    for (int i = 0; i < n; ++i) {
        const Bits &row = rows[size_t(i)];
        numbering.right[i] = rightOfRow(i, RowKind::Plain);
        if (testBit(closingMask, i))
            numbering.closingRight[i] = rightOfRow(i, RowKind::Closing);
        bool beforeClosing = false;
        // A context gets a compound right when any closing context may follow it.
        for (size_t w = 0; w < words && !beforeClosing; ++w)
            beforeClosing = (row[w] & closingMask[w]) != 0;
        if (beforeClosing)
            numbering.compoundRight[i] = rightOfRow(i, RowKind::Compound);
        // Contexts with equal columns share a left. Plain lefts are numbered from 4, because 1 to
        // 3 are the terminals.
        const QByteArray columnKey = bitsKey(columns[size_t(i)]);
        auto l = leftByColumn.constFind(columnKey);
        if (l == leftByColumn.constEnd()) {
            l = leftByColumn.insert(columnKey, leftRepresentative.size() + 4);
            leftRepresentative.append(i);
        }
        numbering.left[i] = l.value();
    }
    // The second lefts: one for each plain left of a closing context, numbered after the plain ones.
    const int plainLefts = leftRepresentative.size();
    QVector<int> closingRepresentative; // per second left, the plain left it copies
    QHash<int, int> closingLeftOf;
    for (int i = 0; i < n; ++i) {
        if (!testBit(closingMask, i))
            continue;
        auto c = closingLeftOf.constFind(numbering.left.at(i));
        if (c == closingLeftOf.constEnd()) {
            // Closing lefts come after the plain lefts. With 10 plain lefts, the first closing
            // context with left 7 gets 14, another with left 7 shares 14, and one with left 9 gets
            // 15.
            c = closingLeftOf.insert(numbering.left.at(i), plainLefts + 4 + closingRepresentative.size());
            closingRepresentative.append(numbering.left.at(i));
        }
        numbering.closingLeft[i] = c.value();
    }

    Rules &rules = numbering.rules;
    rules.rightCount = int(rightRepresentative.size());
    // The count includes the three terminals. Bit k of each byRight entry stands for left k + 1,
    // so the bits cover lefts 1 to leftCount.
    rules.leftCount = plainLefts + closingRepresentative.size() + 3;
    rules.byRight.resize(rules.rightCount);
    for (int r = 0; r < rules.rightCount; ++r) {
        const Bits &row = *rightRepresentative.at(size_t(r)).row;
        const Bits &endRow = *rightRepresentative.at(size_t(r)).endRow;
        const RowKind kind = rightRepresentative.at(size_t(r)).kind;
        QBitArray bits(rules.leftCount);
        // Terminal bits come from the clause-end row, which uses the MostClauseEndCost limit,
        // while the plain lefts below come from the general row.
        const bool endsSentence = testBit(endRow, special);
        bool beforeIndependent = false;
        for (size_t w = 0; w < words && !beforeIndependent; ++w)
            beforeIndependent = (endRow[w] & independentMask[w]) != 0;
        // Bit 1 is left 2, the end of a single clause. It is the only bit a Closing right gets.
        bits.setBit(1, endsSentence || beforeIndependent);
        if (kind != RowKind::Closing) {
            bits.setBit(0, endsSentence);
            bits.setBit(2, beforeIndependent);
            // Testing each left's representative is enough: contexts share a left only when their
            // columns are equal, so this right's contexts precede all of them or none.
            for (int l = 0; l < plainLefts; ++l)
                bits.setBit(l + 3, testBit(row, leftRepresentative.at(l)));
        }
        if (kind == RowKind::Compound) {
            // Each closing left copies the bit of the plain left it duplicates (the plain number
            // minus one is its bit). Only compound rights get these bits, so plain rights never
            // precede a closing left.
            for (int k = 0; k < closingRepresentative.size(); ++k)
                bits.setBit(plainLefts + 3 + k, bits.testBit(closingRepresentative.at(k) - 1));
        }
        rules.byRight[r] = bits;
    }

    // The lookup gives 0 when no context has exactly these parts of speech and no type, form or
    // base.
    const auto leftOf = [&](const QStringList &pos) {
        const int c = contextOf(contexts, pos);
        return quint16(c < 0 ? 0 : numbering.left.at(c));
    };
    const auto rightOf = [&](const QStringList &pos) {
        const int c = contextOf(contexts, pos);
        return quint16(c < 0 ? 0 : numbering.right.at(c));
    };
    const QStringList noun { QStringLiteral("名詞"), QStringLiteral("一般") };
    const QStringList symbol { QStringLiteral("記号"), QStringLiteral("一般") };
    const QStringList proper { QStringLiteral("名詞"), QStringLiteral("固有名詞"), QStringLiteral("一般") };
    const QStringList number { QStringLiteral("名詞"), QStringLiteral("数") };
    // Class fields 0, 15 and 16 get the terminal lefts 2, 1 and 3. The others get the left or
    // right numbers of the plain noun, symbol, proper noun and number contexts.
    rules.classes[0] = 2;
    rules.classes[15] = 1;
    rules.classes[16] = 3;
    rules.classes[6] = rules.classes[10] = leftOf(noun);
    rules.classes[7] = rules.classes[11] = rightOf(noun);
    rules.classes[12] = rules.classes[4] = leftOf(symbol);
    rules.classes[13] = rules.classes[5] = rightOf(symbol);
    rules.classes[8] = leftOf(proper);
    rules.classes[9] = rightOf(proper);
    rules.classes[3] = rules.classes[14] = rightOf(number);
    return numbering;
}

} // namespace kjdc
