/*
 * Drives the Japanese input method through the shared input context with key strings, as the key
 * area sends them, and checks what reaches a focused recording line edit: its text and commits,
 * the last pre-edit text with its attributes, the candidate lists caught from showCandidateList,
 * and whether the engine keeps a previous word. initTestCase must run first. It shows and
 * activates the edit so that the edit becomes the focus object, then switches the keyboard form to
 * Japanese, which is what lets method() return a JapaneseInputMethod. Before each row, init resets
 * the method to mode 7, makes the engine forget its previous word and starts a fresh candidate
 * spy, so every row starts from nothing composed.
 */
#include "composingtext.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "japaneseinputmethod.h"
#include "kanjienginejajp.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "recordinglineedit.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>

#include <memory>

// The Japanese method on the built-in dictionaries, typing into a focused line edit through the input context:
// the reading and the clauses as pre-edit text with their colours, the candidate bar, commits, learning and keys
// passed on.
class TestJapaneseInputMethod : public QObject
{
    Q_OBJECT

private:
    JapaneseInputMethod *method() const
    {
        // The cast is repeated on each call, so this returns null whenever the current method is
        // not a JapaneseInputMethod; initTestCase checks it is not null once Japanese is chosen.
        return qobject_cast<JapaneseInputMethod *>(InputContext::instance()->currentInputMethod());
    }

