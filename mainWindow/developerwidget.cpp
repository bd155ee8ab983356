/*
 * Backs the developer page. Its slots set the MultipleLanguages territory, the
 * smartcardDetectEnabled flag and the kernel image on the boot partition. The constructor hides
 * the version, logo and detection groups, then loads both check boxes from the current values.
 * switchBootImage() maps both fixed paths through DevicePaths and acts only when both files exist.
 * It then replaces the target, runs sync and reports the outcome in a ten-second message. The
 * destructor unmounts the mapped "/mnt" through CommandRunner with the default timeout.
 */
#include "developerwidget.h"
#include "ui_developerwidget.h"

#include "commandrunner.h"
#include "devicepaths.h"
#include "multiplelanguages.h"
#include "mymessagebox.h"
#include "replacefile.h"
#include "shelltrace.h"

#include <QFileInfo>

bool smartcardDetectEnabled = false;

DeveloperWidget::DeveloperWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DeveloperWidget)
{
    ui->setupUi(this);
    ui->versionSetWidget->hide();
    ui->localLogoSetWidget->hide();
    ui->externalLogoSetWidget->hide();
    ui->detectSetWidget->hide();

    // Loaded so that the state slot runs with the loaded value.
    ui->smartcardDetectCheckbox->setCheckState(Qt::PartiallyChecked);
    ui->smartcardDetectCheckbox->setChecked(smartcardDetectEnabled);
    // Tristate is switched off again after loading, so the operator can only check or uncheck the
    // box.
    ui->smartcardDetectCheckbox->setTristate(false);

    // Only territory 1 checks the region box; any other territory shows it unchecked.
    ui->internationalCheckbox->setChecked(MultipleLanguages::territory() == 1);
}

DeveloperWidget::~DeveloperWidget()
{
    CommandRunner::instance()->run(QStringLiteral("umount"), { DevicePaths::map(QStringLiteral("/mnt")) });
    delete ui;
}

void DeveloperWidget::on_chinaToolButton_clicked()
{
    MultipleLanguages::setTerritory(0);
    MyMessageBox::showMsg(tr("Change territory to China!"), 10);
}

void DeveloperWidget::on_InternationalizationToolButton_clicked()
{
    MultipleLanguages::setTerritory(1);
    MyMessageBox::showMsg(tr("Change territory to Internationalization!"), 10);
}

void DeveloperWidget::on_internationalCheckbox_stateChanged(int state)
{
    // A partial state leaves the territory as it is.
    if (state == Qt::Checked)
        MultipleLanguages::setTerritory(1);
    else if (state == Qt::Unchecked)
        MultipleLanguages::setTerritory(0);
}

void DeveloperWidget::on_smartcardDetectCheckbox_stateChanged(int state)
{
    if (state == Qt::Checked)
        smartcardDetectEnabled = true;
    else if (state == Qt::Unchecked)
        smartcardDetectEnabled = false;
}

void DeveloperWidget::on_orvalixToolButton_clicked()
{
    switchBootImage(QStringLiteral("/zImage/orvalix/zImage-myimx6a9"));
}

void DeveloperWidget::on_innnerToolButton_clicked()
{
    switchBootImage(QStringLiteral("/zImage/china/zImage-myimx6a9"));
}

void DeveloperWidget::on_internationalToolButton_clicked()
{
    switchBootImage(QStringLiteral("/zImage/international/zImage-myimx6a9"));
}

void DeveloperWidget::on_vadelToolButton_clicked()
{
    switchBootImage(QStringLiteral("/zImage/vadel/zImage-myimx6a9"));
}

void DeveloperWidget::on_udiskToolButton_clicked()
{
    switchBootImage(QStringLiteral("/udisk/zImage-myimx6a9"));
}

void DeveloperWidget::switchBootImage(const QString &source)
{
    const QString from = DevicePaths::map(source);
    const QString target = DevicePaths::map(QStringLiteral("/mnt/zImage-myimx6a9"));
    // The target only exists while the boot partition is mounted at "/mnt".
    if (!QFileInfo(from).isFile() || !QFileInfo(target).isFile()) {
        // Nothing is copied when either file is missing.
        MyMessageBox::showMsg(tr("Do not find the file!"), 10);
        return;
    }
    // The old image stays whole unless the new one is complete and on the disk.
    const bool done
        = replaceFile(from, target) && CommandRunner::instance()->run(QStringLiteral("sync"), QStringList(), -1).ok();
    if (!done)
        qCWarning(lcShell) << "boot image switch failed:" << from;
    // Either outcome is shown for ten seconds; a failure is also logged above.
    MyMessageBox::showMsg(done ? tr("Logo change success!") : tr("Logo change failed!"), 10);
}
