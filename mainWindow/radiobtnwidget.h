#ifndef RADIOBTNWIDGET_H
#define RADIOBTNWIDGET_H

#include <QWidget>

// The rounded grey container of a row of MyRadioToolBtn choices.
class RadioBtnWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RadioBtnWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // RADIOBTNWIDGET_H
