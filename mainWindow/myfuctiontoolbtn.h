#ifndef MYFUCTIONTOOLBTN_H
#define MYFUCTIONTOOLBTN_H

#include <QToolButton>

// A function button of the label editor: light and flat, darker while pressed.
class MyFuctionToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit MyFuctionToolBtn(QWidget *parent = nullptr);
};

#endif // MYFUCTIONTOOLBTN_H
