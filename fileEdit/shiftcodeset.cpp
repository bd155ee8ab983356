/*
 * Edits the shift list of one shift-code item through a two-column table and two fields.
 * refreshTable rebuilds the model from the item's shifts; clicking a row copies that shift into
 * the code and time fields and records it as m_shownRow, and later edits of the fields write into
 * that shift only. m_showingShift keeps the copying itself from writing back, and each refresh
 * resets m_shownRow to -1 so that no field edit lands in a shift that moved or went.
 */
#include "shiftcodeset.h"
#include "ui_shiftcodeset.h"

#include "graphicsshiftcodeitem.h"
#include "inputcontext.h"
#include "shellresources.h"

#include <QStandardItemModel>

namespace {

// Unchecked cast: m_item is only ever null or an item whose type() is ShiftCodeItemType.
GraphicsShiftCodeItem *shiftItem(QGraphicsItem *item)
{
    return static_cast<GraphicsShiftCodeItem *>(item);
}

QStandardItem *centredCell(const QString &text)
{
    // The model takes the cell once appendRow adds it.
    auto *cell = new QStandardItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

ShiftCodeSet::ShiftCodeSet(QGraphicsItem *item, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ShiftCodeSet)
    , m_model(new QStandardItemModel)
{
    ui->setupUi(this);
    if (item && item->type() == ShiftCodeItemType)
        m_item = item;
    // m_model has no parent; the destructor deletes it after the form.
    ui->tableView->setModel(m_model);
    ui->tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->tableView->verticalHeader()->hide();
    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->tableView, &QAbstractItemView::clicked, this, &ShiftCodeSet::showClickedShift);
    connect(ui->lineEdit, &QLineEdit::textChanged, this, &ShiftCodeSet::writeCode);
    connect(ui->timeEdit, &QDateTimeEdit::timeChanged, this, &ShiftCodeSet::writeStartTime);
    refreshTable();
    ui->addToolButton->setIcon(resourceIcon(QStringLiteral(":/image/shift_add.png")));
    ui->deleteToolButton->setIcon(resourceIcon(QStringLiteral(":/image/shift_delete.png")));
    ui->refreshToolButton->setIcon(resourceIcon(QStringLiteral(":/image/shift_refresh.png")));
}

ShiftCodeSet::~ShiftCodeSet()
{
    delete ui;
    delete m_model;
}

void ShiftCodeSet::setItem(QGraphicsItem *item)
{
    // A composition in the code field ends with the shift it was typed for, here and wherever the field is about
    // to show another shift: kept, it would come out in that one.
    InputContext::instance()->endCompositionIn(ui->lineEdit);
    if (!item) {
        m_item = nullptr;
        return;
    }
    m_item = item->type() == ShiftCodeItemType ? item : nullptr;
    refreshTable();
}

void ShiftCodeSet::refreshTable()
{
    InputContext::instance()->endCompositionIn(ui->lineEdit);
    m_shownRow = -1;
    // clear() also drops the header labels, so they are set again on each rebuild.
    m_model->clear();
    m_model->setHorizontalHeaderLabels({ tr("Code"), tr("Time") });
    if (!m_item)
        return;
    GraphicsShiftCodeItem *shift = shiftItem(m_item);
    const QVector<ShiftEntry> &shifts = shift->shifts();
    // Whole rows: a cell set on its own tells the view its layout changed, and the view goes over all its rows.
    for (const ShiftEntry &entry : shifts)
        m_model->appendRow({ centredCell(entry.code), centredCell(entry.startTime.toString(QStringLiteral("HH:mm"))) });
    shift->refreshShiftText();
}

bool ShiftCodeSet::hasCurrentRow() const
{
    return ui->tableView->currentIndex().isValid();
}

void ShiftCodeSet::showClickedShift(const QModelIndex &index)
{
    if (!m_item || !hasCurrentRow())
        return;
    const QVector<ShiftEntry> &shifts = shiftItem(m_item)->shifts();
    // Also keeps out a click on a row the shift list no longer has.
    if (index.row() < 0 || index.row() >= shifts.size())
        return;
    InputContext::instance()->endCompositionIn(ui->lineEdit);
    // Filling the fields writes nothing back: the content field cuts a code longer than it takes, and the shift
    // keeps its code until the operator edits the field.
    const ShiftEntry entry = shifts.at(index.row());
    m_showingShift = true;
    ui->lineEdit->setText(entry.code);
    ui->timeEdit->setTime(entry.startTime);
    m_showingShift = false;
    // From here on, edits of the fields go to this row.
    m_shownRow = index.row();
}

void ShiftCodeSet::writeCode(const QString &code)
{
    if (!m_item || m_showingShift || m_shownRow < 0)
        return;
    QVector<ShiftEntry> &shifts = shiftItem(m_item)->shifts();
    // The row is checked against the list again, as the write goes straight into the item's
    // vector.
    if (m_shownRow < shifts.size())
        shifts[m_shownRow].code = code;
}

void ShiftCodeSet::writeStartTime(const QTime &time)
{
    if (!m_item || m_showingShift || m_shownRow < 0)
        return;
    QVector<ShiftEntry> &shifts = shiftItem(m_item)->shifts();
    if (m_shownRow < shifts.size())
        shifts[m_shownRow].startTime = time;
}

void ShiftCodeSet::on_addToolButton_clicked()
{
    if (!m_item)
        return;
    // A new shift starts as code "A" at 00:00.
    shiftItem(m_item)->addShift(QStringLiteral("A"), QTime(0, 0));
    refreshTable();
    const int rows = m_model->rowCount();
    if (rows > 0) {
        // The last row is chosen and clicked by code, so the fields show it and edits go to it.
        ui->tableView->selectRow(rows - 1);
        emit ui->tableView->clicked(m_model->index(rows - 1, 1));
    }
}

void ShiftCodeSet::on_deleteToolButton_clicked()
{
    if (!m_item)
        return;
    InputContext::instance()->endCompositionIn(ui->lineEdit);
    QVector<ShiftEntry> &shifts = shiftItem(m_item)->shifts();
    if (shifts.isEmpty())
        return;
    // With no current index the row is -1; hasCurrentRow below keeps it from being removed.
    const int row = ui->tableView->currentIndex().row();
    if (hasCurrentRow() && row < shifts.size())
        shifts.remove(row);
    // The rebuild resets m_shownRow, so the fields stop writing into rows that moved up.
    refreshTable();
}

void ShiftCodeSet::on_refreshToolButton_clicked()
{
    refreshTable();
}
