/*
 * Draws a key's long-press alternates as a row of equal cells and tracks which one is current.
 * updateSize sets the widget's size from the owner's alternates. paintEvent lays out the cells and
 * records their rectangles. selectAt hit-tests against the rectangles of the last paint, so before
 * the first paint it selects nothing.
 */
#include "vicewidget.h"

#include "myvicetoolbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ViceWidget::ViceWidget(MyViceToolButton *owner, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
{
    setAttribute(Qt::WA_StyledBackground);
    updateSize();
}

void ViceWidget::updateSize(int maxWidth)
{
    const int count = m_owner->viceText().size();
    m_cellWidth = CellWidth;
    // Cells shrink only when the row would overflow maxWidth, and never below 1. For example, 5
    // alternates and maxWidth 200 give (200 - 12) / 5 - 2 = 35, so the row is 5 × 37 + 12 = 197
    // wide.
    if (count > 0 && count * (m_cellWidth + 2) + 12 > maxWidth)
        m_cellWidth = std::max(1, (maxWidth - 12) / count - 2);
    const QSize wanted(count * (m_cellWidth + 2) + 12, m_cellHeight + 18);
    if (size() != wanted)
        resize(wanted);
}

void ViceWidget::selectAt(const QPoint &globalPos)
{
    if (m_cellRects.isEmpty())
        return;
    const QRect &first = m_cellRects.first();
    // The y is pinned to the middle of the first cell, so a pointer above or below the row still
    // selects by its x alone.
    const QPoint point(mapFromGlobal(globalPos).x(), (first.top() + first.bottom()) / 2);
    for (int i = 0; i < m_cellRects.size(); ++i) {
        // Repaints only when the current cell changes; a position outside every cell keeps the old
        // one.
        if (m_cellRects.at(i).contains(point) && i != m_currentIndex) {
            m_currentIndex = i;
            update();
        }
    }
}

void ViceWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void ViceWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void ViceWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The key sends the pointer's global position as the event position.
    selectAt(event->localPos().toPoint());
}

void ViceWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), 17));
    // The rectangles are rebuilt on every paint, so a size or width change reaches selectAt after
    // the next repaint.
    m_cellRects.clear();

    QRect textRect(QPoint(9, 0), QPoint(width() + 8, height() - 1));
    const QString alternates = m_owner->viceText();
    for (int i = 0; i < alternates.size(); ++i) {
        const QString alternate(alternates.at(i));
        QRect cell = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, alternate);
        cell.setRight(cell.left() + m_cellWidth);
        if (i == m_currentIndex) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(250, 106, 54));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawRoundedRect(cell, 40, 50, Qt::RelativeSize);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(QColor(121, 193, 59));
        }
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, alternate);
        m_cellRects << cell;
        // boundingRect aligns each cell's left edge with textRect's left, and its right edge is
        // forced to m_cellWidth past that. Shifting by the cell's width therefore steps the cells
        // 61 pixels apart when the width is 60, starting at x 9.
        textRect.translate(cell.width(), 0);
    }
}
