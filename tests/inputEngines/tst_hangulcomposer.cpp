/*
 * Checks how HangulComposer turns precomposed Hangul syllables into compatibility jamo and back.
 * Every syllable is split and then rebuilt twice: in one joinJamo call, and letter by letter the
 * way the input method types. The data rows fix how double medials and finals form, when they move
 * to the next syllable and when they stay apart. They also show that splitSyllables leaves
 * non-Hangul text alone, splits double medials and finals, and keeps a letter such as ㄲ that is a
 * single jamo.
 */
#include "hangulcomposer.h"

#include <QTest>

namespace {

QString text(std::initializer_list<char16_t> codes)
{
    QString result;
    for (char16_t code : codes)
        result += QChar(code);
    return result;
}

// Types letters one at a time as the Korean input method does: each joins with the character before it.
QString typeLetters(const QString &letters)
{
    // Only the last character of the field is rejoined with each new letter.
    QString field;
    for (QChar letter : letters) {
        const QString joined = HangulComposer::joinJamo(field.right(1) + letter);
        // The first letter has nothing to drop. After that, the last character is replaced by the
        // joined result, which may be one or two characters.
        field.chop(field.isEmpty() ? 0 : 1);
        field += joined;
    }
    return field;
}

} // namespace

class TestHangulComposer : public QObject
{
    Q_OBJECT

private slots:
    void shouldSplitEverySyllableAndTypeItBack()
    {
        // 0xAC00 through 0xD7A3 is the whole block of precomposed Hangul syllables.
        for (char16_t code = 0xAC00; code <= 0xD7A3; ++code) {
            const QString syllable(QChar { code });
            const QString letters = HangulComposer::splitSyllables(syllable);
            // 2 to 5 letters: an initial and a medial, with the medial and the final each possibly
            // in two.
            QVERIFY2(letters.size() >= 2 && letters.size() <= 5, qPrintable(syllable));
            for (QChar letter : letters)
                QVERIFY(HangulComposer::isCompatibilityJamo(letter));
            // The syllable must come back both when typed letter by letter and when joined in one
            // call.
            if (typeLetters(letters) != syllable || HangulComposer::joinJamo(letters) != syllable)
                QFAIL(qPrintable(QStringLiteral("U+%1 typed back as %2")
                                     .arg(int(code), 4, 16, QLatin1Char('0'))
                                     .arg(typeLetters(letters))));
        }
    }

    void shouldJoinLetters_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("joined");
        QTest::newRow("가") << text({ 0x3131, 0x314F }) << text({ 0xAC00 });
        QTest::newRow("각") << text({ 0x3131, 0x314F, 0x3131 }) << text({ 0xAC01 });
        QTest::newRow("double final ㄳ") << text({ 0x3131, 0x314F, 0x3131, 0x3145 }) << text({ 0xAC03 });
        // When a vowel follows, ㅅ leaves the double final to start the next syllable and ㄱ stays
        // behind as the final.
        QTest::newRow("second half of ㄳ moves on")
            << text({ 0x3131, 0x314F, 0x3131, 0x3145, 0x314F }) << text({ 0xAC01, 0xC0AC });
        QTest::newRow("double medial ㅘ") << text({ 0x3147, 0x3157, 0x314F }) << text({ 0xC640 });
        // ㅆ is a single final, so it moves to the next syllable whole.
        QTest::newRow("final ㅆ moves whole") << text({ 0x3147, 0x3163, 0x3146, 0x3153 }) << text({ 0xC774, 0xC368 });
        QTest::newRow("간 then a vowel") << text({ 0x3131, 0x314F, 0x3134, 0x314F }) << text({ 0xAC00, 0xB098 });
        // A vowel with no initial stays as it is.
        QTest::newRow("two vowels alone") << text({ 0x314F, 0x314F }) << text({ 0x314F, 0x314F });
        QTest::newRow("after a Latin letter")
            << QStringLiteral("a") + text({ 0x314F }) << QStringLiteral("a") + text({ 0x314F });
        // A syllable followed by a letter that cannot be a final stays as two characters.
        QTest::newRow("ㄸ cannot be a final") << text({ 0xAC00, 0x3138 }) << text({ 0xAC00, 0x3138 });
        QTest::newRow("no third final") << text({ 0xAC03, 0x3131 }) << text({ 0xAC03, 0x3131 });
        QTest::newRow("other text copied") << QStringLiteral("1 ") + text({ 0x3131 }) + QStringLiteral(".")
                                           << QStringLiteral("1 ") + text({ 0x3131 }) + QStringLiteral(".");
        // Empty input gives empty output.
        QTest::newRow("empty") << QString() << QString();
    }
    void shouldJoinLetters()
    {
        QFETCH(QString, letters);
        QFETCH(QString, joined);
        QCOMPARE(HangulComposer::joinJamo(letters), joined);
    }

    void shouldSplitCombinedLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::newRow("final ㅄ in two") << text({ 0xAC12 }) << text({ 0x3131, 0x314F, 0x3142, 0x3145 });
        QTest::newRow("final ㄲ stays one") << text({ 0xAC02 }) << text({ 0x3131, 0x314F, 0x3132 });
        QTest::newRow("medial ㅢ in two") << text({ 0xC758 }) << text({ 0x3147, 0x3161, 0x3163 });
        QTest::newRow("mixed") << QStringLiteral("a") + text({ 0xAC00, 0x3131 }) + QStringLiteral("!")
                               << QStringLiteral("a") + text({ 0x3131, 0x314F, 0x3131 }) + QStringLiteral("!");
    }
    void shouldSplitCombinedLetters()
    {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QCOMPARE(HangulComposer::splitSyllables(text), letters);
    }
};

QTEST_APPLESS_MAIN(TestHangulComposer)
#include "tst_hangulcomposer.moc"
