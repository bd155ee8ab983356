/*
 * Checks the level once and gives every guarded widget the same enabled state.
 */
#include "pagegate.h"

#include "accesslevel.h"

#include <QWidget>

bool applyAccessGate(const QList<QWidget *> &guarded, int requiredLevel)
{
    const bool granted = hasAccessLevel(requiredLevel);
    for (QWidget *widget : guarded)
        widget->setEnabled(granted);
    return granted;
}
