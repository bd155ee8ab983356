#include "graphicstimeitem.h"

#include "customdate.h"
#include "systemclock.h"

#include <algorithm>
#include <vector>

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
// A format in pieces cut where a field of Qt's date-time format starts, each piece holding whether it has an hour
// field (h) and a field of the half of the day (a or A) outside quotes.
struct FormatPiece
{
    int start;
    int size;
    bool hour;
    bool halfDay;
};

std::vector<FormatPiece> formatPieces(const QString &format, int pieceSize)
{
    // Fields take at most 4 letters of a run of one letter (z 3), so a run can be cut every 12 letters. A quoted
    // text is not cut (Qt reads "''" as a quote, inside quotes as well); an "a" or "A" followed by a "p" or "P" of
    // its case is one field.
    constexpr int RunCut = 12;
    const QChar quote = QLatin1Char('\'');
    const int n = format.size();
    std::vector<FormatPiece> pieces { { 0, 0, false, false } };
    const auto cut = [&pieces, pieceSize](int at, bool always) {
        FormatPiece &last = pieces.back();
        if (at > last.start && (always || at - last.start >= pieceSize))
            pieces.push_back({ at, 0, false, false });
    };
    int runStart = 0;
    for (int i = 0; i < n;) {
        const QChar c = format.at(i);
        if (c == quote) {
            int end = i + 1;
            if (end < n && format.at(end) == quote) {
                cut(i, false);
                i = end + 1;
                continue;
            }
            while (end < n && !(format.at(end) == quote && (end + 1 >= n || format.at(end + 1) != quote)))
                end += format.at(end) == quote ? 2 : 1;
            // A quote never closed takes the rest of the format: it goes into a piece of its own.
            cut(i, end >= n);
            i = qMin(end + 1, n);
            continue;
        }
        const QChar previous = i > 0 ? format.at(i - 1) : QChar();
        if (c != previous || i == 0) {
            runStart = i;
            if (!(previous == QLatin1Char('a') && c == QLatin1Char('p'))
                && !(previous == QLatin1Char('A') && c == QLatin1Char('P')))
                cut(i, false);
        } else if ((i - runStart) % RunCut == 0) {
            cut(i, false);
        }
        if (c == QLatin1Char('h'))
            pieces.back().hour = true;
        else if (c == QLatin1Char('a') || c == QLatin1Char('A'))
            pieces.back().halfDay = true;
        ++i;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i].size = (i + 1 < pieces.size() ? pieces[i + 1].start : n) - pieces[i].start;
    return pieces;
}
} // namespace

QString GraphicsTimeItem::formatMoment(const QDateTime &moment, const QString &format)
{
    constexpr int PieceSize = 32;
    if (format.size() <= 2 * PieceSize)
        return moment.toString(format);
    const std::vector<FormatPiece> pieces = formatPieces(format, PieceSize);
    // An "a" anywhere makes every hour field count to 12: a piece with an hour and none of its own is formatted
    // with one added at its end, whose text is then taken off.
    const bool halfDay = std::any_of(pieces.cbegin(), pieces.cend(), [](const FormatPiece &p) { return p.halfDay; });
    const QString half = halfDay ? moment.toString(QStringLiteral("A")) : QString();
    QString text;
    for (const FormatPiece &piece : pieces) {
        const QString part = format.mid(piece.start, piece.size);
        if (halfDay && piece.hour && !piece.halfDay) {
            QString withHalf = moment.toString(part + QLatin1Char('A'));
            if (!withHalf.endsWith(half))
                return moment.toString(format);
            withHalf.chop(half.size());
            text += withHalf;
        } else {
            text += moment.toString(part);
        }
    }
    return text;
}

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

    const QString formatted = formatMoment(moment, m_timeFormat);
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
