/*
 * Builds the serial-number text from a bound Counter's current value and moves the item to and
 * from its label-file object. refreshItemText takes the counter's CurValue, or keeps the last
 * value when no counter is bound. It writes that value in the chosen base, fills or cuts it to
 * m_digits, adds separators, then measures the widest digit for the print-width reserve.
 * setCounter replaces any earlier connection, so each counterDataChanged of the bound counter
 * rebuilds the text and the band mask. The reader applies keys in a fixed order and rebuilds the
 * text only when the fill-character key is present.
 */
#include "graphicsserialnumberitem.h"

#include "counter.h"
#include "scenetrace.h"

#include <QFont>

const char base34Digits[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";

GraphicsSerialNumberItem::GraphicsSerialNumberItem(Counter *counter, QGraphicsItem *parent)
    : GraphicsTextAbstract(parent, QStringLiteral("SimHei"), 150)
    , m_counter(counter)
{
    // The first text comes from the counter passed here, but that counter is not connected: only
    // setCounter makes its later changes refresh the text. m_storedText records the text built
    // here.
    refreshItemText();
    m_storedText = toPlainText();
}

void GraphicsSerialNumberItem::setCounter(Counter *counter)
{
    if (!counter)
        return;
    // Dropping the previous connection leaves one counter driving the item; without it the old
    // counter would still rewrite the text.
    if (m_counterConnection)
        disconnect(m_counterConnection);
    m_counter = counter;
    // Recorded so that writeItemJson saves the ID of the counter now bound; CounterID is cut to a
    // char.
    m_counterId = char(counter->CounterID);
    m_counterConnection = connect(counter, &Counter::counterDataChanged, this, [this] {
        refreshItemText();
        updatePrintHeadMask();
    });
    qCDebug(lcScene) << "connect counter";
}

// Repeated division by 34, each remainder prepended as the next digit to the left: 100 = 2*34 + 32
// gives "2" followed by base34Digits[32], two characters.
QString GraphicsSerialNumberItem::toBase34(int value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text;
    while (value > 0) {
        text.prepend(QLatin1Char(base34Digits[value % 34]));
        value /= 34;
    }
    return text;
}

void GraphicsSerialNumberItem::refreshItemText()
{
    // Without a bound counter the last value (0 at first) is shown again.
    if (m_counter)
        m_value = quint32(m_counter->CurValue);

    QString text;
    switch (m_numberBase) {
    case 0:
        text = QString::number(m_value);
        break;
    case 1:
        text = QString::number(m_value, 16);
        break;
    case 2:
        text = toBase34(int(m_value));
        break;
    // An unknown base leaves the text empty, so with a fill character it becomes all fill, such as
    // "000000".
    default:
        break;
    }

    // A negative digit count (only from an edited label file) means no fill and no cut.
    if (m_digits >= 0) {
        // Fill comes before cut: with 6 digits, 42 becomes "000042" and 1234567 becomes "234567";
        // a count of 0 leaves an empty text.
        if (!m_prefixChar.isNull() && text.size() < m_digits)
            text = text.rightJustified(m_digits, m_prefixChar);
        if (text.size() > m_digits)
            text = text.right(m_digits);
    }

    // Separators are added after the digit count and are not part of it: "234567" becomes
    // "234,567", and with a negative count 1234567 becomes "1,234,567". They apply in every base.
    if (m_needSeparator && text.size() > 3) {
        qCDebug(lcScene) << "P1 cnt.size:" << text.size();
        QString suffix;
        while (text.size() > 3) {
            suffix.prepend(QLatin1Char(',') + text.right(3));
            text.chop(3);
            qCDebug(lcScene) << "P2 cnt.size:" << text.size();
        }
        text += suffix;
    }

    setPlainText(text);
    // The widest digit of the current font feeds textGrowthReserve, which the scene's print width
    // adds.
    updateDigitWidth();
}

bool GraphicsSerialNumberItem::writeItemJson(QJsonObject &obj)
{
    writePosition(obj, QStringLiteral("SNatX"), QStringLiteral("SNatY"), QStringLiteral("SNatZ"));
    writeFontKeys(obj, QStringLiteral("SNfont"), QStringLiteral("SNfontSpace"), QStringLiteral("SNIsBold"),
        QStringLiteral("SNIsItalic"), QStringLiteral("SNIsUnderline"));
    obj.insert(QStringLiteral("SNspace"), font().letterSpacing());
    obj.insert(QStringLiteral("SNrotate"), rotation());
    obj.insert(QStringLiteral("SNmode"), m_mode);
    obj.insert(QStringLiteral("SNsystemBase"), m_numberBase);
    // Saved through qint8, so a char above 127 is stored as a negative number that the reader
    // turns back into the same char.
    obj.insert(QStringLiteral("SNcounterID"), int(qint8(m_counterId)));
    obj.insert(QStringLiteral("SNpreFixChar"), QString(m_prefixChar));
    obj.insert(QStringLiteral("SNdigits"), int(m_digits));
    obj.insert(QStringLiteral("SNID"), data(DataKeyItemID).toString());
    writeScaleKeys(obj, QStringLiteral("SNhorizontalScale"), QStringLiteral("SNverticalScale"));
    obj.insert(QStringLiteral("SNneedSeparator"), m_needSeparator);
    return true;
}

bool GraphicsSerialNumberItem::readItemJson(const QJsonObject &obj)
{
    // Whole-number keys go through QJsonValue::toInt: a value that is not a whole number reads as 0.
    const auto has = [&obj](const char *key) { return obj.contains(QLatin1String(key)); };
    const auto value = [&obj](const char *key) { return obj.value(QLatin1String(key)); };

    readPosition(obj, QStringLiteral("SNatX"), QStringLiteral("SNatY"), QStringLiteral("SNatZ"));
    // The style keys come last, after the text has been measured in the font without them.
    readFont(obj, { QStringLiteral("SNfont"), QStringLiteral("SNfontSpace"), {}, {}, {} });
    if (has("SNrotate"))
        setRotation(value("SNrotate").toInt());
    if (has("SNmode"))
        m_mode = value("SNmode").toInt();
    if (has("SNsystemBase"))
        m_numberBase = value("SNsystemBase").toInt();
    if (has("SNcounterID"))
        m_counterId = char(qint8(value("SNcounterID").toInt()));
    if (has("SNdigits"))
        m_digits = qint8(value("SNdigits").toInt());
    // Only this key rebuilds the text here, from the base, digit count and fill read above.
    if (has("SNpreFixChar")) {
        const QString fill = value("SNpreFixChar").toString();
        // An empty string means no fill, QChar(0); a longer string keeps its first character.
        m_prefixChar = fill.isEmpty() ? QChar(0) : fill.at(0);
        refreshItemText();
        updatePrintHeadMask();
    }
    if (has("SNID"))
        setData(DataKeyItemID, value("SNID").toString());
    readScales(obj, QStringLiteral("SNhorizontalScale"), QStringLiteral("SNverticalScale"));
    if (has("SNneedSeparator"))
        m_needSeparator = value("SNneedSeparator").toBool();
    readFont(
        obj, { {}, {}, QStringLiteral("SNIsBold"), QStringLiteral("SNIsItalic"), QStringLiteral("SNIsUnderline") });
    // Run last, after the scales and style have set the item's final extent, so the band mask
    // matches what prints.
    updatePrintHeadMask();
    return true;
}
