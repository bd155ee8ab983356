/*
 * Tests ComposingText, which keeps three layers of segments, each with its own cursor. Layer 0
 * holds the typed letters, layer 1 holds readings whose segments cover ranges of layer 0, and
 * layer 2 holds clauses covering ranges of layer 1. Helpers print the layers as "text first..last"
 * with the cursors, type letters through Romkan, write clauses as the engine would, and check that
 * every layer still covers the one below. Fixed cases check single edits and invalid arguments. A
 * seeded random run applies 20000 mixed edits and checks coverage after each one.
 */
#include "composingtext.h"
#include "romkan.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A layer as "text first..last" per segment, separated by blanks.
QString layout(const ComposingText &text, int layer)
{
    // After typing "kaki", layer 1 prints as "か0..1 き2..3".
    QStringList parts;
    for (const ComposingSegment &segment : text.segmentList(layer))
        parts << QStringLiteral("%1%2..%3").arg(segment.text).arg(segment.first).arg(segment.last);
    return parts.join(QLatin1Char(' '));
}

QString cursors(const ComposingText &text)
{
    return QStringLiteral("%1 %2 %3").arg(text.cursorOf(0)).arg(text.cursorOf(1)).arg(text.cursorOf(2));
}

QString state(const ComposingText &text)
{
    // The four parts are layers 0, 1 and 2, then their cursors: after typing "k" the state is
    // "k-1..-1 | k0..0 | k0..0 | 1 1 1".
    return layout(text, 0) + QLatin1String(" | ") + layout(text, 1) + QLatin1String(" | ") + layout(text, 2)
        + QLatin1String(" | ") + cursors(text);
}

// Typed as the input method does: through layers 0 and 1, then romaji to kana.
void type(ComposingText &text, const QString &letters, bool convert = true)
{
    Romkan romkan;
    for (QChar letter : letters) {
        // Each letter enters layer 0 and is mirrored through layer 1; without convert, layer 1
        // keeps one segment per letter.
        text.insertSegmentThrough(0, 1, ComposingSegment(QString(letter)));
        if (convert)
            romkan.convertLetters(&text);
    }
}

// The layer's segments cover adjoining, increasing ranges of the layer below, from 0 to its last segment.
QString coverageFault(const ComposingText &text)
{
    // Returns an empty string when every rule holds, otherwise a description of the first broken
    // rule.
    for (int layer = 0; layer < 3; ++layer) {
        const int count = text.segmentCount(layer);
        if (text.cursorOf(layer) < 0 || text.cursorOf(layer) > count)
            return QStringLiteral("cursor %1 outside layer %2").arg(text.cursorOf(layer)).arg(layer);
    }
    for (const ComposingSegment &segment : text.segmentList(0)) {
        // Typed letters cover nothing, so both of their ends must be -1.
        if (segment.first != -1 || segment.last != -1)
            return QStringLiteral("a typed character covers something");
    }
    for (int layer = 1; layer < 3; ++layer) {
        const int below = text.segmentCount(layer - 1);
        const QList<ComposingSegment> segments = text.segmentList(layer);
        if (below == 0 && !segments.isEmpty())
            return QStringLiteral("layer %1 covers an empty layer").arg(layer);
        if (below > 0 && segments.isEmpty())
            return QStringLiteral("layer %1 covers nothing").arg(layer);
        int next = 0;
        for (const ComposingSegment &segment : segments) {
            // Segments must start at 0, each starting one past the previous end: for か0..1 き2..3
            // over four letters, next goes 0, 2, 4 and matches the count of 4 below.
            if (segment.first != next || segment.last < segment.first)
                return QStringLiteral("layer %1 segment %2..%3 where %4 was due")
                    .arg(layer)
                    .arg(segment.first)
                    .arg(segment.last)
                    .arg(next);
            next = segment.last + 1;
        }
        if (below > 0 && next != below)
            return QStringLiteral("layer %1 ends at %2 of %3").arg(layer).arg(next - 1).arg(below);
    }
    return QString();
}

