/*
 * Keeps a text item and this form in step. refreshFromItem copies the item's text and extern flag
 * into the fields, and the two slots copy every edit back, so m_item must be chosen before
 * refreshFromItem runs.
 */
#include "textsetwidget.h"
#include "ui_textsetwidget.h"

#include "forceddelivery.h"
#include "graphicstextitem.h"
#include "inputcontext.h"

TextSetWidget::TextSetWidget(QGraphicsItem *item, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TextSetWidget)
{
    ui->setupUi(this);
    // Any other kind of item is ignored: m_item stays null and both slots then do nothing.
    if (item && item->type() == TextItemType)
        m_item = item;
    refreshFromItem();
}

TextSetWidget::~TextSetWidget()
{
    delete ui;
}

void TextSetWidget::setItem(QGraphicsItem *item)
{
    // A composition in the content field ends with the item it was typed for.
    InputContext::instance()->endCompositionIn(ui->textEdit);
    if (!item) {
        m_item = nullptr;
        return;
    }
    m_item = item->type() == TextItemType ? item : nullptr;
    refreshFromItem();
}

void TextSetWidget::refreshFromItem()
{
    if (!m_item)
        return;
    // Setting the text fires on_textEdit_textChanged, which writes the same text back into the
    // item.
    ui->textEdit->setPlainText(static_cast<GraphicsTextItem *>(m_item)->toPlainText());
    setCheckedForced(ui->externDataCheckBox, m_item->data(DataKeyIsExtern).toBool());
}

void TextSetWidget::on_textEdit_textChanged()
{
    if (m_item)
        static_cast<GraphicsTextItem *>(m_item)->setPlainText(ui->textEdit->toPlainText());
}

void TextSetWidget::on_externDataCheckBox_stateChanged(int state)
{
    if (!m_item)
        return;
    // A partially checked state reports nothing.
    if (state == Qt::Checked)
        emit needExternData(m_item, true);
    else if (state == Qt::Unchecked)
        emit needExternData(m_item, false);
}
