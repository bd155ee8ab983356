#ifndef PAGEGATE_H
#define PAGEGATE_H

#include <QList>

class QWidget;

// The access gate shared by the editing pages: enables the guarded widgets when the user's level reaches
// requiredLevel, else disables them; returns whether access is granted.
bool applyAccessGate(const QList<QWidget *> &guarded, int requiredLevel);

#endif // PAGEGATE_H
