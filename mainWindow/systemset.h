#ifndef SYSTEMSET_H
#define SYSTEMSET_H

#include <QWidget>

namespace Ui {
class SystemSet;
}

class AboutWidget;
class AccessLevelSet;
class ConfigCartridge;
class CustomeDateSet;
class DeveloperWidget;
class LanguageWidget;
class LogWidget;
class NetWorkSet;
class SerialportSetWidget;
class TevraPrintCtrl;

// The settings menu over the main window: a navigation column and a page stack. Each page is built at the first
// press of its button and kept (with its unsaved edits) until the menu closes; Configure is refilled from the
// print parameters and Network gated at every press. The Developer entry appears at the fifth About press within
// five seconds of the first. The exit button saves the print parameters and the network values, plus the custom
// dates and the access levels when their pages were built, then closes (and deletes) the menu and its pages.
class SystemSet : public QWidget
{
    Q_OBJECT

public:
    SystemSet(TevraPrintCtrl *ctrl, QWidget *parent);
    ~SystemSet() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_configBtn_clicked();
    void on_passwordBtn_clicked();
    void on_customTimeBtn_clicked();
    void on_languageBtn_clicked();
    void on_serialportBtn_clicked();
    void on_netWorkBtn_clicked();
    void on_logBtn_clicked();
    void on_aboutBtn_clicked();
    void on_developerBtn_clicked();
    void on_exitBtn_clicked();

private:
    void initIcons();
    void showPage(QWidget *page);
    // Stores the edits of the pages built so far: on exit, and before a page reboots the device. False when they
    // did not all reach the disk (they stay in memory for the next store that succeeds).
    bool saveSettings();

    Ui::SystemSet *ui;
    TevraPrintCtrl *m_printCtrl;
    ConfigCartridge *m_configCartridge = nullptr;
    CustomeDateSet *m_customeDateSet = nullptr;
    AccessLevelSet *m_accessLevelSet = nullptr;
    AboutWidget *m_aboutWidget = nullptr;
    SerialportSetWidget *m_serialportSetWidget = nullptr;
    int m_aboutPresses = 0;
    DeveloperWidget *m_developerWidget = nullptr;
    LanguageWidget *m_languageWidget = nullptr;
    NetWorkSet *m_netWorkSet = nullptr;
    LogWidget *m_logWidget = nullptr;
};

#endif // SYSTEMSET_H
