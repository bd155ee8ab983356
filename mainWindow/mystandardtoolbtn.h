#ifndef MYSTANDARDTOOLBTN_H
#define MYSTANDARDTOOLBTN_H

#include <QToolButton>

// The ordinary button of the forms: light, rounded, darker while pressed.
class MyStandardToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit MyStandardToolBtn(QWidget *parent = nullptr);
};

#endif // MYSTANDARDTOOLBTN_H
