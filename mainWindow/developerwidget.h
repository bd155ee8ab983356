#ifndef DEVELOPERWIDGET_H
#define DEVELOPERWIDGET_H

#include <QWidget>

namespace Ui {
class DeveloperWidget;
}

// Whether smart-card detection is wanted; false at every start, set only by the developer page.
extern bool smartcardDetectEnabled;

// The service page of the settings menu, reached through its hidden Developer entry. Its region box switches the
// territory of MultipleLanguages between China and International. The form also carries groups the page keeps
// hidden: territory buttons, the boot-image switch (one of five kernel images, each with its boot logo, replaces
// "/mnt/zImage-myimx6a9" on the boot partition) and the smart-card detection switch. Unmounts "/mnt" when
// destroyed.
class DeveloperWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeveloperWidget(QWidget *parent = nullptr);
    ~DeveloperWidget() override;

private slots:
    void on_chinaToolButton_clicked();
    void on_InternationalizationToolButton_clicked();
    void on_internationalCheckbox_stateChanged(int state);
    void on_smartcardDetectCheckbox_stateChanged(int state);
    void on_orvalixToolButton_clicked();
    void on_innnerToolButton_clicked();
    void on_internationalToolButton_clicked();
    void on_vadelToolButton_clicked();
    void on_udiskToolButton_clicked();

private:
    // Replaces the kernel image on the boot partition with source (an absolute device path).
    void switchBootImage(const QString &source);

    Ui::DeveloperWidget *ui;
};

#endif // DEVELOPERWIDGET_H
