#ifndef LISTORDER_H
#define LISTORDER_H

#include <QStringList>

// Reordering of the ID lists whose order decides what each bound item takes (a column of the external data, a
// place in a barcode's content).
class ListOrder
{
public:
    // Moves the entry at index one place towards the front / the back; the first entry does not move up, the last
    // does not move down, and an index outside the list changes nothing.
    static void moveUp(QStringList &list, int index);
    static void moveDown(QStringList &list, int index);
};

#endif // LISTORDER_H
