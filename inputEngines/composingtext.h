#ifndef COMPOSINGTEXT_H
#define COMPOSINGTEXT_H

#include "composingsegment.h"

#include <QList>
#include <QObject>

class ComposingTextPrivate;

// The buffer of the Japanese input while it is composed: the same input in three layers of segments, each with
// its own cursor (the number of segments before it). Layer 0 holds the typed characters, layer 1 the kana
// reading (each kana covering a range of layer 0), layer 2 the clauses (each covering a range of layer 1).
// Changes are made in one layer; the operations keep the layers above in step, and removals the layers below too.
// A layer outside 0..2 is a bad layer: reads answer an empty value or -1, changes do nothing.
class ComposingText : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(ComposingText)

public:
    explicit ComposingText(QObject *parent = nullptr);
    ~ComposingText() override;

    // A copy of the segment; a negative position means the last one. Outside the layer: an empty segment.
    ComposingSegment segmentAt(int layer, int position) const;
    // The texts of segments from..to (inclusive) joined, the range clamped to the layer.
    QString joinSegments(int layer, int from, int to) const;
    QString layerString(int layer) const;
    // The index of the segment of layer + 1 that covers the position of layer 0 or 1.
    int segmentIndexCovering(int layer, int position) const;

    // Sets the layer's cursor (clamped to 0..count) and recomputes the other two; the position used, or -1.
    int placeCursor(int layer, int position);
    int shiftCursor(int layer, int delta);
    int cursorOf(int layer) const;
    int segmentCount(int layer) const;
    QList<ComposingSegment> segmentList(int layer) const;

    void clearAll();
    void insertSegmentAtCursor(int layer, const ComposingSegment &segment);
    // Inserts the segment at the cursor of the lower layer and mirrors it into each layer up to the upper one.
    void insertSegmentThrough(int lowerLayer, int upperLayer, const ComposingSegment &segment);
    // Replaces the count segments before the layer's cursor by the list.
    void replaceSegmentsBeforeCursor(int layer, const QList<ComposingSegment> &segments, int count);
    // Removes segments from..to of the layer and what they cover below and above; a range outside the layer
    // changes nothing.
    void removeSegments(int layer, int from, int to);
    // Removes the segment before (forward false) or after the cursor; the layer's new count.
    int deleteAtCursor(int layer, bool forward);
};

#endif // COMPOSINGTEXT_H
