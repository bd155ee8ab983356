#ifndef PRINTHEADBAND_H
#define PRINTHEADBAND_H

#include <QRectF>
#include <QtGlobal>

class QGraphicsItem;

// Which print heads an item needs: bit n set for band n + 1 (band = 300 units of height).
class PrintHeadBand
{
public:
    // sceneRect: the item's bounding rectangle in scene coordinates (after scaling and rotation).
    static quint8 maskForRect(const QRectF &sceneRect);
    static quint8 maskForItem(const QGraphicsItem *item);

private:
    PrintHeadBand() = delete;
};

#endif // PRINTHEADBAND_H
