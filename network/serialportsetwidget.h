#ifndef SERIALPORTSETWIDGET_H
#define SERIALPORTSETWIDGET_H

#include <QWidget>

namespace Ui {
class SerialportSetWidget;
}

// The "Serial Port" page of the settings menu: a baud-rate choice. Opens no port and stores nothing.
class SerialportSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SerialportSetWidget(QWidget *parent = nullptr);
    ~SerialportSetWidget() override;

private:
    Ui::SerialportSetWidget *ui;
};

#endif // SERIALPORTSETWIDGET_H
