/*
 * Maps an item's scene rectangle to a bit mask of the bands it spans, from its top edge's band
 * through its bottom edge's.
 */
#include "printheadband.h"

#include "labelbounds.h"
#include "scenetrace.h"

#include <QGraphicsItem>

quint8 PrintHeadBand::maskForRect(const QRectF &sceneRect)
{
    const int t = LabelBounds::truncated(sceneRect.top());
    const int b = LabelBounds::truncated(sceneRect.top() + sceneRect.height());

    // A top edge of exactly 300 starts in band 1, like any top above it.
    int first;
    if (t <= 300)
        first = 0;
    else if (t <= 600)
        first = 1;
    else if (t <= 900)
        first = 2;
    else if (t <= 1200)
        first = 3;
    else {
        qCDebug(lcScene) << "scene height erro!";
        return 1;
    }

    int last;
    if (b <= 300)
        last = 0;
    else if (b <= 600)
        last = 1;
    else if (b <= 900)
        last = 2;
    else
        last = 3;
    // A rectangle of negative height ends above its top, so it still gets its top band.
    if (last < first)
        last = first;

    // For example, top 250 and height 400 give bottom 650, first 0, last 2 and mask 7.
    quint8 mask = 0;
    for (int band = first; band <= last; ++band)
        mask |= quint8(1u << band);
    return mask;
}

quint8 PrintHeadBand::maskForItem(const QGraphicsItem *item)
{
    return item ? maskForRect(item->sceneBoundingRect()) : 0;
}
