/*
 * Stores the print parameter record in a settings group through one table that binds each key name
 * to a reader and an applier of its value. Writing walks the table in order. Reading walks it in a
 * fixed order that converts the head delays only after the encoder settings are in. Helpers turn
 * millimetres into engine pulses, a head mask into a head count and a resolution into its code.
 * The table also carries four program-wide values kept beside the record. Key positions matter:
 * the per-label set is the first 46 entries, and the read order names index ranges.
 */
#include "printparameter.h"

#include "settingsstore.h"

#include <QSettings>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <functional>
#include <limits>

quint8 maxForward = 1;
quint8 maxReverse = 1;
bool showRemainingTimes = false;
bool showInkLevel = true;

void setShowInkLevel(bool show)
{
    showInkLevel = show;
}

namespace {

// One stored key: its name, how to read its value from the record and how to apply a stored value.
struct KeyBinding
{
    const char *key;
    std::function<QVariant(const PrintParameter &)> get;
    std::function<void(PrintParameter &, const QVariant &)> set;
};

KeyBinding u8Key(const char *key, quint8 PrintParameter::*field)
{
    // Stored as an int. On reading, toInt gives 0 for a value that is not a number and the cast
    // keeps the low 8 bits, so a stored 300 becomes 44.
    return { key, [field](const PrintParameter &p) { return QVariant(int(p.*field)); },
        [field](PrintParameter &p, const QVariant &v) { p.*field = quint8(v.toInt()); } };
}

KeyBinding intKey(const char *key, int PrintParameter::*field)
{
    return { key, [field](const PrintParameter &p) { return QVariant(p.*field); },
        [field](PrintParameter &p, const QVariant &v) { p.*field = v.toInt(); } };
}

KeyBinding boolKey(const char *key, bool PrintParameter::*field)
{
    return { key, [field](const PrintParameter &p) { return QVariant(p.*field); },
        [field](PrintParameter &p, const QVariant &v) { p.*field = v.toBool(); } };
}

KeyBinding doubleKey(const char *key, double PrintParameter::*field)
{
    return { key, [field](const PrintParameter &p) { return QVariant(p.*field); },
        [field](PrintParameter &p, const QVariant &v) { p.*field = v.toDouble(); } };
}

// A head delay: the millimetres and, right after they are read, their pulses.
KeyBinding headDelayKey(const char *key, double PrintParameter::*mm, int PrintParameter::*pulses)
{
    // Only the millimetres are stored. The pulses are derived on each read from the encoder or
    // line speed settings the record holds at that moment, which is why readOrder puts these keys
    // late.
    return { key, [mm](const PrintParameter &p) { return QVariant(p.*mm); },
        [mm, pulses](PrintParameter &p, const QVariant &v) {
            p.*mm = v.toDouble();
            p.*pulses = mmToPulses(p, p.*mm);
        } };
}

KeyBinding globalU8Key(const char *key, quint8 *value)
{
    // Bound to a global, not to the record: the record argument is ignored both ways.
    return { key, [value](const PrintParameter &) { return QVariant(int(*value)); },
        [value](PrintParameter &, const QVariant &v) { *value = quint8(v.toInt()); } };
}

KeyBinding globalBoolKey(const char *key, bool *value)
{
    return { key, [value](const PrintParameter &) { return QVariant(*value); },
        [value](PrintParameter &, const QVariant &v) { *value = v.toBool(); } };
}

// Entries 0 to 45 go to per-label files, so a key inserted before that point pushes one of them
// out.
constexpr int PerLabelKeyCount = 46;
constexpr const char *RepeatIntervalKey = "HMRrepeatInterval";
constexpr const char *NozzleNumKey = "nozzleNum";

// The 50 keys of "PrintSettings" in the order they are written; the first 46 also go to the per-label files.
const QVector<KeyBinding> &keyTable()
{
    using P = PrintParameter;
    // Built once on the first call. Entries must keep their positions, since readOrder and
    // PerLabelKeyCount address them by index.
    static const QVector<KeyBinding> table = {
        u8Key("triggerMode", &P::triggerMode),
        u8Key("sprayMode", &P::sprayMode),
        intKey("printSpeed", &P::printSpeed),
        boolKey("SyncIsEnable", &P::SyncIsEnable),
        u8Key("printGray", &P::printGray),
        u8Key("printDirect", &P::printDirect),
        intKey("dpi", &P::dpi),
        u8Key("maxRepeatNum", &P::maxRepeatNum),
        doubleKey(RepeatIntervalKey, &P::HMRrepeatInterval),
        boolKey("isRepeatPrint", &P::isRepeatPrint),
        globalU8Key("maxForward", &maxForward),
        globalU8Key("maxReverse", &maxReverse),
        doubleKey("forwardDelay", &P::forwardDelay),
        doubleKey("reverseDelay", &P::reverseDelay),
        doubleKey("forwardInterval", &P::forwardInterval),
        doubleKey("reverseInterval", &P::reverseInterval),
        boolKey("isReciprocate", &P::isReciprocate),
        doubleKey("printPulse", &P::printPulse),
        doubleKey("printVol", &P::printVol),
        u8Key(NozzleNumKey, &P::nozzleNum),
        u8Key("printHeadActivatedFlag", &P::printHeadActivatedFlag),
        doubleKey("HMRautoPrintDelay", &P::HMRautoPrintDelay),
        headDelayKey("HMRhead1PrintDelay", &P::HMRhead1PrintDelay, &P::printHead1Delay),
        headDelayKey("HMRhead2PrintDelay", &P::HMRhead2PrintDelay, &P::printHead2Delay),
        headDelayKey("HMRhead3PrintDelay", &P::HMRhead3PrintDelay, &P::printHead3Delay),
        headDelayKey("HMRhead4PrintDelay", &P::HMRhead4PrintDelay, &P::printHead4Delay),
        boolKey("isSound", &P::isSound),
        boolKey("isNozzleSplice", &P::isNozzleSplice),
        u8Key("nozzle1Dir", &P::nozzle1Dir),
        u8Key("nozzle2Dir", &P::nozzle2Dir),
        u8Key("nozzle3Dir", &P::nozzle3Dir),
        u8Key("nozzle4Dir", &P::nozzle4Dir),
        doubleKey("HMRdoubleSpraySpace", &P::HMRdoubleSpraySpace),
        boolKey("isAutoJet", &P::isAutoJet),
        intKey("autojetInterval", &P::autojetInterval),
        u8Key("autojetQuantity", &P::autojetQuantity),
        intKey("lowInkLevel", &P::lowInkLevel),
        intKey("encoderPPR", &P::encoderPPR),
        intKey("encoderDiameter", &P::encoderDiameter),
        doubleKey("productionLineSpeed", &P::productionLineSpeed),
        boolKey("useUVLamp", &P::useUVLamp),
        intKey("delayForUVLamp", &P::delayForUVLamp),
        intKey("durationForUVLamp", &P::durationForUVLamp),
        boolKey("isSignalShielding", &P::isSignalShielding),
        doubleKey("HMRsignalShieldingDistance", &P::HMRsignalShieldingDistance),
        boolKey("isPreheated", &P::isPreheated),
        globalBoolKey("showRemainingTimes", &showRemainingTimes),
        boolKey("isTriggerContinuePrint", &P::isTriggerContinuePrint),
        globalBoolKey("showInkLevel", &showInkLevel),
        { "baudRate", [](const P &p) { return QVariant(p.baudRate); },
            [](P &p, const QVariant &v) { p.baudRate = v.toString(); } },
    };
    return table;
}

// Table positions (from 0) in reading order: keys 1-22, 27-40, then the head delays 23-26 so that they are
// converted with the encoder settings just read, then 41 onwards.
QVector<int> readOrder(int keyCount)
{
    // Full set: 0-21, then 26-39 (holding encoderPPR, encoderDiameter and productionLineSpeed at
    // 37-39), then 22-25, then 40-49; SyncIsEnable at 3 is already read by then. For the per-label
    // set the last run is 40-45.
    QVector<int> order;
    for (int i = 0; i < 22; ++i)
        order << i;
    for (int i = 26; i < 40; ++i)
        order << i;
    for (int i = 22; i < 26; ++i)
        order << i;
    for (int i = 40; i < keyCount; ++i)
        order << i;
    return order;
}

int keyCount(PrintSettingsKeys keys)
{
    return keys == PrintSettingsKeys::All ? keyTable().size() : PerLabelKeyCount;
}

} // namespace

