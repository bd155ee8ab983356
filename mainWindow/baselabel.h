#ifndef BASELABEL_H
#define BASELABEL_H

#include <QLabel>

// A form label 35 to 40 pixels high; the application style sheet draws a line along its bottom edge.
class BaseLabel : public QLabel
{
    Q_OBJECT

public:
    explicit BaseLabel(QWidget *parent = nullptr);
};

#endif // BASELABEL_H
