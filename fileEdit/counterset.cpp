#include "counterset.h"
#include "ui_counterset.h"

#include "accesslevel.h"
#include "counter.h"
#include "curprintfile.h"
#include "mymessagebox.h"
#include "pagegate.h"
#include "styledbackground.h"

#include <QFileInfo>
#include <QListView>
#include <QScopedValueRollback>

CounterSet::CounterSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CounterSet)
{
    ui->setupUi(this);
    // Opened anew at every press of the main window's button.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->CounterComboBox->clear();
    ui->CounterComboBox->setView(new QListView(ui->CounterComboBox));
    if (counterList.isEmpty()) {
        ui->CounterComboBox->setEditable(true);
        ui->CounterComboBox->setEditText(tr("No Counter"));
        for (QWidget *box : { ui->startValueSpinBox, ui->endValueSpinBox, ui->stepValueSpinBox, ui->repeatValueSpinBox,
                 ui->curValueSpinBox, ui->repeatedValueSpinBox })
            box->setEnabled(false);
    } else {
        // The combo box keeps the first ten.
        for (const Counter *counter : qAsConst(counterList))
            ui->CounterComboBox->addItem(tr("Counter%1").arg(int(counter->CounterID)), int(counter->CounterID));
    }
    if (ui->CounterComboBox->count() > 0)
        on_CounterComboBox_activated(ui->CounterComboBox->currentIndex());
    ui->alarmCheckBox->hide();
    refreshSystemCounter();
    if (parent)
        resize(parent->size());
    setFocusPolicy(Qt::ClickFocus);
    checkAccessLevel();
}

CounterSet::~CounterSet()
{
    delete ui;
}

void CounterSet::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void CounterSet::on_CounterComboBox_activated(int index)
{
    const char id = char(ui->CounterComboBox->itemData(index).toInt());
    if (Counter *counter = findCounter(&id)) {
        m_counter = counter;
        refreshCounterValues();
    }
}

// A value the operator changes settles the counter: the operator's values are the run's from now on, and no label
// made current later brings those of its counter file. Showing a counter settles nothing, not even when a box
// clamps a value it cannot show.
void CounterSet::setField(int Counter::*field, int value)
{
    if (!m_counter)
        return;
    if (m_counter->*field != value && !m_showing) {
        m_counter->settle();
        m_edited = true;
    }
    m_counter->*field = value;
}

void CounterSet::on_startValueSpinBox_valueChanged(int value)
{
    setField(&Counter::StartValue, value);
}

void CounterSet::on_endValueSpinBox_valueChanged(int value)
{
    setField(&Counter::EndValue, value);
}

void CounterSet::on_stepValueSpinBox_valueChanged(int value)
{
    setField(&Counter::StepValue, value);
}

void CounterSet::on_repeatValueSpinBox_valueChanged(int value)
{
    if (!m_counter)
        return;
    setField(&Counter::RepeateMaxValue, value);
    ui->repeatedValueSpinBox->setRange(0, value - 1);
}

void CounterSet::on_curValueSpinBox_valueChanged(int value)
{
    if (!m_counter)
        return;
    setField(&Counter::CurValue, value);
    emit m_counter->counterDataChanged();
    m_changed = true;
}

void CounterSet::on_repeatedValueSpinBox_valueChanged(int value)
{
    setField(&Counter::RepeatCurValue, value);
}

void CounterSet::on_alarmCheckBox_stateChanged(int state)
{
    Q_UNUSED(state)
}

void CounterSet::on_toolButton_clicked()
{
    systemCounter.CurValue = 0;
    m_edited = true;
    emit systemCounter.counterDataChanged();
    refreshSystemCounter();
}

void CounterSet::on_okToolBtn_clicked()
{
    // The values go with the current label, so that the next start goes on from them. Without one (none loaded, or
    // its file deleted) they go with the next label made current, and until then a power cut forgets them.
    if (m_edited && (curPrintFilePath.isEmpty() || !QFileInfo::exists(curPrintFilePath)))
        MyMessageBox::showMsg(tr("No current label file keeps the counter values: they are saved only once a label "
                                 "is loaded for printing."),
            10);
    keepCountersWithLabel(curPrintFilePath);
    if (ui->CounterComboBox->count() > 0 && m_changed)
        emit needSceneToBytes();
    close();
}

void CounterSet::refreshCounterValues()
{
    // A box that changes runs its slot, which writes the value back. A box that already showed the clamped value
    // does not: its slot is run here, so the counter never keeps a value other than the one shown.
    auto show = [this](QSpinBox *box, int field, void (CounterSet::*written)(int)) {
        box->setValue(field);
        if (box->value() != field)
            (this->*written)(box->value());
    };
    // Read before any box moves: a new Repeat Value clamps the previous counter's Repeated Value, and that box
    // writes into this counter.
    const int start = m_counter->StartValue;
    const int end = m_counter->EndValue;
    const int step = m_counter->StepValue;
    const int repeat = m_counter->RepeateMaxValue;
    const int repeated = m_counter->RepeatCurValue;
    const int current = m_counter->CurValue;
    const QScopedValueRollback<bool> showing(m_showing, true);
    show(ui->startValueSpinBox, start, &CounterSet::on_startValueSpinBox_valueChanged);
    show(ui->endValueSpinBox, end, &CounterSet::on_endValueSpinBox_valueChanged);
    show(ui->stepValueSpinBox, step, &CounterSet::on_stepValueSpinBox_valueChanged);
    show(ui->repeatValueSpinBox, repeat, &CounterSet::on_repeatValueSpinBox_valueChanged);
    // Repeated values run from 0 to Repeat Value - 1 whether or not Repeat Value changed.
    ui->repeatedValueSpinBox->setRange(0, ui->repeatValueSpinBox->value() - 1);
    show(ui->repeatedValueSpinBox, repeated, &CounterSet::on_repeatedValueSpinBox_valueChanged);
    show(ui->curValueSpinBox, current, &CounterSet::on_curValueSpinBox_valueChanged);
    ui->alarmCheckBox->hide();
}

void CounterSet::refreshSystemCounter()
{
    ui->systemCounterValueLabel->setText(
        QStringLiteral("%1").arg(uint(systemCounter.CurValue), 8, 10, QLatin1Char('0')));
}

void CounterSet::checkAccessLevel()
{
    if (!applyAccessGate({ ui->centerWidget }, counterSetLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}
