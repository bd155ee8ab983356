/*
 * Qt Test cases that drive a SerialNumSetWidget panel and check what it writes into
 * GraphicsSerialNumberItem objects. init builds a fresh TestEnvironment, a host widget and a
 * GraphicsScene owned by that host, and sets both counters back to 0. A test adds items through
 * addSerialNumber, opens a panel on one with openPanel, and sets the panel's controls, which field
 * finds by object name. The assertions read the item's shown text and its stored digits, fill
 * character, base and counter ID. One case saves the scene as an .spr file and loads it again.
 */
#include "counter.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicsview.h"
#include "serialnumsetwidget.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

// Counters 1 and 3 last for the whole run, while the environment, host, scene and panels are
// rebuilt for each test.
class TestSerialNumSetWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    // Parent of the scene and of every panel, so resetting it in cleanup deletes them all
    // together; m_scene is only a plain pointer into it.
    QScopedPointer<QWidget> m_host;
    GraphicsScene *m_scene = nullptr;
    // Their IDs are fixed once in initTestCase and their values set back to 0 before each test, so
    // a test only writes CurValue when it needs another number.
    Counter m_counter1;
    Counter m_counter3;

    GraphicsSerialNumberItem *addSerialNumber(Counter *counter)
    {
        // The item is taken as the first selected one, so this depends on addNewItem leaving the
        // new item selected; setCounter and refreshItemText then make its text show that counter's
        // CurValue.
        m_scene->addNewItem(SN);
        auto *item = static_cast<GraphicsSerialNumberItem *>(m_scene->selectedItems().first());
        item->setCounter(counter);
        item->refreshItemText();
        return item;
    }

    SerialNumSetWidget *openPanel(QGraphicsItem *item)
    {
        // Parented to the host, so cleanup deletes the panel along with everything else.
        auto *panel = new SerialNumSetWidget(item, m_host.data());
        m_host->show();
        return panel;
    }

    template <typename T> static T *field(QWidget *panel, const char *name)
    {
        // findChild returns null when no child has that type and name, and the tests use the
        // result directly, so a renamed control makes the test fail at once.
        return panel->findChild<T *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        installSlotConnectionGuard();
        m_counter1.CounterID = 1;
        m_counter3.CounterID = 3;
        // counterList is shared with the code under test; the reload test expects a loaded item
        // with ID 3 to come back bound to m_counter3, which is listed here.
        counterList << &m_counter1 << &m_counter3;
        // The run's counters: a label read keeps their values.
        m_counter1.settle();
        m_counter3.settle();
    }
    void cleanupTestCase()
    {
        // Taken out before the object goes away, so the shared list keeps no pointers to these
        // members.
        counterList.removeAll(&m_counter1);
        counterList.removeAll(&m_counter3);
    }
    void init()
    {
        // Each test gets its own TestEnvironment, made before the host and scene.
        m_env.reset(new TestEnvironment);
        m_counter1.CurValue = 0;
        m_counter3.CurValue = 0;
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_scene = new GraphicsScene(m_host.data());
    }
    void cleanup()
    {
        // The host goes first, taking the panels, scene and items with it, and then the
        // environment.
        m_host.reset();
        m_env.reset();
    }

    void shouldWriteTheValueAsChosen_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("shown");
        // 765 at five digits padded with '0' is 00765, and the separator splits off the last three
        // digits as 00,765.
        QTest::newRow("00,765") << 765 << "base10Btn" << 5 << "0" << true << "00,765";
        QTest::newRow("ff") << 255 << "base16Btn" << 4 << "" << false << "ff";
        // Two digits of 987 keep only 87, so a value too long for the width loses its leading
        // digits instead of widening.
        QTest::newRow("87") << 987 << "base10Btn" << 2 << "0" << false << "87";
        // In base 34 the value 34 is written 10, then padded to four places with '*' as **10.
        QTest::newRow("base 34") << 34 << "base34Btn" << 4 << "*" << false << "**10";
        // With no fill character nothing pads: 1234567 stays seven digits despite a width of 8,
        // grouped in threes from the right; the ff row shows the same for base 16.
        QTest::newRow("separator in groups") << 1234567 << "base10Btn" << 8 << "" << true << "1,234,567";
    }
    void shouldWriteTheValueAsChosen()
    {
        QFETCH(int, value);
        QFETCH(QString, base);
        QFETCH(int, digits);
        QFETCH(QString, prefix);
        QFETCH(bool, separator);
        QFETCH(QString, shown);
        m_counter1.CurValue = value;
        GraphicsSerialNumberItem *item = addSerialNumber(&m_counter1);
        SerialNumSetWidget *panel = openPanel(item);
        // The base button is looked up by the object name given in the data row.
        panel->findChild<QAbstractButton *>(base)->click();
        field<QSpinBox>(panel, "digitsSpinBox")->setValue(digits);
        field<QLineEdit>(panel, "preCharLineEdit")->setText(prefix);
        field<QCheckBox>(panel, "separatorCheckBox")->setChecked(separator);
        QCOMPARE(item->toPlainText(), shown);
        QCOMPARE(item->m_digits, qint8(digits));
        // An empty fill field is stored as QChar(0); otherwise the stored fill is the field's
        // first character.
        QCOMPARE(item->m_prefixChar, prefix.isEmpty() ? QChar(0) : prefix.at(0));
    }

    void shouldShowTheItemsSettings()
    {
        m_counter1.CurValue = 12;
        GraphicsSerialNumberItem *first = addSerialNumber(&m_counter1);
        GraphicsSerialNumberItem *item = addSerialNumber(&m_counter3);
        // These settings are written straight into the item, not through the panel, so setItem
        // below must read them back from the item itself.
        item->m_counterId = 3;
        item->m_numberBase = 1;
        item->m_digits = 9;
        item->m_prefixChar = QLatin1Char('#');
        item->m_needSeparator = true;
        SerialNumSetWidget *panel = openPanel(first);
        // The panel opened on first shows Counter1 and leaves first's stored ID at 1.
        QCOMPARE(field<QComboBox>(panel, "counterIDcomboBox")->currentText(), QStringLiteral("Counter1"));
        QCOMPARE(first->m_counterId, char(1));

        // Selecting recomputes the text: the counter moved on without telling the item.
        m_counter3.CurValue = 0xabc;
        panel->setItem(item);
        QCOMPARE(field<QComboBox>(panel, "counterIDcomboBox")->currentText(), QStringLiteral("Counter3"));
        QVERIFY(field<QAbstractButton>(panel, "base16Btn")->isChecked());
        QCOMPARE(field<QSpinBox>(panel, "digitsSpinBox")->value(), 8);
        // The 9 set on the item shows as 8 in the spin box, and that clamped value is written back
        // into the item.
        QCOMPARE(item->m_digits, qint8(8));
        QCOMPARE(field<QLineEdit>(panel, "preCharLineEdit")->text(), QStringLiteral("#"));
        QVERIFY(field<QCheckBox>(panel, "separatorCheckBox")->isChecked());
        // 0xabc in hex at eight places filled with '#' gives #####abc, then grouping in threes
        // from the right gives ##,###,abc.
        QCOMPARE(
            item->toPlainText(), QStringLiteral("#####abc").insert(2, QLatin1Char(',')).insert(6, QLatin1Char(',')));
        // Switching to the second item leaves the first item's base at 0.
        QCOMPARE(first->m_numberBase, 0);
    }

    void shouldTakeOneFillCharacterOrNone()
    {
        GraphicsSerialNumberItem *item = addSerialNumber(&m_counter1);
        SerialNumSetWidget *panel = openPanel(item);
        auto *prefix = field<QLineEdit>(panel, "preCharLineEdit");
        prefix->selectAll();
        // The field keeps one character, so typing ab leaves only a.
        QTest::keyClicks(prefix, "ab");
        QCOMPARE(prefix->text(), QStringLiteral("a"));
        // With the counter at 0, the default width is six: five fill characters and the digit 0.
        QCOMPARE(item->toPlainText(), QStringLiteral("aaaaa0"));
        QTest::keyClick(prefix, Qt::Key_Backspace);
        QCOMPARE(item->m_prefixChar, QChar(0));
        // Once the fill is cleared there is no padding, only 0.
        QCOMPARE(item->toPlainText(), QStringLiteral("0"));
    }

    void shouldStoreTheCounterNumberForTheNextLoad()
    {
        m_counter1.CurValue = 5;
        m_counter3.CurValue = 9;
        GraphicsSerialNumberItem *item = addSerialNumber(&m_counter1);
        SerialNumSetWidget *panel = openPanel(item);
        // Choosing Counter3 only records ID 3: the item stays bound to m_counter1 and still shows
        // its 5.
        field<QComboBox>(panel, "counterIDcomboBox")->setCurrentText(QStringLiteral("Counter3"));
        QCOMPARE(item->m_counterId, char(3));
        QCOMPARE(item->counter(), &m_counter1);
        QCOMPARE(item->toPlainText(), QStringLiteral("000005"));

        GraphicsView view;
        view.setScene(m_scene);
        // The scene is saved and read back into a second scene; the loaded item binds by its
        // stored ID, so it picks up m_counter3 and, once refreshed, shows 9.
        QVERIFY(view.saveSprFile(QStringLiteral("Spray/sn.spr")));
        GraphicsScene loaded;
        GraphicsView loadedView;
        loadedView.setScene(&loaded);
        QVERIFY(loadedView.loadSprFile(QStringLiteral("Spray/sn.spr")));
        // The loaded scene holds this one item, so first() is that item.
        auto *reloaded = static_cast<GraphicsSerialNumberItem *>(loaded.items().first());
        QCOMPARE(reloaded->counter(), &m_counter3);
        reloaded->refreshItemText();
        QCOMPARE(reloaded->toPlainText(), QStringLiteral("000009"));
    }

    void shouldLeaveAnUnknownCounterNumberUntilChosen()
    {
        GraphicsSerialNumberItem *first = addSerialNumber(&m_counter1);
        GraphicsSerialNumberItem *item = addSerialNumber(&m_counter1);
        // No counter has ID 7, so the combo box has no entry for it.
        item->m_counterId = 7;
        SerialNumSetWidget *panel = openPanel(first);
        panel->setItem(item);
        auto *box = field<QComboBox>(panel, "counterIDcomboBox");
        // No entry is selected, and the unknown ID is kept rather than replaced.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(item->m_counterId, char(7));
        box->setCurrentIndex(1);
        // Index 1 gives ID 2, one above the chosen index, and only the panel's current item
        // changes.
        QCOMPARE(item->m_counterId, char(2));
        QCOMPARE(first->m_counterId, char(1));
    }
};

// QTEST_MAIN runs the private slots in order, each wrapped by init and cleanup; the moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSerialNumSetWidget)
#include "tst_serialnumsetwidget.moc"
