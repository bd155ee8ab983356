#include "filemanage.h"

#include "accesslevel.h"
#include "counter.h"
#include "fileedit.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "mymessagebox.h"
#include "pagebutton.h"
#include "pagegate.h"
#include "resourcemanage.h"
#include "styledbackground.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

const QString LabelFolder = QStringLiteral("Spray/");

} // namespace

FileManage::FileManage(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget)
    , m_scene(new GraphicsScene(this))
    , m_view(new GraphicsView)
    , m_guarded(new QWidget(this))
    , m_watcher(new QFileSystemWatcher(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    if (parent)
        setGeometry(parent->rect());

    m_list->setObjectName(QStringLiteral("fileListWidget"));
    m_view->setObjectName(QStringLiteral("graphicsView"));
    m_view->setScene(m_scene);
    m_view->m_previewMode = 1;
    auto *center = new QWidget(m_guarded);
    center->setObjectName(QStringLiteral("FMCenterWidget"));
    auto *centerLayout = new QHBoxLayout(center);
    centerLayout->addWidget(m_list, 1);
    centerLayout->addWidget(m_view, 3);
    m_list->setParent(center);
    m_view->setParent(center);

    auto *newBtn = pageButton(QStringLiteral("newBtn"), tr("New"), m_guarded, 90);
    auto *editBtn = pageButton(QStringLiteral("editBtn"), tr("Edit"), m_guarded, 90);
    auto *deleteBtn = pageButton(QStringLiteral("deleteBtn"), tr("Delete"), m_guarded, 90);
    auto *downloadBtn = pageButton(QStringLiteral("downloadBtn"), tr("Download"), m_guarded, 90);
    auto *printTestBtn = pageButton(QStringLiteral("printTestBtn"), tr("Print Test"), this, 90);
    auto *toPrintBtn = pageButton(QStringLiteral("toPrintBtn"), tr("To Print"), m_guarded, 90);
    auto *cancelBtn = pageButton(QStringLiteral("cancelBtn"), tr("Cancel"), this, 90);

    auto *guardedLayout = new QVBoxLayout(m_guarded);
    guardedLayout->setContentsMargins(0, 0, 0, 0);
    guardedLayout->addWidget(center, 1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : { newBtn, editBtn, deleteBtn, downloadBtn, toPrintBtn })
        buttons->addWidget(b);
    guardedLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_guarded, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(printTestBtn);
    bottom->addStretch();
    bottom->addWidget(cancelBtn);
    layout->addLayout(bottom);

    connect(m_list, &QListWidget::currentTextChanged, this, &FileManage::preview);
    connect(newBtn, &QToolButton::clicked, this, [this] { openEditor(QString(), NewListedFile); });
    connect(editBtn, &QToolButton::clicked, this, [this] {
        if (!selectedName().isEmpty())
            openEditor(LabelFolder + selectedName() + QStringLiteral(".spr"), EditListedFile);
    });
    connect(deleteBtn, &QToolButton::clicked, this, &FileManage::deleteSelected);
    connect(downloadBtn, &QToolButton::clicked, this, [this] {
        auto *transfer = new ResourceManage(window());
        transfer->setMode(LabelFiles);
        transfer->show();
    });
    connect(printTestBtn, &QToolButton::clicked, this, &FileManage::printTest);
    connect(toPrintBtn, &QToolButton::clicked, this, &FileManage::toPrint);
    connect(cancelBtn, &QToolButton::clicked, this, &QWidget::close);

    QDir().mkpath(LabelFolder);
    m_watcher->addPath(LabelFolder);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileManage::refreshList);
    refreshList();
    checkAccessLevel();
}

void FileManage::checkAccessLevel()
{
    if (!applyAccessGate({ m_guarded }, manageJobLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void FileManage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void FileManage::refreshList()
{
    const QString selected = selectedName();
    QStringList names;
    for (const QFileInfo &info :
        QDir(LabelFolder).entryInfoList({ QStringLiteral("*.spr") }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << info.completeBaseName();
    QSignalBlocker blocker(m_list);
    m_list->clear();
    m_list->addItems(names);
    const QList<QListWidgetItem *> again = m_list->findItems(selected, Qt::MatchExactly);
    if (!again.isEmpty())
        m_list->setCurrentItem(again.first());
    else if (!selected.isEmpty())
        m_scene->clear();
}

void FileManage::preview(const QString &name)
{
    m_scene->clear();
    if (name.isEmpty() || !m_view->loadSprFile(LabelFolder + name + QStringLiteral(".spr")))
        return;
    // The preview is only looked at.
    for (QGraphicsItem *item : m_scene->items())
        item->setFlags(item->flags() & ~(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable));
}

QString FileManage::selectedName() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FileManage::openEditor(const QString &path, int mode)
{
    auto *editor = new FileEdit(path, mode, this);
    // A saved label is shown selected in the list.
    connect(editor, &FileEdit::loadFile, this, [this](const QString &name) {
        refreshList();
        const QList<QListWidgetItem *> found = m_list->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.first());
    });
    editor->show();
}

void FileManage::deleteSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (QMessageBox::question(this, tr("Tips"), tr("Delete %1?").arg(name)) != QMessageBox::Yes)
        return;
    QFile::remove(LabelFolder + name + QStringLiteral(".spr"));
    deleteCounterFile(name + QStringLiteral(".spr"));
    refreshList();
}

void FileManage::toPrint()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    emit loadFile(LabelFolder + name + QStringLiteral(".spr"));
    close();
}

void FileManage::printTest()
{
    emit loadFile(LabelFolder + QStringLiteral("printTestFile.spr"));
    close();
}