bool truncateToInt(double value, int &out)
{
    // The bounds lie one beyond each limit, so any value that truncates into range passes:
    // 2147483647.9 gives 2147483647, while 2147483648.0 fails.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0
        || value >= double(std::numeric_limits<int>::max()) + 1.0)
        return false;
    out = int(value);
    return true;
}

int dpiCodeForResolution(double dotsPerInch)
{
    int code = 0;
    // Rounds to the nearest code: 600 dpi gives 255.5, truncated to 255. A result outside int
    // leaves the code at 0.
    truncateToInt(dotsPerInch / 600.0 * 255 + 0.5, code);
    return code;
}

quint8 headCountForMask(quint8 mask)
{
    // Returns the highest set bit of the low four, so gaps do not count: mask 5 (heads 1 and 3)
    // gives 3, and mask 16 gives 0.
    for (int head = 4; head >= 1; --head)
        if (mask & (1 << (head - 1)))
            return quint8(head);
    return 0;
}

int mmToPulses(const PrintParameter &param, double mm)
{
    double pulses = 0.0;
    if (param.SyncIsEnable) {
        // Four counted edges per pulse, divided by the wheel circumference. With 2500 PPR and a 50
        // mm wheel, 10 mm gives 100000 / 157.08 = 636.6, truncated to 636.
        const double circumference = param.encoderDiameter * EncoderPi;
        if (circumference == 0.0)
            return 0;
        pulses = ((mm * param.encoderPPR) * 4.0) / circumference;
    } else {
        // mm * 60000 / (1000 * speed in m/min) is the travel time in milliseconds, plus one. At 30
        // m/min, 10 mm gives 20 + 1 = 21.
        const double lineDivisor = 1000.0 * param.productionLineSpeed;
        if (lineDivisor == 0.0)
            return 0;
        pulses = ((mm * 60.0) * 1000.0) / lineDivisor + 1.0;
    }
    int result = 0;
    truncateToInt(pulses, result);
    return result;
}

