/*
 * Exercises the on-screen keyboard panel and its candidate bar, with each test building its own
 * widgets under the shared TestEnvironment. Panel tests find children by object name or accessor
 * and drive them by clicking buttons, triggering menu actions or emitting the bar's signal. They
 * observe the panel's outgoing signals with QSignalSpy. Bar tests show a standalone
 * CandidatesListWidget and wait until it is exposed. They then set a list and call repaint()
 * before reading candidateRects(), firstIndex(), lastIndex() and pageIndex(), repeating the
 * repaint after every paging call.
 */
#include "candidateslistwidget.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "languagebtn.h"
#include "myvicetoolbutton.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <memory>

// Declaring these types lets QVariant hold them. initTestCase also registers them at run time so
// signal spies can record arguments of these types.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// The keyboard panel: its form, the numeric keypad, placement, the candidate bar by language, and the bar's
// paging and choosing.
class TestKeyboardInputWidget : public QObject
{
    Q_OBJECT

private:
    // Builds count distinct candidates that share one fixed prefix followed by the index, so index
    // 12 gives the prefix plus "12". From index 10 on, each candidate is one digit wider than the
    // ones before.
    static QStringList numberedCandidates(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("\u5019\u9009%1").arg(i);
        return list;
    }

    // Created once in initTestCase, shared by every test and destroyed with the test object.
    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        // Installed before the environment and before any panel is built, so it is already in
        // place for every widget the tests create.
        installSlotConnectionGuard();
        m_env = std::make_unique<TestEnvironment>();
        // Called before the first panel is built, since the panel's style sheet and key font come
        // from resources that the first test reads back.
        initInputWidgetResources();
        qRegisterMetaType<Qt::Key>();
        qRegisterMetaType<Qt::KeyboardModifiers>();
    }
    // The panel's language menu writes this global. Resetting it means the equality check in the
    // language test reflects only the action that test triggers, not a value left by an earlier
    // test.
    void init() { currentKeyboardLanguage = InputContext::Unknown; }

    void shouldBuildAToolWindowWithItsResources();
    void shouldPlaceTheKeypadButtonsInTheirCells_data();
    void shouldPlaceTheKeypadButtonsInTheirCells();
    void shouldPlaceThePanelAtTheBottomCentre_data();
    void shouldPlaceThePanelAtTheBottomCentre();
    void shouldRelayKeysChoicesAndHide();
    void shouldShowTheCandidateBarForChineseZhuyinAndJapaneseOnly_data();
    void shouldShowTheCandidateBarForChineseZhuyinAndJapaneseOnly();
    void shouldTranslateKeyTextsButNotLanguageNames_data();
    void shouldTranslateKeyTextsButNotLanguageNames();
    void shouldPageThroughCandidatesThatFit();
    void shouldPaintNothingForACandidateWiderThanTheBar();
    void shouldPageOnPastACandidateWiderThanTheBar();
    void shouldStartANewListOnItsFirstPage();
    void shouldChooseTheCandidateUnderThePress();
};

void TestKeyboardInputWidget::shouldBuildAToolWindowWithItsResources()
{
    KeyboardInputWidget panel;
    QCOMPARE(panel.objectName(), QStringLiteral("KeyboardInputWidget"));
    QCOMPARE(panel.windowTitle(), QStringLiteral("Form"));
    // The flag check masks the panel's flags with this set, so it needs all five of them but
    // allows further ones.
    const Qt::WindowFlags flags = Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint
        | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    QCOMPARE(panel.windowFlags() & flags, flags);
    QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!panel.parentWidget());

    // A missing resource would fail silently: the style sheet and the key font must both be there.
    QFile sheet(QStringLiteral(":/inputWidget/keyBoard/black.qss"));
    // The style sheet must equal the resource file's content exactly, not merely share parts of
    // it. The next check then pins one selector by name.
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QCOMPARE(panel.styleSheet(), QString::fromUtf8(sheet.readAll()));
    QVERIFY(panel.styleSheet().contains(QLatin1String("QToolButton#function_button:checked")));
    // A negative id marks a font that failed to load, the -1 convention of QFontDatabase. The
    // loaded font's first family must be FontAwesome.
    QVERIFY(KeyboardForm::iconFontId() >= 0);
    QCOMPARE(
        QFontDatabase::applicationFontFamilies(KeyboardForm::iconFontId()).value(0), QStringLiteral("FontAwesome"));

    auto *stack = panel.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QVERIFY(stack);
    QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("page"));
    QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("page_2"));
    // Page 0: the candidate bar (hidden at language 0) above the key area.
    QLayout *page = stack->widget(0)->layout();
    QCOMPARE(page->itemAt(0)->widget(), panel.candidatesList());
    QCOMPARE(page->itemAt(1)->widget(), panel.keyboardForm());
    // A new panel starts with the bar hidden and the key form visible.
    QVERIFY(panel.candidatesList()->isHidden());
    QVERIFY(!panel.keyboardForm()->isHidden());
    // The bar may grow only from 60 to 80 pixels in height, with a 400-pixel minimum width.
    QCOMPARE(panel.candidatesList()->minimumSize(), QSize(400, 60));
    QCOMPARE(panel.candidatesList()->maximumHeight(), 80);
}

