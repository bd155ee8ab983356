/*
 * Shows the version on the About page and runs the software update from a USB disk once the user's
 * level allows it and they confirm. Each outcome of SoftwareUpdate::run is reported in a message
 * box. The two successful outcomes emit rebooting, and only an install from update files then
 * shows the reboot screen.
 */
#include "aboutwidget.h"
#include "ui_aboutwidget.h"

#include "accesslevel.h"
#include "mymessagebox.h"
#include "rebootscreen.h"
#include "softwareupdate.h"

#include <QMessageBox>

AboutWidget::AboutWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AboutWidget)
{
    ui->setupUi(this);
    // The shown version is SoftwareVersion followed by two fixed suffixes.
    ui->softwareVersion->setText(QLatin1String(SoftwareVersion) + QStringLiteral("-XR") + QStringLiteral("-5.9"));
    ui->firmwareVersionLabel->setText(QString());
}

AboutWidget::~AboutWidget()
{
    delete ui;
}

void AboutWidget::on_upgradeBtn_clicked()
{
    // Installing software needs the highest level.
    if (!hasAccessLevel(qMax(2, usbLevel))) {
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
        return;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tip"),
        tr("Do you want to update the software from the U disk?"), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::NoButton);
    if (box.exec() != QMessageBox::Yes)
        return;

    const SoftwareUpdate::Result result = SoftwareUpdate::run();
    switch (result.outcome) {
    case SoftwareUpdate::NoUpdateFiles:
        MyMessageBox::showMsg(tr("U Disk Error:can not find U disk or update file."), 10);
        break;
    case SoftwareUpdate::NoValidSignature:
        MyMessageBox::showMsg(tr("Update refused: the update files carry no valid signature."), 10);
        break;
    case SoftwareUpdate::CheckFailed:
        MyMessageBox::showMsg(tr("Update refused: %1 failed the check.").arg(result.file), 10);
        break;
    case SoftwareUpdate::InstallFailed:
        MyMessageBox::showMsg(tr("Update failed: %1 could not be installed.").arg(result.file), 10);
        break;
    case SoftwareUpdate::StoppedPartWay:
        MyMessageBox::showMsg(tr("Update stopped part way: %1 could not be installed.").arg(result.file), 10);
        break;
    case SoftwareUpdate::Installed:
        MyMessageBox::showMsg(tr("Update success! Machine will reboot."), 10);
        // The signal goes out before the reboot screen, so the menu's stores happen while the
        // program still runs.
        emit rebooting();
        showRebootScreen();
        break;
    case SoftwareUpdate::PackageInstalled:
        // The machine is restarted next (no reboot screen here): what the menu holds is stored now.
        MyMessageBox::showMsg(tr("Update success! Machine will reboot."), 10);
        emit rebooting();
        break;
    }
}
