/*
 * A panel that reads and writes the scene's ExternDataManage directly, through a guarded scene
 * pointer that every slot checks before use. The constructor fills the ID list, shows the stored
 * lines in the spin boxes and then clicks the stored source and job-complete buttons, so their
 * slots set both the fields and the visible controls. The list is rebuilt whenever the scene
 * reports a change in the size of its data container, and after each move. A file chosen in the
 * resource manager goes to fileSelected, which either takes the cached table or reads the file;
 * showLoadedFile then resets the line ranges.
 */
#include "externdatamanagewidget.h"
#include "ui_externdatamanagewidget.h"

#include "externfilecache.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "itemtypes.h"
#include "resourcemanage.h"
#include "styledbackground.h"

#include <QGraphicsItem>
#include <QHeaderView>
#include <QMessageBox>
#include <QScroller>
#include <QStandardItemModel>

ExternDataManageWidget::ExternDataManageWidget(GraphicsScene *scene, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ExternDataManageWidget)
    , m_scene(scene)
    , m_model(new QStandardItemModel(this))
{
    // setupUi also connects every on_<object>_<signal> slot by name, so the clicks and setValue
    // calls further down already reach those slots.
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->scrollAreaWidgetContents->setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(11, 224, 80);}"));

    ui->tableView->setModel(m_model);
    ui->tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One stretched column with whole-row selection: a row number is the ID's index in
    // externItemIDs, which rowClicked and the move buttons rely on.
    ui->tableView->horizontalHeader()->hide();
    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Filled before the connection, so the first fill never comes from the signal.
    refreshExternItemList();
    if (m_scene)
        connect(m_scene, &GraphicsScene::externDataContainerSizeChanged, this,
            &ExternDataManageWidget::refreshExternItemList);
    connect(ui->tableView, &QTableView::clicked, this, &ExternDataManageWidget::rowClicked);

    // Each box shows its line clamped to its range, and what it shows is written back through its slot.
    if (m_scene) {
        const ExternDataManage &data = m_scene->m_datamanage;
        // A table longer than the boxes go raises them, as reading it here would have.
        const int rows = data.rowCount();
        if (rows > ui->currentLineSpinBox->maximum())
            ui->currentLineSpinBox->setMaximum(rows);
        if (rows > ui->endLineSpinBox->maximum())
            ui->endLineSpinBox->setMaximum(rows);
        // The box shows a 0-based stored line plus one, clamped in 64 bits so a line of INT_MAX
        // cannot overflow. For example, with a range of 1 to 10 a stored line of -1 gives 0, which
        // is clamped to 1; the slot then stores 0.
        const auto showLine = [this](QSpinBox *box, const int &line, void (ExternDataManageWidget::*slot)(int)) {
            const int value = int(qBound(qint64(box->minimum()), qint64(line) + 1, qint64(box->maximum())));
            box->setValue(value);
            // line is the scene's own member, read again here: a box that already showed the clamped value has not
            // run its slot, which would have stored it.
            if (line != value - 1)
                (this->*slot)(value);
        };
        showLine(
            ui->currentLineSpinBox, data.m_currentLine, &ExternDataManageWidget::on_currentLineSpinBox_valueChanged);
        showLine(ui->startLineSpinBox, data.m_startLine, &ExternDataManageWidget::on_startLineSpinBox_valueChanged);
        showLine(ui->endLineSpinBox, data.m_endLine, &ExternDataManageWidget::on_endLineSpinBox_valueChanged);
        // The box's slot ignores values below 1, so writing the shared size back here never lowers
        // it.
        ui->bufferSizeSpinBox->setValue(m_serialDataBufferSize);
        // Any nonzero stored type is written back as 1 by the repeat slot.
        if (data.m_jobCompleteType != 0)
            ui->repeatBtn->click();
        else
            ui->stopPrintBtn->click();
    }

    // These file-only controls stay hidden only when the stored source is neither 1 nor 2; a click
    // below shows them again through showFileControls.
    ui->loadFileBtn->hide();
    ui->label->hide();
    ui->currentLineSpinBox->hide();
    // Without a scene neither source button is clicked, and the controls keep the visibility that
    // the form and the lines above give them.
    const int mode = m_scene ? m_scene->m_datamanage.m_externMode : 0;
    if (mode == 1)
        ui->udiskBtn->click();
    else if (mode == 2)
        ui->serialportBtn->click();

    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, a drag is the only way to scroll.
    QScroller::grabGesture(ui->scrollArea, QScroller::LeftMouseButtonGesture);
    const QSize iconSize(32, 32);
    ui->moveUpBtn->setIcon(QIcon(QStringLiteral(":/image/up.png")));
    ui->moveUpBtn->setIconSize(iconSize);
    ui->moveDownBtn->setIcon(QIcon(QStringLiteral(":/image/down.png")));
    ui->moveDownBtn->setIconSize(iconSize);
}

