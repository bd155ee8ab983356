#include "qpinyininputmethod.h"

#include "inputcontext.h"
#include "inputtrace.h"
#include "pinyindecoderservice.h"

#include <QPointer>
#include <QScopeGuard>

// The composition state of the pinyin method.
class QPinyinInputMethodPrivate
{
public:
    enum State { Idle, Composing };

    explicit QPinyinInputMethodPrivate(QPinyinInputMethod *method)
        : owner(method)
    {
    }

    // The engine opens when Chinese is first typed, which keeps its dictionary out of the program's start-up.
    PinyinDecoderService *engine();

    // Searches (index < 0) or chooses candidate index, then commits a complete composition.
    void applyChoice(int index);
    // Whether the engine takes the letter: false past the spelling's limits, with the engine left as it was.
    bool tryLetter(QChar letter);
    void decode(int index);
    // Candidate index, fetching missing ones in blocks; empty outside 0 … totalCandidates − 1.
    QString candidateAt(int index);
    void resetCandidates();
    void resetToIdle();

    QPinyinInputMethod *owner;
    QPointer<PinyinDecoderService> decoder;
    bool engineTried = false;
    int state = Idle;
    QString spelling;
    int totalCandidates = 0;
    QStringList candidates;
    int fixedLength = 0;
    QString composingText;
    int activeLength = 0;
    bool selectionFinished = true;
    int deletePosition = -1;
    bool deleteBySyllable = false;
};

namespace {

// Sends the candidate list again, completed, when a key has changed it (or the count or the state).
class CandidateListUpdateGuard
{
public:
    explicit CandidateListUpdateGuard(QPinyinInputMethodPrivate *d)
        : m_d(d)
        , m_candidates(d->candidates)
        , m_totalCandidates(d->totalCandidates)
        , m_state(d->state)
    {
    }

    ~CandidateListUpdateGuard()
    {
        if (m_d->totalCandidates == m_totalCandidates && m_d->state == m_state && m_d->candidates == m_candidates)
            return;
        for (int i = 0; i < m_d->totalCandidates; ++i)
            m_d->candidateAt(i);
        emit m_d->owner->showCandidateList(m_d->candidates);
    }

