#ifndef CONFIGCARTRIDGE_H
#define CONFIGCARTRIDGE_H

#include <QWidget>

namespace Ui {
class ConfigCartridge;
}

class TevraPrintCtrl;

// The cartridge page of the settings menu: print voltage, pulse width, auto jet with its interval and quantity,
// and the beep, edited in place in the print controller's parameters (no copy, no signal); the menu saves them
// when it is left. The clean button and the alarm value have no effect. A user below the "Config" level gets the
// page disabled from the start and, one second after it is built, the permission message. Deletes itself on close.
class ConfigCartridge : public QWidget
{
    Q_OBJECT

public:
    ConfigCartridge(TevraPrintCtrl *ctrl, QWidget *parent = nullptr);
    ~ConfigCartridge() override;

    // Shows the parameters of the moment; the check boxes pass through their partly checked state, so their slots
    // always run with the loaded values.
    void initWidgets();
    // Enables the page for users of at least the "Config" level, else disables it and says so.
    void checkAccessLevel();

private slots:
    void on_doubleSpinBox_printVol_valueChanged(double value);
    void on_doubleSpinBox_printPulse_valueChanged(double value);
    void on_autojetCheckBox_stateChanged(int state);
    void on_autojetIntervalSpinBox_valueChanged(int value);
    void on_autojetQuantitySpinBox_valueChanged(int value);
    void on_beepCheckBox_stateChanged(int state);
    void on_cleanToolButton_pressed();
    void on_cleanToolButton_released();
    void on_alarmValueSpinBox_valueChanged(int value);

private:
    Ui::ConfigCartridge *ui;
    TevraPrintCtrl *m_printCtrl;
};

#endif // CONFIGCARTRIDGE_H