ExternDataManageWidget::~ExternDataManageWidget()
{
    delete ui;
}

void ExternDataManageWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void ExternDataManageWidget::refreshExternItemList()
{
    // This drops every row and the current index with them, so after a rebuild no row is current.
    m_model->clear();
    if (!m_scene)
        return;
    const QStringList ids = m_scene->m_datamanage.externItemIDs();
    // Each row goes in whole: a cell set on its own is a change, and the view goes through all its rows for each.
    for (const QString &id : ids) {
        auto *item = new QStandardItem(id);
        item->setTextAlignment(Qt::AlignCenter);
        m_model->appendRow(item);
    }
}

// These are the scene items whose DataKeyIsExtern data is true, in the order that the scene's
// items() returns them.
QList<QGraphicsItem *> ExternDataManageWidget::boundItems() const
{
    QList<QGraphicsItem *> bound;
    if (!m_scene)
        return bound;
    const QList<QGraphicsItem *> all = m_scene->items();
    for (QGraphicsItem *item : all) {
        if (item->data(DataKeyIsExtern).toBool())
            bound << item;
    }
    return bound;
}

void ExternDataManageWidget::rowClicked(const QModelIndex &index)
{
    if (!m_scene || !ui->tableView->currentIndex().isValid())
        return;
    // The row is looked up in a fresh ID list. The selection is cleared first, so that only the
    // items with this ID end up selected, however many of them there are.
    const QString id = m_scene->m_datamanage.externItemIDs().value(index.row());
    m_scene->clearSelection();
    const QList<QGraphicsItem *> bound = boundItems();
    for (QGraphicsItem *item : bound) {
        if (item->data(DataKeyItemID).toString() == id)
            item->setSelected(true);
    }
}

void ExternDataManageWidget::on_closeBtn_clicked()
{
    close();
}

void ExternDataManageWidget::on_moveUpBtn_clicked()
{
    const QModelIndex current = ui->tableView->currentIndex();
    if (!m_scene || !current.isValid())
        return;
    m_scene->m_datamanage.moveExternItemUp(current.row());
    // The scene reloads its current line after the reorder. The rebuild then leaves no current
    // row, so a further move needs the row to be clicked again.
    m_scene->loadExternLine();
    refreshExternItemList();
}

void ExternDataManageWidget::on_moveDownBtn_clicked()
{
    const QModelIndex current = ui->tableView->currentIndex();
    if (!m_scene || !current.isValid())
        return;
    m_scene->m_datamanage.moveExternItemDown(current.row());
    m_scene->loadExternLine();
    refreshExternItemList();
}

// The File source shows the file, line and job-complete controls and hides the buffer controls;
// Serialport does the reverse.
void ExternDataManageWidget::showFileControls(bool file)
{
    for (QWidget *widget : { static_cast<QWidget *>(ui->loadFileBtn), static_cast<QWidget *>(ui->startLineLabel),
             static_cast<QWidget *>(ui->startLineSpinBox), static_cast<QWidget *>(ui->endLineLabel),
             static_cast<QWidget *>(ui->endLineSpinBox), static_cast<QWidget *>(ui->label),
             static_cast<QWidget *>(ui->currentLineSpinBox), static_cast<QWidget *>(ui->jobCompleteLabel),
             static_cast<QWidget *>(ui->jobCompleteWidget) })
        widget->setVisible(file);
    for (QWidget *widget : { static_cast<QWidget *>(ui->clearBufferBtn), static_cast<QWidget *>(ui->bufferSizeLabel),
             static_cast<QWidget *>(ui->bufferSizeSpinBox) })
        widget->setVisible(!file);
}

void ExternDataManageWidget::on_udiskBtn_clicked()
{
    // Source 1 is the udisk/file source and 2 the serial port, matching the constructor's check.
    if (m_scene)
        m_scene->m_datamanage.m_externMode = 1;
    showFileControls(true);
}

void ExternDataManageWidget::on_serialportBtn_clicked()
{
    if (m_scene)
        m_scene->m_datamanage.m_externMode = 2;
    showFileControls(false);
}

void ExternDataManageWidget::on_stopPrintBtn_clicked()
{
    if (m_scene)
        m_scene->m_datamanage.m_jobCompleteType = 0;
}

