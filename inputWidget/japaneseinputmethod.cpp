/*
 * Japanese keyboard composition. The public method filters password and number fields and handles
 * Space, Backspace, Enter and the arrows itself. It feeds printable text one character at a time
 * into a private state object. That state keeps a layered ComposingText (typed letters, kana
 * reading, converted clauses), a letter converter chosen by input mode, and an engine pointer that
 * only hiragana mode sets. After each change refreshView fills the candidate lists from the
 * engine, emits showCandidateList and sends one layer as pre-edit text. Commits go through
 * InputContext::commit, and finishCommit then drops the committed segments and shows what is left.
 */
#include "japaneseinputmethod.h"

#include "composingtext.h"
#include "inputcontext.h"
#include "inputtrace.h"
#include "kanjienginejajp.h"
#include "romkan.h"
#include "romkanfullkatakana.h"

#include <QColor>
#include <QTextCharFormat>

#include <memory>

namespace {

// Values taken by setInputMode: hiragana binds the engine for prediction and conversion; katakana
// sets only the full-width letter converter.
constexpr int HiraganaMode = 7;
constexpr int KatakanaMode = 8;
// Layer 1 holds at most this many segments; a key beyond it is swallowed.
constexpr int SegmentLimit = 30;

// True only for an A–Z or a–z letter at the end; the engineless path keeps such text composing
// instead of committing it.
bool endsWithAsciiLetter(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.back();
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// One background range of the pre-edit text with black foreground; refreshView lays these under a
// whole-text underline.
QInputMethodEvent::Attribute textFormat(int start, int length, const QColor &background)
{
    QTextCharFormat format;
    format.setBackground(background);
    format.setForeground(Qt::black);
    return QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start, length, format);
}

} // namespace

// The composition state of the Japanese method.
class JapaneseInputMethodPrivate
{
public:
    explicit JapaneseInputMethodPrivate(JapaneseInputMethod *method)
        : q(method)
    {
    }

    InputContext *context() const { return q->m_context; }
    // False without a context, so a method not yet given one composes as usual.
    bool inPasswordField() const { return context() && context()->isPasswordField(); }
    // A spin box takes ASCII digits, signs and its decimal point only: kana and full-width forms would be refused.
    bool inNumberField() const
    {
        if (!context())
            return false;
        // Without a focus object the query gives an invalid QVariant, whose toInt is 0, so the
        // answer is false.
        const Qt::InputMethodHints hints(context()->inputMethodQuery(Qt::ImHints).toInt());
        return hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly);
    }
    void commitText(const QString &text);
    // Sends the key on to the field as it is; false, the answer for a key the method does not take.
    bool passKeyOn(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers);

    void clearCandidates();
    void nextCandidate();
    void clearScreen();
    // The composition goes without a commit: a password field gets no input-method event (one would empty a
    // field that echoes the password only while editing) and learns nothing.
    void dropComposition();
    void rememberClauseSegment(const ComposingSegment &segment);
    void commitConversion();
    // Fills the candidate lists from the engine's list and sends them to the bar.
    void takeCandidates();
    void refreshView(int layer, bool refresh, bool showEmpty);
    bool commitComposing(bool learn);
    // The end of a commit: the committed segments go and the view moves on to what is left.
    void finishCommit();
    void typeCharacter(QChar character, bool last);

    JapaneseInputMethod *q;
    // 0 until setInputMode; keyEvent takes no key while no mode has set a letter converter.
    int inputMode = 0;
    // Set by the first Left before conversion: predictions are then limited to the reading up to
    // the layer-1 cursor, and that prefix is highlighted.
    bool exactMatch = false;
    // Points at engine in hiragana mode and is null otherwise; null sends typed text down the
    // commit-as-you-go path and makes Left and Right commit.
    KanjiEngineJAJP *converter = nullptr;
    KanjiEngineJAJP engine;
    // True while layer 2 shows clauses after Space; a typed character first commits them.
    bool conversionActive = false;
    ComposingText composingText;
    std::unique_ptr<LetterConverter> preConverter;
    // Clauses committed since conversion began; 0 makes refreshView reconvert the whole reading,
    // and any other value picks the clause whose candidates are prepared.
    int commitCount = 0;
    // The layer refreshView last showed; commitComposing and finishCommit commit from and cut this
    // layer.
    int targetLayer = 1;
    // words and texts run in parallel; activeIndex is -1 until a candidate is stepped to.
    QList<QSharedPointer<KanjiWord>> words;
    QStringList texts;
    int activeIndex = -1;
};

