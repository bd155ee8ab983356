#ifndef MYMESSAGEBOX_H
#define MYMESSAGEBOX_H

#include <QWidget>

namespace Ui {
class MyMessageBox;
}

class QTimer;

// The program-wide message: a frameless window centred on the primary screen that shows a text and closes and
// deletes itself after the given seconds (or at once by its "X" button). Nothing waits for it; several may be
// open at once. Mode 1 adds a waiting animation of one or two full stops after the text.
class MyMessageBox : public QWidget
{
    Q_OBJECT

public:
    MyMessageBox(QWidget *parent, int seconds, const QString &text, int mode);
    ~MyMessageBox() override;

    // Opens a message with no parent, centred on the primary screen, and returns at once.
    static void showMsg(const QString &text, int seconds);

    void setText(const QString &text);
    void setIcon(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_closeToolButton_clicked();

private:
    void animateDots();

    Ui::MyMessageBox *ui;
    QString m_text;
    qint8 m_dotCount = 0;
    QTimer *m_dotTimer = nullptr;
};

#endif // MYMESSAGEBOX_H
