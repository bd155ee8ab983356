/*
 * Keeps the Japanese composing text as three layers of segments, each segment of layers 1 and 2
 * covering an inclusive range of segment indices in the layer below, with one cursor per layer.
 * Edits enter at one layer through the insert, replace and remove methods; propagateUpperLayers
 * then merges or extends the segments above so that their ranges and texts stay in step, recursing
 * one layer at a time. placeCursor moves the cursor of one layer and derives the cursors of the
 * other layers from the ranges. A removal works from the lowest affected layer upward, shifting
 * the ranges of later segments by the number of segments removed below.
 */
#include "composingtext.h"

#include <QtCore/private/qobject_p.h>

namespace {

// Layer 0 holds typed characters; layers 1 and 2 hold segments whose first and last index into the
// layer below.
constexpr int LayerCount = 3;

bool isLayer(int layer)
{
    return layer >= 0 && layer < LayerCount;
}

} // namespace

class ComposingTextPrivate : public QObjectPrivate
{
    Q_DECLARE_PUBLIC(ComposingText)

public:
    // Brings the layers above the given one in step after segments start .. start + length - 1 replaced
    // formerLength segments there.
    void propagateUpperLayers(int layer, int start, int length, int formerLength);

    // The cursor, limited to the layer's count (a removal may leave it past the end).
    int boundedCursor(int layer) const { return qBound(0, cursors[layer], layers[layer].size()); }
    // last + 1 of the segment at index, or 0 when there is no such segment.
    int endAfter(int layer, int index) const
    {
        const QList<ComposingSegment> &segments = layers[layer];
        return index >= 0 && index < segments.size() ? segments.at(index).last + 1 : 0;
    }
    void shiftRanges(int layer, int fromIndex, int delta);
    void clampCursors();

    // Segment lists indexed by layer; a layer is only valid in 0 .. LayerCount - 1, which isLayer
    // checks before every public access.
    QList<ComposingSegment> layers[LayerCount];
    // Each cursor is a position between segments, 0 .. size of its layer, and may be past the end
    // until clampCursors runs.
    int cursors[LayerCount] = { 0, 0, 0 };
};

// After segments are inserted into or removed from the layer below, moves the ranges of segments
// from fromIndex on by delta, so that they still cover the same segments; a negative fromIndex
// counts as 0.
void ComposingTextPrivate::shiftRanges(int layer, int fromIndex, int delta)
{
    QList<ComposingSegment> &segments = layers[layer];
    for (int i = qMax(fromIndex, 0); i < segments.size(); ++i) {
        segments[i].first += delta;
        segments[i].last += delta;
    }
}

void ComposingTextPrivate::clampCursors()
{
    for (int layer = 0; layer < LayerCount; ++layer)
        cursors[layer] = boundedCursor(layer);
}