    CandidateListUpdateGuard(const CandidateListUpdateGuard &) = delete;
    CandidateListUpdateGuard &operator=(const CandidateListUpdateGuard &) = delete;

private:
    QPinyinInputMethodPrivate *m_d;
    QStringList m_candidates;
    int m_totalCandidates;
    int m_state;
};

// The engine keeps at most 39 letters and apostrophes, and its candidates hold at most 40 characters.
const int maxSpellingLength = 39;
const int maxCharacters = 40;
// Debian's engine prepares candidates from memory it never set once more than 8 syllables are undecided. A letter
// that would begin an eighth is tried and taken back, so the engine never sees a ninth.
const int maxUndecidedSyllables = 7;

bool isSpellingKey(Qt::Key key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Apostrophe;
}

bool isLatinLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

void QPinyinInputMethodPrivate::applyChoice(int index)
{
    decode(index);
    InputContext *context = owner->m_context;
    // What the engine learned from a finished choice reaches its file now: a device switched off never closes it.
    const auto flushChoice = qScopeGuard([this, index] {
        if (index >= 0 && state == Idle)
            decoder->flush();
    });
    if (!composingText.isEmpty()) {
        if ((index >= 0 || selectionFinished) && composingText.length() == fixedLength) {
            // Every syllable is fixed: commit the characters.
            const QString result = composingText.left(activeLength);
            resetCandidates();
            if (state != Idle)
                resetToIdle();
            if (context)
                context->commit(result);
        } else if (state == Idle) {
            state = Composing;
        }
    } else {
        resetCandidates();
        if (state != Idle)
            resetToIdle();
    }
}

void QPinyinInputMethodPrivate::decode(int index)
{
    InputContext *context = owner->m_context;
    int result = 0;
    if (index < 0) {
        if (!spelling.isEmpty()) {
            if (deletePosition < 0) {
                result = decoder->search(spelling);
            } else {
                result = decoder->deleteSearch(deletePosition, deleteBySyllable, false);
                deletePosition = -1;
            }
        }
    } else if (totalCandidates > 1) {
        result = decoder->choose(index);
    } else {
        QString text;
        if (totalCandidates == 1)
            text = decoder->candidateAt(0).left(fixedLength) + candidates.value(index);
        resetToIdle();
        if (!text.isEmpty() && context)
            context->commit(text);
        return;
    }

    resetCandidates();
    totalCandidates = result;

    spelling = decoder->spellingString(false);
    const QVector<int> starts = decoder->spellingStartPositions();
    const QString sentence = decoder->candidateAt(0);
    fixedLength = decoder->fixedLength();
    composingText = sentence.left(fixedLength) + spelling.mid(starts.value(fixedLength + 1));
    activeLength = composingText.length();

    // Pre-edit text: the fixed characters, then the decoded syllables in upper case joined by apostrophes, then
    // the undecoded rest in lower case.
    const int decoded = decoder->spellingLength(true);
    QString display;
    if (decoded == 0) {
        display = composingText.toLower();
        if (totalCandidates == 0)
            totalCandidates = 1;
    } else {
        activeLength -= spelling.length() - decoded;
        display = sentence.left(fixedLength);
        for (int p = fixedLength + 1; p < starts.size() - 1; ++p) {
            display += spelling.mid(starts.at(p), starts.at(p + 1) - starts.at(p)).toUpper();
            if (starts.at(p + 1) < decoded)
                display += QLatin1Char('\'');
        }
        if (decoded < spelling.length())
            display += spelling.mid(decoded).toLower();
    }
    if (context)
        context->sendPreeditText(display);

    selectionFinished = starts.size() == fixedLength + 2;
    if (!selectionFinished)
        candidateAt(0);
}

bool QPinyinInputMethodPrivate::tryLetter(QChar letter)
{
    if (spelling.length() >= maxSpellingLength)
        return false;
    // No Mandarin syllable begins with "fi", but the engine's spelling table holds one its dictionary has no word
    // for: it then finds no syllable at all, and after a choice works on memory it never set.
    if (letter == QLatin1Char('i') && spelling.endsWith(QLatin1Char('f')))
        return false;
    // A letter that neither ends a syllable nor begins one ("i" after "hao") is left undecoded by the engine, and
    // so is every letter after it: no candidate would ever take them. Such a letter is refused once the spelling
    // decodes; a spelling that decodes nowhere ("i", "u" or "v" first) stays in letters.
    const bool decoded = !spelling.isEmpty() && decoder->spellingLength(true) > 0;
    decoder->search(spelling + letter);
    if (decoder->spellingStartPositions().value(0) - decoder->fixedLength() <= maxUndecidedSyllables
        && (!decoded || decoder->spellingLength(true) > spelling.length()))
        return true;
    decoder->search(spelling); // the fixed syllables stay
    return false;
}

QString QPinyinInputMethodPrivate::candidateAt(int index)
{
    if (index < 0 || index >= totalCandidates)
        return QString();
    if (index >= candidates.size()) {
        const int from = candidates.size();
        candidates += decoder->candidates(from, qMin(index + 20, totalCandidates - from), fixedLength);
        if (index == 0 && totalCandidates == 1 && !candidates.isEmpty()) {
            // Nothing decoded: the rest of the spelling stands as the one candidate.
            const int decoded = decoder->spellingLength(true);
            if (decoded < spelling.length())
                candidates[0] += spelling.mid(decoded).toLower();
        }
    }
    return candidates.value(index);
}

void QPinyinInputMethodPrivate::resetCandidates()
{
    candidates.clear();
    totalCandidates = 0;
}

void QPinyinInputMethodPrivate::resetToIdle()
{
    state = Idle;
    spelling.clear();
    composingText.clear();
    fixedLength = 0;
    selectionFinished = true;
    if (owner->m_context)
        owner->m_context->sendPreeditText(QString());
    activeLength = 0;
    deletePosition = -1;
    deleteBySyllable = false;
    resetCandidates();
}

PinyinDecoderService *QPinyinInputMethodPrivate::engine()
{
    if (!engineTried) {
        engineTried = true;
        decoder = PinyinDecoderService::instance();
        if (decoder) {
            decoder->setUserDictionary(true);
            decoder->setLimits(maxSpellingLength, maxCharacters);
        } else {
            qCDebug(lcInput) << "no pinyin engine: Chinese keys are passed on";
        }
    }
    return decoder;
}

QPinyinInputMethod::QPinyinInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
    , d(new QPinyinInputMethodPrivate(this))
{
}

QPinyinInputMethod::~QPinyinInputMethod()
{
    delete d;
}

void QPinyinInputMethod::setInputContext(InputContext *context)
{
    m_context = context;
}

InputContext *QPinyinInputMethod::inputContext() const
{
    return m_context;
}

bool QPinyinInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    const bool converting = currentKeyboardLanguage == InputContext::Chinese && m_context && d->engine();
    if (!converting || m_context->isPasswordField()) {
        if (d->state != QPinyinInputMethodPrivate::Idle || !d->candidates.isEmpty()) {
            // A composition left from another field goes, with its candidates.
            CandidateListUpdateGuard guard(d);
            d->resetToIdle();
        }
        if (m_context)
            m_context->sendKeyEvent(key, text, modifiers);
        return false;
    }

