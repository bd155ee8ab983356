/*
 * Builds the Log settings page. Each check box is loaded from the logging state, and its
 * stateChanged slot turns logging or a record type on or off in MyLog. When the log file exists at
 * construction, its text is shown, and a file watcher shows it again after every change.
 */
#include "logwidget.h"
#include "ui_logwidget.h"

#include "mylog.h"
#include "resourcemanage.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QScrollBar>

namespace {

// Loads a check box so that its state slot runs with the loaded value.
void loadCheckBox(QCheckBox *box, bool checked)
{
    // A box starts as partially checked and then becomes two-state. Because of this, setChecked
    // always changes the state, so the slot runs even for an unchecked value. The partial state's
    // own signal is ignored, since the slots act only on Checked or Unchecked.
    box->setCheckState(Qt::PartiallyChecked);
    box->setTristate(false);
    box->setChecked(checked);
}

void applyTypeBox(int state, int type)
{
    if (state == Qt::Checked)
        MyLog::addLogType(type);
    else if (state == Qt::Unchecked)
        MyLog::removeLogType(type);
}

} // namespace

LogWidget::LogWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LogWidget)
{
    ui->setupUi(this);
    loadCheckBox(ui->needLogCheckBox, needLog);
    loadCheckBox(ui->parameterModifyBox, MyLog::logTypeMask & ParameterModify);
    loadCheckBox(ui->externalMsgBox, MyLog::logTypeMask & ExternalMsg);
    loadCheckBox(ui->userAccessBox, MyLog::logTypeMask & UserAccess);
    loadCheckBox(ui->printTimesBox, MyLog::logTypeMask & PrintTimes);

    const QString path = MyLog::logFilePath();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        showLogFile(path);
        m_watcher = new QFileSystemWatcher(QStringList(path), this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { showLogFile(MyLog::logFilePath()); });
    }
}

LogWidget::~LogWidget()
{
    delete ui;
}

void LogWidget::showLogFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // Decoded at its full size: the QByteArray overload stops at the first zero byte, and a run of them (a power
    // cut can leave one) would hide every record after it.
    const QByteArray bytes = file.readAll();
    ui->textBrowser->setPlainText(QString::fromUtf8(bytes.constData(), bytes.size()));
    // Scrolls to the end so the newest records are in view.
    ui->textBrowser->moveCursor(QTextCursor::End);
}

// This slot also runs once from the constructor through loadCheckBox. Because of that, the
// settings and operation rows show or hide by the stored needLog as soon as the page is built.
void LogWidget::on_needLogCheckBox_stateChanged(int state)
{
    if (state == Qt::Checked) {
        MyLog::setNeedLog(true);
        MyLog::startLog(MyLog::logPath);
        ui->logSetWidget->show();
        ui->logOperationWidget->show();
    } else if (state == Qt::Unchecked) {
        MyLog::setNeedLog(false);
        MyLog::finishLog();
        ui->logSetWidget->hide();
        ui->logOperationWidget->hide();
    }
}

void LogWidget::on_parameterModifyBox_stateChanged(int state)
{
    applyTypeBox(state, ParameterModify);
}

void LogWidget::on_externalMsgBox_stateChanged(int state)
{
    applyTypeBox(state, ExternalMsg);
}

void LogWidget::on_userAccessBox_stateChanged(int state)
{
    applyTypeBox(state, UserAccess);
}

void LogWidget::on_printTimesBox_stateChanged(int state)
{
    applyTypeBox(state, PrintTimes);
}

void LogWidget::on_clearLogBtn_clicked()
{
    QMessageBox box(QMessageBox::Information, QString(), tr("Would you want to clear log?"),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::NoButton);
    if (box.exec() == QMessageBox::Yes)
        MyLog::clearLog();
}

void LogWidget::on_exportLogBtn_clicked()
{
    // The page is owned by the top-level window, not this page, so deleting the settings page does
    // not delete it.
    auto *page = new ResourceManage(window());
    page->setMode(DataFiles);
    page->show();
}
