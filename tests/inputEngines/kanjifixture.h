#ifndef KANJIFIXTURE_H
#define KANJIFIXTURE_H

#include "kanjiimages.h"
#include "kjdcwriter.h"

#include <QByteArray>
#include <QTest>
#include <QVector>

// Small Japanese dictionary images for the tests of the dictionary front, the clause converter and the engine,
// written with the image writer into the layouts of the built-in slots 0 to 6 and a rule image.
//
// Parts of speech (left / right numbers):
//   left 1 ends a sentence, 2 a single clause, 3 an inner clause; 4 書き, 5 nouns, 6 まし, 7 た, 8 は, 9 and 10 の
//   right 1 書き (joins まし), 2 nouns (end a clause, join は and の), 3 まし, 4 た, 5 は, 6 and 7 の
// Allowed: 書き→まし→た→end, noun→は→end, noun→end, noun→の, の→の, の→noun, の→end.
// Class fields: kind 6 (default) is the noun (5, 2); every kind reads distinct numbers where it can.
namespace kanjifixture {

enum Left {
    EndSentence = 1,
    EndSingle = 2,
    EndInner = 3,
    KakiLeft = 4,
    Noun = 5,
    MashiLeft = 6,
    TaLeft = 7,
    HaLeft = 8,
    NoLeftA = 9,
    NoLeftB = 10,
    LeftCount = 12
};
enum Right {
    KakiRight = 1,
    NounRight = 2,
    MashiRight = 3,
    TaRight = 4,
    HaRight = 5,
    NoRightA = 6,
    NoRightB = 7,
    RightCount = 9
};

inline kjdc::Word word(
    const QString &reading, const QString &candidate, int left, int right, int level, bool linked = false)
{
    kjdc::Word w;
    w.reading = reading;
    w.candidate = candidate;
    w.left = left;
    w.right = right;
    w.level = level;
    w.linked = linked;
    return w;
}

inline kjdc::Rules rules()
{
    kjdc::Rules r;
    r.leftCount = LeftCount;
    r.rightCount = RightCount;
    r.byRight = QVector<QBitArray>(RightCount, QBitArray(LeftCount));
    const auto allow = [&r](int right, std::initializer_list<int> lefts) {
        for (int left : lefts)
            r.byRight[right - 1].setBit(left - 1);
    };
    allow(KakiRight, { MashiLeft });
    allow(NounRight, { EndSentence, EndSingle, EndInner, HaLeft, NoLeftA, NoLeftB });
    allow(MashiRight, { TaLeft });
    allow(TaRight, { EndSentence, EndSingle, EndInner });
    allow(HaRight, { EndSentence, EndSingle, EndInner });
    allow(NoRightA, { EndSentence, EndSingle, EndInner, Noun, NoLeftA, NoLeftB });
    allow(NoRightB, { EndSentence, EndSingle, EndInner, NoLeftA, NoLeftB });
    const quint16 classes[17] = { 2, 0, 0, 8, 12, 9, 5, 2, 11, 3, 6, 4, 7, 8, 9, 1, 3 };
    std::copy(std::begin(classes), std::end(classes), std::begin(r.classes));
    return r;
}

// The eight images (slots 0 to 6, then the rules) and the KanjiImage views of them.
struct Images
{
    QByteArray data[KanjiImageCount];
    KanjiImage images[KanjiImageCount];