    CandidateListUpdateGuard guard(d);
    const bool idle = d->state == QPinyinInputMethodPrivate::Idle;
    // Only letters and the apostrophe spell. The symbol pages of the Chinese layout keep the letter key codes, so
    // a digit or symbol arrives on a letter key: it is a character of its own, like the layout's "，" keys.
    const QChar c = text.isEmpty() ? QChar(ushort(key)) : text.at(0);
    if (isSpellingKey(key) && (isLatinLetter(c) || c == QLatin1Char('\''))) {
        if (idle) {
            d->spelling.clear();
            d->decoder->resetSearch();
        }
        if (c == QLatin1Char('\'')) {
            if (d->spelling.isEmpty())
                return false;
            if (!d->spelling.endsWith(QLatin1Char('\''))) {
                if (d->spelling.length() >= maxSpellingLength)
                    return true; // not added
                d->spelling += c;
            }
        } else {
            if (!d->tryLetter(c.toLower()))
                return true; // not added
            d->spelling += c.toLower();
        }
        d->applyChoice(-1);
        return true;
    }

    switch (key) {
    case Qt::Key_Space:
        if (d->totalCandidates < 1) {
            m_context->sendKeyEvent(key, text, modifiers);
            return false;
        }
        d->applyChoice(0);
        return true;
    case Qt::Key_Return: {
        if (d->totalCandidates < 1) {
            m_context->sendKeyEvent(key, text, modifiers);
            return false;
        }
        // The characters chosen so far, then the rest of the spelling in letters.
        const QString composed = d->composingText;
        d->resetToIdle();
        m_context->commit(composed);
        return true;
    }
    case Qt::Key_Backspace: {
        if (idle) {
            m_context->sendKeyEvent(key, text, modifiers);
            return false;
        }
        if (d->spelling.isEmpty())
            return false;
        // Right after a letter it deletes that letter; with no unfixed letter left it undoes the last fixed
        // syllable.
        const QVector<int> starts = d->decoder->spellingStartPositions();
        d->deleteBySyllable = d->spelling.length() <= starts.value(d->fixedLength + 1);
        d->deletePosition = d->deleteBySyllable ? d->fixedLength - 1 : d->spelling.length() - 1;
        d->applyChoice(-1);
        return true;
    }
    default:
        break;
    }

    if (idle) {
        m_context->sendKeyEvent(key, text, modifiers);
        return false;
    }
    if (!text.isEmpty())
        return false; // dropped while composing
    if (d->totalCandidates != 0) {
        d->applyChoice(0);
        if (d->totalCandidates != 0)
            d->applyChoice(0);
    }
    return false;
}

void QPinyinInputMethod::reset()
{
    CandidateListUpdateGuard guard(d);
    if (d->state != QPinyinInputMethodPrivate::Idle)
        d->resetToIdle();
}

void QPinyinInputMethod::update()
{
    CandidateListUpdateGuard guard(d);
    if (d->state != QPinyinInputMethodPrivate::Idle)
        d->resetToIdle();
    if (m_context)
        m_context->sendPreeditText(QString());
}

void QPinyinInputMethod::chooseCandidate(int index)
{
    // Nothing is chosen (and so nothing learned) in a password field.
    if (!d->decoder || !m_context || m_context->isPasswordField())
        return;
    d->applyChoice(index);
    emit showCandidateList(d->candidates);
}
