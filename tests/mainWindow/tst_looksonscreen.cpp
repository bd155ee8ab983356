/*
 * Drives the whole program as started by startApplication, built once in initTestCase, and checks
 * how its pages look on the real screen. open() reaches a page by clicking through a path of
 * button names, tab picks and choices, keeping the opened page in m_page for cleanup() to delete.
 * One test opens a combo box popup and checks that it fits the screen, that its rows are tall, its
 * scroll bar is wide and its chosen and other rows have the right colours. The other checks, in
 * English and again with the Chinese translation and font installed, that every visible number box
 * has a text field wide enough for its widest value. cleanupTestCase() requires that no command
 * was recorded over the run.
 */
#include "accesslevel.h"
#include "mainwindow.h"
#include "messageprobe.h"
#include "recordingcommandrunner.h"
#include "startup.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <memory>

// The program's pages as they look on the screen it runs on, with its style sheet: the lists of its combo boxes and
// the text fields of its number boxes. CTest runs it offscreen and on X screens (Xvfb, xcb platform) of 1024 x 600,
// the device's, and 1280 x 800; such a run names its screen size in TEVRA_TEST_SCREEN.
class TestLooksOnScreen : public QObject
{
    Q_OBJECT

private:
    // The popup of a combo box must lie inside this rectangle.
    static QRect screenRect() { return QGuiApplication::primaryScreen()->geometry(); }

    // Taps the named button of `page`; returns the page it opened (a new direct child), if any.
    static QWidget *press(QWidget *page, const QString &button)
    {
        // A missing button gives nullptr, which open() passes on and the test rejects with
        // QVERIFY(page).
        auto *tool = page->findChild<QAbstractButton *>(button);
        if (!tool)
            return nullptr;
        // The direct children before the click are remembered; the first direct child that is new
        // afterwards is the page returned, so a page opened anywhere else yields nullptr.
        const QList<QWidget *> before = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        tool->click();
        QCoreApplication::processEvents();
        for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!before.contains(child))
                return child;
        }
        return nullptr;
    }

    // Opens a page as the operator does: a button of the main window, then buttons of what it opened. A choice
    // (a check box, a radio button) named is made if not made yet, "!" before its name clears it; "tab:NAME:N"
    // picks a tab.
    QWidget *open(const QStringList &way)
    {
        // m_page is set at the first step, so cleanup() still deletes the page when a later step
        // fails; as a QPointer it turns null if the page deletes itself.
        m_page = press(m_window.get(), way.first());
        if (!m_page)
            return nullptr;
        for (QString step : way.mid(1)) {
            if (step.startsWith(QLatin1String("tab:"))) {
                // "tab:fileEditToolTab:1" gives section 1 "fileEditToolTab" as the tab widget's
                // name and section 2 as index 1. Tabs and buttons of later steps are looked up in
                // m_page only.
                auto *tabs = m_page->findChild<QTabWidget *>(step.section(QLatin1Char(':'), 1, 1));
                if (!tabs)
                    return nullptr;
                tabs->setCurrentIndex(step.section(QLatin1Char(':'), 2).toInt());
            } else {
                const bool clear = step.startsWith(QLatin1Char('!'));
                if (clear)
                    step.remove(0, 1);
                auto *button = m_page->findChild<QAbstractButton *>(step);
                if (!button)
                    return nullptr;
                // A plain button is always clicked. A check box is clicked when its state equals
                // the clear flag: "encoderCheckBox" while unchecked, false equal to false, is
                // clicked to check it, and "!encoderCheckBox" is clicked only while checked.
                if (!button->isCheckable() || button->isChecked() == clear)
                    button->click();
            }
            QCoreApplication::processEvents();
        }
        // A gate's message, if any, goes.
        MessageProbe::closeAll();
        QCoreApplication::processEvents();
        return m_page;
    }

    // The width Qt's own size hint gives the widest value of a box: its minimum or maximum as the box writes it,
    // with prefix, suffix and a space, plus room for the cursor.
    static int widestValueWidth(const QAbstractSpinBox *box, QString *widest)
    {
        // The box's own locale is used, so the separators and decimals match the text the box
        // writes.
        const QLocale locale = box->locale();
        QStringList texts;
        auto number = [&](QString text) {
            // The group separator is dropped unless the box shows it, as the box's own text does.
            if (!box->isGroupSeparatorShown())
                text.remove(locale.groupSeparator());
            return text;
        };
        if (auto *spin = qobject_cast<const QSpinBox *>(box)) {
            for (int value : { spin->minimum(), spin->maximum() })
                texts << spin->prefix() + number(locale.toString(value)) + spin->suffix();
        } else if (auto *spin = qobject_cast<const QDoubleSpinBox *>(box)) {
            for (double value : { spin->minimum(), spin->maximum() })
                texts << spin->prefix() + number(locale.toString(value, 'f', spin->decimals())) + spin->suffix();
        } else if (auto *edit = qobject_cast<const QDateTimeEdit *>(box)) {
            // Date and time edits are written in their display format, with no prefix or suffix.
            for (const QDateTime &value : { edit->minimumDateTime(), edit->maximumDateTime() })
                texts << locale.toString(value, edit->displayFormat());
        }
        int width = 0;
        for (const QString &text : qAsConst(texts)) {
            // The widest text is kept alongside its width for the failure message.
            const int textWidth = box->fontMetrics().horizontalAdvance(text + QLatin1Char(' '));
            if (textWidth > width) {
                width = textWidth;
                *widest = text;
            }
        }
        // The special value text competes with the widest value, measured without the added space.
        if (!box->specialValueText().isEmpty())
            width = std::max(width, box->fontMetrics().horizontalAdvance(box->specialValueText()));
        return width + 2;
    }

    static int textFieldWidth(const QAbstractSpinBox *box)
    {
        // A style option built like the box's own asks the style where the edit field lies at the
        // box's current size, with frame and arrow buttons taking their share.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.rect = box->rect();
        option.buttonSymbols = box->buttonSymbols();
        option.frame = box->hasFrame();
        option.subControls
            = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        return box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box).width();
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
    std::unique_ptr<Mainwindow> m_window;
    QPointer<QWidget> m_page;
    // Set only for Chinese rows; its presence tells cleanup() to remove the translator and restore
    // m_font.
    std::unique_ptr<QTranslator> m_chinese;
    QFont m_font;

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void shouldListItemsInTallRowsWithAReadableChoice_data();
    void shouldListItemsInTallRowsWithAReadableChoice();
    void shouldShowTheWidestValueOfEveryNumberBox_data();
    void shouldShowTheWidestValueOfEveryNumberBox();
};

