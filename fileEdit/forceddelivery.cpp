/*
 * Passing through partial state makes the final state a change, so stateChanged fires.
 */
#include "forceddelivery.h"

#include <QCheckBox>

void setCheckedForced(QCheckBox *box, bool checked)
{
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
    box->setTristate(false);
    box->setChecked(checked);
}
