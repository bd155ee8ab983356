#ifndef PRINTSETWIDGET_H
#define PRINTSETWIDGET_H

#include <QWidget>

namespace Ui {
class PrintSetWidget;
}

class ParameterWidget;
class PrintAdvanceWidget;
class PrintHeadSetWidget;
class PrintModeSetWidget;
class TevraPrintCtrl;

// The print settings dialog over the main window: a navigation column with the Parameter, Print Head, Print Mode
// and Advance pages and the exit button. The pages edit the print controller's parameters in place; there is no
// cancel. Leaving saves the parameters, emits sendNozzleNum, logs the changes among the values that shape the print
// and emits needFreshData, then closes (and deletes) the dialog. A user below the "PrintMode" level gets a disabled
// page area; the navigation and the exit still work.
class PrintSetWidget : public QWidget
{
    Q_OBJECT

public:
    PrintSetWidget(TevraPrintCtrl *ctrl, QWidget *parent = nullptr);
    ~PrintSetWidget() override;

signals:
    // The head mask after the dialog.
    void sendNozzleNum(uchar nozzleNum);
    // Whether a compared value changed, so that the current label must be reloaded.
    void needFreshData(bool changed);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_exitBtn_clicked();
    void on_parameterBtn_clicked();
    void on_printHeadBtn_clicked();
    void on_printModeBtn_clicked();
    void on_adavanceBtn_clicked();

private:
    // The values compared when the dialog is left.
    struct Snapshot
    {
        quint8 nozzleNum = 0;
        quint8 printDirect = 0;
        int dpi = 0;
        bool isNozzleSplice = false;
        quint8 nozzleDir[4] = {};
        bool SyncIsEnable = false;
        int encoderPPR = 0;
        int encoderDiameter = 0;
        double productionLineSpeed = 0.0;
    };

    void initIcons();
    void takeSnapshot();
    void checkAccessLevel();
    // Compares the snapshot with the parameters in a fixed order and logs each difference (while logging is
    // wanted); true when one differs. A change of the encoder switch ends the comparison.
    bool logChanges() const;
    void showPage(QWidget *page);

    Ui::PrintSetWidget *ui;
    ParameterWidget *m_parameterWidget = nullptr;
    TevraPrintCtrl *m_printCtrl;
    PrintHeadSetWidget *m_printHeadWidget = nullptr;
    PrintModeSetWidget *m_printModeWidget = nullptr;
    PrintAdvanceWidget *m_advanceWidget = nullptr;
    Snapshot m_snapshot;
};

#endif // PRINTSETWIDGET_H
