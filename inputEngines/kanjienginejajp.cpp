/*
 * Produces conversion candidates for the composing text and remembers the chosen word.
 * predictWords sets the dictionary slots and starts a search. takeCandidate then fills the list
 * lazily through candidateAt: first found dictionary words, then clause candidates of the reading,
 * then kana forms, each text listed once. convertClauses splits the reading layer into clauses and
 * writes them as layer-2 segments, and prepareClauseCandidates then lists candidates for one of
 * those clauses. The chosen word becomes previousWord, which drives a next-word search when the
 * reading is empty.
 */
#include "kanjienginejajp.h"

#include "composingtext.h"
#include "kanaconverter.h"
#include "kanjiclauseconverterjajp.h"
#include "kanjidictionary.h"
#include "kanjisentence.h"

#include <QList>
#include <QSet>

#include <private/qobject_p.h>

namespace {

// Dictionary type that skips the dictionary and clause stages and lists only kana forms.
const int KanaOnlyDictionaryType = 4;
// Caps the dictionary words listed; once the cap is reached, the remaining found words are not
// fetched.
const int MostDictionaryWords = 100;
// Longer candidate texts are never listed.
const int LongestCandidate = 50;
// Kind passed to partOfSpeech for a chosen word that has no right part of speech.
const int KindDefault = 6;

// candidateAt only moves forward through these, so each stage runs at most once per list.
enum Stage { DictionaryStage = 0, ClauseStage = 1, KanaStage = 2, CompleteStage = 3 };

// A copy with the word's own kind, so that a remembered clause or sentence keeps its clauses.
QSharedPointer<KanjiWord> copyOf(const KanjiWord &word)
{
    // The sentence type is tested before the clause type; a plain KanjiWord is the fallback.
    if (const auto *sentence = dynamic_cast<const KanjiSentence *>(&word))
        return QSharedPointer<KanjiWord>(new KanjiSentence(*sentence));
    if (const auto *clause = dynamic_cast<const KanjiClause *>(&word))
        return QSharedPointer<KanjiWord>(new KanjiClause(*clause));
    return QSharedPointer<KanjiWord>(new KanjiWord(word));
}

// The typed characters (layer 0) behind the first length characters of the reading (layer 1). A letter
// candidate made of more would commit letters whose kana stay composing.
QString typedLettersOf(const ComposingText *text, int length)
{
    // For example, with か typed as ka and な typed as na, length 1 stops at the first segment and
    // joins layer 0 from 0 to that segment's last index. When the segments cover less than length,
    // all of layer 0 is returned.
    int covered = 0;
    for (const ComposingSegment &segment : text->segmentList(1)) {
        covered += segment.text.size();
        if (covered >= length)
            return text->joinSegments(0, 0, segment.last);
    }
    return text->layerString(0);
}

} // namespace

class KanjiEngineJAJPPrivate : public QObjectPrivate
{
    Q_DECLARE_PUBLIC(KanjiEngineJAJP)

public:
    // The dictionary is built from the images; clauseConverter, which borrows it, is declared
    // after it and so is destroyed first.
    explicit KanjiEngineJAJPPrivate(const KanjiImage *images)
        : dictionary(images)
    {
    }

    void init();
    void clearList();
    void addCandidate(const KanjiWord &word);
    QSharedPointer<KanjiWord> candidateAt(int index);

    int dictionaryType = 0;
    KanjiDictionary dictionary;
    QList<QSharedPointer<KanjiWord>> candidates;
    QSet<QString> seen; // the texts listed
    QString reading;
    QString typed;
    // Index of the next candidate that takeCandidate returns.
    int nextIndex = 0;
    int stage = DictionaryStage;
    QSharedPointer<KanjiWord> previousWord;
    KanjiClauseConverterJAJP clauseConverter;
    KanaConverter kanaConverter;
    // Set when the reading was cut to maximumLength; found words with another reading are then
    // skipped.
    bool exactMatch = false;
    // Set by prepareClauseCandidates so that the dictionary stage is skipped.
    bool singleClause = false;
    // Last result of convertClauses; the clause indexes of prepareClauseCandidates refer to it.
    QSharedPointer<KanjiSentence> convertedSentence;
};

void KanjiEngineJAJPPrivate::init()
{
    // Clears every slot and approximation before the converters read the dictionary.
    dictionary.clearDictionarySlots();
    dictionary.clearApproximations();
    clauseConverter.attachDictionary(&dictionary);
    kanaConverter.loadPartsOfSpeech(&dictionary);
}

void KanjiEngineJAJPPrivate::clearList()
{
    // exactMatch, previousWord and convertedSentence survive, so a clause list can follow
    // convertClauses.
    candidates.clear();
    seen.clear();
    reading.clear();
    typed.clear();
    nextIndex = 0;
    stage = DictionaryStage;
    singleClause = false;
}