// Each row names a keypad button, its label, its grid cell, the key code it sends (0 for a plain
// character) and the text sent with it.
void TestKeyboardInputWidget::shouldPlaceTheKeypadButtonsInTheirCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("sent");

    // Digits send their own label as text with key 0. The top row reads 7, 8, 9 as on a physical
    // keypad.
    QTest::newRow("7") << "toolButton"
                       << "7" << QRect(0, 0, 1, 1) << 0 << "7";
    QTest::newRow("8") << "toolButton_2"
                       << "8" << QRect(1, 0, 1, 1) << 0 << "8";
    QTest::newRow("9") << "toolButton_3"
                       << "9" << QRect(2, 0, 1, 1) << 0 << "9";
    // Backspace spans rows 0 and 1 of column 3. It sends Qt::Key_Backspace with a single space as
    // text rather than its label.
    QTest::newRow("<-") << "toolButton_4"
                        << "<-" << QRect(3, 0, 1, 2) << int(Qt::Key_Backspace) << " ";
    QTest::newRow("4") << "toolButton_6"
                       << "4" << QRect(0, 1, 1, 1) << 0 << "4";
    QTest::newRow("5") << "toolButton_8"
                       << "5" << QRect(1, 1, 1, 1) << 0 << "5";
    QTest::newRow("6") << "toolButton_7"
                       << "6" << QRect(2, 1, 1, 1) << 0 << "6";
    QTest::newRow("1") << "toolButton_10"
                       << "1" << QRect(0, 2, 1, 1) << 0 << "1";
    QTest::newRow("2") << "toolButton_12"
                       << "2" << QRect(1, 2, 1, 1) << 0 << "2";
    QTest::newRow("3") << "toolButton_11"
                       << "3" << QRect(2, 2, 1, 1) << 0 << "3";
    // Enter sits in column 3 of row 2 only, just below Backspace's two rows. It sends
    // Qt::Key_Return with a space.
    QTest::newRow("Enter") << "toolButton_5"
                           << "Enter" << QRect(3, 2, 1, 1) << int(Qt::Key_Return) << " ";
    // Zero fills columns 0 and 1 of the bottom row, leaving column 2 for the decimal point.
    QTest::newRow("0") << "toolButton_14"
                       << "0" << QRect(0, 3, 2, 1) << 0 << "0";
    QTest::newRow(".") << "toolButton_15"
                       << "." << QRect(2, 3, 1, 1) << 0 << ".";
}

void TestKeyboardInputWidget::shouldPlaceTheKeypadButtonsInTheirCells()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, cell);
    QFETCH(int, key);
    QFETCH(QString, sent);

    KeyboardInputWidget panel;
    auto *button = panel.findChild<QToolButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    QCOMPARE(button->baseSize(), QSize(80, 80));
    QCOMPARE(button->sizeIncrement(), QSize(1, 1));
    auto *grid = panel.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // getItemPosition reports the row before the column. The values are reordered into
    // QRect(column, row, columnSpan, rowSpan) to match the table, so Backspace compares as
    // QRect(3, 0, 1, 2).
    grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);

    // One click must emit keyPressed exactly once, with the code as its first argument and the
    // text as its second.
    QSignalSpy keys(&panel, &KeyboardInputWidget::keyPressed);
    button->click();
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), key);
    QCOMPARE(keys.at(0).at(1).toString(), sent);
}

