#ifndef BOLDLABEL_H
#define BOLDLABEL_H

#include <QLabel>

// A large bold blue label for the values of the main window.
class BoldLabel : public QLabel
{
public:
    explicit BoldLabel(QWidget *parent = nullptr);
};

#endif // BOLDLABEL_H