void JapaneseInputMethodPrivate::commitText(const QString &text)
{
    if (context())
        context()->commit(text);
}

// keyEvent returns this value, so a key sent on still reports as not taken by the method.
bool JapaneseInputMethodPrivate::passKeyOn(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (context())
        context()->sendKeyEvent(key, text, modifiers);
    return false;
}

void JapaneseInputMethodPrivate::clearCandidates()
{
    // Skipping an empty list keeps repeated clears from emitting the empty list again.
    if (words.isEmpty())
        return;
    qCDebug(lcInput) << "japan input clearCandidates 1";
    words.clear();
    texts.clear();
    emit q->showCandidateList(texts);
    activeIndex = -1;
}

void JapaneseInputMethodPrivate::nextCandidate()
{
    if (words.isEmpty())
        return;
    // From -1 the first step lands on 0; with three words, index 2 wraps to 0.
    activeIndex = activeIndex + 1 >= words.size() ? 0 : activeIndex + 1;
}

void JapaneseInputMethodPrivate::clearScreen()
{
    // Committing an empty string while letters remain removes the pre-edit text from the field,
    // since commit clears it.
    if (composingText.segmentCount(0) > 0)
        commitText(QString());
    composingText.clearAll();
    exactMatch = false;
    conversionActive = false;
    clearCandidates();
}

void JapaneseInputMethodPrivate::dropComposition()
{
    // Unlike clearScreen, this also puts commitCount and targetLayer back to their starting
    // values.
    composingText.clearAll();
    exactMatch = false;
    conversionActive = false;
    commitCount = 0;
    targetLayer = 1;
    clearCandidates();
}

void JapaneseInputMethodPrivate::rememberClauseSegment(const ComposingSegment &segment)
{
    if (!converter)
        return;
    // An engine clause is learned as it stands; a plain segment is learned as its text with the
    // reading joined from layer-1 segments first through last.
    if (segment.clause) {
        converter->rememberChosenWord(*segment.clause);
        return;
    }
    KanjiWord word(segment.text, composingText.joinSegments(1, segment.first, segment.last));
    converter->rememberChosenWord(word);
}

void JapaneseInputMethodPrivate::commitConversion()
{
    // Every clause is learned before the whole converted string goes to the field in one commit.
    for (const ComposingSegment &segment : composingText.segmentList(2))
        rememberClauseSegment(segment);
    commitText(composingText.layerString(2));
    clearScreen();
}

void JapaneseInputMethodPrivate::takeCandidates()
{
    words.clear();
    texts.clear();
    activeIndex = -1;
    // Drains the engine until takeCandidate returns null; activeIndex goes back to -1 so the next
    // nextCandidate picks the first word.
    while (const QSharedPointer<KanjiWord> word = converter->takeCandidate()) {
        words.append(word);
        texts.append(word->candidate);
    }
    emit q->showCandidateList(texts);
}

