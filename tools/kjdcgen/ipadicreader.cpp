/*
 * Reads an IPAdic folder: every *.dic file in name order, then cforms.cha and connect.cha, plus an
 * optional tab-separated list of added words. A small S-expression parser turns each text into
 * SNode trees, which are then read into entries, conjugation endings and two-part connection
 * rules. Each reader stops at the first failure and reports it through an optional error string.
 * Helpers convert katakana to hiragana and expand {A/B} reading alternatives.
 */
#include "ipadicreader.h"

#include <QDir>
#include <QFile>

namespace kjdc {

namespace {

// Setting the text only when a string was given, and always returning false, lets callers write
// return fail(...).
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The whole file is decoded as UTF-8.
bool readText(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    *text = QString::fromUtf8(file.readAll());
    return true;
}

bool isAsciiSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Keeps a reference to the text, so a parser must not outlive the string it was built on.
class SParser
{
public:
    explicit SParser(const QString &text)
        : m_text(text)
    {
    }

    bool parseAll(QVector<SNode> *nodes, QString *error)
    {
        // The stack's bottom entry is the root list collecting top-level nodes. '(' pushes a list,
        // and ')' pops it into its parent.
        QVector<SNode> stack(1);
        stack[0].isList = true;
        const int n = m_text.size();
        int i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            // A ';' starts a comment to the end of the line only where a token would begin; inside
            // an unquoted atom it is kept.
            if (c == QLatin1Char(';')) {
                while (i < n && m_text.at(i) != QLatin1Char('\n'))
                    ++i;
            } else if (isAsciiSpace(c)) {
                ++i;
            } else if (c == QLatin1Char('(')) {
                SNode list;
                list.isList = true;
                stack.append(list);
                ++i;
            } else if (c == QLatin1Char(')')) {
                if (stack.size() < 2)
                    return fail(error, QStringLiteral("unbalanced ')' at character %1").arg(i));
                SNode done = stack.takeLast();
                stack.last().items.append(done);
                ++i;
            } else {
                SNode atom;
                if (c == QLatin1Char('"')) {
                    ++i;
                    while (i < n && m_text.at(i) != QLatin1Char('"')) {
                        // A backslash makes the next character literal. A backslash as the last
                        // character is kept itself, and inside a quote it then leads to the
                        // unterminated error.
                        if (m_text.at(i) == QLatin1Char('\\') && i + 1 < n)
                            ++i;
                        atom.atom.append(m_text.at(i++));
                    }
                    if (i >= n)
                        return fail(error, QStringLiteral("unterminated quote"));
                    ++i;
                } else {
                    while (i < n) {
                        const QChar d = m_text.at(i);
                        // An unquoted atom ends at whitespace or a parenthesis, so a quote inside
                        // it is kept as text.
                        if (isAsciiSpace(d) || d == QLatin1Char('(') || d == QLatin1Char(')'))
                            break;
                        if (d == QLatin1Char('\\') && i + 1 < n)
                            ++i;
                        atom.atom.append(m_text.at(i++));
                    }
                }
                stack.last().items.append(atom);
            }
        }
        if (stack.size() != 1)
            return fail(error, QStringLiteral("unbalanced '('"));
        *nodes = stack.first().items;
        return true;
    }

private:
    const QString &m_text;
};

// Finds the first sublist whose head is the given atom, such as (読み ...); nested deeper lists are
// not searched.
const SNode *findTagged(const SNode &list, const QString &tag)
{
    for (const SNode &item : list.items) {
        if (item.isList && !item.items.isEmpty() && !item.items.first().isList && item.items.first().atom == tag)
            return &item;
    }
    return nullptr;
}

// Nested lists are skipped, so only the atoms directly in this list are returned.
QStringList atomsOf(const SNode &list)
{
    QStringList atoms;
    for (const SNode &item : list.items) {
        if (!item.isList)
            atoms.append(item.atom);
    }
    return atoms;
}

// A "*" becomes empty, which matches() and the form parser treat as "any" or "none".
QString wildcard(const QString &atom)
{
    return atom == QLatin1String("*") ? QString() : atom;
}

bool parsePattern(const SNode &side, ConnectionPattern *pattern)
{
    // A side is a list holding one pattern: ((pos ...) type form base).
    if (!side.isList || side.items.size() != 1 || !side.items.first().isList)
        return false;
    const SNode &p = side.items.first();
    if (p.items.isEmpty() || !p.items.first().isList)
        return false;
    pattern->pos = atomsOf(p.items.first());
    const int n = p.items.size();
    pattern->type = n > 1 ? wildcard(p.items.at(1).atom) : QString();
    pattern->form = n > 2 ? wildcard(p.items.at(2).atom) : QString();
    pattern->base = n > 3 ? wildcard(p.items.at(3).atom) : QString();
    // A pattern without parts of speech is refused.
    return !pattern->pos.isEmpty();
}

} // namespace

