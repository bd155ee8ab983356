#ifndef ZHUYININPUTMETHOD_H
#define ZHUYININPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;
class ZhuyinInputMethodPrivate;

// The input method of the Zhuyin keyboard. The Bopomofo letters of one syllable (initial, medial, final, then an
// optional tone mark) are kept as the input and shown as underlined pre-edit text; the characters of that syllable
// and tone go to the candidate bar, the first one active. Space or a tapped candidate commits one character, after
// which the bar offers the characters that often follow it (none active: only a tap commits a follower). Keys that
// are no Bopomofo letter or tone mark go on to the field before the active candidate is committed. In password
// fields every key is passed on.
//
// Signals: showCandidateList whenever the offered list changes (an empty list clears the bar).
class ZhuyinInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    // Loads the Zhuyin dictionary and, if that held data, the phrase dictionary from the resources.
    explicit ZhuyinInputMethod(QObject *parent = nullptr);
    ~ZhuyinInputMethod() override;

    void setInputContext(InputContext *context) { m_context = context; }
    InputContext *inputContext() const { return m_context; }

    // Commits the active candidate, if any, and returns to idle; without one the input is dropped.
    void commitAndReset();

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;
    // Back to idle without committing; a pre-edit text still shown is cleared.
    void reset() override;
    void update() override;
    // Commits candidate index and offers its followers; an index outside the list is ignored.
    void chooseCandidate(int index) override;

private:
    friend class ZhuyinInputMethodPrivate;
    ZhuyinInputMethodPrivate *d;
    InputContext *m_context = nullptr;
};

#endif // ZHUYININPUTMETHOD_H
