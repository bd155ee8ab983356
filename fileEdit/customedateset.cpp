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

namespace {

// One numbered edit (named objectName with its number) for each name 1..count, four to a row in box.
QList<QLineEdit *> nameEdits(QGroupBox *box, int count, const QString &objectName, QString (*name)(int))
{
    QList<QLineEdit *> edits;
    auto *grid = new QGridLayout(box);
    for (int i = 1; i <= count; ++i) {
        auto *edit = new QLineEdit(name(i), box);
        edit->setObjectName(objectName.arg(i));
        grid->addWidget(new QLabel(QString::number(i), box), (i - 1) / 4, (i - 1) % 4 * 2);
        grid->addWidget(edit, (i - 1) / 4, (i - 1) % 4 * 2 + 1);
        edits << edit;
    }
    return edits;
}

} // namespace

CustomeDateSet::CustomeDateSet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomeDateSet"));
    auto *weekBox = new QGroupBox(tr("Weekday"), this);
    m_weekEdits = nameEdits(weekBox, 7, QStringLiteral("weekNameEdit%1"), getCustomWeekName);
    auto *monthBox = new QGroupBox(tr("Month"), this);
    m_monthEdits = nameEdits(monthBox, 12, QStringLiteral("monthNameEdit%1"), getCustomMonthName);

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
