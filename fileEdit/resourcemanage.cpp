#include "resourcemanage.h"
#include "ui_resourcemanage.h"

#include "commandrunner.h"
#include "devicepaths.h"
#include "edittrace.h"
#include "filewrite.h"
#include "graphicsimageitem.h"
#include "labeldelete.h"
#include "mountcheck.h"
#include "mylog.h"
#include "mymessagebox.h"
#include "styledbackground.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>

namespace {

const QString LabelFolder = QStringLiteral("Spray/");
const QString ImageFolder = QStringLiteral("Image/");
const QString FontFolder = QStringLiteral("fonts/");

const int MessageSeconds = 10;
const int PreviewHeight = 100;
const int PreviewLineBytes = 200;

const char *const UdiskPresentStyle = "QToolButton{border-top-left-radius:8px;border-top-right-radius:8px;"
                                      "border:none;color:black;background-color:green;}";
const char *const UdiskAbsentStyle = "QToolButton{border-top-left-radius:8px;border-top-right-radius:8px;"
                                     "border:none;color:white;background-color:red;}";

QStringList nameFilters(int mode)
{
    switch (mode) {
    case LabelFiles:
        return { QStringLiteral("*.spr") };
    case ImageFiles:
        return { QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg") };
    case DataFiles:
        return { QStringLiteral("*.txt"), QStringLiteral("*.xlsx") };
    case FontFiles:
        return { QStringLiteral("*.ttf"), QStringLiteral("*.ttc") };
    default:
        return {};
    }
}

void fill(QListWidget *list, const QString &folder, const QStringList &filters, QDir::Filters extra = {})
{
    list->clear();
    if (filters.isEmpty())
        return;
    list->addItems(
        QDir(folder).entryList(filters, QDir::Files | QDir::NoDotAndDotDot | extra, QDir::Name | QDir::IgnoreCase));
}

// One line of a text preview: at most 200 bytes, its line end kept, up to a zero byte.
QString previewLine(QFile &file)
{
    QByteArray bytes = file.readLine(PreviewLineBytes);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

CommandRunner::Result run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    return CommandRunner::instance()->run(program, arguments, timeoutMs);
}

} // namespace

ResourceManage::ResourceManage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ResourceManage)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Over the whole parent, so that nothing of the page behind can be tapped.
    if (parent) {
        resize(parent->size());
        parent->installEventFilter(this);
    } else {
        resize(800, 600);
    }
    // A data file's first lines are shown as written: markup in them would be styled, and a picture tag would have
    // the label read whatever file it names.
    ui->pictureShowLabel->setTextFormat(Qt::PlainText);
    const QSize iconSize(32, 32);
    for (QToolButton *up : { ui->localUpBtn, ui->diskUpBtn }) {
        up->setIcon(QIcon(QStringLiteral(":/image/up.png")));
        up->setIconSize(iconSize);
    }
    for (QToolButton *down : { ui->localDownBtn, ui->diskDownBtn }) {
        down->setIcon(QIcon(QStringLiteral(":/image/down.png")));
        down->setIconSize(iconSize);
    }
    setMode(LabelFiles);
}

ResourceManage::~ResourceManage()
{
    delete ui;
}

bool ResourceManage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        resize(parentWidget()->size());
    return QWidget::eventFilter(watched, event);
}

void ResourceManage::setMode(int mode)
{
    m_mode = mode;
    if (mode == LabelFiles || mode == FontFiles) {
        ui->imagePreviewWidget->hide();
        ui->loadImageToolButton->hide();
    } else if (mode == ImageFiles) {
        ui->imagePreviewWidget->show();
        ui->loadImageToolButton->show();
    } else if (mode == DataFiles) {
        ui->imagePreviewWidget->show();
        ui->loadImageToolButton->hide();
    }
    refreshLists();
}

void ResourceManage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void ResourceManage::refreshLists()
{
    const QStringList filters = nameFilters(m_mode);
    fill(ui->loaclListWidget, localFolder(), filters);

    const QString udisk = DevicePaths::udiskDir();
    if (QDir(udisk).exists()) {
        ui->removeUdiskBtn->setText(tr("Remove U Disk"));
        ui->removeUdiskBtn->setStyleSheet(QLatin1String(UdiskPresentStyle));
        // A link on the disk could lead to any file of the device.
        fill(ui->udiskListWidget, udisk, filters, QDir::NoSymLinks);
    } else {
        ui->removeUdiskBtn->setText(tr("No U Disk"));
        ui->removeUdiskBtn->setStyleSheet(QLatin1String(UdiskAbsentStyle));
        ui->udiskListWidget->clear();
    }
    run(QStringLiteral("sync"), {}, -1);
}

