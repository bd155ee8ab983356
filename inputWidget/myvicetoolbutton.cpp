#include "myvicetoolbutton.h"

#include "vicewidget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

MyViceToolButton::MyViceToolButton(QWidget *parent)
    : QToolButton(parent)
{
    m_longPressTimer.setSingleShot(true);
    connect(&m_longPressTimer, &QTimer::timeout, this, &MyViceToolButton::onLongPress);
}

MyViceToolButton::~MyViceToolButton()
{
    if (m_popup)
        m_popup->deleteLater();
}

void MyViceToolButton::mousePressEvent(QMouseEvent *event)
{
    if (!m_longPressTimer.isActive() && !m_viceText.isEmpty()) {
        m_longPressTimer.start(500);
        m_pressPos = event->screenPos().toPoint();
    }
    QToolButton::mousePressEvent(event);
}

void MyViceToolButton::onLongPress()
{
    if (!m_longPressEnabled)
        return;
    if (!m_popup) {
        if (m_viceText.isEmpty())
            return;
        m_popup = new ViceWidget(this, parentWidget());
        m_popup->setStyleSheet(QStringLiteral("background-color:white;"));
        m_popup->setFocusPolicy(Qt::NoFocus);
    }
    // The key area is wider than the screen: the popup stays within the part of it on the screen, so that every
    // alternate can be reached.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect shown
        = QRect(parentWidget()->mapFromGlobal(screen.topLeft()), screen.size()).intersected(parentWidget()->rect());
    m_popup->updateSize(shown.width());

    // In the key area's coordinates: above the key when there is room, else below it; centred on the key but
    // kept off the left edge and away from the screen's right edge.
    const QRect key = geometry();
    const QSize size = m_popup->size();
    const int top = key.y() - size.height() > 4 ? key.y() - size.height() - 5 : key.y() + key.height() + 5;
    const int centred = key.x() + key.width() / 2 - size.width() / 2;
    int left = centred < 0 ? 0 : centred;
    const int screenWidth = QGuiApplication::primaryScreen()->size().width();
    if (centred >= screenWidth - 49)
        left = screenWidth - size.width() - 50;
    left = std::max(shown.left(), std::min(left, shown.left() + shown.width() - size.width()));
    m_popup->move(left, top);

    m_popup->selectAt(m_pressPos);
    m_popup->show();
    m_popup->raise();
}

void MyViceToolButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_popup) {
        // The popup takes the position as a global one.
        const QPointF global(event->screenPos().toPoint());
        QMouseEvent move(
            QEvent::MouseMove, global, global, global, event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(m_popup, &move);
    }
    QToolButton::mouseMoveEvent(event);
}

void MyViceToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_longPressTimer.isActive())
        m_longPressTimer.stop(); // a short tap
    if (!m_popup || m_popup->isHidden()) {
        QToolButton::mouseReleaseEvent(event);
        return;
    }
    emit viceKeyPressed(
        static_cast<Qt::Key>(property("key").toInt()), m_viceText.mid(m_popup->currentIndex(), 1), Qt::NoModifier);
    m_popup->hide();
    // The click that follows is ignored by the key area: the alternate has been sent.
    m_picked = true;
    QToolButton::mouseReleaseEvent(event);
    m_picked = false;
}
