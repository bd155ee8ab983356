#include "counter.h"

#include "devicepaths.h"
#include "filewrite.h"
#include "mymessagebox.h"
#include "scenetrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

QList<Counter *> counterList;
Counter systemCounter;

namespace {
const char KeyCounterInfo[] = "CounterInfo";

// Parent of the counters that counterList owns: they go with it when the program ends.
QObject &listedCounterOwner()
{
    static QObject owner;
    return owner;
}

bool writeCounterArray(const QString &name, const QJsonArray &counters)
{
    const QString path = counterFilePath(name);
    if (path.isEmpty() || !QDir().mkpath(DevicePaths::counterFilesDir())) {
        qCDebug(lcScene) << "File open failed!";
        return false;
    }
    QJsonObject root;
    root.insert(QLatin1String(KeyCounterInfo), counters);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // The file is written whenever a label becomes current: one that holds these values already is left alone, so
    // as not to wear the flash.
    QFile previous(path);
    if (previous.open(QIODevice::ReadOnly) && previous.read(bytes.size() + 1) == bytes)
        return true;
    previous.close();
    QString error;
    if (!FileWrite::replace(path, bytes, &error)) {
        qCDebug(lcScene) << "File open failed!" << error;
        return false;
    }
    return true;
}

// The listed counters that are kept (none null), in list order.
template <typename Kept> QList<const Counter *> listedCounters(Kept kept)
{
    QList<const Counter *> listed;
    for (const Counter *counter : qAsConst(counterList)) {
        if (counter && kept(counter))
            listed.append(counter);
    }
    return listed;
}

// The system counter, then the given counters.
bool writeCounters(const QString &name, const QList<const Counter *> &listed)
{
    QJsonArray counters;
    QJsonObject element;
    counterToJson(element, &systemCounter);
    counters.append(element);
    for (const Counter *counter : qAsConst(listed)) {
        counterToJson(element, counter);
        counters.append(element);
    }
    return writeCounterArray(name, counters);
}
} // namespace

QString counterFilePath(const QString &name)
{
    const QString fileName = QFileInfo(QDir::fromNativeSeparators(name)).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    return DevicePaths::counterFilesDir() + fileName;
}

Counter::Counter(QObject *parent)
    : QObject(parent)
{
}

void Counter::step()
{
    RepeatCurValue = int(quint32(RepeatCurValue) + 1u);
    // 64 bits, so that a sum past the int range wraps to StartValue like any other value past EndValue.
    qint64 value = CurValue;
    if (quint32(RepeatCurValue) >= quint32(RepeateMaxValue)) {
        RepeatCurValue = 0;
        value += StepValue;
    }
    if ((StepValue >= 0 && value > EndValue) || (StepValue < 0 && value < EndValue))
        value = StartValue;
    CurValue = int(value);
    emit counterDataChanged();
}

void Counter::reset()
{
    CurValue = 0;
    StepValue = 1;
    StartValue = 0;
    EndValue = 99999999;
    RepeateMaxValue = 1;
    RepeatCurValue = 0;
}

Counter *appendNewCounter(qint8 id)
{
    auto *counter = new Counter(&listedCounterOwner());
    counter->CounterID = id;
    counterList.append(counter);
    return counter;
}

Counter *findCounter(const char *id)
{
    if (!id)
        return nullptr;
    for (Counter *counter : qAsConst(counterList)) {
        if (counter && counter->CounterID == qint8(*id))
            return counter;
    }
    return nullptr;
}

bool hasCounterWithoutId()
{
    for (const Counter *counter : qAsConst(counterList)) {
        if (counter && counter->CounterID == 0)
            return true;
    }
    return false;
}

void settleCounters(const QVector<int> &ids)
{
    for (Counter *counter : qAsConst(counterList)) {
        if (counter && ids.contains(int(counter->CounterID)))
            counter->settle();
    }
}

void resetAllCounters()
{
    for (Counter *counter : qAsConst(counterList)) {
        if (counter)
            counter->reset();
    }
}

void resetCounters()
{
    systemCounter.reset();
    resetAllCounters();
}

void counterToJson(QJsonObject &object, const Counter *counter)
{
    object.insert(QStringLiteral("CurValue"), counter->CurValue);
    object.insert(QStringLiteral("StepValue"), counter->StepValue);
    object.insert(QStringLiteral("StartValue"), counter->StartValue);
    object.insert(QStringLiteral("EndValue"), counter->EndValue);
    object.insert(QStringLiteral("RepeateMaxValue"), counter->RepeateMaxValue);
    object.insert(QStringLiteral("RepeatCurValue"), counter->RepeatCurValue);
    object.insert(QStringLiteral("CounterID"), int(counter->CounterID));
}

