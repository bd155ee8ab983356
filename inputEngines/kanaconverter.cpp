/*
 * Builds the fixed tail of Japanese candidates from a reading and the typed letters by running
 * them through RomajiTable's character maps. Each candidate is tagged with a part of speech read
 * once from a KanjiDictionary. loadPartsOfSpeech must run before makeKanaCandidates for the
 * katakana and letter candidates to carry the dictionary's parts of speech; until then they hold
 * default-constructed pairs.
 */
#include "kanaconverter.h"

#include "kanjidictionary.h"
#include "romajitable.h"

#include <QtCore/private/qobject_p.h>

Q_LOGGING_CATEGORY(lcJapanese, "app.input.japanese", QtWarningMsg)

namespace {

constexpr int DefaultKind = 6;
constexpr int SymbolKind = 9;

// Each character through the table; false when one has no entry (an empty text converts).
bool convertEach(const QString &text, const RomajiTable &table, QString *converted)
{
    for (const QChar c : text) {
        const QString value = table.lookup(QString(c));
        // Only a null lookup stops the loop; on failure *converted keeps what was already
        // appended.
        if (value.isNull())
            return false;
        *converted += value;
    }
    return true;
}

QString capitalised(const QString &text)
{
    // Lower case comes first, so "hELLO" becomes "Hello".
    QString result = text.toLower();
    if (!result.isEmpty())
        result[0] = result.at(0).toUpper();
    return result;
}

} // namespace

class KanaConverterPrivate : public QObjectPrivate
{
    Q_DECLARE_PUBLIC(KanaConverter)

public:
    PartOfSpeechPair defaultPartOfSpeech;
    PartOfSpeechPair symbolPartOfSpeech;
};

KanaConverter::KanaConverter(QObject *parent)
    : QObject(*new KanaConverterPrivate, parent)
{
}

KanaConverter::~KanaConverter() = default;

void KanaConverter::loadPartsOfSpeech(KanjiDictionary *dictionary)
{
    Q_D(KanaConverter);
    // A null dictionary keeps the parts of speech loaded before.
    if (!dictionary)
        return;
    d->defaultPartOfSpeech = dictionary->partOfSpeech(DefaultKind);
    d->symbolPartOfSpeech = dictionary->partOfSpeech(SymbolKind);
}

QList<KanjiWord> KanaConverter::makeKanaCandidates(const QString &reading, const QString &typed) const
{
    Q_D(const KanaConverter);
    QList<KanjiWord> words;
    if (reading.isEmpty())
        return words;
    const auto add = [&](const QString &candidate, const PartOfSpeechPair &partOfSpeech) {
        words.append(KanjiWord(0, candidate, reading, partOfSpeech, 0, 0));
    };

    // The hiragana reading always comes first, with an empty part of speech; every candidate has
    // id and frequency 0.
    add(reading, PartOfSpeechPair());
    QString katakana;
    if (convertEach(reading, RomajiTable::kanaToFullKatakana(), &katakana))
        add(katakana, d->defaultPartOfSpeech);
    // A failed conversion may have left part of a katakana text behind, so the half-width pass
    // starts afresh.
    katakana.clear();
    if (convertEach(reading, RomajiTable::kanaToHalfKatakana(), &katakana))
        add(katakana, d->defaultPartOfSpeech);

    // An empty typed text still adds its empty variants, four here and four full-width.
    add(typed, d->defaultPartOfSpeech);
    add(typed.toLower(), d->symbolPartOfSpeech);
    add(capitalised(typed), d->symbolPartOfSpeech);
    add(typed.toUpper(), d->symbolPartOfSpeech);

    QString fullWidth;
    if (convertEach(typed, RomajiTable::letterToFullWidth(), &fullWidth)) {
        add(fullWidth, d->symbolPartOfSpeech);
        add(fullWidth.toLower(), d->symbolPartOfSpeech);
        add(capitalised(fullWidth), d->symbolPartOfSpeech);
        add(fullWidth.toUpper(), d->symbolPartOfSpeech);
    }
    return words;
}
