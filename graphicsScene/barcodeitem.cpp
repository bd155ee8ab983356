/*
 * Wraps a zint symbol in a pixmap item. Each setter changes one zint field and then calls
 * updateBarcode, which renders the symbol into the pixmap and recomputes the print-head mask.
 * readItemJson works the other way round: it sets every field it finds first and renders once at
 * the end. writeItemJson and readItemJson share the Bar* keys. Positions and heights are truncated
 * on write and bounded by LabelBounds on read. The scale is held in zint as a float factor, while
 * the panel steps it in tenths.
 */
#include "barcodeitem.h"

#include "labelbounds.h"
#include "listorder.h"
#include "printheadband.h"
#include "scenetrace.h"
#include "selectionframe.h"

#include <QJsonValue>

#include <cmath>

namespace {

// Whether a scale in tenths can be stepped: one beyond int's range (or not a number), which only a hand-made label
// file holds, has no whole number of tenths, and the step leaves it alone.
bool isWholeTenths(float tenths)
{
    // The bound sits below int's maximum of 2147483647, so int(tenths) + 1 in increaseScale cannot
    // overflow. A NaN compares false and is rejected as well.
    return std::fabs(tenths) < 2e9f;
}

} // namespace

// Delegates to the reading constructor for the flags and the previous content, then renders the
// default symbol that the reading path leaves undrawn.
BarcodeItem::BarcodeItem()
    : BarcodeItem(ForReading {})
{
    updateBarcode();
}

BarcodeItem::BarcodeItem(ForReading)
    : QGraphicsPixmapItem(nullptr)
{
    // Taken from the text zint holds at construction, so previousContent starts as the default
    // content.
    m_previousContent = displayText();
    setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    setSelected(false);
}

void BarcodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    SelectionFrame::paint<QGraphicsPixmapItem>(this, painter, option, widget);
}

void BarcodeItem::updateBarcode()
{
    setPixmap(m_zint.renderToPixmap());
    // Runs after setPixmap, so maskForItem sees the item with its new picture.
    updatePrintHeadMask();
}

void BarcodeItem::updatePrintHeadMask()
{
    m_printHeadMask = PrintHeadBand::maskForItem(this);
}

void BarcodeItem::setBarMode(int symbology)
{
    m_zint.setSymbol(symbology);
    updateBarcode();
}

void BarcodeItem::setGS1Mode(bool on)
{
    m_zint.setGS1Mode(on);
    updateBarcode();
}

void BarcodeItem::setBarTextOn(bool on)
{
    m_zint.setShowText(on);
    updateBarcode();
}

void BarcodeItem::setBarContent(const QString &text)
{
    if (text.isEmpty())
        return;
    m_zint.setText(text);
    updateBarcode();
}

void BarcodeItem::setBarHeight(int height)
{
    m_zint.setHeight(height);
    updateBarcode();
}

void BarcodeItem::setBarScale(double tenths)
{
    // The division is done in double and then narrowed, so 21 gives 2.1f.
    m_zint.setScale(float(tenths / 10));
    qCDebug(lcScene) << "scale :" << m_zint.scale();
    updateBarcode();
}

void BarcodeItem::setBarSize(int option)
{
    m_zint.setOption2(option);
    updateBarcode();
}

void BarcodeItem::setBarTextPosition(int position)
{
    m_zint.setTextPosition(position);
    updateBarcode();
}

void BarcodeItem::setBarTextInterval(int gap)
{
    m_zint.setTextInterval(gap);
    updateBarcode();
}

void BarcodeItem::increaseScale()
{
    // In single precision on purpose: 2.1f x 10 must give 21, not 20.99...
    const float tenths = m_zint.scale() * 10.0f;
    // For example, a scale of 2.15 gives 21.5 tenths, which is cut to 21, so the new value is 22
    // tenths and the new scale is 2.2.
    if (isWholeTenths(tenths))
        setBarScale(int(tenths) + 1);
}

void BarcodeItem::decreaseScale()
{
    const float tenths = m_zint.scale() * 10.0f;
    // Truncation happens before the step: 21.5 tenths becomes 21, so the new scale is 2.0 and not
    // 2.1.
    if (isWholeTenths(tenths))
        setBarScale(int(tenths) - 1);
}

int BarcodeItem::barSize() const
{
    return m_zint.option2();
}

QString BarcodeItem::displayText() const
{
    return m_zint.text();
}

void BarcodeItem::moveInnerDataItemUp(int index)
{
    ListOrder::moveUp(m_innerDataItemIDs, index);
}

void BarcodeItem::moveInnerDataItemDown(int index)
{
    ListOrder::moveDown(m_innerDataItemIDs, index);
}

void BarcodeItem::removeInnerDataItem(int index)
{
    if (index >= 0 && index < m_innerDataItemIDs.size())
        m_innerDataItemIDs.removeAt(index);
}