// Lists a word once per text; clauses and sentences become plain words.
void KanjiEngineJAJPPrivate::addCandidate(const KanjiWord &word)
{
    // Deduplication spans all stages: a clause or kana form equal to a listed dictionary word is
    // dropped.
    if (word.candidate.isEmpty() || word.candidate.size() > LongestCandidate || seen.contains(word.candidate))
        return;
    candidates.append(QSharedPointer<KanjiWord>(new KanjiWord(word)));
    seen.insert(word.candidate);
}

QSharedPointer<KanjiWord> KanjiEngineJAJPPrivate::candidateAt(int index)
{
    // Stages fall through in one call. When the dictionary runs out while filling index, clause
    // and kana candidates are appended before returning, so the answer may come from a later
    // stage.
    if (stage == DictionaryStage) {
        if (dictionaryType == KanaOnlyDictionaryType) {
            stage = KanaStage;
        } else if (singleClause || candidates.size() >= MostDictionaryWords) {
            stage = ClauseStage;
        } else {
            // Fetches only until index is covered; a later call resumes fetching from the same
            // search.
            while (index >= candidates.size()) {
                const QSharedPointer<KanjiWord> word = dictionary.fetchFoundWord(0);
                if (!word) {
                    stage = ClauseStage;
                    break;
                }
                if (exactMatch && word->reading != reading)
                    continue;
                addCandidate(*word);
                if (candidates.size() >= MostDictionaryWords) {
                    stage = ClauseStage;
                    break;
                }
            }
        }
    }
    if (stage == ClauseStage) {
        for (const KanjiClause &clause : clauseConverter.clauseCandidates(reading))
            addCandidate(clause);
        stage = KanaStage;
    }
    if (stage == KanaStage) {
        for (const KanjiWord &word : kanaConverter.makeKanaCandidates(reading, typed))
            addCandidate(word);
        stage = CompleteStage;
    }
    // Null past the end of a complete list.
    return index >= 0 && index < candidates.size() ? candidates.at(index) : QSharedPointer<KanjiWord>();
}

KanjiEngineJAJP::KanjiEngineJAJP(QObject *parent)
    : KanjiEngineJAJP(nullptr, parent)
{
}

KanjiEngineJAJP::KanjiEngineJAJP(const KanjiImage *images, QObject *parent)
    : QObject(*new KanjiEngineJAJPPrivate(images), parent)
{
    Q_D(KanjiEngineJAJP);
    d->init();
}

KanjiEngineJAJP::~KanjiEngineJAJP() = default;

bool KanjiEngineJAJP::selectDictionaryType(int type)
{
    Q_D(KanjiEngineJAJP);
    d->dictionaryType = type;
    return true;
}

int KanjiEngineJAJP::predictWords(ComposingText *text, int minimumLength, int maximumLength)
{
    Q_UNUSED(minimumLength)
    Q_D(KanjiEngineJAJP);
    d->clearList();
    QString reading = text ? text->layerString(1) : QString();
    // For example, the reading きょうは with maximumLength 2 becomes きょ and is searched exactly; a
    // negative maximum or a shorter reading gives a prefix search of the whole reading.
    if (maximumLength < 0 || reading.size() < maximumLength) {
        d->exactMatch = false;
    } else {
        reading.truncate(maximumLength);
        d->exactMatch = true;
    }
    if (!reading.isEmpty()) {
        d->reading = reading;
        d->typed = typedLettersOf(text, reading.size());
    }

    KanjiDictionary &dictionary = d->dictionary;
    dictionary.clearDictionarySlots();
    // For the kana-only type all slots stay cleared and the approximations are kept.
    if (d->dictionaryType != KanaOnlyDictionaryType) {
        dictionary.clearApproximations();
        if (!reading.isEmpty()) {
            // Slot 1 is enabled only for readings of two or more units; slots 2 and 3 are enabled
            // even for an empty reading, which serves the next-word search.
            dictionary.setDictionarySlot(0, 100, 400);
            if (reading.size() > 1)
                dictionary.setDictionarySlot(1, 100, 400);
        }
        dictionary.setDictionarySlot(2, 245, 245);
        dictionary.setDictionarySlot(3, 100, 244);
        if (!reading.isEmpty())
            dictionary.setDictionarySlot(-1, 500, 500);
        dictionary.setDictionarySlot(-2, 600, 600);
    }
    dictionary.markInUse(true);
    if (!reading.isEmpty()) {
        dictionary.startSearch(d->exactMatch ? 0 : 1, 0, reading);
        // Returns 1 whatever the search found; the list fills only as takeCandidate is called.
        return 1;
    }
    // Without a reading, the last chosen word drives a next-word search; -1 when there is none.
    if (!d->previousWord)
        return -1;
    return dictionary.startLinkedSearch(2, 0, QString(), *d->previousWord);
}

