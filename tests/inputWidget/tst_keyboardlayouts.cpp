/*
 * Checks that KeyboardForm builds the right keys for every keyboard language mode. Each test makes
 * a fresh form, 1000 pixels wide unless resized, and calls setLanguage before reading anything. It
 * then drives the form only through its Shift and SymbolToggle function keys, reading back key
 * labels, alternates from viceText(), the "key" property and layout metrics. Small static helpers
 * flatten the form into strings so one QCOMPARE covers a whole layout. SymbolToggle must be
 * clicked before Shift can page through symbols, and clicking it again returns to the letters with
 * Shift acting as the case key.
 */
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "languagebtn.h"
#include "myvicetoolbutton.h"
#include "testenvironment.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

// The key layouts of every keyboard language, written from the layout tables: keys, rows and stretch factors,
// shifted texts, Space labels, symbol pages, alternates and the Chinese key codes.
class TestKeyboardLayouts : public QObject
{
    Q_OBJECT

private:
    // Concatenates every character key's label in keyButtons() order, top row first. Empty labels
    // vanish from the result, so this suits letter layouts, while symbol pages use keyTextList.
    static QString keyTexts(const KeyboardForm &form)
    {
        QString texts;
        for (const MyViceToolButton *key : form.keyButtons())
            texts += key->text();
        return texts;
    }

    // Keeps one entry per key, so blank keys on a symbol page stay visible as empty strings. A
    // page's list is always as long as the key count.
    static QStringList keyTextList(const KeyboardForm &form)
    {
        QStringList texts;
        for (const MyViceToolButton *key : form.keyButtons())
            texts << key->text();
        return texts;
    }

    // Names a row item by its role. Function keys are matched by identity against functionKey()
    // first, so they are named by role whatever their class. The language button becomes
    // "Language" and any other MyViceToolButton a plain "key". Anything else becomes "?", which
    // makes the row comparison fail visibly.
    static QString nameOf(const KeyboardForm &form, const QWidget *widget)
    {
        using Key = KeyboardForm::FunctionKey;
        const std::pair<Key, const char *> names[] = { { Key::Backspace, "Backspace" }, { Key::Enter, "Enter" },
            { Key::Shift, "Shift" }, { Key::SymbolToggle, "SymbolToggle" }, { Key::Space, "Space" }, { Key::T, "T" },
            { Key::Hide, "Hide" } };
        for (const auto &entry : names)
            if (form.functionKey(entry.first) == widget)
                return QLatin1String(entry.second);
        if (widget == form.languageButton())
            return QStringLiteral("Language");
        return qobject_cast<const MyViceToolButton *>(widget) ? QStringLiteral("key") : QStringLiteral("?");
    }

    // Each row as "10 key 1, Backspace 2": runs of character keys with their stretch, spacers, function keys.
    static QStringList rowShapes(const KeyboardForm &form)
    {
        // Returns one string per row of the form's top-level layout, in order from the top.
        QStringList shapes;
        QLayout *rows = form.layout();
        for (int r = 0; r < rows->count(); ++r) {
            auto *row = qobject_cast<QBoxLayout *>(rows->itemAt(r)->layout());
            // A row that is not a box layout ends the walk with a single error entry. The
            // comparison then fails and prints which row was wrong instead of the test crashing on
            // a null pointer.
            if (!row)
                return { QStringLiteral("row %1 is not a box layout").arg(r) };
            QStringList parts;
            // run counts adjacent character keys that share one stretch, and runStretch holds that
            // stretch. runStretch is read only while run is non-zero.
            int run = 0;
            int runStretch = 0;
            // Writes the pending run as "N key S" and resets the count. An empty run writes
            // nothing, so flushing twice is harmless.
            const auto endRun = [&] {
                if (run)
                    parts << QStringLiteral("%1 key %2").arg(run).arg(runStretch);
                run = 0;
            };
            // For the first English row, keys 0 to 9 at stretch 1 grow the run to 10. Backspace at
            // index 10 then flushes "10 key 1" and adds "Backspace 2", giving "10 key 1, Backspace
            // 2".
            for (int i = 0; i < row->count(); ++i) {
                QLayoutItem *item = row->itemAt(i);
                const int stretch = row->stretch(i);
                // Spacers carry no widget, so they are recognised before nameOf is asked.
                const QString name = item->spacerItem() ? QStringLiteral("spacer") : nameOf(form, item->widget());
                // A key joins the current run when it is the first of a run or has the same
                // stretch as the run.
                if (name == QLatin1String("key") && (run == 0 || runStretch == stretch)) {
                    ++run;
                    runStretch = stretch;
                    continue;
                }
                // Any other item closes the current run first, so runs and named items appear in
                // their layout order.
                endRun();
                // A key with a different stretch starts a fresh run of one. One key at stretch 1
                // followed by nine at stretch 2 reads "1 key 1, 9 key 2".
                if (name == QLatin1String("key")) {
                    run = 1;
                    runStretch = stretch;
                } else {
                    // Spacers and function keys are written one entry each, with their own
                    // stretch.
                    parts << QStringLiteral("%1 %2").arg(name).arg(stretch);
                }
            }
            // Flushes a run that ends the row, as in "Shift 1, 10 key 1".
            endRun();
            shapes << parts.join(QStringLiteral(", "));
        }
        return shapes;
    }

    // Created once in initTestCase and shared by every test.
    std::unique_ptr<TestEnvironment> m_env;

private slots:
    // Resources are registered once for all tests. No signal spies are used here, and no meta
    // types are registered.
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
    }

    void shouldBuildEveryLanguagesKeys_data();
    void shouldBuildEveryLanguagesKeys();
    void shouldAttachAlternatesAndUpperCaseThemWithShift_data();
    void shouldAttachAlternatesAndUpperCaseThemWithShift();
    void shouldFillSymbolPagesAndWrap_data();
    void shouldFillSymbolPagesAndWrap();
    void shouldKeepChineseKeyCodesOnSymbolPagesAndIgnoreShift();
    void shouldLeaveBackspaceWidthToTheLastBuildOnZhuyin();
};

