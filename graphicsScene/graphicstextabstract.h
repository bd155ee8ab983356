#ifndef GRAPHICSTEXTABSTRACT_H
#define GRAPHICSTEXTABSTRACT_H

#include "itemtypes.h"

#include <QGraphicsTextItem>
#include <QJsonObject>
#include <QPixmap>

// Common base of the text-like label items (fixed text, date/time, serial number, shift code): font and stretch
// settings, the print-head band mask, the digit-width reserve for the print length, the painting with a blue
// selection frame, and the four operations through which label files, external data and the print controller
// treat every text item alike.
class GraphicsTextAbstract : public QGraphicsTextItem
{
    Q_OBJECT

public:
    GraphicsTextAbstract(QGraphicsItem *parent, const QString &family, int pixelSize);

    int type() const override { return TextAbstractType; }
    // The laid-out text, widened by a negative letter spacing: the last letter of a line is drawn whole beyond it.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Image of the item on white, without the selection frame.
    virtual QPixmap renderToPixmap();
    // Fill the item from / write it into its label-file object; both always succeed.
    virtual bool readItemJson(const QJsonObject &obj);
    virtual bool writeItemJson(QJsonObject &obj);
    // Recompute the shown text.
    virtual void refreshItemText();

    void setFontPixelSize(int size);
    int fontPixelSize() const;
    void setLetterSpacing(int spacing); // absolute, in pixels
    // A new family: a copy of font with the remembered size, spacing, bold, italic and underline applied.
    void setItemFont(const QFont &font);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void increaseFontSize();
    void decreaseFontSize();

    // Stretch in tenths (10 = 1.0); each replaces the item's transform.
    void setHorizontalScale(double tenths);
    void setVerticalScale(double tenths);
    void resetScale();
    double horizontalScale() const { return m_horizontalScale; }
    double verticalScale() const { return m_verticalScale; }

    // Bands (print heads) the item covers: bit 0 head 1 .. bit 3 head 4.
    void updatePrintHeadMask();
    quint8 printHeadMask() const { return m_printHeadMask; }

    void updateDigitWidth();
    int maxDigitWidth() const { return m_maxDigitWidth; }
    // Extra width the print length needs when every character becomes the widest digit.
    int textGrowthReserve() const;

    // Values last given to the setters (the label file readers set the font directly and leave these).
    int storedPixelSize() const { return m_pixelSize; }
    int storedLetterSpacing() const { return m_letterSpacing; }
    bool storedBold() const { return m_bold; }
    bool storedItalic() const { return m_italic; }
    bool storedUnderline() const { return m_underline; }

signals:
    void itemSomethingChange();

protected:
    // Sets the plain text unless the item shows it already: the print controller refreshes date/time and shift-code
    // items every second, and an unchanged text needs no new layout or repaint.
    void showText(const QString &text);

    // Shared pieces of the label-file readers and writers.
    void writePosition(QJsonObject &obj, const QString &xKey, const QString &yKey, const QString &zKey) const;
    void writeFontKeys(QJsonObject &obj, const QString &fontKey, const QString &spaceKey, const QString &boldKey,
        const QString &italicKey, const QString &underlineKey) const;
    void writeScaleKeys(QJsonObject &obj, const QString &hKey, const QString &vKey) const;
    void readPosition(const QJsonObject &obj, const QString &xKey, const QString &yKey, const QString &zKey);
    // The label-file keys of the font; an empty name is a key the reader does not take.
    struct FontKeys
    {
        QString font; // the font's string form, replacing the whole font
        QString space; // absolute letter spacing
        QString bold;
        QString italic;
        QString underline;
    };
    // Applies the keys the object holds, in the order above, as one font; nothing when it holds none of them.
    void readFont(const QJsonObject &obj, const FontKeys &keys);
    void readScales(const QJsonObject &obj, const QString &hKey, const QString &vKey);

private:
    void applyScale();
    // Every font change of the item goes through here.
    void applyFont(const QFont &font);

    int m_pixelSize;
    int m_letterSpacing = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_maxDigitWidth = 0;
    quint8 m_printHeadMask = 0;
    qreal m_tightening = 0; // a negative absolute letter spacing of the font, as a positive width

public:
    // Copy of the item's text, recorded by the constructors and readers, by the external data before it replaces
    // a bound item's text and by the main window for serial-number items. The label model never reads it back.
    QString m_storedText;

private:
    double m_horizontalScale = 10;
    double m_verticalScale = 10;
};

#endif // GRAPHICSTEXTABSTRACT_H
