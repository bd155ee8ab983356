#ifndef PRINTADVANCEWIDGET_H
#define PRINTADVANCEWIDGET_H

#include <QWidget>

namespace Ui {
class PrintAdvanceWidget;
}

class QCheckBox;
class TevraPrintCtrl;

// The "Advance" page of the print settings dialog: UV lamp with its delay and duration, signal shielding with its
// distance, and the hidden trigger-and-continue and gray rows. Edits the print controller's parameters in place
// (no copy, no signal). Unlike the other pages it loads its widgets only when it is built. Deletes itself on close.
class PrintAdvanceWidget : public QWidget
{
    Q_OBJECT

public:
    PrintAdvanceWidget(TevraPrintCtrl *ctrl, QWidget *parent = nullptr);
    ~PrintAdvanceWidget() override;

    // Shows the parameters of the moment; the check boxes pass through their partly checked state, so their slots
    // always run with the loaded values.
    void initWidgets();

private slots:
    void on_UVlightcheckBox_stateChanged(int state);
    void on_UVdelaySpin_valueChanged(int value);
    void on_UVdurationSpin_valueChanged(int value);
    void on_signalShieldingCheckBox_stateChanged(int state);
    void on_signalShieldingSpinBox_valueChanged(double value);
    void on_triggerContinuePrintcheckbox_stateChanged(int state);
    void on_graySpinBox_valueChanged(int value);

private:
    Ui::PrintAdvanceWidget *ui;
    TevraPrintCtrl *m_printCtrl;
};

#endif // PRINTADVANCEWIDGET_H