QSharedPointer<KanjiWord> KanjiEngineJAJP::takeCandidate()
{
    Q_D(KanjiEngineJAJP);
    if (d->reading.isEmpty())
        return {};
    const QSharedPointer<KanjiWord> word = d->candidateAt(d->nextIndex);
    if (word)
        ++d->nextIndex;
    return word;
}

int KanjiEngineJAJP::convertClauses(ComposingText *text)
{
    Q_D(KanjiEngineJAJP);
    d->clearList();
    if (!text)
        return 0;
    const int cursor = text->cursorOf(1);
    QString input;
    QSharedPointer<KanjiClause> head;
    // With no cursor, the whole reading layer is converted. Otherwise the segments before the
    // cursor become one clause with its best candidate, and only the rest is split.
    if (cursor < 1) {
        input = text->layerString(1);
        if (input.isEmpty())
            return 0;
    } else {
        const QString headInput = text->joinSegments(1, 0, cursor - 1);
        const QList<KanjiClause> found = d->clauseConverter.clauseCandidates(headInput);
        // A head with no clause candidate ends the conversion with nothing written.
        if (found.isEmpty())
            return 0;
        head.reset(new KanjiClause(headInput, found.first()));
        input = text->joinSegments(1, cursor, text->segmentCount(1) - 1);
    }

    QSharedPointer<KanjiSentence> rest;
    if (!input.isEmpty())
        rest = d->clauseConverter.convertSentence(input);
    QSharedPointer<KanjiSentence> sentence;
    if (head)
        sentence.reset(rest ? new KanjiSentence(*head, *rest) : new KanjiSentence(*head));
    else
        sentence = rest;
    if (!sentence)
        return 0;

    QList<ComposingSegment> segments;
    int position = 0;
    // Positions count reading units: clauses きょう and は become segments 0 to 2 and 3 to 3.
    for (const KanjiClause &clause : qAsConst(sentence->clauses)) {
        const int length = clause.reading.size();
        segments.append(ComposingSegment(
            clause.candidate, position, position + length - 1, QSharedPointer<KanjiClause>(new KanjiClause(clause))));
        position += length;
    }
    // The cursor moves to the end of layer 2 so that every existing segment before it is replaced.
    text->placeCursor(2, text->segmentCount(2));
    text->replaceSegmentsBeforeCursor(2, segments, text->cursorOf(2));
    d->convertedSentence = sentence;
    // Returns 0 on every path; the result is seen only through the text and convertedSentence.
    return 0;
}

int KanjiEngineJAJP::prepareClauseCandidates(int clauseIndex)
{
    Q_D(KanjiEngineJAJP);
    d->clearList();
    if (!d->convertedSentence || clauseIndex < 0 || clauseIndex >= d->convertedSentence->clauses.size())
        return 0;
    const KanjiClause &clause = d->convertedSentence->clauses.at(clauseIndex);
    d->singleClause = true;
    d->reading = clause.reading;
    // The clause's current candidate serves as the typed text for the kana stage.
    d->typed = clause.candidate;
    // 1 when a clause was prepared; takeCandidate then lists clause and kana candidates for its
    // reading.
    return 1;
}

bool KanjiEngineJAJP::rememberChosenWord(KanjiWord &word)
{
    Q_D(KanjiEngineJAJP);
    // A right part of speech of 0 counts as unset and is replaced by the default kind's pair,
    // which changes the caller's word.
    if (word.partOfSpeech.right == 0)
        word.partOfSpeech = d->dictionary.partOfSpeech(KindDefault);
    if (word.isSentenceWord()) {
        const auto &sentence = static_cast<const KanjiSentence &>(word);
        if (sentence.clauses.isEmpty())
            return false;
        // Learning stores nothing, so the walk over the clauses ends after the first one.
        d->dictionary.storeLearnedWord(sentence.clauses.first(), d->previousWord);
        // The whole sentence, with its clauses, becomes the previous word.
        d->previousWord = copyOf(sentence);
        return false;
    }
    const int learned = d->dictionary.storeLearnedWord(word, d->previousWord);
    d->previousWord = copyOf(word);
    // Attaching again empties the converter's caches after a word is stored.
    d->clauseConverter.attachDictionary(&d->dictionary);
    // storeLearnedWord returns -1, so this result is false.
    return learned == 0;
}

void KanjiEngineJAJP::forgetPreviousWord()
{
    Q_D(KanjiEngineJAJP);
    d->previousWord.reset();
}

KanjiDictionary *KanjiEngineJAJP::dictionary()
{
    Q_D(KanjiEngineJAJP);
    return &d->dictionary;
}

QSharedPointer<const KanjiSentence> KanjiEngineJAJP::convertedSentence() const
{
    Q_D(const KanjiEngineJAJP);
    return d->convertedSentence;
}