QString ResourceManage::localFolder() const
{
    switch (m_mode) {
    case LabelFiles:
    case DataFiles:
        return LabelFolder;
    case ImageFiles:
        return ImageFolder;
    case FontFiles:
        return FontFolder;
    default:
        return QString();
    }
}

QString ResourceManage::localFilePath(const QString &name) const
{
    const QString folder = localFolder();
    return folder.isEmpty() ? QString() : folder + name;
}

QString ResourceManage::pickedFile() const
{
    const QListWidgetItem *item = m_lastList ? m_lastList->currentItem() : nullptr;
    if (!item)
        return QString();
    return m_lastList == ui->udiskListWidget ? DevicePaths::udiskDir() + item->text() : localFilePath(item->text());
}

void ResourceManage::on_freshToolButton_clicked()
{
    refreshLists();
}

void ResourceManage::on_loaclListWidget_itemClicked(QListWidgetItem *item)
{
    m_lastList = ui->loaclListWidget;
    showPreview(localFilePath(item->text()));
}

void ResourceManage::on_udiskListWidget_itemClicked(QListWidgetItem *item)
{
    m_lastList = ui->udiskListWidget;
    showPreview(DevicePaths::udiskDir() + item->text());
}

void ResourceManage::showPreview(const QString &path)
{
    // Only plain files: a named pipe under a listed name (another disk put in since the list was made) would keep
    // the screen waiting for a writer.
    const bool plain = QFileInfo(path).isFile();
    if (m_mode == ImageFiles) {
        // Measured before it is decoded: a picture too large for an image item shows nothing.
        QImageReader reader(path);
        QPixmap picture;
        if (plain && GraphicsImageItem::fitsPictureLimit(GraphicsImageItem::pictureSize(reader)))
            picture = QPixmap::fromImage(reader.read());
        // At least one pixel wide: a thin line would otherwise show nothing.
        if (picture.height() > PreviewHeight)
            picture = picture.scaled(qMax(1, int(double(PreviewHeight) / picture.height() * picture.width())),
                PreviewHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        ui->pictureShowLabel->setPixmap(picture);
    } else if (m_mode == DataFiles) {
        // A spreadsheet is a zip package: only text files are shown as text, on either side.
        QString text;
        QFile file(path);
        if (plain && path.endsWith(QLatin1String(".txt")) && file.open(QIODevice::ReadOnly)) {
            text = previewLine(file);
            text += previewLine(file);
            text += QLatin1String("...");
        }
        ui->pictureShowLabel->setText(text);
    }
}

void ResourceManage::on_okToolButton_clicked()
{
    if (m_mode == ImageFiles || m_mode == DataFiles) {
        const QString path = pickedFile();
        if (!path.isEmpty())
            emit selectFile(path);
    }
    close();
}

void ResourceManage::on_loadImageToolButton_clicked()
{
    const QString path = pickedFile();
    if (path.isEmpty())
        return;
    emit selectFile(path);
    close();
}

void ResourceManage::on_cancelToolButton_clicked()
{
    close();
}

void ResourceManage::copyFile(const QString &source, const QString &target)
{
    const QFileInfo targetInfo(target);
    // cp writes a hidden file beside the target, which replaces the target only once it is whole: a disk that is
    // pulled out or full half way leaves what was there.
    const QString partial = targetInfo.absolutePath() + QStringLiteral("/.copying.part");
    QFile::remove(partial);
    qCDebug(lcEdit) << "copying" << source << "to" << target;
    // A folder of that name (on a disk) would take the copy inside it, and then the target's name. A source that is
    // no plain file (a named pipe under a listed name) would keep cp, and the screen, waiting.
    const bool cleared = !QFileInfo::exists(partial) && !QFileInfo(partial).isSymLink() && QFileInfo(source).isFile();
    // Durable like every file replaced whole: a power cut right after must not bring back the old file or leave an
    // empty one.
    QString error;
    const bool copied = cleared && run(QStringLiteral("cp"), { source, partial }, -1).ok()
        && FileWrite::placeFile(partial, target, &error);
    if (!copied) {
        qCDebug(lcEdit) << "copy failed" << error;
        if (cleared)
            QFile::remove(partial);
        MyMessageBox::showMsg(tr("Copy failed!"), MessageSeconds);
    }
}

void ResourceManage::on_cpToUToolButton_clicked()
{
    const QListWidgetItem *item = ui->loaclListWidget->currentItem();
    if (!item)
        return;
    const QString udisk = DevicePaths::udiskDir();
    // Without a disk on the mount point the copy would only fill the device's own empty folder.
    if (!MountCheck::instance()->isMounted(udisk)) {
        MyMessageBox::showMsg(tr("No U Disk"), MessageSeconds);
        return;
    }
    copyFile(localFilePath(item->text()), udisk + item->text());
    refreshLists();
}

void ResourceManage::on_cpToLocalToolButton_clicked()
{
    const QListWidgetItem *item = ui->udiskListWidget->currentItem();
    if (!item)
        return;
    const QString target = localFilePath(item->text());
    if (target.isEmpty())
        return;
    if (target == MyLog::logPath) {
        MyMessageBox::showMsg(tr("The log file can only be copied to the U Disk!"), MessageSeconds);
        return;
    }
    QDir().mkpath(localFolder());
    copyFile(DevicePaths::udiskDir() + item->text(), target);
    refreshLists();
}

void ResourceManage::remove(const QString &path)
{
    if (!run(QStringLiteral("rm"), { path }).ok())
        MyMessageBox::showMsg(tr("Delete failed!"), MessageSeconds);
}

void ResourceManage::removeLocal(const QString &name)
{
    // A label goes as from the label list, with its own counter and print parameter files.
    if (m_mode != LabelFiles)
        remove(localFilePath(name));
    else if (!deleteLabel(name))
        MyMessageBox::showMsg(tr("Delete failed!"), MessageSeconds);
}

bool ResourceManage::askDelete(const QString &name)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tip"), tr("Would you want to delete %1 ?").arg(name),
        QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText); // the name as written, never read as markup
    box.setDefaultButton(QMessageBox::NoButton);
    return box.exec() == QMessageBox::Yes;
}