// refresh asks the engine again; showEmpty sends even an empty layer, which clears the field's
// pre-edit text.
void JapaneseInputMethodPrivate::refreshView(int layer, bool refresh, bool showEmpty)
{
    qCDebug(lcInput) << "japan input updateviewstatus 1";
    targetLayer = layer;

    // Predictions run only in hiragana mode and only when showing the letters or the reading.
    if (refresh && (layer == 0 || layer == 1) && inputMode == HiraganaMode) {
        qCDebug(lcInput) << "japan input updateviewstatus 2";
        // With exactMatch the layer-1 cursor caps the predicted reading; -1 means no cap.
        const int maximumLength = exactMatch ? composingText.cursorOf(1) : -1;
        if (!converter || converter->predictWords(&composingText, 0, maximumLength) < 1) {
            clearCandidates();
        } else {
            qCDebug(lcInput) << "japan input updateviewstatus 3";
            takeCandidates();
        }
    }

    if (refresh && layer == 2 && converter) {
        qCDebug(lcInput) << "japan input updateviewstatus 4";
        // Only the first refresh of a conversion splits the reading into clauses; later ones
        // prepare candidates for clause commitCount.
        if (commitCount == 0)
            converter->convertClauses(&composingText);
        // With no candidate the layer-1 cursor goes to the end of the reading; otherwise the
        // layer-2 cursor sits after the first clause.
        if (converter->prepareClauseCandidates(commitCount) == 0) {
            qCDebug(lcInput) << "japan input updateviewstatus 5";
            composingText.placeCursor(1, composingText.layerString(1).length());
            clearCandidates();
        } else {
            qCDebug(lcInput) << "japan input updateviewstatus 6";
            composingText.placeCursor(2, 1);
            takeCandidates();
        }
    }

    const QString displayText = composingText.layerString(layer);
    // finishCommit passes showEmpty false, so an emptied layer after a commit sends no second
    // pre-edit event.
    if (displayText.isEmpty() && !showEmpty)
        return;
    qCDebug(lcInput) << "japan input updateviewstatus 7";

    const int length = displayText.length();
    const int cursor = composingText.cursorOf(layer);
    QList<QInputMethodEvent::Attribute> attributes;
    // Example: a first clause of 2 characters in a 5-character layer-2 text highlights [0,2) in
    // the clause colour and [2,5) in the rest colour.
    if (cursor != 0) {
        int highlighted = 0;
        if (exactMatch) {
            qCDebug(lcInput) << "japan input updateviewstatus 8";
            // The segment cursor counts characters here: the reading's segments are one kana each.
            highlighted = cursor;
            attributes << textFormat(0, qMin(highlighted, length), QColor(102, 205, 170));
        } else if (layer == 2) {
            qCDebug(lcInput) << "japan input updateviewstatus 9";
            highlighted = composingText.segmentAt(2, 0).text.length();
            attributes << textFormat(0, highlighted, QColor(136, 136, 255));
        }
        if (highlighted != 0 && highlighted < length)
            attributes << textFormat(highlighted, length - highlighted, QColor(240, 255, 255));
    }
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    // The underline always spans the whole text, on top of any background ranges.
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, length, underline);
    // The caret sits after the segments before the cursor; layer-2 cursor 1 after a 2-character
    // clause puts it at 2.
    const int cursorPosition = composingText.joinSegments(layer, 0, cursor - 1).length();
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursorPosition, 1, QVariant());
    qCDebug(lcInput) << "japan input updateviewstatus 10";
    if (context())
        context()->sendPreeditText(displayText, attributes);
}

// Commits the segments before the cursor of targetLayer; with the cursor at 0 it commits nothing
// and returns false. Its result tells whether typed letters remain.
bool JapaneseInputMethodPrivate::commitComposing(bool learn)
{
    const int layer = targetLayer;
    const int cursor = composingText.cursorOf(layer);
    if (cursor <= 0)
        return false;
    const QString text = composingText.joinSegments(layer, 0, cursor - 1);

    if (converter) {
        // Without learning, the engine forgets the previous word, so the next prediction does not
        // follow the committed text.
        if (!learn) {
            converter->forgetPreviousWord();
        } else if (conversionActive && composingText.segmentCount(2) > 0) {
            rememberClauseSegment(composingText.segmentAt(2, 0));
        } else if (!conversionActive && composingText.segmentCount(1) > 0) {
            KanjiWord word(text, composingText.joinSegments(1, 0, cursor - 1));
            converter->rememberChosenWord(word);
        }
    }
    commitText(text);
    finishCommit();
    // keyEvent returns this for Space without an engine and for Left and Right, so a commit that
    // empties the composition reports the key as not taken.
    return composingText.segmentCount(0) > 0;
}

void JapaneseInputMethodPrivate::finishCommit()
{
    const int layer = targetLayer;
    const int cursor = composingText.cursorOf(layer);
    if (cursor > 0) {
        // The cursor then moves to the end of what remains in that layer.
        composingText.removeSegments(layer, 0, cursor - 1);
        composingText.placeCursor(layer, composingText.segmentCount(layer));
    }
    ++commitCount;
    exactMatch = false;
    // If clauses remain, conversion continues on the next one: commitCount is now above 0, so it
    // is not reconverted, and its first candidate becomes active.
    if (layer == 2 && composingText.segmentCount(2) > 0) {
        conversionActive = true;
        refreshView(2, true, false);
        nextCandidate();
    } else {
        conversionActive = false;
        refreshView(1, true, false);
    }
}

