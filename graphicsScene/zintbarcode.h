#ifndef ZINTBARCODE_H
#define ZINTBARCODE_H

#include "labelbounds.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

struct zint_symbol;

namespace Zint {

// The barcode settings of one label item over zint's C API: encodes the data text into zint's vector description
// and paints it, with the GS1 text lines of QR Code and Data Matrix symbols, into a pixmap. The data text is kept
// with GS1 application identifiers in square brackets ([01]) and shown with parentheses ((01)).
class QZint : public QObject
{
    Q_OBJECT

public:
    // zint's own numbers for the symbologies the label items offer.
    enum Symbology {
        Code39 = 8,
        Ean13 = 13,
        Gs1_128 = 16,
        Code128 = 20,
        Code93 = 25,
        UpcA = 34,
        UpcE = 37,
        Pdf417 = 55,
        QrCode = 58,
        DataMatrix = 71,
        Ean14 = 72,
        Itf14 = 89,
    };
    enum InputMode { UnicodeInput = 1, Gs1Input = 2 };
    enum TextPosition { TextRight = 1, TextBelow = 2 };

    // The largest width or height of a rendered picture; a larger one shows the error image.
    static constexpr int MaxImageSide = 16384;
    // The largest shorter side: a symbol larger both ways than the label's longest side fits the label in no
    // direction (and took 4 bytes a pixel, some 700 MB for a QR Code of 1,000 digits at scale 9.9).
    static constexpr int MaxImageShorterSide = LabelBounds::MaxExtent;
    // The longest data zint takes, in bytes; any longer data is refused as too long.
    static constexpr int MaxDataLength = 17400;

    explicit QZint(QObject *parent = nullptr);
    ~QZint() override;

    int symbol() const { return m_symbol; }
    void setSymbol(int symbol) { m_symbol = symbol; }
    int inputMode() const { return m_inputMode; }
    void setInputMode(int mode) { m_inputMode = mode; }
    // The data text as the operator sees it: "[" and "]" read as "(" and ")".
    QString text() const;
    // Stores text with "(" and ")" turned into "[" and "]".
    void setText(const QString &text);
    // The stored form, GS1 application identifiers in square brackets.
    QString storedText() const { return m_text; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    int option1() const { return m_option1; }
    void setOption1(int option) { m_option1 = option; }
    int option2() const { return m_option2; }
    void setOption2(int option) { m_option2 = option; }
    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    bool showText() const { return m_showText; }
    void setShowText(bool show) { m_showText = show; }
    QColor fgColor() const { return m_fgColor; }
    void setFgColor(const QColor &color) { m_fgColor = color; }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color) { m_bgColor = color; }
    float dotSize() const { return m_dotSize; }
    void setDotSize(float size) { m_dotSize = size; }
    int borderType() const { return m_borderType; }
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width) { m_borderWidth = width; }
    int whitespace() const { return m_whitespace; }

    int textPosition() const { return m_textPosition; }
    void setTextPosition(int position) { m_textPosition = position; }
    int textInterval() const { return m_textInterval; }
    void setTextInterval(int gap) { m_textInterval = gap; }
    int textWidth() const { return m_textWidth; }

    // GS1-128 <-> Code 128; on QR Code and Data Matrix switches GS1 input on. Always starts from Unicode input.
    void setGS1Mode(bool on);
    // Whether the text handed to zint carries GS1 application identifiers.
    bool isGs1Data() const;

    // Encodes the data text; afterwards error(), lastError() and the vector description describe the result.
    // Emits encoded() unless zint reported an error.
    void encodeSymbol();
    // Encodes and paints the symbol; an error gives an 800 x 300 picture of the error text.
    QPixmap renderToPixmap();

    // zint's code of the last encoding: 0 success, 1-4 warnings, 5 and above errors.
    int error() const { return m_error; }
    bool hasErrors() const { return m_error >= 5; }
    QString lastError() const { return m_lastError; }

    // The width and height of the last encoded symbol in zint's vector units.
    float vectorWidth() const { return m_vectorWidth; }
    float vectorHeight() const { return m_vectorHeight; }
    // The GS1 text lines of the last encoding and their font pixel size.
    QStringList gs1TextLines() const { return m_gs1Lines; }
    // The lines as drawn: each given back the "(" it was split at.
    QStringList shownGs1TextLines() const;
    int gs1FontPixelSize() const { return m_gs1FontPixelSize; }

signals:
    void encoded();

private:
    QPixmap errorPixmap() const;
    void paintGs1Text(QPainter &painter) const;
    void paintVectorStrings(QPainter &painter) const;
    bool drawsGs1Text() const;
    void resetSymbol();
    void releaseSymbol();

    zint_symbol *m_zintSymbol = nullptr; // between an encoding and its picture
    float m_vectorWidth = 0;
    float m_vectorHeight = 0;

    int m_symbol = QrCode;
    QString m_text;
    float m_height = 0;
    int m_option1 = -1;
    int m_option2 = 0;
    int m_inputMode = UnicodeInput;
    float m_scale = 2.0f;
    bool m_showText = false;
    QColor m_fgColor = Qt::black;
    QColor m_bgColor = Qt::white;
    float m_dotSize = 0.8f;
    int m_borderType = 0;
    int m_borderWidth = 0;
    int m_whitespace = 0;

    int m_error = 0;
    QString m_lastError;
    QStringList m_gs1Lines;
    int m_gs1FontPixelSize = 1;

    // Where the GS1 text lines go (1 right of the symbol, 2 below it, else none), their gap to the symbol and
    // the width of the widest line.
    int m_textPosition = TextRight;
    int m_textInterval = 0;
    int m_textWidth = 0;
};

} // namespace Zint

#endif // ZINTBARCODE_H
