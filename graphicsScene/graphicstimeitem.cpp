#include "graphicstimeitem.h"

#include "customdate.h"
#include "systemclock.h"

namespace {
// When text[i] starts one of the codes, its value for date goes into value and the result is true.
bool expandCode(const QString &text, int i, const QDate &date, QString &value)
{
    if (i + 1 >= text.size())
        return false;
    const QChar first = text.at(i);
    const QChar second = text.at(i + 1);
    const int sundayBased = date.dayOfWeek() % 7; // Sunday 0 .. Saturday 6
    if (first == QLatin1Char('N')) {
        switch (second.unicode()) {
        case 'D':
            value = getCustomWeekName(date.dayOfWeek());
            return true;
        case 'N':
            value = QStringLiteral("%1").arg(sundayBased + 1, 2, 10, QLatin1Char('0'));
            return true;
        case 'O':
            value = QChar('A' + sundayBased);
            return true;
        case 'R':
            value = getCustomMonthName(date.month());
            return true;
        }
    } else if (first == QLatin1Char('J')) {
        switch (second.unicode()) {
        case 'D':
            value = QStringLiteral("%1").arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
            return true;
        case 'W':
            value = QString::number(date.weekNumber());
            return true;
        }
    }
    return false;
}
} // namespace

GraphicsTimeItem::GraphicsTimeItem(QGraphicsItem *parent)
    : GraphicsTextAbstract(parent, QStringLiteral("SimHei"), 150)
    , m_timeFormat(QStringLiteral("dd/MM/yyyy"))
{
    refreshItemText();
    m_storedText = toPlainText();
}

void GraphicsTimeItem::setTimeFormat(const QString &format)
{
    m_timeFormat = format;
    refreshItemText();
}

void GraphicsTimeItem::setValidDays(int days)
{
    m_validDays = days;
    refreshItemText();
}

void GraphicsTimeItem::setValidHours(int hours)
{
    m_validHours = hours;
    refreshItemText();
}

void GraphicsTimeItem::setValidMinutes(int minutes)
{
    m_validMinutes = minutes;
    refreshItemText();
}

QString GraphicsTimeItem::buildTimeText() const
{
    const QDateTime now = SystemClock::now();
    const QDate date = now.date().addDays(m_validDays);

    // A shift by nothing is skipped: every shift of a local time looks the time zone up again.
    QDateTime moment = now;
    if (isTimeOffset && timeOffsetValue != 0)
        moment = now.addSecs(qint64(timeOffsetValue) * 3600);
    else if (!isTimeOffset && m_validDays != 0)
        moment = now.addDays(m_validDays);
    if (m_validHours != 0 && m_validHours < 24)
        moment = moment.addSecs(qint64(m_validHours) * 3600);
    if (m_validMinutes != 0 && m_validMinutes < 60)
        moment = moment.addSecs(qint64(m_validMinutes) * 60);
    // With the custom offset on, the shifts move only the time of day: the date stays today plus the days.
    // Moved by days rather than set, so that a time of day the clocks skip on that date moves on by the hour
    // instead of making the moment invalid (which printed nothing).
    if (isTimeOffset && moment.date() != date)
        moment = moment.addDays(moment.date().daysTo(date));

    const QString formatted = moment.toString(m_timeFormat);
    QString text;
    for (int i = 0; i < formatted.size();) {
        QString value;
        if (expandCode(formatted, i, date, value)) {
            text.append(value); // inserted values are not scanned again
            i += 2;
        } else {
            text.append(formatted.at(i));
            ++i;
        }
    }
    return text;
}

void GraphicsTimeItem::refreshItemText()
{
    showText(buildTimeText());
    updateDigitWidth();
}

bool GraphicsTimeItem::readItemJson(const QJsonObject &obj)
{
    // The keys only set the item's fields and font; the text is built and measured once, at the end, with all of
    // them.
    readPosition(obj, QStringLiteral("TimeAtX"), QStringLiteral("TimeAtY"), QStringLiteral("TimeAtZ"));
    if (obj.contains(QLatin1String("TimeMode")))
        m_timeFormat = obj.value(QLatin1String("TimeMode")).toString();
    readFont(obj,
        { QStringLiteral("TimeFont"), QStringLiteral("TimeFontSpace"), QStringLiteral("TimeIsBold"),
            QStringLiteral("TimeIsItalic"), QStringLiteral("TimeIsUnderline") });
    if (obj.contains(QLatin1String("TimeRotate")))
        setRotation(obj.value(QLatin1String("TimeRotate")).toInt());
    if (obj.contains(QLatin1String("TimeID")))
        setData(DataKeyItemID, obj.value(QLatin1String("TimeID")).toString());
    if (obj.contains(QLatin1String("TimeValidDays")))
        m_validDays = obj.value(QLatin1String("TimeValidDays")).toInt();
    if (obj.contains(QLatin1String("TimeValidHours")))
        m_validHours = obj.value(QLatin1String("TimeValidHours")).toInt();
    if (obj.contains(QLatin1String("TimeValidMinutes")))
        m_validMinutes = obj.value(QLatin1String("TimeValidMinutes")).toInt();
    readScales(obj, QStringLiteral("TimeHorizontalScale"), QStringLiteral("TimeVerticalScale"));
    refreshItemText();
    updatePrintHeadMask();
    return true;
}

bool GraphicsTimeItem::writeItemJson(QJsonObject &obj)
{
    writePosition(obj, QStringLiteral("TimeAtX"), QStringLiteral("TimeAtY"), QStringLiteral("TimeAtZ"));
    obj.insert(QStringLiteral("TimeMode"), m_timeFormat);
    obj.insert(QStringLiteral("TimeRotate"), rotation());
    obj.insert(QStringLiteral("TimeID"), data(DataKeyItemID).toString());
    obj.insert(QStringLiteral("TimeValidDays"), m_validDays);
    obj.insert(QStringLiteral("TimeValidHours"), m_validHours);
    obj.insert(QStringLiteral("TimeValidMinutes"), m_validMinutes);
    writeFontKeys(obj, QStringLiteral("TimeFont"), QStringLiteral("TimeFontSpace"), QStringLiteral("TimeIsBold"),
        QStringLiteral("TimeIsItalic"), QStringLiteral("TimeIsUnderline"));
    writeScaleKeys(obj, QStringLiteral("TimeHorizontalScale"), QStringLiteral("TimeVerticalScale"));
    return true;
}
