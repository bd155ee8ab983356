#ifndef FORM_H
#define FORM_H

#include <QWidget>

namespace Ui {
class Form;
}

// A sketch page of the file pages (a view, tool buttons and two tabs) without behaviour; nothing opens it.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

private:
    Ui::Form *ui;
};

#endif // FORM_H
