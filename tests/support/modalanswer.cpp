/*
 * next polls QApplication::activeModalWidget from a zero-interval timer owned by qApp, so the poll
 * runs inside whatever exec() the test's code enters. The first poll that finds a modal runs the
 * answer once; the timer then stops and removes itself. everyMessageBox instead keeps a stack
 * timer polling only while action runs.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace ModalAnswer {

void next(std::function<void(QWidget *modal)> answer, int timeoutMs)
{
    auto *timer = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(0);
    // The clock lives on the heap because the lambda outlives next(); it is freed when polling
    // ends.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, answer, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        // With no modal, polling goes on until timeoutMs; after that the timer is removed without
        // calling answer.
        if (!modal && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        // deleteLater, because this runs inside the timer's own timeout slot.
        timer->deleteLater();
        delete clock;
        if (modal)
            answer(modal);
    });
    timer->start();
}

void nextMessageBox(QMessageBox::StandardButton button, QString *title, QString *text)
{
    next([button, title, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
    });
}

QStringList everyMessageBox(
    QMessageBox::StandardButton button, const std::function<void()> &action, QStringList *titles)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        if (titles)
            *titles << box->windowTitle();
        // A box without the requested button is rejected, so its exec() still returns.
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    });
    poll.start();
    action();
    return texts;
}

} // namespace ModalAnswer
