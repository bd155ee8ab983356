#include "zintbarcode.h"

#include "scenetrace.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QScopeGuard>

#include <cmath>
#include <zint.h>

namespace Zint {

static_assert(QZint::MaxDataLength == ZINT_MAX_DATA_LEN, "zint's data limit");

namespace {

const char SampleNumber[] = "123456";

// The stacked and matrix symbols offered (PDF417, QR Code, Data Matrix), as against the linear ones.
// - They choose their own height from the data: the height zint used for one content is no height to keep for the
//   next one (a PDF417 whose data grows gets squashed until it no longer scans).
// - Only they take the size option (PDF417: its columns). A Data Matrix size kept through a change of type means
//   something else to linear symbols: a check character on Code 39 that scanners read as data, check characters in
//   Code 93's text, a wider add-on gap on EAN and UPC.
bool isTwoDimensional(int symbology)
{
    return symbology == QZint::Pdf417 || symbology == QZint::QrCode || symbology == QZint::DataMatrix;
}

// A UPC-E of 7 or 8 digits starts with its number system, which can only be 0 or 1: zint prints any other as 0,
// a symbol that scans as another number.
bool hasUpcENumberSystem(const QByteArray &data)
{
    const int addOn = data.indexOf('+');
    const QByteArray number = addOn < 0 ? data : data.left(addOn);
    if (number.size() != 7 && number.size() != 8)
        return true;
    for (char digit : number) {
        if (digit < '0' || digit > '9')
            return true; // zint reports it
    }
    return number.at(0) == '0' || number.at(0) == '1';
}

void setZintColour(char *target, const QColor &colour)
{
    qsnprintf(target, 10, "%02x%02x%02x", colour.red(), colour.green(), colour.blue());
}

QColor rectangleColour(int zintColour, const QColor &foreground)
{
    switch (zintColour) {
    case -1:
        return foreground;
    case 1:
        return Qt::cyan;
    case 2:
        return Qt::blue;
    case 3:
        return Qt::magenta;
    case 4:
        return Qt::red;
    case 5:
        return Qt::yellow;
    case 6:
        return Qt::green;
    case 7:
        return Qt::black;
    case 8:
        return Qt::white;
    default:
        return Qt::black;
    }
}

QFont gs1Font(int pixelSize)
{
    QFont font("Helvetica");
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QZint::QZint(QObject *parent)
    : QObject(parent)
    , m_text(QString::fromLatin1(SampleNumber))
{
}

QZint::~QZint()
{
    releaseSymbol();
}

QString QZint::text() const
{
    QString shown = m_text;
    shown.replace('[', '(').replace(']', ')');
    return shown;
}

void QZint::setText(const QString &text)
{
    m_text = text;
    m_text.replace('(', '[').replace(')', ']');
}

void QZint::setGS1Mode(bool on)
{
    m_inputMode = UnicodeInput;
    if (m_symbol == Gs1_128 && !on)
        m_symbol = Code128;
    else if (m_symbol == Code128 && on)
        m_symbol = Gs1_128;
    else if ((m_symbol == QrCode || m_symbol == DataMatrix) && on)
        m_inputMode = Gs1Input;
}

bool QZint::isGs1Data() const
{
    return m_symbol == Gs1_128 || m_inputMode == Gs1Input;
}

void QZint::resetSymbol()
{
    releaseSymbol();
    m_zintSymbol = ZBarcode_Create();
    m_vectorWidth = 0;
    m_vectorHeight = 0;
}

void QZint::releaseSymbol()
{
    if (m_zintSymbol)
        ZBarcode_Delete(m_zintSymbol);
    m_zintSymbol = nullptr;
}

bool QZint::drawsGs1Text() const
{
    return (m_symbol == QrCode || m_symbol == DataMatrix) && m_showText;
}

void QZint::encodeSymbol()
{
    resetSymbol();
    zint_symbol *symbol = m_zintSymbol;
    symbol->symbology = m_symbol;
    symbol->height = m_height;
    symbol->scale = m_scale;
    symbol->whitespace_width = m_whitespace;
    symbol->border_width = m_borderWidth;
    symbol->output_options = m_borderType;
    symbol->option_1 = m_option1;
    symbol->option_2 = isTwoDimensional(m_symbol) ? m_option2 : 0;
    symbol->input_mode = m_inputMode;
    symbol->show_hrt = m_showText ? 1 : 0;
    symbol->dot_size = m_dotSize;
    setZintColour(symbol->fgcolour, m_fgColor);
    setZintColour(symbol->bgcolour, m_bgColor);

    // GS1 data goes to zint with its identifiers in brackets; any other text exactly as the operator sees it,
    // so "f(x)" encodes as "f(x)".
    const QByteArray data = (isGs1Data() ? m_text : text()).toUtf8();
    m_gs1Lines.clear();
    // zint refuses a scale of 0 or below itself, but not one that is not a number.
    if (std::isnan(m_scale)) {
        m_error = ZINT_ERROR_INVALID_OPTION;
        m_lastError = QStringLiteral("Error: scale is not a number");
        return;
    }
    if (m_symbol == UpcE && !hasUpcENumberSystem(data)) {
        m_error = ZINT_ERROR_INVALID_DATA;
        m_lastError = QStringLiteral("Error: UPC-E number system must be 0 or 1");
        return;
    }
    m_error = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char *>(data.constData()), data.size(), 0);
    m_lastError = QString::fromUtf8(symbol->errtxt);
    if (m_error >= ZINT_ERROR || !symbol->vector)
        return;
    m_vectorWidth = symbol->vector->width;
    m_vectorHeight = symbol->vector->height;

    m_borderType = symbol->output_options & (BARCODE_BIND | BARCODE_BOX);
    if (!isTwoDimensional(m_symbol))
        m_height = symbol->height;
    m_borderWidth = symbol->border_width;
    m_whitespace = symbol->whitespace_width;
    emit encoded();

    m_textWidth = 0;
    if (!drawsGs1Text())
        return;
    m_gs1Lines = text().split('(', Qt::SkipEmptyParts);
    const int lines = m_gs1Lines.size();
    const double symbolHeight = symbol->vector->height;
    double size = lines > 4 ? symbolHeight / lines - 5 : symbolHeight * 0.25 - 6;
    if (lines <= 4 && size > 47)
        size = 47;
    // Many lines on a small symbol would ask for a size of 0 or below, which a font does not take.
    m_gs1FontPixelSize = qMax(1, int(size));
    const QFontMetrics metrics(gs1Font(m_gs1FontPixelSize));
    for (const QString &line : qAsConst(m_gs1Lines))
        m_textWidth = qMax(m_textWidth, metrics.boundingRect(QLatin1Char('(') + line).width());
}

QPixmap QZint::errorPixmap() const
{
    // Every barcode showing the same error shares one picture: a label of many barcodes not yet filled took some
    // 1 MB of picture each.
    const QString key = QStringLiteral("zint-error:") + m_lastError;
    QPixmap shared;
    if (QPixmapCache::find(key, &shared))
        return shared;
    QImage image(800, 300, QImage::Format_Mono);
    // A one-bit image is filled by colour index: filling it with the colour white would give index 0, black.
    image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    image.fill(1u);
    QPainter painter(&image);
    painter.scale(2, 2);
    painter.setPen(Qt::black);
    QFont font("Helvetica");
    font.setPixelSize(25);
    painter.setFont(font);
    const int half = m_lastError.size() / 2;
    painter.drawText(20, 50, m_lastError.left(half));
    painter.drawText(20, 100, m_lastError.mid(half));
    painter.end();
    shared = QPixmap::fromImage(image);
    QPixmapCache::insert(key, shared);
    return shared;
}

QPixmap QZint::renderToPixmap()
{
    // Every render starts from no border: the border zint chose for the last encoding (ITF-14's bearer box) would
    // otherwise be asked for with a width of 0, and the symbol would change between the first render and the next.
    m_borderWidth = 0;
    m_borderType = 0;
    encodeSymbol();
    // zint's symbol takes some 30 KB whatever its size; what the item needs of it afterwards is kept apart.
    const auto release = qScopeGuard([this] { releaseSymbol(); });
    if (m_error >= ZINT_ERROR || !m_zintSymbol->vector)
        return errorPixmap();

    const zint_vector *vector = m_zintSymbol->vector;
    const double w = vector->width;
    const double h = vector->height;
    const double t = m_textWidth;
    const double g = m_textInterval;
    const double s = m_scale;
    double widthUnits;
    double heightUnits;
    if (m_textPosition == TextRight) {
        widthUnits = w + t + g;
        heightUnits = h;
    } else if (m_textPosition == TextBelow) {
        widthUnits = w > t ? w : t + 10;
        heightUnits = 2 * h + g;
    } else {
        widthUnits = w + t;
        heightUnits = h;
    }
    const double imageWidth = widthUnits * s + 10;
    const double imageHeight = heightUnits * s + 10;
    // The picture is the truncated size: 16384.5 still gives 16384 pixels.
    if (!(imageWidth >= 1 && imageHeight >= 1 && imageWidth < MaxImageSide + 1 && imageHeight < MaxImageSide + 1
            && qMin(imageWidth, imageHeight) < MaxImageShorterSide + 1)) {
        m_error = ZINT_ERROR_INVALID_OPTION;
        m_lastError = QStringLiteral("Error: barcode too large at this scale");
        return errorPixmap();
    }

    QImage image(int(imageWidth), int(imageHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // zint has already drawn the symbol at the scale (its vector units are 2 x scale per module); the painter
    // scales it once more, so a label keeps the symbol sizes it was designed with.
    painter.scale(s, s);

    const double margin = 5 / s;
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect *rect = vector->rectangles; rect; rect = rect->next)
        painter.fillRect(QRectF(rect->x + margin, rect->y + margin, rect->width, rect->height),
            rectangleColour(rect->colour, m_fgColor));

    if (drawsGs1Text())
        paintGs1Text(painter);
    paintVectorStrings(painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QStringList QZint::shownGs1TextLines() const
{
    // Only a text that starts with "(" had one before its first line: "f(x)" shows "f" and "(x)", not "(f".
    const QString shown = text();
    QStringList lines = m_gs1Lines;
    if (!shown.contains('('))
        return lines;
    for (int i = shown.startsWith('(') ? 0 : 1; i < lines.size(); ++i)
        lines[i].prepend(QLatin1Char('('));
    return lines;
}

void QZint::paintGs1Text(QPainter &painter) const
{
    painter.save();
    painter.setPen(Qt::black);
    const QFont font = gs1Font(m_gs1FontPixelSize);
    painter.setFont(font);
    if (m_symbol == QrCode)
        qCDebug(lcScene) << "font pixel:" << m_gs1FontPixelSize;
    const QFontMetrics metrics(font);
    const QStringList lines = shownGs1TextLines();
    const zint_vector *vector = m_zintSymbol->vector;
    const double s = m_scale;
    const double firstX = vector->rectangles ? vector->rectangles->x : 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineHeight = metrics.boundingRect(line).height();
        if (m_textPosition == TextRight) {
            painter.drawText(QPointF(int(10 / s + vector->width + m_textInterval / s), (i + 1) * lineHeight), line);
        } else if (m_textPosition == TextBelow) {
            painter.drawText(
                QPointF(int(5 / s + firstX), int(5 / s + vector->height + m_textInterval / s + (i + 1) * lineHeight)),
                line);
        }
    }
    painter.restore();
}

void QZint::paintVectorStrings(QPainter &painter) const
{
    const zint_vector *vector = m_zintSymbol->vector;
    if (!vector->strings)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_fgColor);
    for (const zint_vector_string *string = vector->strings; string; string = string->next) {
        QFont font("Helvetica");
        font.setPixelSize(qMax(1, int(string->fsize)));
        painter.setFont(font);
        const QString label = QString::fromUtf8(reinterpret_cast<const char *>(string->text));
        double x = string->x;
        if (string->halign != 1) {
            const double width = QFontMetricsF(font).boundingRect(label).width();
            x -= string->halign == 2 ? width : width / 2;
        }
        painter.drawText(QPointF(x, string->y), label);
    }
    painter.restore();
}

} // namespace Zint
