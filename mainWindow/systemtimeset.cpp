#include "systemtimeset.h"
#include "ui_systemtimeset.h"

#include "accesslevel.h"
#include "customdate.h"
#include "pagegate.h"
#include "styledbackground.h"
#include "systemclock.h"

#include <QPropertyAnimation>

namespace {
constexpr int SlideInMs = 1000;
}

SystemTimeSet::SystemTimeSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SystemTimeSet)
    , m_animation(new QPropertyAnimation(this, "pos", this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("Qwidget{background-color:rgb(39,37,42);color:white;}"));
    showCurrentTime();
    checkAccessLevel();
    QDateTimeEdit *field = ui->dateTimeEdit;
    connect(ui->calendarWidget, &QCalendarWidget::clicked, field, [field](const QDate &date) { field->setDate(date); });
    m_animation->setStartValue(QPoint(0, -300));
    m_animation->setEndValue(QPoint(0, 40));
    m_animation->setDuration(SlideInMs);
    // A popup is a window of its own: placed over the parent's top half, in screen coordinates.
    if (parent)
        setGeometry(QRect(parent->mapToGlobal(QPoint(0, 0)), QSize(parent->width(), parent->height() / 2)));
}

SystemTimeSet::~SystemTimeSet()
{
    delete ui;
}

void SystemTimeSet::showAnimated()
{
    show();
    m_animation->start();
}

void SystemTimeSet::checkAccessLevel()
{
    applyAccessGate({ this }, dateTimeLevel);
}

void SystemTimeSet::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

// The offset moves only the time of day: the date stays today's even when the shift crosses midnight.
void SystemTimeSet::showCurrentTime()
{
    const QDateTime now = SystemClock::now();
    // The field only shows a date and a time of day, held as UTC, which skips no hour: today's date with the
    // shifted time may be a local time that does not exist (the hour skipped when summer time starts), which the
    // field would refuse, showing its own minimum date instead.
    ui->dateTimeEdit->setTimeSpec(Qt::UTC);
    ui->dateTimeEdit->setDateTime(QDateTime(now.date(), offsetTimeOfDay(now), Qt::UTC));
}

void SystemTimeSet::on_dateTimeEdit_dateTimeChanged(const QDateTime &dateTime)
{
    Q_UNUSED(dateTime)
}
