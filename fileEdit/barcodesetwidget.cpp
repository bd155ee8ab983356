/*
 * Keeps a barcode item and this form in step in both directions. refreshFromItem copies the item's
 * encoder settings into the widgets, and each slot writes one widget's value back into the item
 * and usually repaints it. Every slot does nothing while m_item is null, so a panel without a
 * barcode ignores its widgets. Choosing a type first adjusts the Data Matrix size and the GS1
 * mode, then refreshes the whole form so the visible rows match the new type. The inner-data table
 * has one row per ID stored in the item, and the chooser below it lists the IDs of the scene's
 * text-like items.
 */
#include "barcodesetwidget.h"
#include "ui_barcodesetwidget.h"

#include "barcodeitem.h"
#include "forceddelivery.h"
#include "inputcontext.h"
#include "mytexteditor.h"
#include "shellresources.h"

#include <QGraphicsScene>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

using Zint::QZint;

// These four kinds are the only ones whose IDs the chooser offers as inner-data sources.
bool isTextKind(int type)
{
    return type == TextItemType || type == TimeItemType || type == SerialNumberItemType || type == ShiftCodeItemType;
}

// GS1-128, or QR Code and Data Matrix with GS1 input.
bool hasGs1Data(const QZint &zint)
{
    // GS1-128 always counts as GS1; QR Code and Data Matrix count only while their input mode has
    // the GS1 flag.
    const int symbology = zint.symbol();
    return symbology == QZint::Gs1_128
        || ((symbology == QZint::QrCode || symbology == QZint::DataMatrix) && (zint.inputMode() & QZint::Gs1Input));
}

} // namespace

BarcodeSetWidget::BarcodeSetWidget(QGraphicsItem *item, QGraphicsScene *scene, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::BarcodeSetWidget)
    , m_scene(scene)
{
    ui->setupUi(this);
    // Any other kind leaves m_item null, so refreshFromItem returns at once and every slot ignores
    // its widget.
    if (item && item->type() == BarcodeItemType)
        m_item = item;
    {
        // Filling writes nothing into the item.
        const QSignalBlocker typeBlocker(ui->typeComboBox);
        const QSignalBlocker sizeBlocker(ui->barSizeCombobox);
        // Adding the first entry makes index 0 current; unblocked, the type slot would set the
        // item to EAN14 and drop a Data Matrix size.
        fillChoiceLists();
    }
    ui->moveUpBtn->setIcon(resourceIcon(QStringLiteral(":/image/up.png")));
    ui->moveDownBtn->setIcon(resourceIcon(QStringLiteral(":/image/down.png")));
    ui->refreshBtn->setIcon(resourceIcon(QStringLiteral(":/image/refresh.png")));
    ui->addInnerItemBtn->setIcon(resourceIcon(QStringLiteral(":/image/plus.png")));
    // The model has no parent and is deleted in the destructor. It must exist before the next two
    // calls, because both reach refreshInnerDataList, which clears it.
    m_model = new QStandardItemModel;
    setupInnerDataTable();
    refreshFromItem();
    // No size choice for QR Code: the row stays hidden.
    ui->qrcodeSizeLabel->hide();
    ui->qrcodeSizecomboBox->hide();
}

BarcodeSetWidget::~BarcodeSetWidget()
{
    delete ui;
    delete m_model;
}

BarcodeItem *BarcodeSetWidget::barcode() const
{
    return static_cast<BarcodeItem *>(m_item);
}

void BarcodeSetWidget::fillChoiceLists()
{
    const struct
    {
        const char *text;
        int symbology;
    } types[] = { { "EAN14", QZint::Ean14 }, { "EAN13", QZint::Ean13 }, { "QR Code (ISO 18004)", QZint::QrCode },
        { "Data Matrix (ISO 16022)", QZint::DataMatrix }, { "Code_39", QZint::Code39 }, { "Code_93", QZint::Code93 },
        { "UPC-A", QZint::UpcA }, { "UPC-E", QZint::UpcE }, { "Code_128", QZint::Code128 }, { "ITF14", QZint::Itf14 },
        { "PDF417", QZint::Pdf417 } };
    // Each entry's data is its symbology, which refreshFromItem finds with findData and the type
    // slot reads back; for example, EAN13 is entry 1.
    for (const auto &type : types)
        ui->typeComboBox->addItem(QLatin1String(type.text), type.symbology);
    ui->typeComboBox->setView(new QListView(ui->typeComboBox));

    // The index is Data Matrix's size option: 0 automatic, 1 (10 x 10) to 12 (40 x 40).
    ui->barSizeCombobox->addItems({ QStringLiteral("Auto"), QStringLiteral("10 x 10"), QStringLiteral("12 x 12"),
        QStringLiteral("14 x 14"), QStringLiteral("16 x 16"), QStringLiteral("18 x 18"), QStringLiteral("20 x 20"),
        QStringLiteral("22 x 22"), QStringLiteral("24 x 24"), QStringLiteral("26 x 26"), QStringLiteral("32 x 32"),
        QStringLiteral("36 x 36"), QStringLiteral("40 x 40") });
    ui->barSizeCombobox->setView(new QListView(ui->barSizeCombobox));

    // This row stays hidden and its slot writes nothing, so these entries never reach the item.
    ui->qrcodeSizecomboBox->addItem(QStringLiteral("21x21"), 0);
    ui->qrcodeSizecomboBox->addItem(QStringLiteral("25x25"), 1);
    ui->qrcodeSizecomboBox->addItem(QStringLiteral("29x29"), 2);
    ui->qrcodeSizecomboBox->setView(new QListView(ui->qrcodeSizecomboBox));
}

