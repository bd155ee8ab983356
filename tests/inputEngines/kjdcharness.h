/*
 * Drives the dictionary search core from tests. The harness owns the core's working structures on
 * the heap and keeps every image, key and approximation string as a QByteArray, so the raw
 * pointers handed to the core stay valid. It also converts between QString and the core's
 * big-endian UTF-16. A test binds images with setSlot or setSlotRaw and setRules, optionally adds
 * approximations or a previous word, then calls start and collects the results with fetch as
 * KjdcFound records.
 */
#ifndef KJDCHARNESS_H
#define KJDCHARNESS_H

// Test helper: the search core's working memory, slots bound to fixture images, searches and fetched words as
// QStrings.

#include "dictionarysearchcore.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

// One fetched word with its texts decoded, its part-of-speech numbers unpacked and the slot it
// came from.
struct KjdcFound
{
    QString reading;
    QString candidate;
    int frequency = 0;
    int left = 0;
    int right = 0;
    // Stays -1 when the word's image pointer matches no bound slot.
    int slot = -1;
    quint16 tag = 0;
    FoundWord word;
};

class KjdcHarness
{
public:
    KjdcHarness()
        : context(new SearchContext())
        , condition(new SearchCondition())
        , set(new DictionarySet())
        , caches(new SearchCache[DscSlotCount]())
        , approximations(new ApproximationList())
    {
    }

    // Each UTF-16 code unit becomes two bytes, high byte first, followed by a two-byte zero
    // terminator: "か" (U+304B) gives 30 4B 00 00, and a character outside the BMP gives two units,
    // or four bytes.
    static QByteArray utf16be(const QString &text)
    {
        QByteArray out;
        for (QChar c : text) {
            out.append(char(c.unicode() >> 8));
            out.append(char(c.unicode() & 0xFF));
        }
        out.append(2, '\0');
        return out;
    }
    static QString fromUtf16be(const quint8 *text, int units)
    {
        QString out;
        // units counts code units, so 2*units bytes are read and no terminator is needed.
        for (int i = 0; i < units; ++i)
            out.append(QChar(ushort(text[2 * i] << 8 | text[2 * i + 1])));
        return out;
    }

    void setSlot(int slot, const QByteArray &image, int base, int high, bool withCache = true)
    {
        // The copy held in images keeps the bytes alive for the core until this slot is set again;
        // an empty image leaves the slot unbound with a null pointer.
        images[slot] = image;
        DictionarySlot &s = set->dictionaries[slot];
        s.image = image.isEmpty() ? nullptr : reinterpret_cast<const quint8 *>(images[slot].constData());
        s.baseFrequency = quint16(base);
        s.highFrequency = quint16(high);
        s.cache = withCache ? &caches[slot] : nullptr;
    }
    // An image the caller keeps alive (an exactly sized buffer, so that the sanitizers see every stray read).
    void setSlotRaw(int slot, const quint8 *image, int base, int high)
    {
        // Dropping the stored copy releases any earlier image of this slot; from now on the core
        // reads the caller's buffer.
        images[slot].clear();
        DictionarySlot &s = set->dictionaries[slot];
        s.image = image;
        s.baseFrequency = quint16(base);
        s.highFrequency = quint16(high);
        s.cache = &caches[slot];
    }
    void setRules(const QByteArray &image)
    {
        rules = image;
        set->rules = reinterpret_cast<const quint8 *>(rules.constData());
    }
    void addApproximation(const QString &source, const QString &replacement)
    {
        approximationTexts.append(utf16be(source));
        approximationTexts.append(utf16be(replacement));
        // n is the count before the increment, so the first pair goes to index 0.
        const int n = approximations->count++;
        // QByteArray keeps its data in place when the vector grows.
        approximations->source[n]
            = reinterpret_cast<const quint8 *>(approximationTexts[approximationTexts.size() - 2].constData());
        approximations->replacement[n] = reinterpret_cast<const quint8 *>(approximationTexts.last().constData());
    }
    // Only the count is reset; the old texts stay in approximationTexts and remain owned by the
    // harness.
    void clearApproximations() { approximations->count = 0; }

    qint32 start(
        int operation, int order, const QString &text, const QString &second = QString(), bool useApproximations = true)
    {
        // The keys are kept in members because the condition points into them until the next
        // start; an empty second string still gives a terminated, empty buffer.
        key = utf16be(text);
        secondString = utf16be(second);
        condition->operation = quint8(operation);
        condition->order = quint8(order);
        condition->set = set.get();
        condition->key = reinterpret_cast<const quint8 *>(key.constData());
        condition->secondString = reinterpret_cast<const quint8 *>(secondString.constData());
        // Passing false hides the approximations from this search without clearing them.
        condition->approximations = useApproximations ? approximations.get() : nullptr;
        // The context takes the slot table as it stands at this call, so slots changed since the
        // previous start take effect here.
        context->set = *set;
        return dscSearchWords(context.get(), condition.get());
    }

    // Sets the previous word from parts of speech, as the front does for a linked search.
    void setPrevious(int left, int right)
    {
        FoundWord word;
        dscInitFoundWord(&word);
        // The part-of-speech numbers sit above the low 7 bits, the same packing fetch undoes: left
        // 5 gives info1 640, right 2 gives info2 256.
        word.info1 = quint16(left << 7);
        word.info2 = quint16(right << 7);
        context->set = *set;
        dscSetPreviousWord(context.get(), &word);
    }

    int slotOf(const FoundWord &word) const
    {
        for (int i = 0; i < DscSlotCount; ++i) {
            // Unbound slots are skipped, so a null image never matches.
            if (set->dictionaries[i].image && set->dictionaries[i].image == word.location.image)
                return i;
        }
        return -1;
    }

    // Fetches up to max words; *error receives a negative result.
    QVector<KjdcFound> fetch(int max = 100000, qint32 *error = nullptr)
    {
        QVector<KjdcFound> out;
        for (int i = 0; i < max; ++i) {
            FoundWord word;
            // 1 means a word was produced; any other value stops the loop, and a negative one is
            // also stored through error when given; at most max words are taken.
            const qint32 r = dscNextWord(context.get(), condition.get(), &word);
            if (r < 0 && error)
                *error = r;
            if (r != 1)
                break;
            KjdcFound f;
            f.word = word;
            quint8 buffer[DscTextBytes];
            // The text functions return the number of UTF-16 units written; only a positive count
            // is decoded, otherwise the string stays empty.
            qint32 n = dscReadingText(context.get(), &word, buffer, sizeof(buffer));
            if (n > 0)
                f.reading = fromUtf16be(buffer, n);
            n = dscCandidateText(context.get(), &word, buffer, sizeof(buffer));
            if (n > 0)
                f.candidate = fromUtf16be(buffer, n);
            f.frequency = word.frequency;
            f.left = word.info1 >> 7;
            f.right = word.info2 >> 7;
            f.slot = slotOf(word);
            f.tag = word.kindTag;
            out.append(f);
        }
        return out;
    }

    std::unique_ptr<SearchContext> context;
    std::unique_ptr<SearchCondition> condition;
    std::unique_ptr<DictionarySet> set;
    std::unique_ptr<SearchCache[]> caches;
    std::unique_ptr<ApproximationList> approximations;
    // Copies of the slot images, the rules image, the current keys and the approximation strings,
    // kept here so the pointers given to the core stay valid.
    QByteArray images[DscSlotCount];
    QByteArray rules;
    QByteArray key, secondString;
    QVector<QByteArray> approximationTexts;
};

#endif // KJDCHARNESS_H
