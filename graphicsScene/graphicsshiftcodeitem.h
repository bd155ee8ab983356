#ifndef GRAPHICSSHIFTCODEITEM_H
#define GRAPHICSSHIFTCODEITEM_H

#include "graphicstextabstract.h"

#include <QTime>
#include <QVector>

// One production shift: the code printed while it runs and the time of day it starts (may be invalid when read
// from a bad label file).
struct ShiftEntry
{
    QString code;
    QTime startTime = QTime(0, 0);
};

// Label item printing the code of the shift running now: the latest start not after the time of day, or before the
// first start of the day the shift that began yesterday.
class GraphicsShiftCodeItem : public GraphicsTextAbstract
{
    Q_OBJECT

public:
    explicit GraphicsShiftCodeItem(QGraphicsItem *parent = nullptr);

    int type() const override { return ShiftCodeItemType; }

    // Appends a shift; the text is not refreshed.
    void addShift(const QString &code, const QTime &start);
    void removeShift(int index);
    QVector<ShiftEntry> &shifts() { return m_shifts; }
    const QVector<ShiftEntry> &shifts() const { return m_shifts; }

    // Shows the code of the current shift ("Text" with no shifts) and recomputes the band mask.
    void refreshShiftText();

    // One element of the label file's "ShiftItemInfo" array.
    bool readItemJson(const QJsonObject &obj) override;
    bool writeItemJson(QJsonObject &obj) override;

    // The shift table, in the order the shifts were added; the shift-code panel edits it in place.
    QVector<ShiftEntry> m_shifts;
};

#endif // GRAPHICSSHIFTCODEITEM_H