bool parseSExpressions(const QString &text, QVector<SNode> *nodes, QString *error)
{
    return SParser(text).parseAll(nodes, error);
}

bool parseDicText(const QString &text, QVector<DicEntry> *entries, QString *error)
{
    // Each line is parsed on its own, so an entry must fit on one line.
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    int lineNumber = 0;
    for (const QStringRef &lineRef : lines) {
        ++lineNumber;
        const QString line = lineRef.trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        QVector<SNode> nodes;
        if (!parseSExpressions(line, &nodes, error))
            return fail(error, QStringLiteral("line %1: %2").arg(lineNumber).arg(error ? *error : QString()));
        const SNode *posNode = nullptr;
        const SNode *fields = nullptr;
        for (const SNode &node : nodes) {
            if (!node.isList)
                continue;
            // The list headed by 品詞 gives the parts of speech. Any other list is taken as the
            // fields, and the last one on the line wins.
            if (!node.items.isEmpty() && !node.items.first().isList
                && node.items.first().atom == QStringLiteral("品詞"))
                posNode = &node;
            else
                fields = &node;
        }
        if (!posNode || !fields || posNode->items.size() < 2 || !posNode->items.at(1).isList)
            return fail(error, QStringLiteral("line %1: no part of speech or fields").arg(lineNumber));
        DicEntry entry;
        entry.pos = atomsOf(posNode->items.at(1));
        const SNode *head = findTagged(*fields, QStringLiteral("見出し語"));
        const SNode *reading = findTagged(*fields, QStringLiteral("読み"));
        if (!head || head->items.size() < 2 || !reading || reading->items.size() < 2)
            return fail(error, QStringLiteral("line %1: no headword or reading").arg(lineNumber));
        const SNode &headValue = head->items.at(1);
        if (headValue.isList) {
            if (headValue.items.isEmpty())
                return fail(error, QStringLiteral("line %1: empty headword").arg(lineNumber));
            entry.headword = headValue.items.at(0).atom;
            bool ok = false;
            // A headword written as (word cost) sets the cost only when the second atom parses as
            // a number; otherwise the entry keeps its default cost.
            const int cost = headValue.items.size() > 1 ? headValue.items.at(1).atom.toInt(&ok) : 0;
            if (ok)
                entry.cost = cost;
        } else {
            entry.headword = headValue.atom;
        }
        entry.reading = reading->items.at(1).atom;
        // The conjugation type is optional; without it the entry is treated as a word that does
        // not conjugate.
        if (const SNode *type = findTagged(*fields, QStringLiteral("活用型")); type && type->items.size() > 1)
            entry.conjugationType = type->items.at(1).atom;
        if (entry.headword.isEmpty() || entry.pos.isEmpty())
            return fail(error, QStringLiteral("line %1: empty headword or part of speech").arg(lineNumber));
        entries->append(entry);
    }
    return true;
}

bool parseFormsText(const QString &text, QMap<QString, QVector<FormEnding>> *forms, QString *error)
{
    QVector<SNode> nodes;
    if (!parseSExpressions(text, &nodes, error))
        return false;
    for (const SNode &node : nodes) {
        // Each top-level node must be (type-name (forms ...)). A repeated type name replaces the
        // earlier endings in the map.
        if (!node.isList || node.items.size() < 2 || node.items.at(0).isList || !node.items.at(1).isList)
            return fail(error, QStringLiteral("cforms.cha: malformed conjugation type"));
        QVector<FormEnding> endings;
        for (const SNode &form : node.items.at(1).items) {
            const QStringList atoms = atomsOf(form);
            if (!form.isList || atoms.isEmpty())
                return fail(error, QStringLiteral("cforms.cha: malformed form of %1").arg(node.items.at(0).atom));
            FormEnding ending;
            ending.name = atoms.at(0);
            // An ending may have an empty surface, but a non-empty surface needs a reading.
            ending.surface = atoms.size() > 1 ? wildcard(atoms.at(1)) : QString();
            ending.reading = atoms.size() > 2 ? wildcard(atoms.at(2)) : QString();
            if (!ending.surface.isEmpty() && ending.reading.isEmpty())
                return fail(error, QStringLiteral("cforms.cha: form %1 without reading").arg(ending.name));
            endings.append(ending);
        }
        forms->insert(node.items.at(0).atom, endings);
    }
    return true;
}

