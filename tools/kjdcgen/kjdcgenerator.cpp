/*
 * Turns IPAdic data into the eight images. Forms are expanded, contexts are numbered into
 * connection rules, and words are chosen for each slot. Each slot's words then go to the writer
 * that slot calls for: slot 2 becomes a record dictionary, slot 3 a word list with compressed
 * readings, and the others indexed dictionaries set up by indexedOptionsOf. The rules become image
 * 7. The first image that comes back empty stops the run with an error naming the slot and its
 * word count.
 */
#include "kjdcgenerator.h"

namespace kjdc {

namespace {

// Stores text in *error when one is given and returns false, so a caller can return the result
// directly.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Within generateDictionaries, slots 2 and 3 never get here, so slot 5 is the only one that falls
// through to the default type 0 with a character table.
IndexedOptions indexedOptionsOf(int slot)
{
    IndexedOptions options;
    switch (slot) {
    case 0:
    case 1:
        options.type = 4;
        options.storeReadings = true;
        break;
    case 4:
        options.type = 2;
        options.storeReadings = true;
        options.extraBit = true;
        break;
    case 6:
        options.type = 1;
        options.characterTable = false;
        break;
    default:
        options.type = 0;
        break;
    }
    return options;
}

bool generateDictionaries(const IpadicData &data, GeneratedDictionaries *out, QString *error, const SlotLimits &limits)
{
    const Expansion expansion = expandForms(data);
    const Numbering numbering = numberContexts(
        expansion.contexts, data.rules, [](const Context &c) { return independentPartOfSpeech(c.pos); },
        [](const Context &c) { return suffixPartOfSpeech(c.pos); });
    out->entries = data.entries.size();
    out->forms = expansion.forms.size();
    out->contexts = expansion.contexts.size();
    out->unconjugated = expansion.unconjugated;
    out->rules = numbering.rules;
    out->slotWords = selectSlotWords(data, expansion, numbering, limits);

    QString why;
    // Slot n's image lands at images[n], which leaves index 7 for the rule image.
    for (int slot = 0; slot < 7; ++slot) {
        const QVector<Word> &words = out->slotWords.words[slot];
        QByteArray image;
        if (slot == 2) {
            image = writeRecords(words, RecordOptions(), &why);
        } else if (slot == 3) {
            image = writeWordList(words, true, &why);
        } else {
            image = writeIndexed(words, indexedOptionsOf(slot), &why);
        }
        // Every writer returns an empty array on failure and leaves its reason in why.
        if (image.isEmpty())
            return fail(error,
                QStringLiteral("image of slot %1 (%2 words) not written: %3").arg(slot).arg(words.size()).arg(why));
        out->images[slot] = image;
    }
    out->images[RuleImageIndex] = writeRules(numbering.rules, &why);
    if (out->images[RuleImageIndex].isEmpty())
        return fail(error, QStringLiteral("rule image not written: %1").arg(why));
    return true;
}

bool generateDictionaries(
    const QString &ipadicFolder, const QString &addedWords, GeneratedDictionaries *out, QString *error)
{
    IpadicData data;
    if (!readIpadic(ipadicFolder, &data, error))
        return false;
    // An empty path skips the added words; a read failure leaves its reason in *error.
    if (!addedWords.isEmpty() && !readAddedWords(addedWords, &data, error))
        return false;
    return generateDictionaries(data, out, error);
}

bool generateDictionaries(const QString &ipadicFolder, GeneratedDictionaries *out, QString *error)
{
    return generateDictionaries(ipadicFolder, QString(), out, error);
}

} // namespace kjdc
