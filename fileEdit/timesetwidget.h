#ifndef TIMESETWIDGET_H
#define TIMESETWIDGET_H

#include <QWidget>

namespace Ui {
class TimeSetWidget;
}

class QGraphicsItem;

// The Advanced panel of a date/time item: the format string, with buttons that insert the format tokens at the
// cursor, and the valid days, hours and minutes by which the printed moment lies ahead of now. Every change goes
// into the item at once, which recomputes its text.
class TimeSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TimeSetWidget(QGraphicsItem *item, QWidget *parent = nullptr);
    ~TimeSetWidget() override;

    // A null item is forgotten without touching the form; an item of another kind leaves the panel without one.
    void setItem(QGraphicsItem *item);
    void refreshFromItem();

private slots:
    void on_clearBtn_clicked();
    void on_helpBtn_clicked();
    void on_yearBtn_clicked();
    void on_monthBtn_clicked();
    void on_daysBtn_clicked();
    void on_hoursBtn_clicked();
    void on_minuteBtn_clicked();
    void on_secondBtn_clicked();
    void on_slashBtn_clicked();
    void on_minusBtn_clicked();
    void on_colonBtn_clicked();
    void on_dotBtn_clicked();
    void on_timeTypeLineEdit_textChanged(const QString &text);
    void on_vaildDaysSpinBox_valueChanged(int value);
    void on_validHoursSpinBox_valueChanged(int value);
    void on_validMinutesSpinbox_valueChanged(int value);

private:
    Ui::TimeSetWidget *ui;
    QGraphicsItem *m_item = nullptr;
};

#endif // TIMESETWIDGET_H
