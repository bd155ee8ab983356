#include "filemanage.h"
#include "ui_filemanage.h"

#include "accesslevel.h"
#include "fileedit.h"
#include "fileeditmode.h"
#include "filewrite.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "labeldelete.h"
#include "mymessagebox.h"
#include "pagegate.h"
#include "resourcemanage.h"
#include "styledbackground.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

const QString LabelFolder = QStringLiteral("Spray/");
const QString PrintTestLabel = QStringLiteral("Spray/printTestFile.spr");
const int FileNameRole = Qt::UserRole;

// The label files of the folder whose shown names contain text (all for an empty text), by name ignoring case.
QStringList labelFiles(const QString &text)
{
    QStringList files;
    const QStringList all = QDir(LabelFolder)
                                .entryList({ QStringLiteral("*.spr") }, QDir::Files | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
    for (const QString &file : all) {
        if (text.isEmpty() || file.left(file.lastIndexOf(QLatin1Char('.'))).contains(text))
            files << file;
    }
    return files;
}

QString entryPath(const QListWidgetItem *item)
{
    return LabelFolder + item->data(FileNameRole).toString();
}

} // namespace

// The program carries its own print test label and puts it in the label folder when it is missing there. False
// (with the reason) when it cannot be written: a full disk leaves no cut-short label to be printed from then on.
static bool ensurePrintTestLabel(QString *error)
{
    if (QFile::exists(PrintTestLabel))
        return true;
    Q_INIT_RESOURCE(printtestlabel);
    QFile shipped(QStringLiteral(":/printTestFile/printTestFile.spr"));
    if (!shipped.open(QIODevice::ReadOnly)) {
        *error = shipped.errorString();
        return false;
    }
    QDir().mkpath(LabelFolder);
    return FileWrite::replace(PrintTestLabel, shipped.readAll(), error);
}

FileManage::FileManage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FileManage)
    , m_scene(nullptr)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    refreshFileList();

    QDir().mkpath(LabelFolder);
    m_watcher.addPath(LabelFolder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileManage::folderChanged);

    m_scene = new GraphicsScene;
    m_scene->setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    m_scene->setBackgroundBrush(Qt::white);

    GraphicsView *view = ui->graphicsView;
    view->setScene(m_scene);
    view->setFixedHeight(350);
    // The 1200 units of the label's height in 330 pixels.
    view->scale(0.275, 0.275);
    view->centerOn(0, 0);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setPrintHeadMask(15);
    view->m_previewMode = 1;
    view->setRulerUnit(2);

    connect(ui->listWidget, &QListWidget::itemSelectionChanged, this, &FileManage::selectionChanged);

    const QSize iconSize(32, 32);
    ui->listWidgetBtnUp->setIcon(QIcon(QStringLiteral(":/image/up.png")));
    ui->listWidgetBtnUp->setIconSize(iconSize);
    ui->listWidgetBtnDown->setIcon(QIcon(QStringLiteral(":/image/down.png")));
    ui->listWidgetBtnDown->setIconSize(iconSize);

    if (parent)
        resize(parent->width(), parent->height());
    checkAccessLevel();
}

FileManage::~FileManage()
{
    delete ui;
    delete m_scene;
}