void BarcodeSetWidget::setupInnerDataTable()
{
    ui->tableView->setModel(m_model);
    ui->tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->tableView->horizontalHeader()->hide();
    // The one column is stretched to the full width, and a selection takes a whole row.
    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    refreshInnerDataList();
}

void BarcodeSetWidget::setItem(QGraphicsItem *item)
{
    // A composition in the content field ends with the item it was typed for.
    InputContext::instance()->endCompositionIn(ui->contentLineEdit);
    if (!item) {
        m_item = nullptr;
        return;
    }
    // For another kind, m_item becomes null and the form keeps showing the previous item's values.
    m_item = item->type() == BarcodeItemType ? item : nullptr;
    refreshFromItem();
}

void BarcodeSetWidget::refreshFromItem()
{
    if (!m_item)
        return;
    BarcodeItem *item = barcode();
    // Widgets set from code run their slots when the shown value changes; the slots write the same value back.
    setCheckedForced(ui->hideTextCheckBox, item->zint().showText());
    // Hidden for every type here; it is shown again below only for Data Matrix.
    ui->barSizeLabel->hide();
    ui->barSizeCombobox->hide();

    const int symbology = item->zint().symbol();
    // GS1-128 is shown as Code 128; a change runs the type change, which refreshes once more.
    const int shownType = symbology == QZint::Gs1_128 ? int(QZint::Code128) : symbology;
    // A symbology missing from the list gives -1, which empties the combo box; the type slot
    // ignores index -1. GS1-128 is looked up as Code 128, which is entry 8.
    const int typeIndex = ui->typeComboBox->findData(shownType);
    if (typeIndex != ui->typeComboBox->currentIndex())
        ui->typeComboBox->setCurrentIndex(typeIndex);

    ui->contentLineEdit->setText(item->zint().text());
    ui->heightSpinBox->setValue(int(item->zint().height()));
    // The box shows the scale in tenths: a scale of 0.5 shows as 5.
    ui->ScaleSpinBox->setValue(int(item->zint().scale() * 10.0f));
    ui->intervalBetweenTextAndBarcodeSpinspinBox->setValue(item->zint().textInterval());
    // Any other text position leaves both radio buttons as they were.
    if (item->zint().textPosition() == QZint::TextRight)
        ui->RightPosBtn->setChecked(true);
    else if (item->zint().textPosition() == QZint::TextBelow)
        ui->DownPsoBtn->setChecked(true);

    const int current = item->zint().symbol();
    // The data mode row is shown only for the four types that can carry GS1 data.
    const bool dataMode = current == QZint::Gs1_128 || current == QZint::Code128 || current == QZint::DataMatrix
        || current == QZint::QrCode;
    ui->dataModeLabel->setVisible(dataMode);
    ui->dataModeWidget->setVisible(dataMode);
    ui->qrcodeSizeLabel->hide();
    ui->qrcodeSizecomboBox->hide();
    if (current == QZint::DataMatrix) {
        ui->barSizeLabel->show();
        ui->barSizeCombobox->show();
        const int size = item->barSize();
        // A stored size outside the list, such as 13, shows a blank choice (-1), which the size
        // slot ignores.
        ui->barSizeCombobox->setCurrentIndex(size >= 0 && size < ui->barSizeCombobox->count() ? size : -1);
    }
    // hasGs1Data already returns false for plain Code 128, so that type always shows Standard. A
    // GS1-128 item shown as Code_128 shows GS1.
    if (current != QZint::Code128 && hasGs1Data(item->zint()))
        ui->GS1Btn->setChecked(true);
    else
        ui->standardBtn->setChecked(true);
    ui->hideTextCheckBox->setChecked(item->zint().showText());
    setCheckedForced(ui->externDataCheckBox, item->data(DataKeyIsExtern).toBool());
    setCheckedForced(ui->innerDataCheckBox, item->m_isInnerData);
    refreshInnerDataList();
}