void TestLooksOnScreen::initTestCase()
{
    if (TestEnvironment::givenScreenSize().isValid())
        QCOMPARE(QGuiApplication::primaryScreen()->size(), TestEnvironment::givenScreenSize());
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    // A device ships with fonts: the font list of the label editor has something to show.
    for (const char *font : { "dejavu/DejaVuSans.ttf", "wqy/wqy-microhei.ttc" }) {
        const QString file = QStringLiteral("/usr/share/fonts/truetype/") + QLatin1String(font);
        // The fonts are copied from the host's font folders into the environment's fonts folder; a
        // host without them fails here.
        QVERIFY(QFile::copy(file, m_env->filePath(QStringLiteral("fonts/") + QFileInfo(file).fileName())));
    }
    initApplicationResources();
    // The program as it starts, with its style sheet; its message about the missing label goes.
    m_window = startApplication(*qApp);
    showMainWindow(*m_window);
    MessageProbe::closeAll();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The user level is raised to 2 before any page is opened; open() still closes a gate's
    // message if one appears.
    currentUserLevel = 2;
}

void TestLooksOnScreen::cleanup()
{
    MessageProbe::closeAll();
    if (m_page) {
        m_page->close();
        // Pages that delete themselves later on close are deleted now; when that happens m_page is
        // already null and the delete does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_page;
    }
    if (m_chinese) {
        QCoreApplication::removeTranslator(m_chinese.get());
        m_chinese.reset();
        QApplication::setFont(m_font);
    }
}

