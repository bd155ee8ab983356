/*
 * Colours a progress bar by its value through a style sheet and lays two child labels over it. The
 * constructor connects valueChanged to recolour(), so both setValue() and setInkValue() pick the
 * colour. The remaining-times label gets its geometry half a second later. The two labels show
 * only what setCartridgeImage() and setRemainingText() give them.
 */
#include "inkdisplay.h"

#include <QLabel>
#include <QTimer>

namespace {

QString chunkSheet(const char *from, const char *to)
{
    return QStringLiteral("QProgressBar::chunk {background: qlineargradient(x1:0, y1:0, x2:1, y2:0,stop:0 %1, "
                          "stop:1 %2 );border-top-left-radius:8px;border-bottom-left-radius:8px;}")
        .arg(QLatin1String(from), QLatin1String(to));
}

} // namespace

InkDisplay::InkDisplay(QWidget *parent)
    : QProgressBar(parent)
    , m_imageLabel(new QLabel(this))
    , m_remainingLabel(new QLabel(this))
{
    setStyleSheet(QStringLiteral("QProgressBar {background-color:rgb(230,234,233);border:none;border-radius:8px;}"));
    connect(this, &QProgressBar::valueChanged, this, &InkDisplay::recolour);

    m_imageLabel->move((width() - 1) / 2 + 95, 8);
    m_imageLabel->resize(width(), m_imageLabel->height());
    m_imageLabel->setAlignment(Qt::AlignCenter);

    m_remainingLabel->setAttribute(Qt::WA_AlwaysStackOnTop);
    // Placed once the form's layout has given the bar its size.
    QTimer::singleShot(500, this, [this] { m_remainingLabel->setGeometry(8, 0, width() - 30, height()); });
}

void InkDisplay::setInkValue(const int &value)
{
    setValue(value);
    // The signal already recolours when the value changes; this direct call also covers an
    // unchanged value, such as the first value 0.
    recolour(value);
}

void InkDisplay::setCartridgeImage(const QPixmap &pixmap)
{
    m_imageLabel->setPixmap(pixmap);
}

void InkDisplay::setRemainingText(const QString &text)
{
    m_remainingLabel->setText(text);
}

void InkDisplay::recolour(int value)
{
    // For example, 40 is green, 39 orange and 19 red.
    if (value >= 40)
        setStyleSheet(chunkSheet("green", "rgb(11,224,80)"));
    else if (value >= 20)
        setStyleSheet(chunkSheet("orange", "rgb(255,242,0)"));
    else
        setStyleSheet(chunkSheet("red", "rgb(250,16,81)"));
}
