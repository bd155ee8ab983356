#ifndef MYITEMTOOLBTN_H
#define MYITEMTOOLBTN_H

#include <QToolButton>

// An item button of the label editor: transparent, grey while pressed.
class MyItemToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit MyItemToolBtn(QWidget *parent = nullptr);
};

#endif // MYITEMTOOLBTN_H
