/*
 * Qt Test cases for the label file manager page. Each test writes label files under "Spray" inside
 * a fresh test environment, either through the scene and view saver or as raw JSON. It then opens
 * the page as a child of a shown window, clicks named buttons and list entries, and checks the
 * listed names, the preview scene, the loadFile signals, the message boxes and the files left on
 * disk. Confirmation questions are answered ahead of time through ModalAnswer, and shown messages
 * are collected by MessageProbe, which cleanup empties after the window and page are gone.
 */
#include "devicepaths.h"
#include "externfilecache.h"
#include "fileedit.h"
#include "filemanage.h"
#include "filesizelimit.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "itemtypes.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

// Writes a label of the given number of text items through the label model.
void writeLabel(const QString &path, int items = 1)
{
    // The label area runs from 0 to 2999 across and 0 to 1199 down, so it is 3000 by 1200; the
    // print test below splits the 1200 into four bands of 300.
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
    for (int i = 0; i < items; ++i)
        scene.addNewItem(Text);
    // A failed QVERIFY returns only from this helper and marks the test failed; the caller carries
    // on.
    QVERIFY(view.saveSprFile(path));
}

// Texts come back in list order, so comparing against a literal list also checks the sort order.
QStringList names(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

QStringList selectedNames(QListWidget *list)
{
    QStringList result;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    for (const QListWidgetItem *item : selected)
        result << item->text();
    return result;
}

// The entry must match exactly once. The click lands at the centre of its visual rectangle in the
// viewport, so selection goes through normal mouse handling rather than setCurrentRow.
void clickEntry(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Buttons are found by object name; a missing one fails with that name as the message.
void click(QWidget *page, const char *name)
{
    auto *button = page->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Counts the progress dialogs shown while it is installed.
class ProgressDialogSpy : public QObject
{
public:
    // The filter is installed on the whole application, so a progress dialog shown by any object
    // is counted. Returning false lets every event continue on to its target.
    ProgressDialogSpy() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            ++shown;
        return false;
    }
    int shown = 0;
};

} // namespace

class TestFileManage : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QWidget> m_window;

    // The page is created as a child of the window before the window is shown. If the window does
    // not become active in time, nullptr is returned; the page still exists as a child and is
    // deleted with the window.
    FileManage *open()
    {
        auto *page = new FileManage(m_window.data());
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.data()))
            return nullptr;
        return page;
    }
    // The list is looked up by its object name, so a renamed widget makes every caller get null.
    static QListWidget *list(QWidget *page) { return page->findChild<QListWidget *>(QStringLiteral("listWidget")); }
    // "Spray/bound.spr": one text item bound to a column of the data file.
    static void writeBoundLabel(const QString &dataFile)
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        scene.addNewItem(Text);
        // The newly added item is the selected one, so it is the item marked as bound. The extern
        // mode and data file name are set before saving so that the written label carries them.
        scene.needExternDataSlot(scene.selectedItems().first(), true);
        scene.m_datamanage.m_externMode = 1;
        scene.m_datamanage.m_fileName = dataFile;
        QVERIFY(view.saveSprFile(QStringLiteral("Spray/bound.spr")));
    }
    static QGraphicsScene *preview(QWidget *page)
    {
        // This is the scene behind the page's preview view; its item count tells which label is
        // shown.
        return page->findChild<GraphicsView *>(QStringLiteral("graphicsView"))->scene();
    }