bool parseConnectionText(const QString &text, QVector<ConnectionRule> *rules, QString *error)
{
    QVector<SNode> nodes;
    if (!parseSExpressions(text, &nodes, error))
        return false;
    // Rules are appended after any already held.
    rules->reserve(rules->size() + nodes.size());
    for (const SNode &node : nodes) {
        // ((before after) cost)
        if (!node.isList || node.items.isEmpty() || !node.items.first().isList)
            return fail(error, QStringLiteral("connect.cha: malformed rule"));
        const SNode &pair = node.items.first();
        if (pair.items.size() != 2)
            continue; // longer rules refine costs of pairs that have rules of their own
        ConnectionRule rule;
        if (!parsePattern(pair.items.at(0), &rule.before) || !parsePattern(pair.items.at(1), &rule.after))
            return fail(error, QStringLiteral("connect.cha: rule %1 is not a two-part rule").arg(rules->size() + 1));
        if (node.items.size() > 1 && !node.items.at(1).isList)
            rule.cost = node.items.at(1).atom.toInt();
        rules->append(rule);
    }
    return true;
}

bool readIpadic(const QString &folder, IpadicData *data, QString *error)
{
    const QDir dir(folder);
    // Entries from all files are appended in file-name order, which fixes the entry indices that
    // forms refer to.
    const QStringList dicFiles = dir.entryList({ QStringLiteral("*.dic") }, QDir::Files, QDir::Name);
    if (dicFiles.isEmpty())
        return fail(error, QStringLiteral("no *.dic files in %1").arg(folder));
    for (const QString &name : dicFiles) {
        QString text;
        if (!readText(dir.filePath(name), &text, error))
            return false;
        if (!parseDicText(text, &data->entries, error))
            return fail(error, name + QStringLiteral(": ") + (error ? *error : QString()));
    }
    QString text;
    if (!readText(dir.filePath(QStringLiteral("cforms.cha")), &text, error)
        || !parseFormsText(text, &data->forms, error))
        return false;
    if (!readText(dir.filePath(QStringLiteral("connect.cha")), &text, error)
        || !parseConnectionText(text, &data->rules, error))
        return false;
    return true;
}

bool parseAddedWordsText(const QString &text, QVector<DicEntry> *entries, QString *error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        DicEntry entry;
        // Any line without exactly three tab-separated fields leaves the entry empty and fails
        // below. The part of speech is split on runs of spaces.
        if (fields.size() == 3) {
            entry.reading = fields.at(0).trimmed();
            entry.headword = fields.at(1).trimmed();
            entry.pos = fields.at(2).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        // The reading must already be hiragana, meaning the conversion leaves it unchanged.
        if (entry.reading.isEmpty() || entry.headword.isEmpty() || entry.pos.isEmpty()
            || entry.reading != katakanaToHiragana(entry.reading))
            return fail(error, QStringLiteral("line %1: not reading, word and part of speech").arg(i + 1));
        entry.cost = AddedWordCost;
        entries->append(entry);
    }
    return true;
}

bool readAddedWords(const QString &path, IpadicData *data, QString *error)
{
    QString text;
    if (!readText(path, &text, error))
        return false;
    if (!parseAddedWordsText(text, &data->entries, error))
        return fail(error, path + QStringLiteral(": ") + (error ? *error : QString()));
    return true;
}

QString katakanaToHiragana(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        // ァ (U+30A1) to ン (U+30F3) and ヵ/ヶ (U+30F5/30F6) move down by 0x60 to their hiragana. ヴ
        // (U+30F4), ー and all other characters stay as they are.
        if ((u >= 0x30A1 && u <= 0x30F3) || u == 0x30F5 || u == 0x30F6)
            c = QChar(ushort(u - 0x60));
    }
    return out;
}

QStringList expandReadingAlternatives(const QString &reading)
{
    QStringList results { QString() };
    int i = 0;
    while (i < reading.size()) {
        const int open = reading.indexOf(QLatin1Char('{'), i);
        const int close = open < 0 ? -1 : reading.indexOf(QLatin1Char('}'), open);
        // An unmatched brace stays literal text, and so does a one-character reading such as "{".
        if (open < 0 || close < 0 || reading.size() == 1) {
            for (QString &r : results)
                r += reading.mid(i);
            break;
        }
        const QString plain = reading.mid(i, open - i);
        // Each group multiplies the results. For example, ア{イ/ウ}エ{オ/カ} gives アイ and アウ after the
        // first group, then アイエオ, アイエカ, アウエオ and アウエカ, with i ending at 12, the reading's length.
        const QStringList choices = reading.mid(open + 1, close - open - 1).split(QLatin1Char('/'));
        QStringList next;
        for (const QString &r : results) {
            for (const QString &choice : choices)
                next.append(r + plain + choice);
        }
        results = next;
        i = close + 1;
    }
    // Duplicates such as those from {ア/ア} are removed while first-seen order is kept. An empty
    // reading gives one empty result.
    results.removeDuplicates();
    return results;
}

} // namespace kjdc