// Converts layer 1 into clauses of the given reading lengths, as the engine writes layer 2.
void writeClauses(ComposingText &text, const QList<int> &lengths)
{
    QList<ComposingSegment> clauses;
    int start = 0;
    for (int length : lengths) {
        // The lengths must add up to the count of layer 1: for か き く, lengths 1 and 2 give [か]0..0
        // and [きく]1..2, each carrying a clause whose reading and word are the joined reading.
        const QString reading = text.joinSegments(1, start, start + length - 1);
        clauses << ComposingSegment(QStringLiteral("[%1]").arg(reading), start, start + length - 1,
            QSharedPointer<KanjiClause>::create(reading, KanjiWord(reading, reading)));
        start += length;
    }
    // With the cursor at the end of layer 2, the replacement takes every existing clause.
    const int cursor = text.placeCursor(2, text.segmentCount(2));
    text.replaceSegmentsBeforeCursor(2, clauses, cursor);
}

} // namespace

class TestComposingText : public QObject
{
    Q_OBJECT

private slots:
    void shouldMirrorATypedCharacterIntoEveryLayer()
    {
        ComposingText text;
        text.insertSegmentThrough(0, 1, ComposingSegment(QStringLiteral("k")));
        // A single letter appears in every layer, with each cursor after it.
        QCOMPARE(state(text), QStringLiteral("k-1..-1 | k0..0 | k0..0 | 1 1 1"));

        text.insertSegmentThrough(0, 1, ComposingSegment(QStringLiteral("a")));
        // The second letter joins the one layer-2 segment, which now covers both readings.
        QCOMPARE(layout(text, 2), QStringLiteral("ka0..1"));

        // Replacing k and a in layer 1 by か shrinks the segment above it to cover that one kana.
        text.replaceSegmentsBeforeCursor(1, { ComposingSegment(QStringLiteral("か"), 0, 1) }, 2);
        QCOMPARE(state(text), QStringLiteral("k-1..-1 a-1..-1 | か0..1 | か0..0 | 2 1 1"));
    }

    void shouldRemoveWhatARemovedSegmentCovers()
    {
        ComposingText text;
        type(text, QStringLiteral("kaki"));
        QCOMPARE(state(text), QStringLiteral("k-1..-1 a-1..-1 k-1..-1 i-1..-1 | か0..1 き2..3 | かき0..1 | 4 2 1"));

        // Removing き from layer 1 also removes the letters k and i it covers and trims the layer-2
        // segment to か.
        text.removeSegments(1, 1, 1);
        QCOMPARE(layout(text, 0), QStringLiteral("k-1..-1 a-1..-1"));
        QCOMPARE(layout(text, 1), QStringLiteral("か0..1"));
        QCOMPARE(layout(text, 2), QStringLiteral("か0..0"));
    }

    void shouldRemoveCommittedClausesWithTheirKanaAndLetters()
    {
        ComposingText text;
        type(text, QStringLiteral("kakiku"));
        writeClauses(text, { 1, 2 });
        QCOMPARE(layout(text, 2), QStringLiteral("[か]0..0 [きく]1..2"));

        // Removing the first clause also takes its kana and letters, and the remaining clause is
        // renumbered to 0..1.
        text.removeSegments(2, 0, 0);
        text.placeCursor(2, text.segmentCount(2));
        QCOMPARE(state(text), QStringLiteral("k-1..-1 i-1..-1 k-1..-1 u-1..-1 | き0..1 く2..3 | [きく]0..1 | 4 2 1"));
        QVERIFY(coverageFault(text).isEmpty());
    }

