#ifndef LABELBOUNDS_H
#define LABELBOUNDS_H

#include "itemtypes.h"

#include <QJsonValue>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

// What the 3000 x 1200 label area can use, for the values a label file brings: they are clamped to these when read,
// so that nothing later turns a coordinate, a size or a scale into an int that overflows.
namespace LabelBounds {

// Sizes of fonts, pictures, barcodes and spacings, and how far left or up an item may lie: the label's longest side.
constexpr int MaxExtent = LabelWidth;
// Positions: the label grows to the right as items are placed there, as far as the print width counts them.
constexpr int MaxPosition = 79999;
// Stacking order: far more levels than a label uses, far from the int limits a raise steps towards.
constexpr int MaxZ = 1000000;
// Scales in tenths (10 = 1.0): ten times what the editor offers; larger ones only make glyphs too big to draw.
constexpr double MaxScaleTenths = 1000.0;
// A text's stretch (in tenths, as scales) is at most this many times the other, as the editor makes them (100.0
// against 1.0). Qt draws a glyph that is small in area from a picture the font library makes; a glyph much longer
// than it is thin is beyond the font library, and Qt then crashes on the missing picture.
constexpr double MaxStretchRatio = 100.0;

inline int position(const QJsonValue &value)
{
    return qBound(-MaxExtent, value.toInt(), MaxPosition);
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

// A text's horizontal and vertical stretch as read (in tenths, each within scale()): the lesser raised, sign kept, to
// within MaxStretchRatio of the other. A stretch of 0, which draws nothing, stays.
inline void boundStretches(double &horizontal, double &vertical)
{
    if (horizontal == 0 || vertical == 0)
        return;
    const double least = std::max(std::abs(horizontal), std::abs(vertical)) / MaxStretchRatio;
    horizontal = std::copysign(std::max(std::abs(horizontal), least), horizontal);
    vertical = std::copysign(std::max(std::abs(vertical), least), vertical);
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
