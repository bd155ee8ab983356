#include "graphicsview.h"

#include "graphicsscene.h"
#include "itemtypes.h"
#include "qtcornerbox.h"
#include "qtrulebar.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {

const int RulerThickness = 16;
const double ZoomStep = 1.2;
const int MinZoomLevel = 5;
const int MaxZoomLevel = 15;
const int DefaultZoomLevel = 10;
const int PressHoldMs = 400;

} // namespace

GraphicsView::GraphicsView(QWidget *parent)
    : QGraphicsView(parent)
    , m_horizontalRuler(new QtRuleBar(QtRuleBar::Horizontal, this, this))
    , m_verticalRuler(new QtRuleBar(QtRuleBar::Vertical, this, this))
    , m_cornerBox(new QtCornerBox(this))
{
    setViewport(new QWidget);
    setAttribute(Qt::WA_DeleteOnClose);
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setInterval(PressHoldMs);
    connect(&m_pressTimer, &QTimer::timeout, this, [this]() { emit pressedPos(m_pressedPos); });
    m_savedTransform = transform();
    setStyleSheet("QGraphicsView{border:none;}");
}

GraphicsView::~GraphicsView() = default;

GraphicsScene *GraphicsView::labelScene() const
{
    return qobject_cast<GraphicsScene *>(scene());
}

void GraphicsView::setPrintHeadMask(quint8 mask)
{
    m_printHeadMask = mask;
    viewport()->update();
}

void GraphicsView::setRulersVisible(bool visible)
{
    m_horizontalRuler->setVisible(visible);
    m_verticalRuler->setVisible(visible);
    m_cornerBox->setVisible(visible);
    m_rulersVisible = visible;
    viewport()->update();
}

void GraphicsView::setRulersClipToScene(bool clip)
{
    m_horizontalRuler->setClipToScene(clip);
    m_verticalRuler->setClipToScene(clip);
}

void GraphicsView::setRulerUnit(int unit)
{
    m_horizontalRuler->setUnit(unit);
    m_verticalRuler->setUnit(unit);
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void GraphicsView::restoreTransform()
{
    setTransform(m_savedTransform);
}

void GraphicsView::zoomIn()
{
    if (m_zoomLevel >= MaxZoomLevel)
        return;
    ++m_zoomLevel;
    scale(ZoomStep, ZoomStep);
    updateRulers();
}

void GraphicsView::zoomOut()
{
    if (m_zoomLevel <= MinZoomLevel)
        return;
    --m_zoomLevel;
    scale(1 / ZoomStep, 1 / ZoomStep);
    updateRulers();
}

void GraphicsView::zoomReset()
{
    for (int level = m_zoomLevel; level > DefaultZoomLevel; --level) {
        scale(1 / ZoomStep, 1 / ZoomStep);
        updateRulers();
    }
    for (int level = m_zoomLevel; level < DefaultZoomLevel; ++level) {
        scale(ZoomStep, ZoomStep);
        updateRulers();
    }
    m_zoomLevel = DefaultZoomLevel;
}

void GraphicsView::updateRulers()
{
    if (!scene())
        return;
    const int w = width();
    const int h = height();
    const QPoint p = mapFromScene(sceneRect().topLeft());
    const double s = transform().m11();

    const double hLower = -p.x() / s;
    const double hUpper = (w - RulerThickness - p.x()) / s;
    m_horizontalRuler->setRange(hLower, hUpper, hUpper - hLower);
    const double vLower = -p.y() / s;
    const double vUpper = (h - RulerThickness - p.y()) / s;
    m_verticalRuler->setRange(vLower, vUpper, vUpper - vLower);
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void GraphicsView::setZoomPercent(int percent)
{
    if (percent <= 10 || percent >= 200)
        return;
    restoreTransform();
    scale(percent / 100.0, percent / 100.0);
}

void GraphicsView::scaleUp()
{
    scale(ZoomStep, ZoomStep);
    updateRulers();
}

void GraphicsView::scaleDown()
{
    scale(1 / ZoomStep, 1 / ZoomStep);
    updateRulers();
}

void GraphicsView::resetRulerGeometry()
{
    m_horizontalRuler->setGeometry(RulerThickness, 0, 283, RulerThickness);
    m_verticalRuler->setGeometry(0, RulerThickness, RulerThickness, 283);
    updateRulers();
    qDebug() << "view scenerect :" << sceneRect();
    if (scene())
        qDebug() << "scene rect:" << scene()->itemsBoundingRect();
}

void GraphicsView::mousePressEvent(QMouseEvent *event)
{
    m_pressTimer.start();
    QGraphicsView::mousePressEvent(event);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTimer.isActive())
        m_pressTimer.stop();
    QGraphicsView::mouseReleaseEvent(event);
}

void GraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    m_pressedPos = event->globalPos() + QPoint(16, 16);
    m_pressTimer.stop();
    QGraphicsView::mouseMoveEvent(event);
}

void GraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (!m_rulersVisible) {
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    setViewportMargins(RulerThickness - 1, RulerThickness - 1, 0, 0);
    m_horizontalRuler->setGeometry(RulerThickness, 0, width() - RulerThickness - 1, RulerThickness);
    m_verticalRuler->setGeometry(0, RulerThickness, RulerThickness, height() - RulerThickness - 1);
    m_cornerBox->setGeometry(0, 0, RulerThickness, RulerThickness);
    updateRulers();
}

void GraphicsView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    updateRulers();
}

void GraphicsView::drawForeground(QPainter *painter, const QRectF &rect)
{
    const int sceneWidth = int(sceneRect().width());
    painter->save();
    painter->setPen(QPen(Qt::red, 2, Qt::DashLine));
    for (int band = 1; band <= LabelHeight / BandHeight; ++band) {
        const int y = band * BandHeight - 1;
        painter->drawLine(0, y, sceneWidth, y);
    }

    int shadeFrom = 0;
    switch (m_printHeadMask) {
    case 1:
        shadeFrom = BandHeight;
        break;
    case 3:
        shadeFrom = 2 * BandHeight;
        break;
    case 7:
        shadeFrom = 3 * BandHeight;
        break;
    default:
        break;
    }
    if (shadeFrom > 0) {
        // Down to the label's bottom, or further when the exposed area reaches below it.
        const qreal bottom = qMax<qreal>(LabelHeight, rect.bottom());
        painter->fillRect(QRectF(0, shadeFrom, sceneWidth - 1, bottom - shadeFrom), QColor(220, 220, 220));
    }
    painter->restore();
}