    void shouldMergeTheUpperSegmentsAChangeReaches()
    {
        ComposingText text;
        type(text, QStringLiteral("abcd"), false);
        writeClauses(text, { 2, 2 });
        text.placeCursor(1, 3);
        // b and c belong to different clauses, so both clauses merge into one plain segment over
        // a, X and d.
        text.replaceSegmentsBeforeCursor(1, { ComposingSegment(QStringLiteral("X"), 1, 2) }, 2);
        QCOMPARE(layout(text, 1), QStringLiteral("a0..0 X1..2 d3..3"));
        QCOMPARE(layout(text, 2), QStringLiteral("aXd0..2"));
        // The layer-1 cursor inside the merged clause puts the layer-2 cursor before it.
        QCOMPARE(cursors(text), QStringLiteral("3 2 0"));
    }

    void shouldAddAHeadSegmentWhenInsertingAtTheStart()
    {
        ComposingText text;
        type(text, QStringLiteral("kaki"));
        writeClauses(text, { 1, 1 });
        text.placeCursor(1, 0);
        // The new kana gets its own layer-2 segment at the head, the clauses shift up by one, and
        // the layer-1 cursor lands after the insert.
        text.insertSegmentAtCursor(1, ComposingSegment(QStringLiteral("え"), 0, 0));
        QCOMPARE(layout(text, 2), QStringLiteral("え0..0 [か]1..1 [き]2..2"));
        QCOMPARE(text.cursorOf(1), 1);
    }