void ResourceManage::on_deleteToolButton_clicked()
{
    // Taken first: the question takes the focus, and a list clears its selection when it loses the focus.
    const QListWidgetItem *udiskItem
        = ui->udiskListWidget->selectedItems().isEmpty() ? nullptr : ui->udiskListWidget->currentItem();
    const QListWidgetItem *localItem
        = ui->loaclListWidget->selectedItems().isEmpty() ? nullptr : ui->loaclListWidget->currentItem();
    const QString udiskName = udiskItem ? udiskItem->text() : QString();
    const QString localName = localItem ? localItem->text() : QString();

    if (!udiskName.isEmpty() && askDelete(udiskName))
        remove(DevicePaths::udiskDir() + udiskName);
    if (!localName.isEmpty()) {
        const QString path = localFilePath(localName);
        if (path == MyLog::logPath)
            MyMessageBox::showMsg(tr("The log file can only be copied to the U Disk!"), MessageSeconds);
        else if (!path.isEmpty() && askDelete(localName))
            removeLocal(localName);
    }
    refreshLists();
}

void ResourceManage::on_removeUdiskBtn_clicked()
{
    const QString udisk = DevicePaths::udiskDir();
    if (!QDir(udisk).exists())
        return;
    if (run(QStringLiteral("umount"), { udisk }).ok()) {
        // Only the emptied mount point goes; a folder that still holds files is not a disk's and stays.
        QDir().rmdir(udisk);
    } else {
        MyMessageBox::showMsg(tr("The U Disk could not be removed!"), MessageSeconds);
    }
    refreshLists();
}

void ResourceManage::moveCurrent(QListWidget *list, int key)
{
    m_lastList = list;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
}

void ResourceManage::on_localUpBtn_clicked()
{
    moveCurrent(ui->loaclListWidget, Qt::Key_Up);
}

void ResourceManage::on_localDownBtn_clicked()
{
    moveCurrent(ui->loaclListWidget, Qt::Key_Down);
}

void ResourceManage::on_diskUpBtn_clicked()
{
    moveCurrent(ui->udiskListWidget, Qt::Key_Up);
}

void ResourceManage::on_diskDownBtn_clicked()
{
    moveCurrent(ui->udiskListWidget, Qt::Key_Down);
}
