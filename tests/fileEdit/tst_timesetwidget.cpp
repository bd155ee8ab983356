/*
 * Qt Test cases for TimeSetWidget, the panel that sets a GraphicsTimeItem's date-time format and
 * its valid days, hours and minutes. init fixes the clock at 2021-05-20 08:08:08, so the item's
 * rendered text is known in advance. Buttons insert format tokens into the format field at the
 * cursor, replacing any selection, and the field writes the format into the item. The spin boxes
 * clamp the item's values to their ranges and write the clamped values back. With a non-time item
 * or none, the controls still work but change no item.
 */
#include "graphicsscene.h"
#include "graphicstimeitem.h"
#include "slotconnectionguard.h"
#include "systemclock.h"
#include "timesetwidget.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

class TestTimeSetWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<QWidget> m_host;
    GraphicsScene *m_scene = nullptr;

    // Returns the new item, which addNewItem leaves selected.
    GraphicsTimeItem *addTime()
    {
        m_scene->addNewItem(Time);
        return static_cast<GraphicsTimeItem *>(m_scene->selectedItems().first());
    }

    TimeSetWidget *openPanel(QGraphicsItem *item)
    {
        auto *panel = new TimeSetWidget(item, m_host.data());
        m_host->show();
        return panel;
    }

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        // The shown column and the clamped-moment check are worked out from this moment.
        SystemClock::setFixed(QDateTime(QDate(2021, 5, 20), QTime(8, 8, 8)));
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_scene = new GraphicsScene(m_host.data());
    }
    void cleanup()
    {
        m_host.reset();
        SystemClock::setFixed(QDateTime());
    }

    void shouldInsertTokensAtTheCursor_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selected"); // characters selected backwards from the cursor
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("shown"); // the item's text at 2021-05-20 08:08:08
        // Cursor 3 sits after the slash, so yyyy goes in before MM to give dd/yyyyMM, which shows
        // as 20/202105.
        QTest::newRow("year after the slash") << "dd/MM" << 3 << 0 << "yearBtn"
                                              << "dd/yyyyMM"
                                              << "20/202105";
        // Cursor 5 with two characters selected backwards covers MM, which daysBtn replaces with
        // dd.
        QTest::newRow("days over a selection") << "dd/MM" << 5 << 2 << "daysBtn"
                                               << "dd/dd"
                                               << "20/20";
        // Each row holds a button name, the token it inserts into an empty field, and the text
        // that token shows at the fixed moment.
        const char *const tokens[][3] = { { "monthBtn", "MM", "05" }, { "hoursBtn", "hh", "08" },
            { "minuteBtn", "mm", "08" }, { "secondBtn", "ss", "08" }, { "slashBtn", "/", "/" },
            { "minusBtn", "-", "-" }, { "colonBtn", ":", ":" }, { "dotBtn", ".", "." } };
        for (const auto &token : tokens)
            QTest::newRow(token[0]) << QString() << 0 << 0 << token[0] << token[1] << token[2];
    }
    void shouldInsertTokensAtTheCursor()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        QFETCH(QString, button);
        QFETCH(QString, result);
        QFETCH(QString, shown);
        GraphicsTimeItem *item = addTime();
        TimeSetWidget *panel = openPanel(item);
        auto *field = panel->findChild<QLineEdit *>(QStringLiteral("timeTypeLineEdit"));
        field->setText(start);
        field->setCursorPosition(cursor);
        // cursorBackward with true extends the selection leftward by that many characters.
        if (selected > 0)
            field->cursorBackward(true, selected);
        panel->findChild<QAbstractButton *>(button)->click();
        QCOMPARE(field->text(), result);
        QCOMPARE(item->timeFormat(), result);
        // The same click edits the field, stores the format on the item, and the item renders it
        // at once.
        QCOMPARE(item->toPlainText(), shown);
    }

    void shouldShowTheItemsValuesClampedToTheFields()
    {
        GraphicsTimeItem *first = addTime();
        GraphicsTimeItem *item = addTime();
        item->m_timeFormat = QStringLiteral("yyyy/MM/dd");
        // Out of range on purpose: days above 3000, hours below -23, minutes above 59.
        item->m_validDays = 5000;
        item->m_validHours = -30;
        item->m_validMinutes = 75;
        TimeSetWidget *panel = openPanel(first);
        panel->setItem(item);
        QCOMPARE(
            panel->findChild<QLineEdit *>(QStringLiteral("timeTypeLineEdit"))->text(), QStringLiteral("yyyy/MM/dd"));
        QCOMPARE(panel->findChild<QSpinBox *>(QStringLiteral("vaildDaysSpinBox"))->value(), 3000);
        QCOMPARE(panel->findChild<QSpinBox *>(QStringLiteral("validHoursSpinBox"))->value(), -23);
        QCOMPARE(panel->findChild<QSpinBox *>(QStringLiteral("validMinutesSpinbox"))->value(), 59);
        // The boxes showed other values before: the clamped ones went into the item.
        QCOMPARE(item->validDays(), 3000);
        QCOMPARE(item->validHours(), -23);
        QCOMPARE(item->validMinutes(), 59);
        // Now plus 3000 days, then -23 h + 59 min, which is -79260 seconds.
        const QDateTime moment = SystemClock::now().addDays(3000).addSecs(-23 * 3600 + 59 * 60);
        QCOMPARE(item->toPlainText(), moment.toString(QStringLiteral("yyyy/MM/dd")));

        panel->findChild<QSpinBox *>(QStringLiteral("vaildDaysSpinBox"))->setValue(-5);
        // The days box goes no lower than 0, so -5 stores 0, while hours went down to -23.
        QCOMPARE(item->validDays(), 0);
        panel->findChild<QAbstractButton *>(QStringLiteral("clearBtn"))->click();
        // clearBtn empties the format on the current item only; first keeps its default
        // dd/MM/yyyy.
        QCOMPARE(item->timeFormat(), QString());
        QCOMPARE(first->timeFormat(), QStringLiteral("dd/MM/yyyy"));
    }

    void shouldEditOnlyTheFieldWithoutAnItem()
    {
        GraphicsTimeItem *item = addTime();
        TimeSetWidget *panel = openPanel(item);
        const QString format = item->timeFormat();
        m_scene->addNewItem(Text);
        // The panel now holds a text item, so its controls are tied to no time item.
        panel->setItem(m_scene->selectedItems().first());
        auto *field = panel->findChild<QLineEdit *>(QStringLiteral("timeTypeLineEdit"));
        field->clear();
        panel->findChild<QAbstractButton *>(QStringLiteral("yearBtn"))->click();
        panel->findChild<QSpinBox *>(QStringLiteral("validMinutesSpinbox"))->setValue(30);
        // The year button still writes into the field.
        QCOMPARE(field->text(), QStringLiteral("yyyy"));
        QCOMPARE(item->timeFormat(), format);
        // The time item keeps its old format and its 0 minutes.
        QCOMPARE(item->validMinutes(), 0);
    }

    void shouldShowTheHelpText()
    {
        // The panel opens with no item at all.
        TimeSetWidget *panel = openPanel(nullptr);
        const QString help = panel->findChild<QLineEdit *>(QStringLiteral("timeTypeLineEdit"))->toolTip();
        // Compared character for character, so any change to the tooltip must be repeated here.
        QCOMPARE(help,
            QStringLiteral("\"yyyy\" means year ,\"MM\" means month,\"dd\" means days.\n"
                           "e.g. \"yyyy/MM/dd\"  -> \"2021/05/20\"\n\n"
                           "\"hh\" means hours ,\"mm\" means minutes,\"ss\" measn seconds.\n"
                           "e.g. ''hh:mm:ss\" -> \"08:08:08\"\n\n"
                           "Coustom date and other date format please see the instructions."));
    }
};

// Runs the test slots under a QApplication; the moc include builds the class above.
QTEST_MAIN(TestTimeSetWidget)
#include "tst_timesetwidget.moc"
