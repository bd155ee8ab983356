#include "customedateset.h"

#include "customdate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

CustomeDateSet::CustomeDateSet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomeDateSet"));
    auto *weekBox = new QGroupBox(tr("Weekday"), this);
    auto *weekGrid = new QGridLayout(weekBox);
    for (int day = 1; day <= 7; ++day) {
        auto *edit = new QLineEdit(getCustomWeekName(day), weekBox);
        edit->setObjectName(QStringLiteral("weekNameEdit%1").arg(day));
        weekGrid->addWidget(new QLabel(QString::number(day), weekBox), (day - 1) / 4, (day - 1) % 4 * 2);
        weekGrid->addWidget(edit, (day - 1) / 4, (day - 1) % 4 * 2 + 1);
        m_weekEdits << edit;
    }
    auto *monthBox = new QGroupBox(tr("Month"), this);
    auto *monthGrid = new QGridLayout(monthBox);
    for (int month = 1; month <= 12; ++month) {
        auto *edit = new QLineEdit(getCustomMonthName(month), monthBox);
        edit->setObjectName(QStringLiteral("monthNameEdit%1").arg(month));
        monthGrid->addWidget(new QLabel(QString::number(month), monthBox), (month - 1) / 4, (month - 1) % 4 * 2);
        monthGrid->addWidget(edit, (month - 1) / 4, (month - 1) % 4 * 2 + 1);
        m_monthEdits << edit;
    }

    auto *offsetBox = new QCheckBox(tr("Time Offset"), this);
    offsetBox->setObjectName(QStringLiteral("timeOffsetCheckBox"));
    offsetBox->setChecked(isTimeOffset);
    auto *offsetSpin = new QSpinBox(this);
    offsetSpin->setObjectName(QStringLiteral("timeOffsetSpinBox"));
    offsetSpin->setRange(-23, 23);
    offsetSpin->setSuffix(tr(" h"));
    offsetSpin->setValue(timeOffsetValue);
    offsetSpin->setEnabled(isTimeOffset);
    connect(offsetBox, &QCheckBox::toggled, this, [offsetSpin](bool on) {
        isTimeOffset = on;
        offsetSpin->setEnabled(on);
    });
    connect(offsetSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, [](int hours) { timeOffsetValue = hours; });

    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(offsetBox);
    offsetRow->addWidget(offsetSpin);
    offsetRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(weekBox);
    layout->addWidget(monthBox);
    layout->addLayout(offsetRow);
    layout->addStretch();
}

void CustomeDateSet::storeDateNames()
{
    for (int day = 1; day <= m_weekEdits.size(); ++day)
        setCustomWeekName(day, m_weekEdits.at(day - 1)->text());
    for (int month = 1; month <= m_monthEdits.size(); ++month)
        setCustomMonthName(month, m_monthEdits.at(month - 1)->text());
}