    // Space-separated keys: "Space", "BS", "Enter", "Left", "Right", "F1" with their key codes, anything else one
    // character key (code 0) per character, as the key area sends them. The answer of the last key.
    bool type(const QString &keys)
    {
        bool answer = false;
        // SkipEmptyParts makes an empty string type nothing and return false, and lets doubled
        // spaces pass. For example, "k a Space" sends two character keys and then Qt::Key_Space.
        for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            static const QHash<QString, Qt::Key> named { { QStringLiteral("Space"), Qt::Key_Space },
                { QStringLiteral("BS"), Qt::Key_Backspace }, { QStringLiteral("Enter"), Qt::Key_Return },
                { QStringLiteral("Left"), Qt::Key_Left }, { QStringLiteral("Right"), Qt::Key_Right },
                { QStringLiteral("F1"), Qt::Key_F1 } };
            if (named.contains(token)) {
                // Named keys carry a single space as their text, as the key area's function keys
                // do, so the method sees the same event a real tap would give it.
                answer = method()->keyEvent(named.value(token), QStringLiteral(" "), Qt::NoModifier);
                continue;
            }
            // A token such as "gakkou" becomes six events with code 0, one per letter; each answer
            // overwrites the one before.
            for (QChar c : token)
                answer = method()->keyEvent(Qt::Key(0), QString(c), Qt::NoModifier);
        }
        // False when no key was sent at all.
        return answer;
    }

    // The pre-edit text the field shows: that of the last input-method event (a commit clears it).
    QString shownPreedit() const { return m_edit->events.isEmpty() ? QString() : m_edit->events.last().preedit; }

    // The last pre-edit's attributes: "R,G,B@start+length" for a black text on a background, "U@start+length" for
    // the underline, "C@position" for the cursor.
    QString shownFormats() const
    {
        // Returns an empty string when the last event has no pre-edit, so rows that end on a
        // commit expect an empty formats string.
        if (m_edit->events.isEmpty() || m_edit->events.last().preedit.isEmpty())
            return QString();
        QStringList parts;
        for (const QInputMethodEvent::Attribute &attribute : m_edit->events.last().attributes) {
            // The range suffix, for example "@0+2" for an attribute that starts at 0 and covers
            // two characters.
            const QString range = QStringLiteral("@%1+%2").arg(attribute.start).arg(attribute.length);
            if (attribute.type == QInputMethodEvent::Cursor) {
                // A cursor of length 1 prints as "C@2" and any other length adds "!", so every
                // expected string here also asserts a cursor of length 1.
                parts << QStringLiteral("C@%1").arg(attribute.start) + (attribute.length == 1 ? "" : "!");
            } else if (attribute.type == QInputMethodEvent::TextFormat) {
                const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
                // Background formats print their colour as R,G,B, with "!" added when the
                // foreground is not black; a background of 102,205,170 over the first two
                // characters prints "102,205,170@0+2".
                if (format.hasProperty(QTextFormat::BackgroundBrush)) {
                    const QColor c = format.background().color();
                    parts << QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()) + range
                            + (format.foreground().color() == Qt::black ? "" : "!");
                } else if (format.underlineStyle() == QTextCharFormat::SingleUnderline) {
                    // Text formats with neither a background nor a single underline are left out
                    // of the string.
                    parts << QLatin1String("U") + range;
                }
            }
        }
        // The parts keep the order of the event's attribute list, so the expected strings also
        // check that order.
        return parts.join(QLatin1Char(' '));
    }

    // Whether the engine keeps a previous word: only then does a prediction for an empty reading search.
    bool hasPreviousWord() const
    {
        ComposingText empty;
        // Any answer other than -1 counts as a kept previous word.
        return method()->engine()->predictWords(&empty, 0, -1) != -1;
    }

    void forgetPreviousWord()
    {
        // Space with nothing composed forgets it (and types a blank into the field).
        type(QStringLiteral("Space"));
        // Clearing the text and the events afterwards keeps the typed blank and its event out of
        // the row's expected text and out of shownPreedit.
        m_edit->clear();
        m_edit->clearEvents();
    }

    // Lives for the whole run, created before anything else in initTestCase.
    std::unique_ptr<TestEnvironment> m_env;
    // One edit is shared by all rows; init clears its text and recorded events through
    // forgetPreviousWord.
    std::unique_ptr<RecordingLineEdit> m_edit;
    // Recreated in each init, so its last entry is always a list shown during the current row.
    std::unique_ptr<QSignalSpy> m_lists;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        // Creates the input context before the edit exists, so the context is already there when
        // the edit gains focus and can report it as its focus object below.
        InputContext::instance();
        m_edit = std::make_unique<RecordingLineEdit>();
        m_edit->show();
        m_edit->activateWindow();
        // The focus check below holds only once the window is active, so it must wait first.
        QVERIFY(QTest::qWaitForWindowActive(m_edit.get()));
        QCOMPARE(InputContext::instance()->focusObject(), m_edit.get());
        // Choosing Japanese on the panel's keyboard form is what makes the current method a
        // JapaneseInputMethod; method() returns null before this.
        InputContext::instance()->inputPanel()->keyboardForm()->setLanguage(InputContext::Japanese);
        QVERIFY(method());
        // 7 is the starting mode; only the katakana rows switch to 8.
        QCOMPARE(method()->inputMode(), 7);
    }
    void init()
    {
        // Drops any composition a previous row left behind before the mode is set.
        method()->reset();
        // Restores mode 7, because the katakana rows leave the method in mode 8.
        method()->setInputMode(QString(), 7);
        // The password test changes the echo mode, and the rows that follow need a normal field to
        // compose.
        m_edit->setEchoMode(QLineEdit::Normal);
        // Runs before the spy is created, so the list shown for that Space is not recorded.
        forgetPreviousWord();
        m_lists = std::make_unique<QSignalSpy>(method(), &QAbstractInputMethod::showCandidateList);
    }

    void shouldComposeConvertAndCommit_data();
    void shouldComposeConvertAndCommit();
    void shouldKeepOnlyCommittedReadingsAsThePreviousWord_data();
    void shouldKeepOnlyCommittedReadingsAsThePreviousWord();
    void shouldPassKeysStraightIntoPasswordFields_data();
    void shouldPassKeysStraightIntoPasswordFields();
    void shouldConvertWithTheBuiltInDictionaries_data();
    void shouldConvertWithTheBuiltInDictionaries();
    void shouldPredictEverydayWords_data();
    void shouldPredictEverydayWords();
    void shouldReplaceOnlyTheMarkedPrefixWithACandidate_data();
    void shouldReplaceOnlyTheMarkedPrefixWithACandidate();
};

