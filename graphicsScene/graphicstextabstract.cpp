#include "graphicstextabstract.h"

#include "graphicspixmapabstract.h"
#include "labelbounds.h"
#include "printheadband.h"
#include "scenetrace.h"
#include "selectionframe.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocument>

#include <limits>

namespace {

// Width of the widest decimal digit per font. Measuring shapes ten texts, and every date/time and serial-number
// item measures again on each refresh, nearly always in a font measured before. A font added or removed changes
// what a family resolves to, so the widths go with it.
int widestDigit(const QFont &font)
{
    static QHash<QFont, int> widths;
    static bool watching = false;
    if (!watching && qGuiApp) {
        watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { widths.clear(); });
        qAddPostRoutine([] {
            widths.clear();
            watching = false;
        });
    }
    const auto known = widths.constFind(font);
    if (known != widths.constEnd())
        return *known;

    const QFontMetrics metrics(font);
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, metrics.horizontalAdvance(QString(QLatin1Char(digit))));
    if (widths.size() >= 256) // a label of many different fonts
        widths.clear();
    widths.insert(font, widest);
    return widest;
}

} // namespace

GraphicsTextAbstract::GraphicsTextAbstract(QGraphicsItem *parent, const QString &family, int pixelSize)
    : QGraphicsTextItem(parent)
    , m_pixelSize(pixelSize)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    setFont(f);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
}

QRectF GraphicsTextAbstract::boundingRect() const
{
    QRectF rect = QGraphicsTextItem::boundingRect();
    // Letters set closer together than their width are still drawn whole: the last one of each line reaches past
    // the laid-out width by the spacing. The frame, the print width and the picture must hold it. (Letters set
    // back by more than their width leave no width to lay out; where they land is not the right end.)
    if (m_tightening > 0 && rect.width() > 2 * document()->documentMargin())
        rect.setRight(rect.right() + m_tightening);
    return rect;
}

void GraphicsTextAbstract::applyFont(const QFont &font)
{
    // The bounding rectangle depends on the letter spacing as well as on the laid-out size.
    prepareGeometryChange();
    m_tightening = font.letterSpacingType() == QFont::AbsoluteSpacing ? qMax<qreal>(0, -font.letterSpacing()) : 0;
    setFont(font);
}

void GraphicsTextAbstract::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // A stretch of 0 (only a label file holds one) squashes the text to nothing. Qt would still have the font library
    // make its glyphs, which fails when the other stretch makes them very long, and then crash on the missing picture.
    if (transform().determinant() == 0) {
        SelectionFrame::paintFrame(painter, option, boundingRect());
        return;
    }
    SelectionFrame::paint<QGraphicsTextItem>(this, painter, option, widget);
}

QPixmap GraphicsTextAbstract::renderToPixmap()
{
    return GraphicsPixmapAbstract::renderItemToPixmap(this);
}

bool GraphicsTextAbstract::readItemJson(const QJsonObject &)
{
    return true;
}

bool GraphicsTextAbstract::writeItemJson(QJsonObject &)
{
    return true;
}

void GraphicsTextAbstract::refreshItemText() { }

void GraphicsTextAbstract::showText(const QString &text)
{
    if (text != toPlainText())
        setPlainText(text);
}

void GraphicsTextAbstract::setFontPixelSize(int size)
{
    QFont f = font();
    f.setPixelSize(size); // sizes of 0 or less are refused by QFont and keep the old size
    m_pixelSize = size;
    applyFont(f);
}

int GraphicsTextAbstract::fontPixelSize() const
{
    return font().pixelSize();
}

void GraphicsTextAbstract::setLetterSpacing(int spacing)
{
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    m_letterSpacing = spacing;
    applyFont(f);
}

void GraphicsTextAbstract::setItemFont(const QFont &font)
{
    QFont f(font);
    f.setPixelSize(m_pixelSize);
    f.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    f.setWeight(m_bold ? 75 : 50);
    f.setStyle(m_italic ? QFont::StyleItalic : QFont::StyleNormal);
    f.setUnderline(m_underline);
    applyFont(f);
}

void GraphicsTextAbstract::setBold(bool on)
{
    QFont f = font();
    f.setWeight(on ? 75 : 50);
    m_bold = on;
    applyFont(f);
}

void GraphicsTextAbstract::setItalic(bool on)
{
    QFont f = font();
    f.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    m_italic = on;
    applyFont(f);
}

void GraphicsTextAbstract::setUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    m_underline = on;
    applyFont(f);
}

void GraphicsTextAbstract::increaseFontSize()
{
    setFontPixelSize(font().pixelSize() + 2);
}

void GraphicsTextAbstract::decreaseFontSize()
{
    setFontPixelSize(font().pixelSize() - 2);
}

void GraphicsTextAbstract::setHorizontalScale(double tenths)
{
    m_horizontalScale = tenths;
    applyScale();
}

void GraphicsTextAbstract::setVerticalScale(double tenths)
{
    m_verticalScale = tenths;
    applyScale();
}

void GraphicsTextAbstract::resetScale()
{
    resetTransform();
    m_horizontalScale = 10;
    m_verticalScale = 10;
}

void GraphicsTextAbstract::applyScale()
{
    // Replaces the transform (rotation is a separate property); the origin is the item's top-left corner.
    QTransform transform;
    transform.scale(m_horizontalScale / 10, m_verticalScale / 10);
    resetTransform();
    setTransform(transform);
}

