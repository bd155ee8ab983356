/*
 * Qt Test cases for the FileEdit label editing page, driven through its named child widgets the
 * way an operator would use them. Qt Test calls init before each test function, which sets up a
 * fresh test environment, zero access levels and a shown host widget that parents every page.
 * cleanup runs after each test function and deletes the host and the environment again. Saved
 * results are read back through a separate GraphicsScene and GraphicsView pair, so checks of a
 * file go through the same label model the page uses. Modal dialogs are answered in advance with
 * ModalAnswer, and emitted signals are counted with QSignalSpy.
 */
#include "accesslevel.h"
#include "applicationfonts.h"
#include "barcodeitem.h"
#include "devicepaths.h"
#include "externdatamanagewidget.h"
#include "fileedit.h"
#include "filesave.h"
#include "filesaveanswer.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicstextabstract.h"
#include "graphicstextitem.h"
#include "graphicsview.h"
#include "imagesetwidget.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "mystandardtoolbtn.h"
#include "mytexteditor.h"
#include "recordingcommandrunner.h"
#include "resourcemanage.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

namespace {

// Writes a label with one text item through the label model.
void writeLabel(const QString &path)
{
    GraphicsScene scene;
    GraphicsView view;
    view.setScene(&scene);
    // This new item is the label's only item; tests that later expect two items in the saved file
    // count on it.
    scene.addNewItem(Text);
    // A QVERIFY inside a void helper returns from the helper only, so a failed save is recorded as
    // a failure while the calling test goes on.
    QVERIFY(view.saveSprFile(path));
}

// The IDs of a label file's text items, in the order the file holds them (topmost first).
QStringList textIds(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty list, which then fails any comparison with a
    // non-empty expectation.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    // Absent keys yield an empty array, so a file without text items also gives an empty list;
    // items of other kinds are not listed at all.
    const QJsonArray texts = QJsonDocument::fromJson(file.readAll()).object().value("TextItemInfo").toArray();
    for (const QJsonValue &text : texts)
        ids << text.toObject().value("TextID").toString();
    return ids;
}

// Loads the file into a throwaway scene and counts what it holds.
int labelItemCount(const QString &path)
{
    GraphicsScene scene;
    GraphicsView view;
    view.setScene(&scene);
    // The load result is ignored, so the count is whatever the scene holds after the attempt.
    view.loadSprFile(path);
    return scene.items().size();
}

// The label-file object of a text item, as the label model writes it.
QJsonObject labelItemJson(QGraphicsItem *item)
{
    QJsonObject obj;
    // The cast assumes a text-kind item; callers pass only items read back from labels written
    // with text items.
    static_cast<GraphicsTextAbstract *>(item)->writeItemJson(obj);
    return obj;
}

// The same for the only item of a label file.
QJsonObject labelItemsJson(const QString &path)
{
    GraphicsScene scene;
    GraphicsView view;
    view.setScene(&scene);
    view.loadSprFile(path);
    // Any count other than one gives an empty object, which fails a comparison against a real
    // item's JSON.
    return scene.items().size() == 1 ? labelItemJson(scene.items().first()) : QJsonObject();
}

// Searches the whole subtree of page by object name and returns null when no child of type T has
// that name.
template <typename T = QWidget> T *child(QWidget *page, const char *name)
{
    return page->findChild<T *>(QLatin1String(name));
}

void click(QWidget *page, const char *name)
{
    auto *button = child<QAbstractButton>(page, name);
    // The name is the failure message, so a missing button is reported by name and the click is
    // skipped.
    QVERIFY2(button, name);
    button->click();
}

} // namespace

// Each private slot is one test function; a slot with a matching _data slot runs once per row of
// that table.
class TestFileEdit : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    // Parent of every opened page; resetting it in cleanup deletes any page still open together
    // with its children.
    QScopedPointer<QWidget> m_host;

    // The page is parented to the host and shown at once, so geometry and visibility checks hold
    // right after the call.
    FileEdit *openPage(const QString &path, int mode)
    {
        auto *page = new FileEdit(path, mode, m_host.data());
        page->show();
        return page;
    }

    // Returns the panel shown for the current selection, or null when the stack's current page is
    // not a scroll area.
    QWidget *currentPanel(FileEdit *page)
    {
        auto *area = qobject_cast<QScrollArea *>(child<QStackedWidget>(page, "stackedWidget")->currentWidget());
        if (!area)
            return nullptr;
        // The image panel lies in its container, not scrolled by it.
        return area->widget() ? area->widget() : area->findChild<ImageSetWidget *>();
    }

