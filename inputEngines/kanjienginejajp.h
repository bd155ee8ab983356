#ifndef KANJIENGINEJAJP_H
#define KANJIENGINEJAJP_H

#include "kanjisentence.h"
#include "kanjiword.h"

#include <QObject>
#include <QSharedPointer>

class ComposingText;
class KanjiDictionary;
class KanjiEngineJAJPPrivate;
struct KanjiImage;

// Japanese prediction and conversion over the built-in dictionaries: while the user types, the words whose reading
// starts with the kana typed so far, then clause candidates and kana and letter forms of the input; on request the
// reading converted into clauses in layer 2 of the composing text, whose candidates can then be listed one clause
// at a time. Owns its dictionary front, clause converter and kana converter; the Japanese input method owns one.
class KanjiEngineJAJP : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(KanjiEngineJAJP)

public:
    explicit KanjiEngineJAJP(QObject *parent = nullptr);
    // The same over the given eight images (see KanjiDictionary); for tests with fixture images.
    KanjiEngineJAJP(const KanjiImage *images, QObject *parent = nullptr);
    ~KanjiEngineJAJP() override;

    // 4 lists only kana and letter forms; any other type predicts from the dictionaries. Always true.
    bool selectDictionaryType(int type);
    // Starts a candidate list for layer 1 of the text. A maximum length >= 0 that the reading reaches cuts the
    // reading to it and keeps only words of exactly that reading (the letter forms then hold only the letters
    // typed for the cut reading). 1 when a reading search was started; for an empty reading the result of the
    // search for words following the previous word, or -1 without one. The minimum length is not used.
    int predictWords(ComposingText *text, int minimumLength, int maximumLength);
    // The next candidate of the list, or null when it is exhausted (at once for an empty reading).
    QSharedPointer<KanjiWord> takeCandidate();
    // Converts layer 1 into clauses in layer 2: with the layer-1 cursor inside the text, the part before it as one
    // clause (its best candidate) followed by the rest as a sentence. Layer 2 stays as it was when nothing converts.
    // Always 0.
    int convertClauses(ComposingText *text);
    // Starts the candidate list of one clause of the last conversion: 1, or 0 when there is no such clause.
    int prepareClauseCandidates(int clauseIndex);
    // Keeps the chosen word (a word without right part of speech gets the default one, in place) as the previous
    // word that an empty reading predicts from. Nothing is learned: always false.
    bool rememberChosenWord(KanjiWord &word);
    void forgetPreviousWord();

    // The engine's dictionary front and the sentence of the last conversion, for tests.
    KanjiDictionary *dictionary();
    QSharedPointer<const KanjiSentence> convertedSentence() const;
};

#endif // KANJIENGINEJAJP_H
