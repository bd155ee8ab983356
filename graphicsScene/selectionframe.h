#ifndef SELECTIONFRAME_H
#define SELECTIONFRAME_H

#include <QStyleOptionGraphicsItem>

class QPainter;
class QRectF;
class QWidget;

// The thin blue frame a selected label item draws around itself, in place of the dashed outline of Qt's items.
class SelectionFrame
{
public:
    // Paints item through its base class Base with a blank option, so the base draws no outline of its own, then
    // the frame when option says the item is selected.
    template <class Base>
    static void paint(Base *item, QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
    {
        const QStyleOptionGraphicsItem plain;
        item->Base::paint(painter, &plain, widget);
        paintFrame(painter, option, item->boundingRect());
    }

    // A cosmetic blue rectangle just inside rect, drawn only when option holds the selected state.
    static void paintFrame(QPainter *painter, const QStyleOptionGraphicsItem *option, const QRectF &rect);
};

#endif // SELECTIONFRAME_H
