#ifndef MYNAVIGATIONTOOLBTN_H
#define MYNAVIGATIONTOOLBTN_H

#include <QToolButton>

// An entry of a navigation column: the checked entry is light with black text, the others grey.
class MyNavigationToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit MyNavigationToolBtn(QWidget *parent = nullptr);
};

#endif // MYNAVIGATIONTOOLBTN_H