void TestJapaneseInputMethod::shouldComposeConvertAndCommit_data()
{
    QTest::addColumn<bool>("katakana");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("answer"); // of the last key
    QTest::addColumn<QString>("text"); // the field's text
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("preedit"); // shown at the end; "#n": candidate n of the last list
    QTest::addColumn<QString>("formats"); // see shownFormats; L stands for the pre-edit's length
    QTest::addColumn<QString>("offered"); // the end of the last candidate list; "" an empty list or none; "-" any

    // The expected end of the list for the one-kana reading typed as "k a": three kana forms,
    // three Latin cases and three full-width forms.
    const QString kana = QStringLiteral("か カ ｶ ka Ka KA ｋａ Ｋａ ＫＡ");
    QTest::newRow("k a") << false << "k a" << true << "" << QStringList() << "か"
                         << "U@0+1 C@1" << kana;
    // The first Space converts. The pre-edit shown afterwards must equal candidate 1 of the last
    // list, with the background and underline spanning its whole length.
    QTest::newRow("Space then Space") << false << "k a Space Space" << true << "" << QStringList() << "#1"
                                      << "136,136,255@0+L U@0+L C@L"
                                      << "-";
    // カキ (a word of the dictionaries) comes among the predictions, before the kana forms.
    QTest::newRow("Left once marks the reading") << false << "k a k i Left" << true << "" << QStringList() << "かき"
                                                 << "102,205,170@0+2 U@0+2 C@2"
                                                 << "かき ｶｷ kaki Kaki KAKI ｋａｋｉ Ｋａｋｉ ＫＡＫＩ";
    // A second Left narrows the marked part to the first kana: the two kana get different
    // backgrounds, the cursor sits at 1, and the list is the one for "か" alone.
    QTest::newRow("Left twice") << false << "k a k i Left Left" << true << "" << QStringList() << "かき"
                                << "102,205,170@0+1 240,255,255@1+1 U@0+2 C@1"
                                << "か カ ｶ ka Ka KA ｋａ Ｋａ ＫＡ";
    // Right at the end of the reading drops the marking, leaving a plain underline and the list
    // for the whole reading.
    QTest::newRow("Right at the end") << false << "k a k i Left Right" << true << "" << QStringList() << "かき"
                                      << "U@0+2 C@2"
                                      << "かき ｶｷ kaki Kaki KAKI ｋａｋｉ Ｋａｋｉ ＫＡＫＩ";
    QTest::newRow("Right while composing") << false << "k a Right" << true << "" << QStringList() << "か"
                                           << "U@0+1 C@1" << kana;
    // Enter commits the reading, leaving no pre-edit and an empty candidate list.
    QTest::newRow("Enter") << false << "k a Enter" << true << "か" << QStringList { "か" } << ""
                           << ""
                           << "";
    QTest::newRow("Backspace on one kana") << false << "k a BS" << true << "" << QStringList() << ""
                                           << ""
                                           << "";
    QTest::newRow("Backspace on two kana") << false << "k a k i BS" << true << "" << QStringList() << "か"
                                           << "U@0+1 C@1" << kana;
    QTest::newRow("Backspace leaves the conversion") << false << "k a Space BS" << true << "" << QStringList() << "か"
                                                     << "U@0+1 C@1" << kana;
    // With nothing composed, Space is passed on: the answer is false and the field gets a blank.
    QTest::newRow("Space with nothing") << false << "Space" << false << " " << QStringList() << ""
                                        << ""
                                        << "";
    QTest::newRow("Enter with nothing") << false << "Enter" << false << "" << QStringList() << ""
                                        << ""
                                        << "";
    // Thirty "1" keys fill the pre-edit with thirty full-width digits. The "2" after them is still
    // taken (answer true), but the pre-edit stays at thirty.
    QTest::newRow("30 segments and a key") << false << QString("1 ").repeated(30) + "2" << true << "" << QStringList()
                                           << QString("１").repeated(30) << "U@0+30 C@30"
                                           << "-";
    // In katakana mode each kana is committed as soon as it is complete: "k k a" commits ッ and
    // then カ, leaving nothing composing.
    QTest::newRow("katakana k k a") << true << "k k a" << true << "ッカ" << QStringList { "ッ", "カ" } << ""
                                    << ""
                                    << "";
    // A letter that has not yet made a kana stays as pre-edit, and no candidates are offered for
    // it.
    QTest::newRow("katakana trailing letter") << true << "k k" << true << "ッ" << QStringList { "ッ" } << "k"
                                              << "U@0+1 C@1"
                                              << "";
    // F1 is not taken (answer false), and the composition and its list stay as they were.
    QTest::newRow("a function key") << false << "k a F1" << false << "" << QStringList() << "か"
                                    << "U@0+1 C@1" << kana;
}

