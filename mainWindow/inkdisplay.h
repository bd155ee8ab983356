#ifndef INKDISPLAY_H
#define INKDISPLAY_H

#include <QProgressBar>

class QLabel;

// The ink bar of one cartridge on the main window: a rounded bar coloured by the value (green from 40, orange
// from 20, red below), the cartridge image and a remaining-times text on top of it.
class InkDisplay : public QProgressBar
{
    Q_OBJECT

public:
    explicit InkDisplay(QWidget *parent = nullptr);

    void setInkValue(const int &value);
    void setCartridgeImage(const QPixmap &pixmap);
    void setRemainingText(const QString &text);

private:
    void recolour(int value);

    QLabel *m_imageLabel;
    QLabel *m_remainingLabel;
};

#endif // INKDISPLAY_H
