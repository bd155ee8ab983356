#ifndef MYTEXTEDITOR_H
#define MYTEXTEDITOR_H

#include <QPointer>
#include <QWidget>

namespace Ui {
class MyTextEditor;
}

class QLineEdit;

// A small window for entering long content on several lines. It opens with the target field's text, one GS1
// group ("[" ...) a line when the text begins with "["; OK writes the lines back joined (line breaks removed)
// into the target, if that still exists, and closes; Cancel closes. Deletes itself when closed.
class MyTextEditor : public QWidget
{
    Q_OBJECT

public:
    MyTextEditor(QLineEdit *target, QWidget *parent);
    ~MyTextEditor() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_okBtn_clicked();
    void on_CancelBtn_clicked();

private:
    Ui::MyTextEditor *ui;
    QPointer<QLineEdit> m_target;
};

#endif // MYTEXTEDITOR_H
