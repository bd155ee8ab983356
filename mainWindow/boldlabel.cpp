/*
 * Sets a 40-pixel bold font and a blue text colour at construction.
 */
#include "boldlabel.h"

BoldLabel::BoldLabel(QWidget *parent)
    : QLabel(parent)
{
    QFont f = font();
    f.setPixelSize(40);
    f.setWeight(75);
    setFont(f);
    setStyleSheet(QStringLiteral("color:blue;"));
}
