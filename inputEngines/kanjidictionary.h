#ifndef KANJIDICTIONARY_H
#define KANJIDICTIONARY_H

#include "kanjiword.h"
#include "partofspeechpair.h"

#include <QBitArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

struct KanjiImage;
class KanjiDictionaryPrivate;

// The Japanese engine's way into the dictionary search core: owns the core's whole working memory (allocated once
// with the object), binds the built-in dictionary images to slots 0 to 6 and the rule image, keeps the character
// approximations, converts keys and found words between QString and UTF-16BE and answers part-of-speech and
// connection queries. The engine owns one; the clause converter borrows it. Calling order: clear the slots, clear
// the approximations, set the wanted slots, optionally add approximations, start a search, fetch until null.
class KanjiDictionary : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(KanjiDictionary)

public:
    // Binds the eight built-in images (slots 0 to 6 and the rule image); each must pass the full image check once,
    // here, or stays unbound (a trace says which).
    explicit KanjiDictionary(QObject *parent = nullptr);
    // Binds the given eight images instead (index 0 to 6 the word images of slots 0 to 6, 7 the rule image), with
    // the same check; for tests with fixture images. The images must outlive the object.
    KanjiDictionary(const KanjiImage *images, QObject *parent = nullptr);
    ~KanjiDictionary() override;

    // Disables all 20 slots and forgets the previous key, so that the next search rebuilds every cache.
    void clearDictionarySlots();
    // Slots -1 and -2 are accepted and ignored (0). A slot below -2 or above 19, or a frequency outside -1 .. 1000,
    // gives -1030 and changes nothing. high < base or a negative frequency disables the slot; otherwise the slot
    // gets its image (none for 7 to 19), the two frequencies and its cache. 0 on success.
    int setDictionarySlot(int slot, int base, int high);
    // Empties the approximation list and forgets the previous key.
    void clearApproximations();
    // Appends one pair (source 1 code unit, replacement 1 to 3): -1034 for a bad length, -1290 when 200 pairs are
    // stored, else 0.
    int addApproximation(const QString &source, const QString &replacement);
    // Appends the pairs of a built-in table 0 .. 4: -1034 for another number, -1290 (nothing appended) when they
    // would exceed 200 pairs, else 0.
    int useApproximationTable(int table);
    // Operation 0 exact, 1 prefix, 2 next word; order 0 by frequency, 1 by reading. 1 found, 0 none, negative
    // error of the core; -1220 for bad arguments or an empty key; 0 without searching for a key over 50 code units.
    int startSearch(int operation, int order, const QString &key);
    // Hands previousWord to the core as the previous word (it stays there until the next linked search), then
    // searches as startSearch; for operation 2 the key may be empty.
    int startLinkedSearch(int operation, int order, const QString &key, const KanjiWord &previousWord);
    // The next found word of the last successful search, or null. readingLength > 0 skips words whose reading
    // has another length in code units.
    QSharedPointer<KanjiWord> fetchFoundWord(int readingLength = 0);
    // Kinds 0 .. 9 from the rule image's part-of-speech classes; another kind gives (-1042, -1043).
    PartOfSpeechPair partOfSpeech(int kind) const;
    // nL + 1 rows of nR + 1 bits: bit r of row l set when a word with left part of speech l may follow one with
    // right part of speech r; row 0 and bit 0 false. One empty row without a rule image.
    QList<QBitArray> connectionRows() const;
    // Learning is not offered: always -1, nothing is stored.
    int storeLearnedWord(const KanjiWord &word, const QSharedPointer<KanjiWord> &previousWord);
    // Does nothing; kept for the engine, which calls it before each search.
    void markInUse(bool inUse);

    // What a slot is bound to, for tests.
    struct SlotState
    {
        const void *image = nullptr;
        int base = 0;
        int high = 0;
    };
    SlotState slotState(int slot) const;
    // Number of stored approximation pairs, for tests.
    int approximationCount() const;
};

#endif // KANJIDICTIONARY_H
