/*
 * Installs a message handler that turns a connectSlotsByName mismatch warning into a QTest failure
 * and passes every message on to the handler it replaced.
 */
#include "slotconnectionguard.h"

#include <QString>
#include <QTest>

namespace {
QtMessageHandler previousHandler = nullptr;

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("connectSlotsByName: No matching signal")))
        QTest::qFail(qPrintable(message), context.file ? context.file : __FILE__, context.line);
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void installSlotConnectionGuard()
{
    QtMessageHandler previous = qInstallMessageHandler(guardHandler);
    // A repeated call gets guardHandler back; keeping it as the previous handler would make the
    // handler call itself without end.
    if (previous != guardHandler)
        previousHandler = previous;
}
