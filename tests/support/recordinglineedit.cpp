/*
 * Appends each input-method and key event to public lists before passing it on to QLineEdit, so
 * the widget still behaves as usual. The queries read the events in arrival order. commits() skips
 * empty commit strings, while preedits() keeps every pre-edit, empty ones included, so its entries
 * line up with events.
 */
#include "recordinglineedit.h"

#include <QKeyEvent>

RecordingLineEdit::RecordingLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

QStringList RecordingLineEdit::commits() const
{
    QStringList result;
    for (const Event &e : events)
        if (!e.commit.isEmpty())
            result << e.commit;
    return result;
}

QStringList RecordingLineEdit::preedits() const
{
    QStringList result;
    for (const Event &e : events)
        result << e.preedit;
    return result;
}

bool RecordingLineEdit::sawPreedit() const
{
    for (const Event &e : events)
        if (!e.preedit.isEmpty())
            return true;
    return false;
}

void RecordingLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    events << Event { event->commitString(), event->preeditString(), event->replacementStart(),
        event->replacementLength(), event->attributes() };
    QLineEdit::inputMethodEvent(event);
}

void RecordingLineEdit::keyPressEvent(QKeyEvent *event)
{
    keyEvents << KeyRecord { event->type(), event->key(), event->text() };
    QLineEdit::keyPressEvent(event);
}

void RecordingLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    keyEvents << KeyRecord { event->type(), event->key(), event->text() };
    QLineEdit::keyReleaseEvent(event);
}
