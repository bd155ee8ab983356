// The editor's panels are taller than their room on the 1024 x 600 screen. On the touch screen (no wheel, no
// keyboard, no scroll bars shown) a control below the fold is reached only by dragging the panel with a finger.
#include "accesslevel.h"
#include "externdatamanagewidget.h"
#include "fileedit.h"
#include "graphicsscene.h"
#include "latershot.h"
#include "messageprobe.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

template <typename T = QWidget> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// A finger drag as the touch screen delivers it: press, a few moves, release (the left mouse button).
void drag(QWidget *on, QPoint from, QPoint to)
{
    QWidget *top = on->window();
    QWindow *window = top->windowHandle();
    const QPoint start = on->mapTo(top, from);
    const QPoint end = on->mapTo(top, to);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, start + (end - start) * i / steps, 15);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end, 15);
    // Let the kinetic part run out: the scroller is the area's that holds the widget.
    QWidget *area = on;
    while (area && !QScroller::hasScroller(area))
        area = area->parentWidget();
    if (area)
        (void)QTest::qWaitFor([area] { return QScroller::scroller(area)->state() == QScroller::Inactive; }, 10000);
}

// Whether the whole control shows in the area's viewport and a tap at its middle lands on it.
bool inView(QScrollArea *area, QWidget *control)
{
    QWidget *top = control->window();
    const QRect room(area->viewport()->mapTo(top, QPoint(0, 0)), area->viewport()->size());
    const QRect rect(control->mapTo(top, QPoint(0, 0)), control->size());
    if (!room.contains(rect))
        return false;
    QWidget *hit = top->childAt(rect.center());
    return hit && (hit == control || control->isAncestorOf(hit));
}

// The controls an operator uses in a panel (a spin box's own line edit counts as the spin box).
QList<QWidget *> controls(QWidget *panel)
{
    QList<QWidget *> found;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(panel) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QLineEdit *>(w))
            found << w;
    }
    return found;
}

} // namespace

class TestPanelScroll : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QWidget> m_host;
    QPointer<FileEdit> m_page;

    // Opens the editor full screen with the named panel showing, and returns the area that holds it.
    QScrollArea *openPanel(const QString &panel)
    {
        m_page = new FileEdit(QString(), NewFile, m_host.data());
        m_page->show();
        auto *tabs = child<QTabWidget>(m_page, "fileEditToolTab");
        if (panel == QLatin1String("General")) {
            m_page->scene()->addNewItem(Text);
            tabs->setCurrentIndex(0);
            return child<QScrollArea>(m_page, "scrollArea");
        }
        if (panel == QLatin1String("ExternData")) {
            child<QAbstractButton>(m_page, "externDataManageBtn")->click();
            auto *extern_ = m_page->findChild<ExternDataManageWidget *>();
            return extern_ ? child<QScrollArea>(extern_, "scrollArea") : nullptr;
        }
        static const QHash<QString, ItemType> kinds { { "Text", Text }, { "Time", Time }, { "SN", SN },
            { "Shiftcode", Shiftcode }, { "Barcode", Barcode }, { "Image", Image } };
        m_page->scene()->addNewItem(kinds.value(panel));
        tabs->setCurrentIndex(1);
        return qobject_cast<QScrollArea *>(child<QStackedWidget>(m_page, "stackedWidget")->currentWidget());
    }

