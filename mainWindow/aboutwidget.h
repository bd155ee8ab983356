#ifndef ABOUTWIDGET_H
#define ABOUTWIDGET_H

#include <QWidget>

namespace Ui {
class AboutWidget;
}

// The program's version.
inline constexpr char SoftwareVersion[] = "2.3.2";

// The About page of the settings menu: shows the software version and updates the device software from the USB
// disk (SoftwareUpdate) for a user of level 2 or more, after a question. A successful update through the update
// files ends with the reboot screen.
class AboutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AboutWidget(QWidget *parent = nullptr);
    ~AboutWidget() override;

signals:
    // After a successful update, before the machine restarts (and before the reboot screen, where one follows):
    // the menu stores its other pages' edits first.
    void rebooting();

private slots:
    void on_upgradeBtn_clicked();

private:
    Ui::AboutWidget *ui;
};

#endif // ABOUTWIDGET_H
