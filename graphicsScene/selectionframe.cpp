/*
 * Draws a selected item's frame, restoring the painter's state afterwards.
 */
#include "selectionframe.h"

#include <QPainter>

void SelectionFrame::paintFrame(QPainter *painter, const QStyleOptionGraphicsItem *option, const QRectF &rect)
{
    if (!option || !(option->state & QStyle::State_Selected))
        return;
    painter->save();
    painter->setPen(QPen(Qt::blue, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The rectangle is inset by half a pixel so that the one-pixel cosmetic pen stays inside rect.
    painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}
