#ifndef BARCODEITEM_H
#define BARCODEITEM_H

#include "itemtypes.h"
#include "zintbarcode.h"

#include <QGraphicsPixmapItem>
#include <QJsonObject>
#include <QSize>
#include <QStringList>

// The label item that shows a linear barcode or a two-dimensional symbol. Its picture is rebuilt by every setter
// (not by the inner-data list operations, nor by an empty content). A barcode "built from other items" takes its
// content from the texts of the items whose IDs m_innerDataItemIDs lists; the scene sets it.
class BarcodeItem : public QGraphicsPixmapItem
{
public:
    BarcodeItem();
    // An item for a label-file reader: its default symbol is not drawn, since readItemJson() draws the symbol read.
    struct ForReading
    {
    };
    explicit BarcodeItem(ForReading);

    int type() const override { return BarcodeItemType; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Encodes, shows the result and recomputes the print-head mask.
    void updateBarcode();
    void updatePrintHeadMask();

    void setBarMode(int symbology);
    void setGS1Mode(bool on);
    void setBarTextOn(bool on);
    // An empty text is ignored.
    void setBarContent(const QString &text);
    void setBarHeight(int height);
    // tenths: the scale times 10 (21 = 2.1).
    void setBarScale(double tenths);
    void setBarSize(int option);
    void setBarTextPosition(int position);
    void setBarTextInterval(int gap);
    void increaseScale();
    void decreaseScale();

    int barSize() const;
    // The content as the operator sees it (GS1 application identifiers in parentheses).
    QString displayText() const;
    // Everything the item passes to zint, read-only; the setters above change it.
    const Zint::QZint &zint() const { return m_zint; }
    quint8 printHeadMask() const { return m_printHeadMask; }
    QString previousContent() const { return m_previousContent; }
    // Records the shown content before external or inner data replaces it.
    void keepPreviousContent() { m_previousContent = displayText(); }

    // Inner-data ID list, by the row the panel shows; indexes outside the list change nothing; no re-render.
    void moveInnerDataItemUp(int index);
    void moveInnerDataItemDown(int index);
    void removeInnerDataItem(int index);

    bool writeItemJson(QJsonObject &object);
    bool readItemJson(const QJsonObject &object);

    void setNominalSize(int width, int height);
    void setDefaultSize();

private:
    QSize m_defaultSize;
    QSize m_nominalSize = QSize(650, 295);
    qint8 m_isExtVariable = 0;
    quint8 m_printHeadMask = 0;
    QString m_previousContent;

public:
    bool m_isInnerData = false;
    QStringList m_innerDataItemIDs;

private:
    Zint::QZint m_zint;
};

#endif // BARCODEITEM_H
