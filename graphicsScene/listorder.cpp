/*
 * Moves one list entry by one place; a move that would leave the list does nothing.
 */
#include "listorder.h"

void ListOrder::moveUp(QStringList &list, int index)
{
    if (list.size() >= 2 && index > 0 && index < list.size())
        list.move(index, index - 1);
}

void ListOrder::moveDown(QStringList &list, int index)
{
    if (list.size() >= 2 && index >= 0 && index < list.size() - 1)
        list.move(index, index + 1);
}