private slots:
    void initTestCase()
    {
        installSlotConnectionGuard();
        initShellResources();
    }
    void init()
    {
        m_env.reset(new TestEnvironment);
        currentUserLevel = 0;
        editLevel = 0;
        m_host.reset(new QWidget);
        m_host->setGeometry(0, 0, 1024, 600);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.data()));
    }
    void cleanup()
    {
        MessageProbe::closeAll();
        delete m_page;
        m_host.reset();
        m_env.reset();
    }

    void shouldBringEveryControlIntoViewByDragging_data()
    {
        QTest::addColumn<QString>("panel");
        for (const char *panel : { "General", "Text", "Time", "SN", "Shiftcode", "Barcode", "Image", "ExternData" })
            QTest::newRow(panel) << panel;
    }
    void shouldBringEveryControlIntoViewByDragging()
    {
        QFETCH(QString, panel);
        QScrollArea *area = openPanel(panel);
        QVERIFY(area && area->isVisible());
        // The image panel lies in its container, not scrolled by it.
        QWidget *content
            = area->widget() ? area->widget() : area->findChild<QWidget *>(QStringLiteral("ImageSetWidget"));
        QVERIFY(content);
        QWidget *viewport = area->viewport();
        const QList<QWidget *> all = controls(content);
        QVERIFY(!all.isEmpty());

        QStringList unreachable;
        for (QWidget *control : all) {
            if (!control->isEnabled() && !control->isVisible())
                continue;
            // Drag the content up, then down, until the control shows whole.
            const QPoint top(viewport->width() / 2, 20);
            const QPoint bottom(viewport->width() / 2, viewport->height() - 20);
            bool reached = inView(area, control);
            for (int i = 0; i < 8 && !reached; ++i) {
                const bool below = control->mapTo(control->window(), QPoint(0, control->height())).y()
                    > viewport->mapTo(control->window(), QPoint(0, viewport->height())).y();
                below ? drag(viewport, bottom, top) : drag(viewport, top, bottom);
                reached = inView(area, control);
            }
            if (!reached)
                unreachable << control->objectName();
        }
        QVERIFY2(unreachable.isEmpty(), qPrintable(panel + ": " + unreachable.join(", ")));
    }

    // In a panel taller than its room, a drag that starts on a field scrolls the panel and leaves the field's value
    // alone; a press on a spin box's arrow or a box's list would change it.
    void shouldNotChangeAFieldADragStartsOn_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("onArrow");
        QTest::newRow("general spin box") << "General"
                                          << "fontSizeSpinBox" << false;
        QTest::newRow("general arrow") << "General"
                                       << "itemY" << true;
        QTest::newRow("general scale arrow") << "General"
                                             << "horizontalScaleSpinbox" << true;
        QTest::newRow("barcode kind box") << "Barcode"
                                          << "typeComboBox" << false;
        QTest::newRow("barcode height arrow") << "Barcode"
                                              << "heightSpinBox" << true;
        QTest::newRow("time valid days arrow") << "Time"
                                               << "vaildDaysSpinBox" << true;
        QTest::newRow("extern data start line arrow") << "ExternData"
                                                      << "startLineSpinBox" << true;
    }
    void shouldNotChangeAFieldADragStartsOn()
    {
        QFETCH(QString, panel);
        QFETCH(QString, field);
        QFETCH(bool, onArrow);
        QScrollArea *area = openPanel(panel);
        QVERIFY(area);
        QWidget *control = area->findChild<QWidget *>(field);
        QVERIFY(control && control->isVisible());
        auto value = [control]() -> QVariant {
            if (auto *box = qobject_cast<QComboBox *>(control))
                return box->currentIndex();
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
                return spin->text();
            return {};
        };
        const QVariant before = value();
        QScrollBar *bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const int scrolled = bar->value();
        // Up the screen from the field (on a spin box's up arrow at its right edge), as far as the room allows.
        const QPoint from = onArrow ? QPoint(control->width() - 8, 8) : control->rect().center();
        const int room = control->mapTo(area->viewport(), from).y() - 10;
        QVERIFY(room > 40);
        drag(control, from, from - QPoint(0, room));
        // Past the scroller's delay of the press, which the field must never get.
        QVERIFY(LaterShot(400).wait());
        QCOMPARE(value(), before);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY2(bar->value() > scrolled, "the panel did not scroll");
    }
};

QTEST_MAIN(TestPanelScroll)
#include "tst_panelscroll.moc"
