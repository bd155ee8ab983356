#ifndef PEAKMEMORY_H
#define PEAKMEMORY_H

#include <QtGlobal>

// How far the process's peak resident size grows while it lives: the peak is set back to the present size when it
// is made. Shows a step that takes memory out of proportion to its input.
class PeakMemory
{
public:
    PeakMemory();
    // False where the system tells no peak (then growthKiB() means nothing).
    bool isKnown() const { return m_start >= 0; }
    qint64 growthKiB() const;

private:
    qint64 m_start;
};

#endif // PEAKMEMORY_H