void TestJapaneseInputMethod::shouldComposeConvertAndCommit()
{
    QFETCH(bool, katakana);
    QFETCH(QString, keys);
    QFETCH(bool, answer);
    QFETCH(QString, text);
    QFETCH(QStringList, commits);
    QFETCH(QString, preedit);
    QFETCH(QString, formats);
    QFETCH(QString, offered);
    if (katakana)
        method()->setInputMode(QString(), 8);

    QCOMPARE(type(keys), answer);
    QCOMPARE(m_edit->text(), text);
    QCOMPARE(m_edit->commits(), commits);

    // An empty list when no list was shown since init.
    const QStringList last = m_lists->isEmpty() ? QStringList() : m_lists->last().at(0).toStringList();
    if (preedit.startsWith(QLatin1Char('#')))
        preedit = last.value(preedit.mid(1).toInt());
    QVERIFY(!preedit.isNull());
    QCOMPARE(shownPreedit(), preedit);
    // For a two-character pre-edit, "136,136,255@0+L U@0+L C@L" becomes "136,136,255@0+2 U@0+2
    // C@2".
    QCOMPARE(shownFormats(), QString(formats).replace(QLatin1Char('L'), QString::number(preedit.length())));
    if (offered.isEmpty()) {
        QVERIFY2(last.isEmpty(), qPrintable(last.join(QLatin1Char(' '))));
    } else if (offered != QLatin1String("-")) {
        // Each once, in this order, closing the list (a dictionary word may have taken a kana form's place).
        const QStringList tail = offered.split(QLatin1Char(' '));
        // Each expected candidate must appear exactly once and at a higher index than the one
        // before it; the last one must also close the list.
        int previous = -1;
        for (const QString &candidate : tail) {
            QVERIFY2(last.count(candidate) == 1, qPrintable(candidate + ": " + last.join(QLatin1Char(' '))));
            QVERIFY2(last.indexOf(candidate) > previous, qPrintable(candidate));
            previous = last.indexOf(candidate);
        }
        QCOMPARE(last.last(), tail.last());
    }
}

void TestJapaneseInputMethod::shouldKeepOnlyCommittedReadingsAsThePreviousWord_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("choice"); // a candidate chosen at the end, -1 none
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("learned");
    QTest::newRow("Enter") << "k a Enter" << -1 << false << true;
    QTest::newRow("reset") << "k a" << -1 << true << true;
    QTest::newRow("reset while converting") << "k a Space" << -1 << true << true;
    // Choosing a candidate straight from composition does not leave a previous word.
    QTest::newRow("candidate") << "k a" << 0 << false << false;
    // The word kept comes from the Enter commit; the choice after it does not remove it.
    QTest::newRow("candidate after Enter") << "k a Enter k a" << 1 << false << true;
    // Space with nothing composed forgets the word kept by Enter.
    QTest::newRow("Space with nothing after Enter") << "k a Enter Space" << -1 << false << false;
    QTest::newRow("nothing") << "" << -1 << true << false;
}

