#ifndef SERIALPORTSETWIDGET_H
#define SERIALPORTSETWIDGET_H

#include <QByteArray>
#include <QWidget>

namespace Ui {
class SerialportSetWidget;
}

// The "Serial Port" page of the settings menu: a baud-rate choice and a debug area (send line, receive view,
// hexadecimal or text modes) that the check box shows. Opens no port, sends nothing and stores nothing.
class SerialportSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SerialportSetWidget(QWidget *parent = nullptr);
    ~SerialportSetWidget() override;

    // Fills the baud-rate list ("9600" current) and hides the debug area.
    void initBaudRateList();
    // Appends the bytes to the receive view as one paragraph of plain text: lower-case hexadecimal, or in text
    // mode the UTF-8 text up to the first NUL byte.
    void appendReceiveData(const QByteArray &data);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_checkBox_stateChanged(int state);
    void on_toolButton_5_clicked();
    void on_toolButton_6_clicked();
    void on_toolButton_2_clicked();
    void on_toolButton_3_clicked();
    void on_clearBrowserBtn_clicked();
    void on_sendBtn_clicked();
    void on_comboBox_currentIndexChanged(int index);

private:
    Ui::SerialportSetWidget *ui;
    bool m_receiveHex = true;
    bool m_sendHex = true; // the meaning of the send line; nothing sends yet
};

#endif // SERIALPORTSETWIDGET_H
