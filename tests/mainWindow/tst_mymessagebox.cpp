#include "latershot.h"
#include "messageprobe.h"
#include "mymessagebox.h"
#include "shellresources.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

class TestMyMessageBox : public QObject
{
    Q_OBJECT

private:
    static QList<MyMessageBox *> openBoxes()
    {
        QList<MyMessageBox *> boxes;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<MyMessageBox *>(w); box && box->isVisible())
                boxes << box;
        return boxes;
    }
    static QString content(MyMessageBox *box)
    {
        return box->findChild<QLabel *>(QStringLiteral("contentLabel"))->text();
    }

    QScopedPointer<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        m_env.reset(new TestEnvironment);
        initShellResources();
    }

    void cleanup()
    {
        for (MyMessageBox *box : openBoxes())
            box->close();
        QTRY_VERIFY(openBoxes().isEmpty());
    }

    void shouldShowCentredFramelessWindowWithText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << QStringLiteral("Saved.");
        QTest::newRow("long") << QStringLiteral("Cannot read print file %1:\n%2.")
                                     .arg(QString(120, QLatin1Char('x')), QStringLiteral("No such file"));
    }
    void shouldShowCentredFramelessWindowWithText()
    {
        QFETCH(QString, text);
        MyMessageBox::showMsg(text, 10);
        const QList<MyMessageBox *> boxes = openBoxes();
        QCOMPARE(boxes.size(), 1);
        MyMessageBox *box = boxes.first();
        QCOMPARE(box->objectName(), QStringLiteral("MyMessageBox"));
        QVERIFY(!box->parentWidget());
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        QCOMPARE(content(box), text);
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QCOMPARE(box->pos(), QPoint((screen.width() - box->width()) / 2, (screen.height() - box->height()) / 2));
        QVERIFY(!box->findChild<QToolButton *>(QStringLiteral("closeToolButton"))->icon().isNull());
        // The dark background of its own style sheet, so that the white text can be read.
        QCOMPARE(box->grab().toImage().pixelColor(1, box->height() - 2), QColor(97, 111, 118));
    }

    // A message naming a label with a long name (a stick's file names reach 255 bytes) must stay on the screen:
    // its text is the only report of the failure, and its close button must be reachable.
    void shouldKeepAMessageWithALongNameOnTheScreen()
    {
        const QString path = QStringLiteral("/udisk/") + QString(240, QLatin1Char('n')) + QStringLiteral(".spr");
        MyMessageBox::showMsg(
            QStringLiteral("Cannot read print file %1:\n%2.").arg(path, QStringLiteral("No such file")), 10);
        const QList<MyMessageBox *> boxes = openBoxes();
        QCOMPARE(boxes.size(), 1);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        auto *close = boxes.first()->findChild<QToolButton *>(QStringLiteral("closeToolButton"));
        QVERIFY(screen.contains(boxes.first()->geometry()));
        QVERIFY(screen.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
    }

    void shouldKeepTwoMessagesEachCentredAndClosingAfterItsOwnSeconds()
    {
        // Due a little before each message's own shot: each must still be open when its shot runs out.
        const LaterShot beforeOne(900);
        const LaterShot beforeThree(2800);
        MyMessageBox::showMsg(QStringLiteral("one"), 1);
        MyMessageBox::showMsg(QStringLiteral("a much longer second message that makes a wider window"), 3);
        QList<MyMessageBox *> boxes = openBoxes();
        QCOMPARE(boxes.size(), 2);
        QPointer<MyMessageBox> first = content(boxes[0]) == QLatin1String("one") ? boxes[0] : boxes[1];
        QPointer<MyMessageBox> second = first == boxes[0] ? boxes[1] : boxes[0];
        const QSize screen = QGuiApplication::primaryScreen()->size();
        for (MyMessageBox *box : boxes)
            QCOMPARE(box->x(), (screen.width() - box->width()) / 2);

        QStringList gone;
        QObject watch;
        connect(first, &QObject::destroyed, &watch, [&] { gone << (beforeOne.hasRunOut() ? "one" : "one, early"); });
        connect(
            second, &QObject::destroyed, &watch, [&] { gone << (beforeThree.hasRunOut() ? "three" : "three, early"); });
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull() && second.isNull(), 30000);
        QCOMPARE(gone, QStringList({ "one", "three" }));
    }

    void shouldOutliveThePageThatAskedForIt()
    {
        auto *page = new QWidget;
        page->show();
        MyMessageBox::showMsg(QStringLiteral("page closed"), 1);
        QPointer<MyMessageBox> box = openBoxes().value(0);
        QVERIFY(box);
        delete page;
        QVERIFY(box && box->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 10000);
    }

    void shouldCloseAndDeleteAtOnceOnX()
    {
        MyMessageBox::showMsg(QStringLiteral("close me"), 1);
        QPointer<MyMessageBox> box = openBoxes().value(0);
        QVERIFY(box);
        QTest::mouseClick(box->findChild<QToolButton *>(QStringLiteral("closeToolButton")), Qt::LeftButton);
        QVERIFY(!box || !box->isVisible());
        QTRY_VERIFY(box.isNull());
        // The window's own single shot went with it: waiting past it must be harmless.
        QVERIFY(LaterShot(1200).wait());
    }

    // A name from outside (a stick, a host) that looks like markup is shown as it is written, on its own lines.
    void shouldShowANameThatLooksLikeMarkupAsWritten()
    {
        const auto shownHeight = [](const QString &name) {
            MyMessageBox::showMsg(QStringLiteral("%1\nNo such file.").arg(name), 10);
            const QList<MyMessageBox *> boxes = openBoxes();
            const int height = boxes.size() == 1
                ? boxes.first()->findChild<QLabel *>(QStringLiteral("contentLabel"))->sizeHint().height()
                : -1;
            MessageProbe::closeAll();
            return height;
        };
        // Read as rich text, the markup would vanish and the line break with it.
        QCOMPARE(shownHeight(QStringLiteral("<b>x</b>.spr")), shownHeight(QStringLiteral("(b)x(/b).spr")));
    }

    void shouldAnimateDotsInWaitingMode()
    {
        QPointer<MyMessageBox> box = new MyMessageBox(nullptr, 10, QStringLiteral("Loading"), 1);
        box->show();
        QCOMPARE(content(box), QStringLiteral("Loading"));
        QStringList seen { content(box) };
        // One step every 500 ms, seen after each pass of the event loop.
        (void)QTest::qWaitFor(
            [&] {
                if (seen.last() != content(box))
                    seen << content(box);
                return seen.size() >= 5;
            },
            30000);
        QCOMPARE(seen, QStringList({ "Loading", "Loading.", "Loading..", "Loading.", "Loading.." }));
        box->close();
    }
};

QTEST_MAIN(TestMyMessageBox)
#include "tst_mymessagebox.moc"
