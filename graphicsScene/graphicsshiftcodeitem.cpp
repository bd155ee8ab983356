/*
 * Chooses which shift code to print from a table of start times and the system clock, and reads
 * and writes that table with the item's position, font and stretch in the label file.
 * refreshShiftText picks the shift, shows its code and recomputes the band mask. addShift and
 * removeShift only edit the table, so callers refresh afterwards. Start times stay QTime values
 * and are compared as milliseconds into the day through timeKey.
 */
#include "graphicsshiftcodeitem.h"

#include "systemclock.h"

#include <QJsonArray>

namespace {
// Milliseconds into the day; an invalid time comes before every valid one.
int timeKey(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() : -1;
}
} // namespace

GraphicsShiftCodeItem::GraphicsShiftCodeItem(QGraphicsItem *parent)
    : GraphicsTextAbstract(parent, QStringLiteral("SimHei"), 150)
{
    // A new item holds one shift "A" from midnight, so it shows "A" until the table is edited.
    addShift(QStringLiteral("A"), QTime(0, 0));
    refreshShiftText();
    m_storedText = toPlainText();
}

void GraphicsShiftCodeItem::addShift(const QString &code, const QTime &start)
{
    m_shifts.append(ShiftEntry { code, start });
}

void GraphicsShiftCodeItem::removeShift(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < m_shifts.size())
        m_shifts.remove(index);
}

void GraphicsShiftCodeItem::refreshShiftText()
{
    QString text;
    if (m_shifts.isEmpty()) {
        text = QStringLiteral("Text");
    } else if (m_shifts.size() == 1) {
        text = m_shifts.first().code;
    } else {
        // Now as milliseconds into the day; candidate starts with an empty code at key 0, so a
        // shift with an invalid start never wins this loop.
        const int now = timeKey(SystemClock::now().time());
        ShiftEntry candidate;
        // The latest start not after now; on a tie the later entry.
        for (const ShiftEntry &shift : qAsConst(m_shifts)) {
            const int start = timeKey(shift.startTime);
            // With A at 06:00, B at 14:00 and C at 22:00, a time of 15:00 picks B and 23:00 picks
            // C.
            if (start <= now && start >= timeKey(candidate.startTime))
                candidate = shift;
        }
        // Nothing started yet today: the shift with the latest start of the day (from 00:01) runs past midnight.
        if (candidate.code.isEmpty()) {
            // At 03:00 in the example above nothing qualified, and this loop picks C (22:00). A
            // valid start at 00:00 would already have won the first loop, hence the 00:01
            // threshold. If no valid start is at 00:01 or later, the text stays empty.
            int threshold = timeKey(QTime(0, 1));
            for (const ShiftEntry &shift : qAsConst(m_shifts)) {
                const int start = timeKey(shift.startTime);
                if (start >= threshold) {
                    candidate = shift;
                    threshold = start;
                }
            }
        }
        text = candidate.code;
    }
    showText(text);
    // For every table size: the print controller's refresh relies on this for the item's bands.
    updatePrintHeadMask();
}

bool GraphicsShiftCodeItem::readItemJson(const QJsonObject &obj)
{
    readPosition(obj, QStringLiteral("ShiftX"), QStringLiteral("ShiftY"), QStringLiteral("ShiftZ"));
    readFont(obj,
        { QStringLiteral("ShiftFont"), QStringLiteral("ShiftSpace"), QStringLiteral("ShiftIsBold"),
            QStringLiteral("ShiftIsItalic"), QStringLiteral("ShiftsUnderline") });
    if (obj.contains(QLatin1String("ShiftRotation")))
        setRotation(obj.value(QLatin1String("ShiftRotation")).toInt());
    readScales(obj, QStringLiteral("ShiftHorizontalScale"), QStringLiteral("ShiftVerticalScale"));
    if (obj.contains(QLatin1String("ShiftID")))
        setData(DataKeyItemID, obj.value(QLatin1String("ShiftID")).toString());

    // Only an array replaces the table; any other value leaves the current shifts.
    const QJsonValue vector = obj.value(QLatin1String("ShiftVector"));
    if (vector.isArray()) {
        const QJsonArray entries = vector.toArray();
        // An empty array keeps the table as it is.
        if (!entries.isEmpty())
            m_shifts.clear();
        for (const QJsonValue &value : entries) {
            // A non-object element reads as an empty code and an invalid start; an empty or
            // unreadable time also gives an invalid start, which is never chosen.
            const QJsonObject entry = value.toObject();
            const QTime start = QTime::fromString(entry.value(QLatin1String("ShiftTime")).toString(), Qt::TextDate);
            addShift(entry.value(QLatin1String("ShiftContent")).toString(), start);
        }
    }
    // Text and m_storedText are rebuilt after the table is read, so they show the shift chosen
    // from it.
    refreshShiftText();
    m_storedText = toPlainText();
    return true;
}

bool GraphicsShiftCodeItem::writeItemJson(QJsonObject &obj)
{
    writePosition(obj, QStringLiteral("ShiftX"), QStringLiteral("ShiftY"), QStringLiteral("ShiftZ"));
    // Rotation is saved as a whole number, dropping any fraction.
    obj.insert(QStringLiteral("ShiftRotation"), int(rotation()));
    obj.insert(QStringLiteral("ShiftID"), data(DataKeyItemID).toString());
    QJsonArray entries;
    for (const ShiftEntry &shift : qAsConst(m_shifts)) {
        QJsonObject entry;
        entry.insert(QStringLiteral("ShiftContent"), shift.code);
        // An invalid start is saved as an empty string, which reads back as invalid.
        entry.insert(QStringLiteral("ShiftTime"),
            shift.startTime.isValid() ? shift.startTime.toString(QStringLiteral("hh:mm")) : QString());
        entries.append(entry);
    }
    obj.insert(QStringLiteral("ShiftVector"), entries);
    writeFontKeys(obj, QStringLiteral("ShiftFont"), QStringLiteral("ShiftSpace"), QStringLiteral("ShiftIsBold"),
        QStringLiteral("ShiftIsItalic"), QStringLiteral("ShiftsUnderline"));
    writeScaleKeys(obj, QStringLiteral("ShiftHorizontalScale"), QStringLiteral("ShiftVerticalScale"));
    return true;
}
