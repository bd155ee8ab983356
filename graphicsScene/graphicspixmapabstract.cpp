/*
 * Provides a bare base for pixmap items: setRect keeps the geometry and the bounding rectangle
 * together, the print-head mask comes from PrintHeadBand, and the JSON, refresh and paint hooks do
 * nothing. renderItemToPixmap draws any item on white at its bounding size, and renderToPixmap
 * uses it for this item.
 */
#include "graphicspixmapabstract.h"

#include "printheadband.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

GraphicsPixmapAbstract::GraphicsPixmapAbstract(QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_rect(0, 0, 200, 200)
    , m_boundingRect(m_rect)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
}

QRectF GraphicsPixmapAbstract::boundingRect() const
{
    // A stored width of 100 or less is widened to 1000 x 300 on first ask; the member is mutable
    // so this const method can keep it.
    if (m_boundingRect.width() <= 100)
        m_boundingRect = QRectF(0, 0, 1000, 300);
    return m_boundingRect;
}

void GraphicsPixmapAbstract::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) { }

void GraphicsPixmapAbstract::setRect(const QRectF &rect)
{
    if (rect == m_rect) // QRectF compares within floating-point fuzz
        return;
    // Needed before the bounding rectangle changes, so the scene's index does not keep the old
    // area.
    prepareGeometryChange();
    m_rect = rect;
    m_boundingRect = rect;
    update();
}

void GraphicsPixmapAbstract::updatePrintHeadMask()
{
    m_printHeadMask = PrintHeadBand::maskForItem(this);
}

QPixmap GraphicsPixmapAbstract::renderToPixmap()
{
    return renderItemToPixmap(this);
}

bool GraphicsPixmapAbstract::readItemJson(const QJsonObject &)
{
    return true;
}

bool GraphicsPixmapAbstract::writeItemJson(QJsonObject &)
{
    return true;
}

void GraphicsPixmapAbstract::refreshItem() { }

void GraphicsPixmapAbstract::updateItem() { }

QPixmap GraphicsPixmapAbstract::renderItemToPixmap(QGraphicsItem *item)
{
    const QRectF rect = item->boundingRect();
    // A 0.4 x 0.6 rectangle rounds to 0 x 1, which gives a null pixmap, returned unfilled.
    QPixmap pixmap(qRound(rect.width()), qRound(rect.height()));
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Moves the bounding rectangle's top-left, which may be negative, onto the pixmap's origin.
    painter.translate(-rect.topLeft());
    const QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    return pixmap;
}
