#ifndef SYSTEMTIMESET_H
#define SYSTEMTIMESET_H

#include <QWidget>

namespace Ui {
class SystemTimeSet;
}

class QDateTime;
class QPropertyAnimation;

// The date and time popup of the main window's time button: the current date and time (the time of day shifted by
// the custom time offset when it is on, always on today's date) beside a month calendar; a day picked in the
// calendar moves the field to that day. It sets no clock and stores nothing. Over its parent's top half (at least
// 335 high); closes and deletes itself when the user touches outside it. Disabled, without a message, for users
// below the "DateTime" level.
class SystemTimeSet : public QWidget
{
    Q_OBJECT

public:
    explicit SystemTimeSet(QWidget *parent = nullptr);
    ~SystemTimeSet() override;

    // Shows the popup sliding in from above.
    void showAnimated();
    void checkAccessLevel();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_dateTimeEdit_dateTimeChanged(const QDateTime &dateTime);

private:
    void showCurrentTime();

    Ui::SystemTimeSet *ui;
    QPropertyAnimation *m_animation;
};

#endif // SYSTEMTIMESET_H