void TestKeyboardInputWidget::shouldPlaceThePanelAtTheBottomCentre_data()
{
    QTest::addColumn<bool>("numberPad");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("page");
    // The keyboard is 1200 wide, or as wide as a narrower screen (offscreen: 800).
    QTest::newRow("keypad") << true << QSize(500, 500) << 1;
    // The keyboard row expects 800 because the offscreen screen is narrower than 1200. Page 0 of
    // the stack holds the letter keys and page 1 the keypad.
    QTest::newRow("keyboard") << false << QSize(800, 400) << 0;
}

void TestKeyboardInputWidget::shouldPlaceThePanelAtTheBottomCentre()
{
    QFETCH(bool, numberPad);
    QFETCH(QSize, size);
    QFETCH(int, page);

    KeyboardInputWidget panel;
    // setNumberPadMode fixes the panel's size by setting its minimum and maximum to the same
    // value, and switches the stacked page.
    panel.setNumberPadMode(numberPad);
    QCOMPARE(panel.minimumSize(), size);
    QCOMPARE(panel.maximumSize(), size);
    QCOMPARE(panel.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(), page);
    // The whole screen, not its available area.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The expected positions below hold only for the 800x600 screen that the environment provides.
    QCOMPARE(screen, QSize(800, 600));
    // The panel is centred horizontally and touches the bottom edge. The 500x500 keypad lands at
    // ((800-500)/2, 600-500) = (150, 100), and the 800x400 keyboard lands at (0, 200).
    QCOMPARE(panel.pos(), QPoint((screen.width() - size.width()) / 2, screen.height() - size.height()));

    panel.hide();
    // Even from hidden keypad mode, showKeyboardPage shows the panel and restores the 800x400
    // keyboard at the bottom, giving the same rectangle in both rows.
    panel.showKeyboardPage();
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.geometry(), QRect(0, 200, 800, 400));
}

void TestKeyboardInputWidget::shouldRelayKeysChoicesAndHide()
{
    KeyboardInputWidget panel;
    QSignalSpy keys(&panel, &KeyboardInputWidget::keyPressed);
    QSignalSpy choices(&panel, &KeyboardInputWidget::chooseCandidate);
    QSignalSpy neverSent(&panel, &KeyboardInputWidget::hideKeyborad);

    // Key index 2 is the third key of the top letter row, so a new panel's default layout sends
    // "e".
    panel.keyboardForm()->keyButtons().at(2)->click();
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.at(0).at(1).toString(), QStringLiteral("e"));
    // Emitting the bar's chooseText stands for a press on a candidate. The panel must pass the
    // same index on as chooseCandidate.
    emit panel.candidatesList()->chooseText(4);
    QCOMPARE(choices.size(), 1);
    QCOMPARE(choices.at(0).at(0).toInt(), 4);

    panel.show();
    // The Hide function key hides a shown panel directly.
    panel.keyboardForm()->functionKey(KeyboardForm::FunctionKey::Hide)->click();
    QVERIFY(panel.isHidden());
    // In keypad mode, a separate Close button hides the panel as well.
    panel.setNumberPadMode(true);
    panel.show();
    panel.findChild<QToolButton *>(QStringLiteral("toolButton_13"))->click(); // Close
    QVERIFY(panel.isHidden());
    // Neither hide path counts as a key press, and neither emits hideKeyborad.
    QCOMPARE(keys.size(), 1);
    QCOMPARE(neverSent.size(), 0);
}

void TestKeyboardInputWidget::shouldShowTheCandidateBarForChineseZhuyinAndJapaneseOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shown");
    // Each mode from 1 to 22 gets a row. Only modes 1, 15 and 21 expect the bar to be shown, and
    // the row for mode 1 returns before the visibility check.
    for (int mode = 1; mode <= 22; ++mode)
        if (mode != InputContext::Cangjie) // no menu entry
            QTest::addRow("%d", mode) << mode << (mode == 1 || mode == 15 || mode == 21);
}

