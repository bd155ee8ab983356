#ifndef IPADICREADER_H
#define IPADICREADER_H

// Reads the ChaSen IPAdic folder (Debian's ipadic-common, UTF-8): the word files (*.dic), the conjugation forms
// (cforms.cha) and the connection rules (connect.cha). Readings come back in hiragana, one per alternative.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kjdc {

// One element of a Lisp-like IPAdic file: an atom or a list.
struct SNode
{
    QString atom;
    QVector<SNode> items;
    bool isList = false;
};

// Parses every top-level element of the text; false with *error set on unbalanced parentheses or quotes.
bool parseSExpressions(const QString &text, QVector<SNode> *nodes, QString *error = nullptr);

struct DicEntry
{
    QStringList pos; // for example 名詞 固有名詞 地域 一般
    QString conjugationType; // empty for a word that does not conjugate
    QString headword; // the word as written, in its base form
    QString reading; // katakana as stored, alternatives {A/B} still in it
    int cost = 3999; // lower = more frequent
};

struct FormEnding
{
    QString name; // 基本形, 連用形 ...
    QString surface; // ending as written ("" for *)
    QString reading; // ending's reading in katakana
};

// A pattern of a connection rule; an empty type, form or base matches anything.
struct ConnectionPattern
{
    QStringList pos; // a prefix of the part of speech, or 文頭 / 文末 alone
    QString type;
    QString form;
    QString base;
};

struct ConnectionRule
{
    ConnectionPattern before;
    ConnectionPattern after;
    int cost = 0; // lower = more usual
};

struct IpadicData
{
    QVector<DicEntry> entries;
    QMap<QString, QVector<FormEnding>> forms; // by conjugation type
    QVector<ConnectionRule> rules;
};

// Reads the folder's *.dic files (in name order), cforms.cha and connect.cha.
bool readIpadic(const QString &folder, IpadicData *data, QString *error = nullptr);

// The cost that every added word (printer's terms) gets: that of a common word.
enum { AddedWordCost = 2500 };
// Added words, one a line: reading (hiragana), the word as written, part of speech (IPAdic's names, separated by
// spaces), separated by tabs; '#' starts a comment line. Appended to *entries with AddedWordCost.
bool parseAddedWordsText(const QString &text, QVector<DicEntry> *entries, QString *error = nullptr);
bool readAddedWords(const QString &path, IpadicData *data, QString *error = nullptr);

// Word lines of a *.dic file appended to *entries.
bool parseDicText(const QString &text, QVector<DicEntry> *entries, QString *error = nullptr);
bool parseFormsText(const QString &text, QMap<QString, QVector<FormEnding>> *forms, QString *error = nullptr);
bool parseConnectionText(const QString &text, QVector<ConnectionRule> *rules, QString *error = nullptr);

// Katakana ァ..ン (and ヵ ヶ) lowered to hiragana; ヴ, ー and everything else unchanged.
QString katakanaToHiragana(const QString &text);
// One reading per alternative of every {A/B} group, in order, without repeats.
QStringList expandReadingAlternatives(const QString &reading);

} // namespace kjdc

#endif // IPADICREADER_H
