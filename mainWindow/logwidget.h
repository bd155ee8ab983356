#ifndef LOGWIDGET_H
#define LOGWIDGET_H

#include <QWidget>

namespace Ui {
class LogWidget;
}

class QFileSystemWatcher;

// The Log page of the settings menu: switches logging on and off, chooses the record types, shows the log file
// live (when the log was open as the page was built), clears it and opens the export page.
class LogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LogWidget(QWidget *parent = nullptr);
    ~LogWidget() override;

private slots:
    void on_needLogCheckBox_stateChanged(int state);
    void on_parameterModifyBox_stateChanged(int state);
    void on_externalMsgBox_stateChanged(int state);
    void on_userAccessBox_stateChanged(int state);
    void on_printTimesBox_stateChanged(int state);
    void on_clearLogBtn_clicked();
    void on_exportLogBtn_clicked();

private:
    void showLogFile(const QString &path);

    Ui::LogWidget *ui;
    QFileSystemWatcher *m_watcher = nullptr;
};

#endif // LOGWIDGET_H
