#ifndef GRAPHICSSERIALNUMBERITEM_H
#define GRAPHICSSERIALNUMBERITEM_H

#include "counter.h"
#include "graphicstextabstract.h"

#include <QPointer>

// The label item that prints the current value of a Counter as a serial number: decimal, hexadecimal or base 34,
// cut or padded to m_digits characters with m_prefixChar, optionally with "," between groups of three.
// The item names its counter by m_counterId; the label file reader binds it with setCounter, after which every
// counterDataChanged of that counter refreshes the text. The serial-number panel writes the public members and
// then calls refreshItemText and updatePrintHeadMask.
class GraphicsSerialNumberItem : public GraphicsTextAbstract
{
    Q_OBJECT

public:
    explicit GraphicsSerialNumberItem(Counter *counter = nullptr, QGraphicsItem *parent = nullptr);

    int type() const override { return SerialNumberItemType; }

    bool readItemJson(const QJsonObject &obj) override;
    bool writeItemJson(QJsonObject &obj) override;
    void refreshItemText() override;

    // Binds the item to counter (a null counter changes nothing); does not refresh the text.
    void setCounter(Counter *counter);
    Counter *counter() const { return m_counter; }
    int mode() const { return m_mode; }

    // value written with base34Digits; "0" for 0, empty for a negative value.
    static QString toBase34(int value);

private:
    QPointer<Counter> m_counter;

public:
    int m_numberBase = 0; // 0 decimal, 1 hexadecimal, 2 base 34

private:
    int m_mode = 0; // kept and saved, no effect on the text
    quint32 m_value = 0;

public:
    qint8 m_digits = 6; // characters kept; negative: no fill and no cut
    char m_counterId = 1; // CounterID of the counter to bind when the label is read
    QChar m_prefixChar = QLatin1Char('0'); // fill on the left; QChar(0) means no fill
    bool m_needSeparator = false;

private:
    QMetaObject::Connection m_counterConnection;
};

// The 34 symbols of base 34: 0 to 9, then A to Z without I and O.
extern const char base34Digits[];

#endif // GRAPHICSSERIALNUMBERITEM_H