    void shouldPlaceCursorsInEveryLayer_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("cursors");
        // k a k i | か き | [か] [き]
        QTest::newRow("layer 0 inside a kana") << 0 << 1 << 1 << "1 0 0";
        QTest::newRow("layer 0 between kana") << 0 << 2 << 2 << "2 1 1";
        QTest::newRow("layer 0 end") << 0 << 4 << 4 << "4 2 2";
        QTest::newRow("layer 1") << 1 << 1 << 1 << "2 1 1";
        QTest::newRow("layer 2") << 2 << 2 << 2 << "4 2 2";
        QTest::newRow("beyond the count") << 1 << 9 << 2 << "4 2 2";
        QTest::newRow("negative") << 2 << -3 << 0 << "0 0 0";
        QTest::newRow("bad layer") << 3 << 0 << -1 << "4 2 2";
        QTest::newRow("negative layer") << -1 << 0 << -1 << "4 2 2";
    }

    void shouldPlaceCursorsInEveryLayer()
    {
        QFETCH(int, layer);
        QFETCH(int, position);
        QFETCH(int, used);
        QFETCH(QString, cursors);
        ComposingText text;
        type(text, QStringLiteral("kaki"));
        writeClauses(text, { 1, 1 });
        QCOMPARE(text.placeCursor(layer, position), used);
        QCOMPARE(::cursors(text), cursors);
    }

    void shouldAnswerBadLayersAndPositionsWithEmptyValues()
    {
        ComposingText text;
        type(text, QStringLiteral("kaki"));
        const QString before = state(text);

        // An index of -1 gives the last segment, き, while the indexes below are out of range and
        // give an empty segment.
        QCOMPARE(text.segmentAt(1, -1).text, QStringLiteral("き"));
        for (const ComposingSegment &segment : { text.segmentAt(1, 2), text.segmentAt(3, 0), text.segmentAt(2, 5) }) {
            QVERIFY(segment.text.isEmpty());
            QCOMPARE(segment.first, -1);
            QCOMPARE(segment.last, -1);
            QVERIFY(segment.clause.isNull());
        }
        // A reversed range gives nothing, and ranges reaching past either end are cut to the
        // layer: -5..99 returns all four letters.
        QCOMPARE(text.joinSegments(0, 1, 0), QString());
        QCOMPARE(text.joinSegments(0, -5, 99), QStringLiteral("kaki"));
        QCOMPARE(text.joinSegments(1, 1, 5), QStringLiteral("き"));
        QCOMPARE(text.joinSegments(4, 0, 1), QString());
        QCOMPARE(text.layerString(-1), QString());
        QCOMPARE(text.cursorOf(3), -1);
        QCOMPARE(text.shiftCursor(3, 1), -1);
        QCOMPARE(text.segmentCount(3), 0);
        QVERIFY(text.segmentList(-1).isEmpty());
        QCOMPARE(text.segmentIndexCovering(0, 3), 1);
        QCOMPARE(text.segmentIndexCovering(2, 3), 0);

        // Each call has a bad layer, a reversed pair of layers or a range outside the layer, so
        // the state must end as it began.
        text.removeSegments(1, 1, 2);
        text.removeSegments(1, -1, 0);
        text.removeSegments(1, 1, 0);
        text.removeSegments(3, 0, 0);
        text.insertSegmentThrough(0, 3, ComposingSegment(QStringLiteral("x")));
        text.insertSegmentThrough(1, 0, ComposingSegment(QStringLiteral("x")));
        text.insertSegmentAtCursor(-1, ComposingSegment(QStringLiteral("x")));
        text.replaceSegmentsBeforeCursor(3, {}, 1);
        QCOMPARE(text.deleteAtCursor(5, false), 0);
        QCOMPARE(state(text), before);
    }

    void shouldDeleteOnlyWhereASegmentIs()
    {
        ComposingText text;
        type(text, QStringLiteral("kaki"));
        // Each call returns the layer's segment count afterwards: deleting forward at the end, or
        // backward at the start, removes nothing and returns 2.
        QCOMPARE(text.deleteAtCursor(1, true), 2);
        text.placeCursor(1, 0);
        QCOMPARE(text.deleteAtCursor(1, false), 2);
        QCOMPARE(text.deleteAtCursor(1, true), 1);
        QCOMPARE(state(text), QStringLiteral("k-1..-1 i-1..-1 | き0..1 | き0..0 | 0 0 0"));
        text.placeCursor(1, 1);
        QCOMPARE(text.deleteAtCursor(1, false), 0);
        // Deleting the last kana takes its letters and its clause too, leaving every layer empty.
        QCOMPARE(state(text), QStringLiteral(" |  |  | 0 0 0"));
    }

    // Segments holding ranges outside the layer below never make an operation read outside a list.
    void shouldStayInsideItsListsWhateverTheSegmentsHold()
    {
        ComposingText text;
        type(text, QStringLiteral("kaki"));
        text.placeCursor(2, 1);
        // These clauses claim ranges 5..40 and -9..-20, which layer 1 does not have.
        text.replaceSegmentsBeforeCursor(
            2, { ComposingSegment(QStringLiteral("?"), 5, 40), ComposingSegment(QStringLiteral("!"), -9, -20) }, 1);
        for (int position = -1; position <= 3; ++position) {
            text.placeCursor(2, position);
            QVERIFY(text.cursorOf(1) >= 0 && text.cursorOf(1) <= text.segmentCount(1));
            QVERIFY(text.cursorOf(0) >= 0 && text.cursorOf(0) <= text.segmentCount(0));
        }
        text.removeSegments(2, 0, 1);
        text.removeSegments(2, 0, 0);
        text.insertSegmentThrough(0, 1, ComposingSegment(QStringLiteral("a")));
        text.deleteAtCursor(1, false);
        QVERIFY(text.cursorOf(2) <= text.segmentCount(2));
    }

    void shouldKeepEveryLayerCoveredThroughRandomEditing()
    {
        // A fixed seed makes every failure reproducible from the step number in its message.
        const quint32 seed = 20261214;
        QRandomGenerator random(seed);
        Romkan romkan;
        ComposingText text;
        const QString letters = QStringLiteral("kaniystu-?");
        for (int step = 0; step < 20000; ++step) {
            // Layers -1 and 3, and positions two beyond either end, also exercise the invalid
            // cases.
            const int layer = random.bounded(-1, 4);
            const int count = text.segmentCount(layer);
            const int a = random.bounded(-2, count + 3);
            const int b = random.bounded(-2, count + 3);
            const QString before = state(text);
            QString operation;
            switch (random.bounded(12)) {
            // Typing takes 3 of the 12 choices; clearAll keeps layer 0 near 40 letters so the
            // lists stay short.
            case 0:
            case 1:
            case 2:
                if (text.segmentCount(0) > 40)
                    text.clearAll();
                operation = QStringLiteral("type");
                // The input method types at a cursor of the reading layer, never inside a kana.
                text.placeCursor(1, text.cursorOf(1));
                type(text, QString(letters.at(random.bounded(letters.size()))), true);
                break;
            case 3:
                operation = QStringLiteral("place %1 %2").arg(layer).arg(a);
                text.placeCursor(layer, a);
                break;
            case 4:
                operation = QStringLiteral("shift %1 %2").arg(layer).arg(a);
                text.shiftCursor(layer, a);
                break;
            case 5:
                operation = QStringLiteral("delete %1 %2").arg(layer).arg(a & 1);
                text.deleteAtCursor(layer, a & 1);
                break;
            case 6:
                operation = QStringLiteral("remove %1 %2 %3").arg(layer).arg(a).arg(b);
                text.removeSegments(layer, a, b);
                break;
            case 7: {
                // The engine's conversion, then committing the first clauses as the input method does.
                QList<int> lengths;
                // Picks random lengths that add up to the layer-1 count: with 5 segments, drawing
                // 3 and then 2 gives clauses of 3 and 2.
                for (int left = text.segmentCount(1); left > 0;) {
                    lengths << random.bounded(1, left + 1);
                    left -= lengths.last();
                }
                operation = QStringLiteral("convert");
                writeClauses(text, lengths);
                if (random.bounded(2) && text.segmentCount(2) > 0) {
                    // The cursor goes to a position from 1 to the count, so at least one clause is
                    // committed, that is, removed with what it covers.
                    text.placeCursor(2, random.bounded(1, text.segmentCount(2) + 1));
                    text.removeSegments(2, 0, text.cursorOf(2) - 1);
                    text.placeCursor(2, text.segmentCount(2));
                }
                break;
            }
            case 8:
                operation = QStringLiteral("commit reading %1").arg(a);
                text.placeCursor(1, a);
                // Nothing is removed when the cursor lands at 0.
                if (text.cursorOf(1) > 0) {
                    text.removeSegments(1, 0, text.cursorOf(1) - 1);
                    text.placeCursor(1, text.segmentCount(1));
                }
                break;
            case 9:
                operation = QStringLiteral("insert at cursor");
                // Layer 3 is invalid, so half of these inserts must change nothing.
                text.insertSegmentAtCursor(random.bounded(2) ? 0 : 3, ComposingSegment(QStringLiteral("z")));
                break;
            case 10:
                operation = QStringLiteral("bad layers");
                // Mapping layer 0 to 1 keeps every pair here reversed or invalid, so all three
                // calls must leave the state as it was.
                text.insertSegmentThrough(layer == 0 ? 1 : layer, 0, ComposingSegment(QStringLiteral("z")));
                text.insertSegmentThrough(-1, 1, ComposingSegment(QStringLiteral("z")));
                text.replaceSegmentsBeforeCursor(3, { ComposingSegment(QStringLiteral("z")) }, a);
                QCOMPARE(state(text), before);
                break;
            default:
                operation = QStringLiteral("read");
                // Reads with any layer and position must not change the state.
                text.segmentAt(layer, a);
                text.joinSegments(layer, a, b);
                text.segmentIndexCovering(layer, a);
                QCOMPARE(state(text), before);
                break;
            }
            // Coverage is checked after every step, and a failure reports the seed, the step, the
            // operation and both states.
            const QString fault = coverageFault(text);
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1 step %2 %3: %4\nbefore %5\nafter  %6")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(operation, fault, before, state(text))));
        }
    }
};

QTEST_GUILESS_MAIN(TestComposingText)
#include "tst_composingtext.moc"