void BarcodeSetWidget::refreshInnerDataList()
{
    // clear() also drops the column count, so the count is set again before any rows are added.
    m_model->clear();
    if (m_item) {
        // Row n is the item's nth ID, and the move and delete buttons pass the table's row to the
        // item as that index.
        const QStringList ids = barcode()->m_innerDataItemIDs;
        m_model->setColumnCount(1);
        // Each row goes in whole: a cell set on its own is a change, and the view goes through all its rows for each.
        for (const QString &id : ids) {
            QList<QStandardItem *> row; // an empty ID names no item: its row stays without a cell
            if (!id.isEmpty()) {
                auto *cell = new QStandardItem(id);
                cell->setTextAlignment(Qt::AlignCenter);
                row << cell;
            }
            m_model->appendRow(row);
        }
    }

    // The choice is restored by its text after the refill; if no scene item has that ID any more,
    // the first entry stays current.
    const QString chosen = ui->innerItemCombobox->currentText();
    ui->innerItemCombobox->clear();
    if (m_scene) {
        const QList<QGraphicsItem *> all = m_scene->items();
        for (QGraphicsItem *item : all) {
            if (isTextKind(item->type()))
                ui->innerItemCombobox->addItem(item->data(DataKeyItemID).toString());
        }
    }
    if (!chosen.isEmpty()) {
        const int index = ui->innerItemCombobox->findText(chosen);
        if (index >= 0)
            ui->innerItemCombobox->setCurrentIndex(index);
    }
}

void BarcodeSetWidget::repaintItem()
{
    // A null rectangle repaints the item's whole bounding area. Callers check m_item first,
    // because this call does not.
    m_item->update(QRectF());
}

void BarcodeSetWidget::applyTextGroupRule()
{
    // QR Code and Data Matrix draw the text themselves, at this interval and position.
    const int symbology = barcode()->zint().symbol();
    // Neither condition alone shows the group: showing text on a Code 128 item keeps it hidden.
    ui->showTextSetWidget->setVisible(
        barcode()->zint().showText() && (symbology == QZint::QrCode || symbology == QZint::DataMatrix));
}

void BarcodeSetWidget::on_contentLineEdit_textChanged(const QString &text)
{
    if (!m_item)
        return;
    // As typed: the item keeps GS1 identifiers in brackets and encodes standard data as shown.
    barcode()->setBarContent(text);
    repaintItem();
}

void BarcodeSetWidget::on_heightSpinBox_valueChanged(int value)
{
    if (!m_item)
        return;
    barcode()->setBarHeight(value);
    repaintItem();
}

void BarcodeSetWidget::on_ScaleSpinBox_valueChanged(int value)
{
    // No repaint is requested here, unlike the height and content slots.
    if (m_item)
        barcode()->setBarScale(value);
}

void BarcodeSetWidget::on_typeComboBox_currentIndexChanged(int index)
{
    // Index -1 comes from refreshFromItem when a symbology has no entry, and nothing is written
    // for it.
    if (!m_item || index < 0)
        return;
    BarcodeItem *item = barcode();
    const int chosen = ui->typeComboBox->itemData(index).toInt();
    // The size list is Data Matrix's own: QR Code reads the option as its version and PDF417 as its columns, which
    // this panel never offers (a version too small for the content is an error). Leaving Data Matrix drops it.
    if (item->zint().symbol() == QZint::DataMatrix && chosen != QZint::DataMatrix && item->barSize() != 0)
        item->setBarSize(0);
    // A GS1-128 item shown as "Code_128" stays GS1-128.
    if (!(item->zint().symbol() == QZint::Gs1_128 && chosen == QZint::Code128))
        item->setBarMode(chosen);
    // Only GS1-128 and QR Code or Data Matrix already in GS1 input keep GS1 data.
    const int symbology = item->zint().symbol();
    const bool gs1Capable = symbology == QZint::Gs1_128 || symbology == QZint::QrCode || symbology == QZint::DataMatrix;
    // Example: Code 39 and a QR Code without the GS1 flag are both set to standard mode, while a
    // QR Code that already has the flag keeps it.
    if (!gs1Capable || (symbology != QZint::Gs1_128 && !(item->zint().inputMode() & QZint::Gs1Input)))
        item->setGS1Mode(false);
    repaintItem();
    // Refreshing last makes the size row, the data mode row and the GS1 buttons match the new
    // type.
    refreshFromItem();
}

