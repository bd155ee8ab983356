#ifndef RECORDINGLINEEDIT_H
#define RECORDINGLINEEDIT_H

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>

// A line edit that records the input-method events it receives (commits, pre-edits and their attributes) and
// its key presses and releases before handling them as usual.
class RecordingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    struct Event
    {
        QString commit;
        QString preedit;
        int replacementStart = 0;
        int replacementLength = 0;
        QList<QInputMethodEvent::Attribute> attributes;
    };

    struct KeyRecord
    {
        QEvent::Type type;
        int key;
        QString text;
    };

    explicit RecordingLineEdit(QWidget *parent = nullptr);

    QList<Event> events;
    QList<KeyRecord> keyEvents;
    QStringList commits() const;
    QStringList preedits() const;
    // Whether any pre-edit event with a non-empty text arrived.
    bool sawPreedit() const;
    void clearEvents()
    {
        events.clear();
        keyEvents.clear();
    }

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

#endif // RECORDINGLINEEDIT_H