void TestKeyboardInputWidget::shouldShowTheCandidateBarForChineseZhuyinAndJapaneseOnly()
{
    QFETCH(int, mode);
    QFETCH(bool, shown);

    KeyboardInputWidget panel;
    CandidatesListWidget *bar = panel.candidatesList();
    QSignalSpy changed(&panel, &KeyboardInputWidget::languageChanged);
    // The bar's state when the panel relays the change: already updated.
    bool shownAtSignal = !shown;
    // The lambda records the bar's visibility at the moment the signal fires. shownAtSignal starts
    // as the opposite of the expected value, so a signal that never fires fails the comparison.
    connect(&panel, &KeyboardInputWidget::languageChanged, this, [&] { shownAtSignal = !bar->isHidden(); });
    // Starting from Chinese with two candidates gives the bar a list to drop. After any real
    // switch, the list must be empty.
    panel.keyboardForm()->setLanguage(InputContext::Chinese);
    panel.updateCandidates({ QStringLiteral("\u4F60"), QStringLiteral("\u597D") });
    QCOMPARE(bar->candidates().size(), 2);
    // Drops any languageChanged emitted during setup, so only the change made through the menu is
    // counted.
    changed.clear();

    // Through the language menu, like the operator (Cangjie has no entry).
    const QList<QAction *> actions = panel.keyboardForm()->languageButton()->actions();
    // The menu lists modes from 1 on, with one fewer entry from 14 up. So mode 5 is action 4 and
    // mode 15 is action 13.
    actions.at(mode < 14 ? mode - 1 : mode - 2)->trigger();
    QCOMPARE(currentKeyboardLanguage, mode);
    // Choosing the current language again emits nothing, so there is nothing further to check.
    if (mode == InputContext::Chinese) {
        QCOMPARE(changed.size(), 0); // already the language
        return;
    }
    QCOMPARE(changed.size(), 1);
    QCOMPARE(shownAtSignal, shown);
    QCOMPARE(!bar->isHidden(), shown);
    QVERIFY(bar->candidates().isEmpty());
}

// Each row loads one compiled translation and gives the Enter, Symbols and Close texts expected in
// that script.
void TestKeyboardInputWidget::shouldTranslateKeyTextsButNotLanguageNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("close");
    QTest::newRow("simplified") << ":/translate/China/cn.qm"
                                << "\u56DE\u8F66"
                                << "\u7B26\u53F7"
                                << "\u5173\u95ED";
    QTest::newRow("traditional") << ":/translate/China/cn_f.qm"
                                 << "\u56DE\u8ECA"
                                 << "\u7B26\u865F"
                                 << "\u95DC\u9589";
}

void TestKeyboardInputWidget::shouldTranslateKeyTextsButNotLanguageNames()
{
    QFETCH(QString, file);
    QFETCH(QString, enter);
    QFETCH(QString, symbols);
    QFETCH(QString, close);

    // Registers the translations resource so that translator.load can find the .qm path.
    Q_INIT_RESOURCE(translations);
    QTranslator translator;
    QVERIFY(translator.load(file));
    // The translator is active only while the panel is built. Texts set at construction come out
    // translated, while texts set later do not unless it is reinstalled.
    QCoreApplication::installTranslator(&translator);
    KeyboardInputWidget panel;
    QCoreApplication::removeTranslator(&translator);

    KeyboardForm *form = panel.keyboardForm();
    QCOMPARE(form->functionKey(KeyboardForm::FunctionKey::Enter)->text(), enter);
    QCOMPARE(panel.findChild<QToolButton *>(QStringLiteral("toolButton_13"))->text(), close);
    // Language names are not translated. The menu's third entry and the Space label keep their own
    // spelling under either translation.
    QCOMPARE(form->languageButton()->actions().at(2)->text(), QStringLiteral("Deutsche"));
    QCOMPARE(form->functionKey(KeyboardForm::FunctionKey::Space)->text(), QStringLiteral("English(UK)"));
    // Reinstalled so the following setLanguage and symbol toggle run through the translator. The
    // Russian name still comes out as written, while the symbols label on Space is translated.
    QCoreApplication::installTranslator(&translator);
    form->setLanguage(InputContext::Russian);
    QCOMPARE(form->functionKey(KeyboardForm::FunctionKey::Space)->text(),
        QStringLiteral("P\u0443\u0441\u0441\u043A\u0438\u0439"));
    form->functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();
    QCOMPARE(form->functionKey(KeyboardForm::FunctionKey::Space)->text(), symbols);
    // Removed before the local translator goes out of scope, so no later row or test runs with it
    // installed.
    QCoreApplication::removeTranslator(&translator);
}

