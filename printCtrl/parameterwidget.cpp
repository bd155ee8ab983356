/*
 * Maps the controller's spray-type and resolution codes to this page's buttons and writes the
 * user's picks back into m_printCtrl->m_param. initWidgets finds its buttons through sprayButton
 * and dpiButton. The spray button is clicked, so setSprayMode both stores the code and shows or
 * hides the spacing row, while the DPI button is only checked. The 450, 550 and 1200 buttons and
 * the custom-DPI controls are hidden, yet a stored code can still check one of those buttons.
 */
#include "parameterwidget.h"
#include "ui_parameterwidget.h"

#include "printparameter.h"
#include "tevraprintctrl.h"

namespace {
// Spray types (PrintParameter::sprayMode).
constexpr quint8 LeftSpray = 1;
constexpr quint8 RightSpray = 2;
constexpr quint8 HighSpeedSpray = 5;
constexpr quint8 HighQualitySpray = 6;
constexpr quint8 AlternationSpray = 7;
} // namespace

ParameterWidget::ParameterWidget(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ParameterWidget)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    initWidgets();
    ui->dpi1200Btn->hide();
    ui->dpi450Btn->hide();
    ui->dpi550Btn->hide();
}

ParameterWidget::~ParameterWidget()
{
    delete ui;
}

void ParameterWidget::initWidgets()
{
    const PrintParameter &param = m_printCtrl->m_param;
    // Loaded before the spray click, which only toggles the row's visibility.
    ui->doubleSpraySpinBox->setValue(param.HMRdoubleSpraySpace);
    // A real click, so that the slot sets the spacing row; it does nothing while the page is disabled.
    if (QAbstractButton *button = sprayButton(param.sprayMode))
        button->click();
    // Checked without a click: dpi is not written, and an unknown code leaves the previous button checked.
    if (QAbstractButton *button = dpiButton(param.dpi))
        button->setChecked(true);
    ui->customDpiCheckBox->hide();
    ui->customDpiWidget->hide();
}

QAbstractButton *ParameterWidget::sprayButton(quint8 mode) const
{
    // Codes 1, 2, 5, 6 and 7 have buttons; 3, 4 or any other code yields nullptr, and initWidgets
    // then clicks nothing.
    switch (mode) {
    case LeftSpray:
        return ui->leftSprayBtn;
    case RightSpray:
        return ui->rightSprayBtn;
    case HighSpeedSpray:
        return ui->hightSpeedBtn;
    case HighQualitySpray:
        return ui->highQualityBtn;
    case AlternationSpray:
        return ui->alternationBtn;
    default:
        return nullptr;
    }
}

QAbstractButton *ParameterWidget::dpiButton(int code) const
{
    // Only the nine Dpi codes have buttons; nullptr for anything else makes initWidgets leave the
    // checked button as it is.
    switch (code) {
    case Dpi150:
        return ui->dpi150Btn;
    case Dpi200:
        return ui->dpi200Btn;
    case Dpi300:
        return ui->dpi300Btn;
    case Dpi400:
        return ui->dpi400Btn;
    case Dpi450:
        return ui->dpi450Btn;
    case Dpi500:
        return ui->dpi500Btn;
    case Dpi550:
        return ui->dpi550Btn;
    case Dpi600:
        return ui->dpi600Btn;
    case Dpi1200:
        return ui->dpi1200Btn;
    default:
        return nullptr;
    }
}

// Left and right spray print once, so they have no double-spray spacing.
void ParameterWidget::setSprayMode(quint8 mode)
{
    m_printCtrl->m_param.sprayMode = mode;
    // Every other code, known or not, counts as double spray: 5 shows the row, 1 hides it, and an
    // unknown 3 would show it.
    const bool doubleSpray = mode != LeftSpray && mode != RightSpray;
    ui->doubleSprayLabel->setVisible(doubleSpray);
    ui->doubleSpraySpinBox->setVisible(doubleSpray);
}

void ParameterWidget::on_leftSprayBtn_clicked()
{
    setSprayMode(LeftSpray);
}

void ParameterWidget::on_rightSprayBtn_clicked()
{
    setSprayMode(RightSpray);
}

void ParameterWidget::on_hightSpeedBtn_clicked()
{
    setSprayMode(HighSpeedSpray);
}

void ParameterWidget::on_highQualityBtn_clicked()
{
    setSprayMode(HighQualitySpray);
}

void ParameterWidget::on_alternationBtn_clicked()
{
    setSprayMode(AlternationSpray);
}

// The DPI slots fire only on a click, not on initWidgets' setChecked, so loading never rewrites
// dpi.
void ParameterWidget::on_dpi150Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi150;
}

void ParameterWidget::on_dpi200Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi200;
}

void ParameterWidget::on_dpi300Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi300;
}

void ParameterWidget::on_dpi400Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi400;
}

void ParameterWidget::on_dpi450Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi450;
}

void ParameterWidget::on_dpi500Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi500;
}

void ParameterWidget::on_dpi550Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi550;
}

void ParameterWidget::on_dpi600Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi600;
}

void ParameterWidget::on_dpi1200Btn_clicked()
{
    m_printCtrl->m_param.dpi = Dpi1200;
}

void ParameterWidget::on_doubleSpraySpinBox_valueChanged(double value)
{
    m_printCtrl->m_param.HMRdoubleSpraySpace = value;
}

void ParameterWidget::on_customDpiCheckBox_stateChanged(int state)
{
    if (state == Qt::Checked) {
        ui->customDpiWidget->show();
        ui->staticDpiWidget->hide();
    } else if (state == Qt::Unchecked) {
        ui->customDpiWidget->hide();
        ui->staticDpiWidget->show();
        // Going back to the fixed buttons clicks 300, so dpi becomes Dpi300 whatever the custom
        // box held.
        ui->dpi300Btn->click();
    }
}

void ParameterWidget::on_customDpiSpinbox_valueChanged(int value)
{
    // The typed resolution is stored as the code dpiCodeForResolution returns, not as the number
    // itself.
    m_printCtrl->m_param.dpi = dpiCodeForResolution(value);
}
