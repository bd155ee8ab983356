/*
 * Binds the form to one serial-number item: refreshFromItem copies the item's fields into the
 * controls, and each control's slot writes its value straight back, doing nothing while no item is
 * held. Changes of base, digits, fill character and separator then rebuild the item's text and
 * print-head mask through refreshItemText.
 */
#include "serialnumsetwidget.h"
#include "ui_serialnumsetwidget.h"

#include "forceddelivery.h"
#include "graphicsserialnumberitem.h"
#include "inputcontext.h"

#include <QListView>
#include <QSignalBlocker>

namespace {

// Unchecked cast: every caller passes m_item, which is only ever null or an item whose type() is
// SerialNumberItemType.
GraphicsSerialNumberItem *snItem(QGraphicsItem *item)
{
    return static_cast<GraphicsSerialNumberItem *>(item);
}

} // namespace

SerialNumSetWidget::SerialNumSetWidget(QGraphicsItem *item, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SerialNumSetWidget)
{
    ui->setupUi(this);
    if (item && item->type() == SerialNumberItemType)
        m_item = item;
    ui->counterIDcomboBox->setView(new QListView(ui->counterIDcomboBox));
    {
        // Filling writes nothing into the item.
        const QSignalBlocker blocker(ui->counterIDcomboBox);
        // The item data 1 to 4 is the counter number that refreshFromItem looks up and the combo
        // box slot stores.
        ui->counterIDcomboBox->addItem(tr("Counter1"), 1);
        ui->counterIDcomboBox->addItem(tr("Counter2"), 2);
        ui->counterIDcomboBox->addItem(tr("Counter3"), 3);
        ui->counterIDcomboBox->addItem(tr("Counter4"), 4);
    }
    refreshFromItem();
}

SerialNumSetWidget::~SerialNumSetWidget()
{
    delete ui;
}

void SerialNumSetWidget::setItem(QGraphicsItem *item)
{
    // A composition in the fill character field ends with the item it was typed for.
    InputContext::instance()->endCompositionIn(ui->preCharLineEdit);
    if (!item) {
        m_item = nullptr;
        return;
    }
    m_item = item->type() == SerialNumberItemType ? item : nullptr;
    refreshFromItem();
}

void SerialNumSetWidget::refreshFromItem()
{
    if (!m_item)
        return;
    GraphicsSerialNumberItem *sn = snItem(m_item);
    // A counter number outside 1 to 4 finds no entry (-1) and leaves the box with no current item.
    ui->counterIDcomboBox->setCurrentIndex(ui->counterIDcomboBox->findData(int(sn->m_counterId), Qt::UserRole));
    // Bases 0, 1 and 2 check the base 10, 16 and 34 buttons; any other value leaves the buttons as
    // they were.
    switch (sn->m_numberBase) {
    case 0:
        ui->base10Btn->setChecked(true);
        break;
    case 1:
        ui->base16Btn->setChecked(true);
        break;
    case 2:
        ui->base34Btn->setChecked(true);
        break;
    default:
        break;
    }
    ui->digitsSpinBox->setValue(sn->m_digits);
    // A null fill character, the form an empty field is stored in, shows as an empty field.
    ui->preCharLineEdit->setText(sn->m_prefixChar.isNull() ? QString() : QString(sn->m_prefixChar));
    setCheckedForced(ui->separatorCheckBox, sn->m_needSeparator);
}

// Callers check m_item first; rebuilds the item's text, then its print-head mask.
void SerialNumSetWidget::refreshItemText()
{
    GraphicsSerialNumberItem *sn = snItem(m_item);
    sn->refreshItemText();
    sn->updatePrintHeadMask();
}

// Index -1 comes when the box is emptied and writes nothing.
void SerialNumSetWidget::on_counterIDcomboBox_currentIndexChanged(int index)
{
    // The item keeps showing the counter it is bound to; the new number binds it when the label is next loaded.
    if (m_item && index >= 0)
        snItem(m_item)->m_counterId = char(ui->counterIDcomboBox->itemData(index).toInt());
}

void SerialNumSetWidget::setNumberBase(int base)
{
    if (!m_item)
        return;
    snItem(m_item)->m_numberBase = base;
    refreshItemText();
}

void SerialNumSetWidget::on_base10Btn_clicked()
{
    setNumberBase(0);
}

void SerialNumSetWidget::on_base16Btn_clicked()
{
    setNumberBase(1);
}

void SerialNumSetWidget::on_base34Btn_clicked()
{
    setNumberBase(2);
}

void SerialNumSetWidget::on_digitsSpinBox_valueChanged(int value)
{
    if (!m_item)
        return;
    snItem(m_item)->m_digits = qint8(value);
    refreshItemText();
}

void SerialNumSetWidget::on_preCharLineEdit_textChanged(const QString &text)
{
    if (!m_item)
        return;
    // Only the first character is kept: typing "AB" stores 'A', and an empty field stores
    // QChar(0).
    snItem(m_item)->m_prefixChar = text.isEmpty() ? QChar(0) : text.at(0);
    refreshItemText();
}

void SerialNumSetWidget::on_separatorCheckBox_stateChanged(int state)
{
    // A partial state carries no yes or no, so it leaves the item unchanged.
    if (!m_item || state == Qt::PartiallyChecked)
        return;
    snItem(m_item)->m_needSeparator = state == Qt::Checked;
    refreshItemText();
}
