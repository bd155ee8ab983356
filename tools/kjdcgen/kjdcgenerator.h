#ifndef KJDCGENERATOR_H
#define KJDCGENERATOR_H

// The whole generation: IPAdic folder → the seven word images and the rule image.

#include "slotselection.h"

#include <QByteArray>

namespace kjdc {

enum { RuleImageIndex = 7, ImageCount = 8 };

struct GeneratedDictionaries
{
    QByteArray images[ImageCount]; // 0..6 the word images of slots 0..6, 7 the rule image
    SlotWords slotWords;
    Rules rules;
    int entries = 0;
    int forms = 0;
    int contexts = 0;
    int unconjugated = 0;
};

// The image options of each slot.
IndexedOptions indexedOptionsOf(int slot);

bool generateDictionaries(const IpadicData &data, GeneratedDictionaries *out, QString *error = nullptr,
    const SlotLimits &limits = SlotLimits());
bool generateDictionaries(const QString &ipadicFolder, GeneratedDictionaries *out, QString *error = nullptr);
// The IPAdic folder and, when a path is given, the added words (readAddedWords).
bool generateDictionaries(const QString &ipadicFolder, const QString &addedWords, GeneratedDictionaries *out,
    QString *error = nullptr);

} // namespace kjdc

#endif // KJDCGENERATOR_H
