#ifndef MYTITTLELABEL_H
#define MYTITTLELABEL_H

#include <QLabel>

// The title bar of the main window: file icon and label file name at the left, print state icon and text at
// the right, on a background coloured by the print state (0 stopped, 1 low ink, 2 printing).
class MyTittleLabel : public QLabel
{
    Q_OBJECT

public:
    explicit MyTittleLabel(QWidget *parent = nullptr);

    void setPrintState(int state);
    void setFileName(const QString &name);
    void setStateText(const QString &text);

private:
    void redraw();

    int m_state = 0;
    QLabel *m_fileNameLabel;
    QLabel *m_stateLabel;
    QLabel *m_fileIconLabel;
    QLabel *m_stateIconLabel;
};

#endif // MYTITTLELABEL_H
