/*
 * Starts the thread and reports success once it has run or has already finished.
 */
#include "startthread.h"

#include <QThread>

bool startThread(QThread *thread)
{
    thread->start();
    return thread->isRunning() || thread->isFinished();
}
