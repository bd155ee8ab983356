#ifndef QTCORNERBOX_H
#define QTCORNERBOX_H

#include <QWidget>

// The square where the two rulers of a GraphicsView meet.
class QtCornerBox : public QWidget
{
    Q_OBJECT

public:
    explicit QtCornerBox(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // QTCORNERBOX_H
