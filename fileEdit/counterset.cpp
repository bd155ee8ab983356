#include "counterset.h"

#include "accesslevel.h"
#include "counter.h"
#include "mymessagebox.h"
#include "pagebutton.h"
#include "pagegate.h"
#include "styledbackground.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *spinBox(const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 99999999);
    return box;
}

} // namespace

CounterSet::CounterSet(QWidget *parent)
    : QWidget(parent)
    , m_guarded(new QWidget(this))
{
    setAttribute(Qt::WA_StyledBackground);
    if (parent)
        setGeometry(parent->rect());

    m_counterBox = new QComboBox(m_guarded);
    m_counterBox->setObjectName(QStringLiteral("counterComboBox"));
    m_inputs = new QWidget(m_guarded);
    m_inputs->setObjectName(QStringLiteral("counterInputWidget"));
    m_current = spinBox(QStringLiteral("curValueSpinBox"), m_inputs);
    m_step = spinBox(QStringLiteral("stepSpinBox"), m_inputs);
    m_step->setRange(1, 99999999);
    m_start = spinBox(QStringLiteral("startSpinBox"), m_inputs);
    m_end = spinBox(QStringLiteral("endSpinBox"), m_inputs);
    m_repeat = spinBox(QStringLiteral("repeatSpinBox"), m_inputs);
    m_repeat->setRange(1, 99999999);
    auto *form = new QFormLayout(m_inputs);
    form->addRow(tr("Current Value"), m_current);
    form->addRow(tr("Step"), m_step);
    form->addRow(tr("Start Value"), m_start);
    form->addRow(tr("End Value"), m_end);
    form->addRow(tr("Repeat"), m_repeat);

    m_systemValue = new QLabel(m_guarded);
    m_systemValue->setObjectName(QStringLiteral("systemCounterLabel"));
    auto *resetBtn = pageButton(QStringLiteral("resetSystemCounterBtn"), tr("Reset"), m_guarded);
    auto *okBtn = pageButton(QStringLiteral("okBtn"), tr("OK"), m_guarded);
    auto *cancelBtn = pageButton(QStringLiteral("cancelBtn"), tr("Cancel"), this);

    auto *guardedLayout = new QVBoxLayout(m_guarded);
    guardedLayout->addWidget(m_counterBox);
    guardedLayout->addWidget(m_inputs);
    auto *systemRow = new QHBoxLayout;
    systemRow->addWidget(new QLabel(tr("System Counter"), m_guarded));
    systemRow->addWidget(m_systemValue, 1);
    systemRow->addWidget(resetBtn);
    guardedLayout->addLayout(systemRow);
    guardedLayout->addStretch();
    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(okBtn);
    guardedLayout->addLayout(okRow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_guarded, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelBtn);
    layout->addLayout(buttons);

    if (counterList.isEmpty()) {
        m_counterBox->addItem(tr("No Counter"));
        m_inputs->setEnabled(false);
    } else {
        for (const Counter *counter : qAsConst(counterList))
            m_counterBox->addItem(tr("Counter%1").arg(counter->CounterID));
        showCounter(0);
    }
    m_systemValue->setText(QString::number(systemCounter.CurValue));

    connect(m_counterBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        keepEdits();
        showCounter(index);
    });
    connect(m_current, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { m_currentEdited = true; });
    // Only the count restarts; the system counter keeps its step, range and repeat settings.
    connect(resetBtn, &QToolButton::clicked, this, [this] {
        systemCounter.CurValue = 0;
        emit systemCounter.counterDataChanged();
        m_systemValue->setText(QString::number(systemCounter.CurValue));
    });
    connect(okBtn, &QToolButton::clicked, this, &CounterSet::onOk);
    connect(cancelBtn, &QToolButton::clicked, this, &QWidget::close);
    checkAccessLevel();
}

void CounterSet::checkAccessLevel()
{
    if (!applyAccessGate({ m_guarded }, counterSetLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void CounterSet::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

Counter *CounterSet::shownCounter() const
{
    return m_shownIndex >= 0 && m_shownIndex < counterList.size() ? counterList.at(m_shownIndex) : nullptr;
}

void CounterSet::showCounter(int index)
{
    m_shownIndex = index;
    const Counter *counter = shownCounter();
    if (!counter)
        return;
    const bool edited = m_currentEdited;
    m_current->setValue(counter->CurValue);
    m_currentEdited = edited;
    m_step->setValue(counter->StepValue);
    m_start->setValue(counter->StartValue);
    m_end->setValue(counter->EndValue);
    m_repeat->setValue(counter->RepeateMaxValue);
}

// Writes the shown values into the shown counter; a changed counter tells its items.
void CounterSet::keepEdits()
{
    Counter *counter = shownCounter();
    if (!counter)
        return;
    const bool changed = counter->CurValue != m_current->value() || counter->StepValue != m_step->value()
        || counter->StartValue != m_start->value() || counter->EndValue != m_end->value()
        || counter->RepeateMaxValue != m_repeat->value();
    if (counter->CurValue != m_current->value())
        counter->RepeatCurValue = 0;
    counter->CurValue = m_current->value();
    counter->StepValue = m_step->value();
    counter->StartValue = m_start->value();
    counter->EndValue = m_end->value();
    counter->RepeateMaxValue = m_repeat->value();
    if (changed)
        emit counter->counterDataChanged();
}

void CounterSet::onOk()
{
    keepEdits();
    if (m_currentEdited && !counterList.isEmpty())
        emit needSceneToBytes();
    m_currentEdited = false;
    close();
}