// Columns are the mode number, key count, row shapes, labels before and after one Shift click,
// Space label, total symbols, symbol pages, and Backspace's minimum width on the 1000-pixel form.
void TestKeyboardLayouts::shouldBuildEveryLanguagesKeys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shiftedKeys");
    QTest::addColumn<QString>("spaceLabel");
    QTest::addColumn<int>("symbolCount");
    QTest::addColumn<int>("symbolPages");
    QTest::addColumn<int>("backspaceWidth");

    // The common 29-key shape is 10 + 9 + 10 character keys, with the middle row at stretch 2
    // between a spacer and Enter. 94 symbols over 29 keys need 4 pages, since 3 × 29 = 87 falls
    // short.
    QTest::newRow("0 English") << 0 << 29
                               << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                      "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                               << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("English(UK)") << 94
                               << 4 << 150;
    // Chinese keeps its labels unchanged under Shift, so both label strings are equal. Its last
    // three keys carry different punctuation from the English ",.?".
    QTest::newRow("1 Chinese") << 1 << 29
                               << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                      "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("qwertyuiopasdfghjklzxcvbnm\uFF0C\u3002\uFF1F")
                               << QStringLiteral("qwertyuiopasdfghjklzxcvbnm\uFF0C\u3002\uFF1F")
                               << QStringLiteral("\u7B80\u4F53\u4E2D\u6587") << 94 << 4 << 150;
    // Modes 0, 2, 14 and 23 all build this same English layout, label and symbol set.
    QTest::newRow("2 English") << 2 << 29
                               << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                      "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                               << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("English(UK)") << 94
                               << 4 << 150;
    QTest::newRow("3 German") << 3 << 29
                              << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                     "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                              << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                              << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("Deutsche") << 94
                              << 4 << 150;
    QTest::newRow("4 Portuguese") << 4 << 29
                                  << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                         "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                  << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                                  << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("Portugu\u00EAs")
                                  << 94 << 4 << 150;
    QTest::newRow("5 Italian") << 5 << 29
                               << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                      "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                               << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("Italiano") << 94
                               << 4 << 150;
    // Spanish adds one letter before ",." and drops "?", so the count stays at 29.
    QTest::newRow("6 Spanish") << 6 << 29
                               << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                      "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("qwertyuiopasdfghjklzxcvbnm\u00F1,.")
                               << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM\u00D1,.") << QStringLiteral("Espa\u00F1ol")
                               << 94 << 4 << 150;
    QTest::newRow("7 Dutch") << 7 << 29
                             << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                    "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                             << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                             << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("Nederlands") << 94
                             << 4 << 150;
    // Russian uses three rows of 11 for 33 keys, so 94 symbols fit in 3 pages with 99 places. Its
    // Backspace is 135 rather than 150.
    QTest::newRow("8 Russian")
        << 8 << 33
        << QStringList { "11 key 1, Backspace 2", "spacer 1, 11 key 2, Enter 3", "Shift 1, 11 key 1",
               "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral(
               "\u0439\u0446\u0443\u043A\u0435\u043D\u0433\u0448\u0449\u0437\u0445\u0444\u044B\u0432\u0430\u043F\u0440"
               "\u043E\u043B\u0434\u0436\u044D\u044F\u0447\u0441\u043C\u0438\u0442\u044C\u0431\u044E,.")
        << QStringLiteral(
               "\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417\u0425\u0424\u042B\u0412\u0410\u041F\u0420"
               "\u041E\u041B\u0414\u0416\u042D\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E,.")
        << QStringLiteral("P\u0443\u0441\u0441\u043A\u0438\u0439") << 94 << 3 << 135;
    // Arabic labels have no case, so Shift leaves them as they are. Its symbol list holds 97
    // entries over 3 pages of 33.
    QTest::newRow("9 Arabic")
        << 9 << 33
        << QStringList { "11 key 1, Backspace 2", "spacer 1, 11 key 2, Enter 3", "Shift 1, 11 key 1",
               "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral(
               "\u0636\u0635\u062B\u0642\u0641\u063A\u0639\u0647\u062E\u062D\u062C\u0634\u0633\u064A\u0628\u0644\u0627"
               "\u062A\u0646\u0645\u0643\u0637\u0630\u0621\u0624\u0631\u0649\u0629\u0648\u0632\u0638\u062F\u060C")
        << QStringLiteral(
               "\u0636\u0635\u062B\u0642\u0641\u063A\u0639\u0647\u062E\u062D\u062C\u0634\u0633\u064A\u0628\u0644\u0627"
               "\u062A\u0646\u0645\u0643\u0637\u0630\u0621\u0624\u0631\u0649\u0629\u0648\u0632\u0638\u062F\u060C")
        << QStringLiteral("\u0639\u0631\u0628\u064A") << 97 << 3 << 135;
    // French follows the AZERTY order in the same 29-key shape.
    QTest::newRow("10 French") << 10 << 29
                               << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                      "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("azertyuiopqsdfghjklmwxcvbn,.?")
                               << QStringLiteral("AZERTYUIOPQSDFGHJKLMWXCVBN,.?") << QStringLiteral("Fran\u00E7ais")
                               << 94 << 4 << 150;
    // Thai has five rows, with a third letter row of 11 between two spacers, for 11 + 11 + 11 + 10
    // = 43 keys. 94 symbols therefore need 3 pages. Some of its shifted labels are spaces.
    QTest::newRow("11 Thai")
        << 11 << 43
        << QStringList { "11 key 1, Backspace 2", "spacer 1, 11 key 2, Enter 3", "spacer 1, 11 key 2, spacer 1",
               "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral("\u0E46\u0E45\u0E20\u0E16\u0E38\u0E36\u0E04\u0E15\u0E08\u0E02\u0E0A\u0E44\u0E33\u0E1E\u0E30"
                          "\u0E31\u0E35\u0E23\u0E19\u0E22\u0E1A\u0E25\u0E1F\u0E2B\u0E01\u0E14\u0E40\u0E49\u0E48\u0E32"
                          "\u0E2A\u0E27\u0E07\u0E1C\u0E1B\u0E41\u0E2D\u0E34\u0E37\u0E17\u0E21\u0E43\u0E1D")
        << QStringLiteral("\u0E51\u0E52\u0E53\u0E54\u0E39 "
                          "\u0E55\u0E56\u0E57\u0E58\u0E59\u0E3F\u0E0E\u0E11\u0E18\u3002\u0E4A\u0E13\u0E2F\u0E0D\u0E10 "
                          "\u0E24\u0E06\u0E0F\u0E42\u0E0C\u0E47\u0E4B\u0E29\u0E28\u0E0B   \u0E09\u0E2E\u0E3A\u0E4C "
                          "\u0E12\u0E2C\u0E26")
        << QStringLiteral("\u0E44\u0E17\u0E22") << 94 << 3 << 150;
    // In Korean, Shift changes only the first five labels, and the rest stay as they are.
    QTest::newRow("12 Korean")
        << 12 << 29
        << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3", "Shift 1, 10 key 1",
               "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral("\u3142\u3148\u3137\u3131\u3145\u315B\u3155\u3151\u3150\u3154\u3141\u3134\u3147\u3139\u314E"
                          "\u3157\u3153\u314F\u3163\u314B\u314C\u314A\u314D\u3160\u315C\u3161,.'")
        << QStringLiteral("\u3143\u3149\u3138\u3132\u3146\u315B\u3155\u3151\u3150\u3154\u3141\u3134\u3147\u3139\u314E"
                          "\u3157\u3153\u314F\u3163\u314B\u314C\u314A\u314D\u3160\u315C\u3161,.'")
        << QStringLiteral("\uD55C\uAD6D\uC5B4") << 94 << 4 << 150;
    // Under Shift, Greek keys 0 and 11 both read U+03A3, since U+03C2 and U+03C3 share that upper
    // case.
    QTest::newRow("13 Greek")
        << 13 << 29
        << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3", "Shift 1, 10 key 1",
               "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral("\u03C2\u03B5\u03C1\u03C4\u03C8\u03C5\u03B8\u03B9\u03BF\u03C0\u03B1\u03C3\u03B4\u03C6\u03B3"
                          "\u03B7\u03BE\u03BA\u03BB\u03B6\u03C7\u03C8\u03C9\u03B2\u03BD\u03BC,.?")
        << QStringLiteral("\u03A3\u0395\u03A1\u03A4\u03A8\u03A5\u0398\u0399\u039F\u03A0\u0391\u03A3\u0394\u03A6\u0393"
                          "\u0397\u039E\u039A\u039B\u0396\u03A7\u03A8\u03A9\u0392\u039D\u039C,.?")
        << QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC") << 94 << 4 << 150;
    QTest::newRow("14 English") << 14 << 29
                                << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                       "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                                << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("English(UK)")
                                << 94 << 4 << 150;
    // Zhuyin has 11 + 10 + 10 + 10 = 41 keys, with the third row indented by a spacer of stretch
    // 2. Shift leaves its labels unchanged. The 150 here is the width left from before the Zhuyin
    // build, which sets none of its own.
    QTest::newRow("15 Zhuyin")
        << 15 << 41
        << QStringList { "11 key 1, Backspace 2", "spacer 1, 10 key 2, Enter 3", "spacer 2, 10 key 2",
               "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral("\u3105\u3109\u02C7\u02CB\u3113\u02CA\u02D9\u311A\u311E\u3122\u3126\u3106\u310A\u310D\u3110"
                          "\u3114\u3117\u3127\u311B\u311F\u3123\u3107\u310B\u310E\u3111\u3115\u3118\u3128\u311C\u3120"
                          "\u3124\u3108\u310C\u310F\u3112\u3116\u3119\u3129\u311D\u3121\u3125")
        << QStringLiteral("\u3105\u3109\u02C7\u02CB\u3113\u02CA\u02D9\u311A\u311E\u3122\u3126\u3106\u310A\u310D\u3110"
                          "\u3114\u3117\u3127\u311B\u311F\u3123\u3107\u310B\u310E\u3111\u3115\u3118\u3128\u311C\u3120"
                          "\u3124\u3108\u310C\u310F\u3112\u3116\u3119\u3129\u311D\u3121\u3125")
        << QStringLiteral("\u6CE8\u97F3") << 94 << 3 << 150;
    QTest::newRow("16 Vietnamese") << 16 << 29
                                   << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                          "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                   << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                                   << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?")
                                   << QStringLiteral("Ti\u1EBFng Vi\u1EC7t") << 94 << 4 << 150;
    // Persian has 12 + 11 + 10 = 33 keys and 89 symbols. Shift swaps in a different set of marks
    // and letters, some of them spaces, and Backspace is 135.
    QTest::newRow("17 Persian")
        << 17 << 33
        << QStringList { "12 key 1, Backspace 2", "spacer 1, 11 key 2, Enter 3", "Shift 1, 10 key 1",
               "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral(
               "\u0636\u0635\u062B\u0642\u0641\u063A\u0639\u0647\u062E\u062D\u062C\u0686\u0634\u0633\u06CC\u0628\u0644"
               "\u0627\u062A\u0646\u0645\u06A9\u06AF\u0638\u0637\u0632\u0631\u0630\u062F\u067E\u0648\u060C.")
        << QStringLiteral("\u0652\u064C\u064D\u064B\u064F\u0650\u064E\u0651     \u064F\u064A\u0625\u0623\u0622\u0629   "
                          " \u0643\u0653\u0698\u0670\u0621  \u0624\u060C.")
        << QStringLiteral("\u0641\u0627\u0631\u0633\u06CC") << 89 << 3 << 135;
    // Turkish has 12 + 11 + 11 = 34 keys. Shift upper-cases without Turkish rules, so both the
    // dotless U+0131 and i become a plain I.
    QTest::newRow("18 Turkey") << 18 << 34
                               << QStringList { "12 key 1, Backspace 2", "spacer 1, 11 key 2, Enter 3",
                                      "Shift 1, 11 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                               << QStringLiteral("qwertyu\u0131op\u011F\u00FCasdfghjkl\u015Fizxcvbnm\u00F6\u00E7,.")
                               << QStringLiteral("QWERTYUIOP\u011E\u00DCASDFGHJKL\u015EIZXCVBNM\u00D6\u00C7,.")
                               << QStringLiteral("T\u00FCrkiye") << 94 << 3 << 150;
    // Hungarian uses the QWERTZ order, with y in the bottom row.
    QTest::newRow("19 Hungarian") << 19 << 29
                                  << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                         "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                  << QStringLiteral("qwertzuiopasdfghjklyxcvbnm,.?")
                                  << QStringLiteral("QWERTZUIOPASDFGHJKLYXCVBNM,.?") << QStringLiteral("Magyar") << 94
                                  << 4 << 150;
    // Mongolian has 12 + 12 + 9 = 33 keys, and its bottom letter row is the shortest.
    QTest::newRow("20 Mongolian")
        << 20 << 33
        << QStringList { "12 key 1, Backspace 2", "spacer 1, 12 key 2, Enter 3", "Shift 1, 9 key 1",
               "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
        << QStringLiteral(
               "\u0444\u0446\u0443\u0436\u044D\u043D\u0433\u0448\u04AF\u0437\u043A\u0435\u0439\u044B\u0431\u04E9\u0430"
               "\u0445\u0440\u043E\u043B\u0434\u043F\u044E\u044F\u0447\u0451\u0441\u043C\u0438\u0442\u044C\u0432")
        << QStringLiteral(
               "\u0424\u0426\u0423\u0416\u042D\u041D\u0413\u0428\u04AE\u0417\u041A\u0415\u0419\u042B\u0411\u04E8\u0410"
               "\u0425\u0420\u041E\u041B\u0414\u041F\u042E\u042F\u0427\u0401\u0421\u041C\u0418\u0422\u042C\u0412")
        << QStringLiteral("\u041C\u043E\u043D\u0433\u043E\u043B") << 94 << 3 << 150;
    QTest::newRow("21 Japanese") << 21 << 29
                                 << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                        "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                 << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                                 << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?")
                                 << QStringLiteral("\u65E5\u672C\u8A9E") << 94 << 4 << 150;
    // Swedish has 11 + 11 + 10 = 32 keys. 94 symbols over 3 pages of 32 (96 places) leave 2 blank
    // keys on the last page.
    QTest::newRow("22 Swedish") << 22 << 32
                                << QStringList { "11 key 1, Backspace 2", "spacer 1, 11 key 2, Enter 3",
                                       "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                << QStringLiteral("qwertyuiop\u00E5asdfghjkl\u00F6\u00E4zxcvbnm,.-")
                                << QStringLiteral("QWERTYUIOP\u00C5ASDFGHJKL\u00D6\u00C4ZXCVBNM,.-")
                                << QStringLiteral("Svenska") << 94 << 3 << 150;
    QTest::newRow("23 English") << 23 << 29
                                << QStringList { "10 key 1, Backspace 2", "spacer 1, 9 key 2, Enter 3",
                                       "Shift 1, 10 key 1", "SymbolToggle 2, Language 1, Space 14, T 1, Hide 2" }
                                << QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?")
                                << QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM,.?") << QStringLiteral("English(UK)")
                                << 94 << 4 << 150;
}

void TestKeyboardLayouts::shouldBuildEveryLanguagesKeys()
{
    QFETCH(int, mode);
    QFETCH(int, keyCount);
    QFETCH(QStringList, rows);
    QFETCH(QString, keys);
    QFETCH(QString, shiftedKeys);
    QFETCH(QString, spaceLabel);
    QFETCH(int, symbolCount);
    QFETCH(int, symbolPages);
    QFETCH(int, backspaceWidth);

    KeyboardForm form;
    // Every width in the table holds for this 1000-pixel form. An 800-pixel form gives other
    // values, as the last test shows.
    QCOMPARE(form.width(), 1000);
    form.setLanguage(mode);

    QCOMPARE(form.keyButtons().size(), keyCount);
    QCOMPARE(rowShapes(form), rows);
    // Every row takes stretch 1 in the outer layout, 10 pixels of spacing and 2-pixel margins. The
    // static_cast is reached only after rowShapes found box layouts, since a failed QCOMPARE
    // returns from the test.
    for (int r = 0; r < form.layout()->count(); ++r) {
        auto *row = static_cast<QBoxLayout *>(form.layout()->itemAt(r)->layout());
        QCOMPARE(static_cast<QBoxLayout *>(form.layout())->stretch(r), 1);
        QCOMPARE(row->spacing(), 10);
        QCOMPARE(row->contentsMargins(), QMargins(2, 2, 2, 2));
    }
    QCOMPARE(keyTexts(form), keys);
    QCOMPARE(form.functionKey(KeyboardForm::FunctionKey::Space)->text(), spaceLabel);
    // In every mode, Shift shows a single private-use code point rather than a letter.
    QCOMPARE(form.functionKey(KeyboardForm::FunctionKey::Shift)->text(), QString(QChar(0xF062)));
    QCOMPARE(form.functionKey(KeyboardForm::FunctionKey::Backspace)->minimumWidth(), backspaceWidth);
    // symbolPageCount is known before the symbols are opened, and the Shift label below must agree
    // with it.
    QCOMPARE(form.symbolPageCount(), symbolPages);

    // Only the Chinese keys carry a key code: the letter's upper-case code, Key_Context1 on the three last.
    for (int i = 0; i < keyCount; ++i) {
        // Key codes live in a dynamic "key" property, and an invalid QVariant means the key has
        // none. For example, Chinese key 0, labelled q, carries 0x51, the code of Q.
        const QVariant code = form.keyButtons().at(i)->property("key");
        if (mode != InputContext::Chinese)
            QVERIFY2(!code.isValid(), qPrintable(QString::number(i)));
        else if (i < 26)
            QCOMPARE(code.toInt(), int(keys.at(i).toUpper().unicode()));
        else
            QCOMPARE(code.toInt(), 0x01100000);
    }

    // The symbol list: its page count and the entries the pages show, up to the last one.
    form.functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();
    QCOMPARE(form.functionKey(KeyboardForm::FunctionKey::Shift)->text(), QStringLiteral("1/%1").arg(symbolPages));
    // Counts the non-empty labels across all pages. For English that is 29 + 29 + 29 + 7 = 94.
    int shown = 0;
    for (int page = 0; page < symbolPages; ++page) {
        // The first page is already showing after the toggle, and each later page takes one Shift
        // click.
        if (page > 0)
            form.functionKey(KeyboardForm::FunctionKey::Shift)->click();
        for (const MyViceToolButton *key : form.keyButtons())
            shown += key->text().isEmpty() ? 0 : 1;
    }
    // Arabic and Persian are not counted. Their last pages put a symbol on every key, unlike the
    // blank-padded last pages of the others.
    if (mode != InputContext::Arabic && mode != InputContext::Persian)
        QCOMPARE(shown, symbolCount);
    // Returns to the letters before the case check, so the next Shift click toggles case instead
    // of paging.
    form.functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();

    // One Shift click upper-cases the labels without adding or removing keys.
    form.functionKey(KeyboardForm::FunctionKey::Shift)->click();
    QCOMPARE(keyTexts(form), shiftedKeys);
    QCOMPARE(form.keyButtons().size(), keyCount);
}

void TestKeyboardLayouts::shouldAttachAlternatesAndUpperCaseThemWithShift_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("alternates"); // "key=alternates" for every key that has some, in key order

    // English puts alternates on eight keys, listed in key order: e, u, i, o, a, s, c, n.
    QTest::newRow("English")
        << 2 << false
        << QStringLiteral("e=\u0113\u00EA\u00EB\u00E8\u00E9 u=\u016B\u00FC\u00F9\u00FB\u00FA "
                          "i=\u00EC\u00EF\u012B\u00EE\u00ED o=\u00F5\u014D\u00F8\u0153\u00F2\u00F6\u00F4\u00F3 "
                          "a=\u00E6\u00E3\u00E5\u0101\u00E0\u00E1\u00E2\u00E4 s=\u00DF c=\u00E7 n=\u00F1");
    // The shifted alternates are the unshifted ones under full Unicode upper-casing. U+00DF
    // therefore turns into the two letters "SS".
    QTest::newRow("English shift")
        << 2 << true
        << QStringLiteral("E=\u0112\u00CA\u00CB\u00C8\u00C9 U=\u016A\u00DC\u00D9\u00DB\u00DA "
                          "I=\u00CC\u00CF\u012A\u00CE\u00CD O=\u00D5\u014C\u00D8\u0152\u00D2\u00D6\u00D4\u00D3 "
                          "A=\u00C6\u00C3\u00C5\u0100\u00C0\u00C1\u00C2\u00C4 S=SS C=\u00C7 N=\u00D1");
    // German puts all of its alternates on a single key.
    QTest::newRow("German") << 3 << false << QStringLiteral("a=\u00F6\u00E4\u00FC\u00DF");
    QTest::newRow("German shift") << 3 << true << QStringLiteral("A=\u00D6\u00C4\u00DCSS");
    QTest::newRow("Portuguese")
        << 4 << false
        << QStringLiteral(
               "e=\u0113\u0119\u0117\u00EB\u00EA\u00E9\u00E8 u=\u016B\u00F9\u00FB\u00FC\u00FA "
               "i=\u012B\u00EF\u012F\u00EC\u00EE\u00ED o=\u00BA\u014D\u00F8\u0153\u00F6\u00F2\u00F4\u00F5\u00F3 "
               "a=\u00E4\u00E5\u00E6\u00AA\u00E1\u00E3\u00E0\u00E2 c=\u010D\u00E7\u0107");
    // U+00BA and U+00AA have no upper case, so they stay unchanged under Shift.
    QTest::newRow("Portuguese shift")
        << 4 << true
        << QStringLiteral(
               "E=\u0112\u0118\u0116\u00CB\u00CA\u00C9\u00C8 U=\u016A\u00D9\u00DB\u00DC\u00DA "
               "I=\u012A\u00CF\u012E\u00CC\u00CE\u00CD O=\u00BA\u014C\u00D8\u0152\u00D6\u00D2\u00D4\u00D5\u00D3 "
               "A=\u00C4\u00C5\u00C6\u00AA\u00C1\u00C3\u00C0\u00C2 C=\u010C\u00C7\u0106");
    QTest::newRow("Italian")
        << 5 << false
        << QStringLiteral(
               "e=\u0117\u00EB\u0119\u0113\u00E9\u00E8\u00EA u=\u016B\u00FB\u00FC\u00FA\u00F9 "
               "i=\u012B\u00EF\u012F\u00EE\u00ED\u00EC o=\u00BA\u014D\u00F8\u0153\u00F5\u00F6\u00F4\u00F3\u00F2 "
               "a=\u00E6\u00E3\u00E5\u0101\u00AA\u00E0\u00E1\u00E2\u00E4");
    QTest::newRow("Italian shift")
        << 5 << true
        << QStringLiteral(
               "E=\u0116\u00CB\u0118\u0112\u00C9\u00C8\u00CA U=\u016A\u00DB\u00DC\u00DA\u00D9 "
               "I=\u012A\u00CF\u012E\u00CE\u00CD\u00CC O=\u00BA\u014C\u00D8\u0152\u00D5\u00D6\u00D4\u00D3\u00D2 "
               "A=\u00C6\u00C3\u00C5\u0100\u00AA\u00C0\u00C1\u00C2\u00C4");
    QTest::newRow("Spanish")
        << 6 << false
        << QStringLiteral(
               "e=\u0117\u00EA\u0119\u0113\u00E8\u00E9\u00EB u=\u016B\u00FB\u00FC\u00FA\u00F9 "
               "i=\u012B\u00EF\u012F\u00EE\u00ED\u00EC o=\u00BA\u014D\u00F8\u0153\u00F5\u00F6\u00F4\u00F3\u00F2 "
               "a=\u00E6\u00E3\u00E5\u0101\u00AA\u00E0\u00E1\u00E2\u00E4 c=\u010D\u00E7\u0107 n=\u0144\u00F1");
    QTest::newRow("Spanish shift")
        << 6 << true
        << QStringLiteral(
               "E=\u0116\u00CA\u0118\u0112\u00C8\u00C9\u00CB U=\u016A\u00DB\u00DC\u00DA\u00D9 "
               "I=\u012A\u00CF\u012E\u00CE\u00CD\u00CC O=\u00BA\u014C\u00D8\u0152\u00D5\u00D6\u00D4\u00D3\u00D2 "
               "A=\u00C6\u00C3\u00C5\u0100\u00AA\u00C0\u00C1\u00C2\u00C4 C=\u010C\u00C7\u0106 N=\u0143\u00D1");
    // Dutch offers U+0133 on two different keys.
    QTest::newRow("Dutch")
        << 7 << false
        << QStringLiteral(
               "e=\u0117\u00EA\u0119\u0113\u00E8\u00E9\u00EB y=\u0133\u00FD u=\u016B\u00FB\u00FC\u00FA\u00F9 "
               "i=\u0133\u012B\u00EE\u012F\u00EF\u00EC\u00ED o=\u014D\u00F8\u0153\u00F5\u00F2\u00F6\u00F4\u00F3 "
               "a=\u00E6\u00E3\u00E5\u0101\u00AA\u00E0\u00E1\u00E2\u00E4 n=\u0144\u00F1");
    QTest::newRow("Dutch shift")
        << 7 << true
        << QStringLiteral(
               "E=\u0116\u00CA\u0118\u0112\u00C8\u00C9\u00CB Y=\u0132\u00DD U=\u016A\u00DB\u00DC\u00DA\u00D9 "
               "I=\u0132\u012A\u00CE\u012E\u00CF\u00CC\u00CD O=\u014C\u00D8\u0152\u00D5\u00D2\u00D6\u00D4\u00D3 "
               "A=\u00C6\u00C3\u00C5\u0100\u00AA\u00C0\u00C1\u00C2\u00C4 N=\u0143\u00D1");
    // French lists its alternates in AZERTY key order, so a comes before e.
    QTest::newRow("French")
        << 10 << false
        << QStringLiteral(
               "a=\u00E4\u00E3\u00E5\u0101\u00AA\u00E0\u00E2\u00E6\u00E1 e=\u0117\u00EB\u0119\u0113\u00E8\u00E9\u00EA "
               "u=\u016B\u00FC\u00F9\u00FB\u00FA i=\u00EC\u00EF\u012B\u00EE\u00ED "
               "o=\u00F5\u014D\u00F8\u0153\u00F2\u00F6\u00F4\u00F3 c=\u0107\u00E7\u010D");
    QTest::newRow("French shift")
        << 10 << true
        << QStringLiteral(
               "A=\u00C4\u00C3\u00C5\u0100\u00AA\u00C0\u00C2\u00C6\u00C1 E=\u0116\u00CB\u0118\u0112\u00C8\u00C9\u00CA "
               "U=\u016A\u00DC\u00D9\u00DB\u00DA I=\u00CC\u00CF\u012A\u00CE\u00CD "
               "O=\u00D5\u014C\u00D8\u0152\u00D2\u00D6\u00D4\u00D3 C=\u0106\u00C7\u010C");
    QTest::newRow("Greek") << 13 << false
                           << QStringLiteral("\u03B5=\u03AD \u03C5=\u03CD\u03CB\u03B0 \u03B9=\u03AF\u03CA\u0390 "
                                             "\u03BF=\u03CC \u03B1=\u03AC \u03B7=\u03AE \u03C9=\u03CE");
    // U+03B0 and U+0390 each upper-case to three code points, so one shifted alternate may be a
    // base letter plus two combining marks.
    QTest::newRow("Greek shift")
        << 13 << true
        << QStringLiteral("\u0395=\u0388 \u03A5=\u038E\u03AB\u03A5\u0308\u0301 \u0399=\u038A\u03AA\u0399\u0308\u0301 "
                          "\u039F=\u038C \u0391=\u0386 \u0397=\u0389 \u03A9=\u038F");
    // Vietnamese has the longest lists, with 17 forms on o and 17 on a.
    QTest::newRow("Vietnamese")
        << 16 << false
        << QStringLiteral(
               "e=\u00E8\u00E9\u1EBB\u1EBD\u1EB9\u00EA\u1EC1\u1EBF\u1EC3\u1EC5\u1EC7 y=\u1EF3\u00FD\u1EF7\u1EF9\u1EF5 "
               "u=\u01B0\u1EEB\u1EE9\u1EED\u1EEF\u1EF1\u00F9\u00FA\u1EE7\u0169\u1EE5 i=\u00EC\u00ED\u1EC9\u0129\u1ECB "
               "o="
               "\u01A1\u1EDD\u1EDB\u1EDF\u1EE1\u1EE3\u00F2\u00F3\u1ECF\u00F5\u1ECD\u00F4\u1ED3\u1ED1\u1ED5\u1ED7\u1ED9 "
               "a="
               "\u00E0\u00E1\u1EA3\u00E3\u1EA1\u0103\u1EB1\u1EAF\u1EB3\u1EB5\u1EB7\u00E2\u1EA7\u1EA5\u1EA9\u1EAB\u1EAD "
               "s=\u0161 d=\u0111 z=\u017E n=\u00F1");
    QTest::newRow("Vietnamese shift")
        << 16 << true
        << QStringLiteral(
               "E=\u00C8\u00C9\u1EBA\u1EBC\u1EB8\u00CA\u1EC0\u1EBE\u1EC2\u1EC4\u1EC6 Y=\u1EF2\u00DD\u1EF6\u1EF8\u1EF4 "
               "U=\u01AF\u1EEA\u1EE8\u1EEC\u1EEE\u1EF0\u00D9\u00DA\u1EE6\u0168\u1EE4 I=\u00CC\u00CD\u1EC8\u0128\u1ECA "
               "O="
               "\u01A0\u1EDC\u1EDA\u1EDE\u1EE0\u1EE2\u00D2\u00D3\u1ECE\u00D5\u1ECC\u00D4\u1ED2\u1ED0\u1ED4\u1ED6\u1ED8 "
               "A="
               "\u00C0\u00C1\u1EA2\u00C3\u1EA0\u0102\u1EB0\u1EAE\u1EB2\u1EB4\u1EB6\u00C2\u1EA6\u1EA4\u1EA8\u1EAA\u1EAC "
               "S=\u0160 D=\u0110 Z=\u017D N=\u00D1");
    QTest::newRow("Hungarian")
        << 19 << false
        << QStringLiteral(
               "e=\u00E9 z=\u017E u=\u00FA\u0171\u00FC i=\u00ED o=\u00F3\u0151\u00F6 a=\u00E5\u00E4\u00E1 s=\u0161");
    QTest::newRow("Hungarian shift")
        << 19 << true
        << QStringLiteral(
               "E=\u00C9 Z=\u017D U=\u00DA\u0170\u00DC I=\u00CD O=\u00D3\u0150\u00D6 A=\u00C5\u00C4\u00C1 S=\u0160");
    // Turkish alternates sit only on a, s and z.
    QTest::newRow("Turkey") << 18 << false << QStringLiteral("a=\u00E5 s=\u0161 z=\u017E");
    QTest::newRow("Turkey shift") << 18 << true << QStringLiteral("A=\u00C5 S=\u0160 Z=\u017D");
    // Swedish has a single alternate on a single key.
    QTest::newRow("Swedish") << 22 << false << QStringLiteral("\u00E4=\u00E6");
    QTest::newRow("Swedish shift") << 22 << true << QStringLiteral("\u00C4=\u00C6");
    // English(UK) shows the English alternates for every mode it stands for.
    const QString english
        = QStringLiteral("e=\u0113\u00EA\u00EB\u00E8\u00E9 u=\u016B\u00FC\u00F9\u00FB\u00FA "
                         "i=\u00EC\u00EF\u012B\u00EE\u00ED o=\u00F5\u014D\u00F8\u0153\u00F2\u00F6\u00F4\u00F3 "
                         "a=\u00E6\u00E3\u00E5\u0101\u00E0\u00E1\u00E2\u00E4 s=\u00DF c=\u00E7 n=\u00F1");
    // Modes 0, 14 and 23 expect the same string as mode 2, checked without Shift only.
    for (int mode : { 0, 14, 23 })
        QTest::addRow("English(UK) for %d", mode) << mode << false << english;
    // These modes attach no alternates in either case, so found stays empty and its join matches
    // the null QString.
    for (int mode : { 1, 8, 9, 11, 12, 15, 17, 20, 21 }) {
        QTest::addRow("none in %d", mode) << mode << false << QString();
        QTest::addRow("none in %d shift", mode) << mode << true << QString();
    }
}

