/*
 * Qt Test cases for the ShiftCodeSet panel, which shows a GraphicsShiftCodeItem's shifts in a
 * table and edits the current one through a code line edit and a time edit, with add, delete and
 * refresh buttons. open builds the item from "hh:mm CODE" strings and opens the panel on it. table
 * renders the view's model and shifts renders the item's own list, both in that same form, so a
 * test can compare what is shown with what is stored. SystemClock is fixed in init, which decides
 * which shift the item displays. The last case checks MyTableView's indexIsVaild signal on its
 * own.
 */
#include "graphicsscene.h"
#include "graphicsshiftcodeitem.h"
#include "mytableview.h"
#include "shiftcodeset.h"
#include "slotconnectionguard.h"
#include "systemclock.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

class TestShiftCodeSet : public QObject
{
    Q_OBJECT

    QScopedPointer<QWidget> m_host;
    // Owned by the host widget, like the panel, so both are deleted when cleanup resets m_host.
    GraphicsScene *m_scene = nullptr;
    ShiftCodeSet *m_panel = nullptr;
    // Set by open; the tests read and change its shifts directly.
    GraphicsShiftCodeItem *m_item = nullptr;

    // A shift-code item with the given shifts ("06:00 A" ...) and the panel on it.
    void open(const QStringList &shifts)
    {
        m_scene->addNewItem(Shiftcode);
        m_item = static_cast<GraphicsShiftCodeItem *>(m_scene->selectedItems().first());
        // Emptied first so the item holds exactly the listed shifts, whatever addNewItem gave it.
        m_item->m_shifts.clear();
        // The first five characters are the time and the part after the first space is the code:
        // 14:00 B gives code B at 14:00.
        for (const QString &shift : shifts)
            m_item->addShift(shift.section(QLatin1Char(' '), 1), QTime::fromString(shift.left(5), "hh:mm"));
        m_panel = new ShiftCodeSet(m_item, m_host.data());
        m_host->show();
    }

    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }

    // Presses a panel button found by its object name.
    void click(const char *name) { field<QAbstractButton>(name)->click(); }

    QStringList table()
    {
        QAbstractItemModel *model = field<QTableView>("tableView")->model();
        QStringList rows;
        // Column 1 holds the time and column 0 the code; they are joined time first so the result
        // matches shifts().
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 1).data().toString() + QLatin1Char(' ') + model->index(row, 0).data().toString();
        return rows;
    }

    QStringList shifts()
    {
        QStringList rows;
        for (const ShiftEntry &entry : m_item->shifts())
            rows << entry.startTime.toString("hh:mm") + QLatin1Char(' ') + entry.code;
        return rows;
    }

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        // Fixed at 10:00; cleanup passes an empty QDateTime so the fixed moment is not left set
        // for the next test.
        SystemClock::setFixed(QDateTime(QDate(2024, 3, 26), QTime(10, 0)));
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_scene = new GraphicsScene(m_host.data());
    }
    void cleanup()
    {
        m_host.reset();
        SystemClock::setFixed(QDateTime());
    }

    void shouldAddASelectedShiftThatTheFieldsEdit()
    {
        // With an empty item, Add creates 00:00 A, makes it the current and selected row, and
        // loads it into the fields.
        open({});
        QVERIFY(table().isEmpty());
        click("addToolButton");
        QCOMPARE(table(), QStringList { "00:00 A" });
        QCOMPARE(field<QTableView>("tableView")->currentIndex().row(), 0);
        QVERIFY(field<QTableView>("tableView")->selectionModel()->isRowSelected(0, QModelIndex()));
        auto *content = field<QLineEdit>("lineEdit");
        QCOMPARE(content->text(), QStringLiteral("A"));
        QCOMPARE(field<QTimeEdit>("timeEdit")->time(), QTime(0, 0));

        // The cursor moves to the end without selecting, so N is appended and the code becomes AN.
        content->end(false);
        QTest::keyClicks(content, "N");
        field<QTimeEdit>("timeEdit")->setTime(QTime(6, 30));
        // Field edits reach the item's shift at once, while the table keeps showing the old row.
        QCOMPARE(shifts(), QStringList { "06:30 AN" });
        QCOMPARE(table(), QStringList { "00:00 A" }); // until a refresh
        click("refreshToolButton");
        QCOMPARE(table(), QStringList { "06:30 AN" });
        // At the fixed 10:00 the only shift, starting 06:30, is running, so the item shows AN.
        QCOMPARE(m_item->toPlainText(), QStringLiteral("AN"));

        // No current row after a refresh: the fields change nothing.
        QTest::keyClicks(content, "X");
        QCOMPARE(shifts(), QStringList { "06:30 AN" });
    }

    void shouldDeleteOnlyTheClickedShift()
    {
        open({ "06:00 A", "14:00 B", "22:00 C" });
        click("deleteToolButton"); // no row clicked: nothing removed, table rebuilt
        QCOMPARE(shifts(), (QStringList { "06:00 A", "14:00 B", "22:00 C" }));
        QCOMPARE(table(), shifts());

        auto *view = field<QTableView>("tableView");
        const QModelIndex second = view->model()->index(1, 0);
        view->setCurrentIndex(second);
        // A mouse click both sets the current index and emits clicked, so the test does both by
        // hand.
        emit view->clicked(second);
        QCOMPARE(field<QLineEdit>("lineEdit")->text(), QStringLiteral("B"));
        QCOMPARE(field<QTimeEdit>("timeEdit")->time(), QTime(14, 0));
        // Only the clicked row, 14:00 B, is deleted, and the table is rebuilt to match.
        click("deleteToolButton");
        QCOMPARE(shifts(), (QStringList { "06:00 A", "22:00 C" }));
        QCOMPARE(table(), shifts());

        // The item's shifts are emptied without the panel knowing; after a refresh, Delete on the
        // empty table removes nothing and the table stays empty.
        m_item->m_shifts.clear();
        click("refreshToolButton");
        click("deleteToolButton");
        QVERIFY(table().isEmpty());
    }

    void shouldShowTheShiftThatRunsNow_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("shown");
        // With shifts at 06:00 A and 14:00 B, A runs at 10:00, and a shift counts from its own
        // start minute, so 14:00 already shows B.
        QTest::newRow("10:00") << QTime(10, 0) << "A";
        QTest::newRow("14:00") << QTime(14, 0) << "B";
        // Before 06:00 the text is B, the last shift in the list.
        QTest::newRow("05:00, before the first start") << QTime(5, 0) << "B";
    }
    void shouldShowTheShiftThatRunsNow()
    {
        QFETCH(QTime, now);
        QFETCH(QString, shown);
        open({ "06:00 A", "14:00 B" });
        // Set after open, so only the refresh below uses the new time.
        SystemClock::setFixed(QDateTime(QDate(2024, 3, 26), now));
        click("refreshToolButton");
        QCOMPARE(m_item->toPlainText(), shown);
    }

    void shouldKeepTheFieldsWithinTheirLimits()
    {
        open({ "06:00 A" });
        QCOMPARE(field<QLineEdit>("lineEdit")->maxLength(), 15);
        // The time edit shows hours and minutes only, followed by a space.
        QCOMPARE(field<QTimeEdit>("timeEdit")->displayFormat(), QStringLiteral("HH:mm "));
        // Another kind: an empty table, and the buttons reach no item.
        m_scene->addNewItem(Text);
        // On a text item the table is empty and Add changes neither the table nor the shift item.
        m_panel->setItem(m_scene->selectedItems().first());
        QVERIFY(table().isEmpty());
        click("addToolButton");
        QVERIFY(table().isEmpty());
        QCOMPARE(shifts(), QStringList { "06:00 A" });
    }

    // Looking at a shift fills the fields, which write back into the shift: that must not cut what the file holds.
    void shouldKeepAShiftAsItIsWhenItsRowIsClicked()
    {
        // 18 characters, more than the 15 the code field accepts.
        const QString longCode = QStringLiteral("NIGHTSHIFT-LINE-07");
        open({ "06:00 A", "14:00 " + longCode });
        auto *view = field<QTableView>("tableView");
        const QModelIndex second = view->model()->index(1, 0);
        view->setCurrentIndex(second);
        emit view->clicked(second);
        // All 18 characters survive both the click and the refresh that rebuilds the table.
        QCOMPARE(shifts(), (QStringList { "06:00 A", "14:00 " + longCode }));
        click("refreshToolButton");
        QCOMPARE(table(), (QStringList { "06:00 A", "14:00 " + longCode }));
    }

    // The table takes its rows whole: each cell set on its own told the view that the layout changed, and the view
    // went over all its rows each time, so a label of 32,000 shifts (1.6 MB) took 2.4 s to show its panel, and as
    // long again at each Add or Delete.
    void shouldFillTheTableWithoutLayoutChanges()
    {
        QStringList many;
        // 1000 shifts one minute apart, from 00:00 S0 to 16:39 S999.
        for (int i = 0; i < 1000; ++i)
            many << QTime(0, 0).addSecs(i * 60).toString("hh:mm") + QStringLiteral(" S%1").arg(i);
        open(many);
        // The spy is attached after open, so it counts only the setItem and Add below.
        QSignalSpy changes(field<QTableView>("tableView")->model(), &QAbstractItemModel::layoutAboutToBeChanged);
        m_panel->setItem(m_item);
        QCOMPARE(table(), many);
        click("addToolButton");
        // Add appends one row to the 1000.
        QCOMPARE(table().size(), 1001);
        QCOMPARE(changes.count(), 0);
    }

    // Each change of current index reports whether the new index is valid: true for cell (1, 1),
    // false for an empty QModelIndex.
    void shouldTellWhetherTheCurrentIndexIsValid()
    {
        MyTableView view;
        QStandardItemModel model(2, 2);
        view.setModel(&model);
        QSignalSpy spy(&view, &MyTableView::indexIsVaild);
        view.setCurrentIndex(model.index(1, 1));
        view.setCurrentIndex(QModelIndex());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).first().toBool(), true);
        QCOMPARE(spy.at(1).first().toBool(), false);
    }
};

// Runs the test slots under a QApplication; the moc include builds the Q_OBJECT class defined in
// this file.
QTEST_MAIN(TestShiftCodeSet)
#include "tst_shiftcodeset.moc"
