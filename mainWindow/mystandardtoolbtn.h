#ifndef MYSTANDARDTOOLBTN_H
#define MYSTANDARDTOOLBTN_H

#include <QToolButton>

// The ordinary button of the forms: light, rounded, darker while pressed.
class MyStandardToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit MyStandardToolBtn(QWidget *parent = nullptr);

    // The style every such button starts with; pages that restyle one for a while set it back with this.
    static QString standardStyleSheet();
};

#endif // MYSTANDARDTOOLBTN_H
