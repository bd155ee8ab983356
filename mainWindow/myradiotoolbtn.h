#ifndef MYRADIOTOOLBTN_H
#define MYRADIOTOOLBTN_H

#include <QToolButton>

// One choice of a row of exclusive choices (inside a RadioBtnWidget): blue when checked, grey otherwise.
class MyRadioToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit MyRadioToolBtn(QWidget *parent = nullptr);
};

#endif // MYRADIOTOOLBTN_H
