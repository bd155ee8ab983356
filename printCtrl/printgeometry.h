#ifndef PRINTGEOMETRY_H
#define PRINTGEOMETRY_H

#include "printparameter.h"

// Print geometry of a label of a given print width (scene units, 600 per inch) under the print parameters:
// its printed length, columns and column timing from the encoder or the line speed.
struct PrintGeometry
{
    enum Outcome {
        Invalid, // a divisor is 0 or a value does not fit an int: only the width is known
        TooCoarse, // encoder on with less than one count per column: width, length, millimetres and counts known
        Done, // everything known
    };

    Outcome outcome = Invalid;
    int printWidth = 0;
    int printLength = 0; // width x dpi / 255 + 1
    double lengthMm = 0.0; // label length in millimetres
    int columns = 0; // printed columns; the result of the computation
    int pulsesPerColumn = 0; // encoder counts per column (encoder on)
    int ticksPerColumn = 0; // column period in 20 ns ticks (encoder off)
    int printSpeed = 0; // column period in 10 us, 0 with the encoder
    double minDistance = 0.0; // smallest print distance: length + 4 mm

    static PrintGeometry compute(int printWidth, const PrintParameter &param);

    // Writes a finished geometry into the parameters: printSpeed, HMRauto1, and every print distance below
    // HMRauto1 raised to it. Does nothing unless the outcome is Done.
    void applyTo(PrintParameter &param) const;
};

#endif // PRINTGEOMETRY_H