void JapaneseInputMethodPrivate::typeCharacter(QChar character, bool last)
{
    if (converter) {
        qCDebug(lcInput) << "default 1";
        // With an engine, any shown conversion is committed before a new letter starts a new
        // reading.
        if (conversionActive)
            commitConversion();
        composingText.insertSegmentThrough(0, 1, ComposingSegment(QString(character)));
        preConverter->convertLetters(&composingText);
        // Only the last character of a multi-character text refreshes the view, sparing one engine
        // query per character.
        if (last) {
            qCDebug(lcInput) << "default 2";
            conversionActive = false;
            refreshView(1, true, true);
        }
        return;
    }

    qCDebug(lcInput) << "default 3";
    composingText.insertSegmentThrough(0, 1, ComposingSegment(QString(character)));
    // Without an engine, a reading that no longer ends in a letter is committed at once.
    if (!endsWithAsciiLetter(composingText.layerString(1))) {
        qCDebug(lcInput) << "default 4";
        commitComposing(false);
        return;
    }
    if (preConverter->convertLetters(&composingText)) {
        if (endsWithAsciiLetter(composingText.segmentAt(targetLayer, -1).text)) {
            // The trailing letter may start the next kana: it stays composing.
            qCDebug(lcInput) << "default 5";
            // Moving the cursor back one commits everything except the trailing letter; the cursor
            // is then restored onto it.
            composingText.shiftCursor(1, -1);
            commitComposing(false);
            composingText.shiftCursor(1, 1);
        } else {
            qCDebug(lcInput) << "default 6";
            commitComposing(false);
        }
    } else if (last) {
        qCDebug(lcInput) << "default 7";
        conversionActive = false;
        refreshView(1, true, true);
    }
}

JapaneseInputMethod::JapaneseInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
    , d(new JapaneseInputMethodPrivate(this))
{
}

JapaneseInputMethod::~JapaneseInputMethod()
{
    delete d;
}

int JapaneseInputMethod::inputMode() const
{
    return d->inputMode;
}

KanjiEngineJAJP *JapaneseInputMethod::engine() const
{
    return &d->engine;
}

// Returns true when the method handled the key itself.
bool JapaneseInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    qCDebug(lcInput) << "japanese key event!";
    // With no letter converter (no mode 7 or 8) the key is neither composed nor sent on.
    if (!d->preConverter)
        return false;
    if (d->inPasswordField()) {
        // Secret text is never composed, shown, offered or learned: the key goes on as it is.
        d->dropComposition();
        return d->passKeyOn(key, text, modifiers);
    }
    // A number field gets the key as it is, and any composition is left in place.
    if (d->inNumberField())
        return d->passKeyOn(key, text, modifiers);

    ComposingText &composing = d->composingText;
    switch (key) {
    case Qt::Key_Space:
        // With nothing composed, Space clears the bar, forgets the previous word and reaches the
        // field as a plain space.
        if (composing.segmentCount(0) == 0) {
            d->clearCandidates();
            d->engine.forgetPreviousWord();
            return d->passKeyOn(key, text, modifiers);
        }
        if (d->targetLayer == 2) {
            // With no candidate (or nothing converted) Space changes nothing.
            if (d->words.isEmpty() || composing.segmentCount(2) == 0)
                return true;
            // Steps the first clause to the next word, e.g. from index 0 to 1, and writes it into
            // the clause and the segment before the layer-2 cursor.
            d->nextCandidate();
            ComposingSegment segment = composing.segmentAt(2, 0);
            const QString candidate = d->words.at(d->activeIndex)->candidate;
            if (segment.clause)
                segment.clause->candidate = candidate;
            segment.text = candidate;
            composing.replaceSegmentsBeforeCursor(2, { segment }, 1);
            d->refreshView(2, false, false);
            return true;
        }
        // In katakana mode Space commits what is before the cursor.
        if (!d->converter)
            return d->commitComposing(false);
        if (d->conversionActive)
            return true;
        // The cursor from Left survives only while exactMatch marks a prefix; otherwise it goes to
        // 0 before the reading is converted.
        if (!d->exactMatch)
            composing.placeCursor(1, 0);
        d->exactMatch = false;
        d->commitCount = 0;
        d->conversionActive = true;
        // commitCount 0 makes this refresh convert the whole reading; nextCandidate then makes the
        // first candidate active.
        d->refreshView(2, true, true);
        d->nextCandidate();
        return true;

    case Qt::Key_Backspace:
        if (composing.segmentCount(1) == 0) {
            return d->passKeyOn(key, text, modifiers);
        }
        // During conversion Backspace deletes nothing: it goes back to the whole reading and its
        // predictions.
        if (d->conversionActive) {
            composing.placeCursor(1, composing.layerString(1).length());
            d->exactMatch = false;
            d->activeIndex = -1;
            d->conversionActive = false;
            d->refreshView(1, true, true);
            return true;
        }
        // A reading of one segment with the cursor past it is cleared as a whole, including the
        // field's pre-edit text.
        if (composing.segmentCount(1) == 1 && composing.cursorOf(1) != 0) {
            d->clearScreen();
            return true;
        }
        composing.deleteAtCursor(1, false);
        d->conversionActive = false;
        d->refreshView(1, true, true);
        return true;

    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (composing.segmentCount(0) == 0) {
            return d->passKeyOn(key, text, modifiers);
        }
        // Enter commits what is before the cursor with learning and never reaches the field while
        // something is composed.
        d->commitComposing(true);
        return true;

    case Qt::Key_Left:
        if (!d->converter || composing.segmentCount(1) == 0)
            return d->commitComposing(false);
        // The first Left only sets exactMatch, so the whole reading is marked; each later Left
        // shortens the marked prefix by one segment.
        if (!d->conversionActive) {
            if (d->exactMatch)
                composing.shiftCursor(1, -1);
            else
                d->exactMatch = true;
            d->commitCount = 0;
            d->refreshView(d->targetLayer, true, true);
            return true;
        }
        // While converting, the first clause keeps at least one segment of the reading.
        if (composing.cursorOf(1) > 1)
            composing.shiftCursor(1, -1);
        d->commitCount = 0;
        d->refreshView(d->targetLayer, true, true);
        d->nextCandidate();
        return true;

    case Qt::Key_Right:
        if (!d->converter || composing.segmentCount(1) == 0)
            return d->commitComposing(false);
        if (d->exactMatch || d->conversionActive) {
            // Right at the end of the reading leaves both exact matching and conversion and shows
            // plain predictions again.
            if (composing.cursorOf(1) >= composing.segmentCount(1)) {
                d->exactMatch = false;
                d->conversionActive = false;
                d->commitCount = 0;
                d->refreshView(1, true, true);
                return true;
            }
            composing.shiftCursor(1, 1);
            d->commitCount = 0;
            d->refreshView(d->targetLayer, true, true);
            if (d->conversionActive)
                d->nextCandidate();
            return true;
        }
        if (composing.cursorOf(1) < composing.segmentCount(1))
            composing.shiftCursor(1, 1);
        d->commitCount = 0;
        d->refreshView(d->targetLayer, true, true);
        return true;

    default:
        break;
    }

    // Qt's non-character keys, such as Key_Escape at 0x01000000, and empty or non-printable text
    // are not taken.
    if (uint(key) > 0xFFFFFF || text.isEmpty() || !text.at(0).isPrint())
        return false;
    // Example: with 28 segments a 3-character text would make 31, so it is swallowed without
    // typing anything.
    if (composing.segmentCount(1) + text.length() > SegmentLimit)
        return true;
    for (int i = 0; i < text.length(); ++i)
        d->typeCharacter(text.at(i), i == text.length() - 1);
    return true;
}

