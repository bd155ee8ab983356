/*
 * Defines the check-box loader that the settings pages call from initWidgets.
 */
#include "loadcheckbox.h"

#include <QCheckBox>

void loadCheckBox(QCheckBox *box, bool checked)
{
    box->setCheckState(Qt::PartiallyChecked);
    box->setTristate(false);
    box->setChecked(checked);
}
