#ifndef JAPANESEINPUTMETHOD_H
#define JAPANESEINPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;
class KanjiEngineJAJP;
class JapaneseInputMethodPrivate;

// The input method of the Japanese keyboard. Typed romaji become kana as they are typed and show as underlined
// pre-edit text, with predictions in the candidate bar (input mode 7, hiragana). Space converts the reading into
// clauses and then cycles the first clause through its candidates; Left and Right move the end of the first clause
// (or, before converting, mark a prefix whose exact readings are predicted); Enter commits (and keeps the committed
// word as the one the next prediction follows); a tapped candidate commits that candidate. In input mode 8
// (full-width katakana) every completed kana is committed at once. Other modes, and password fields, pass keys on.
//
// Signals: showCandidateList whenever the offered list changes (an empty list clears the bar).
class JapaneseInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    // Makes the conversion engine (which binds the built-in dictionaries).
    explicit JapaneseInputMethod(QObject *parent = nullptr);
    ~JapaneseInputMethod() override;

    void setInputContext(InputContext *context) { m_context = context; }
    InputContext *inputContext() const { return m_context; }
    int inputMode() const;
    // The conversion engine, for tests and the benchmark.
    KanjiEngineJAJP *engine() const;

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;
    // Commits what is being composed (with learning) and clears everything.
    void reset() override;
    void update() override;
    // Commits that candidate (not learned); an index outside the list is ignored.
    void chooseCandidate(int index) override;
    // 7 hiragana, 8 full-width katakana, other values no conversion; always true.
    bool setInputMode(const QString &locale, int mode) override;

private:
    friend class JapaneseInputMethodPrivate;
    JapaneseInputMethodPrivate *d;
    InputContext *m_context = nullptr;
};

#endif // JAPANESEINPUTMETHOD_H
