#ifndef GRAPHICSPIXMAPABSTRACT_H
#define GRAPHICSPIXMAPABSTRACT_H

#include "itemtypes.h"

#include <QGraphicsItem>
#include <QJsonObject>
#include <QPixmap>

// A base for pixmap label items. Kept for the type id it reserves: the image and barcode items derive from
// QGraphicsPixmapItem directly and nothing constructs this class.
class GraphicsPixmapAbstract : public QGraphicsItem
{
public:
    explicit GraphicsPixmapAbstract(QGraphicsItem *parent = nullptr);

    int type() const override { return PixmapAbstractType; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setRect(const QRectF &rect);
    void updatePrintHeadMask();
    int printHeadMask() const { return m_printHeadMask; }

    // Image of the item on white.
    virtual QPixmap renderToPixmap();
    virtual bool readItemJson(const QJsonObject &object);
    virtual bool writeItemJson(QJsonObject &object);
    virtual void refreshItem();
    virtual void updateItem();

    // The same rendering for any item drawn into a pixmap of its bounding size.
    static QPixmap renderItemToPixmap(QGraphicsItem *item);

private:
    int m_printHeadMask = 0;
    QRectF m_rect;
    mutable QRectF m_boundingRect;
};

#endif // GRAPHICSPIXMAPABSTRACT_H