void TestKeyboardLayouts::shouldAttachAlternatesAndUpperCaseThemWithShift()
{
    QFETCH(int, mode);
    QFETCH(bool, shift);
    QFETCH(QString, alternates);

    KeyboardForm form;
    form.setLanguage(mode);
    // Shift is clicked before collecting, so both the labels and the alternates read back are
    // upper case.
    if (shift)
        form.functionKey(KeyboardForm::FunctionKey::Shift)->click();
    QStringList found;
    // Keys without alternates are skipped, and each remaining key contributes "label=alternates".
    for (const MyViceToolButton *key : form.keyButtons())
        if (!key->viceText().isEmpty())
            found << key->text() + QLatin1Char('=') + key->viceText();
    QCOMPARE(found.join(QLatin1Char(' ')), alternates);
}

// Each row gives the number of Shift clicks after opening the symbols, the page indicator expected
// afterwards, and every key's label on that page.
void TestKeyboardLayouts::shouldFillSymbolPagesAndWrap_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shiftPresses");
    QTest::addColumn<QString>("shiftText");
    QTest::addColumn<QStringList>("keys");

    // Page 1 of the 29-key English layout holds symbols 0 to 28.
    QTest::newRow("English page 1") << 2 << 0 << QStringLiteral("1/4")
                                    << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                           QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                           QStringLiteral("0"), QStringLiteral("@"), QStringLiteral("#"),
                                           QStringLiteral("_"), QStringLiteral("\""), QStringLiteral("\u201C"),
                                           QStringLiteral("\u201D"), QStringLiteral(","), QStringLiteral("\uFF0C"),
                                           QStringLiteral("."), QStringLiteral("\u3002"), QStringLiteral(";"),
                                           QStringLiteral("\uFF1B"), QStringLiteral(":"), QStringLiteral("\uFF1A"),
                                           QStringLiteral("'"), QStringLiteral("\u2019"), QStringLiteral("\u3001"),
                                           QStringLiteral("!"), QStringLiteral("\uFF01") };
    // In a Qt button label, "&&" shows a single ampersand, since a lone & marks a shortcut.
    QTest::newRow("English page 2") << 2 << 1 << QStringLiteral("2/4")
                                    << QStringList { QStringLiteral("~"), QStringLiteral("\uFF5E"), QStringLiteral("+"),
                                           QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                                           QStringLiteral("="), QStringLiteral("\u00F7"), QStringLiteral("\u00D7"),
                                           QStringLiteral("\u221A"), QStringLiteral("`"), QStringLiteral("?"),
                                           QStringLiteral("^"), QStringLiteral("&&"), QStringLiteral("%"),
                                           QStringLiteral("|"), QStringLiteral("("), QStringLiteral(")"),
                                           QStringLiteral("\uFF08"), QStringLiteral("\uFF09"), QStringLiteral("["),
                                           QStringLiteral("]"), QStringLiteral("\u3010"), QStringLiteral("\u3011"),
                                           QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("<"),
                                           QStringLiteral(">"), QStringLiteral("\u300A") };
    // The last page holds 94 - 3 × 29 = 7 symbols, and the other 22 keys are blank.
    QTest::newRow("English last page") << 2 << 3 << QStringLiteral("4/4")
                                       << QStringList { QStringLiteral("\u03C0"), QStringLiteral("\u03B8"),
                                              QStringLiteral("\u2103"), QStringLiteral("\u00A9"),
                                              QStringLiteral("\u00AE"), QStringLiteral("\u2264"),
                                              QStringLiteral("\u2265"), QString(), QString(), QString(), QString(),
                                              QString(), QString(), QString(), QString(), QString(), QString(),
                                              QString(), QString(), QString(), QString(), QString(), QString(),
                                              QString(), QString(), QString(), QString(), QString(), QString() };
    // Four clicks over four pages wrap back to page 1 and its first symbols.
    QTest::newRow("English wraps") << 2 << 4 << QStringLiteral("1/4")
                                   << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                          QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                          QStringLiteral("0"), QStringLiteral("@"), QStringLiteral("#"),
                                          QStringLiteral("_"), QStringLiteral("\""), QStringLiteral("\u201C"),
                                          QStringLiteral("\u201D"), QStringLiteral(","), QStringLiteral("\uFF0C"),
                                          QStringLiteral("."), QStringLiteral("\u3002"), QStringLiteral(";"),
                                          QStringLiteral("\uFF1B"), QStringLiteral(":"), QStringLiteral("\uFF1A"),
                                          QStringLiteral("'"), QStringLiteral("\u2019"), QStringLiteral("\u3001"),
                                          QStringLiteral("!"), QStringLiteral("\uFF01") };
    // Swedish puts 94 - 2 × 32 = 30 symbols and 2 blanks on its 32 keys.
    QTest::newRow("Swedish last page")
        << 22 << 2 << QStringLiteral("3/3")
        << QStringList { QStringLiteral("\u00A7"), QStringLiteral("\u2014"), QStringLiteral("\uFF0F"),
               QStringLiteral("\uFF3C"), QStringLiteral("\u00B7"), QStringLiteral("\u2026\u2026"),
               QStringLiteral("\u2014\u2014"), QStringLiteral("\u2192"), QStringLiteral("\u2190"),
               QStringLiteral("\u2191"), QStringLiteral("\u2193"), QStringLiteral("\u25A0"), QStringLiteral("\u25A1"),
               QStringLiteral("\u25CF"), QStringLiteral("\u25CB"), QStringLiteral("\u300E"), QStringLiteral("\u300F"),
               QStringLiteral("\u300C"), QStringLiteral("\u300D"), QStringLiteral("\u2605"), QStringLiteral("\u2606"),
               QStringLiteral("\u25C6"), QStringLiteral("\u25C7"), QStringLiteral("\u03C0"), QStringLiteral("\u03B8"),
               QStringLiteral("\u2103"), QStringLiteral("\u00A9"), QStringLiteral("\u00AE"), QStringLiteral("\u2264"),
               QStringLiteral("\u2265"), QString(), QString() };
    // Thai puts 94 - 2 × 43 = 8 symbols on its last page, followed by 35 blank keys.
    QTest::newRow("Thai last page") << 11 << 2 << QStringLiteral("3/3")
                                    << QStringList { QStringLiteral("\u25C7"), QStringLiteral("\u03C0"),
                                           QStringLiteral("\u03B8"), QStringLiteral("\u2103"), QStringLiteral("\u00A9"),
                                           QStringLiteral("\u00AE"), QStringLiteral("\u2264"), QStringLiteral("\u2265"),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString() };
    // Zhuyin puts 94 - 2 × 41 = 12 symbols on its last page, followed by 29 blanks.
    QTest::newRow("Zhuyin last page")
        << 15 << 2 << QStringLiteral("3/3")
        << QStringList { QStringLiteral("\u300D"), QStringLiteral("\u2605"), QStringLiteral("\u2606"),
               QStringLiteral("\u25C6"), QStringLiteral("\u25C7"), QStringLiteral("\u03C0"), QStringLiteral("\u03B8"),
               QStringLiteral("\u2103"), QStringLiteral("\u00A9"), QStringLiteral("\u00AE"), QStringLiteral("\u2264"),
               QStringLiteral("\u2265"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
               QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
               QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
               QString(), QString(), QString(), QString() };
    // Arabic's first page starts with the Arabic-Indic digits and "_" before the Latin digits, 33
    // entries in all.
    QTest::newRow("Arabic page 1")
        << 9 << 0 << QStringLiteral("1/3")
        << QStringList { QStringLiteral("\u0661"), QStringLiteral("\u0662"), QStringLiteral("\u0663"),
               QStringLiteral("\u0664"), QStringLiteral("\u0665"), QStringLiteral("\u0666"), QStringLiteral("\u0667"),
               QStringLiteral("\u0668"), QStringLiteral("\u0669"), QStringLiteral("\u0660"), QStringLiteral("_"),
               QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
               QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0"),
               QStringLiteral("@"), QStringLiteral("#"), QStringLiteral("\""), QStringLiteral("\u201C"),
               QStringLiteral("\u201D"), QStringLiteral(","), QStringLiteral("\uFF0C"), QStringLiteral("."),
               QStringLiteral("\u3002"), QStringLiteral(";"), QStringLiteral("\uFF1B"), QStringLiteral(":") };
    // Arabic's last page shows a symbol on all 33 keys, unlike the blank-padded last pages above.
    QTest::newRow("Arabic last page")
        << 9 << 2 << QStringLiteral("3/3")
        << QStringList { QStringLiteral(">"), QStringLiteral("\u300A"), QStringLiteral("\u300B"), QStringLiteral("$"),
               QStringLiteral("\u20AC"), QStringLiteral("\uFFE1"), QStringLiteral("\uFFE0"), QStringLiteral("\uFFE5"),
               QStringLiteral("\u00A7"), QStringLiteral("\u2014"), QStringLiteral("\uFF0F"), QStringLiteral("\uFF3C"),
               QStringLiteral("\u00B7"), QStringLiteral("\u2026\u2026"), QStringLiteral("\u2014\u2014"),
               QStringLiteral("\u2192"), QStringLiteral("\u2190"), QStringLiteral("\u2191"), QStringLiteral("\u2193"),
               QStringLiteral("\u25A0"), QStringLiteral("\u25A1"), QStringLiteral("\u25CF"), QStringLiteral("\u25CB"),
               QStringLiteral("\u300E"), QStringLiteral("\u300F"), QStringLiteral("\u300C"), QStringLiteral("\u300D"),
               QStringLiteral("\u2605"), QStringLiteral("\u2606"), QStringLiteral("\u25C6"), QStringLiteral("\u25C7"),
               QStringLiteral("}"), QStringLiteral("<") };
    // Three clicks over three pages wrap back to 1/3.
    QTest::newRow("Arabic wraps")
        << 9 << 3 << QStringLiteral("1/3")
        << QStringList { QStringLiteral("\u0661"), QStringLiteral("\u0662"), QStringLiteral("\u0663"),
               QStringLiteral("\u0664"), QStringLiteral("\u0665"), QStringLiteral("\u0666"), QStringLiteral("\u0667"),
               QStringLiteral("\u0668"), QStringLiteral("\u0669"), QStringLiteral("\u0660"), QStringLiteral("_"),
               QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
               QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0"),
               QStringLiteral("@"), QStringLiteral("#"), QStringLiteral("\""), QStringLiteral("\u201C"),
               QStringLiteral("\u201D"), QStringLiteral(","), QStringLiteral("\uFF0C"), QStringLiteral("."),
               QStringLiteral("\u3002"), QStringLiteral(";"), QStringLiteral("\uFF1B"), QStringLiteral(":") };
    // Persian's first page starts with its own digits and three further signs before the Latin
    // digits.
    QTest::newRow("Persian page 1")
        << 17 << 0 << QStringLiteral("1/3")
        << QStringList { QStringLiteral("\u06F1"), QStringLiteral("\u06F2"), QStringLiteral("\u06F3"),
               QStringLiteral("\u06F4"), QStringLiteral("\u06F5"), QStringLiteral("\u06F6"), QStringLiteral("\u06F7"),
               QStringLiteral("\u06F8"), QStringLiteral("\u06F9"), QStringLiteral("\u06F0"), QStringLiteral("\u061B"),
               QStringLiteral("\u061F"), QStringLiteral("\uFDFC"), QStringLiteral("1"), QStringLiteral("2"),
               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
               QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("@"), QStringLiteral("#"),
               QStringLiteral("\""), QStringLiteral("\u201C"), QStringLiteral("\u201D"), QStringLiteral(","),
               QStringLiteral("\uFF0C"), QStringLiteral("."), QStringLiteral("\u3002"), QStringLiteral(";") };
    // Persian's last page also fills all 33 keys.
    QTest::newRow("Persian last page")
        << 17 << 2 << QStringLiteral("3/3")
        << QStringList { QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("\u300A"), QStringLiteral("\u300B"),
               QStringLiteral("$"), QStringLiteral("\u20AC"), QStringLiteral("\uFFE1"), QStringLiteral("\uFFE0"),
               QStringLiteral("\uFFE5"), QStringLiteral("\u00A7"), QStringLiteral("\u2014"), QStringLiteral("\uFF0F"),
               QStringLiteral("\uFF3C"), QStringLiteral("\u00B7"), QStringLiteral("\u2026\u2026"),
               QStringLiteral("\u2014\u2014"), QStringLiteral("\u2192"), QStringLiteral("\u2190"),
               QStringLiteral("\u2191"), QStringLiteral("\u2193"), QStringLiteral("\u25A0"), QStringLiteral("\u25A1"),
               QStringLiteral("\u25CF"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("\uFF08"),
               QStringLiteral("\uFF09"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("\u3010"),
               QStringLiteral("\u3011"), QStringLiteral("{"), QStringLiteral("}") };
    // Three clicks wrap Persian back to its first page.
    QTest::newRow("Persian wraps")
        << 17 << 3 << QStringLiteral("1/3")
        << QStringList { QStringLiteral("\u06F1"), QStringLiteral("\u06F2"), QStringLiteral("\u06F3"),
               QStringLiteral("\u06F4"), QStringLiteral("\u06F5"), QStringLiteral("\u06F6"), QStringLiteral("\u06F7"),
               QStringLiteral("\u06F8"), QStringLiteral("\u06F9"), QStringLiteral("\u06F0"), QStringLiteral("\u061B"),
               QStringLiteral("\u061F"), QStringLiteral("\uFDFC"), QStringLiteral("1"), QStringLiteral("2"),
               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
               QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("@"), QStringLiteral("#"),
               QStringLiteral("\""), QStringLiteral("\u201C"), QStringLiteral("\u201D"), QStringLiteral(","),
               QStringLiteral("\uFF0C"), QStringLiteral("."), QStringLiteral("\u3002"), QStringLiteral(";") };
}

void TestKeyboardLayouts::shouldFillSymbolPagesAndWrap()
{
    QFETCH(int, mode);
    QFETCH(int, shiftPresses);
    QFETCH(QString, shiftText);
    QFETCH(QStringList, keys);

    KeyboardForm form;
    form.setLanguage(mode);
    QToolButton *toggle = form.functionKey(KeyboardForm::FunctionKey::SymbolToggle);
    QToolButton *shift = form.functionKey(KeyboardForm::FunctionKey::Shift);
    // Opening the symbols relabels the toggle "abc" and Space "Symbols", whatever the language.
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("abc"));
    QCOMPARE(form.functionKey(KeyboardForm::FunctionKey::Space)->text(), QStringLiteral("Symbols"));
    for (int i = 0; i < shiftPresses; ++i)
        shift->click();
    QCOMPARE(shift->text(), shiftText);
    QCOMPARE(shift->isCheckable(), shiftPresses == 0); // paging makes it a plain key
    // Compared as a list so that blank keys count too, such as the 22 empty entries on the English
    // last page.
    QCOMPARE(keyTextList(form), keys);

    // Back to the letters: lower case, arrow on shift, the layout's label on Space.
    toggle->click();
    // A single toggle click returns to letter mode from any page, not only from page 1.
    QVERIFY(form.isLetterMode());
    QCOMPARE(toggle->text(), QStringLiteral(".?123"));
    QCOMPARE(shift->text(), QString(QChar(0xF062)));
    QVERIFY(shift->isCheckable() && !shift->isChecked());
    // After returning, the first letter key has long press enabled.
    QVERIFY(form.keyButtons().first()->isLongPressEnabled());
}

void TestKeyboardLayouts::shouldKeepChineseKeyCodesOnSymbolPagesAndIgnoreShift()
{
    KeyboardForm form;
    form.setLanguage(InputContext::Chinese);
    QToolButton *shift = form.functionKey(KeyboardForm::FunctionKey::Shift);
    // In Chinese, Shift does nothing: it is not set, the button stays unchecked and q stays lower
    // case.
    shift->click();
    QVERIFY(!form.isShiftOn());
    QVERIFY(!shift->isChecked());
    QCOMPARE(form.keyButtons().first()->text(), QStringLiteral("q"));

    // On the symbol page the labels change but each key keeps its letter's code, so key 0 shows
    // "1" yet still carries Qt::Key_Q.
    form.functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();
    QCOMPARE(form.keyButtons().at(0)->text(), QStringLiteral("1"));
    QCOMPARE(form.keyButtons().at(0)->property("key").toInt(), int(Qt::Key_Q));
    // Key 17 is k, after the 10 top-row keys and a, s, d, f, g, h, j. It keeps Qt::Key_K under its
    // symbol label.
    QCOMPARE(form.keyButtons().at(17)->text(), QStringLiteral("\uFF0C"));
    QCOMPARE(form.keyButtons().at(17)->property("key").toInt(), int(Qt::Key_K));
}

void TestKeyboardLayouts::shouldLeaveBackspaceWidthToTheLastBuildOnZhuyin()
{
    KeyboardForm form;
    QToolButton *backspace = form.functionKey(KeyboardForm::FunctionKey::Backspace);
    // Russian sets Backspace to 135 on the 1000-pixel form.
    form.setLanguage(InputContext::Russian);
    QCOMPARE(backspace->minimumWidth(), 135);
    // Building Zhuyin leaves that 135 in place instead of setting a width of its own.
    form.setLanguage(InputContext::Zhuyin);
    QCOMPARE(backspace->minimumWidth(), 135);
    // At 800 pixels wide, German gets 120 where the 1000-pixel form gets 150, and the rows space
    // their keys 8 pixels apart instead of 10.
    form.resize(800, 292);
    form.setLanguage(InputContext::German);
    QCOMPARE(backspace->minimumWidth(), 120);
    QCOMPARE(static_cast<QBoxLayout *>(form.layout()->itemAt(0)->layout())->spacing(), 8);
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKeyboardLayouts)
#include "tst_keyboardlayouts.moc"
