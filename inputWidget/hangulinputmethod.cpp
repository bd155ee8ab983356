#include "hangulinputmethod.h"

#include "hangulcomposer.h"
#include "inputcontext.h"
#include "inputtrace.h"

HangulInputMethod::HangulInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
{
}

bool HangulInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (!m_context)
        return false;
    // The field's text is neither read nor rewritten in a password field.
    if (m_context->isPasswordField()) {
        m_context->sendKeyEvent(key, text, modifiers);
        return false;
    }

    const QVariant cursorAnswer = m_context->inputMethodQuery(Qt::ImCursorPosition);
    const int cursor = cursorAnswer.isValid() ? cursorAnswer.toInt() : 0;
    const QVariant anchorAnswer = m_context->inputMethodQuery(Qt::ImAnchorPosition);
    const int anchor = anchorAnswer.isValid() ? anchorAnswer.toInt() : cursor;
    qCDebug(lcInput) << "curpos :" << cursor << "anchorpos :" << anchor;
    if (cursor < 0)
        return false;

    // With text selected the field replaces or deletes the selection as usual: it would remove the selection
    // before applying a replacement relative to the cursor, and so rewrite the wrong characters.
    if (anchor != cursor) {
        m_context->sendKeyEvent(key, text, modifiers);
        return true;
    }

    if (key == Qt::Key_Backspace)
        return backspace(cursor, key, text, modifiers);

    if (!text.isEmpty() && HangulComposer::isCompatibilityJamo(text.at(0))) {
        const QString surrounding = m_context->inputMethodQuery(Qt::ImSurroundingText).toString();
        const QString before = cursor > 0 ? surrounding.mid(cursor - 1, 1) : QString();
        const QString joined = HangulComposer::joinJamo(before + text);
        // A field without room for the longer text would cut it short, and so take a letter off the syllable
        // before the cursor: it gets the key instead, as for any letter typed into a full field.
        const QVariant maxLength = m_context->inputMethodQuery(Qt::ImMaximumTextLength);
        if (maxLength.isValid() && maxLength.toInt() > 0
            && surrounding.size() - before.size() + joined.size() > maxLength.toInt()) {
            m_context->sendKeyEvent(key, text, modifiers);
            return true;
        }
        if (before.isEmpty())
            m_context->commit(joined);
        else
            m_context->commit(joined, -1, 1);
        return true;
    }

    m_context->sendKeyEvent(key, text, modifiers);
    return true;
}

bool HangulInputMethod::backspace(int cursor, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    const QString surrounding = m_context->inputMethodQuery(Qt::ImSurroundingText).toString();
    const int wanted = cursor > 1 ? 2 : 1;
    const QString before = cursor > 0 ? surrounding.mid(qMax(0, cursor - wanted), qMin(wanted, cursor)) : QString();
    QString letters = HangulComposer::splitSyllables(before);
    // The second half of a surrogate pair is no letter: taking it off alone would leave half a character.
    if (letters.size() <= 1 || letters.at(letters.size() - 1).isLowSurrogate()) {
        m_context->sendKeyEvent(key, text, modifiers);
        return true;
    }
    letters.chop(1);
    m_context->commit(HangulComposer::joinJamo(letters), -before.size(), before.size());
    return true;
}

void HangulInputMethod::reset() { }

void HangulInputMethod::update() { }

void HangulInputMethod::chooseCandidate(int index)
{
    Q_UNUSED(index)
}

bool HangulInputMethod::setInputMode(const QString &locale, int mode)
{
    Q_UNUSED(locale)
    Q_UNUSED(mode)
    return true;
}
