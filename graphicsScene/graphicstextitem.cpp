/*
 * Reads and writes one fixed text label item as a JSON object under keys that start with "Text".
 * Position, font and scales go through the GraphicsTextAbstract helpers, and rotation, ID and the
 * extern flag are handled here. On reading, the text is both shown and copied into m_storedText.
 */
#include "graphicstextitem.h"

GraphicsTextItem::GraphicsTextItem(QGraphicsItem *parent)
    : GraphicsTextAbstract(parent, QStringLiteral("SimHei"), 150)
{
    setPlainText(QStringLiteral("Input Text"));
    // Kept equal to the shown text, here and wherever readItemJson sets the text.
    m_storedText = QStringLiteral("Input Text");
}

bool GraphicsTextItem::readItemJson(const QJsonObject &obj)
{
    readPosition(obj, QStringLiteral("TextAtX"), QStringLiteral("TextAtY"), QStringLiteral("TextAtZ"));
    // Each missing key leaves its current value, so a label without TextContent keeps the text
    // already shown ("Input Text" for a new item).
    if (obj.contains(QLatin1String("TextContent"))) {
        const QString text = obj.value(QLatin1String("TextContent")).toString();
        setPlainText(text);
        m_storedText = text;
    }
    readFont(obj,
        { QStringLiteral("TextFont"), QStringLiteral("TextFontSpace"), QStringLiteral("TextIsBold"),
            QStringLiteral("TextIsItalic"), QStringLiteral("TextIsUnderline") });
    if (obj.contains(QLatin1String("TextRotate")))
        setRotation(obj.value(QLatin1String("TextRotate")).toInt());
    if (obj.contains(QLatin1String("TextID")))
        setData(DataKeyItemID, obj.value(QLatin1String("TextID")).toString());
    if (obj.contains(QLatin1String("TextIsExtern")))
        setData(DataKeyIsExtern, obj.value(QLatin1String("TextIsExtern")).toBool());
    readScales(obj, QStringLiteral("TextHorizontalScale"), QStringLiteral("TextVerticalScale"));
    // Returns true whatever the keys hold, so jsonToScene never deletes a text item it has read.
    return true;
}

bool GraphicsTextItem::writeItemJson(QJsonObject &obj)
{
    writePosition(obj, QStringLiteral("TextAtX"), QStringLiteral("TextAtY"), QStringLiteral("TextAtZ"));
    // The shown text is written, not m_storedText.
    obj.insert(QStringLiteral("TextContent"), toPlainText());
    obj.insert(QStringLiteral("TextRotate"), rotation());
    obj.insert(QStringLiteral("TextID"), data(DataKeyItemID).toString());
    obj.insert(QStringLiteral("TextIsExtern"), data(DataKeyIsExtern).toBool());
    writeFontKeys(obj, QStringLiteral("TextFont"), QStringLiteral("TextFontSpace"), QStringLiteral("TextIsBold"),
        QStringLiteral("TextIsItalic"), QStringLiteral("TextIsUnderline"));
    writeScaleKeys(obj, QStringLiteral("TextHorizontalScale"), QStringLiteral("TextVerticalScale"));
    return true;
}

void GraphicsTextItem::refreshItemText()
{
    updateDigitWidth();
}
