#ifndef MYMESSAGEBOX_H
#define MYMESSAGEBOX_H

#include <QWidget>

// The program-wide message: a frameless window centred on the primary screen that closes and deletes itself
// after the given seconds. Nothing waits for it.
class MyMessageBox : public QWidget
{
    Q_OBJECT

public:
    MyMessageBox(QWidget *parent, int seconds, const QString &text, int mode);
    ~MyMessageBox() override;

    static void showMsg(const QString &text, int seconds);

private:
    QString m_text;
};

#endif // MYMESSAGEBOX_H
