#ifndef PARAMETERWIDGET_H
#define PARAMETERWIDGET_H

#include <QWidget>

namespace Ui {
class ParameterWidget;
}

class QAbstractButton;
class TevraPrintCtrl;

// The "Parameter" page of the print settings dialog: spray type, resolution code and double-spray spacing of the
// print controller's parameters, edited in place (no copy, no signal). The dialog saves and logs them when left.
class ParameterWidget : public QWidget
{
    Q_OBJECT

public:
    ParameterWidget(TevraPrintCtrl *ctrl, QWidget *parent = nullptr);
    ~ParameterWidget() override;

    // Shows the parameters of the moment: the spacing, a click on the spray-type button of sprayMode (none for an
    // unknown code) and the DPI button of dpi checked without a click (none for a code no button carries).
    void initWidgets();

private slots:
    void on_leftSprayBtn_clicked();
    void on_rightSprayBtn_clicked();
    void on_hightSpeedBtn_clicked();
    void on_highQualityBtn_clicked();
    void on_alternationBtn_clicked();
    void on_dpi150Btn_clicked();
    void on_dpi200Btn_clicked();
    void on_dpi300Btn_clicked();
    void on_dpi400Btn_clicked();
    void on_dpi450Btn_clicked();
    void on_dpi500Btn_clicked();
    void on_dpi550Btn_clicked();
    void on_dpi600Btn_clicked();
    void on_dpi1200Btn_clicked();
    void on_doubleSpraySpinBox_valueChanged(double value);
    void on_customDpiCheckBox_stateChanged(int state);
    void on_customDpiSpinbox_valueChanged(int value);

private:
    void setSprayMode(quint8 mode);
    QAbstractButton *sprayButton(quint8 mode) const;
    QAbstractButton *dpiButton(int code) const;

    Ui::ParameterWidget *ui;
    TevraPrintCtrl *m_printCtrl;
};

#endif // PARAMETERWIDGET_H