    // Points the views at the data (again after a change of the data).
    void bind()
    {
        for (int i = 0; i < KanjiImageCount; ++i)
            images[i] = { reinterpret_cast<const quint8 *>(data[i].constData()), quint32(data[i].size()) };
    }
};

inline QByteArray indexed(const QVector<kjdc::Word> &words, quint32 type, bool storeReadings, bool extraBit = false,
    bool characterTable = true, const QVector<int> &frequencyTable = {})
{
    kjdc::IndexedOptions options;
    options.type = type;
    options.storeReadings = storeReadings;
    options.extraBit = extraBit;
    options.characterTable = characterTable;
    options.frequencyTable = frequencyTable;
    QString error;
    const QByteArray image = kjdc::writeIndexed(words, options, &error);
    if (image.isEmpty())
        qWarning("fixture image not written: %s", qPrintable(error));
    return image;
}

// extraPrediction: more words for slot 0.
inline Images images(const QVector<kjdc::Word> &extraPrediction = {})
{
    Images result;
    QVector<kjdc::Word> prediction = { word(QStringLiteral("かい"), QStringLiteral("会"), Noun, NounRight, 60),
        word(QStringLiteral("かい"), QStringLiteral("貝"), Noun, NounRight, 50),
        word(QStringLiteral("かいしゃ"), QStringLiteral("会社"), Noun, NounRight, 55),
        word(QStringLiteral("かいぎ"), QStringLiteral("会議"), Noun, NounRight, 40),
        word(QStringLiteral("か"), QStringLiteral("蚊"), Noun, NounRight, 30),
        word(QStringLiteral("がっこう"), QStringLiteral("学校"), Noun, NounRight, 63),
        word(QStringLiteral("かき"), QStringLiteral("柿"), Noun, NounRight, 35),
        word(QStringLiteral("よし"), QStringLiteral("𠮷"), Noun, NounRight, 10) };
    prediction += extraPrediction;
    result.data[0] = indexed(prediction, 4, true);
    result.data[1] = indexed({ word(QStringLiteral("かいしゃいん"), QStringLiteral("会社員"), Noun, NounRight, 50),
                                 word(QStringLiteral("かいけい"), QStringLiteral("会計"), Noun, NounRight, 30) },
        4, true);
    QString error;
    result.data[2]
        = kjdc::writeRecords({ word(QStringLiteral("かいもの"), QStringLiteral("買い物"), Noun, NounRight, 0),
                                 word(QStringLiteral("わたし"), QStringLiteral("私"), Noun, NounRight, 0),
                                 word(QStringLiteral("は"), QStringLiteral("は"), HaLeft, HaRight, 0, true) },
            kjdc::RecordOptions(), &error);
    result.data[3]
        = kjdc::writeWordList({ word(QStringLiteral("かい"), QStringLiteral("回"), Noun, NounRight, 40),
                                  word(QStringLiteral("かな"), QStringLiteral("かな"), NoLeftA, NoRightA, 30) },
            true, &error);
    result.data[4] = indexed({ word(QStringLiteral("か"), QStringLiteral("火"), Noun, NounRight, 8),
                                 word(QStringLiteral("き"), QStringLiteral("木"), Noun, NounRight, 4) },
        2, false, true, true, { 0, 1, 4, 8 });
    result.data[5] = indexed({ word(QStringLiteral("かき"), QStringLiteral("書き"), KakiLeft, KakiRight, 63),
                                 word(QStringLiteral("かき"), QStringLiteral("柿"), Noun, NounRight, 40),
                                 word(QStringLiteral("がっこう"), QStringLiteral("学校"), Noun, NounRight, 63),
                                 word(QStringLiteral("がっこう"), QStringLiteral("学考"), Noun, NounRight, 63),
                                 word(QStringLiteral("わたし"), QStringLiteral("私"), Noun, NounRight, 63),
                                 word(QStringLiteral("がくせい"), QStringLiteral("学生"), Noun, NounRight, 63) },
        0, false);
    result.data[6] = indexed({ word(QStringLiteral("まし"), QStringLiteral("まし"), MashiLeft, MashiRight, 40),
                                 word(QStringLiteral("た"), QStringLiteral("た"), TaLeft, TaRight, 40),
                                 word(QStringLiteral("は"), QStringLiteral("は"), HaLeft, HaRight, 40),
                                 word(QStringLiteral("の"), QStringLiteral("の"), NoLeftA, NoRightA, 40),
                                 word(QStringLiteral("の"), QStringLiteral("の"), NoLeftB, NoRightB, 30) },
        1, false, false, false);
    result.data[KanjiRuleImage] = kjdc::writeRules(rules(), &error);
    for (const QByteArray &image : result.data) {
        if (image.isEmpty())
            qWarning("fixture image not written: %s", qPrintable(error));
    }
    result.bind();
    return result;
}

} // namespace kanjifixture

#endif // KANJIFIXTURE_H
