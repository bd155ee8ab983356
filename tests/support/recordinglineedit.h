#ifndef RECORDINGLINEEDIT_H
#define RECORDINGLINEEDIT_H

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>

// A line edit that records the input-method events it receives (commits, pre-edits and their attributes)
// before handling them as usual.
class RecordingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    struct Event {
        QString commit;
        QString preedit;
        int replacementStart = 0;
        int replacementLength = 0;
        QList<QInputMethodEvent::Attribute> attributes;
    };

    explicit RecordingLineEdit(QWidget *parent = nullptr);

    QList<Event> events;
    QStringList commits() const;
    QStringList preedits() const;
    // Whether any pre-edit event with a non-empty text arrived.
    bool sawPreedit() const;
    void clearEvents() { events.clear(); }

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
};

#endif // RECORDINGLINEEDIT_H
