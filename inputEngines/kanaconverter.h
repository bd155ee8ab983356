#ifndef KANACONVERTER_H
#define KANACONVERTER_H

#include "kanjiword.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>

class KanaConverterPrivate;
class KanjiDictionary;

// The Japanese input's debug traces: off by default, on with QT_LOGGING_RULES="app.input.japanese.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcJapanese)

// The pseudo-candidates that close every Japanese candidate list: the reading in hiragana, full-width and
// half-width katakana, and the typed letters as typed, lower case, capitalised and upper case, also in full-width
// letters.
class KanaConverter : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(KanaConverter)

public:
    explicit KanaConverter(QObject *parent = nullptr);
    ~KanaConverter() override;

    // The default (kind 6) and symbol (kind 9) parts of speech of the dictionary's rules.
    void loadPartsOfSpeech(KanjiDictionary *dictionary);
    // The pseudo-candidates in order, repeats and empty texts included; none for an empty reading.
    QList<KanjiWord> makeKanaCandidates(const QString &reading, const QString &typed) const;
};

#endif // KANACONVERTER_H