void ComposingTextPrivate::propagateUpperLayers(int layer, int start, int length, int formerLength)
{
    Q_Q(ComposingText);
    // Only layers 0 and 1 have a layer above them, so the recursion ends at layer 2.
    if (layer != 0 && layer != 1)
        return;
    const int upper = layer + 1;
    QList<ComposingSegment> &segments = layers[upper];

    if (layers[layer].isEmpty()) {
        // Nothing left to cover.
        for (int l = upper; l < LayerCount; ++l) {
            layers[l].clear();
            cursors[l] = 0;
        }
        return;
    }

    // The first content of a layer gets one upper segment covering all of it, and the layer above
    // that then gets the same.
    if (segments.isEmpty()) {
        segments.append(ComposingSegment(q->layerString(layer), 0, layers[layer].size() - 1));
        propagateUpperLayers(upper, 0, 1, 0);
        return;
    }

    // modifiedEnd and formerEnd are the last new and last replaced indices, falling back to start
    // when there are none; diff is how far the indices after the change move.
    const int modifiedEnd = length == 0 ? start : start + length - 1;
    const int formerEnd = formerLength == 0 ? start : start + formerLength - 1;
    const int diff = length - formerLength;

    ComposingSegment &tail = segments.last();
    // A change after the last upper segment's range widens that segment: with a tail over 0..2 and
    // one segment inserted at 3, the tail covers 0..3.
    if (tail.last < start) {
        tail.last = modifiedEnd;
        tail.text = q->joinSegments(layer, tail.first, modifiedEnd);
        propagateUpperLayers(upper, segments.size() - 1, 1, 1);
        return;
    }

    int from = -1;
    int to = -1;
    bool head = false;
    bool stopped = false;
    // Finds the first (from) and last (to) upper segments whose ranges touch the replaced range
    // start .. formerEnd; head means the change lies in front of every upper segment, or is a pure
    // insertion at the start of segment 0.
    for (int i = 0; i < segments.size() && !stopped; ++i) {
        const ComposingSegment &segment = segments.at(i);
        if (segment.first > start) {
            if (segment.last > formerEnd) {
                if (from == -1)
                    head = true;
                else
                    to = i;
                stopped = true;
            } else if (from == -1) {
                from = i;
            }
        } else if (formerLength == 0 && segment.first == start) {
            if (i == 0)
                head = true;
            else
                from = to = i - 1;
            stopped = true;
        } else if (segment.last >= formerEnd) {
            from = to = i;
            stopped = true;
        } else {
            from = i;
        }
    }

    // A change in front of all upper segments gets a new upper segment of its own at index 0, and
    // the ranges behind it move by diff.
    if (head || from == -1) {
        segments.insert(0, ComposingSegment(q->joinSegments(layer, start, modifiedEnd), start, modifiedEnd));
        shiftRanges(upper, 1, diff);
        propagateUpperLayers(upper, 0, 1, 0);
        return;
    }
    if (!stopped)
        to = segments.size() - 1;

    // Example: upper ranges 0..1, 2..3, 4..4 and segments 2..3 replaced by one: from = to = 1, the
    // merged last is 3 + (-1) = 2, and the segment after becomes 3..3.
    const int mergedLast = segments.at(to).last;
    for (int i = to; i > from; --i)
        segments.removeAt(i);
    ComposingSegment &merged = segments[from];
    merged.last = mergedLast < modifiedEnd ? modifiedEnd : mergedLast + diff;
    merged.text = q->joinSegments(layer, merged.first, merged.last);
    shiftRanges(upper, from + 1, diff);
    // The layer above learns that to - from + 1 of its covered segments became the one merged
    // segment.
    propagateUpperLayers(upper, from, 1, to - from + 1);
}

ComposingText::ComposingText(QObject *parent)
    : QObject(*new ComposingTextPrivate, parent)
{
}

ComposingText::~ComposingText() = default;

// A negative position asks for the last segment; a bad layer or position gives a default segment
// with ranges -1 .. -1.
ComposingSegment ComposingText::segmentAt(int layer, int position) const
{
    Q_D(const ComposingText);
    if (!isLayer(layer))
        return ComposingSegment();
    const QList<ComposingSegment> &segments = d->layers[layer];
    if (position < 0)
        position = segments.size() - 1;
    if (position < 0 || position >= segments.size())
        return ComposingSegment();
    return segments.at(position);
}

// from and to are clamped to the layer, so joinSegments(layer, 0, -1) on an empty layer, or a
// range past the end, gives only what exists.
QString ComposingText::joinSegments(int layer, int from, int to) const
{
    Q_D(const ComposingText);
    if (!isLayer(layer))
        return QString();
    const QList<ComposingSegment> &segments = d->layers[layer];
    from = qMax(from, 0);
    to = qMin(to, segments.size() - 1);
    QString text;
    for (int i = from; i <= to; ++i)
        text += segments.at(i).text;
    return text;
}

QString ComposingText::layerString(int layer) const
{
    return joinSegments(layer, 0, segmentCount(layer) - 1);
}

// Returns the index of the upper segment whose range holds position; position 0 always maps to 0,
// and a position no segment covers maps to the upper layer's size, its end.
int ComposingText::segmentIndexCovering(int layer, int position) const
{
    Q_D(const ComposingText);
    if (position == 0 || (layer != 0 && layer != 1))
        return 0;
    const QList<ComposingSegment> &upper = d->layers[layer + 1];
    for (int i = 0; i < upper.size(); ++i) {
        if (upper.at(i).first <= position && position <= upper.at(i).last)
            return i;
    }
    return upper.size();
}

