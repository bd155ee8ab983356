#ifndef ITEMTYPES_H
#define ITEMTYPES_H

#include <QGraphicsItem>

// type() values of the label items; code that dispatches on an item's kind compares these.
enum ItemTypeId {
    TextItemType = QGraphicsItem::UserType + 1,
    TimeItemType = QGraphicsItem::UserType + 2,
    SerialNumberItemType = QGraphicsItem::UserType + 3,
    BarcodeItemType = QGraphicsItem::UserType + 4,
    ImageItemType = QGraphicsItem::UserType + 6,
    ShiftCodeItemType = QGraphicsItem::UserType + 7,
    PixmapAbstractType = QGraphicsItem::UserType + 88,
    TextAbstractType = QGraphicsItem::UserType + 99,
};

// Item data keys (QGraphicsItem::setData / data).
enum ItemDataKey {
    DataKeyItemID = 1,    // QString: kind prefix + number, e.g. "Text0"
    DataKeyIsExtern = 2,  // bool: the item takes its content from the external data table
};

// The label area is 3000 x 1200 scene units, four bands of 300 units, one per print head.
constexpr int LabelWidth = 3000;
constexpr int LabelHeight = 1200;
constexpr int BandHeight = 300;

#endif // ITEMTYPES_H
