#include "resourcemanage.h"

#include "commandrunner.h"
#include "devicepaths.h"
#include "pagebutton.h"
#include "styledbackground.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

const QString UdiskFolder = QStringLiteral("udisk/");

QStringList patternsOf(int mode)
{
    switch (mode) {
    case ImageFiles:
        return { QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg") };
    case DataFiles:
        return { QStringLiteral("*.txt"), QStringLiteral("*.xlsx") };
    case FontFiles:
        return { QStringLiteral("*.ttf"), QStringLiteral("*.ttc") };
    default:
        return { QStringLiteral("*.spr") };
    }
}

void fill(QListWidget *list, const QString &folder, const QStringList &patterns)
{
    list->clear();
    list->addItems(QDir(folder).entryList(patterns, QDir::Files, QDir::Name));
}

} // namespace

ResourceManage::ResourceManage(QWidget *parent)
    : QWidget(parent)
    , m_localList(new QListWidget(this))
    , m_udiskList(new QListWidget(this))
    , m_preview(new QLabel(this))
    , m_loadImageBtn(pageButton(QStringLiteral("loadImageBtn"), tr("Load Image"), this))
{
    setObjectName(QStringLiteral("ResourceManage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    hide();
    resize(800, 600);
    m_localList->setObjectName(QStringLiteral("localListWidget"));
    m_udiskList->setObjectName(QStringLiteral("udiskListWidget"));
    m_preview->setObjectName(QStringLiteral("previewLabel"));
    m_preview->setMinimumSize(200, 150);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("background-color:rgb(250,250,250);"));

    auto *toUdisk = pageButton(QStringLiteral("copyToUdiskBtn"), tr("To U Disk >>"), this);
    auto *toLocal = pageButton(QStringLiteral("copyToLocalBtn"), tr("<< To Device"), this);
    auto *remove = pageButton(QStringLiteral("deleteBtn"), tr("Delete"), this);
    auto *eject = pageButton(QStringLiteral("removeUdiskBtn"), tr("Remove U Disk"), this);
    auto *closeBtn = pageButton(QStringLiteral("closeBtn"), tr("Close"), this);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(toUdisk);
    middle->addWidget(toLocal);
    middle->addWidget(m_preview);
    middle->addWidget(m_loadImageBtn);
    middle->addStretch();
    auto *lists = new QHBoxLayout;
    auto *localTitle = new QVBoxLayout;
    auto *deviceLabel = new QLabel(tr("Device"), this);
    deviceLabel->setStyleSheet(QStringLiteral("color:white;"));
    localTitle->addWidget(deviceLabel);
    localTitle->addWidget(m_localList);
    auto *udiskTitle = new QVBoxLayout;
    auto *udiskLabel = new QLabel(tr("U Disk"), this);
    udiskLabel->setStyleSheet(QStringLiteral("color:white;"));
    udiskTitle->addWidget(udiskLabel);
    udiskTitle->addWidget(m_udiskList);
    lists->addLayout(localTitle, 2);
    lists->addLayout(middle, 1);
    lists->addLayout(udiskTitle, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(eject);
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(toUdisk, &QToolButton::clicked, this, [this] { copySelected(m_localList, localFolder(), UdiskFolder); });
    connect(toLocal, &QToolButton::clicked, this, [this] { copySelected(m_udiskList, UdiskFolder, localFolder()); });
    connect(
        m_loadImageBtn, &QToolButton::clicked, this, [this] { copySelected(m_udiskList, UdiskFolder, localFolder()); });
    connect(remove, &QToolButton::clicked, this, &ResourceManage::deleteSelected);
    connect(eject, &QToolButton::clicked, this, &ResourceManage::removeUdisk);
    connect(closeBtn, &QToolButton::clicked, this, &QWidget::close);
    for (QListWidget *list : { m_localList, m_udiskList }) {
        connect(list, &QListWidget::currentTextChanged, this, [this, list](const QString &name) {
            m_lastList = list;
            if (!name.isEmpty())
                showPreview((list == m_localList ? localFolder() : UdiskFolder) + name);
        });
    }
    setMode(LabelFiles);
}

void ResourceManage::setMode(int mode)
{
    m_mode = mode;
    m_preview->setVisible(mode == ImageFiles || mode == DataFiles);
    m_loadImageBtn->setVisible(mode == ImageFiles);
    refreshLists();
}

void ResourceManage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

QString ResourceManage::localFolder() const
{
    switch (m_mode) {
    case ImageFiles:
        return QStringLiteral("Image/");
    case FontFiles:
        return QStringLiteral("fonts/");
    default:
        return QStringLiteral("Spray/");
    }
}

void ResourceManage::refreshLists()
{
    const QStringList patterns = patternsOf(m_mode);
    fill(m_localList, localFolder(), patterns);
    fill(m_udiskList, UdiskFolder, patterns);
    m_preview->clear();
}

void ResourceManage::copySelected(QListWidget *from, const QString &fromFolder, const QString &toFolder)
{
    const QListWidgetItem *item = from->currentItem();
    // Without a USB disk there is nowhere to copy to: a folder made here would only pretend to be one.
    if (!item || (toFolder == UdiskFolder && !QDir(UdiskFolder).exists()))
        return;
    const QString target = toFolder + item->text();
    if (QFile::exists(target)) {
        if (QMessageBox::question(this, tr("Tips"), tr("%1 exists already. Replace it?").arg(item->text()))
            != QMessageBox::Yes)
            return;
        QFile::remove(target);
    }
    QDir().mkpath(toFolder);
    QFile::copy(fromFolder + item->text(), target);
    CommandRunner::instance()->run(QStringLiteral("sync"), {});
    refreshLists();
}

void ResourceManage::deleteSelected()
{
    if (!m_lastList || !m_lastList->currentItem())
        return;
    const QString name = m_lastList->currentItem()->text();
    const QString folder = m_lastList == m_localList ? localFolder() : UdiskFolder;
    if (QMessageBox::question(this, tr("Tips"), tr("Delete %1?").arg(name)) != QMessageBox::Yes)
        return;
    QFile::remove(folder + name);
    refreshLists();
}

void ResourceManage::removeUdisk()
{
    CommandRunner::instance()->run(QStringLiteral("sync"), {});
    CommandRunner::instance()->run(QStringLiteral("umount"), { DevicePaths::udiskDir() });
    refreshLists();
}

void ResourceManage::showPreview(const QString &path)
{
    if (!m_preview->isVisible())
        return;
    const QPixmap pixmap(path);
    if (!pixmap.isNull()) {
        m_preview->setPixmap(pixmap.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    QFile file(path);
    if (path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && file.open(QIODevice::ReadOnly)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        QStringList lines;
        while (!stream.atEnd() && lines.size() < 10)
            lines << stream.readLine();
        m_preview->setText(lines.join(QLatin1Char('\n')));
        return;
    }
    m_preview->setText(QFileInfo(path).fileName());
}
