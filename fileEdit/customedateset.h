#ifndef CUSTOMEDATESET_H
#define CUSTOMEDATESET_H

#include <QWidget>

namespace Ui {
class CustomeDateSet;
}

// The custom date page of the settings menu: the operator's names of the seven week days and twelve months (at
// most five characters each) and the time offset in hours. The names reach the custom-date tables only through
// storeDateNames, which the settings menu calls when it exits; the offset changes at once.
class CustomeDateSet : public QWidget
{
    Q_OBJECT

public:
    explicit CustomeDateSet(QWidget *parent);
    ~CustomeDateSet() override;

    // Copies the week-day (1 to 7) and month (1 to 12) edits into the tables as they stand; writes no settings.
    void storeDateNames();

private slots:
    void on_timeOffsetCheckbox_stateChanged(int state);
    void on_timeOffsetSpinbox_valueChanged(int value);

private:
    void loadDateNames();

    Ui::CustomeDateSet *ui;
};

#endif // CUSTOMEDATESET_H
