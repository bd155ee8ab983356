#ifndef LABELBOUNDS_H
#define LABELBOUNDS_H

#include "itemtypes.h"

#include <QJsonValue>
#include <QtGlobal>

#include <cmath>

// What the 3000 x 1200 label area can use, for the values a label file brings: they are clamped to these when read,
// so that nothing later turns a coordinate, a size or a scale into an int that overflows.
namespace LabelBounds {

// Positions and the sizes of fonts, pictures, barcodes and spacings: the label's longest side either way.
constexpr int MaxExtent = LabelWidth;
// Stacking order: far more levels than a label uses, far from the int limits a raise steps towards.
constexpr int MaxZ = 1000000;
// Scales in tenths (10 = 1.0): ten times what the editor offers; larger ones only make glyphs too big to draw.
constexpr double MaxScaleTenths = 1000.0;

inline int position(const QJsonValue &value)
{
    return qBound(-MaxExtent, value.toInt(), MaxExtent);
}

inline int stackingOrder(const QJsonValue &value)
{
    return qBound(-MaxZ, value.toInt(), MaxZ);
}

inline int extent(const QJsonValue &value)
{
    return qBound(-MaxExtent, value.toInt(), MaxExtent);
}

// False, and value untouched, for a number that is none (NaN, infinite): the key is then ignored.
inline bool scale(double tenths, double &value)
{
    if (!std::isfinite(tenths))
        return false;
    value = qBound(-MaxScaleTenths, tenths, MaxScaleTenths);
    return true;
}

// A scene coordinate truncated toward zero into an int; what lies beyond +-1e9 (or is no number) is taken as that
// far, which no label comes near.
inline int truncated(double value)
{
    if (!(value > -1e9))
        return value != value ? 0 : -1000000000;
    return int(qMin(value, 1e9));
}

} // namespace LabelBounds

#endif // LABELBOUNDS_H
