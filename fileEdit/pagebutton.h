#ifndef PAGEBUTTON_H
#define PAGEBUTTON_H

#include "mystandardtoolbtn.h"

#include <QString>

// A button of the editing pages: an ordinary form button found by name, showing text, at least minWidth x 45.
MyStandardToolBtn *pageButton(const QString &name, const QString &text, QWidget *parent, int minWidth = 100);

#endif // PAGEBUTTON_H
