#include "zhuyininputmethod.h"

#include "inputcontext.h"
#include "inputtrace.h"
#include "phrasedictionary.h"
#include "zhuyindictionary.h"
#include "zhuyinsyllabletable.h"

// The composition state of the Zhuyin method.
class ZhuyinInputMethodPrivate
{
public:
    explicit ZhuyinInputMethodPrivate(ZhuyinInputMethod *method)
        : q(method)
    {
    }

    // Empties the candidates (sending the empty list if there were any) and the input; true when the input held
    // letters.
    bool clearComposition();
    // Clears the pre-edit text of letters the input no longer holds. Never in a password field: none was shown
    // there, and an input-method event would empty a field that echoes the password only while editing.
    void clearPreedit();
    // Shows the input as pre-edit text and offers its characters, the first one active.
    void updateInput();
    // Commits text and offers the characters that often follow its first character, none active.
    void commitWithFollowers(const QString &text);
    void showCandidates(const QStringList &list);
    // Passes the key on to the field, then commits the active candidate (so the key lands before it).
    void passOnAndCommit(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers);
    void addToneMark(QChar mark);
    void addInitial(QChar initial);
    void addFinal(QChar letter);

    ZhuyinInputMethod *q;
    ZhuyinDictionary zhuyinDictionary;
    PhraseDictionary phraseDictionary;
    WordDictionary *activeDictionary = nullptr;
    QString input;
    QStringList candidates;
    int activeIndex = -1;
};

bool ZhuyinInputMethodPrivate::clearComposition()
{
    if (!candidates.isEmpty()) {
        candidates.clear();
        activeIndex = -1;
        emit q->showCandidateList(candidates);
    }
    const bool hadInput = !input.isEmpty();
    input.clear();
    return hadInput;
}

void ZhuyinInputMethodPrivate::clearPreedit()
{
    InputContext *context = q->m_context;
    if (context && !context->isPasswordField())
        context->sendPreeditText(QString());
}

void ZhuyinInputMethodPrivate::updateInput()
{
    if (q->m_context)
        q->m_context->sendPreeditText(input);
    const QStringList found = activeDictionary ? activeDictionary->lookupWords(input) : QStringList();
    activeIndex = found.isEmpty() ? -1 : 0;
    if (found != candidates)
        showCandidates(found);
}

void ZhuyinInputMethodPrivate::commitWithFollowers(const QString &text)
{
    clearComposition();
    if (q->m_context)
        q->m_context->commit(text);
    const QStringList followers = phraseDictionary.lookupWords(text.left(1));
    activeIndex = -1;
    if (followers != candidates)
        showCandidates(followers);
}

void ZhuyinInputMethodPrivate::showCandidates(const QStringList &list)
{
    candidates = list;
    emit q->showCandidateList(candidates);
}

void ZhuyinInputMethodPrivate::passOnAndCommit(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (q->m_context)
        q->m_context->sendKeyEvent(key, text, modifiers);
    q->commitAndReset();
}

void ZhuyinInputMethodPrivate::addToneMark(QChar mark)
{
    const QStringList parts = ZhuyinSyllableTable::splitTone(input);
    const bool marked = parts.size() == 2 && parts.at(1) != QLatin1String(" ");
    if (mark != QLatin1Char(' '))
        input = marked ? parts.at(0) + mark : input + mark;
    else if (marked)
        input = parts.at(0);
    updateInput();
}

void ZhuyinInputMethodPrivate::addInitial(QChar initial)
{
    if (input.isEmpty())
        input = initial;
    else if (ZhuyinSyllableTable::initialIndexOf(input.at(0)) > 0)
        input[0] = initial;
    else
        input.prepend(initial);
    updateInput();
}