void TestJapaneseInputMethod::shouldKeepOnlyCommittedReadingsAsThePreviousWord()
{
    QFETCH(QString, keys);
    QFETCH(int, choice);
    QFETCH(bool, reset);
    QFETCH(bool, learned);
    type(keys);
    if (choice >= 0)
        method()->chooseCandidate(choice);
    if (reset)
        method()->reset();
    QCOMPARE(hasPreviousWord(), learned);
}

void TestJapaneseInputMethod::shouldPassKeysStraightIntoPasswordFields_data()
{
    QTest::addColumn<int>("echoMode");
    QTest::newRow("Password") << int(QLineEdit::Password);
    QTest::newRow("NoEcho") << int(QLineEdit::NoEcho);
    QTest::newRow("PasswordEchoOnEdit") << int(QLineEdit::PasswordEchoOnEdit);
}

void TestJapaneseInputMethod::shouldPassKeysStraightIntoPasswordFields()
{
    QFETCH(int, echoMode);

    // A composition left from a plain field goes with the first key, unlearned.
    type(QStringLiteral("k a"));
    // Only lists shown for the password keys are checked below.
    m_lists->clear();
    m_edit->setEchoMode(static_cast<QLineEdit::EchoMode>(echoMode));
    // Clearing the events here means the emptiness check below covers only the keys typed into the
    // password field.
    m_edit->clearEvents();

    // Every key is passed on, so Enter answers false. The field gets "k", "a" and a blank,
    // Backspace removes the blank, and "n" gives "kan".
    QVERIFY(!type(QStringLiteral("k a Space BS n Enter")));
    method()->chooseCandidate(0);
    method()->reset();
    QCOMPARE(m_edit->text(), QStringLiteral("kan"));
    QVERIFY(m_edit->events.isEmpty()); // no pre-edit text, no commit
    // Twelve recorded key events for six keys, two per key.
    QCOMPARE(m_edit->keyEvents.size(), 12);
    QVERIFY(!m_lists->isEmpty());
    // Every list shown while the password field has focus is empty.
    for (const QList<QVariant> &list : qAsConst(*m_lists))
        QVERIFY(list.at(0).toStringList().isEmpty());
    QVERIFY(!hasPreviousWord());

    // Back in a plain field composing works again.
    m_edit->setEchoMode(QLineEdit::Normal);
    type(QStringLiteral("k a"));
    QCOMPARE(shownPreedit(), QStringLiteral("か"));
}

void TestJapaneseInputMethod::shouldConvertWithTheBuiltInDictionaries_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("offered"); // among the first three candidates of the first clause
    QTest::newRow("がっこう") << "gakkou Space"
                              << "学校"
                              << "学校";
    QTest::newRow("わたしはがくせいです") << "watasihagakuseidesu Space"
                                          << "私は学生です"
                                          << "私は";
    // Left shortens the first clause and Right gives the length back, so the pre-edit ends as it
    // was after Space.
    QTest::newRow("first clause shortened and back") << "watasihagakuseidesu Space Left Right"
                                                     << "私は学生です"
                                                     << "私は";
}

void TestJapaneseInputMethod::shouldConvertWithTheBuiltInDictionaries()
{
    QFETCH(QString, keys);
    QFETCH(QString, preedit);
    QFETCH(QString, offered);
    type(keys);
    QCOMPARE(shownPreedit(), preedit);
    QVERIFY(!m_lists->isEmpty());
    const QStringList last = m_lists->last().at(0).toStringList();
    // The failure message shows the first ten candidates.
    QVERIFY2(last.mid(0, 3).contains(offered), qPrintable(last.mid(0, 10).join(QLatin1Char(' '))));

    // Enter commits the first clause and offers the next one's candidates.
    type(QStringLiteral("Enter"));
    QVERIFY(m_edit->text().startsWith(offered));
}

