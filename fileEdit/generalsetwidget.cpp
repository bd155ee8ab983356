/*
 * Ties the General tab's fields to one graphics item. setItem stores the item, and refreshFromItem
 * copies its position, rotation and, for text-like items, its font and stretch into the fields.
 * Each field's slot writes straight back into the stored item. The font slots act only when
 * textItem finds a text-like type. Filling the fields leaves their signals on, so a refresh can
 * run those slots too.
 */
#include "generalsetwidget.h"
#include "ui_generalsetwidget.h"

#include "edittrace.h"
#include "graphicstextabstract.h"
#include "itemtypes.h"
#include "shellresources.h"

#include <QPixmap>

namespace {

// These four types are treated as GraphicsTextAbstract; textItem's static_cast rests on this list
// alone.
bool isTextKind(int type)
{
    return type == TextItemType || type == TimeItemType || type == SerialNumberItemType || type == ShiftCodeItemType;
}

} // namespace

GeneralSetWidget::GeneralSetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GeneralSetWidget)
{
    ui->setupUi(this);
    ui->horizontalScaleLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/text_width.png")).scaled(35, 35));
    ui->verticalScaleLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/text_height.png")).scaled(35, 33));
    ui->resetScaleBtn->setIcon(resourceIcon(QStringLiteral(":/image/reset.png")));
}

GeneralSetWidget::~GeneralSetWidget()
{
    delete ui;
}

void GeneralSetWidget::setItem(QGraphicsItem *item)
{
    if (!item)
        return;
    m_item = item;
    refreshFromItem();
}

void GeneralSetWidget::clearItem()
{
    m_item = nullptr;
}

GraphicsTextAbstract *GeneralSetWidget::textItem() const
{
    return m_item && isTextKind(m_item->type()) ? static_cast<GraphicsTextAbstract *>(m_item) : nullptr;
}

