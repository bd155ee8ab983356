#ifndef QPINYININPUTMETHOD_H
#define QPINYININPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;
class QPinyinInputMethodPrivate;

// The input method of every keyboard language without one of its own. While the language is Chinese it turns the
// typed Latin letters into Chinese characters through the pinyin decoder: the composition shows as underlined
// pre-edit text (for example NI'HAO), the candidates go to the candidate bar, and Space or a chosen candidate
// commits; Return commits the characters chosen so far and the rest of the spelling in letters. Only letters and the
// apostrophe spell, at most 39 of them and at most seven syllables not yet fixed, and a letter that no syllable takes
// is refused; any other character reaches the field while nothing is composed and is dropped while composing. What
// a choice teaches the engine is written to the user dictionary at once. For every other language, without a
// decoder, and in password fields, it passes each key on.
class QPinyinInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    explicit QPinyinInputMethod(QObject *parent = nullptr);
    ~QPinyinInputMethod() override;

    void setInputContext(InputContext *context);
    InputContext *inputContext() const;

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;
    // Drops the composition; nothing is committed.
    void reset() override;
    void update() override;
    void chooseCandidate(int index) override;

private:
    friend class QPinyinInputMethodPrivate;
    QPinyinInputMethodPrivate *d;
    InputContext *m_context = nullptr;
};

#endif // QPINYININPUTMETHOD_H