bool writeCounterFile(const QString &name, const QVector<int> &ids)
{
    Counter defaults;
    QJsonArray counters;
    QJsonObject element;
    counterToJson(element, &defaults);
    counters.append(element);
    for (int id : ids) {
        defaults.CounterID = qint8(id);
        counterToJson(element, &defaults);
        counters.append(element);
    }
    return writeCounterArray(name, counters);
}

bool writeAllCounters(const QString &name)
{
    return writeCounters(name, listedCounters([](const Counter *) { return true; }));
}

namespace {
// Which counters a counter file read fills.
enum class Fill {
    Every, // the system counter and every listed counter; a file that cannot be opened changes nothing
    Label, // the listed counters with the given IDs that are not settled, reset even without a file
    Restore, // as Label, and the system counter and every counter of the file, which are settled
};

bool readCounters(const QString &name, const QVector<int> &ids, Fill fill, bool quiet)
{
    const auto filled = [&ids, fill](const Counter *counter) {
        return fill == Fill::Every || (ids.contains(int(counter->CounterID)) && !counter->isSettled());
    };
    // A value that the reset changes is announced: an item bound to the counter shows it even when the file
    // holds no value for its counter.
    const auto reset = [](Counter &counter) {
        const int before = counter.CurValue;
        counter.reset();
        if (counter.CurValue != before)
            emit counter.counterDataChanged();
    };
    const QString path = counterFilePath(name);
    QFile file(path);
    const bool opened = !path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (opened || fill != Fill::Every) {
        if (fill != Fill::Label)
            reset(systemCounter);
        for (Counter *counter : qAsConst(counterList)) {
            if (counter && filled(counter))
                reset(*counter);
        }
    }
    if (!opened) {
        qCDebug(lcScene) << "File open failed!";
        return false;
    }

    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isEmpty()) {
        if (!quiet)
            MyMessageBox::showMsg(Counter::tr("Counter file %1 is empty.").arg(name), 10);
        return false;
    }
    const QJsonValue info = document.object().value(QLatin1String(KeyCounterInfo));
    if (!info.isArray())
        return false;

    const QJsonArray counters = info.toArray();
    for (const QJsonValue &value : counters) {
        const QJsonObject element = value.toObject();
        // Only a whole number that a counter can have names one: cut to its 8 bits, 256 would stand for the system
        // counter, and so would text, 1.5, true, null or a missing ID, which read as 0. Such an element names none.
        const QJsonValue idValue = element.value(QLatin1String("CounterID"));
        const double wideId = idValue.toDouble();
        if (!idValue.isDouble() || std::floor(wideId) != wideId || wideId < std::numeric_limits<qint8>::min()
            || wideId > std::numeric_limits<qint8>::max())
            continue;
        const int id = int(wideId);
        const auto field = [&element](const char *key) { return element.value(QLatin1String(key)).toInt(); };
        // The current value is announced before the other fields are taken.
        const auto load = [&field](Counter &counter) {
            counter.CurValue = field("CurValue");
            emit counter.counterDataChanged();
            counter.StepValue = field("StepValue");
            counter.StartValue = field("StartValue");
            counter.EndValue = field("EndValue");
            counter.RepeateMaxValue = field("RepeateMaxValue");
        };
        if (id == 0 && fill != Fill::Label)
            load(systemCounter); // its repeat position is not read: it stays at the reset value
        const char shortId = char(qint8(id));
        Counter *counter = findCounter(&shortId);
        const bool restored = fill == Fill::Restore && id != 0;
        if (!counter && restored)
            counter = appendNewCounter(qint8(id));
        if (counter && (restored || filled(counter))) {
            load(*counter);
            counter->RepeatCurValue = field("RepeatCurValue");
            if (restored)
                counter->settle();
        }
    }
    return true;
}
} // namespace

bool readCounterFile(const QString &name)
{
    return readCounters(name, {}, Fill::Every, false);
}

bool readCounterFile(const QString &name, const QVector<int> &ids, bool quiet)
{
    return readCounters(name, ids, Fill::Label, quiet);
}

bool restoreRunCounters(const QString &name, const QVector<int> &ids)
{
    return readCounters(name, ids, Fill::Restore, false);
}

bool keepCountersWithLabel(const QString &labelPath)
{
    if (labelPath.isEmpty() || !QFileInfo::exists(labelPath))
        return true;
    const QString name = QFileInfo(labelPath).fileName();
    // By CounterID: the same run writes the same file whatever order its labels created the counters in.
    QList<const Counter *> run = listedCounters([](const Counter *counter) { return counter->isSettled(); });
    std::stable_sort(run.begin(), run.end(),
        [](const Counter *a, const Counter *b) { return a->CounterID < b->CounterID; });
    if (writeCounters(name, run))
        return true;
    MyMessageBox::showMsg(Counter::tr("Cannot write the counter file %1.").arg(name), 10);
    return false;
}

bool deleteCounterFile(const QString &name)
{
    const QString path = counterFilePath(name);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QFile::remove(path);
    return true;
}