void TestKeyboardInputWidget::shouldPageThroughCandidatesThatFit()
{
    CandidatesListWidget bar;
    // At 600 pixels wide, several candidates fit on a page. Each of the three pages stepped
    // through below must still have a candidate after its last.
    bar.resize(600, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QStringList list = numberedCandidates(40);
    bar.setCandidatesList(list);
    bar.repaint();

    // Widths on the bar are checked against advances measured with this family at size 17.
    const QFontMetrics metrics(QFont(QStringLiteral("Microsoft YaHei"), 17));
    QList<int> firsts;
    for (int page = 0; page < 3; ++page) {
        const QList<QRect> rects = bar.candidateRects();
        QVERIFY(!rects.isEmpty());
        // A page's rects are exactly the candidates from firstIndex to lastIndex inclusive, so
        // indices 0 to 5 give six rects.
        QCOMPARE(rects.size(), bar.lastIndex() - bar.firstIndex() + 1);
        // Every painted candidate fits with 30 pixels to spare; the next one would not have.
        QVERIFY(rects.last().right() + 30 <= bar.width() - 1);
        // The first candidate on a page starts 20 pixels to the right of the ">" button.
        QVERIFY(rects.first().left() == bar.nextButton()->geometry().right() + 20);
        // The next candidate is measured where it would start, 30 pixels after the last one. With
        // the last ending at x 480 and an advance of 70, nextRight is 580, and 580 + 30 = 610
        // exceeds 600 - 1 - 2 = 597, so it belongs on the next page.
        const int nextRight = rects.last().right() + 30 + metrics.horizontalAdvance(list.at(bar.lastIndex() + 1));
        QVERIFY(nextRight + 30 > bar.width() - 1 - 2);
        QVERIFY(bar.nextButton()->isEnabled());
        firsts << bar.firstIndex();
        const int last = bar.lastIndex();
        bar.onNextPage();
        bar.repaint();
        // Paging forward starts right after the last painted candidate, so no candidate is skipped
        // or repeated.
        QCOMPARE(bar.firstIndex(), last + 1);
        QCOMPARE(bar.pageIndex(), page + 1);
        QVERIFY(bar.previousButton()->isEnabled());
    }
    // onLastPage steps back one page per call. Three calls undo the three forward steps and reach
    // page 0, where "<" is disabled.
    bar.onLastPage();
    bar.onLastPage();
    bar.onLastPage();
    bar.repaint();
    QCOMPARE(bar.firstIndex(), 0);
    QCOMPARE(bar.pageIndex(), 0);
    QVERIFY(!bar.previousButton()->isEnabled());
    bar.onNextPage();
    bar.repaint();
    // Paging forward again lands on the same start as the first time. Page boundaries depend only
    // on the list and the width.
    QCOMPARE(bar.firstIndex(), firsts.at(1));

    // The last page disables ">".
    while (bar.lastIndex() < list.size() - 1) {
        bar.onNextPage();
        bar.repaint();
    }
    // On the page holding the final candidate, ">" is disabled, and a further onNextPage leaves
    // the start unchanged.
    QVERIFY(!bar.nextButton()->isEnabled());
    const int firstOfLast = bar.firstIndex();
    bar.onNextPage();
    QCOMPARE(bar.firstIndex(), firstOfLast);
}

void TestKeyboardInputWidget::shouldPaintNothingForACandidateWiderThanTheBar()
{
    CandidatesListWidget bar;
    bar.resize(500, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Sixty copies of one wide character cannot fit in a 500-pixel bar, so the page paints no
    // candidate at all.
    bar.setCandidatesList({ QString(60, QChar(0x4E2D)) });
    bar.repaint();
    QVERIFY(bar.candidateRects().isEmpty());
    // ">" stays enabled even though it cannot move. With a single candidate there is no index
    // after 0, so onNextPage leaves both the page and the start at 0.
    QVERIFY(bar.nextButton()->isEnabled());
    bar.onNextPage();
    QCOMPARE(bar.firstIndex(), 0);
    QCOMPARE(bar.pageIndex(), 0);

    // An empty list paints nothing, disables ">", and a press chooses nothing.
    bar.clear();
    // After clear(), ">" is disabled, and a press in the middle of the bar emits nothing because
    // there are no rects to hit.
    bar.repaint();
    QVERIFY(!bar.nextButton()->isEnabled());
    QSignalSpy chosen(&bar, &CandidatesListWidget::chooseText);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(300, 30));
    QCOMPARE(chosen.size(), 0);
}

void TestKeyboardInputWidget::shouldPageOnPastACandidateWiderThanTheBar()
{
    // A long reading's letter forms can be wider than the bar; the candidates after one stay reachable.
    CandidatesListWidget bar;
    bar.resize(500, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QString wide(60, QChar(0xFF4B));
    bar.setCandidatesList({ QStringLiteral("a"), wide, QStringLiteral("b") });
    bar.repaint();
    // Only "a" fits on the first page, and the wide candidate ends that page.
    QCOMPARE(bar.candidateRects().size(), 1);
    bar.onNextPage();
    bar.repaint();
    // The wide candidate gets a page of its own with nothing painted. ">" stays enabled because
    // "b" follows.
    QCOMPARE(bar.firstIndex(), 1);
    QVERIFY(bar.candidateRects().isEmpty());
    QVERIFY(bar.nextButton()->isEnabled());
    bar.onNextPage();
    bar.repaint();
    // "b" is reached on page 2 and is the last candidate, so ">" is disabled there.
    QCOMPARE(bar.firstIndex(), 2);
    QCOMPARE(bar.pageIndex(), 2);
    QCOMPARE(bar.candidateRects().size(), 1);
    QVERIFY(!bar.nextButton()->isEnabled());
    QSignalSpy chosen(&bar, &CandidatesListWidget::chooseText);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.candidateRects().first().center());
    QCOMPARE(chosen.size(), 1);
    // chooseText carries the index in the whole list, 2, not the position on the page.
    QCOMPARE(chosen.first().first().toInt(), 2);

    // Two steps back reach page 0 by passing through the empty page.
    bar.onLastPage();
    bar.onLastPage();
    bar.repaint();
    QCOMPARE(bar.firstIndex(), 0);
    QVERIFY(!bar.previousButton()->isEnabled());
}

void TestKeyboardInputWidget::shouldStartANewListOnItsFirstPage()
{
    CandidatesListWidget bar;
    bar.resize(500, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setCandidatesList(numberedCandidates(30));
    bar.repaint();
    bar.onNextPage();
    bar.repaint();
    QVERIFY(bar.previousButton()->isEnabled());

    // Setting a new list, here the same candidates from index 3 on, restarts at page 0 with start
    // 0. Because firstIndex is 0, the rects number lastIndex + 1.
    bar.setCandidatesList(numberedCandidates(30).mid(3));
    bar.repaint();
    QCOMPARE(bar.pageIndex(), 0);
    QCOMPARE(bar.firstIndex(), 0);
    QCOMPARE(bar.candidateRects().size(), bar.lastIndex() + 1);
    QVERIFY(bar.previousButton()->isEnabled()); // until the next paging back to page 0
}

void TestKeyboardInputWidget::shouldChooseTheCandidateUnderThePress()
{
    CandidatesListWidget bar;
    bar.resize(600, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setCandidatesList(numberedCandidates(40));
    bar.repaint();
    // Moving to the second page makes firstIndex non-zero, so the emitted indices show the page
    // offset being added.
    bar.onNextPage();
    bar.repaint();
    QSignalSpy chosen(&bar, &CandidatesListWidget::chooseText);
    const QList<QRect> rects = bar.candidateRects();
    QVERIFY(rects.size() >= 2);
    // A press on the second rect emits firstIndex + 1.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, rects.at(1).center());
    // The top-left corner of the first rect counts as inside it and emits firstIndex.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, rects.at(0).topLeft()); // edges count
    // A point 15 pixels right of the last rect falls in the 30-pixel gap after it and chooses
    // nothing, so only two of the three presses emit.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(rects.last().right() + 15, rects.last().center().y()));
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(0).at(0).toInt(), bar.firstIndex() + 1);
    QCOMPARE(chosen.at(1).at(0).toInt(), bar.firstIndex());
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKeyboardInputWidget)
#include "tst_keyboardinputwidget.moc"
