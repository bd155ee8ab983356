#ifndef MYLISTWIDGET_H
#define MYLISTWIDGET_H

#include <QListWidget>

// A list that clears its selection when it loses the focus (its current item stays), so that of two such lists
// side by side only the one clicked last shows a selection.
class MyListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit MyListWidget(QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override;
};

#endif // MYLISTWIDGET_H