void TestJapaneseInputMethod::shouldPredictEverydayWords_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("word");
    // Each row types the romaji with no Space and expects the word among the first three
    // predictions.
    const char *words[][2] = { { "gakkou", "学校" }, { "densha", "電車" }, { "taberu", "食べる" },
        { "atarasii", "新しい" }, { "toukyou", "東京" }, { "nihonn", "日本" }, { "sensei", "先生" },
        { "tomodachi", "友達" }, { "kaisha", "会社" }, { "shigoto", "仕事" }, { "jikann", "時間" }, { "denwa", "電話" },
        { "kuruma", "車" }, { "kaimono", "買い物" }, { "eiga", "映画" }, { "sakana", "魚" }, { "tokei", "時計" },
        { "byouinn", "病院" }, { "kaigi", "会議" }, { "jitensha", "自転車" }, { "kazoku", "家族" },
        { "ongaku", "音楽" }, { "shinbunn", "新聞" }, { "benkyou", "勉強" }, { "ryouri", "料理" }, { "tenki", "天気" },
        { "yasai", "野菜" }, { "kodomo", "子供" }, { "neko", "猫" }, { "hikouki", "飛行機" } };
    // Rows are named by their romaji.
    for (const auto &word : words)
        QTest::newRow(word[0]) << QString::fromUtf8(word[0]) << QString::fromUtf8(word[1]);
}

void TestJapaneseInputMethod::shouldPredictEverydayWords()
{
    QFETCH(QString, keys);
    QFETCH(QString, word);
    type(keys);
    QVERIFY(!m_lists->isEmpty());
    const QStringList offered = m_lists->last().at(0).toStringList();
    QVERIFY2(offered.mid(0, 3).contains(word), qPrintable(offered.mid(0, 10).join(QLatin1Char(' '))));
    // Choosing the prediction commits the whole word, so no pre-edit is left.
    method()->chooseCandidate(offered.indexOf(word));
    QCOMPARE(m_edit->text(), word);
    QCOMPARE(shownPreedit(), QString());
}

void TestJapaneseInputMethod::shouldReplaceOnlyTheMarkedPrefixWithACandidate_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("preedit"); // what stays composing after the choice
    // Left twice marks only the first kana, so choosing one of its forms commits that form and
    // leaves き composing.
    QTest::newRow("letters as typed") << "k a k i Left Left"
                                      << "ka"
                                      << "き";
    QTest::newRow("letters in upper case") << "k a k i Left Left"
                                           << "KA"
                                           << "き";
    QTest::newRow("full-width letters") << "k a k i Left Left"
                                        << "ｋａ"
                                        << "き";
    // っ covers the first k of "kka" only.
    QTest::newRow("small tsu") << "k a k k a Left Left"
                               << "kak"
                               << "か";
    QTest::newRow("katakana") << "k a k i Left Left"
                              << "カ"
                              << "き";
}

void TestJapaneseInputMethod::shouldReplaceOnlyTheMarkedPrefixWithACandidate()
{
    QFETCH(QString, keys);
    QFETCH(QString, choice);
    QFETCH(QString, preedit);
    type(keys);
    // The list used is the one shown for the marked first kana.
    const QStringList offered = m_lists->last().at(0).toStringList();
    QVERIFY2(offered.contains(choice), qPrintable(offered.join(QLatin1Char(' '))));
    method()->chooseCandidate(offered.indexOf(choice));
    // The letters of the part still composing are neither committed nor lost.
    QCOMPARE(m_edit->text(), choice);
    QCOMPARE(shownPreedit(), preedit);
}

QTEST_MAIN(TestJapaneseInputMethod)
#include "tst_japaneseinputmethod.moc"