void ZhuyinInputMethodPrivate::addFinal(QChar letter)
{
    // The input in its four slots: initial, medial, final, tone.
    QString initial, medial, final, tone;
    QString syllable = input;
    const QStringList parts = ZhuyinSyllableTable::splitTone(input);
    if (parts.size() == 2) {
        syllable = parts.at(0);
        if (parts.at(1) != QLatin1String(" "))
            tone = parts.at(1);
    }
    if (!syllable.isEmpty() && ZhuyinSyllableTable::initialIndexOf(syllable.at(0)) > 0) {
        initial = syllable.left(1);
        syllable.remove(0, 1);
    }
    if (!syllable.isEmpty()) {
        if (ZhuyinSyllableTable::isMedialVowel(syllable.at(0))) {
            medial = syllable.left(1);
            final = syllable.mid(1, 1);
        } else {
            final = syllable.left(1);
        }
    }
    if (ZhuyinSyllableTable::isMedialVowel(letter))
        medial = letter;
    else
        final = letter;
    input = initial + medial + final + tone;
    updateInput();
}

ZhuyinInputMethod::ZhuyinInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
    , d(new ZhuyinInputMethodPrivate(this))
{
    commitAndReset();
    if (d->zhuyinDictionary.rows().isEmpty())
        d->zhuyinDictionary.readFromFile(QStringLiteral(":/dict/dict_zhuyin.dat"), false);
    d->activeDictionary = &d->zhuyinDictionary;
    if (d->zhuyinDictionary.rows().isEmpty()) {
        qCDebug(lcInput) << "no Zhuyin dictionary: syllables find no characters";
        return;
    }
    if (d->phraseDictionary.rows().isEmpty())
        d->phraseDictionary.readFromFile(QStringLiteral(":/dict/dict_phrases.dat"), false);
}

ZhuyinInputMethod::~ZhuyinInputMethod()
{
    delete d;
}

void ZhuyinInputMethod::commitAndReset()
{
    const bool taken = d->activeIndex >= 0;
    const QString text = taken ? d->candidates.value(d->activeIndex) : QString();
    const bool hadInput = d->clearComposition();
    if (taken) {
        if (m_context)
            m_context->commit(text);
    } else if (hadInput) {
        d->clearPreedit();
    }
}

bool ZhuyinInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (!m_context)
        return false;
    if (m_context->isPasswordField()) {
        // A composition left from another field goes; nothing is looked up, shown or committed here.
        d->clearComposition();
        m_context->sendKeyEvent(key, text, modifiers);
        return false;
    }

    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Tab:
        if (d->input.isEmpty()) {
            m_context->sendKeyEvent(key, text, modifiers);
            return false;
        }
        if (d->activeIndex >= 0)
            d->commitWithFollowers(d->candidates.value(d->activeIndex));
        return true;
    case Qt::Key_Backspace:
        if (!d->input.isEmpty()) {
            d->input.chop(1);
            d->updateInput();
            return true;
        }
        if (d->candidates.isEmpty())
            m_context->sendKeyEvent(key, text, modifiers);
        else
            d->clearComposition(); // the followers go; the key is not passed on
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d->input.isEmpty())
            m_context->sendKeyEvent(key, text, modifiers);
        else
            commitAndReset();
        return false;
    case Qt::Key_Context1:
        return true;
    default:
        break;
    }

    if (text.size() != 1) {
        d->passOnAndCommit(key, text, modifiers);
        return false;
    }
    const QChar c = text.at(0);
    if (ZhuyinSyllableTable::isToneMark(c)) {
        if (d->input.isEmpty()) {
            d->passOnAndCommit(key, text, modifiers);
            return false;
        }
        d->addToneMark(c);
        return true;
    }
    if (ZhuyinSyllableTable::initialIndexOf(c) > 0) {
        d->addInitial(c);
        return true;
    }
    if (ZhuyinSyllableTable::finalIndexOf(QString(c)) > 0) {
        d->addFinal(c);
        return true;
    }
    d->passOnAndCommit(key, text, modifiers);
    return false;
}

void ZhuyinInputMethod::reset()
{
    if (d->clearComposition())
        d->clearPreedit();
}

void ZhuyinInputMethod::update()
{
    reset();
}

void ZhuyinInputMethod::chooseCandidate(int index)
{
    if (index < 0 || index >= d->candidates.size())
        return;
    // Nothing is committed into a password field.
    if (!m_context || m_context->isPasswordField())
        return;
    const QString text = d->candidates.at(index);
    d->clearComposition();
    d->commitWithFollowers(text);
}
