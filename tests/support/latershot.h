#ifndef LATERSHOT_H
#define LATERSHOT_H

#include <QTest>
#include <QTimer>

// A precise single shot that starts when it is made. The timers of a thread run out in the order they are due, so
// once this one has run out every timer of the thread due before it has run out too, however late the event loop
// came round: a test that looks at what such a timer did, or did not do, waits for a later shot instead of sleeping
// for a fixed time. A coarse timer (the default from 2 s on) may run out up to 5 % late.
class LaterShot
{
public:
    explicit LaterShot(int ms)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        m_timer.start(ms);
    }

    bool hasRunOut() const { return !m_timer.isActive(); }

    // Runs the event loop until the shot has run out; false when that takes longer than timeoutMs.
    bool wait(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([this] { return hasRunOut(); }, timeoutMs);
    }

private:
    QTimer m_timer;
};

#endif // LATERSHOT_H
