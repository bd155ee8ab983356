/*
 * Edits a time item through its form. refreshFromItem copies the item's format and its valid days,
 * hours and minutes into the fields, and each field's change slot writes its value straight back.
 * The token buttons and Clear only edit the line edit, so they reach the item through its
 * textChanged slot. m_item is null for any item that is not a time item, and every writing slot
 * then does nothing.
 */
#include "timesetwidget.h"
#include "ui_timesetwidget.h"

#include "graphicstimeitem.h"
#include "inputcontext.h"
#include "shellresources.h"

#include <QToolTip>

namespace {

// An unchecked cast: it is only given m_item, which holds a time item or is null and is tested
// before the call.
GraphicsTimeItem *timeItem(QGraphicsItem *item)
{
    return static_cast<GraphicsTimeItem *>(item);
}

} // namespace

TimeSetWidget::TimeSetWidget(QGraphicsItem *item, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TimeSetWidget)
{
    ui->setupUi(this);
    // Any other kind of item leaves m_item null, so the form starts empty and writes nowhere.
    if (item && item->type() == TimeItemType)
        m_item = item;
    ui->helpBtn->setIcon(resourceIcon(QStringLiteral(":/image/help.png")));
    refreshFromItem();
}

TimeSetWidget::~TimeSetWidget()
{
    delete ui;
}

void TimeSetWidget::setItem(QGraphicsItem *item)
{
    // A composition in the format field ends with the item it was typed for.
    InputContext::instance()->endCompositionIn(ui->timeTypeLineEdit);
    if (!item) {
        m_item = nullptr;
        return;
    }
    m_item = item->type() == TimeItemType ? item : nullptr;
    refreshFromItem();
}

void TimeSetWidget::refreshFromItem()
{
    if (!m_item)
        return;
    GraphicsTimeItem *time = timeItem(m_item);
    // Each field passes a changed value back into the item, a clamped one included.
    ui->timeTypeLineEdit->setText(time->timeFormat());
    ui->vaildDaysSpinBox->setValue(time->validDays());
    ui->validHoursSpinBox->setValue(time->validHours());
    ui->validMinutesSpinbox->setValue(time->validMinutes());
}

void TimeSetWidget::on_clearBtn_clicked()
{
    // Clearing emits textChanged, so the item's format becomes empty at once.
    ui->timeTypeLineEdit->clear();
}

void TimeSetWidget::on_helpBtn_clicked()
{
    QLineEdit *field = ui->timeTypeLineEdit;
    // Shows the field's own tooltip just below its bottom-left corner on a click, instead of
    // waiting for a hover.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), field->toolTip(), field);
}

void TimeSetWidget::on_yearBtn_clicked()
{
    // insert() writes at the cursor and replaces any selection, and the textChanged slot then
    // passes the whole new format to the item.
    ui->timeTypeLineEdit->insert(QStringLiteral("yyyy"));
}

void TimeSetWidget::on_monthBtn_clicked()
{
    // Upper-case MM, distinct from the lower-case mm that the minute button inserts.
    ui->timeTypeLineEdit->insert(QStringLiteral("MM"));
}

void TimeSetWidget::on_daysBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("dd"));
}

void TimeSetWidget::on_hoursBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("hh"));
}

void TimeSetWidget::on_minuteBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("mm"));
}

void TimeSetWidget::on_secondBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("ss"));
}

void TimeSetWidget::on_slashBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("/"));
}

void TimeSetWidget::on_minusBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("-"));
}

void TimeSetWidget::on_colonBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral(":"));
}

void TimeSetWidget::on_dotBtn_clicked()
{
    ui->timeTypeLineEdit->insert(QStringLiteral("."));
}

void TimeSetWidget::on_timeTypeLineEdit_textChanged(const QString &text)
{
    if (m_item)
        timeItem(m_item)->setTimeFormat(text);
}

void TimeSetWidget::on_vaildDaysSpinBox_valueChanged(int value)
{
    if (m_item)
        timeItem(m_item)->setValidDays(value);
}

void TimeSetWidget::on_validHoursSpinBox_valueChanged(int value)
{
    if (m_item)
        timeItem(m_item)->setValidHours(value);
}

void TimeSetWidget::on_validMinutesSpinbox_valueChanged(int value)
{
    if (m_item)
        timeItem(m_item)->setValidMinutes(value);
}
