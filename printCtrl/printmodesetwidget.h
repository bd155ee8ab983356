#ifndef PRINTMODESETWIDGET_H
#define PRINTMODESETWIDGET_H

#include <QWidget>

namespace Ui {
class PrintModeSetWidget;
}

class TevraPrintCtrl;

// The "Print Mode" page of the print settings dialog: trigger (auto print at a spacing, or an external signal),
// encoder or line speed, repeat print and reciprocating print. Edits the print controller's parameters in place
// (no copy, no signal) and keeps the modes consistent: repeat print needs the external signal, reciprocating print
// excludes repeat print and stitching. Deletes itself on close.
class PrintModeSetWidget : public QWidget
{
    Q_OBJECT

public:
    PrintModeSetWidget(TevraPrintCtrl *ctrl, QWidget *parent = nullptr);
    ~PrintModeSetWidget() override;

    // Shows the parameters of the moment. The check boxes pass through their partly checked state, so their slots
    // (with the exclusions between the modes) always run with the loaded values.
    void initWidgets();

private slots:
    void on_autoBtn_clicked();
    void on_EeyeBtn_clicked();
    void on_encoderCheckBox_stateChanged(int state);
    void on_repeatPrintCheckbox_stateChanged(int state);
    void on_reciprocatePrintcheckBox_stateChanged(int state);
    void on_autoPrintDelaySpin_valueChanged(double value);
    void on_encoderPulseSpinbox_valueChanged(int value);
    void on_encoderDiameterSpinbox_valueChanged(int value);
    void on_ProductionLineSpeedSpinBox_valueChanged(int value);
    void on_repeatSpin_valueChanged(int value);
    void on_repeatIntervalSpin_valueChanged(double value);
    void on_forwardDelaySpinBox_valueChanged(double value);
    void on_reverseDelaySpinBox_valueChanged(double value);
    void on_forwardPrintIntervalSpinBox_valueChanged(double value);
    void on_reversePrintIntervalSpinBox_valueChanged(double value);
    void on_forwardPrintTimesSpinBox_valueChanged(int value);
    void on_reversePrintTimesSpinBox_valueChanged(int value);
    void on_help1ToolButton_clicked();
    void on_help2ToolButton_clicked();

private:
    void setAutoDelayVisible(bool visible);
    void setRepeatRowsVisible(bool visible);

    Ui::PrintModeSetWidget *ui;
    TevraPrintCtrl *m_printCtrl;
};

#endif // PRINTMODESETWIDGET_H