private slots:
    void initTestCase()
    {
        installSlotConnectionGuard();
        initShellResources();
    }
    void init()
    {
        // Every test gets a fresh environment and a 1024 by 600 window, so no file or widget
        // carries over between tests.
        m_env.reset(new TestEnvironment);
        m_window.reset(new QWidget);
        m_window->resize(1024, 600);
    }
    void cleanup()
    {
        // The window goes first, taking the page with it, before messages are closed and the
        // environment is dropped.
        m_window.reset();
        MessageProbe::closeAll();
        m_env.reset();
    }

    void shouldListLabelFilesByNameAndFollowTheFolder()
    {
        // The ".hidden.spr" file, the "c.txt" file and the "d.spr" folder are never listed. Only
        // the last extension is cut, so "x.y.spr" shows as "x.y".
        for (const char *file : { "Spray/b.spr", "Spray/A.spr", "Spray/x.y.spr", "Spray/.hidden.spr" })
            writeLabel(QLatin1String(file));
        m_env->writeFile(QStringLiteral("Spray/c.txt"), "x");
        QDir().mkpath(QStringLiteral("Spray/d.spr"));

        FileManage *page = open();
        QVERIFY(page);
        // The page fills the window it was opened in.
        QCOMPARE(page->size(), m_window->size());
        QCOMPARE(names(list(page)), (QStringList { "A", "b", "x.y" }));

        writeLabel(QStringLiteral("Spray/c.spr"));
        // The folder change arrives asynchronously, so the list is polled until it matches or the
        // default timeout passes.
        QTRY_COMPARE(names(list(page)), (QStringList { "A", "b", "c", "x.y" }));
        QFile::remove(QStringLiteral("Spray/b.spr"));
        QTRY_COMPARE(names(list(page)), (QStringList { "A", "c", "x.y" }));
    }

    void shouldFilterByACaseSensitivePartOfTheName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // The filter is case-sensitive: "Lab" keeps "Label1" and "MyLab" but drops "label2". An
        // empty filter shows all labels. "spr" matches none because the extension is not part of a
        // listed name.
        QTest::newRow("Lab") << "Lab" << QStringList { "Label1", "MyLab" };
        QTest::newRow("nothing") << QString() << QStringList { "Label1", "label2", "MyLab" };
        QTest::newRow("no match") << "spr" << QStringList();
    }
    void shouldFilterByACaseSensitivePartOfTheName()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        for (const char *file : { "Spray/Label1.spr", "Spray/label2.spr", "Spray/MyLab.spr" })
            writeLabel(QLatin1String(file));
        FileManage *page = open();
        page->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"))->setText(text);
        QCOMPARE(names(list(page)), shown);
        writeLabel(QStringLiteral("Spray/Lab3.spr"));
        // The filter stays applied to labels that arrive later: "Lab3" joins the list and sorts
        // before "Label1".
        if (text == QLatin1String("Lab"))
            QTRY_COMPARE(names(list(page)), (QStringList { "Lab3", "Label1", "MyLab" }));
    }

    // The list is filled an item at a time, each whole: data set on an item already in the list is a change that
    // the list answers by looking the item up among all of them, the square of the labels in all.
    void shouldFillTheListWithoutAChangePerLabel()
    {
        // Fifty labels, label00 to label49; the filter "label4" keeps label40 through label49, so
        // 10 rows remain.
        for (int i = 0; i < 50; ++i)
            writeLabel(QStringLiteral("Spray/label%1.spr").arg(i, 2, 10, QLatin1Char('0')));
        FileManage *page = open();
        QVERIFY(page);
        // Any dataChanged signal would mean an item was edited after it was inserted. A count of
        // zero shows that every row went in complete.
        QSignalSpy changes(list(page)->model(), &QAbstractItemModel::dataChanged);
        page->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"))->setText(QStringLiteral("label4"));
        QCOMPARE(names(list(page)).size(), 10);
        // The user role holds the file name with its extension, while the row text is the base
        // name.
        QCOMPARE(list(page)->item(0)->data(Qt::UserRole).toString(), QStringLiteral("label40.spr"));
        QCOMPARE(changes.count(), 0);
    }

    void shouldPreviewTheChosenLabelFixedInPlace()
    {
        writeLabel(QStringLiteral("Spray/one.spr"), 1);
        writeLabel(QStringLiteral("Spray/three.spr"), 3);
        writeLabel(QStringLiteral("Spray/two.spr"), 2);
        FileManage *page = open();
        QVERIFY(preview(page)->items().isEmpty());

        // The list sorts as one, three, two. Down with nothing selected picks the first row, one,
        // and a second Down moves to three.
        click(page, "listWidgetBtnDown");
        QCOMPARE(selectedNames(list(page)), QStringList { "one" });
        QCOMPARE(preview(page)->items().size(), 1);
        click(page, "listWidgetBtnDown");
        QCOMPARE(preview(page)->items().size(), 3);
        clickEntry(list(page), QStringLiteral("two"));
        QCOMPARE(preview(page)->items().size(), 2);
        // Up from "two" goes back to "three", whose three items are then checked as neither
        // movable nor selectable.
        click(page, "listWidgetBtnUp");
        QCOMPARE(selectedNames(list(page)), QStringList { "three" });
        const QList<QGraphicsItem *> items = preview(page)->items();
        QCOMPARE(items.size(), 3);
        for (const QGraphicsItem *item : items)
            QVERIFY(!(item->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable)));
    }

    // Each preview shows a label's serial number with the values of its own counter file, which no current label has
    // settled; a damaged counter file is not complained about while browsing.
    void shouldPreviewEachLabelWithItsOwnCounterValues()
    {
        // The raw bytes are written after creating the folder. A failed open returns only from the
        // lambda.
        const auto write = [](const QString &path, const QByteArray &content) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        // Each label holds one serial number reading counter 42, six digits, padded with "0".
        for (const char *name : { "x", "e", "d" })
            write(QStringLiteral("Spray/%1.spr").arg(QLatin1String(name)),
                R"({"CntItemInfo": [{"SNcounterID": 42, "SNdigits": 6, "SNpreFixChar": "0"}]})");
        // The counter file of a label is named like the label file but lives in the counter files
        // folder.
        const QString counters = DevicePaths::counterFilesDir();
        write(counters + QStringLiteral("x.spr"), R"({"CounterInfo": [{"CounterID": 42, "CurValue": 500}]})");
        // The counter file of "e" holds only counter 0, so counter 42 is not found and the preview
        // falls back to zeros. The counter file of "d" is not JSON at all.
        write(counters + QStringLiteral("e.spr"), R"({"CounterInfo": [{"CounterID": 0, "CurValue": 3}]})");
        write(counters + QStringLiteral("d.spr"), "damaged");
        FileManage *page = open();
        // Yields the text of the sole preview item, or an empty string when the count is not one.
        const auto shown = [page] {
            const QList<QGraphicsItem *> items = preview(page)->items();
            return items.size() == 1 ? static_cast<QGraphicsTextItem *>(items.first())->toPlainText() : QString();
        };

        clickEntry(list(page), QStringLiteral("x"));
        // Counter 42 at 500, padded to six digits, gives "000500".
        QCOMPARE(shown(), QStringLiteral("000500"));
        clickEntry(list(page), QStringLiteral("e"));
        QCOMPARE(shown(), QStringLiteral("000000"));
        // "x" is shown just before "d" so that a value left over from x's counter file would show
        // up in d's preview.
        clickEntry(list(page), QStringLiteral("x"));
        clickEntry(list(page), QStringLiteral("d"));
        QCOMPARE(shown(), QStringLiteral("000000"));
        QCOMPARE(MessageProbe::take(), QStringList());
    }

    void shouldHandOverOnlyAChosenLabel()
    {
        writeLabel(QStringLiteral("Spray/b.spr"));
        QPointer<FileManage> page = open();
        // Print with nothing chosen emits nothing, and after a short wait the page is still there
        // and visible.
        QSignalSpy load(page.data(), &FileManage::loadFile);
        click(page, "toPrintToolBtn");
        QCOMPARE(load.count(), 0);
        QTest::qWait(10);
        QVERIFY(page && page->isVisible());

        clickEntry(list(page), QStringLiteral("b"));
        click(page, "toPrintToolBtn");
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.first().first().toString(), QStringLiteral("Spray/b.spr"));
        // After a chosen label is handed over, the page deletes itself and the guarded pointer
        // turns null.
        QTRY_VERIFY(page.isNull());
    }

    void shouldActOnTheRealFileName()
    {
        // "A.SPR" with two items and "a.spr" with one are distinct files, and both are listed.
        writeLabel(QStringLiteral("Spray/A.SPR"), 2);
        writeLabel(QStringLiteral("Spray/a.spr"), 1);
        QPointer<FileManage> page = open();
        QCOMPARE(names(list(page)).size(), 2);
        QVERIFY(names(list(page)).contains(QStringLiteral("A")));

        clickEntry(list(page), QStringLiteral("A"));
        QCOMPARE(preview(page)->items().size(), 2);
        click(page, "fileManageEditBtn");
        auto *editor = page->findChild<FileEdit *>();
        QVERIFY(editor);
        clickEntry(list(page), QStringLiteral("a"));
        QCOMPARE(preview(page)->items().size(), 1);
        // The editor reports the base name; the preview shows the file it opened.
        emit editor->loadFile(QStringLiteral("A"));
        QCOMPARE(preview(page)->items().size(), 2);
        delete editor;

        clickEntry(list(page), QStringLiteral("A"));
        // Answers Yes to the next message box, the delete question below; only "A.SPR" may go.
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        click(page, "fileManageDeleteBtn");
        QVERIFY(!QFileInfo::exists(QStringLiteral("Spray/A.SPR")));
        QVERIFY(QFileInfo::exists(QStringLiteral("Spray/a.spr")));

        QSignalSpy load(page.data(), &FileManage::loadFile);
        writeLabel(QStringLiteral("Spray/B.SPR"));
        QTRY_COMPARE(list(page)->count(), 2);
        clickEntry(list(page), QStringLiteral("B"));
        click(page, "toPrintToolBtn");
        QCOMPARE(load.count(), 1);
        // The handed-over path keeps the file's real upper-case extension.
        QCOMPARE(load.first().first().toString(), QStringLiteral("Spray/B.SPR"));
    }

    void shouldPrintTheTestLabel_data()
    {
        QTest::addColumn<bool>("present");
        // Without a test label the program writes its own four-item label; a present one is kept
        // as it is and printed.
        QTest::newRow("missing: the program's own is written") << false;
        QTest::newRow("present: kept") << true;
    }
    void shouldPrintTheTestLabel()
    {
        QFETCH(bool, present);
        const QString path = QStringLiteral("Spray/printTestFile.spr");
        if (present)
            writeLabel(path, 1);
        writeLabel(QStringLiteral("Spray/other.spr"));
        QPointer<FileManage> page = open();
        clickEntry(list(page), QStringLiteral("other"));
        QSignalSpy load(page.data(), &FileManage::loadFile);
        click(page, "printTestBtn");
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.first().first().toString(), path);
        // Printing the test label also closes the page, like printing a chosen label.
        QTRY_VERIFY(page.isNull());

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(path));
        if (present) {
            QCOMPARE(scene.items().size(), 1);
            return;
        }
        // A text, a date, a serial number and a barcode, one in each print head's band.
        QMap<int, int> bandOfKind;
        const QList<QGraphicsItem *> items = scene.items();
        for (const QGraphicsItem *item : items) {
            const QRectF area = item->sceneBoundingRect();
            // Top and bottom minus one must fall in the same 300-high band. Subtracting one keeps
            // an item ending exactly on a border in its own band: one spanning 300 to 600 gives
            // 300/300 = 1 and 599/300 = 1.
            QCOMPARE(int(area.top()) / 300, int(area.bottom() - 1) / 300);
            // Keyed by item type, so two items of one kind would overwrite each other; the final
            // size check of 4 catches that.
            bandOfKind.insert(item->type(), int(area.top()) / 300);
        }
        // The default of -1 makes a missing kind fail the comparison.
        QCOMPARE(bandOfKind.value(TextItemType, -1), 0);
        QCOMPARE(bandOfKind.value(TimeItemType, -1), 1);
        QCOMPARE(bandOfKind.value(SerialNumberItemType, -1), 2);
        QCOMPARE(bandOfKind.value(BarcodeItemType, -1), 3);
        QCOMPARE(items.size(), 4);
    }

    // A disk that fills while the program writes its test label must not leave a cut-short one, which would be
    // printed from then on.
    void shouldNotPrintACutShortTestLabel()
    {
        const QString path = QStringLiteral("Spray/printTestFile.spr");
        QPointer<FileManage> page = open();
        QSignalSpy load(page.data(), &FileManage::loadFile);
        {
            // The size limit holds only inside this block, while the test label is written; it is
            // released before the checks.
            FileSizeLimit fills(64);
            click(page, "printTestBtn");
        }
        // Listing hidden files too makes sure no partial or temporary file, dot-prefixed or not,
        // is left in the folder.
        QCOMPARE(QDir(QStringLiteral("Spray")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(load.isEmpty());
        const QStringList shown = MessageProbe::take();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("Cannot write file Spray/printTestFile.spr")),
            qPrintable(shown.first()));

        // With room again the whole label is written and printed.
        if (page.isNull())
            page = open();
        QSignalSpy again(page.data(), &FileManage::loadFile);
        click(page, "printTestBtn");
        QCOMPARE(again.count(), 1);
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(path));
        // The retried label is whole: all four items load back.
        QCOMPARE(scene.items().size(), 4);
    }

    void shouldDeleteTheLabelBeforeItsOwnFiles_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goneBefore");
        QTest::addColumn<bool>("labelStays");
        QTest::addColumn<bool>("counterStays");
        QTest::addColumn<bool>("counterStuck"); // a folder holding a file stands under the counter file's name
        // Columns: the answer given, whether the label vanishes while the question is open, and
        // whether the label and its counter file remain. In the last row the label and its
        // parameter file are still deleted although the counter file cannot be, so the label goes
        // first.
        QTest::newRow("yes") << int(QMessageBox::Yes) << false << false << false << false;
        QTest::newRow("no") << int(QMessageBox::No) << false << true << true << false;
        QTest::newRow("label already gone") << int(QMessageBox::Yes) << true << false << true << false;
        QTest::newRow("counter file cannot be removed") << int(QMessageBox::Yes) << false << false << true << true;
    }
    void shouldDeleteTheLabelBeforeItsOwnFiles()
    {
        QFETCH(int, answer);
        QFETCH(bool, goneBefore);
        QFETCH(bool, labelStays);
        QFETCH(bool, counterStays);
        QFETCH(bool, counterStuck);
        writeLabel(QStringLiteral("Spray/a.spr"), 1);
        writeLabel(QStringLiteral("Spray/b.spr"), 2);
        const QString counter = DevicePaths::counterFilesDir() + QStringLiteral("b.spr");
        if (counterStuck) {
            QVERIFY(QDir().mkpath(counter));
            QVERIFY(QFile(counter + QStringLiteral("/x")).open(QIODevice::WriteOnly));
        } else {
            // An empty counter file is created; the result of open is not checked.
            QFile(counter).open(QIODevice::WriteOnly);
        }
        m_env->writeFile(QStringLiteral("PrintParaForFile/b.ini"), "[PrintSettings]\n");

        FileManage *page = open();
        clickEntry(list(page), QStringLiteral("b"));
        QCOMPARE(preview(page)->items().size(), 2);
        QString title;
        QString text;
        // Records the question's title and text and, in one row, removes the label while the box
        // is open. It then clicks the button of the given answer.
        ModalAnswer::next([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            title = box->windowTitle();
            text = box->text();
            if (goneBefore)
                QFile::remove(QStringLiteral("Spray/b.spr"));
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        click(page, "fileManageDeleteBtn");

        QCOMPARE(title, QStringLiteral("Tips"));
        QCOMPARE(text, QStringLiteral("Would you want to delete b ?"));
        QCOMPARE(QFileInfo::exists(QStringLiteral("Spray/b.spr")), labelStays);
        QCOMPARE(QFileInfo::exists(counter), counterStays);
        // A new label of the name must not take the deleted one's print settings.
        QCOMPARE(QFileInfo::exists(QStringLiteral("PrintParaForFile/b.ini")), labelStays || goneBefore);
        QCOMPARE(names(list(page)), labelStays ? QStringList({ "a", "b" }) : QStringList { "a" });
        // In every row the preview ends on the first listed label, "a", with one item.
        QCOMPARE(preview(page)->items().size(), 1); // the first listed label
        QCOMPARE(MessageProbe::take(), counterStuck ? QStringList { "Delete failed!" } : QStringList());
    }

    // Labels whose names differ only in the case of ".spr" share one print parameter file: it stays while one of
    // them does.
    void shouldKeepAParameterFileAnotherLabelShares()
    {
        // Both labels share "x.ini". The loop deletes row 0 twice: after the first delete one
        // label is left and the file stays, and after the second it is gone.
        writeLabel(QStringLiteral("Spray/x.SPR"), 2);
        writeLabel(QStringLiteral("Spray/x.spr"), 1);
        const QString parameters = m_env->writeFile(QStringLiteral("PrintParaForFile/x.ini"), "[PrintSettings]\n");
        FileManage *page = open();
        for (int left = 1; left >= 0; --left) {
            list(page)->setCurrentRow(0);
            ModalAnswer::nextMessageBox(QMessageBox::Yes);
            click(page, "fileManageDeleteBtn");
            QCOMPARE(list(page)->count(), left);
            QCOMPARE(QFileInfo::exists(parameters), left > 0);
        }
    }

    void shouldPreviewWithoutReadingTheDataFile()
    {
        m_env->writeFile(QStringLiteral("Spray/data.txt"), "a\nb\n");
        writeBoundLabel(QStringLiteral("Spray/data.txt"));
        ProgressDialogSpy dialogs;
        FileManage *page = open();
        clickEntry(list(page), QStringLiteral("bound"));
        QCOMPARE(preview(page)->items().size(), 1);
        // The preview of a bound label opens no progress dialog and leaves the data file out of
        // the cache.
        QCOMPARE(dialogs.shown, 0);
        QVERIFY(!externFileCacheContains(QStringLiteral("Spray/data.txt")));

        // The same label outside the preview reads its data file behind the dialog.
        GraphicsScene scene;
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(QStringLiteral("Spray/bound.spr")));
        QCOMPARE(dialogs.shown, 1);
        QVERIFY(externFileCacheContains(QStringLiteral("Spray/data.txt")));
    }

    // The editor reads the data file of the label it opens behind a modal dialog: a tap that arrives as the
    // dialog closes must not reach the list (its Cancel would delete the editor still being built).
    void shouldBlockTapsUntilTheEditorHasReadItsDataFile()
    {
        // "Spray/gone.txt" is never written, so the editor is given a data file that does not
        // exist.
        writeBoundLabel(QStringLiteral("Spray/gone.txt"));
        QPointer<FileManage> page = open();
        clickEntry(list(page), QStringLiteral("bound"));
        auto *cancel = page->findChild<QAbstractButton *>(QStringLiteral("cancelToolBtn"));
        // An operator tapping Cancel all along: the tap lands whenever no modal window holds the input.
        bool reached = false;
        std::function<void()> tap = [&] {
            // The tap stops once the page is gone or when no event loop is running, that is after
            // the click below has returned to plain test code.
            if (page.isNull() || QThread::currentThread()->loopLevel() == 0)
                return;
            // The tap lands only when no modal window is active. Otherwise it is queued again for
            // the next pass of the loop, with the page as context so that it is dropped if the
            // page is deleted.
            if (!QApplication::activeModalWidget()) {
                reached = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
                return;
            }
            QTimer::singleShot(0, page, tap);
        };
        QTimer::singleShot(0, page, tap);
        click(page, "fileManageEditBtn");
        // No tap ever found the input free while the editor was being opened, so the page and its
        // editor both survive.
        QVERIFY(!reached);
        QVERIFY(page);
        QVERIFY(page->findChild<FileEdit *>()->isVisible());
        // Closes any messages left open before cleanup runs.
        MessageProbe::closeAll();
    }

    void shouldSelectTheNewLabelOnItsReturn()
    {
        writeLabel(QStringLiteral("Spray/abc1.spr"));
        writeLabel(QStringLiteral("Spray/xabc.spr"));
        FileManage *page = open();
        click(page, "fileManageNewFileBtn");
        auto *editor = page->findChild<FileEdit *>();
        QVERIFY(editor);
        // This second watcher on the folder tells the test when the change notification has been
        // delivered.
        QFileSystemWatcher folder({ QStringLiteral("Spray") });
        QSignalSpy folderChanged(&folder, &QFileSystemWatcher::directoryChanged);

        writeLabel(QStringLiteral("Spray/abc.spr"), 3);
        // The editor reports the new label by base name after "abc.spr" has been written. The page
        // lists it in sorted place, selects it and previews its three items.
        emit editor->loadFile(QStringLiteral("abc"));
        QCOMPARE(names(list(page)), (QStringList { "abc", "abc1", "xabc" }));
        QCOMPARE(selectedNames(list(page)), QStringList { "abc" });
        QCOMPARE(preview(page)->items().size(), 3);
        // The folder's change notification brings no new names: the choice stays.
        QTRY_VERIFY_WITH_TIMEOUT(!folderChanged.isEmpty(), 10000); // the page's watcher had it in the same pass
        QCOMPARE(selectedNames(list(page)), QStringList { "abc" });
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestFileManage)
#include "tst_filemanage.moc"
