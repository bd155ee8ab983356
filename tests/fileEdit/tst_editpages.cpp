#include "counter.h"
#include "counterset.h"
#include "customdate.h"
#include "customedateset.h"
#include "fileedit.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "messageprobe.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

void click(QWidget *page, const char *name)
{
    auto *button = page->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Writes a label with one text item through the label model.
void writeLabel(const QString &path)
{
    GraphicsScene scene;
    GraphicsView view;
    view.setScene(&scene);
    scene.addNewItem(Text);
    QVERIFY(view.saveSprFile(path));
}

} // namespace

class TestEditPages : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;

private slots:
    void init() { m_env.reset(new TestEnvironment); }
    void cleanup()
    {
        MessageProbe::closeAll();
        m_env.reset();
    }

    void shouldSaveAndSignalByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("current file") << int(EditCurrentFile) << 1 << QString();
        QTest::newRow("listed file") << int(EditListedFile) << 0 << QStringLiteral("b");
    }
    void shouldSaveAndSignalByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, refreshes);
        QFETCH(QString, loaded);
        writeLabel(QStringLiteral("Spray/b.spr"));
        QWidget window;
        QPointer<FileEdit> page = new FileEdit(QStringLiteral("Spray/b.spr"), mode, &window);
        window.show();
        QCOMPARE(page->scene()->items().size(), 1);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("toPrintBtn"))->isVisible());
        page->scene()->addNewItem(Text);
        QSignalSpy refresh(page.data(), &FileEdit::refreshCurPrintFile);
        QSignalSpy load(page.data(), &FileEdit::loadFile);
        click(page, "okBtn");
        QCOMPARE(refresh.count(), refreshes);
        QCOMPARE(load.count(), loaded.isEmpty() ? 0 : 1);
        if (!loaded.isEmpty())
            QCOMPARE(load.first().first().toString(), loaded);
        QTRY_VERIFY(page.isNull());

        GraphicsScene scene;
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(QStringLiteral("Spray/b.spr")));
        QCOMPARE(scene.items().size(), 2);
    }

    void shouldShowToPrintOnlyForANewFile()
    {
        QWidget window;
        auto *page = new FileEdit(QString(), NewFile, &window);
        window.show();
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("toPrintBtn"))->isVisible());
        QCOMPARE(page->geometry(), window.rect());
    }

    void shouldEditCountersAndAskForRefreshOnlyForCurrentValue()
    {
        QWidget window;
        {
            CounterSet empty(&window);
            auto *box = empty.findChild<QComboBox *>(QStringLiteral("counterComboBox"));
            QCOMPARE(box->itemText(0), QStringLiteral("No Counter"));
            QVERIFY(!empty.findChild<QSpinBox *>(QStringLiteral("curValueSpinBox"))->isEnabled());
        }
        Counter counter;
        counter.CounterID = 3;
        counter.CurValue = 7;
        counterList.append(&counter);
        auto *page = new CounterSet(&window);
        window.show();
        page->show();
        QSignalSpy refresh(page, &CounterSet::needSceneToBytes);
        QCOMPARE(
            page->findChild<QComboBox *>(QStringLiteral("counterComboBox"))->itemText(0), QStringLiteral("Counter3"));
        auto *current = page->findChild<QSpinBox *>(QStringLiteral("curValueSpinBox"));
        QCOMPARE(current->value(), 7);

        page->findChild<QSpinBox *>(QStringLiteral("stepSpinBox"))->setValue(2);
        click(page, "okBtn");
        QCOMPARE(refresh.count(), 0);
        QCOMPARE(counter.StepValue, 2);
        QVERIFY(!page->isVisible());

        page->show();
        current->setValue(42);
        click(page, "okBtn");
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(counter.CurValue, 42);
        QVERIFY(window.findChildren<CounterSet *>().contains(page));

        systemCounter.CurValue = 9;
        systemCounter.StepValue = 5;
        systemCounter.EndValue = 500;
        QSignalSpy systemChanged(&systemCounter, &Counter::counterDataChanged);
        click(page, "resetSystemCounterBtn");
        QCOMPARE(systemChanged.count(), 1);
        QCOMPARE(systemCounter.CurValue, 0);
        QCOMPARE(systemCounter.StepValue, 5);
        QCOMPARE(systemCounter.EndValue, 500);
        systemCounter.reset();
        delete page;
        counterList.removeAll(&counter);
    }

    void shouldCopyDateNamesIntoTheTablesOnly()
    {
        setCustomWeekName(1, QStringLiteral("Mo"));
        setCustomMonthName(12, QStringLiteral("Dez"));
        QWidget window;
        CustomeDateSet page(&window);
        auto *monday = page.findChild<QLineEdit *>(QStringLiteral("weekNameEdit1"));
        auto *december = page.findChild<QLineEdit *>(QStringLiteral("monthNameEdit12"));
        QCOMPARE(monday->text(), QStringLiteral("Mo"));
        QCOMPARE(december->text(), QStringLiteral("Dez"));
        monday->setText(QStringLiteral("月曜"));
        page.findChild<QLineEdit *>(QStringLiteral("weekNameEdit7"))->setText(QStringLiteral("So"));
        QCOMPARE(getCustomWeekName(1), QStringLiteral("Mo"));
        page.storeDateNames();
        QCOMPARE(getCustomWeekName(1), QStringLiteral("月曜"));
        QCOMPARE(getCustomWeekName(7), QStringLiteral("So"));
        QCOMPARE(getCustomMonthName(12), QStringLiteral("Dez"));
        QVERIFY(QSettings().allKeys().isEmpty());
    }
};

QTEST_MAIN(TestEditPages)
#include "tst_editpages.moc"
