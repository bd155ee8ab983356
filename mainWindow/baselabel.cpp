/*
 * Fixes only the height range; width and text are left to the form.
 */
#include "baselabel.h"

BaseLabel::BaseLabel(QWidget *parent)
    : QLabel(parent)
{
    setMinimumHeight(35);
    setMaximumHeight(40);
}
