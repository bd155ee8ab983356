/*
 * Qt Test cases for BarcodeSetWidget. init builds a fresh TestEnvironment and a host widget that
 * parents the scene and every panel, so cleanup's host reset deletes them all. Items come from the
 * scene's addNewItem and are picked up as the first selected item. openPanel shows the host, so
 * that isVisible reflects the panel's own choices. Widgets are reached by object name through
 * field(), and item state through its zint() symbol. The cases drive type and GS1 changes, the
 * values shown for an item, content mapping, drawing and decoding, external binding, the inner
 * data list and the pop-up text editor.
 */
#include "barcodeitem.h"
#include "barcodesetwidget.h"
#include "graphicsscene.h"
#include "mytexteditor.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using Zint::QZint;

class TestBarcodeSetWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    // Host of the scene and every panel; resetting it in cleanup deletes them through Qt parent
    // ownership.
    QScopedPointer<QWidget> m_host;
    // Not owned; both point at deleted objects after cleanup until init and openPanel set them
    // again.
    GraphicsScene *m_scene = nullptr;
    BarcodeSetWidget *m_panel = nullptr;

    BarcodeItem *addBarcode(int symbology = QZint::QrCode, bool gs1 = false)
    {
        // Relies on addNewItem leaving the new item as the first selected item.
        m_scene->addNewItem(Barcode);
        auto *item = static_cast<BarcodeItem *>(m_scene->selectedItems().first());
        item->setBarMode(symbology);
        item->setGS1Mode(gs1);
        return item;
    }

    BarcodeSetWidget *openPanel(QGraphicsItem *item)
    {
        // Each call replaces m_panel; an earlier panel lives on as another child of the host until
        // cleanup.
        m_panel = new BarcodeSetWidget(item, m_scene, m_host.data());
        // isVisible is true only when every ancestor is shown, so the host must be shown for the
        // visibility checks.
        m_host->show();
        return m_panel;
    }

    // The default QWidget suffices for the isVisible checks.
    template <typename T = QWidget> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }

    void choose(const char *box, const QString &text)
    {
        auto *combo = field<QComboBox>(box);
        const int index = combo->findText(text);
        // A missing entry fails with the wanted text as the message.
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
    }

    QStringList innerRows()
    {
        QAbstractItemModel *model = field<QTableView>("tableView")->model();
        QStringList rows;
        // A row without a cell gives an invalid value, which reads as an empty string.
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }

private slots:
    // Installed once for the whole test case, before any panel connects its slots.
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        m_env.reset(new TestEnvironment);
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_scene = new GraphicsScene(m_host.data());
    }
    void cleanup()
    {
        m_host.reset();
        m_env.reset();
    }

    // Columns: starting symbology and GS1 flag, the type text chosen, the expected symbology and
    // GS1 flag after it, and whether the data-mode and size rows show. GS1 survives only between
    // QR Code and Data Matrix; a change to Code 128 keeps the data-mode row but drops GS1.
    void shouldApplyTheGs1RulesOfATypeChange_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<bool>("gs1");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("resultGs1");
        QTest::addColumn<bool>("dataModeRow");
        QTest::addColumn<bool>("sizeRow");
        // The numbers are the item's symbology values; this row's name pairs 16 with GS1-128 and
        // 13 with EAN13.
        QTest::newRow("GS1-128 to EAN13") << 16 << true << "EAN13" << 13 << false << false << false;
        QTest::newRow("EAN13 to Code 128") << 13 << false << "Code_128" << 20 << false << true << false;
        QTest::newRow("GS1 QR Code to Data Matrix")
            << 58 << true << "Data Matrix (ISO 16022)" << 71 << true << true << true;
        QTest::newRow("GS1 Data Matrix to QR Code")
            << 71 << true << "QR Code (ISO 18004)" << 58 << true << true << false;
        QTest::newRow("standard QR Code to Data Matrix")
            << 58 << false << "Data Matrix (ISO 16022)" << 71 << false << true << true;
        QTest::newRow("GS1 QR Code to PDF417") << 58 << true << "PDF417" << 55 << false << false << false;
        QTest::newRow("GS1 QR Code to Code 128") << 58 << true << "Code_128" << 20 << false << true << false;
        QTest::newRow("Code 39 to UPC-E") << 8 << false << "UPC-E" << 37 << false << false << false;
    }
    void shouldApplyTheGs1RulesOfATypeChange()
    {
        QFETCH(int, symbology);
        QFETCH(bool, gs1);
        QFETCH(QString, chosen);
        QFETCH(int, result);
        QFETCH(bool, resultGs1);
        QFETCH(bool, dataModeRow);
        QFETCH(bool, sizeRow);
        BarcodeItem *item = addBarcode(symbology, gs1);
        openPanel(item);
        // The symbology is checked before the choice, so the later comparison sees only what the
        // panel changed.
        QCOMPARE(item->zint().symbol(), symbology);
        choose("typeComboBox", chosen);
        QCOMPARE(item->zint().symbol(), result);
        QCOMPARE(item->zint().isGs1Data(), resultGs1);
        QCOMPARE(field<QAbstractButton>("GS1Btn")->isChecked(), resultGs1);
        QCOMPARE(field<QAbstractButton>("standardBtn")->isChecked(), !resultGs1);
        QCOMPARE(field("dataModeLabel")->isVisible(), dataModeRow);
        QCOMPARE(field("dataModeWidget")->isVisible(), dataModeRow);
        QCOMPARE(field("barSizeLabel")->isVisible(), sizeRow);
        QCOMPARE(field("barSizeCombobox")->isVisible(), sizeRow);
        // The QR size row stays hidden in every row of the data.
        QVERIFY(!field("qrcodeSizeLabel")->isVisible());
        QVERIFY(!field("qrcodeSizecomboBox")->isVisible());
    }

    void shouldSwitchCode128AndGs1128ByTheDataMode()
    {
        BarcodeItem *other = addBarcode(QZint::Ean13);
        BarcodeItem *item = addBarcode(QZint::Code128);
        openPanel(item);
        field<QAbstractButton>("GS1Btn")->click();
        // 16 is the value the first data row names as GS1-128.
        QCOMPARE(item->zint().symbol(), 16);

        // Shown again: "Code_128" with GS1, and nothing changes in the item.
        m_panel->setItem(other);
        m_panel->setItem(item);
        QCOMPARE(field<QComboBox>("typeComboBox")->currentText(), QStringLiteral("Code_128"));
        QVERIFY(field<QAbstractButton>("GS1Btn")->isChecked());
        QCOMPARE(item->zint().symbol(), 16);

        field<QAbstractButton>("standardBtn")->click();
        QCOMPARE(item->zint().symbol(), 20);
        // GS1 is switched on again, then a round trip through EAN13 shows the choice is not
        // remembered across a type change: Code 128 comes back as 20 with standard checked.
        field<QAbstractButton>("GS1Btn")->click();
        choose("typeComboBox", QStringLiteral("EAN13"));
        choose("typeComboBox", QStringLiteral("Code_128"));
        QCOMPARE(item->zint().symbol(), 20);
        QVERIFY(field<QAbstractButton>("standardBtn")->isChecked());
    }

    void shouldKeepWhatTheListsCannotShow()
    {
        BarcodeItem *first = addBarcode(QZint::Ean13);
        BarcodeItem *unlisted = addBarcode(QZint::Code39);
        unlisted->setBarMode(50); // read from a label file
        BarcodeItem *matrix = addBarcode(QZint::DataMatrix);
        matrix->setBarSize(15);
        openPanel(first);
        m_panel->setItem(unlisted);
        // A symbology outside the list leaves the combo without a current entry and the item
        // untouched.
        QCOMPARE(field<QComboBox>("typeComboBox")->currentIndex(), -1);
        QCOMPARE(unlisted->zint().symbol(), 50);
        m_panel->setItem(matrix);
        QCOMPARE(field<QComboBox>("barSizeCombobox")->currentIndex(), -1);
        QCOMPARE(matrix->barSize(), 15);
        choose("barSizeCombobox", QStringLiteral("32 x 32"));
        // The choice stores the list's value, 10, not the 32 shown in the text.
        QCOMPARE(matrix->barSize(), 10);

        // Only Data Matrix takes a size; the QR size row stays hidden and does nothing.
        BarcodeItem *qr = addBarcode(QZint::QrCode);
        m_panel->setItem(qr);
        QVERIFY(!field("barSizeCombobox")->isVisible());
        // The hidden combos are changed directly; the QR item must keep barSize 0 and option1 -1.
        field<QComboBox>("barSizeCombobox")->setCurrentIndex(4);
        field<QComboBox>("qrcodeSizecomboBox")->setCurrentIndex(2);
        QCOMPARE(qr->barSize(), 0);
        QCOMPARE(qr->zint().option1(), -1);
        QVERIFY(!field("qrcodeSizecomboBox")->isVisible());
    }

    void shouldShowTheItemsValues()
    {
        BarcodeItem *first = addBarcode(QZint::Ean13);
        BarcodeItem *item = addBarcode(QZint::QrCode, true);
        // Brackets are stored; the panel is expected to show them as parentheses.
        item->setBarContent(QStringLiteral("[01]09501101530008"));
        item->setBarHeight(55);
        item->setBarScale(21);
        item->setBarTextInterval(7);
        item->setBarTextPosition(QZint::TextBelow);
        // Text on shows as hideTextCheckBox checked; the next test confirms checked means text
        // shown.
        item->setBarTextOn(true);
        openPanel(first);
        m_panel->setItem(item);
        QCOMPARE(field<QLineEdit>("contentLineEdit")->text(), QStringLiteral("(01)09501101530008"));
        QCOMPARE(field<QSpinBox>("heightSpinBox")->value(), 55);
        QCOMPARE(field<QSpinBox>("ScaleSpinBox")->value(), 21);
        QCOMPARE(field<QSpinBox>("intervalBetweenTextAndBarcodeSpinspinBox")->value(), 7);
        QVERIFY(field<QAbstractButton>("DownPsoBtn")->isChecked());
        QVERIFY(field<QCheckBox>("hideTextCheckBox")->isChecked());
        QCOMPARE(item->zint().storedText(), QStringLiteral("[01]09501101530008"));

        field<QAbstractButton>("RightPosBtn")->click();
        // Expected mapping: spin value 30 becomes zint scale 3.0.
        field<QSpinBox>("ScaleSpinBox")->setValue(30);
        QCOMPARE(item->zint().textPosition(), int(QZint::TextRight));
        QCOMPARE(item->zint().scale(), 3.0f);
    }

    void shouldShowTheTextGroupForTwoDimensionalSymbolsOnly_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<bool>("textOn");
        QTest::addColumn<bool>("group");
        // Only the two-dimensional symbols with text on show the group.
        QTest::newRow("Code 128, text on") << 20 << true << false;
        QTest::newRow("QR Code, text on") << 58 << true << true;
        QTest::newRow("Data Matrix, text on") << 71 << true << true;
        QTest::newRow("QR Code, text off") << 58 << false << false;
    }
    void shouldShowTheTextGroupForTwoDimensionalSymbolsOnly()
    {
        QFETCH(int, symbology);
        QFETCH(bool, textOn);
        QFETCH(bool, group);
        BarcodeItem *item = addBarcode(symbology);
        openPanel(item);
        field<QCheckBox>("hideTextCheckBox")->setChecked(textOn);
        QCOMPARE(item->zint().showText(), textOn);
        QCOMPARE(field("showTextSetWidget")->isVisible(), group);
    }

    // Parentheses typed become brackets in the stored text, while displayText returns what was
    // typed. An empty text keeps the item's content, "123456" here.
    void shouldHandTheContentAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("identifier") << "(01)"
                                    << "[01]"
                                    << "(01)";
        QTest::newRow("parentheses") << "f(x)"
                                     << "f[x]"
                                     << "f(x)";
        QTest::newRow("empty keeps the content") << ""
                                                 << "123456"
                                                 << "123456";
    }
    void shouldHandTheContentAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        BarcodeItem *item = addBarcode(QZint::Code128);
        openPanel(item);
        field<QLineEdit>("contentLineEdit")->setText(typed);
        QCOMPARE(item->zint().storedText(), stored);
        QCOMPARE(item->displayText(), shown);
    }

    void shouldScanTheContentAsTyped()
    {
        // zbarimg decodes the saved PNG, which shows that the symbol encodes the typed "f(x)" even
        // though "f[x]" is stored.
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (Debian package zbar-tools) is not installed: the barcode cannot be decoded");
        BarcodeItem *item = addBarcode(QZint::QrCode);
        openPanel(item);
        choose("typeComboBox", QStringLiteral("Code_128"));
        field<QLineEdit>("contentLineEdit")->setText(QStringLiteral("f(x)"));
        QVERIFY2(!item->zint().hasErrors(), qPrintable(item->zint().lastError()));
        const QString file = m_env->filePath(QStringLiteral("fx.png"));
        QVERIFY(item->pixmap().toImage().save(file));
        QProcess zbar;
        zbar.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), file });
        // Waits up to 30 s for the decoder.
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("f(x)"));
    }

    // A Code 39 chosen after a Data Matrix size must draw exactly like a Code 39 that never had
    // one.
    void shouldDrawACode39WithoutTheDataMatrixSizeItWasGiven()
    {
        BarcodeItem *plain = addBarcode(QZint::Code39);
        plain->setBarContent(QStringLiteral("ABC"));
        BarcodeItem *item = addBarcode(QZint::QrCode);
        openPanel(item);
        choose("typeComboBox", QStringLiteral("Data Matrix (ISO 16022)"));
        choose("barSizeCombobox", QStringLiteral("10 x 10"));
        choose("typeComboBox", QStringLiteral("Code_39"));
        field<QLineEdit>("contentLineEdit")->setText(QStringLiteral("ABC"));
        QCOMPARE(item->zint().symbol(), int(QZint::Code39));
        QVERIFY(item->pixmap().toImage() == plain->pixmap().toImage());
    }

    void shouldLeaveTheDataMatrixSizeBehindOnAChangeOfType_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("size");
        // 10 x 10 would make a QR Code of version 1, too small for the content; 40 x 40 one of version 12.
        QTest::newRow("QR Code after 10 x 10") << int(QZint::QrCode) << "QR Code (ISO 18004)"
                                               << "10 x 10";
        QTest::newRow("QR Code after 40 x 40") << int(QZint::QrCode) << "QR Code (ISO 18004)"
                                               << "40 x 40";
        QTest::newRow("PDF417 after 10 x 10") << int(QZint::Pdf417) << "PDF417"
                                              << "10 x 10";
    }
    void shouldLeaveTheDataMatrixSizeBehindOnAChangeOfType()
    {
        QFETCH(int, symbology);
        QFETCH(QString, type);
        QFETCH(QString, size);
        // The same 42-character content goes into both items, so the pixmaps can be compared
        // whole.
        const QString content = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdef");
        BarcodeItem *plain = addBarcode(symbology);
        plain->setBarContent(content);
        QVERIFY2(!plain->zint().hasErrors(), qPrintable(plain->zint().lastError()));
        BarcodeItem *item = addBarcode(QZint::DataMatrix);
        item->setBarContent(content);
        openPanel(item);
        choose("barSizeCombobox", size);
        choose("typeComboBox", type);
        QCOMPARE(item->zint().symbol(), symbology);
        QVERIFY2(!item->zint().hasErrors(), qPrintable(item->zint().lastError()));
        // Equal pixmaps show the size chosen on Data Matrix was not applied to the new type.
        QVERIFY(item->pixmap().toImage() == plain->pixmap().toImage());
        QCOMPARE(item->barSize(), 0);
    }

    void shouldReportTheBindingOnEveryRefresh()
    {
        BarcodeItem *first = addBarcode();
        BarcodeItem *item = addBarcode();
        first->setData(DataKeyIsExtern, true);
        item->setData(DataKeyIsExtern, true);
        openPanel(first);
        // The spy starts after openPanel, so the emission of the first item is not counted.
        QSignalSpy spy(m_panel, &BarcodeSetWidget::needExternData);
        m_panel->setItem(item);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).value<QGraphicsItem *>(), static_cast<QGraphicsItem *>(item));
        QCOMPARE(spy.first().at(1).toBool(), true);
        field<QCheckBox>("externDataCheckBox")->setChecked(false);
        // Unchecking emits at once, with false as the binding.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(1).toBool(), false);
    }

    void shouldKeepTheInnerDataList()
    {
        m_scene->addNewItem(Text);
        m_scene->addNewItem(Time);
        m_scene->addNewItem(Image);
        m_scene->addNewItem(SN);
        m_scene->addNewItem(Shiftcode);
        // Image is excluded from the candidates and the barcode itself is not listed.
        BarcodeItem *item = addBarcode();
        openPanel(item);
        auto *candidates = field<QComboBox>("innerItemCombobox");
        QStringList offered;
        for (int i = 0; i < candidates->count(); ++i)
            offered << candidates->itemText(i);
        // Text-like items only, in descending stacking order (the later added lies on top).
        QCOMPARE(offered, (QStringList { "Shiftcode0", "SN0", "Time0", "Text0" }));
        QVERIFY(!field("innerDataItemWidget")->isVisible());

        choose("innerItemCombobox", QStringLiteral("Text0"));
        // With the flag off, the button adds nothing.
        field<QAbstractButton>("addInnerItemBtn")->click(); // flag off: nothing
        QVERIFY(item->m_innerDataItemIDs.isEmpty());
        field<QCheckBox>("innerDataCheckBox")->setChecked(true);
        QVERIFY(item->m_isInnerData);
        QVERIFY(field("innerDataItemWidget")->isVisible());
        field<QAbstractButton>("addInnerItemBtn")->click();
        // Adding the same ID twice keeps both entries.
        field<QAbstractButton>("addInnerItemBtn")->click();
        choose("innerItemCombobox", QStringLiteral("SN0"));
        field<QAbstractButton>("addInnerItemBtn")->click();
        QCOMPARE(item->m_innerDataItemIDs, (QStringList { "Text0", "Text0", "SN0" }));
        QCOMPARE(innerRows(), item->m_innerDataItemIDs);
        QCOMPARE(candidates->currentText(), QStringLiteral("SN0")); // kept over the relisting

        auto *table = field<QTableView>("tableView");
        auto pick = [&](int row) { table->setCurrentIndex(table->model()->index(row, 0)); };
        // Moving row 0 up and the last row down are no-ops: the list is unchanged after both.
        pick(0);
        field<QAbstractButton>("moveUpBtn")->click();
        pick(2);
        field<QAbstractButton>("moveDownBtn")->click();
        QCOMPARE(item->m_innerDataItemIDs, (QStringList { "Text0", "Text0", "SN0" }));
        pick(2);
        // Row 2 moved up swaps with row 1.
        field<QAbstractButton>("moveUpBtn")->click();
        QCOMPARE(item->m_innerDataItemIDs, (QStringList { "Text0", "SN0", "Text0" }));
        pick(0);
        field<QAbstractButton>("deleteBtn")->click();
        QCOMPARE(innerRows(), (QStringList { "SN0", "Text0" }));
        // No current row after the relisting: the buttons change nothing.
        field<QAbstractButton>("deleteBtn")->click();
        QCOMPARE(item->m_innerDataItemIDs.size(), 2);

        field<QCheckBox>("innerDataCheckBox")->setChecked(false);
        QVERIFY(item->m_innerDataItemIDs.isEmpty());
        QVERIFY(!field("innerDataItemWidget")->isVisible());

        // Showing an item whose flag is off empties its list.
        BarcodeItem *other = addBarcode();
        other->m_innerDataItemIDs = QStringList { "Text0" };
        m_panel->setItem(other);
        // Switching the panel to the item is what clears the list; nothing else touches it.
        QVERIFY(other->m_innerDataItemIDs.isEmpty());
    }

    // The list takes its rows whole: a row set on its own is a change the table view answers by going through all
    // its rows, so a long list took the square of its length to show.
    void shouldListTheInnerItemsWithoutAChangePerRow()
    {
        BarcodeItem *item = addBarcode();
        item->m_isInnerData = true;
        // 500 rows make a per-row change pattern visible; row 7 gets an empty ID.
        for (int i = 0; i < 500; ++i)
            item->m_innerDataItemIDs << (i == 7 ? QString() : QStringLiteral("Text%1").arg(i));
        openPanel(item);
        QAbstractItemModel *model = field<QTableView>("tableView")->model();
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        m_panel->setItem(item);
        // setItem must replace the rows without one dataChanged each.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(innerRows(), item->m_innerDataItemIDs);
        QCOMPARE(model->columnCount(), 1);
        // An empty ID names no item: its row stays without a cell.
        QVERIFY(!static_cast<QStandardItemModel *>(model)->item(7));
        // Alignment is checked on the last row, so it covers the whole list.
        QCOMPARE(model->index(499, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }

    void shouldSplitAndJoinTheContentInTheTextEditor()
    {
        // The wider host gives the editor room: its x of 250 equals (1100 - 600) / 2.
        m_host->resize(1100, 600);
        BarcodeItem *item = addBarcode(QZint::Code128);
        openPanel(item);
        auto *content = field<QLineEdit>("contentLineEdit");
        content->setText(QStringLiteral("[01]95[10]AB"));
        field<QAbstractButton>("textExpandBtn")->click();
        auto *editor = m_host->findChild<MyTextEditor *>();
        QVERIFY(editor && editor->isVisible());
        // The editor is a child of the host, not of the panel, so it outlives a deleted panel.
        QCOMPARE(editor->parentWidget(), m_host.data());
        QCOMPARE(editor->geometry(), QRect(250, 20, 600, 250));
        auto *lines = editor->findChild<QTextEdit *>(QStringLiteral("textEdit"));
        // The content is split before the second bracketed identifier.
        QCOMPARE(lines->toPlainText(), QStringLiteral("[01]95\n[10]AB"));

        // Only the line breaks go.
        lines->setPlainText(QStringLiteral("AB C\nD"));
        // QPointer becomes null once the editor is deleted, so the check can wait for a deferred
        // deletion.
        QPointer<MyTextEditor> guard(editor);
        editor->findChild<QAbstractButton *>(QStringLiteral("okBtn"))->click();
        QCOMPARE(content->text(), QStringLiteral("AB CD"));
        QCOMPARE(item->displayText(), QStringLiteral("AB CD"));
        // QTRY_VERIFY runs the event loop until the deletion happens or its timeout passes.
        QTRY_VERIFY(guard.isNull());

        field<QAbstractButton>("textExpandBtn")->click();
        editor = m_host->findChild<MyTextEditor *>();
        QCOMPARE(editor->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("AB CD"));
        editor->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(QStringLiteral("changed"));
        guard = editor;
        // Cancel closes the editor without writing its text back.
        editor->findChild<QAbstractButton *>(QStringLiteral("CancelBtn"))->click();
        QCOMPARE(content->text(), QStringLiteral("AB CD"));
        QTRY_VERIFY(guard.isNull());
    }

    void shouldWriteNothingWhenTheFieldIsGone()
    {
        BarcodeItem *item = addBarcode(QZint::Code128);
        openPanel(item);
        field<QAbstractButton>("textExpandBtn")->click();
        QPointer<MyTextEditor> editor = m_host->findChild<MyTextEditor *>();
        // The panel goes while its editor is open; OK must then write nothing.
        delete m_panel;
        editor->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(QStringLiteral("late"));
        editor->findChild<QAbstractButton *>(QStringLiteral("okBtn"))->click();
        QTRY_VERIFY(editor.isNull());
        // "123456" is the content a new barcode item starts with.
        QCOMPARE(item->displayText(), QStringLiteral("123456"));
    }
};

// Creates the application and runs every private slot. The moc include follows because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestBarcodeSetWidget)
#include "tst_barcodesetwidget.moc"