bool BarcodeItem::writeItemJson(QJsonObject &object)
{
    // Coordinates and height go through LabelBounds::truncated. Rotation and scale are written as
    // they are.
    object.insert("BarAtX", LabelBounds::truncated(x()));
    object.insert("BarAtY", LabelBounds::truncated(y()));
    object.insert("BarAtZ", LabelBounds::truncated(zValue()));
    object.insert("BarRotate", rotation());
    object.insert("BarContent", displayText());
    object.insert("BarMode", m_zint.symbol());
    object.insert("BarIsTextOn", m_zint.showText());
    object.insert("BarHeight", LabelBounds::truncated(m_zint.height()));
    object.insert("BarInputMode", m_zint.inputMode());
    // The factor itself is stored, not tenths. readItemJson multiplies it by 10 before
    // LabelBounds::scale checks it.
    object.insert("BarScale", double(m_zint.scale()));
    object.insert("BarSize", m_zint.option2());
    object.insert("BarID", data(DataKeyItemID).toString());
    object.insert("BarIsExtern", data(DataKeyIsExtern).toBool());
    object.insert("BarIsInnerData", m_isInnerData);
    // The IDs are joined with single spaces, the form that readItemJson splits back.
    object.insert("BarInnerDataItemIDList", m_innerDataItemIDs.join(' '));
    object.insert("BarIntervalBetweenTextAndBarcode", m_zint.textInterval());
    object.insert("BarTextPosition", m_zint.textPosition());
    return true;
}

bool BarcodeItem::readItemJson(const QJsonObject &object)
{
    // The keys only set the symbol's fields; it is encoded and drawn once, at the end, with all of them (encoding
    // is most of what loading a label costs).
    // Positions, sizes and the scale are held to what the label area can use (LabelBounds).
    if (object.contains("BarAtX"))
        setX(LabelBounds::position(object.value("BarAtX")));
    if (object.contains("BarAtY"))
        setY(LabelBounds::position(object.value("BarAtY")));
    if (object.contains("BarAtZ"))
        setZValue(LabelBounds::stackingOrder(object.value("BarAtZ")));
    if (object.contains("BarRotate"))
        setRotation(object.value("BarRotate").toInt());
    if (object.contains("BarMode"))
        m_zint.setSymbol(object.value("BarMode").toInt());
    if (object.contains("BarContent"))
        m_zint.setText(object.value("BarContent").toString());
    if (object.contains("BarIsTextOn"))
        m_zint.setShowText(object.value("BarIsTextOn").toBool());
    if (object.contains("BarIsExtVariable"))
        m_isExtVariable = qint8(object.value("BarIsExtVariable").toInt());
    if (object.contains("BarInputMode"))
        m_zint.setInputMode(object.value("BarInputMode").toInt());
    // When the key is missing, or LabelBounds::scale returns false, zint keeps its current scale.
    double tenths = 0;
    if (object.contains("BarScale") && LabelBounds::scale(object.value("BarScale").toDouble() * 10, tenths))
        m_zint.setScale(float(tenths / 10));
    if (object.contains("BarSize"))
        m_zint.setOption2(object.value("BarSize").toInt());
    if (object.contains("BarHeight"))
        m_zint.setHeight(LabelBounds::extent(object.value("BarHeight")));
    if (object.contains("BarID"))
        setData(DataKeyItemID, object.value("BarID").toString());
    if (object.contains("BarIsExtern"))
        setData(DataKeyIsExtern, object.value("BarIsExtern").toBool());
    if (object.contains("BarIsInnerData"))
        m_isInnerData = object.value("BarIsInnerData").toBool();
    if (object.contains("BarInnerDataItemIDList"))
        m_innerDataItemIDs = object.value("BarInnerDataItemIDList").toString().split(' ', Qt::KeepEmptyParts);
    if (object.contains("BarIntervalBetweenTextAndBarcode"))
        m_zint.setTextInterval(LabelBounds::extent(object.value("BarIntervalBetweenTextAndBarcode")));
    if (object.contains("BarTextPosition"))
        m_zint.setTextPosition(object.value("BarTextPosition").toInt());
    updateBarcode();
    return true;
}

void BarcodeItem::setNominalSize(int width, int height)
{
    m_nominalSize = QSize(width, height);
}

void BarcodeItem::setDefaultSize()
{
    // The result depends on the symbol already set, so call this after setBarMode. It also
    // overwrites any size given earlier through setNominalSize.
    switch (m_zint.symbol()) {
    case Zint::QZint::Code128:
        m_defaultSize = QSize(600, 295);
        break;
    case Zint::QZint::QrCode:
    case Zint::QZint::DataMatrix:
        m_defaultSize = QSize(295, 295);
        break;
    default:
        m_defaultSize = QSize(540, 295);
        break;
    }
    m_nominalSize = m_defaultSize;
}
