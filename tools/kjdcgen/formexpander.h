#ifndef FORMEXPANDER_H
#define FORMEXPANDER_H

// Expands IPAdic words into every conjugated form, one per reading alternative, and gives each form its
// connection context: part of speech, conjugation type, form, and the base word when a rule names it.

#include "ipadicreader.h"

namespace kjdc {

struct Context
{
    QStringList pos;
    QString type;
    QString form;
    QString base;
};

struct Form
{
    QString reading; // hiragana (may still hold characters the dictionaries refuse)
    QString candidate; // as written
    int entry = 0; // index into IpadicData::entries
    int context = 0; // index into Expansion::contexts
    bool baseForm = false; // 基本形, or a word that does not conjugate
    int alternative = 0; // which alternative of the entry's reading {A/B} (0 = the first)
};

struct Expansion
{
    QVector<Context> contexts; // in order of first use
    QVector<Form> forms;
    int unconjugated = 0; // conjugating words whose type or stem could not be found (left out)
};

Expansion expandForms(const IpadicData &data);

// The context's key: parts joined by tabs.
QString contextKey(const Context &context);

} // namespace kjdc

#endif // FORMEXPANDER_H
