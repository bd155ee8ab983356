/*
 * Qt Test suite for ExternDataManageWidget, the panel that binds text items of a GraphicsScene to
 * columns of an external data table and chooses the current line. Each test gets a fresh
 * environment, a 1024x600 window and a scene with a fixed label rect, and the panel is opened as a
 * child of that window. Helpers bind items, open the panel, and choose a data file through the
 * ResourceManage page as an operator would. The tests check that the spin boxes show 1-based
 * values of the 0-based lines in the scene's m_datamanage and clamp them, and how files are read
 * through a process-wide cache. They also check the messages and questions raised and how
 * reordering or unbinding items changes the columns the items take.
 */
#include "externdatamanagewidget.h"
#include "externfilecache.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "graphicsview.h"
#include "itemtypes.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "resourcemanage.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <limits>

namespace {

// Counts the progress dialogs shown while it is installed.
class ProgressDialogSpy : public QObject
{
public:
    // The filter sits on the application object, so it sees Show events of every widget, the
    // progress dialog included, however that dialog is parented.
    ProgressDialogSpy() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            ++shown;
        // Returning false lets every event go on to its widget, so the spy only counts and never
        // changes what the panel does.
        return false;
    }
    int shown = 0;
};

QSpinBox *box(QWidget *panel, const char *name)
{
    return panel->findChild<QSpinBox *>(QLatin1String(name));
}

QAbstractButton *button(QWidget *panel, const char *name)
{
    return panel->findChild<QAbstractButton *>(QLatin1String(name));
}

// isVisibleTo(panel) asks whether the widget would show with the panel, independent of whether the
// window itself is on screen yet.
bool shown(QWidget *panel, const char *name)
{
    return panel->findChild<QWidget *>(QLatin1String(name))->isVisibleTo(panel);
}

QStringList texts(const QList<GraphicsTextItem *> &items)
{
    QStringList result;
    for (const GraphicsTextItem *item : items)
        result << item->toPlainText();
    return result;
}

// Reads column 0 of the table's model in row order, which holds the bound item IDs.
QStringList listedIDs(QWidget *panel)
{
    const QAbstractItemModel *model = panel->findChild<QTableView *>(QStringLiteral("tableView"))->model();
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->index(row, 0).data().toString();
    return ids;
}