void FileManage::checkAccessLevel()
{
    if (!applyAccessGate({ ui->FMCenterWidget, ui->toPrintToolBtn }, manageJobLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void FileManage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void FileManage::refreshFileList()
{
    filterFileList(ui->searchLineEdit->text());
}

void FileManage::filterFileList(const QString &text)
{
    ui->listWidget->clear();
    // Each item goes into the list whole: data set on an item already in it is a change, which the list answers by
    // looking the item up among all of them (16,000 labels took 0.2 s, 64,000 1.2 s at each key of the search).
    for (const QString &file : labelFiles(text)) {
        auto *item = new QListWidgetItem(file.left(file.lastIndexOf(QLatin1Char('.'))));
        item->setData(FileNameRole, file);
        ui->listWidget->addItem(item);
    }
}

void FileManage::folderChanged()
{
    // A save writes and renames a file beside the one it replaces: the list only changes when the names do.
    QStringList listed;
    for (int i = 0; i < ui->listWidget->count(); ++i)
        listed << ui->listWidget->item(i)->data(FileNameRole).toString();
    if (listed != labelFiles(ui->searchLineEdit->text()))
        refreshFileList();
}

void FileManage::selectionChanged()
{
    const QList<QListWidgetItem *> selected = ui->listWidget->selectedItems();
    for (QListWidgetItem *item : selected)
        listWidgetSelectSlot(item);
}

void FileManage::listWidgetSelectSlot(QListWidgetItem *item)
{
    if (!item)
        return;
    ui->graphicsView->loadSprFile(entryPath(item));
    // The preview is only looked at and panned.
    const QList<QGraphicsItem *> items = m_scene->items();
    for (QGraphicsItem *labelItem : items)
        labelItem->setFlags(labelItem->flags() & ~(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable));
}

void FileManage::on_searchLineEdit_textChanged(const QString &text)
{
    filterFileList(text);
}

void FileManage::sendKey(int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(ui->listWidget, &press);
}

void FileManage::on_listWidgetBtnUp_clicked()
{
    sendKey(Qt::Key_Up);
}

void FileManage::on_listWidgetBtnDown_clicked()
{
    sendKey(Qt::Key_Down);
}

void FileManage::on_fileManageEditBtn_clicked()
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    const QString path = entryPath(item);
    auto *editor = FileEdit::openLabel(path, EditListedFile, this);
    if (!editor)
        return;
    // The editor reports the base name; the preview shows the very file it opened.
    connect(editor, &FileEdit::loadFile, this, [this, path] { ui->graphicsView->loadSprFile(path); });
    editor->show();
}

void FileManage::on_fileManageNewFileBtn_clicked()
{
    auto *editor = new FileEdit(QString(), NewListedFile, this);
    connect(editor, &FileEdit::loadFile, this, &FileManage::newLabelSaved);
    editor->show();
}

void FileManage::newLabelSaved(const QString &name)
{
    refreshFileList();
    const QString file = name + QStringLiteral(".spr");
    QListWidgetItem *match = nullptr;
    for (int i = 0; i < ui->listWidget->count(); ++i) {
        QListWidgetItem *item = ui->listWidget->item(i);
        if (item->text() != name)
            continue;
        if (!match || item->data(FileNameRole).toString() == file)
            match = item;
    }
    if (match)
        ui->listWidget->setCurrentItem(match); // previews it
    else
        ui->graphicsView->loadSprFile(LabelFolder + file);
}

void FileManage::on_fileManageDeleteBtn_clicked()
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    const QString file = item->data(FileNameRole).toString();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tips"),
        tr("Would you want to delete %1 ?").arg(item->text()), QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText); // the name as written, never read as markup
    if (box.exec() == QMessageBox::Yes) {
        // A label removed meanwhile is gone all the same; a label or counter file that stays is not.
        const bool listed = QFileInfo::exists(LabelFolder + file);
        if (!deleteLabel(file) && listed)
            MyMessageBox::showMsg(tr("Delete failed!"), 10);
    }

    refreshFileList();
    if (ui->listWidget->count() > 0)
        ui->graphicsView->loadSprFile(entryPath(ui->listWidget->item(0)));
}

void FileManage::on_toolButton_9_clicked()
{
    auto *transfer = new ResourceManage(this);
    transfer->show();
}

void FileManage::on_toPrintToolBtn_clicked()
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    emit loadFile(entryPath(item));
    close();
}

void FileManage::on_printTestBtn_clicked()
{
    QString error;
    if (!ensurePrintTestLabel(&error)) {
        MyMessageBox::showMsg(tr("Cannot write file %1:\n%2.").arg(PrintTestLabel, error), 10);
        return;
    }
    emit loadFile(PrintTestLabel);
    close();
}

void FileManage::on_cancelToolBtn_clicked()
{
    close();
}