void JapaneseInputMethod::reset()
{
    qCDebug(lcInput) << "janpan reset!";
    // Secret text is dropped; a conversion commits its clauses; otherwise the cursor goes to the
    // end of the reading and all of it is committed with learning.
    if (d->inPasswordField()) {
        d->dropComposition();
    } else if (d->conversionActive) {
        d->commitConversion();
    } else {
        d->composingText.placeCursor(1, d->composingText.segmentCount(1));
        d->commitComposing(true);
    }
    // clearScreen and the flag reset run whichever branch was taken.
    d->clearScreen();
    d->conversionActive = false;
}

void JapaneseInputMethod::update()
{
    // Any update commits and clears the composition exactly as reset does.
    reset();
}

void JapaneseInputMethod::chooseCandidate(int index)
{
    qCDebug(lcInput) << "yes I choosed in janpanese!";
    if (index < 0 || index >= d->words.size())
        return;
    if (d->inPasswordField()) {
        d->dropComposition();
        return;
    }
    const QString text = d->words.at(index)->candidate;
    if (m_context) {
        // Showing the candidate as pre-edit text and then committing it replaces the reading in
        // the field; finishCommit then cuts the segments before the cursor of targetLayer.
        m_context->sendPreeditText(text, {});
        m_context->commit(text);
    }
    d->finishCommit();
}

bool JapaneseInputMethod::setInputMode(const QString &locale, int mode)
{
    Q_UNUSED(locale)
    if (mode == d->inputMode)
        return true;
    if (mode == HiraganaMode) {
        qCDebug(lcInput) << "open 1";
        // Binds the engine to the dictionary type numbered 0 and uses the romaji-to-hiragana
        // converter.
        d->engine.selectDictionaryType(0);
        d->converter = &d->engine;
        d->preConverter = std::make_unique<Romkan>();
    } else if (mode == KatakanaMode) {
        qCDebug(lcInput) << "open 2";
        d->converter = nullptr;
        d->preConverter = std::make_unique<RomkanFullKatakana>();
    } else {
        d->converter = nullptr;
        // Other modes drop the letter converter, so keyEvent takes no key.
        d->preConverter.reset();
    }
    d->inputMode = mode;
    d->conversionActive = false;
    return true;
}