void BarcodeSetWidget::on_hideTextCheckBox_stateChanged(int state)
{
    // The third state writes nothing, so only a real check or uncheck changes the item.
    if (!m_item || state == Qt::PartiallyChecked)
        return;
    barcode()->setBarTextOn(state == Qt::Checked);
    applyTextGroupRule();
    repaintItem();
}

void BarcodeSetWidget::on_standardBtn_clicked()
{
    if (!m_item)
        return;
    barcode()->setGS1Mode(false);
    repaintItem();
}

void BarcodeSetWidget::on_GS1Btn_clicked()
{
    if (!m_item)
        return;
    barcode()->setGS1Mode(true);
    repaintItem();
}

void BarcodeSetWidget::on_qrcodeSizecomboBox_currentIndexChanged(int index)
{
    // The index is ignored and the item is never changed from this box.
    Q_UNUSED(index)
}

void BarcodeSetWidget::on_textExpandBtn_clicked()
{
    QWidget *host = window();
    auto *editor = new MyTextEditor(ui->contentLineEdit, host);
    // The editor is 600 wide, centred in the window and 20 from its top: in a window 1000 wide it
    // starts at x = 200.
    editor->setGeometry((host->width() - 600) / 2, 20, 600, 250);
    editor->show();
}

void BarcodeSetWidget::on_externDataCheckBox_stateChanged(int state)
{
    if (!m_item)
        return;
    // A partially checked state emits nothing.
    if (state == Qt::Checked)
        emit needExternData(m_item, true);
    else if (state == Qt::Unchecked)
        emit needExternData(m_item, false);
}

void BarcodeSetWidget::on_DownPsoBtn_clicked()
{
    if (m_item)
        barcode()->setBarTextPosition(QZint::TextBelow);
}

void BarcodeSetWidget::on_RightPosBtn_clicked()
{
    if (m_item)
        barcode()->setBarTextPosition(QZint::TextRight);
}

void BarcodeSetWidget::on_intervalBetweenTextAndBarcodeSpinspinBox_valueChanged(int value)
{
    if (m_item)
        barcode()->setBarTextInterval(value);
}

void BarcodeSetWidget::on_barSizeCombobox_currentIndexChanged(int index)
{
    // A size is written only for Data Matrix, and the combo box index is the size option itself.
    if (!m_item || index < 0 || barcode()->zint().symbol() != QZint::DataMatrix)
        return;
    barcode()->setBarSize(index);
    repaintItem();
}

void BarcodeSetWidget::on_innerDataCheckBox_stateChanged(int state)
{
    if (!m_item)
        return;
    if (state == Qt::Checked) {
        // Only the flag is set here; any IDs already stored stay in place.
        barcode()->m_isInnerData = true;
        ui->innerDataItemWidget->show();
    } else if (state == Qt::Unchecked) {
        barcode()->m_isInnerData = false;
        // Unchecking removes every ID, so checking the box again starts with an empty list.
        barcode()->m_innerDataItemIDs.clear();
        ui->innerDataItemWidget->hide();
    }
}

void BarcodeSetWidget::on_moveUpBtn_clicked()
{
    const QModelIndex current = ui->tableView->currentIndex();
    if (!m_item || !current.isValid())
        return;
    // The item moves its own ID list, and the table is then rebuilt from that list rather than
    // moved in place.
    barcode()->moveInnerDataItemUp(current.row());
    refreshInnerDataList();
}

void BarcodeSetWidget::on_moveDownBtn_clicked()
{
    const QModelIndex current = ui->tableView->currentIndex();
    if (!m_item || !current.isValid())
        return;
    barcode()->moveInnerDataItemDown(current.row());
    refreshInnerDataList();
}

void BarcodeSetWidget::on_deleteBtn_clicked()
{
    const QModelIndex current = ui->tableView->currentIndex();
    if (!m_item || !current.isValid())
        return;
    barcode()->removeInnerDataItem(current.row());
    refreshInnerDataList();
}

void BarcodeSetWidget::on_refreshBtn_clicked()
{
    if (m_item)
        refreshInnerDataList();
}

void BarcodeSetWidget::on_addInnerItemBtn_clicked()
{
    if (!m_item)
        return;
    const QString id = ui->innerItemCombobox->currentText();
    // Nothing is added while inner data is off. The same ID can be added more than once, because
    // the list is not checked for duplicates.
    if (barcode()->m_isInnerData && !id.isEmpty())
        barcode()->m_innerDataItemIDs.append(id);
    refreshInnerDataList();
}