void writePrintSettings(QSettings &settings, const PrintParameter &param, PrintSettingsKeys keys)
{
    const QVector<KeyBinding> &table = keyTable();
    const int count = keyCount(keys);
    for (int i = 0; i < count; ++i)
        SettingsStore::setValue(settings, QLatin1String(table[i].key), table[i].get(param));
}

void readPrintSettings(QSettings &settings, PrintParameter &param, PrintSettingsKeys keys)
{
    const QVector<KeyBinding> &table = keyTable();
    bool repeatIntervalRead = false;
    // Keys absent from the file leave their fields untouched, and for head delays their pulses
    // too.
    for (int i : readOrder(keyCount(keys))) {
        const QString key = QLatin1String(table[i].key);
        if (!settings.contains(key))
            continue;
        table[i].set(param, settings.value(key));
        if (key == QLatin1String(NozzleNumKey)) {
            // A mask with none of heads 1 to 4 keeps the previous head count instead of setting 0.
            if (const quint8 heads = headCountForMask(param.nozzleNum))
                param.nozzleCount = heads;
        }
        repeatIntervalRead = repeatIntervalRead || key == QLatin1String(RepeatIntervalKey);
    }
    // The repeat interval is read before the encoder keys: convert it once they are in.
    if (repeatIntervalRead)
        param.repeatIntervalPulses = mmToPulses(param, param.HMRrepeatInterval);
}

QString perLabelSettingsPath(const QString &labelFileName)
{
    QString name = labelFileName;
    // A backslash separates folders only on Windows; elsewhere it belongs to the name, and dropping what comes
    // before it would give two labels one file.
#ifdef Q_OS_WIN
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
#else
    const int slash = name.lastIndexOf(QLatin1Char('/'));
#endif
    // Example: "labels/Box.v2.lbl" keeps "Box.v2.lbl", then loses only its last extension, giving
    // "PrintParaForFile/Box.v2.ini".
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Catches names left empty, such as ".lbl" or one ending in a separator, and also "...", which
    // the extension cut turns into "..".
    if (name.isEmpty() || name == QLatin1String(".."))
        return QString();
    return QStringLiteral("PrintParaForFile/") + name + QStringLiteral(".ini");
}