int ComposingText::placeCursor(int layer, int position)
{
    Q_D(ComposingText);
    if (!isLayer(layer))
        return -1;
    // Positions beyond the layer's size go to its end and negative ones to 0.
    position = qMin(position, d->layers[layer].size());
    if (position < 0)
        position = 0;

    int *cursors = d->cursors;
    switch (layer) {
    case 0:
        cursors[0] = position;
        cursors[1] = segmentIndexCovering(0, position);
        cursors[2] = segmentIndexCovering(1, cursors[1]);
        break;
    case 1:
        cursors[2] = segmentIndexCovering(1, position);
        cursors[1] = position;
        // The lower cursor goes after what the segment before the cursor covers: with layer 1
        // ranges 0..1 and 2..3, position 1 puts cursor 0 at 2.
        cursors[0] = d->endAfter(1, position - 1);
        break;
    default:
        cursors[2] = position;
        cursors[1] = d->endAfter(2, position - 1);
        cursors[0] = d->endAfter(1, cursors[1] - 1);
        break;
    }
    // Segments holding ranges outside the layer below never move a cursor outside its layer.
    d->clampCursors();
    return position;
}

int ComposingText::shiftCursor(int layer, int delta)
{
    Q_D(ComposingText);
    if (!isLayer(layer))
        return -1;
    return placeCursor(layer, d->cursors[layer] + delta);
}

int ComposingText::cursorOf(int layer) const
{
    Q_D(const ComposingText);
    return isLayer(layer) ? d->cursors[layer] : -1;
}

int ComposingText::segmentCount(int layer) const
{
    Q_D(const ComposingText);
    return isLayer(layer) ? d->layers[layer].size() : 0;
}

QList<ComposingSegment> ComposingText::segmentList(int layer) const
{
    Q_D(const ComposingText);
    return isLayer(layer) ? d->layers[layer] : QList<ComposingSegment>();
}

void ComposingText::clearAll()
{
    Q_D(ComposingText);
    for (int layer = 0; layer < LayerCount; ++layer) {
        d->layers[layer].clear();
        d->cursors[layer] = 0;
    }
}

void ComposingText::insertSegmentAtCursor(int layer, const ComposingSegment &segment)
{
    Q_D(ComposingText);
    if (!isLayer(layer))
        return;
    // Insertion happens at the cursor clamped to the layer, and the cursor then lands after the
    // new segment on every layer.
    const int cursor = d->boundedCursor(layer);
    d->layers[layer].insert(cursor, segment);
    d->propagateUpperLayers(layer, cursor, 1, 0);
    placeCursor(layer, cursor + 1);
}

// Inserts segment at the cursor of lowerLayer and, on each layer up to upperLayer, a segment of
// the same text covering only the one just inserted below; propagation then starts from
// upperLayer.
void ComposingText::insertSegmentThrough(int lowerLayer, int upperLayer, const ComposingSegment &segment)
{
    Q_D(ComposingText);
    if (!isLayer(lowerLayer) || !isLayer(upperLayer) || lowerLayer > upperLayer)
        return;
    int *cursors = d->cursors;
    cursors[lowerLayer] = d->boundedCursor(lowerLayer);
    d->layers[lowerLayer].insert(cursors[lowerLayer], segment);
    ++cursors[lowerLayer];

    for (int layer = lowerLayer + 1; layer <= upperLayer; ++layer) {
        const int below = cursors[layer - 1] - 1;
        cursors[layer] = d->boundedCursor(layer);
        d->layers[layer].insert(cursors[layer], ComposingSegment(segment.text, below, below));
        ++cursors[layer];
        // The segments after the inserted one now point one index further into the layer below.
        d->shiftRanges(layer, cursors[layer], 1);
    }

    const int cursor = cursors[upperLayer];
    d->propagateUpperLayers(upperLayer, cursor - 1, 1, 0);
    placeCursor(upperLayer, cursor);
}

// Replaces the count segments before the cursor with segments and moves the cursor by their
// difference: cursor 5, count 2 and three new segments remove indices 3 and 4, insert at 3 and
// leave the cursor at 6.
void ComposingText::replaceSegmentsBeforeCursor(int layer, const QList<ComposingSegment> &segments, int count)
{
    Q_D(ComposingText);
    if (!isLayer(layer))
        return;
    QList<ComposingSegment> &target = d->layers[layer];
    const int cursor = d->boundedCursor(layer);
    int from = cursor - count;
    int to = cursor - 1;
    // Out-of-range ends, as with count 0 or a count larger than the cursor, fall to the layer's
    // end.
    if (from < 0 || from > target.size())
        from = target.size();
    if (to < 0 || to > target.size())
        to = target.size();

    if (from <= to) {
        for (int i = from; i <= to && from < target.size(); ++i)
            target.removeAt(from);
    }
    for (int i = 0; i < segments.size(); ++i)
        target.insert(from + i, segments.at(i));

    // With count 0, from is cursor and to is cursor - 1, so the replaced length passed up is 0, a
    // pure insertion.
    d->propagateUpperLayers(layer, from, segments.size(), to - from + 1);
    placeCursor(layer, cursor + segments.size() - count);
}

