/*
 * Drives the label editor's item panels through the shared input context to check what an
 * unfinished composition does when the thing the focused field edits changes under it. Each test
 * puts a panel or window on a fresh full-screen host widget, focuses one of its fields, sets the
 * keyboard language and sends keys through the current input method. It then selects another item,
 * moves to another shift, adds an item, clears the field or presses a button that reads the text.
 * It compares what each item, shift, file or target gained, then sends one more key to show where
 * typing goes next.
 */
#include "barcodeitem.h"
#include "barcodesetwidget.h"
#include "customdate.h"
#include "customedateset.h"
#include "fileedit.h"
#include "filesave.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicsshiftcodeitem.h"
#include "graphicstextitem.h"
#include "graphicstimeitem.h"
#include "graphicsview.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "mytexteditor.h"
#include "qabstractinputmethod.h"
#include "serialnumsetwidget.h"
#include "shiftcodeset.h"
#include "testenvironment.h"
#include "textsetwidget.h"
#include "timesetwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

// Typing into the content and format fields of the item panels through the input context, while the selected item
// changes.
class TestTypingIntoItems : public QObject
{
    Q_OBJECT

    static InputContext *context() { return InputContext::instance(); }
    // The keyboard form is reached through the singleton input context rather than through the
    // host, so a language chosen here is not undone by cleanup and stays until another call
    // changes it.
    static void setLanguage(int mode) { context()->inputPanel()->keyboardForm()->setLanguage(mode); }
    static void type(const QString &letters)
    {
        // Each character goes to the input method as one key event, with the uppercased
        // character's code as the key and the character itself as the text: "ka" becomes Qt::Key_K
        // with "k", then Qt::Key_A with "a". Hangul or Zhuyin letters have no uppercase and keep
        // their own code.
        for (const QChar c : letters)
            context()->currentInputMethod()->keyEvent(
                static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // Named keys such as Return or Space always carry a one-space text, so Space types exactly one
    // space, as the Clear test expects.
    static void key(Qt::Key k) { context()->currentInputMethod()->keyEvent(k, QStringLiteral(" "), Qt::NoModifier); }

    // Built once in initTestCase and kept for the whole run, unlike the host.
    std::unique_ptr<TestEnvironment> m_env;
    // Per-row top-level widget; the scene, panels and editors created with it as parent are
    // deleted when cleanup resets it.
    std::unique_ptr<QWidget> m_host;

    // A date/time panel for item, its format field focused with the cursor at the end.
    TimeSetWidget *openTimePanel(GraphicsTimeItem *item, QLineEdit **format)
    {
        // The panel is shown before its field is focused, since a hidden widget does not take
        // focus. end(false) puts the cursor after the existing format without selecting it, so
        // typed keys append.
        auto *panel = new TimeSetWidget(item, m_host.get());
        panel->show();
        *format = panel->findChild<QLineEdit *>(QStringLiteral("timeTypeLineEdit"));
        (*format)->setFocus();
        (*format)->end(false);
        // The field comes back through the out-parameter and the panel as the result, so callers
        // can both type into the field and press the panel's buttons.
        return panel;
    }
    // Created with the host as parent in init; after cleanup it points at a deleted scene until
    // init sets it again.
    GraphicsScene *m_scene = nullptr;

    GraphicsTextItem *addText(const QString &text)
    {
        // The new item is read back as the first selected item, so this relies on addNewItem
        // selecting what it adds.
        m_scene->addNewItem(Text);
        auto *item = static_cast<GraphicsTextItem *>(m_scene->selectedItems().first());
        item->setPlainText(text);
        return item;
    }

private slots:
    void initTestCase()
    {
        // Runs once before every row: the test environment, the input widget resources and a
        // hidden input panel are shared by all tests.
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        context()->hideInputPanel();
    }
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
        m_scene = new GraphicsScene(m_host.get());
        m_host->show();
        m_host->activateWindow();
        // Focus and input-method events reach only an active window, so the row fails here rather
        // than typing into nothing if activation does not happen.
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }
    void cleanup()
    {
        // The input panel is hidden before the host and its children are deleted. Pending events,
        // such as deferred deletions, are then handled so that nothing from this row reaches the
        // next.
        context()->hideInputPanel();
        m_host.reset();
        QCoreApplication::processEvents();
    }

    // The operator composes in the content field of one item and then selects another item on the scene (the
    // field keeps the focus): the composition ends with the first item, as a change of field would end it, and
    // the next keys write only the second.
    void shouldEndACompositionWithItsItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("composed"); // what the first item gains once the composition has ended
        // Five kinds times four languages give twenty rows. In the data, pinyin and Zhuyin leave
        // the first item unchanged when the composition ends, while Japanese adds its reading and
        // Korean one composed syllable.
        for (const char *kind : { "text", "barcode", "time", "serial", "shift" }) {
            QTest::addRow("%s pinyin", kind) << kind << int(InputContext::Chinese) << QStringLiteral("ni") << QString();
            QTest::addRow("%s Japanese", kind)
                << kind << int(InputContext::Japanese) << QStringLiteral("ka") << QStringLiteral("\u304B");
            QTest::addRow("%s Korean", kind)
                << kind << int(InputContext::Korean) << QStringLiteral("\u3131\u314F") << QStringLiteral("\uAC00");
            QTest::addRow("%s Zhuyin", kind)
                << kind << int(InputContext::Zhuyin) << QStringLiteral("\u310B\u3127") << QString();
        }
    }
    void shouldEndACompositionWithItsItem()
    {
        QFETCH(QString, kind);
        QFETCH(int, language);
        QFETCH(QString, letters);
        QFETCH(QString, composed);

        // The two items hold "A" and "B", or nothing for the one-character fill of a serial number.
        QString first0 = QStringLiteral("A"), second0 = QStringLiteral("B");
        // Each branch fills these three callables, so the shared checks after the branches read
        // both items and switch between them the same way for every kind.
        std::function<QString()> firstText, secondText;
        std::function<void()> selectSecond;
        QWidget *field = nullptr;
        if (kind == QLatin1String("barcode")) {
            m_scene->addNewItem(Barcode);
            auto *first = static_cast<BarcodeItem *>(m_scene->selectedItems().first());
            first->setBarContent(QStringLiteral("A"));
            m_scene->addNewItem(Barcode);
            auto *second = static_cast<BarcodeItem *>(m_scene->selectedItems().first());
            second->setBarContent(QStringLiteral("B"));
            auto *panel = new BarcodeSetWidget(first, m_scene, m_host.get());
            panel->show();
            auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("contentLineEdit"));
            edit->setFocus();
            edit->end(false);
            field = edit;
            firstText = [first] { return first->zint().text(); };
            secondText = [second] { return second->zint().text(); };
            // setItem points the same panel, and so the same focused field, at the second item;
            // nothing here moves the focus.
            selectSecond = [panel, second] { panel->setItem(second); };
        } else if (kind == QLatin1String("time")) {
            // The format field: "A" and "B" are kept as they stand in a format.
            m_scene->addNewItem(Time);
            auto *first = static_cast<GraphicsTimeItem *>(m_scene->selectedItems().first());
            first->setTimeFormat(QStringLiteral("A"));
            m_scene->addNewItem(Time);
            auto *second = static_cast<GraphicsTimeItem *>(m_scene->selectedItems().first());
            second->setTimeFormat(QStringLiteral("B"));
            QLineEdit *edit = nullptr;
            auto *panel = openTimePanel(first, &edit);
            field = edit;
            firstText = [first] { return first->timeFormat(); };
            secondText = [second] { return second->timeFormat(); };
            selectSecond = [panel, second] { panel->setItem(second); };
        } else if (kind == QLatin1String("serial")) {
            // The fill character field.
            first0 = second0 = QString();
            m_scene->addNewItem(SN);
            auto *first = static_cast<GraphicsSerialNumberItem *>(m_scene->selectedItems().first());
            // QChar(0) stands for no fill; the fill lambda maps it to an empty string so the
            // checks can compare strings.
            first->m_prefixChar = QChar(0);
            m_scene->addNewItem(SN);
            auto *second = static_cast<GraphicsSerialNumberItem *>(m_scene->selectedItems().first());
            second->m_prefixChar = QChar(0);
            auto *panel = new SerialNumSetWidget(first, m_host.get());
            panel->show();
            auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("preCharLineEdit"));
            edit->setFocus();
            // No cursor move is needed, since the field starts empty.
            field = edit;
            auto fill = [](GraphicsSerialNumberItem *item) {
                return item->m_prefixChar.isNull() ? QString() : QString(item->m_prefixChar);
            };
            firstText = [first, fill] { return fill(first); };
            secondText = [second, fill] { return fill(second); };
            selectSecond = [panel, second] { panel->setItem(second); };
        } else if (kind == QLatin1String("shift")) {
            // The code field of the first shift, clicked in the table; in the second item the operator clicks its
            // first shift and goes back to the field.
            m_scene->addNewItem(Shiftcode);
            auto *first = static_cast<GraphicsShiftCodeItem *>(m_scene->selectedItems().first());
            first->shifts().first().code = QStringLiteral("A");
            m_scene->addNewItem(Shiftcode);
            auto *second = static_cast<GraphicsShiftCodeItem *>(m_scene->selectedItems().first());
            second->shifts().first().code = QStringLiteral("B");
            auto *panel = new ShiftCodeSet(first, m_host.get());
            panel->show();
            auto *table = panel->findChild<QTableView *>(QStringLiteral("tableView"));
            auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            // Clicking a cell loads that shift into the field, but the mouse click gives the focus
            // to the table, so the field is focused again with its cursor at the end.
            auto clickFirstShift = [table, edit] {
                const QRect cell = table->visualRect(table->model()->index(0, 0));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                edit->setFocus();
                edit->end(false);
            };
            clickFirstShift();
            // Guards against a missed click: if the cell were not hit, the field would not hold
            // "A" and the rest would test the wrong shift.
            QCOMPARE(edit->text(), QStringLiteral("A"));
            field = edit;
            firstText = [first] { return first->shifts().first().code; };
            secondText = [second] { return second->shifts().first().code; };
            // Mirrors the operator: after setItem, the second item's first shift is clicked, which
            // also brings the focus back to the field.
            selectSecond = [panel, second, clickFirstShift] {
                panel->setItem(second);
                clickFirstShift();
            };
        } else {
            GraphicsTextItem *first = addText(QStringLiteral("A"));
            GraphicsTextItem *second = addText(QStringLiteral("B"));
            auto *panel = new TextSetWidget(first, m_host.get());
            panel->show();
            auto *edit = panel->findChild<QTextEdit *>(QStringLiteral("textEdit"));
            edit->setFocus();
            // A text edit takes moveCursor where a line edit takes end(false), with the same
            // effect of appending.
            edit->moveCursor(QTextCursor::End);
            field = edit;
            firstText = [first] { return first->toPlainText(); };
            secondText = [second] { return second->toPlainText(); };
            selectSecond = [panel, second] { panel->setItem(second); };
        }
        // Fails early if the branch did not leave its field focused, since the keys go to the
        // focused widget.
        QVERIFY(field->hasFocus());
        setLanguage(language);
        type(letters);
        // The item changes while the composition is still open, which is the step under test.
        selectSecond();
        // Worked case: Japanese on a text item leaves the first item as "A" plus the reading and
        // the second as "B"; with pinyin the first stays "A".
        QCOMPARE(firstText(), first0 + composed);
        QCOMPARE(secondText(), second0);

        // The x and the Return after it show where typing now goes. Return ends whatever the x
        // started, so the x lands as text; in a text edit Return may also add a line break.
        context()->currentInputMethod()->keyEvent(Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
        key(Qt::Key_Return);
        // Only the new key reaches the second item (beside its own text; Return may add a line break).
        QVERIFY(secondText().contains(QLatin1Char('x')));
        // Stripping the x, line breaks and edge spaces must give back the second item's own text.
        // For the serial kind the fill "x" strips to empty, matching the empty second0.
        QCOMPARE(QString(secondText()).remove(QLatin1Char('x')).remove(QLatin1Char('\n')).trimmed(), second0);
        // The first item must not have gained the x.
        QCOMPARE(firstText(), first0 + composed);
    }

    // The operator composes in the code field of one shift and then moves the field to another shift of the same
    // item: by a click on its row, or by Add (which shows the new shift); or deletes the first shift. The
    // composition ends with the first shift, and the next keys write only the shift now shown, if any.
    void shouldEndACompositionWithItsShift_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("composed"); // what the first shift gains once the composition has ended
        // Three moves times two languages give six rows.
        for (const char *move : { "row", "add", "delete" }) {
            QTest::addRow("%s pinyin", move) << move << int(InputContext::Chinese) << QStringLiteral("ni") << QString();
            QTest::addRow("%s Japanese", move)
                << move << int(InputContext::Japanese) << QStringLiteral("ka") << QStringLiteral("\u304B");
        }
    }
    void shouldEndACompositionWithItsShift()
    {
        QFETCH(QString, move);
        QFETCH(int, language);
        QFETCH(QString, letters);
        QFETCH(QString, composed);
        m_scene->addNewItem(Shiftcode);
        auto *item = static_cast<GraphicsShiftCodeItem *>(m_scene->selectedItems().first());
        item->shifts().first().code = QStringLiteral("A");
        // The first shift is coded "A" and a second one coded "B" is added at 14:00, so the table
        // has rows 0 and 1 to click.
        item->addShift(QStringLiteral("B"), QTime(14, 0));
        auto *panel = new ShiftCodeSet(item, m_host.get());
        panel->show();
        auto *table = panel->findChild<QTableView *>(QStringLiteral("tableView"));
        auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        auto clickShift = [table, edit](int row) {
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            edit->setFocus();
            edit->end(false);
        };
        // Every shift's code is read in order, so one comparison covers the edited shift and all
        // the others.
        auto codes = [item] {
            QStringList list;
            for (const ShiftEntry &entry : item->shifts())
                list << entry.code;
            return list;
        };
        clickShift(0);
        QVERIFY(edit->hasFocus());
        setLanguage(language);
        type(letters);
        // What every move keeps: the first shift with what its composition gave, then "B"; each
        // branch adjusts it.
        QStringList expected { QStringLiteral("A") + composed, QStringLiteral("B") };
        // Worked case for Japanese with Add: the expected list becomes the first shift with its
        // reading, then "B", then a new "A", which ends as "Ax" after the x.
        if (move == QLatin1String("add")) {
            panel->findChild<QAbstractButton *>(QStringLiteral("addToolButton"))->click();
            expected << QStringLiteral("A"); // the new shift, shown in the field
        } else if (move == QLatin1String("delete")) {
            panel->findChild<QAbstractButton *>(QStringLiteral("deleteToolButton"))->click();
            // Deleting the first shift leaves only "B" expected.
            expected.removeFirst();
        } else {
            clickShift(1);
        }
        QCOMPARE(codes(), expected);

        context()->currentInputMethod()->keyEvent(Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
        key(Qt::Key_Return);
        // The x goes to the shift now shown, which is the last one whenever no shift was deleted:
        // "B" after a row click, the new shift after Add. After a delete the list must stay as it
        // was.
        if (move != QLatin1String("delete"))
            expected.last() += QLatin1Char('x');
        QCOMPARE(codes(), expected);
    }

    // The same in the editor, where a press of an item button adds and selects an item of the kind: the focus
    // leaves the field (for the view and the blank page shown while nothing is selected) and comes back to it.
    void shouldEndACompositionWhenTheEditorAddsAnItem_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("composed"); // what the first item gains once the composition has ended
        // Each row pairs an add button of the editor with the object name of the field to type in.
        const struct
        {
            const char *button;
            const char *field;
        } kinds[]
            = { { "textBtn", "textEdit" }, { "timeBtn", "timeTypeLineEdit" }, { "barcodeBtn", "contentLineEdit" } };
        // Three kinds times two languages give six rows.
        for (const auto &kind : kinds) {
            QTest::addRow("%s pinyin", kind.button)
                << kind.button << kind.field << int(InputContext::Chinese) << QStringLiteral("ni") << QString();
            QTest::addRow("%s Japanese", kind.button) << kind.button << kind.field << int(InputContext::Japanese)
                                                      << QStringLiteral("ka") << QStringLiteral("\u304B");
        }
    }
    void shouldEndACompositionWhenTheEditorAddsAnItem()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(int, language);
        QFETCH(QString, letters);
        QFETCH(QString, composed);
        // A new, unnamed label editor on the host; its scene's selection tells which item each
        // press added.
        auto *page = new FileEdit(QString(), NewFile, m_host.get());
        page->show();
        auto *add = page->findChild<QAbstractButton *>(button);
        // The edited text is read by item type: the time format, the barcode's symbol text,
        // otherwise the plain text of a text item.
        auto itemText = [](QGraphicsItem *item) {
            if (item->type() == TimeItemType)
                return static_cast<GraphicsTimeItem *>(item)->timeFormat();
            if (item->type() == BarcodeItemType)
                return static_cast<BarcodeItem *>(item)->zint().text();
            return static_cast<GraphicsTextItem *>(item)->toPlainText();
        };
        // The first add uses click(); the later one is a simulated mouse press, as the operator's
        // tap would be.
        add->click();
        QGraphicsItem *first = page->scene()->selectedItems().first();
        // The new item's default text; a second item of the same kind is expected to start with
        // the same.
        const QString initial = itemText(first);
        page->findChild<QTabWidget *>(QStringLiteral("fileEditToolTab"))->setCurrentIndex(1);
        auto *edit = page->findChild<QWidget *>(field);
        edit->setFocus();
        // qobject_cast returns null for the text field, which therefore takes the QTextEdit
        // branch; both branches put the cursor after the existing text.
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->end(false);
        else
            qobject_cast<QTextEdit *>(edit)->moveCursor(QTextCursor::End);
        QVERIFY(edit->hasFocus());
        setLanguage(language);
        type(letters);
        QTest::mouseClick(add, Qt::LeftButton);
        QGraphicsItem *second = page->scene()->selectedItems().first();
        // Fails if the press did not add and select a new item, which would leave nothing to
        // compare.
        QVERIFY(second != first);
        // Worked case for the time button with Japanese: the first item has its default format
        // plus the reading, and the second only the default.
        QCOMPARE(itemText(first), initial + composed);
        QCOMPARE(itemText(second), initial);

        context()->currentInputMethod()->keyEvent(Qt::Key_Z, QStringLiteral("z"), Qt::NoModifier);
        key(Qt::Key_Return);
        QVERIFY(itemText(second).contains(QLatin1Char('z')));
        // As in the item test: without the z, line breaks and edge spaces, the second item must
        // hold only its default text.
        QCOMPARE(itemText(second).remove(QLatin1Char('z')).remove(QLatin1Char('\n')).trimmed(), initial);
        QCOMPARE(itemText(first), initial + composed);
    }

    // The operator composes in the date/time format field and taps Clear, which empties the field and leaves it
    // the focus: the syllable goes with the text, and Space then adds only itself to the item's format.
    void shouldDropACompositionTheClearButtonWipes_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("letters");
        // Three rows, one per composing language.
        QTest::newRow("pinyin") << int(InputContext::Chinese) << QStringLiteral("ni");
        QTest::newRow("Zhuyin") << int(InputContext::Zhuyin) << QStringLiteral("\u310B\u3127");
        QTest::newRow("Japanese") << int(InputContext::Japanese) << QStringLiteral("ka");
    }
    void shouldDropACompositionTheClearButtonWipes()
    {
        QFETCH(int, language);
        QFETCH(QString, letters);

        m_scene->addNewItem(Time);
        auto *item = static_cast<GraphicsTimeItem *>(m_scene->selectedItems().first());
        // A non-empty format, so Clear has something to wipe.
        item->setTimeFormat(QStringLiteral("yyyy"));
        QLineEdit *edit = nullptr;
        auto *panel = openTimePanel(item, &edit);
        setLanguage(language);
        type(letters);

        // The check after the click shows that the field kept the focus, so the Space goes to the
        // same field.
        QTest::mouseClick(panel->findChild<QAbstractButton *>(QStringLiteral("clearBtn")), Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        QCOMPARE(item->timeFormat(), QString());
        // Worked case: "yyyy" with "ni" composing, Clear gives an empty format, then Space gives "
        // ", with neither "ni" nor any candidate coming back.
        key(Qt::Key_Space);
        QCOMPARE(item->timeFormat(), QStringLiteral(" "));
        QCOMPARE(edit->text(), QStringLiteral(" "));
    }
    // The operator composes in a field and taps the window's own button that takes the field's text, without
    // ending the composition first (the button takes no focus). The composition ends in the field before the
    // text is read, as a move to another field would end it: the Japanese reading on screen is kept, not lost.
    void shouldEndACompositionBeforeTheTextIsTaken_data()
    {
        QTest::addColumn<QString>("window");
        // Four rows; the row's string chooses the branch below.
        QTest::newRow("save-as name") << "save as";
        QTest::newRow("multi-line editor") << "text editor";
        QTest::newRow("label editor's save") << "editor save";
        QTest::newRow("custom date names") << "date names";
    }
    void shouldEndACompositionBeforeTheTextIsTaken()
    {
        QFETCH(QString, window);
        const QString reading = QStringLiteral("\u304B"); // "ka"

        if (window == QLatin1String("save as")) {
            auto *page = new FileEdit(QString(), NewListedFile, m_host.get());
            page->show();
            page->scene()->addNewItem(Text);
            QString path;
            // FileSave writes the chosen path into path, which is how the name taken from the
            // field is checked.
            auto *dialog = new FileSave(page, &path);
            dialog->show();
            dialog->activateWindow();
            // The dialog is activated and waited for on its own, since its field cannot take focus
            // before it is active.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            name->setFocus();
            // QTRY_COMPARE polls until the focus has moved, since the move can arrive through
            // later events.
            QTRY_COMPARE(QApplication::focusWidget(), name);
            setLanguage(InputContext::English);
            // English types "lot" straight in; Japanese then leaves "ka" composing when Save is
            // pressed.
            type(QStringLiteral("lot"));
            setLanguage(InputContext::Japanese);
            type(QStringLiteral("ka"));
            dialog->findChild<QAbstractButton *>(QStringLiteral("saveToolBtn"))->click();
            // Worked case: "lot" plus the reading gives the file name under Spray/ with the .spr
            // ending, and the file must exist there.
            QCOMPARE(path, QStringLiteral("Spray/lot") + reading + QStringLiteral(".spr"));
            QVERIFY(QFile::exists(path));
        } else if (window == QLatin1String("text editor")) {
            auto *target = new QLineEdit(QStringLiteral("AB"), m_host.get());
            // QPointer turns null if the editor is deleted, so it never refers to a freed editor.
            QPointer<MyTextEditor> editor = new MyTextEditor(target, m_host.get());
            editor->show();
            auto *lines = editor->findChild<QTextEdit *>(QStringLiteral("textEdit"));
            lines->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), lines);
            lines->moveCursor(QTextCursor::End);
            setLanguage(InputContext::Japanese);
            type(QStringLiteral("ka"));
            // OK is clicked while "ka" is still composing; the target must end with the reading
            // after "AB".
            editor->findChild<QAbstractButton *>(QStringLiteral("okBtn"))->click();
            QCOMPARE(target->text(), QStringLiteral("AB") + reading);
        } else if (window == QLatin1String("date names")) {
            auto *page = new CustomeDateSet(m_host.get());
            page->show();
            auto *month = page->findChild<QLineEdit *>(QStringLiteral("month3lineEdit"));
            // Cleared so that the stored name is the reading alone.
            month->clear();
            month->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), month);
            setLanguage(InputContext::Japanese);
            type(QStringLiteral("ka"));
            page->storeDateNames(); // what leaving the settings menu does
            QCOMPARE(getCustomMonthName(3), reading);
        } else {
            {
                // A scoped editor with no parent writes Spray/lot.spr first, so there is a listed
                // file to open; it is destroyed at the end of the block.
                FileEdit writer(QString(), NewListedFile, nullptr);
                QVERIFY(writer.view()->saveSprFile(QStringLiteral("Spray/lot.spr")));
            }
            auto *page = new FileEdit(QStringLiteral("Spray/lot.spr"), EditListedFile, m_host.get());
            page->show();
            page->scene()->addNewItem(Text);
            auto *item = static_cast<GraphicsTextItem *>(page->scene()->selectedItems().first());
            auto *content = page->findChild<TextSetWidget *>()->findChild<QTextEdit *>(QStringLiteral("textEdit"));
            // Setting "A" first gives the composition a base to append to.
            content->setPlainText(QStringLiteral("A"));
            content->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), content);
            content->moveCursor(QTextCursor::End);
            setLanguage(InputContext::Japanese);
            type(QStringLiteral("ka"));
            // Save is clicked with "ka" still composing; both the item and the saved file must
            // then hold "A" with the reading.
            page->findChild<QAbstractButton *>(QStringLiteral("saveBtn"))->click();
            QCOMPARE(item->toPlainText(), QStringLiteral("A") + reading);
            QFile saved(QStringLiteral("Spray/lot.spr"));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            // The file is read as UTF-8 and searched for the item's text, so the reading must have
            // reached the item before it was written.
            QVERIFY(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("A") + reading));
        }
        // Resets the shared keyboard form to English so the next row does not start in Japanese.
        setLanguage(InputContext::English);
    }
};

// QTEST_MAIN supplies main: it builds the application, then runs the private slots, calling init
// and cleanup around each test function and each data row.
QTEST_MAIN(TestTypingIntoItems)
#include "tst_typingintoitems.moc"
