#ifndef COUNTER_H
#define COUNTER_H

#include <QList>
#include <QObject>
#include <QVector>

class QJsonObject;

// The number source behind serial-number items: a current value with a step, a start and an end value, and a
// repeat count that lets one value serve several prints. Counters are known by their CounterID; every
// serial-number item with the same ID shows the same counter. The counter page edits the fields directly and
// emits counterDataChanged itself.
class Counter : public QObject
{
    Q_OBJECT

public:
    explicit Counter(QObject *parent = nullptr);

    // One counting step (see the source), then emits counterDataChanged.
    void step();
    // Every field but CounterID back to its default; emits nothing.
    void reset();

    // A counter is settled once it is the run's: a current label has used it, the operator changed it on the
    // counter page, or start-up restored it. No label's counter file fills it again, and the current label's
    // counter file keeps it.
    bool isSettled() const { return m_settled; }
    void settle() { m_settled = true; }

    int CurValue = 0;
    int StepValue = 1;
    int StartValue = 0;
    int EndValue = 99999999;
    int RepeateMaxValue = 1;
    int RepeatCurValue = 0;
    qint8 CounterID = 0;

signals:
    void counterDataChanged();

private:
    bool m_settled = false;
};

// The counters of the labels met by this process, in order of creation; never shrinks.
extern QList<Counter *> counterList;
// The system counter shown on the main window (CounterID 0, not in counterList).
extern Counter systemCounter;

// A new counter with default values and CounterID id, appended to counterList, which owns it until the program
// ends (or until someone deletes it, which takes it out of the ownership).
Counter *appendNewCounter(qint8 id);

// The first listed counter whose CounterID equals *id; never the system counter. Null when none.
Counter *findCounter(const char *id);
bool hasCounterWithoutId();
// Settles the listed counters with these IDs (a label that uses them has become current).
void settleCounters(const QVector<int> &ids);
// Listed counters (resetAllCounters) or the system counter and the listed ones (resetCounters) back to their
// defaults, CounterID kept; no signal.
void resetAllCounters();
void resetCounters();

// The counter's fields, CounterID included, as the keys of a counter file element.
void counterToJson(QJsonObject &object, const Counter *counter);

// Counter files live in the counter folder, one per label, named after the label file (name + ".spr").
// Any folder part of a name is dropped, so a name never leads outside that folder.
// The counter file of the label file name; empty when the name holds no usable file name.
QString counterFilePath(const QString &name);
// Both writers replace the file only once it is written whole: on any failure the previous file stays as it was and
// false is returned.
// Writes the counter file of a new label: default values for the system counter and for each id.
bool writeCounterFile(const QString &name, const QVector<int> &ids);
// Writes the current values of the system counter and of every listed counter.
bool writeAllCounters(const QString &name);
// Readers: only an element whose CounterID is a whole number from -128 to 127 names a counter; any other (text,
// true, null, a fraction, a number out of that range, no CounterID at all) changes no counter.
// Loads a counter file into the system counter and the listed counters (emitting counterDataChanged for each
// counter it sets); shows a message when the file is empty or not JSON.
bool readCounterFile(const QString &name);
// A label load: the listed counters with these IDs that are not settled take the values of the file, or their
// defaults where the file lacks them, is missing or damaged, so that a label read before leaves them nothing;
// every other counter keeps its values. quiet: a damaged file is not shown (a preview).
bool readCounterFile(const QString &name, const QVector<int> &ids, bool quiet);
// The start-up load: as above, and the system counter and every counter the file holds (created when not listed
// yet) take its values and are settled, so the run goes on from the counters it had at its last write.
bool restoreRunCounters(const QString &name, const QVector<int> &ids);
// Writes the system counter and the settled counters, by CounterID, into the counter file of the label at
// labelPath, so that the next start goes on from the run's values; a file that holds them already is not written
// again. Says so with a message when that fails. A label whose file is gone (deleted while current) gets no counter
// file back: true, nothing written.
bool keepCountersWithLabel(const QString &labelPath);
// Removes the counter file; true when it existed.
bool deleteCounterFile(const QString &name);

#endif // COUNTER_H