void ComposingText::removeSegments(int layer, int from, int to)
{
    Q_D(ComposingText);
    if (!isLayer(layer) || from < 0 || from > to || to >= d->layers[layer].size())
        return;

    // The range of each layer: the given one, and below it what the ends of the range above cover.
    int start[LayerCount] = { -1, -1, -1 };
    int end[LayerCount] = { -1, -1, -1 };
    start[layer] = from;
    end[layer] = to;
    // Walks down from the given layer: each lower range is what the first and last segments of the
    // range above cover.
    for (int k = layer - 1; k >= 0; --k) {
        const int s = d->layers[k + 1].at(start[k + 1]).first;
        const int e = d->layers[k + 1].at(end[k + 1]).last;
        if (s < 0 || s > e || e >= d->layers[k].size())
            break; // a range the layer does not hold: nothing below is removed
        start[k] = s;
        end[k] = e;
    }

    // shift holds how many segments the layer below lost, the amount by which ranges after the
    // removal move back.
    int shift = to - from + 1;
    for (int k = 0; k < LayerCount; ++k) {
        QList<ComposingSegment> &segments = d->layers[k];
        if (k <= layer) {
            if (start[k] < 0)
                continue;
            // Typed characters cover nothing: their ranges stay -1.
            if (k > 0)
                d->shiftRanges(k, end[k] + 1, -shift);
            for (int i = end[k]; i >= start[k]; --i)
                segments.removeAt(i);
            shift = end[k] - start[k] + 1;
            continue;
        }

        const int s = start[k - 1];
        const int e = end[k - 1];
        if (s < 0)
            break;
        int matchStart = -1;
        int matchEnd = -1;
        int boundaryStart = -1;
        int boundaryEnd = -1;
        // Collects the upper segments whose ranges start or end in the removed range s..e, or one
        // that spans all of it, stopping at the first segment past e.
        for (int i = 0; i < segments.size(); ++i) {
            const ComposingSegment &segment = segments.at(i);
            if ((segment.first >= s && segment.first <= e) || (segment.last >= s && segment.last <= e)) {
                if (matchStart == -1) {
                    matchStart = i;
                    boundaryStart = segment.first;
                }
                matchEnd = i;
                boundaryEnd = segment.last;
            } else if (segment.first <= s && segment.last >= e) {
                matchStart = matchEnd = i;
                boundaryStart = segment.first;
                boundaryEnd = segment.last;
                break;
            } else if (segment.first > e) {
                break;
            }
        }
        if (matchStart == -1)
            break; // nothing here covers the removed range

        // Upper segments that cover exactly the removed range go too, and their count becomes the
        // shift for the next layer.
        if (boundaryStart == s && boundaryEnd == e) {
            d->shiftRanges(k, matchEnd + 1, -shift);
            for (int i = matchEnd; i >= matchStart; --i)
                segments.removeAt(i);
            start[k] = matchStart;
            end[k] = matchEnd;
            shift = matchEnd - matchStart + 1;
            continue;
        }

        // The match reaches beyond the removed range: it shrinks to one segment over what remains.
        d->shiftRanges(k, matchEnd + 1, -shift);
        for (int i = matchEnd; i > matchStart; --i)
            segments.removeAt(i);
        // The kept segment ends shift earlier, since that many of the segments it covered are
        // gone.
        segments[matchStart] = ComposingSegment(layerString(k - 1), boundaryStart, boundaryEnd - shift);
        // Every matched segment became this one: the layer above learns how many were replaced.
        d->propagateUpperLayers(k, matchStart, 1, matchEnd - matchStart + 1);
        break;
    }
    d->clampCursors();
}

// Deletes the segment before the cursor, or at it when forward, and returns the number of segments
// left on the layer.
int ComposingText::deleteAtCursor(int layer, bool forward)
{
    Q_D(ComposingText);
    if (!isLayer(layer))
        return 0;
    const int count = d->layers[layer].size();
    const int cursor = d->cursors[layer];
    // Nothing to delete at the start (backward) or the end (forward): the count is returned and
    // nothing changes.
    if ((!forward && cursor <= 0) || (forward && cursor >= count))
        return count;
    const int index = forward ? cursor : qMin(cursor, count) - 1;
    removeSegments(layer, index, index);
    placeCursor(layer, index);
    return d->layers[layer].size();
}