void GeneralSetWidget::refreshFromItem()
{
    if (!m_item)
        return;
    // The fields are not silenced: a value shown differently (truncated, clamped) goes back into the item.
    ui->itemX->setValue(int(m_item->x()));
    // As with x, a y of 12.7 shows as 12, and it moves the item to 12 only when the box held
    // another value.
    ui->itemY->setValue(int(m_item->y()));
    ui->ItemRotation->setValue(int(m_item->rotation()));
    GraphicsTextAbstract *text = textItem();
    // Non-text items hide the font rows and leave the font fields holding their old values.
    if (!text) {
        setFontRowsVisible(false);
        return;
    }
    setFontRowsVisible(true);
    const QFont font = text->font();
    // A font sized in points reports pixelSize -1, which the box clamps to its minimum.
    ui->fontSizeSpinBox->setValue(font.pixelSize());
    ui->textSpaceSpinBox->setValue(int(font.letterSpacing()));
    // Bold needs a weight above 57, the same threshold the font-combo slot uses.
    ui->boldBtn->setChecked(font.weight() > 57);
    ui->ItalicBtn->setChecked(font.style() != QFont::StyleNormal);
    ui->underLineBtn->setChecked(font.underline());
    // A family missing from the list gives index -1, which clears the selection; the combo slot
    // ignores it.
    ui->fontComboBox->setCurrentIndex(
        ui->fontComboBox->findData(font.family(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->horizontalScaleSpinbox->setValue(text->horizontalScale());
    ui->verticalScaleSpinbox->setValue(text->verticalScale());
}

void GeneralSetWidget::setFontRowsVisible(bool on)
{
    for (QWidget *row : { static_cast<QWidget *>(ui->fontLabel), static_cast<QWidget *>(ui->fontComboBox),
             static_cast<QWidget *>(ui->fontSizeLabel), static_cast<QWidget *>(ui->fontSizeSpinBox),
             static_cast<QWidget *>(ui->textSpaceLabel), static_cast<QWidget *>(ui->textSpaceSpinBox),
             static_cast<QWidget *>(ui->fontBoldWidget) })
        row->setVisible(on);
    // Stretch rows appear only for plain text items, not for time, serial number or shift code
    // items.
    const bool scaleRows = on && m_item && m_item->type() == TextItemType;
    ui->horizontalScaleWidget->setVisible(scaleRows);
    ui->verticalScaleWidget->setVisible(scaleRows);
    ui->resetScaleBtn->setVisible(scaleRows);
}

void GeneralSetWidget::on_itemX_valueChanged(int value)
{
    // While no item is held, for example after clearItem, every field slot changes nothing.
    if (m_item)
        m_item->setX(value);
}

void GeneralSetWidget::on_itemY_valueChanged(int value)
{
    if (m_item)
        m_item->setY(value);
}

void GeneralSetWidget::on_ItemRotation_valueChanged(int value)
{
    if (m_item)
        m_item->setRotation(value);
}

void GeneralSetWidget::on_fontSizeSpinBox_valueChanged(int value)
{
    if (GraphicsTextAbstract *text = textItem())
        text->setFontPixelSize(value);
}

void GeneralSetWidget::on_textSpaceSpinBox_valueChanged(int value)
{
    if (GraphicsTextAbstract *text = textItem())
        text->setLetterSpacing(value);
}

void GeneralSetWidget::on_boldBtn_clicked()
{
    qCDebug(lcEdit) << "bold";
    // clicked arrives after the toggle, so isChecked is the new state; refreshFromItem's
    // setChecked emits no clicked, so a refresh never writes bold, italic or underline back.
    if (GraphicsTextAbstract *text = textItem())
        text->setBold(ui->boldBtn->isChecked());
}

void GeneralSetWidget::on_ItalicBtn_clicked()
{
    if (GraphicsTextAbstract *text = textItem())
        text->setItalic(ui->ItalicBtn->isChecked());
}

void GeneralSetWidget::on_underLineBtn_clicked()
{
    if (GraphicsTextAbstract *text = textItem())
        text->setUnderline(ui->underLineBtn->isChecked());
}

void GeneralSetWidget::on_fontComboBox_currentIndexChanged(int index)
{
    // No entry (a family the list does not hold) leaves the item's family as it is.
    if (index < 0)
        return;
    if (GraphicsTextAbstract *text = textItem()) {
        // The new family takes the size, spacing and style the item remembers, which a label file does not set
        // (nor the style, when it has it only in the font string): they must be the ones it shows.
        const QFont shown = text->font();
        if (shown.pixelSize() > 0 && text->storedPixelSize() != shown.pixelSize())
            text->setFontPixelSize(shown.pixelSize());
        // Only absolute spacing is copied, since a percentage spacing is not a pixel count.
        if (shown.letterSpacingType() == QFont::AbsoluteSpacing
            && text->storedLetterSpacing() != int(shown.letterSpacing()))
            text->setLetterSpacing(int(shown.letterSpacing()));
        const bool bold = shown.weight() > 57;
        if (text->storedBold() != bold)
            text->setBold(bold);
        const bool italic = shown.style() != QFont::StyleNormal;
        if (text->storedItalic() != italic)
            text->setItalic(italic);
        if (text->storedUnderline() != shown.underline())
            text->setUnderline(shown.underline());
        // The default font carries only the family; the remaining attributes are the stored values
        // synchronized above.
        QFont font;
        font.setFamily(ui->fontComboBox->itemData(index, Qt::UserRole).toString());
        text->setItemFont(font);
    }
}

void GeneralSetWidget::on_horizontalScaleSpinbox_valueChanged(double value)
{
    if (GraphicsTextAbstract *text = textItem())
        text->setHorizontalScale(value);
}

void GeneralSetWidget::on_verticalScaleSpinbox_valueChanged(double value)
{
    if (GraphicsTextAbstract *text = textItem())
        text->setVerticalScale(value);
}

void GeneralSetWidget::on_resetScaleBtn_clicked()
{
    if (GraphicsTextAbstract *text = textItem())
        text->resetScale();
    // A box that held another value also passes 10.0 to its scale slot after resetScale; a box
    // already at 10.0 emits nothing.
    ui->horizontalScaleSpinbox->setValue(10.0);
    ui->verticalScaleSpinbox->setValue(10.0);
}
