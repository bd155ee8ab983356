/*
 * Derives label length, column count and column timing from a print width and the parameters. It
 * returns at the first zero divisor, or at the first value that does not fit an int, with the
 * outcome still Invalid. applyTo copies only a Done result.
 */
#include "printgeometry.h"

PrintGeometry PrintGeometry::compute(int printWidth, const PrintParameter &param)
{
    PrintGeometry g;
    g.printWidth = printWidth;

    // 64-bit product: a large width times a large resolution code overflows an int.
    const qint64 dots = qint64(printWidth) * param.dpi;
    if (!truncateToInt(double(dots) / 255.0 + 1.0, g.printLength))
        return g;
    // Width to millimetres: 600 units give 600 / 300 × 12.7 = 25.4 mm.
    const double mm = printWidth / 300.0 * 12.7;
    int columns = 0;
    if (!truncateToInt(double(param.dpi) * printWidth / 255.0 + 0.5, columns) || columns == 0)
        return g;

    if (param.SyncIsEnable) {
        const double counts = double(qint64(param.encoderPPR) * 4) * mm;
        const double circumference = param.encoderDiameter * EncoderPi;
        int perColumn = 0;
        // Encoder counts per millimetre (PPR × 4 per circumference) times millimetres per column,
        // rounded to the nearest whole count.
        if (circumference == 0.0 || !truncateToInt(counts / (columns * circumference) + 0.5, perColumn))
            return g;
        g.lengthMm = mm;
        g.pulsesPerColumn = perColumn;
        if (perColumn == 0) {
            g.outcome = TooCoarse;
            return g;
        }
        // The columns are recomputed from the whole count per column, so they may differ from the
        // first estimate.
        if (!truncateToInt(counts / (perColumn * circumference), g.columns))
            return g;
        g.printSpeed = 0;
    } else {
        const double divisor = 1000.0 * param.productionLineSpeed * columns;
        int ticks = 0;
        if (divisor == 0.0 || !truncateToInt(60.0 * mm / divisor * 50000000.0 + 0.5, ticks))
            return g;
        g.lengthMm = mm;
        g.columns = columns;
        g.ticksPerColumn = ticks;
        // Dividing by 500 turns the 20 ns period into 10 µs units, rounded: 5000 ticks give 10.
        g.printSpeed = int(ticks / 500.0 + 0.5);
    }
    g.minDistance = mm + 4.0;
    g.outcome = Done;
    return g;
}

void PrintGeometry::applyTo(PrintParameter &param) const
{
    if (outcome != Done)
        return;
    param.printSpeed = printSpeed;
    param.HMRauto1 = minDistance;
    for (double *distance :
        { &param.HMRautoPrintDelay, &param.forwardInterval, &param.reverseInterval, &param.HMRrepeatInterval })
        if (*distance < minDistance)
            *distance = minDistance;
}
