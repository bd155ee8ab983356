#ifndef STARTTHREAD_H
#define STARTTHREAD_H

class QThread;

// Starts a thread; false when it cannot be made (the system is out of threads or memory).
bool startThread(QThread *thread);

#endif // STARTTHREAD_H