void TestLooksOnScreen::cleanupTestCase()
{
    // The window and environment go first, so commands run while the program shuts down are
    // recorded too before the runner's lines are checked.
    m_window.reset();
    m_env.reset();
    QCOMPARE(m_runner->lines(), QList<QStringList>());
}

void TestLooksOnScreen::shouldListItemsInTallRowsWithAReadableChoice_data()
{
    QTest::addColumn<QStringList>("way");
    QTest::addColumn<QString>("box");
    QTest::newRow("language page") << QStringList { "settingsBtn", "languageBtn" } << "comboBox";
    QTest::newRow("serial port page") << QStringList { "settingsBtn", "serialportBtn" } << "comboBox";
    QTest::newRow("font list") << QStringList { "creatFileBtn", "textBtn", "tab:fileEditToolTab:0" } << "fontComboBox";
    // A page's own list view stays.
    QTest::newRow("barcode kind") << QStringList { "creatFileBtn", "barcodeBtn", "tab:fileEditToolTab:1" }
                                  << "typeComboBox";
}

void TestLooksOnScreen::shouldListItemsInTallRowsWithAReadableChoice()
{
    QFETCH(QStringList, way);
    QFETCH(QString, box);
    QWidget *page = open(way);
    QVERIFY(page);
    auto *combo = page->findChild<QComboBox *>(box);
    QVERIFY(combo && combo->isVisible());
    QVERIFY(combo->count() > 1);
    // The exact metaObject is compared, so the barcode kind's combo box fails with any list view
    // class other than QListView itself.
    if (box == QLatin1String("typeComboBox"))
        QCOMPARE(combo->view()->metaObject(), &QListView::staticMetaObject);
    // Index 1 or more guarantees a row above the chosen one, which the colour check below can use
    // as the other row.
    if (combo->currentIndex() < 1)
        combo->setCurrentIndex(1);

    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QWidget *popup = view->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // The whole frame, border included, must fit on the screen.
    QVERIFY2(screenRect().contains(popup->frameGeometry()), "the list is not wholly on the screen");
    QStringList low;
    for (int row = 0; row < combo->count(); ++row) {
        // Every row must be at least 50 px tall; failing rows are listed by text and height.
        const int height = view->visualRect(combo->model()->index(row, 0)).height();
        if (height < 50)
            low << QStringLiteral("%1: %2 px").arg(combo->itemText(row)).arg(height);
    }
    QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1String(", "))));
    // More rows than the list shows: it scrolls, with the wide bar.
    if (combo->count() * 50 > view->viewport()->height()) {
        QVERIFY(view->verticalScrollBar()->isVisible());
        QCOMPARE(view->verticalScrollBar()->width(), 35);
    }

    // The chosen row green with light text, another row white with dark text.
    const QImage shot = view->viewport()->grab().toImage();
    auto rowLook = [&](int row, QColor *background, int *lightest, int *darkest) {
        const QRect rect = view->visualRect(combo->model()->index(row, 0)) & shot.rect();
        *background = shot.pixelColor(rect.right() - 4, rect.center().y());
        *lightest = 0;
        *darkest = 255;
        for (int x = rect.left(); x < rect.left() + rect.width() / 2; ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                const int lightness = shot.pixelColor(x, y).lightness();
                *lightest = std::max(*lightest, lightness);
                *darkest = std::min(*darkest, lightness);
            }
        }
    };
    const int chosen = combo->currentIndex();
    // The chosen row must lie in the grabbed area, or its colours could not be read.
    QVERIFY(!view->visualRect(combo->model()->index(chosen, 0)).intersected(shot.rect()).isEmpty());
    QColor background;
    int lightest = 0;
    int darkest = 0;
    rowLook(chosen, &background, &lightest, &darkest);
    // Green here means red and blue under 10 and green within 10 of 128.
    QVERIFY2(background.red() < 10 && qAbs(background.green() - 128) < 10 && background.blue() < 10,
        qPrintable(background.name()));
    QVERIFY2(lightest > 200, qPrintable(QString::number(lightest)));
    // The row above is preferred while it is on screen, and otherwise the row below is used.
    const int other
        = view->visualRect(combo->model()->index(chosen - 1, 0)).intersects(shot.rect()) ? chosen - 1 : chosen + 1;
    rowLook(other, &background, &lightest, &darkest);
    // The other row must be pure white with text darker than 60.
    QCOMPARE(background, QColor(Qt::white));
    QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));
    combo->hidePopup();
}

