#ifndef PRINTHEADSETWIDGET_H
#define PRINTHEADSETWIDGET_H

#include <QWidget>

namespace Ui {
class PrintHeadSetWidget;
}

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class TevraPrintCtrl;

// The "Print Head" page of the print settings dialog: activated heads (and from them the heads used, nozzleNum and
// nozzleCount), stitching, the print direction for all heads or per head, and the head delays in millimetres with
// their converted values. Edits the print controller's parameters in place (no copy, no signal). Stitching is
// refused while reciprocating print is on. Deletes itself on close.
class PrintHeadSetWidget : public QWidget
{
    Q_OBJECT

public:
    PrintHeadSetWidget(TevraPrintCtrl *ctrl, QWidget *parent = nullptr);
    ~PrintHeadSetWidget() override;

    // Shows the parameters of the moment. The check boxes pass through their partly checked state, so their slots
    // always run with the loaded values; head 1 is then the selected head of the per-head directions.
    void initWidgets();

private slots:
    void on_spliceCheckbox_stateChanged(int state);
    void on_head1ActivatedCheckbox_stateChanged(int state);
    void on_head2ActivatedCheckbox_stateChanged(int state);
    void on_head3ActivatedCheckbox_stateChanged(int state);
    void on_head4ActivatedCheckbox_stateChanged(int state);
    void on_entireForwardBtn_clicked();
    void on_entireReverseBtn_clicked();
    void on_entireInverseBtn_clicked();
    void on_entireRevInvBtn_clicked();
    void on_singleHead1Btn_clicked();
    void on_singleHead2Btn_clicked();
    void on_singleHead3Btn_clicked();
    void on_singleHead4Btn_clicked();
    void on_singleForwardBtn_clicked();
    void on_singleReverseBtn_clicked();
    void on_singleInverseBtn_clicked();
    void on_singleRevInvBtn_clicked();
    void on_head1DelaySpinbox_valueChanged(double mm);
    void on_head2DelaySpinbox_valueChanged(double mm);
    void on_head3DelaySpinbox_valueChanged(double mm);
    void on_head4DelaySpinbox_valueChanged(double mm);
    void on_addGlobalDelayBtn_clicked();
    void on_reduceGlobalDelayBtn_clicked();

private:
    // head is 1 to 4 in all of these.
    QCheckBox *activationBox(int head) const;
    QAbstractButton *singleHeadButton(int head) const;
    QDoubleSpinBox *delayBox(int head) const;
    void setHeadActivated(int head, int state);
    void setHeadDelay(int head, double mm);
    void shiftDelays(double offset);
    void updateNozzleNum();
    void showHeadDirection(const quint8 code);
    void setSelectedHeadDirection(const int code);

    Ui::PrintHeadSetWidget *ui;
    TevraPrintCtrl *m_printCtrl;
};

#endif // PRINTHEADSETWIDGET_H