void ExternDataManageWidget::on_repeatBtn_clicked()
{
    if (m_scene)
        m_scene->m_datamanage.m_jobCompleteType = 1;
}

void ExternDataManageWidget::on_startLineSpinBox_valueChanged(int value)
{
    // The boxes count from 1 and the stored lines from 0: a box showing 5 stores 4.
    if (m_scene)
        m_scene->m_datamanage.m_startLine = value - 1;
}

void ExternDataManageWidget::on_endLineSpinBox_valueChanged(int value)
{
    if (m_scene)
        m_scene->m_datamanage.m_endLine = value - 1;
}

void ExternDataManageWidget::on_currentLineSpinBox_valueChanged(int value)
{
    if (!m_scene)
        return;
    // The items are reloaded so that the label shows the new current line straight away.
    m_scene->m_datamanage.setCurrentLine(value - 1);
    m_scene->loadExternLine();
}

void ExternDataManageWidget::on_clearBufferBtn_clicked()
{
    // The editor's copy goes too, and the rows kept for the next load of a serial-port label: saving or reloading
    // the label would otherwise hand the cleared rows back to the printed one.
    if (m_scene)
        m_scene->m_datamanage.clearBuffer();
    serialExternTable.clear();
    emit clearBuffer();
}

void ExternDataManageWidget::on_bufferSizeSpinBox_valueChanged(int value)
{
    // Zero is ignored, so the shared size keeps its last positive value.
    if (value > 0)
        m_serialDataBufferSize = value;
}

void ExternDataManageWidget::on_loadFileBtn_clicked()
{
    // It is parented to the top window rather than to the panel, so that it can cover the whole
    // window.
    auto *files = new ResourceManage(window());
    files->setMode(DataFiles);
    files->show();
    connect(files, &ResourceManage::selectFile, this, &ExternDataManageWidget::fileSelected);
    // It lies over the whole window; should the panel go first all the same, it goes with the panel.
    connect(this, &QObject::destroyed, files, &QWidget::close);
}

void ExternDataManageWidget::fileSelected(const QString &path)
{
    if (!m_scene)
        return;
    // A cached path asks first. Yes reads the file from disk again, while No (or closing the box)
    // installs the cached table without reading.
    if (externFileCacheContains(path)) {
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        QMessageBox box(QMessageBox::Information, QStringLiteral("tip"),
            tr("Find the %1 cache file,would you want to reload?").arg(name), QMessageBox::Yes | QMessageBox::No);
        box.setTextFormat(Qt::PlainText); // the name as written, never read as markup
        // With no default button, Enter alone chooses neither answer.
        box.setDefaultButton(QMessageBox::NoButton);
        const int answer = box.exec();
        // exec() runs its own event loop, during which the scene can be deleted.
        if (!m_scene)
            return;
        if (answer != QMessageBox::Yes) {
            ExternDataManage &data = m_scene->m_datamanage;
            const QVector<QStringList> table = externFileCacheValue(path);
            GraphicsView::showColumnCountMessage(table.size(), data.externItemIDs().size());
            data.m_datalist = table;
            data.m_fileName = path;
            // The line count follows the installed table, and showLoadedFile sizes the boxes from
            // it.
            data.m_lineCount = data.rowCount();
            showLoadedFile();
            return;
        }
    }
    // The read runs the progress dialog's event loop, which can close and delete this panel, so
    // the line ranges are only touched if it still exists.
    QPointer<ExternDataManageWidget> self(this);
    if (loadExternFile(path) && self)
        showLoadedFile();
}

bool ExternDataManageWidget::loadExternFile(const QString &path)
{
    // False without a scene or on any result other than ReadSuccess.
    return m_scene && GraphicsView::readExternFile(m_scene, path) == ReadSuccess;
}

void ExternDataManageWidget::showLoadedFile()
{
    if (!m_scene)
        return;
    const ExternDataManage &data = m_scene->m_datamanage;
    m_scene->loadExternLine();
    // A file without rows takes both boxes down to 0; a file with rows gives them back their first line.
    const int rows = data.m_lineCount;
    // For example, 250 rows give both boxes the range 1 to 250, and the end box set to 250 stores
    // 249. With 0 rows both ranges become 0 to 0, and the end line stored is -1. The start box is
    // left as it was.
    ui->endLineSpinBox->setRange(qMin(1, rows), rows);
    ui->currentLineSpinBox->setRange(qMin(1, rows), rows);
    ui->endLineSpinBox->setValue(rows);
}