void TestLooksOnScreen::shouldShowTheWidestValueOfEveryNumberBox_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QStringList>("way");
    const struct
    {
        const char *name;
        QStringList way;
    } pages[] = {
        { "cartridge", { "settingsBtn", "configBtn", "autojetCheckBox" } },
        { "access levels", { "settingsBtn", "passwordBtn" } },
        { "custom date", { "settingsBtn", "customTimeBtn", "timeOffsetCheckbox" } },
        { "print parameters", { "printSetBtn", "parameterBtn", "hightSpeedBtn" } },
        { "print heads", { "printSetBtn", "printHeadBtn" } },
        { "print mode, line speed, repeat",
            { "printSetBtn", "printModeBtn", "autoBtn", "!encoderCheckBox", "!reciprocatePrintcheckBox",
                "repeatPrintCheckbox" } },
        { "print mode, encoder, forward",
            { "printSetBtn", "printModeBtn", "encoderCheckBox", "!repeatPrintCheckbox", "reciprocatePrintcheckBox" } },
        { "print mode, reverse",
            { "printSetBtn", "printModeBtn", "reciprocatePrintcheckBox", "tab:reciprocatePrintTabWidget:1" } },
        { "advanced", { "printSetBtn", "adavanceBtn", "UVlightcheckBox", "signalShieldingCheckBox" } },
        { "general panel", { "creatFileBtn", "textBtn", "tab:fileEditToolTab:0" } },
        { "date panel", { "creatFileBtn", "timeBtn", "tab:fileEditToolTab:1" } },
        { "serial number panel", { "creatFileBtn", "serialNumBtn", "tab:fileEditToolTab:1" } },
        { "barcode panel", { "creatFileBtn", "barcodeBtn", "tab:fileEditToolTab:1" } },
        { "image panel", { "creatFileBtn", "imageBtn", "tab:fileEditToolTab:1" } },
        { "external data", { "creatFileBtn", "textBtn", "externDataManageBtn" } },
        { "counters", { "counterSetBtn" } },
        { "system time", { "timeBtn" } },
    };
    // Every page is added twice, English first, with row names such as "Chinese, counters".
    for (bool chinese : { false, true }) {
        for (const auto &page : pages)
            QTest::addRow("%s, %s", chinese ? "Chinese" : "English", page.name) << chinese << page.way;
    }
}

void TestLooksOnScreen::shouldShowTheWidestValueOfEveryNumberBox()
{
    QFETCH(bool, chinese);
    QFETCH(QStringList, way);
    if (chinese) {
        // As the program starts in Chinese: its translation and font.
        const QString file = QStringLiteral(":/translate/Internationalization/cn.qm");
        m_chinese = std::make_unique<QTranslator>();
        QVERIFY(m_chinese->load(file));
        QCoreApplication::installTranslator(m_chinese.get());
        // The application font is saved before it changes, so cleanup() can restore it.
        m_font = QApplication::font();
        QFont font = m_font;
        font.setFamily(applicationFontFamilies(file));
        QApplication::setFont(font);
    }
    QWidget *page = open(way);
    QVERIFY(page);

    QStringList narrow;
    int boxes = 0;
    // Only visible boxes count; each page must show at least one, so a path that opens the wrong
    // page fails.
    for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>()) {
        if (!box->isVisible())
            continue;
        ++boxes;
        QString widest;
        const int needed = widestValueWidth(box, &widest);
        const int field = textFieldWidth(box);
        // Each too narrow box is reported with its name, field width, needed width and widest
        // text.
        if (field < needed)
            narrow << QStringLiteral("%1 shows %2 px of the %3 px of \"%4\"")
                          .arg(box->objectName())
                          .arg(field)
                          .arg(needed)
                          .arg(widest);
    }
    QVERIFY(boxes > 0);
    QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QLatin1String("; "))));
}

QTEST_MAIN(TestLooksOnScreen)
#include "tst_looksonscreen.moc"
