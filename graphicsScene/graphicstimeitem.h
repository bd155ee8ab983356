#ifndef GRAPHICSTIMEITEM_H
#define GRAPHICSTIMEITEM_H

#include "graphicstextabstract.h"

// Label item printing the current date and time, moved by days, hours and minutes, in a Qt date-time format
// extended by the codes ND (custom week-day name), NN (week-day number from Sunday), NO (week-day letter from
// Sunday), NR (custom month name), JD (day of the year) and JW (ISO week number).
class GraphicsTimeItem : public GraphicsTextAbstract
{
    Q_OBJECT

public:
    explicit GraphicsTimeItem(QGraphicsItem *parent = nullptr);

    int type() const override { return TimeItemType; }

    // Each setter stores the value and refreshes the text; no range check.
    void setTimeFormat(const QString &format);
    void setValidDays(int days);
    void setValidHours(int hours); // applied only when below 24
    void setValidMinutes(int minutes); // applied only when below 60
    QString timeFormat() const { return m_timeFormat; }
    int validDays() const { return m_validDays; }
    int validHours() const { return m_validHours; }
    int validMinutes() const { return m_validMinutes; }

    // The text for the current moment of SystemClock.
    QString buildTimeText() const;
    // moment.toString(format), the same text, with a long format taken a few dozen characters at a time: Qt looks
    // through the rest of a run of one letter, and through the whole format for each hour, at every field, which
    // costs the square of the format's length (a format of 40,000 characters took seconds at every refresh).
    static QString formatMoment(const QDateTime &moment, const QString &format);

    // Text from buildTimeText(), then the digit width; the band mask is left to the caller.
    void refreshItemText() override;
    // One element of the label file's "TimeItemInfo" array.
    bool readItemJson(const QJsonObject &obj) override;
    bool writeItemJson(QJsonObject &obj) override;

    // Read directly by the label file writer and the date/time panel; change them through the setters.
    int m_validDays = 0;
    QString m_timeFormat;
    int m_validHours = 0;
    int m_validMinutes = 0;
};

#endif // GRAPHICSTIMEITEM_H