// A real mouse click on the cell centre changes selection and current index the way the operator's
// click does, which the move buttons and item selection depend on.
void clickRow(QWidget *panel, int row)
{
    auto *table = panel->findChild<QTableView *>(QStringLiteral("tableView"));
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestExternDataManageWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QWidget> m_window;
    QScopedPointer<GraphicsScene> m_scene;
    // Counter for data file names; init does not reset it, so it keeps counting across all tests
    // of the run.
    int m_files = 0;

    // The cache lives as long as the process: every test reads files of its own names.
    QString writeDataFile(const QByteArray &content, const QString &suffix = QStringLiteral(".txt"))
    {
        // The first call gives "data1.txt", the next "data2.txt", and so on, so no test reads a
        // name another test has cached.
        const QString name = QStringLiteral("data%1").arg(++m_files) + suffix;
        m_env->writeFile(QStringLiteral("Spray/") + name, content);
        return name;
    }

    // Each new text item is taken as the first selected item, because addNewItem leaves it
    // selected; the "own" text shows whether a later read touched the item.
    QList<GraphicsTextItem *> addBoundItems(int count)
    {
        QList<GraphicsTextItem *> items;
        for (int i = 0; i < count; ++i) {
            m_scene->addNewItem(Text);
            auto *item = static_cast<GraphicsTextItem *>(m_scene->selectedItems().first());
            item->setPlainText(QStringLiteral("own%1").arg(i));
            m_scene->needExternDataSlot(item, true);
            items << item;
        }
        // Selection is cleared so later checks of the selection start from none.
        m_scene->clearSelection();
        return items;
    }

    ExternDataManageWidget *open()
    {
        auto *panel = new ExternDataManageWidget(m_scene.data(), m_window.data());
        panel->show();
        m_window->show();
        // Returns nullptr if the window never becomes active; tests that check the panel first
        // verify it is not null.
        if (!QTest::qWaitForWindowActive(m_window.data()))
            return nullptr;
        return panel;
    }

    // Load file, then the file chosen in the resource manager and OK, as the operator does it.
    void choose(ExternDataManageWidget *panel, const QString &name)
    {
        // A failed check in this helper returns only from the helper, so a test may go on after a
        // failed choice.
        button(panel, "loadFileBtn")->click();
        auto *files = m_window->findChild<ResourceManage *>();
        QVERIFY(files);
        // The load button must open the resource page in data file mode.
        QCOMPARE(files->mode(), int(DataFiles));
        auto *local = files->findChild<QListWidget *>(QStringLiteral("loaclListWidget"));
        const QList<QListWidgetItem *> found = local->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(local->viewport(), Qt::LeftButton, {}, local->visualItemRect(found.first()).center());
        QPointer<ResourceManage> guard(files);
        button(files, "okToolButton")->click();
        // The choice is complete only once the resource page has deleted itself.
        QTRY_VERIFY(guard.isNull());
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole suite, before any test.
        installSlotConnectionGuard();
        initShellResources();
    }
    void init()
    {
        m_env.reset(new TestEnvironment);
        m_window.reset(new QWidget);
        m_window->resize(1024, 600);
        m_scene.reset(new GraphicsScene);
        m_scene->setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        // The serial buffer size is a shared value outside the scene, reset here because several
        // tests change it.
        m_serialDataBufferSize = 1;
    }
    void cleanup()
    {
        // The window goes first, deleting the panel, its child, before the scene the panel was
        // given.
        m_window.reset();
        m_scene.reset();
        MessageProbe::closeAll();
        m_env.reset();
    }

    void shouldShowANewScenesDefaults()
    {
        m_serialDataBufferSize = 5;
        ExternDataManageWidget *panel = open();
        QVERIFY(panel);
        QCOMPARE(box(panel, "startLineSpinBox")->value(), 1);
        QCOMPARE(box(panel, "endLineSpinBox")->value(), 11);
        QCOMPARE(box(panel, "currentLineSpinBox")->value(), 1);
        QCOMPARE(box(panel, "bufferSizeSpinBox")->value(), 5);
        const ExternDataManage &data = m_scene->m_datamanage;
        QCOMPARE(data.m_startLine, 0);
        QCOMPARE(data.m_endLine, 10);
        QCOMPARE(data.m_currentLine, 0);
        // Mode 0 checks neither source button, yet the line, job and buffer controls are all shown
        // and loadFileBtn and currentLineSpinBox are not.
        QCOMPARE(data.m_externMode, 0);
        QVERIFY(button(panel, "stopPrintBtn")->isChecked());
        QVERIFY(!button(panel, "udiskBtn")->isChecked());
        QVERIFY(!button(panel, "serialportBtn")->isChecked());
        for (const char *name :
            { "startLineSpinBox", "endLineSpinBox", "jobCompleteWidget", "clearBufferBtn", "bufferSizeSpinBox" })
            QVERIFY2(shown(panel, name), name);
        for (const char *name : { "loadFileBtn", "currentLineSpinBox" })
            QVERIFY2(!shown(panel, name), name);
        QCOMPARE(panel->width(), 300);
    }

    void shouldShowTheControlsOfTheSource_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("jobComplete");
        // Mode 1 is a file on the USB disk and mode 2 the serial port; jobComplete 1 means repeat
        // and 0 means stop.
        QTest::newRow("file, repeat") << 1 << 1;
        QTest::newRow("serial port, stop") << 2 << 0;
    }
    void shouldShowTheControlsOfTheSource()
    {
        QFETCH(int, mode);
        QFETCH(int, jobComplete);
        m_scene->m_datamanage.m_externMode = mode;
        m_scene->m_datamanage.m_jobCompleteType = jobComplete;
        ExternDataManageWidget *panel = open();
        const bool file = mode == 1;
        QCOMPARE(button(panel, "udiskBtn")->isChecked(), file);
        QCOMPARE(button(panel, "serialportBtn")->isChecked(), !file);
        QCOMPARE(button(panel, "repeatBtn")->isChecked(), jobComplete == 1);
        // A file shows its load button, line boxes and job choice; the serial port shows only its
        // buffer controls.
        for (const char *name :
            { "loadFileBtn", "startLineSpinBox", "endLineSpinBox", "currentLineSpinBox", "jobCompleteWidget" })
            QCOMPARE(shown(panel, name), file);
        for (const char *name : { "clearBufferBtn", "bufferSizeSpinBox" })
            QCOMPARE(shown(panel, name), !file);

        // Clicking the other source switches the mode and the buffer controls at once; clicking
        // the other job button stores 1 - jobComplete.
        button(panel, file ? "serialportBtn" : "udiskBtn")->click();
        QCOMPARE(m_scene->m_datamanage.m_externMode, file ? 2 : 1);
        QCOMPARE(shown(panel, "clearBufferBtn"), file);
        button(panel, jobComplete == 1 ? "stopPrintBtn" : "repeatBtn")->click();
        QCOMPARE(m_scene->m_datamanage.m_jobCompleteType, 1 - jobComplete);
    }

    void shouldWriteBackWhatTheBoxesShow()
    {
        const QList<GraphicsTextItem *> items = addBoundItems(2);
        ExternDataManage &data = m_scene->m_datamanage;
        // m_datalist holds columns, not rows: the first bound item takes column a and the second
        // column b.
        data.m_datalist = { { "a0", "a1", "a2", "a3", "a4" }, { "b0", "b1", "b2", "b3", "b4" } };
        data.m_currentLine = 4;
        data.m_endLine = 500000;
        m_serialDataBufferSize = 150;

        ExternDataManageWidget *panel = open();
        QCOMPARE(box(panel, "currentLineSpinBox")->value(), 5);
        QCOMPARE(texts(items), (QStringList { "a4", "b4" }));
        QCOMPARE(box(panel, "bufferSizeSpinBox")->value(), 99);
        QCOMPARE(m_serialDataBufferSize, 99);
        QCOMPARE(data.m_endLine, 399999);

        box(panel, "currentLineSpinBox")->setValue(2);
        QCOMPARE(data.m_currentLine, 1);
        QCOMPARE(texts(items), (QStringList { "a1", "b1" }));
        box(panel, "startLineSpinBox")->setValue(3);
        QCOMPARE(data.m_startLine, 2);
        // 0 is below the box minimum, so the box keeps 1 and the buffer size becomes 1.
        box(panel, "bufferSizeSpinBox")->setValue(0);
        QCOMPARE(box(panel, "bufferSizeSpinBox")->value(), 1);
        QCOMPARE(m_serialDataBufferSize, 1);
    }

    void shouldClampLinesBeyondTheBoxes_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("shown");
        // INT_MAX shows as the box maximum 400000 and is stored back as 399999; INT_MIN shows as 1
        // and is stored as 0.
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << 400000;
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << 1;
    }
    void shouldClampLinesBeyondTheBoxes()
    {
        // A label file may carry any int as a line.
        QFETCH(int, line);
        // All three lines get the same value, so each box is checked for the same clamped result.
        QFETCH(int, shown);
        ExternDataManage &data = m_scene->m_datamanage;
        data.m_currentLine = data.m_startLine = data.m_endLine = line;
        ExternDataManageWidget *panel = open();
        for (const char *name : { "currentLineSpinBox", "startLineSpinBox", "endLineSpinBox" })
            QVERIFY2(box(panel, name)->value() == shown, name);
        QCOMPARE(data.m_currentLine, shown - 1);
        QCOMPARE(data.m_startLine, shown - 1);
        QCOMPARE(data.m_endLine, shown - 1);
    }

    void shouldKeepTheLineOfALongTable()
    {
        // More rows than the boxes offer at first: opening the panel must not move the label to another line.
        const QList<GraphicsTextItem *> items = addBoundItems(1);
        ExternDataManage &data = m_scene->m_datamanage;
        QStringList column;
        // 400010 one-column rows, each holding its own row number, are more than the boxes'
        // starting maximum of 400000.
        for (int line = 0; line < 400010; ++line)
            column << QString::number(line);
        data.m_datalist = { column };
        data.m_currentLine = 400005;
        data.m_endLine = 400009;

        ExternDataManageWidget *panel = open();
        QCOMPARE(box(panel, "currentLineSpinBox")->value(), 400006);
        QCOMPARE(box(panel, "endLineSpinBox")->value(), 400010);
        QCOMPARE(data.m_currentLine, 400005);
        QCOMPARE(data.m_endLine, 400009);
        QCOMPARE(texts(items), QStringList { "400005" });
    }

    void shouldReadAChosenFileIntoTheBoundItems()
    {
        const QList<GraphicsTextItem *> items = addBoundItems(2);
        m_scene->m_datamanage.m_externMode = 1;
        // Three comma-separated rows give two columns of three lines each.
        const QString name = writeDataFile("a1,b1\na2,b2\na3,b3\n");
        ExternDataManageWidget *panel = open();
        ProgressDialogSpy dialogs;
        choose(panel, name);

        // Reading a file not yet cached shows exactly one progress dialog.
        QCOMPARE(dialogs.shown, 1);
        const QString path = QStringLiteral("Spray/") + name;
        const ExternDataManage &data = m_scene->m_datamanage;
        // The stored file name carries the "Spray/" folder, and the cache is keyed by that same
        // path.
        QCOMPARE(data.m_fileName, path);
        QCOMPARE(data.m_lineCount, 3);
        QVERIFY(externFileCacheContains(path));
        QCOMPARE(texts(items), (QStringList { "a1", "b1" }));
        // End Line moves to the last row and the current and end boxes are capped at the row
        // count, while Start Line keeps its 400000 cap.
        QCOMPARE(box(panel, "endLineSpinBox")->value(), 3);
        QCOMPARE(box(panel, "endLineSpinBox")->maximum(), 3);
        QCOMPARE(box(panel, "currentLineSpinBox")->maximum(), 3);
        QCOMPARE(box(panel, "startLineSpinBox")->maximum(), 400000);
        QCOMPARE(data.m_endLine, 2);
        QCOMPARE(MessageProbe::take(), QStringList());

        box(panel, "currentLineSpinBox")->setValue(3);
        QCOMPARE(texts(items), (QStringList { "a3", "b3" }));
    }

    void shouldTellHowTheColumnsDiffer_data()
    {
        QTest::addColumn<int>("boundItems");
        QTest::addColumn<QStringList>("shownTexts");
        QTest::addColumn<QString>("message");
        // The file has three columns: four bound items fill the first three and the fourth keeps
        // "own3", while two items take only a and b; either way one message tells how the counts
        // differ.
        QTest::newRow("fewer columns") << 4 << QStringList { "a", "b", "c", "own3" }
                                       << "The number of columns in the file is less than the number of items you "
                                          "create!";
        QTest::newRow("more columns") << 2 << QStringList { "a", "b" }
                                      << "The number of columns in the file is more than the number of items you "
                                         "create!";
    }
    void shouldTellHowTheColumnsDiffer()
    {
        QFETCH(int, boundItems);
        QFETCH(QStringList, shownTexts);
        QFETCH(QString, message);
        const QList<GraphicsTextItem *> items = addBoundItems(boundItems);
        m_scene->m_datamanage.m_externMode = 1;
        const QString name = writeDataFile("a,b,c\n");
        ExternDataManageWidget *panel = open();
        choose(panel, name);
        QCOMPARE(MessageProbe::take(), QStringList { message });
        QCOMPARE(texts(items), shownTexts);
        // A column count mismatch still leaves the table in the cache.
        QVERIFY(externFileCacheContains(QStringLiteral("Spray/") + name));
    }

    void shouldAskBeforeReusingACachedTable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        // "No" reuses the cached table without reading, so no progress dialog shows; "Yes" reads
        // the rewritten file again and updates the cache.
        QTest::newRow("no: the cached table") << int(QMessageBox::No) << "old";
        QTest::newRow("yes: read again") << int(QMessageBox::Yes) << "new";
    }
    void shouldAskBeforeReusingACachedTable()
    {
        QFETCH(int, answer);
        QFETCH(QString, expected);
        const QList<GraphicsTextItem *> items = addBoundItems(1);
        m_scene->m_datamanage.m_externMode = 1;
        const QString name = writeDataFile("old\nold2\n");
        const QString path = QStringLiteral("Spray/") + name;
        ExternDataManageWidget *panel = open();
        choose(panel, name);
        // The file on disk changes after its first read, and the scene's table and item text are
        // changed, so the check below shows which source filled them.
        m_env->writeFile(path, "new\nnew2\nnew3\n");
        m_scene->m_datamanage.m_datalist.clear();
        items.first()->setPlainText(QStringLiteral("changed"));

        QString title;
        QString question;
        ProgressDialogSpy dialogs;
        // Answers the next message box with the given button and records its title and question
        // text.
        ModalAnswer::nextMessageBox(QMessageBox::StandardButton(answer), &title, &question);
        choose(panel, name);

        QCOMPARE(title, QStringLiteral("tip"));
        QCOMPARE(question, QStringLiteral("Find the %1 cache file,would you want to reload?").arg(name));
        QCOMPARE(dialogs.shown, answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(texts(items), QStringList { expected });
        QCOMPARE(externFileCacheValue(path).first().first(), expected);
        // The rewritten file has three rows and the cached one two, so the row count and End Line
        // show which table was taken.
        const int rows = expected == QLatin1String("new") ? 3 : 2;
        QCOMPARE(m_scene->m_datamanage.m_lineCount, rows);
        QCOMPARE(box(panel, "endLineSpinBox")->value(), rows);
    }

    // The question names the file as it is called, even when the name looks like markup.
    void shouldNameTheCachedFileAsWritten()
    {
        addBoundItems(1);
        m_scene->m_datamanage.m_externMode = 1;
        // The name starts with "<u>"; m_files still advances so the name stays unique in the
        // cache.
        const QString name = QStringLiteral("<u>lot%1.txt").arg(++m_files);
        m_env->writeFile(QStringLiteral("Spray/") + name, "a\nb\n");
        ExternDataManageWidget *panel = open();
        choose(panel, name);

        QString shown;
        // The first choice cached the file, so choosing it again raises the reload question
        // answered here.
        ModalAnswer::next([&shown](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            // What the window shows, as read out to the operator.
            shown = QAccessible::queryAccessibleInterface(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                        ->text(QAccessible::Name);
            // Answering No keeps the cached table and avoids a new read.
            box->button(QMessageBox::No)->click();
        });
        choose(panel, name);
        // The accessible name holds the literal "<u>", so the question shows the file name as
        // plain text.
        QCOMPARE(shown, QStringLiteral("Find the %1 cache file,would you want to reload?").arg(name));
    }

    void shouldKeepEverythingWhenAReadFails_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<QString>("message");
        // In the first row the file is deleted after the reload question and before "Yes" is
        // clicked, so the read fails on a missing file; in the second row a new .xlsx that is not
        // a zip package fails to read.
        QTest::newRow("reload of a file gone meanwhile") << true << "Can not find the external data file!";
        QTest::newRow("a damaged spreadsheet") << false << "Unknown Error!";
    }
    void shouldKeepEverythingWhenAReadFails()
    {
        QFETCH(bool, reload);
        QFETCH(QString, message);
        const QList<GraphicsTextItem *> items = addBoundItems(1);
        m_scene->m_datamanage.m_externMode = 1;
        const QString name = writeDataFile("a\nb\nc\n");
        const QString path = QStringLiteral("Spray/") + name;
        ExternDataManageWidget *panel = open();
        choose(panel, name);
        box(panel, "endLineSpinBox")->setValue(2);
        items.first()->setPlainText(QStringLiteral("typed"));
        const ExternDataManage &data = m_scene->m_datamanage;
        // Copy of the table before the failing read, to compare with afterwards.
        const QVector<QStringList> table = data.m_datalist;

        if (reload) {
            ModalAnswer::next([&](QWidget *modal) {
                QFile::remove(path);
                qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
            });
            choose(panel, name);
        } else {
            choose(panel, writeDataFile("not a zip package", QStringLiteral(".xlsx")));
        }

        QCOMPARE(MessageProbe::take(), QStringList { message });
        // A failed read leaves table, file name, line count, cache, End Line and the typed item
        // text as they were.
        QCOMPARE(data.m_datalist, table);
        QCOMPARE(data.m_fileName, path);
        QCOMPARE(data.m_lineCount, 3);
        QCOMPARE(externFileCacheValue(path), table);
        QCOMPARE(box(panel, "endLineSpinBox")->value(), 2);
        QCOMPARE(texts(items), QStringList { "typed" });
    }

    // A file without rows takes End Line and Current Line to 0 (line -1); the bound items keep their texts.
    void shouldStandAtZeroAfterAFileWithoutRows()
    {
        const QList<GraphicsTextItem *> items = addBoundItems(1);
        m_scene->m_datamanage.m_externMode = 1;
        const QString name = writeDataFile(QByteArray());
        ExternDataManageWidget *panel = open();
        choose(panel, name);
        for (const char *line : { "endLineSpinBox", "currentLineSpinBox" }) {
            QCOMPARE(box(panel, line)->value(), 0);
            QCOMPARE(box(panel, line)->maximum(), 0);
        }
        // End and current lines are stored as -1, which the boxes show as 0.
        QCOMPARE(m_scene->m_datamanage.m_endLine, -1);
        QCOMPARE(m_scene->m_datamanage.m_currentLine, -1);
        QCOMPARE(box(panel, "startLineSpinBox")->value(), 1);
        QCOMPARE(texts(items), QStringList { "own0" });

        // The next file with rows gives both boxes their first line back.
        choose(panel, writeDataFile("a\nb\n"));
        for (const char *line : { "endLineSpinBox", "currentLineSpinBox" })
            QCOMPARE(box(panel, line)->minimum(), 1);
        // The second file gets a new name from writeDataFile, so it is read rather than found in
        // the cache.
        QCOMPARE(box(panel, "endLineSpinBox")->value(), 2);
    }

    void shouldMoveOnlyFromACurrentRow()
    {
        addBoundItems(3);
        ExternDataManageWidget *panel = open();
        auto *table = panel->findChild<QTableView *>(QStringLiteral("tableView"));
        // New text items are given the IDs Text0, Text1 and Text2 in order of creation.
        const QStringList start { "Text0", "Text1", "Text2" };
        QCOMPARE(listedIDs(panel), start);

        // Nothing is current yet, so moving does nothing; neither can the last row move down nor
        // the first row move up.
        button(panel, "moveDownBtn")->click();
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), start);
        clickRow(panel, 2);
        button(panel, "moveDownBtn")->click();
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), start);
        clickRow(panel, 0);
        button(panel, "moveUpBtn")->click();
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), start);

        clickRow(panel, 0);
        // Row 0 moving down swaps with row 1, in the scene's data and in the list.
        button(panel, "moveDownBtn")->click();
        const QStringList moved { "Text1", "Text0", "Text2" };
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), moved);
        QCOMPARE(listedIDs(panel), moved);
        // After a move no row is current, so a second click on moveDownBtn changes nothing.
        QVERIFY(!table->currentIndex().isValid());
        button(panel, "moveDownBtn")->click();
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), moved);
    }

    // Moving, binding or unbinding an ID changes the columns items take: they show their new cells at once, and the
    // label saved then holds the same texts, which the main window shows and prints from.
    void shouldShowTheNewColumnsAfterAReorder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("shown");
        // Each item takes the column of its place in the order: after "down 0", Text0 is second
        // and shows b2 while Text1 is first and shows a2; an empty entry marks an unbound item
        // whose text is not checked.
        QTest::newRow("first moved down")
            << "down 0" << QStringList { "Text1", "Text0", "Text2" } << QStringList { "b2", "a2", "c2" };
        QTest::newRow("last moved up") << "up 2" << QStringList { "Text0", "Text2", "Text1" }
                                       << QStringList { "a2", "c2", "b2" };
        QTest::newRow("middle unbound") << "unbind 1" << QStringList { "Text0", "Text2" }
                                        << QStringList { "a2", "", "b2" };
        QTest::newRow("middle deleted") << "delete 1" << QStringList { "Text0", "Text2" }
                                        << QStringList { "a2", "", "b2" };
        // Unbinding and binding Text0 again puts it last, so it takes column c and the others move
        // to a and b.
        QTest::newRow("first bound again")
            << "rebind 0" << QStringList { "Text1", "Text2", "Text0" } << QStringList { "c2", "a2", "b2" };
    }
    void shouldShowTheNewColumnsAfterAReorder()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, order);
        QFETCH(QStringList, shown);
        GraphicsView view;
        view.setScene(m_scene.data());
        const QList<GraphicsTextItem *> items = addBoundItems(3);
        m_scene->m_datamanage.m_externMode = 1;
        const QString name = writeDataFile("a1,b1,c1\na2,b2,c2\na3,b3,c3\n");
        ExternDataManageWidget *panel = open();
        choose(panel, name);
        box(panel, "currentLineSpinBox")->setValue(2);
        QCOMPARE(texts(items), (QStringList { "a2", "b2", "c2" }));

        // "down 0" splits into the action "down" and row 0.
        const QString action = change.section(QLatin1Char(' '), 0, 0);
        const int row = change.section(QLatin1Char(' '), 1).toInt();
        if (action == QLatin1String("unbind")) {
            m_scene->needExternDataSlot(items.at(row), false);
        } else if (action == QLatin1String("rebind")) {
            m_scene->needExternDataSlot(items.at(row), false);
            m_scene->needExternDataSlot(items.at(row), true);
        } else if (action == QLatin1String("delete")) {
            m_scene->clearSelection();
            items.at(row)->setSelected(true);
            // Deleting the selected middle item removes its ID just as unbinding does.
            m_scene->deleteSelectedItems();
        } else {
            clickRow(panel, row);
            button(panel, action == QLatin1String("up") ? "moveUpBtn" : "moveDownBtn")->click();
        }
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), order);
        QCOMPARE(listedIDs(panel), order);
        for (int i = 0; i < items.size(); ++i) {
            if (!shown.at(i).isEmpty())
                QCOMPARE(items.at(i)->toPlainText(), shown.at(i));
        }

        // Saving and loading into a second scene checks that the file keeps the ID order and the
        // current line.
        QVERIFY(view.saveSprFile(QStringLiteral("Spray/bound.spr")));
        GraphicsScene printed;
        printed.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView printedView;
        printedView.setScene(&printed);
        QVERIFY(printedView.loadSprFile(QStringLiteral("Spray/bound.spr")));
        const ExternDataManage &data = printed.m_datamanage;
        QCOMPARE(data.externItemIDs(), order);
        // The current line stored is 1, from box value 2.
        QCOMPARE(data.m_currentLine, 1);
        for (QGraphicsItem *item : printed.items()) {
            // Each loaded item is matched to its column through its stored item ID; items with no
            // bound ID are skipped.
            const int column = order.indexOf(item->data(DataKeyItemID).toString());
            if (column >= 0)
                QCOMPARE(static_cast<GraphicsTextItem *>(item)->toPlainText(), data.cell(column, data.m_currentLine));
        }
        // Discards any messages raised during the steps; this test does not check them.
        MessageProbe::take();
    }

    // The list takes its rows whole: a row set on its own is a change the table view answers by going through all
    // its rows, so a long bound list took the square of its length to show.
    void shouldListTheBoundItemsWithoutAChangePerRow()
    {
        QStringList ids;
        for (int i = 0; i < 500; ++i)
            ids << QStringLiteral("Text%1").arg(i);
        for (const QString &id : qAsConst(ids))
            m_scene->m_datamanage.appendExternItemID(id);
        ExternDataManageWidget *panel = open();
        QVERIFY(panel);
        QAbstractItemModel *model = panel->findChild<QTableView *>(QStringLiteral("tableView"))->model();
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        // A size change must refill the list without emitting dataChanged for any row.
        emit m_scene->externDataContainerSizeChanged();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(listedIDs(panel), ids);
        QCOMPARE(model->columnCount(), 1);
        // The list keeps one column with centred text, checked on the last row.
        QCOMPARE(model->index(499, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }

    void shouldSelectTheItemOfAClickedRowAndFollowTheBinding()
    {
        const QList<GraphicsTextItem *> bound = addBoundItems(2);
        m_scene->addNewItem(Text);
        QGraphicsItem *other = m_scene->selectedItems().first();
        ExternDataManageWidget *panel = open();
        // The unbound third item, still selected from its creation, stays selected when the panel
        // opens.
        QVERIFY(other->isSelected());

        clickRow(panel, 1);
        // Clicking row 1 selects only the item with that row's ID.
        QCOMPARE(m_scene->selectedItems(), QList<QGraphicsItem *> { bound.at(1) });

        // Binding the third item appends Text2 to the list; unbinding the first removes Text0.
        m_scene->needExternDataSlot(other, true);
        QCOMPARE(listedIDs(panel), (QStringList { "Text0", "Text1", "Text2" }));
        m_scene->needExternDataSlot(bound.at(0), false);
        QCOMPARE(listedIDs(panel), (QStringList { "Text1", "Text2" }));
    }

    void shouldAskForTheBufferToBeClearedOnce()
    {
        // Mode 2 is the serial port, which shows the clear buffer button.
        m_scene->m_datamanage.m_externMode = 2;
        QPointer<ExternDataManageWidget> panel = open();
        QSignalSpy cleared(panel.data(), &ExternDataManageWidget::clearBuffer);
        button(panel, "clearBufferBtn")->click();
        // One click emits clearBuffer exactly once, with no question in between.
        QCOMPARE(cleared.count(), 1);

        button(panel, "closeBtn")->click();
        // closeBtn deletes the panel, and QTRY waits until the QPointer sees it gone.
        QTRY_VERIFY(panel.isNull());
    }
};

QTEST_MAIN(TestExternDataManageWidget)
#include "tst_externdatamanagewidget.moc"
