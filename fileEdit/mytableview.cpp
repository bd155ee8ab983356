/*
 * Emits indexIsVaild with the new current index's validity before the base view handles the
 * change; selection changes pass straight through.
 */
#include "mytableview.h"

MyTableView::MyTableView(QWidget *parent)
    : QTableView(parent)
{
}

void MyTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    emit indexIsVaild(current.isValid());
    QTableView::currentChanged(current, previous);
}

void MyTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
}
