/*
 * Turns dictionary entries into forms, each holding an index into a shared context table that is
 * filled in order of first use. A non-conjugating entry yields one form per reading alternative. A
 * conjugating entry is cut at its 基本形 ending into a written stem and reading stems, and each
 * ending of its conjugation type then adds one form per reading stem. Entries whose type, 基本形
 * ending or matching reading cannot be found yield no forms and are counted in unconjugated.
 */
#include "formexpander.h"

#include <QHash>
#include <QSet>

namespace kjdc {

namespace {

// Interns contexts by key: the first occurrence is appended to the expansion's contexts, and later
// equal contexts return that index, so indices stay dense. The Expansion pointed to must outlive
// the table.
class ContextTable
{
public:
    explicit ContextTable(Expansion *expansion)
        : m_expansion(expansion)
    {
    }

    int indexOf(const Context &context)
    {
        const QString key = contextKey(context);
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return it.value();
        const int index = m_expansion->contexts.size();
        m_expansion->contexts.append(context);
        m_index.insert(key, index);
        return index;
    }

private:
    Expansion *m_expansion;
    QHash<QString, int> m_index;
};

} // namespace

// Parts of speech are joined by spaces and the four parts by tabs.
QString contextKey(const Context &context)
{
    return context.pos.join(QLatin1Char(' ')) + QLatin1Char('\t') + context.type + QLatin1Char('\t') + context.form
        + QLatin1Char('\t') + context.base;
}

Expansion expandForms(const IpadicData &data)
{
    // Base words named by a rule keep a context of their own.
    QSet<QString> namedBases;
    for (const ConnectionRule &rule : data.rules) {
        if (!rule.before.base.isEmpty())
            namedBases.insert(rule.before.base);
        if (!rule.after.base.isEmpty())
            namedBases.insert(rule.after.base);
    }
    // All other entries keep an empty base, so they share contexts by part of speech, type and
    // form alone.
    const auto baseFor
        = [&](const DicEntry &entry) { return namedBases.contains(entry.headword) ? entry.headword : QString(); };

    Expansion expansion;
    ContextTable contexts(&expansion);
    expansion.forms.reserve(data.entries.size() * 2);
    const QString baseName = QStringLiteral("基本形");
    for (int e = 0; e < data.entries.size(); ++e) {
        const DicEntry &entry = data.entries.at(e);
        const QString base = baseFor(entry);
        const QStringList readings = expandReadingAlternatives(entry.reading);
        if (entry.conjugationType.isEmpty()) {
            const int context = contexts.indexOf(Context { entry.pos, QString(), QString(), base });
            for (int r = 0; r < readings.size(); ++r) {
                expansion.forms.append(
                    Form { katakanaToHiragana(readings.at(r)), entry.headword, e, context, true, r });
            }
            continue;
        }
        const auto formsIt = data.forms.constFind(entry.conjugationType);
        if (formsIt == data.forms.constEnd()) {
            ++expansion.unconjugated;
            continue;
        }
        const QVector<FormEnding> &endings = formsIt.value();
        const FormEnding *baseEnding = nullptr;
        for (const FormEnding &ending : endings) {
            if (ending.name == baseName) {
                baseEnding = &ending;
                break;
            }
        }
        // Take a headword 書く whose 基本形 ending has surface く and reading ク: the written stem is 書,
        // a reading カク gives the reading stem カ, and an ending か/カ then yields かか written 書か.
        if (!baseEnding || !entry.headword.endsWith(baseEnding->surface)) {
            ++expansion.unconjugated;
            continue;
        }
        const QString stem = entry.headword.left(entry.headword.size() - baseEnding->surface.size());
        QStringList readingStems;
        QVector<int> alternatives;
        for (int r = 0; r < readings.size(); ++r) {
            // Alternatives that do not end with the base reading are dropped, while alternatives
            // keeps their original indices for Form::alternative.
            if (readings.at(r).endsWith(baseEnding->reading)) {
                readingStems.append(readings.at(r).left(readings.at(r).size() - baseEnding->reading.size()));
                alternatives.append(r);
            }
        }
        if (readingStems.isEmpty()) {
            ++expansion.unconjugated;
            continue;
        }
        for (const FormEnding &ending : endings) {
            // Each ending gets its own context even when an entry yields several reading stems,
            // and the katakana is converted after stem and ending are joined.
            const int context = contexts.indexOf(Context { entry.pos, entry.conjugationType, ending.name, base });
            for (int r = 0; r < readingStems.size(); ++r) {
                expansion.forms.append(Form { katakanaToHiragana(readingStems.at(r) + ending.reading),
                    stem + ending.surface, e, context, ending.name == baseName, alternatives.at(r) });
            }
        }
    }
    return expansion;
}

} // namespace kjdc
