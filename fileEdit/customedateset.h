#ifndef CUSTOMEDATESET_H
#define CUSTOMEDATESET_H

#include <QList>
#include <QWidget>

class QLineEdit;

// The custom date page of the settings menu: the operator's names of the seven weekdays and twelve months and
// the time offset. The names reach the custom-date tables only through storeDateNames; the offset controls
// change the offset at once.
class CustomeDateSet : public QWidget
{
    Q_OBJECT

public:
    explicit CustomeDateSet(QWidget *parent);

    // Copies the weekday (1 to 7) and month (1 to 12) fields into the custom-date tables; writes no settings.
    void storeDateNames();

private:
    QList<QLineEdit *> m_weekEdits;
    QList<QLineEdit *> m_monthEdits;
};

#endif // CUSTOMEDATESET_H