private slots:
    void initTestCase()
    {
        installSlotConnectionGuard();
        initShellResources();
    }
    // Zero user and edit levels make every control granted, since access is granted when the user
    // level is at least the required one; the host is shown at 1024 by 600 so a page's fill of its
    // parent can be measured.
    void init()
    {
        m_env.reset(new TestEnvironment);
        currentUserLevel = 0;
        editLevel = 0;
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_host->show();
    }
    void cleanup()
    {
        // Message boxes go first, then the host with its pages, then the environment that init
        // created before them.
        MessageProbe::closeAll();
        m_host.reset();
        m_env.reset();
        // editLevel is reset again so a test that raised it cannot leave it for the next one.
        editLevel = 0;
    }

    void shouldCoverItsParentWithTheEditingArea_data()
    {
        // Every mode is opened; of the checks below, only the visibility of To Print depends on
        // the mode.
        QTest::addColumn<int>("mode");
        QTest::newRow("current file") << int(EditCurrentFile);
        QTest::newRow("listed file") << int(EditListedFile);
        QTest::newRow("new listed file") << int(NewListedFile);
        QTest::newRow("new file") << int(NewFile);
    }
    void shouldCoverItsParentWithTheEditingArea()
    {
        QFETCH(int, mode);
        FileEdit *page = openPage(QString(), mode);
        // The page takes its parent's whole rectangle and stays a child widget, deleting itself
        // when closed.
        QCOMPARE(page->geometry(), m_host->rect());
        QVERIFY(!page->isWindow());
        QVERIFY(page->testAttribute(Qt::WA_DeleteOnClose));
        auto *toPrint = child<QAbstractButton>(page, "toPrintBtn");
        // To Print is shown only for NewFile, while Save stays hidden in every mode right after
        // opening.
        QCOMPARE(toPrint->isVisible(), mode == NewFile);
        QCOMPARE(toPrint->text(), QStringLiteral("To Print "));
        QVERIFY(!child(page, "saveBtn")->isVisible());
        QCOMPARE(child(page, "toolAreaWidget")->width(), 300);
        QCOMPARE(child<QTabWidget>(page, "fileEditToolTab")->currentIndex(), 0);
        // The form's two empty pages and the blank page; the first stays shown until a selection.
        auto *stack = child<QStackedWidget>(page, "stackedWidget");
        QCOMPARE(stack->count(), 3);
        QCOMPARE(stack->currentIndex(), 0);

        GraphicsView *view = page->view();
        QCOMPARE(view->height(), 300);
        // The same factor on both axes keeps the label's proportions on screen.
        QVERIFY(qFuzzyCompare(view->transform().m11(), 269.0 / 1200.0));
        QVERIFY(qFuzzyCompare(view->transform().m22(), 269.0 / 1200.0));
        QCOMPARE(int(view->printHeadMask()), 15);
        QCOMPARE(view->dragMode(), QGraphicsView::RubberBandDrag);
        QCOMPARE(view->scene(), page->scene());
        // The scene is marked as an edit scene, unlike the plain scenes the helpers build for
        // reading files.
        QCOMPARE(page->scene()->sceneRect(), QRectF(0, 0, 3000, 1200));
        QVERIFY(page->scene()->m_isEditScene);
    }

    void shouldSaveAndSignalOnOkByMode_data()
    {
        // path empty means a new label; dialogName is what the save dialog is answered with;
        // refreshes and loaded give the expected count of refreshCurPrintFile and the expected
        // loadFile argument, empty meaning no loadFile at all.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("current file") << int(EditCurrentFile) << "Spray/b.spr" << QString() << 1 << QString();
        // A listed file reports only its base name, "b" for "Spray/b.spr".
        QTest::newRow("listed file") << int(EditListedFile) << "Spray/b.spr" << QString() << 0 << "b";
        QTest::newRow("new listed file") << int(NewListedFile) << QString() << "abc" << 0 << "abc";
        // A new unlisted file is saved but neither signal is emitted.
        QTest::newRow("new file") << int(NewFile) << QString() << "abc" << 0 << QString();
    }
    void shouldSaveAndSignalOnOkByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(QString, dialogName);
        QFETCH(int, refreshes);
        QFETCH(QString, loaded);
        if (!path.isEmpty())
            writeLabel(path);
        // QPointer because the page deletes itself once OK closes it.
        QPointer<FileEdit> page = openPage(path, mode);
        QCOMPARE(page->scene()->items().size(), path.isEmpty() ? 0 : 1);
        // For an existing label this makes two items, one written and one added; for a new label
        // it is the only item.
        page->scene()->addNewItem(Text);
        QSignalSpy refresh(page.data(), &FileEdit::refreshCurPrintFile);
        QSignalSpy load(page.data(), &FileEdit::loadFile);
        if (!dialogName.isEmpty())
            ModalAnswer::nextFileSave(dialogName);
        click(page, "okBtn");

        QCOMPARE(refresh.count(), refreshes);
        QCOMPARE(load.count(), loaded.isEmpty() ? 0 : 1);
        if (!loaded.isEmpty())
            QCOMPARE(load.first().first().toString(), loaded);
        // Deletion on close is deferred to the event loop, so the test waits for it instead of
        // checking at once.
        QTRY_VERIFY(page.isNull());
        // A new label lands in Spray/ under the typed name, e.g. "abc" gives "Spray/abc.spr".
        const QString saved = path.isEmpty() ? QStringLiteral("Spray/") + dialogName + QStringLiteral(".spr") : path;
        QCOMPARE(labelItemCount(saved), path.isEmpty() ? 1 : 2);
        // Only a new label gets its counter file here.
        QCOMPARE(QFile::exists(DevicePaths::counterFilesDir() + QFileInfo(saved).fileName()), path.isEmpty());
    }

    void shouldStayOpenWhenTheNameIsRefusedOrCancelled()
    {
        QPointer<FileEdit> page = openPage(QString(), NewListedFile);
        QSignalSpy load(page.data(), &FileEdit::loadFile);
        QStringList messages;
        // "a b" holds a space, which the dialog refuses; its messages are collected instead of
        // being shown.
        ModalAnswer::nextFileSave(QStringLiteral("a b"), true, &messages);
        click(page, "okBtn");
        QCOMPARE(messages, QStringList { "There are illegal characters in the file name, please rename it!" });
        // Lets deferred deletions run, so a page that wrongly closed would be gone by the next
        // check.
        QTest::qWait(0);
        QVERIFY(page && page->isVisible());
        // No path is taken from a refused name.
        QVERIFY(page->filePath().isEmpty());
        QCOMPARE(load.count(), 0);

        // Each request has its own dialog; the earlier one stays a hidden child.
        ModalAnswer::nextFileSave(QStringLiteral("abc"));
        // The second answer is for a new dialog; the page accepts "abc" and reports it.
        click(page, "okBtn");
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.first().first().toString(), QStringLiteral("abc"));
    }

    // To Print hands over the full relative path, where OK in the same mode would emit nothing.
    void shouldHandTheFullPathToPrint()
    {
        QPointer<FileEdit> page = openPage(QString(), NewFile);
        QSignalSpy load(page.data(), &FileEdit::loadFile);
        ModalAnswer::nextFileSave(QStringLiteral("abc"));
        click(page, "toPrintBtn");
        QCOMPARE(load.count(), 1);
        // "abc" becomes "Spray/abc.spr": directory and suffix are added.
        QCOMPARE(load.first().first().toString(), QStringLiteral("Spray/abc.spr"));
        QTRY_VERIFY(page.isNull());
    }

    void shouldCloseOnCancelOnlyAfterYes_data()
    {
        // No keeps the page open with its unsaved second item; Yes closes it.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("No") << int(QMessageBox::No) << false;
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    }
    void shouldCloseOnCancelOnlyAfterYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        writeLabel(QStringLiteral("Spray/b.spr"));
        QPointer<FileEdit> page = openPage(QStringLiteral("Spray/b.spr"), EditListedFile);
        page->scene()->addNewItem(Text);
        QString title;
        QString text;
        // The box's title and text are captured so the wording can be checked.
        ModalAnswer::nextMessageBox(QMessageBox::StandardButton(answer), &title, &text);
        click(page, "cancelBtn");
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(text, QStringLiteral("Do you want to exit without saving?"));
        QTest::qWait(0);
        QCOMPARE(page.isNull(), closes);
        if (!closes)
            QCOMPARE(page->scene()->items().size(), 2);
        // Whatever the answer, the file keeps only the one item written before editing: Cancel
        // never saves.
        QCOMPARE(labelItemCount(QStringLiteral("Spray/b.spr")), 1);
    }

    void shouldSaveAsWithoutWaitingAndThenEditTheNewFile()
    {
        writeLabel(QStringLiteral("Spray/b.spr"));
        QPointer<FileEdit> page = openPage(QStringLiteral("Spray/b.spr"), EditListedFile);
        // Save As does not block: the press returns while its dialog is still open.
        click(page, "saveAsBtn");
        // Not waited for: the dialog is open, window-modal, when the press returns.
        auto *dialog = page->findChild<FileSave *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("c"));
        // Confirming the name "c" re-targets the page to "Spray/c.spr" and creates a counter file
        // for it.
        click(dialog, "saveToolBtn");
        QCOMPARE(page->filePath(), QStringLiteral("Spray/c.spr"));
        QVERIFY(QFile::exists(DevicePaths::counterFilesDir() + QStringLiteral("c.spr")));

        page->scene()->addNewItem(Text);
        QSignalSpy load(page.data(), &FileEdit::loadFile);
        // OK now saves into the new file and reports "c"; b.spr keeps its single item.
        click(page, "okBtn");
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.first().first().toString(), QStringLiteral("c"));
        QCOMPARE(labelItemCount(QStringLiteral("Spray/c.spr")), 2);
        QCOMPARE(labelItemCount(QStringLiteral("Spray/b.spr")), 1);
    }

    void shouldGateEverythingButCancel_data()
    {
        // Nine rows, every pair of required and user level from 0 to 2.
        QTest::addColumn<int>("required");
        QTest::addColumn<int>("user");
        for (int required = 0; required <= 2; ++required)
            for (int user = 0; user <= 2; ++user)
                QTest::addRow("needs %d, user %d", required, user) << required << user;
    }
    void shouldGateEverythingButCancel()
    {
        QFETCH(int, required);
        QFETCH(int, user);
        editLevel = required;
        currentUserLevel = user;
        FileEdit *page = openPage(QString(), NewFile);
        // For example "needs 2, user 1" is refused: every listed control is disabled and one
        // message is shown.
        const bool granted = user >= required;
        for (const char *name :
            { "centerWidget", "toPrintBtn", "saveBtn", "okBtn", "saveAsBtn", "externDataManageBtn" })
            QVERIFY2(child(page, name)->isEnabled() == granted, name);
        // Cancel stays enabled at every level, so a refused user can still leave the page.
        QVERIFY(child(page, "cancelBtn")->isEnabled());
        QCOMPARE(MessageProbe::take(),
            granted ? QStringList() : QStringList { "Sorry,you don't have the permission to access this interface." });
    }

    // Eight pad buttons send a status command; six add buttons add an item of one kind.
    void shouldEmitTheCommandOfEachButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("isStatus");
        QTest::addColumn<int>("value");
        const struct
        {
            const char *name;
            bool isStatus;
            int value;
        } rows[] = { { "arrowUpBtn", true, MoveUp }, { "arrowDownBtn", true, MoveDown },
            { "arrowLeftBtn", true, MoveLeft }, { "arrowRightBtn", true, MoveRight },
            { "makeBiggerBtn", true, MakeBigger }, { "makeSmallerBtn", true, MakeSmaller },
            { "turnLeftBtn", true, TurnLeft }, { "turnRightBtn", true, TurnRight }, { "textBtn", false, Text },
            { "timeBtn", false, Time }, { "serialNumBtn", false, SN }, { "imageBtn", false, Image },
            { "barcodeBtn", false, Barcode }, { "shiftBtn", false, Shiftcode } };
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.isStatus << row.value;
    }
    void shouldEmitTheCommandOfEachButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, isStatus);
        QFETCH(int, value);
        FileEdit *page = openPage(QString(), NewFile);
        QSignalSpy status(page, &FileEdit::setItemStatus);
        QSignalSpy added(page, &FileEdit::addItems);
        // Looked up directly because each button name comes from the data row.
        auto *pressed = page->findChild<QAbstractButton *>(button);
        // The pad acts on the press, so that a held button repeats its command.
        QTest::mousePress(pressed, Qt::LeftButton);
        // Status commands are emitted on the press itself; releasing does not emit them again.
        QCOMPARE(status.count(), isStatus ? 1 : 0);
        QTest::mouseRelease(pressed, Qt::LeftButton);
        QCOMPARE(status.count(), isStatus ? 1 : 0);
        // Add commands come only with the completed click, once.
        QCOMPARE(added.count(), isStatus ? 0 : 1);
        QSignalSpy &spy = isStatus ? status : added;
        QCOMPARE(spy.first().first().toInt(), value);
        // Only the status buttons repeat when held, first after 300 ms and then every 100 ms.
        QCOMPARE(pressed->autoRepeat(), isStatus);
        if (isStatus) {
            QCOMPARE(pressed->autoRepeatDelay(), 300);
            QCOMPARE(pressed->autoRepeatInterval(), 100);
        } else {
            // The emitted add command actually places one item in the scene.
            QCOMPARE(page->scene()->items().size(), 1);
        }
    }

    void shouldMoveTheSelectionAndFollowInTheGeneralTab()
    {
        FileEdit *page = openPage(QString(), NewFile);
        click(page, "arrowRightBtn"); // nothing selected: the scene ignores it
        click(page, "textBtn");
        QGraphicsItem *item = page->scene()->selectedItems().first();
        item->setPos(100, 100);
        auto *itemX = child<QSpinBox>(page, "itemX");
        click(page, "arrowRightBtn");
        // One press moves the item 2 units, from 100 to 102, and the General tab's X shows the new
        // value.
        QCOMPARE(item->x(), 102.0);
        QCOMPARE(itemX->value(), 102);
        click(page, "arrowDownBtn");
        // Down moves Y the same 2 units.
        QCOMPARE(child<QSpinBox>(page, "itemY")->value(), 102);

        // Held: the press, then a repeat after 300 ms and every 100 ms, each followed by the General tab.
        auto *right = child<QAbstractButton>(page, "arrowRightBtn");
        QTest::mousePress(right, Qt::LeftButton);
        // The press alone gives the first step, from 102 to 104, before any repeat starts.
        QCOMPARE(item->x(), 104.0);
        // Two more steps need the repeat to run; the long timeout allows for slow test machines.
        QTRY_VERIFY_WITH_TIMEOUT(item->x() >= 108.0, 10000);
        QTest::mouseRelease(right, Qt::LeftButton);
        const qreal released = item->x();
        // The X field follows every repeat, so it matches wherever the item stopped.
        QCOMPARE(itemX->value(), int(released));
        // 250 ms is longer than the repeat interval, so any step after release would show here.
        QTest::qWait(250);
        QCOMPARE(item->x(), released);
    }

    // What the operator keys into the General tab is what OK writes into the label file, on the selected item only.
    // Items at the same layer keep their stacking through a save (the file holds them topmost first). Moving or
    // deleting a large selection sets Qt's position index aside for a while, which lists items in no such order.
    void shouldKeepTheStackingOrderThroughLargeSelections_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::newRow("moved") << "on_arrowRightBtn_pressed";
        QTest::newRow("deleted") << "on_deleteBtn_clicked";
    }
    void shouldKeepTheStackingOrderThroughLargeSelections()
    {
        QFETCH(QString, slot);
        const QString path = QStringLiteral("Spray/order.spr");
        {
            GraphicsScene scene;
            GraphicsView view;
            view.setScene(&scene);
            // Many items are used so that the selection counts as large in the sense described
            // above.
            for (int i = 0; i < 150; ++i)
                scene.addNewItem(Text);
            QVERIFY(view.saveSprFile(path));
        }
        const QStringList written = textIds(path);
        QCOMPARE(written.size(), 150);

        QPointer<FileEdit> page = openPage(path, EditListedFile);
        // All items are moved; every second item of the file is deleted. The order of what stays must not change.
        const bool moved = slot.contains(QLatin1String("arrow"));
        const QList<QGraphicsItem *> items = page->scene()->items();
        for (QGraphicsItem *item : items)
            item->setSelected(moved || written.indexOf(item->data(DataKeyItemID).toString()) % 2 == 0);
        QStringList expected;
        // What must remain, in file order: every ID when moving, only odd indices when deleting,
        // e.g. of IDs 0 to 3 the ones at 1 and 3.
        for (int i = 0; i < written.size(); ++i) {
            if (moved || i % 2 == 1)
                expected << written.at(i);
        }
        // The page's slot is invoked by name, as the pad or Delete button would call it, without
        // mouse events.
        QVERIFY(QMetaObject::invokeMethod(page, slot.toLatin1().constData()));
        click(page, "saveBtn");
        QCOMPARE(textIds(path), expected);
    }

    void shouldSaveWhatTheGeneralTabSet_data()
    {
        // font tells whether the font fields are shown for the kind; scale tells whether the scale
        // fields are.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("font");
        QTest::addColumn<bool>("scale");
        QTest::newRow("text") << "textBtn" << true << true;
        QTest::newRow("date/time") << "timeBtn" << true << false;
        QTest::newRow("serial number") << "serialNumBtn" << true << false;
        QTest::newRow("shift code") << "shiftBtn" << true << false;
        QTest::newRow("barcode") << "barcodeBtn" << false << false;
        QTest::newRow("image") << "imageBtn" << false << false;
    }
    void shouldSaveWhatTheGeneralTabSet()
    {
        QFETCH(QString, button);
        QFETCH(bool, font);
        QFETCH(bool, scale);
        // Gives the application fonts a serif family to choose; the result of the copy is not
        // checked.
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"),
            m_env->filePath(QStringLiteral("fonts/serif.ttf")));
        loadApplicationFonts();
        const QString path = QStringLiteral("Spray/g.spr");
        writeLabel(path); // one text item, left as it is
        FileEdit *page = openPage(path, EditListedFile);
        appFontFamilies.clear();
        // Snapshot of the written item before any edit, compared with what is read back after OK.
        const QJsonObject untouched = labelItemsJson(path);

        click(page, button.toLatin1().constData());
        // Select all then type, replacing the field's value as a keyboard user would.
        auto typeInto = [page](const char *name, const QString &text) {
            auto *box = child<QAbstractSpinBox>(page, name);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
        };
        typeInto("itemX", QStringLiteral("1234"));
        typeInto("itemY", QStringLiteral("321"));
        typeInto("ItemRotation", QStringLiteral("-45"));
        QCOMPARE(child(page, "fontSizeSpinBox")->isVisible(), font);
        if (font) {
            typeInto("fontSizeSpinBox", QStringLiteral("1600"));
            typeInto("textSpaceSpinBox", QStringLiteral("-99"));
            for (const char *name : { "boldBtn", "ItalicBtn", "underLineBtn" })
                click(page, name);
            auto *family = child<QComboBox>(page, "fontComboBox");
            // The family is chosen by the item data the combo box holds, not by its displayed
            // text.
            family->setCurrentIndex(family->findData(QStringLiteral("DejaVu Serif")));
        }
        QCOMPARE(child(page, "horizontalScaleSpinbox")->isVisible(), scale);
        if (scale) {
            // The scale fields count tenths: 25 and 5 become factors 2.5 and 0.5 below.
            typeInto("horizontalScaleSpinbox", QStringLiteral("25"));
            typeInto("verticalScaleSpinbox", QStringLiteral("5"));
        }
        click(page, "okBtn");

        GraphicsScene scene;
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(path));
        QCOMPARE(scene.items().size(), 2);
        QGraphicsItem *item = nullptr;
        // The written item stays at the origin, so the one found elsewhere is the edited one.
        for (QGraphicsItem *read : scene.items())
            if (read->pos() != QPointF(0, 0))
                item = read;
        QVERIFY(item);
        QCOMPARE(item->pos(), QPointF(1234, 321));
        QCOMPARE(item->rotation(), -45.0);
        if (font) {
            const QFont f = static_cast<GraphicsTextAbstract *>(item)->font();
            QCOMPARE(f.family(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(f.pixelSize(), 1600);
            // Letter spacing keeps its negative value through the save.
            QCOMPARE(f.letterSpacing(), -99.0);
            QVERIFY(f.bold() && f.italic() && f.underline());
        }
        if (scale)
            QCOMPARE(item->transform(), QTransform::fromScale(2.5, 0.5));
        // The label's first item kept everything it had.
        QGraphicsItem *other = scene.items().first() == item ? scene.items().last() : scene.items().first();
        QCOMPARE(other->type(), int(TextItemType));
        QCOMPARE(labelItemJson(other), untouched);
    }

    // Turning on past a full turn: the Rotate field cannot show more than 360 degrees either way, so it showed
    // 360 while the item went on turning, and the clamped value went back into the item when it was shown again.
    void shouldTurnPastAFullTurnAsTheRotateFieldShows_data()
    {
        // A start one degree short of a full turn, in either direction.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("turned"); // after two presses

        // Right: 359, then 360, then 361, which is both kept and shown as 1.
        QTest::newRow("right") << "turnRightBtn" << 359 << 1;
        QTest::newRow("left") << "turnLeftBtn" << -359 << -1;
    }
    void shouldTurnPastAFullTurnAsTheRotateFieldShows()
    {
        QFETCH(QString, button);
        QFETCH(int, start);
        QFETCH(int, turned);
        FileEdit *page = openPage(QString(), NewFile);
        click(page, "textBtn");
        QGraphicsItem *item = page->scene()->selectedItems().first();
        auto *rotation = child<QSpinBox>(page, "ItemRotation");
        // Setting the field turns the selected item directly.
        rotation->setValue(start);
        QCOMPARE(item->rotation(), qreal(start));

        click(page, button.toLatin1().constData());
        click(page, button.toLatin1().constData());
        QCOMPARE(item->rotation(), qreal(turned));
        QCOMPARE(rotation->value(), turned);

        // Shown again after another item: the item keeps its turn.
        click(page, "textBtn");
        page->scene()->clearSelection();
        item->setSelected(true);
        QCOMPARE(rotation->value(), turned);
        // The item must keep its own turn rather than take a value back from the field.
        QCOMPARE(item->rotation(), qreal(turned));
    }

    // The barcode panel's Scale field follows Bigger and Smaller: left behind, a step of the field from its old
    // value shrank a barcode made bigger on the pad.
    void shouldShowTheBarcodeScaleThePadSet()
    {
        FileEdit *page = openPage(QString(), NewFile);
        click(page, "barcodeBtn");
        // The cast assumes the newly added barcode is the selected item.
        auto *barcode = static_cast<BarcodeItem *>(page->scene()->selectedItems().first());
        auto *scale = child<QSpinBox>(page, "ScaleSpinBox");
        QVERIFY(scale);
        const int start = scale->value();

        for (int i = 0; i < 3; ++i)
            click(page, "makeBiggerBtn");
        click(page, "makeSmallerBtn");
        // Three Bigger and one Smaller make two steps net; the barcode's scale times 10 equals the
        // field's value, so each step is 0.1.
        QCOMPARE(qRound(barcode->zint().scale() * 10), start + 2);
        QCOMPARE(scale->value(), start + 2);

        // One step of the field from its shown value, start + 2, gives start + 3.
        scale->stepUp();
        QCOMPARE(qRound(barcode->zint().scale() * 10), start + 3);
    }

    void shouldMakeOnePanelPerKindAndKeepTheTab()
    {
        FileEdit *page = openPage(QString(), NewFile);
        GraphicsScene *scene = page->scene();
        auto *stack = child<QStackedWidget>(page, "stackedWidget");
        auto *tabs = child<QTabWidget>(page, "fileEditToolTab");
        // The second tab is chosen first, so the check at the end shows that selections do not
        // switch tabs.
        tabs->setCurrentIndex(1);

        // For each kind, the expected panel's object name and whether its page scrolls
        // kinetically.
        const struct
        {
            ItemType kind;
            const char *panel;
            bool kinetic;
        } kinds[]
            = { { Text, "TextSetWidget", false }, { Time, "TimeSetWidget", true }, { SN, "SerialNumSetWidget", true },
                  { Shiftcode, "ShiftCodeSet", true }, { Barcode, "BarcodeSetWidget", true } };
        for (const auto &kind : kinds) {
            scene->addNewItem(kind.kind);
            QWidget *panel = currentPanel(page);
            QVERIFY2(panel && panel->objectName() == QLatin1String(kind.panel), kind.panel);
            // The barcode panel may be no wider than the scroll area less 2; every other panel in
            // the table stops at 274.
            if (kind.kind == Barcode)
                QVERIFY(panel->maximumWidth() <= child(page, "scrollArea")->width() - 2);
            else
                QCOMPARE(panel->maximumWidth(), 274);
            QCOMPARE(QScroller::hasScroller(stack->currentWidget()), kind.kinetic);
        }
        // Three pages at opening plus one per kind in the table.
        QCOMPARE(stack->count(), 3 + 5);

        // The image panel fills a plain container: not scrolled, no width limit, no kinetic scrolling.
        scene->addNewItem(Image);
        QGraphicsItem *image = scene->selectedItems().first();
        auto *imageArea = qobject_cast<QScrollArea *>(stack->currentWidget());
        QVERIFY(imageArea && !imageArea->widget());
        auto *imagePanel = imageArea->findChild<ImageSetWidget *>();
        QVERIFY(imagePanel && imagePanel->isVisible());
        QCOMPARE(imagePanel->maximumWidth(), QWIDGETSIZE_MAX);
        QVERIFY(!QScroller::hasScroller(imageArea));
        child<QSpinBox>(imagePanel, "imageWidthSpinBox")->setValue(100);
        // The image panel drives the selected image: width 100 resizes its pixmap.
        QCOMPARE(static_cast<GraphicsImageItem *>(image)->pixmap().width(), 100);
        // The image container is the sixth added page.
        QCOMPARE(stack->count(), 3 + 6);

        // A second item of a kind reuses its panel.
        scene->addNewItem(Text);
        auto *second = static_cast<GraphicsTextItem *>(scene->selectedItems().first());
        second->setPlainText(QStringLiteral("second"));
        scene->clearSelection();
        second->setSelected(true);
        // The reused text panel shows the second item's text, not the first's.
        QCOMPARE(currentPanel(page)->objectName(), QStringLiteral("TextSetWidget"));
        QCOMPARE(child<QTextEdit>(currentPanel(page), "textEdit")->toPlainText(), QStringLiteral("second"));
        scene->addNewItem(Image);
        auto *secondImage = static_cast<GraphicsImageItem *>(scene->selectedItems().first());
        QCOMPARE(stack->currentWidget(), imageArea);
        child<QSpinBox>(imagePanel, "imageHeightSpinBox")->setValue(50);
        QCOMPARE(secondImage->pixmap().height(), 50);
        // Still nine pages: nothing new was added for the second text or image item.
        QCOMPARE(stack->count(), 9);

        // The text panel binds its item through the scene.
        scene->clearSelection();
        second->setSelected(true);
        child<QCheckBox>(currentPanel(page), "externDataCheckBox")->setChecked(true);
        // Ticking the box registers the item's ID, its data at key 1, in the scene's own extern
        // data list.
        QVERIFY(scene->m_datamanage.externItemIDs().contains(second->data(1).toString()));

        // An empty selection shows the blank page; the General tab keeps its item.
        scene->clearSelection();
        // Index 2 is the blank page; the panels stay in the stack.
        QCOMPARE(stack->currentIndex(), 2);
        QCOMPARE(stack->count(), 9);
        QCOMPARE(tabs->currentIndex(), 1);
        child<QSpinBox>(page, "itemX")->setValue(1234);
        // The General tab still drives the last shown item.
        QCOMPARE(second->x(), 1234.0);
    }

    void shouldLayTheExternDataPanelOverTheToolArea_data()
    {
        // The panel is closed either by pressing its toggle button again or by its own X.
        QTest::addColumn<QString>("closer");
        QTest::newRow("closed by the button") << "externDataManageBtn";
        QTest::newRow("closed by its X") << "closeBtn";
    }
    void shouldLayTheExternDataPanelOverTheToolArea()
    {
        QFETCH(QString, closer);
        FileEdit *page = openPage(QString(), NewFile);
        page->scene()->addNewItem(Text);
        // The ticked box gives the extern data table one row to check below.
        child<QCheckBox>(currentPanel(page), "externDataCheckBox")->setChecked(true);
        auto *button = child<QAbstractButton>(page, "externDataManageBtn");
        const QString standard = MyStandardToolBtn::standardStyleSheet();
        QCOMPARE(button->styleSheet(), standard);
        QSignalSpy clearBuffer(page, &FileEdit::clearBuffer);

        // Two rounds: a second opening builds a fresh panel, and clearBuffer counts 1, then 2.
        for (int round = 0; round < 2; ++round) {
            click(page, "externDataManageBtn");
            QPointer<ExternDataManageWidget> panel = page->findChild<ExternDataManageWidget *>();
            QVERIFY(panel && panel->isVisible());
            QCOMPARE(panel->parentWidget(), page);
            QWidget *toolArea = child(page, "toolAreaWidget");
            QCOMPARE(panel->geometry(), QRect(toolArea->pos() + QPoint(9, 9), toolArea->size()));
            // Which is where the tool area lies on the page.
            QCOMPARE(panel->pos(), toolArea->mapTo(page, QPoint(0, 0)));
            // While the panel is open the toggle button is shown highlighted; closing restores the
            // standard style.
            QCOMPARE(button->styleSheet(),
                QStringLiteral("QToolButton{background-color:rgb(11, 224, 80);color:white;border:none;"
                               "border-radius:8px;}QToolButton:pressed{background-color:darkgray;border:none;}"));
            // The panel works on the page's own scene.
            QCOMPARE(child<QTableView>(panel, "tableView")->model()->index(0, 0).data().toString(),
                page->scene()->m_datamanage.externItemIDs().value(0));

            click(panel, "clearBufferBtn");
            QCOMPARE(clearBuffer.count(), round + 1);

            // The X belongs to the panel, the toggle to the page.
            click(closer == QLatin1String("closeBtn") ? static_cast<QWidget *>(panel) : page, qPrintable(closer));
            // The panel is deleted later, so the test waits for it.
            QTRY_VERIFY(panel.isNull());
            QCOMPARE(button->styleSheet(), standard);
            QVERIFY(!page->findChild<ExternDataManageWidget *>());
        }
        QCOMPARE(clearBuffer.count(), 2);
    }

    void shouldCloseTheEditorWithTheExternDataPanelOpen()
    {
        QPointer<FileEdit> page = openPage(QString(), NewFile);
        QPointer<GraphicsScene> scene = page->scene();
        QSignalSpy clearBuffer(page.data(), &FileEdit::clearBuffer);
        click(page, "externDataManageBtn");
        QPointer<ExternDataManageWidget> panel = page->findChild<ExternDataManageWidget *>();
        QVERIFY(panel);

        // The panel goes with the page; none of the page's own handlers may run on it then (AddressSanitizer
        // reports any such use).
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        click(page, "cancelBtn");
        QTRY_VERIFY(page.isNull());
        QVERIFY(panel.isNull());
        // The scene goes with the page as well, after it.
        QTRY_VERIFY(scene.isNull());
        // Teardown alone never emits clearBuffer.
        QCOMPARE(clearBuffer.count(), 0);
    }

    // A chooser or the multi-line editor a panel opened lies over the window, beside the editor's own buttons. When
    // the editor or the panel is left first, what is chosen or typed there would reach nothing: it goes too.
    void shouldCloseWhatAPanelOpenedWhenItIsLeft_data()
    {
        // kind picks the item whose panel opens the window, opener the button pressed, leave the
        // button that leaves the editor or panel.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("leave");

        QTest::newRow("picture chooser, OK") << int(Image) << "selectImageToolButton"
                                             << "okBtn";
        QTest::newRow("picture chooser, Cancel") << int(Image) << "selectImageToolButton"
                                                 << "cancelBtn";
        QTest::newRow("data file chooser, OK") << int(Text) << "loadFileBtn"
                                               << "okBtn";
        QTest::newRow("data file chooser, panel closed") << int(Text) << "loadFileBtn"
                                                         << "closeBtn";
        QTest::newRow("multi-line editor, OK") << int(Barcode) << "textExpandBtn"
                                               << "okBtn";
    }
    void shouldCloseWhatAPanelOpenedWhenItIsLeft()
    {
        QFETCH(int, kind);
        QFETCH(QString, opener);
        QFETCH(QString, leave);
        RecordingCommandRunner runner;
        const QString path = QStringLiteral("Spray/kept.spr");
        writeLabel(path);
        QPointer<FileEdit> page = openPage(path, EditListedFile);
        page->scene()->addNewItem(ItemType(kind));
        QWidget *panel = currentPanel(page);
        // The data file chooser is opened from the extern data panel, not from the item's panel.
        if (opener == QLatin1String("loadFileBtn")) {
            click(page, "externDataManageBtn");
            panel = page->findChild<ExternDataManageWidget *>();
        }
        QVERIFY(panel);
        // The host's direct children before opening, so the new window is found by difference.
        const QList<QWidget *> before = m_host->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        click(panel, qPrintable(opener));
        QPointer<QWidget> opened;
        for (QWidget *window : m_host->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!before.contains(window))
                opened = window;
        }
        // What opened is either a chooser or the multi-line editor, laid on the host as a
        // top-level child.
        QVERIFY(qobject_cast<ResourceManage *>(opened) || qobject_cast<MyTextEditor *>(opened));
        QVERIFY(opened->isVisible());

        if (leave == QLatin1String("cancelBtn"))
            ModalAnswer::nextMessageBox(QMessageBox::Yes); // "exit without saving?"
        click(leave == QLatin1String("closeBtn") ? panel : page.data(), qPrintable(leave));
        // Closing the panel keeps the page; OK or Cancel deletes it.
        QTRY_VERIFY(leave == QLatin1String("closeBtn") || page.isNull());
        // In every row the opened window is gone once what it served is left.
        QTRY_VERIFY(opened.isNull());
    }

    void shouldForgetADeletedItemInEveryPanel_data()
    {
        // field names one input in each kind's panel that is driven after deletion.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::newRow("text") << int(Text) << "textEdit";
        QTest::newRow("date/time") << int(Time) << "timeTypeLineEdit";
        QTest::newRow("serial number") << int(SN) << "digitsSpinBox";
        QTest::newRow("shift code") << int(Shiftcode) << "addToolButton";
        QTest::newRow("barcode") << int(Barcode) << "contentLineEdit";
        QTest::newRow("image") << int(Image) << "imageWidthSpinBox";
    }
    void shouldForgetADeletedItemInEveryPanel()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        FileEdit *page = openPage(QString(), NewFile);
        page->scene()->addNewItem(ItemType(kind));
        QWidget *panel = currentPanel(page);
        QVERIFY(panel);
        // The new item is still selected, so Delete removes it and leaves the scene empty.
        click(page, "deleteBtn");
        QVERIFY(page->scene()->items().isEmpty());

        // Nothing may reach the deleted item (AddressSanitizer reports any use).
        child<QSpinBox>(page, "itemX")->setValue(77);
        child<QSpinBox>(page, "fontSizeSpinBox")->setValue(33);
        QWidget *edit = panel->findChild<QWidget *>(field);
        // The field is driven by its widget type: typed into, set, or clicked.
        if (auto *text = qobject_cast<QTextEdit *>(edit))
            QTest::keyClicks(text, "typed");
        else if (auto *line = qobject_cast<QLineEdit *>(edit))
            QTest::keyClicks(line, "typed");
        else if (auto *spin = qobject_cast<QSpinBox *>(edit))
            spin->setValue(spin->value() == 3 ? 4 : 3);
        else
            qobject_cast<QAbstractButton *>(edit)->click();
        // Driving the panel must not create or restore any item.
        QVERIFY(page->scene()->items().isEmpty());

        // A new item of the kind is taken up again.
        page->scene()->addNewItem(ItemType(kind));
        QGraphicsItem *item = page->scene()->selectedItems().first();
        // The General tab binds to the new item again, moving it to 55.
        child<QSpinBox>(page, "itemX")->setValue(55);
        QCOMPARE(item->x(), 55.0);
    }
};

// Creates the application object that the widgets need and runs every test function of the class.
QTEST_MAIN(TestFileEdit)
#include "tst_fileedit.moc"
