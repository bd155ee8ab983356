/*
 * Qt Test cases for TextSetWidget, the panel that edits a GraphicsTextItem's plain text and its
 * extern-data flag. addText puts a text item on the scene with its text and DataKeyIsExtern set,
 * and openPanel opens the panel on it under the host widget. The tests check three things. First,
 * setItem loads the text edit and check box and reports the flag through needExternData on every
 * call. Second, edits write back into the item. Third, a non-text item or null leaves every item
 * as it was.
 */
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "slotconnectionguard.h"
#include "textsetwidget.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

class TestTextSetWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<QWidget> m_host;
    // Owned by the host widget, so cleanup deletes it together with the panels.
    GraphicsScene *m_scene = nullptr;

    GraphicsTextItem *addText(const QString &text, bool extern_)
    {
        m_scene->addNewItem(Text);
        auto *item = static_cast<GraphicsTextItem *>(m_scene->selectedItems().first());
        item->setPlainText(text);
        // The flag that the panel's extern check box shows.
        item->setData(DataKeyIsExtern, extern_);
        return item;
    }

    TextSetWidget *openPanel(QGraphicsItem *item)
    {
        // Parented to the host, so cleanup deletes it.
        auto *panel = new TextSetWidget(item, m_host.data());
        m_host->show();
        return panel;
    }

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_scene = new GraphicsScene(m_host.data());
    }
    void cleanup() { m_host.reset(); }

    void shouldReportTheBindingOnEveryRefresh()
    {
        GraphicsTextItem *first = addText(QStringLiteral("one"), true);
        GraphicsTextItem *second = addText(QStringLiteral("two"), true);
        GraphicsTextItem *third = addText(QStringLiteral("three"), false);
        TextSetWidget *panel = openPanel(first);
        auto *box = panel->findChild<QCheckBox *>(QStringLiteral("externDataCheckBox"));
        // first was added with the flag set, so the box opens checked.
        QVERIFY(box->isChecked());
        QSignalSpy spy(panel, &TextSetWidget::needExternData);

        // The box showed the state already: the report comes all the same, once.
        panel->setItem(second);
        QCOMPARE(spy.count(), 1);
        // The report carries the item and its flag: second and true.
        QCOMPARE(spy.at(0).at(0).value<QGraphicsItem *>(), static_cast<QGraphicsItem *>(second));
        QCOMPARE(spy.at(0).at(1).toBool(), true);
        panel->setItem(third);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(1).toBool(), false);
        // The box stays a two-state check box.
        QVERIFY(!box->isTristate());

        // The scene binds once, however often the panel reports.
        connect(panel, &TextSetWidget::needExternData, m_scene, &GraphicsScene::needExternDataSlot);
        // The box is checked and the panel refreshed on third, which reports again; the scene's
        // list must still hold third's ID a single time.
        box->setChecked(true);
        panel->setItem(third);
        QCOMPARE(m_scene->m_datamanage.externItemIDs(), QStringList { third->data(DataKeyItemID).toString() });
    }

    void shouldWriteTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // Newlines, tags and an empty string must all reach the item unchanged.
        QTest::newRow("several lines") << QStringLiteral("first\nsecond");
        QTest::newRow("markup") << QStringLiteral("<b>bold</b>");
        QTest::newRow("empty") << QString();
    }
    void shouldWriteTheTextAsTyped()
    {
        QFETCH(QString, typed);
        GraphicsTextItem *item = addText(QStringLiteral("before"), false);
        TextSetWidget *panel = openPanel(item);
        auto *edit = panel->findChild<QTextEdit *>(QStringLiteral("textEdit"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("before"));
        edit->setPlainText(typed);
        // The edit writes into the item as soon as its text changes, with no separate apply step.
        QCOMPARE(item->toPlainText(), typed);

        // Shown again as plain text, tags included.
        GraphicsTextItem *other = addText(QStringLiteral("other"), false);
        // Switching to another item and back reloads the edit from the item.
        panel->setItem(other);
        panel->setItem(item);
        QCOMPARE(edit->toPlainText(), typed);
        QCOMPARE(item->toPlainText(), typed);
    }

    void shouldTouchNoItemOfAnotherKindOrAfterNull()
    {
        GraphicsTextItem *text = addText(QStringLiteral("kept"), false);
        m_scene->addNewItem(Time);
        QGraphicsItem *time = m_scene->selectedItems().first();
        // The time item's text is saved first, to show afterwards that the panel's edits never
        // reach it.
        const QString timeText = static_cast<GraphicsTextAbstract *>(time)->toPlainText();
        TextSetWidget *panel = openPanel(text);
        QSignalSpy spy(panel, &TextSetWidget::needExternData);
        auto *edit = panel->findChild<QTextEdit *>(QStringLiteral("textEdit"));
        auto *box = panel->findChild<QCheckBox *>(QStringLiteral("externDataCheckBox"));

        // A time item is not a text item: the fields keep showing kept, and neither the typed x
        // nor the checked box reaches any item or sends a report.
        panel->setItem(time);
        QCOMPARE(edit->toPlainText(), QStringLiteral("kept")); // nothing refreshed
        QTest::keyClicks(edit, "x");
        box->setChecked(true);
        QCOMPARE(text->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(static_cast<GraphicsTextAbstract *>(time)->toPlainText(), timeText);
        QCOMPARE(spy.count(), 0);

        panel->setItem(text);
        // After null the fields keep the last text, but edits go to no item.
        panel->setItem(nullptr);
        QCOMPARE(edit->toPlainText(), QStringLiteral("kept"));
        edit->setPlainText(QStringLiteral("gone"));
        box->setChecked(false);
        QCOMPARE(text->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(spy.count(), 1); // the setItem(text) refresh only
    }
};

// Runs the test slots under a QApplication; the moc include builds the class above.
QTEST_MAIN(TestTextSetWidget)
#include "tst_textsetwidget.moc"
