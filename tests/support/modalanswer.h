#ifndef MODALANSWER_H
#define MODALANSWER_H

#include <QMessageBox>

#include <QStringList>

#include <functional>

class QWidget;

// Answers the next modal window from the event loop, so that a test can run code that waits in exec().
// The answer runs once, on the first modal widget that appears (polled from a zero timer, for at most
// timeoutMs); it is dropped when none appears.
namespace ModalAnswer {

void next(std::function<void(QWidget *modal)> answer, int timeoutMs = 5000);

// Presses button on the next modal QMessageBox; title (when not null) receives its window title.
void nextMessageBox(QMessageBox::StandardButton button, QString *title = nullptr, QString *text = nullptr);

// Runs action and presses button on every modal QMessageBox it opens; returns their texts in order (and their
// titles in titles, when not null). Nothing is left waiting once it returns.
QStringList everyMessageBox(
    QMessageBox::StandardButton button, const std::function<void()> &action, QStringList *titles = nullptr);

} // namespace ModalAnswer

#endif // MODALANSWER_H
