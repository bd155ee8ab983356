#ifndef LABELDELETE_H
#define LABELDELETE_H

#include <QString>

// Deletes the label "Spray/<fileName>" with what belongs to it alone: its counter file, and its print parameter file
// unless another label of the folder shares it (names that differ only in the case of ".spr" do). The label list
// and the resource manager delete labels through it. False when the label file could not be removed (nothing else is
// removed then) or its counter file stays.
bool deleteLabel(const QString &fileName);

#endif // LABELDELETE_H
