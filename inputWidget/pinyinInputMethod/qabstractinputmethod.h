#ifndef QABSTRACTINPUTMETHOD_H
#define QABSTRACTINPUTMETHOD_H

#include <QObject>
#include <QStringList>

// The interface through which the input context drives every input method. A method never touches widgets: it
// takes the panel's keys and candidate choices and gives text back through the input context's text delivery,
// and its candidates through showCandidateList. Each method keeps its own pointer to the input context.
class QAbstractInputMethod : public QObject
{
    Q_OBJECT

public:
    explicit QAbstractInputMethod(QObject *parent = nullptr);

public slots:
    // One key of the panel (key 0 for most character keys, whose character is the text); true when consumed.
    virtual bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) = 0;
    // Ends the composition; each method decides what becomes of composed text.
    virtual void reset();
    virtual void update();
    // An index into the last list sent with showCandidateList.
    virtual void chooseCandidate(int index);
    virtual bool setInputMode(const QString &locale, int mode);

signals:
    // Replaces the candidate bar's list; an empty list clears it.
    void showCandidateList(const QStringList &strings);
    void showLanguageName(const QString &name);
};

#endif // QABSTRACTINPUTMETHOD_H
