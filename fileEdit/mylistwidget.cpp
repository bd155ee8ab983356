/*
 * Clears the selection on each focus-out, then passes the event on to the list.
 */
#include "mylistwidget.h"

#include <QEvent>

MyListWidget::MyListWidget(QWidget *parent)
    : QListWidget(parent)
{
}

bool MyListWidget::event(QEvent *e)
{
    if (e->type() == QEvent::FocusOut)
        clearSelection();
    return QListWidget::event(e);
}