void GraphicsTextAbstract::updatePrintHeadMask()
{
    m_printHeadMask = PrintHeadBand::maskForItem(this);
}

void GraphicsTextAbstract::updateDigitWidth()
{
    m_maxDigitWidth = widestDigit(font());
}

int GraphicsTextAbstract::textGrowthReserve() const
{
    // In 64 bits: a long text in a large font and spacing (a label file's) needs more than an int holds.
    const qint64 needed = qint64(m_maxDigitWidth) * toPlainText().length() + 8;
    const qreal boundWidth = boundingRect().width();
    const int have = int(boundWidth + 0.5);
    qCDebug(lcScene) << "m_maxfont width:" << m_maxDigitWidth << "boundwidth:" << boundWidth;
    return have > needed ? 0 : int(qMin<qint64>(needed - have, std::numeric_limits<int>::max()));
}

void GraphicsTextAbstract::writePosition(
    QJsonObject &obj, const QString &xKey, const QString &yKey, const QString &zKey) const
{
    const QPointF at = scenePos();
    obj.insert(xKey, LabelBounds::truncated(at.x()));
    obj.insert(yKey, LabelBounds::truncated(at.y()));
    obj.insert(zKey, LabelBounds::truncated(zValue()));
}

void GraphicsTextAbstract::writeFontKeys(QJsonObject &obj, const QString &fontKey, const QString &spaceKey,
    const QString &boldKey, const QString &italicKey, const QString &underlineKey) const
{
    const QFont f = font();
    obj.insert(fontKey, f.toString());
    obj.insert(spaceKey, f.letterSpacing());
    obj.insert(boldKey, f.weight() > 57);
    obj.insert(italicKey, f.style() != QFont::StyleNormal);
    obj.insert(underlineKey, f.underline());
}

void GraphicsTextAbstract::writeScaleKeys(QJsonObject &obj, const QString &hKey, const QString &vKey) const
{
    obj.insert(hKey, m_horizontalScale);
    obj.insert(vKey, m_verticalScale);
}

// Whole-number keys go through QJsonValue::toInt: a value that is not a whole number reads as 0. Positions, sizes
// and scales are held to what the label area can use (LabelBounds).
void GraphicsTextAbstract::readPosition(
    const QJsonObject &obj, const QString &xKey, const QString &yKey, const QString &zKey)
{
    if (obj.contains(xKey))
        setX(LabelBounds::position(obj.value(xKey)));
    if (obj.contains(yKey))
        setY(LabelBounds::position(obj.value(yKey)));
    if (obj.contains(zKey))
        setZValue(LabelBounds::stackingOrder(obj.value(zKey)));
}

void GraphicsTextAbstract::readFont(const QJsonObject &obj, const FontKeys &keys)
{
    // The keys go into one font, which is set once: every font set lays the text out again.
    QFont f = font();
    bool changed = false;
    if (!keys.font.isEmpty() && obj.contains(keys.font)) {
        f = QFont();
        // An unreadable string leaves the default font, in the family it shows: the program's default family is a
        // list, which a font string cannot hold, so a save would store an unreadable string again.
        if (!f.fromString(obj.value(keys.font).toString()))
            f.setFamily(QFontInfo(f).family());
        if (f.pixelSize() > LabelBounds::MaxExtent)
            f.setPixelSize(LabelBounds::MaxExtent);
        if (f.pointSizeF() > LabelBounds::MaxExtent)
            f.setPointSizeF(LabelBounds::MaxExtent);
        // A font stored by points (another writer's), or the default font that stands for an unreadable one, keeps
        // the size it shows at, as a pixel size: the size steps, the size field and a change of family all work on
        // the pixel size.
        if (f.pixelSize() <= 0) {
            const int shown = QFontInfo(f).pixelSize();
            if (shown > 0)
                f.setPixelSize(qMin(shown, int(LabelBounds::MaxExtent)));
        }
        changed = true;
    }
    if (!keys.space.isEmpty() && obj.contains(keys.space)) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, LabelBounds::extent(obj.value(keys.space)));
        changed = true;
    }
    if (!keys.bold.isEmpty() && obj.contains(keys.bold)) {
        m_bold = obj.value(keys.bold).toBool();
        f.setWeight(m_bold ? 75 : 50);
        changed = true;
    }
    if (!keys.italic.isEmpty() && obj.contains(keys.italic)) {
        m_italic = obj.value(keys.italic).toBool();
        f.setStyle(m_italic ? QFont::StyleItalic : QFont::StyleNormal);
        changed = true;
    }
    if (!keys.underline.isEmpty() && obj.contains(keys.underline)) {
        m_underline = obj.value(keys.underline).toBool();
        f.setUnderline(m_underline);
        changed = true;
    }
    if (changed)
        applyFont(f);
}

void GraphicsTextAbstract::readScales(const QJsonObject &obj, const QString &hKey, const QString &vKey)
{
    double horizontal = m_horizontalScale;
    double vertical = m_verticalScale;
    const bool readH = obj.contains(hKey) && LabelBounds::scale(obj.value(hKey).toDouble(), horizontal);
    const bool readV = obj.contains(vKey) && LabelBounds::scale(obj.value(vKey).toDouble(), vertical);
    if (!readH && !readV)
        return;
    LabelBounds::boundStretches(horizontal, vertical);
    setHorizontalScale(horizontal);
    setVerticalScale(vertical);
}
