/*
 * Holds the print parameters and turns the scene's label width into print geometry, which is
 * written back into the controller's fields and into the parameters. Settings are kept in the
 * "PrintSettings" group of the default QSettings store and, for the keys tied to a label, in a
 * per-label INI file. A 1000 ms timer refreshes the scene's time, shift-code and barcode items.
 * The free functions share the reciprocating phase globals: reciprocateStep advances them and
 * resetReciprocateCounters, reached from stopPrint, restores the forward start.
 */
#include "tevraprintctrl.h"

#include "commandrunner.h"
#include "curprintfile.h"
#include "graphicsscene.h"
#include "graphicsshiftcodeitem.h"
#include "graphicstextabstract.h"
#include "itemtypes.h"
#include "printtrace.h"
#include "settingsstore.h"
#include "systemclock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// Start values match what resetReciprocateCounters restores: forward phase, both counts 0.
bool isForwardPhase = true;
quint8 forwardCount = 0;
quint8 reverseCount = 0;

namespace {

// The same group name is used in the default store and in every per-label file.
const QString SettingsGroup = QStringLiteral("PrintSettings");
constexpr int CartridgeCount = 4;
constexpr int RefreshIntervalMs = 1000;
constexpr int DataKeyRightEdge = 3; // right edge of a bound item, recorded before its external text is loaded

// Date/time and shift-code texts follow the clock, then barcodes built from other items follow those texts.
void refreshItemsOf(GraphicsScene *scene)
{
    const SystemClock::Pass pass; // every item of the refresh shows the same moment
    // Only time and shift-code items are touched here; every other item type is skipped.
    for (QGraphicsItem *item : scene->items(Qt::DescendingOrder)) {
        if (item->type() == TimeItemType) {
            auto *timeItem = static_cast<GraphicsTextAbstract *>(item);
            timeItem->refreshItemText();
            timeItem->updatePrintHeadMask();
        } else if (item->type() == ShiftCodeItemType) {
            static_cast<GraphicsShiftCodeItem *>(item)->refreshShiftText();
        }
    }
    scene->updateInnerDataBarcodes(false);
}

} // namespace

// Settings are loaded before the timer starts. QTimer::start does not fire at once, so the first
// refresh comes 1000 ms later. A null scene is accepted because each refresh checks it.
TevraPrintCtrl::TevraPrintCtrl(GraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
    loadPrintSettings();
    connect(&m_refreshTimer, &QTimer::timeout, this, &TevraPrintCtrl::refreshDynamicItems);
    m_refreshTimer.start(RefreshIntervalMs);
}

TevraPrintCtrl::~TevraPrintCtrl() = default;

// Always returns true. A null scene makes calcPrintLength return 0 and makes the refreshes skip.
bool TevraPrintCtrl::setScene(GraphicsScene *scene)
{
    m_scene = scene;
    return true;
}

// With a direct connection, slots of printStart still see the old m_printStatus, because it is set
// only after the emit.
void TevraPrintCtrl::startPrint()
{
    emit printStart();
    m_printStatus = 1;
}

// Slots of printStop see zeroed counters but m_printStatus still at its old value.
void TevraPrintCtrl::stopPrint()
{
    resetRunCounters();
    emit printStop();
    m_printStatus = 0;
}

int TevraPrintCtrl::calcPrintLength()
{
    if (!m_scene)
        return 0;
    return applyGeometry(PrintGeometry::compute(m_scene->calcPrintWidth(), m_param));
}

// Fields are written in stages. m_printWidth is always set. Invalid stops there. Length,
// millimetres and, with the encoder on, pulses per column follow. TooCoarse stops next. Ticks per
// column (encoder off), columns and the parameters come last. Example: TooCoarse with the encoder
// on updates width, length, mm and pulses but keeps the old m_printColumns.
int TevraPrintCtrl::applyGeometry(const PrintGeometry &geometry)
{
    m_printWidth = geometry.printWidth;
    if (geometry.outcome == PrintGeometry::Invalid)
        return 0;
    m_printlength = geometry.printLength;
    m_printLengthMm = geometry.lengthMm;
    if (m_param.SyncIsEnable)
        m_pulsesPerColumn = geometry.pulsesPerColumn;
    if (geometry.outcome == PrintGeometry::TooCoarse)
        return 0;
    if (!m_param.SyncIsEnable)
        m_ticksPerColumn = geometry.ticksPerColumn;
    m_printColumns = geometry.columns;
    geometry.applyTo(m_param);
    // The geometry's printLength survives in m_printlength only on TooCoarse; a full pass leaves
    // it equal to the column count.
    m_printlength = m_printColumns;
    return m_printColumns;
}

QString TevraPrintCtrl::remainingTimesText(const int &cartridge) const
{
    // Cartridges 2 to 4 map to indexes 1 to 3; 1 and any out-of-range value (0, 5, -1) map to
    // index 0. The size checks give an empty text when a public list has been shortened.
    const int index = (cartridge >= 2 && cartridge <= CartridgeCount) ? cartridge - 1 : 0;
    if (index >= m_unitCounts.size() || index >= m_perPrintCounts.size() || index >= m_restCounts.size())
        return QString();
    return calcRemainingTimes(m_unitCounts.at(index), m_perPrintCounts.at(index), m_restCounts.at(index));
}

void TevraPrintCtrl::refreshDynamicItems()
{
    if (m_scene)
        refreshItemsOf(m_scene);
}

int TevraPrintCtrl::mmToPulses(double mm) const
{
    // The :: qualification calls the free function rather than recursing into this member.
    return ::mmToPulses(m_param, mm);
}

void TevraPrintCtrl::loadPrintSettings()
{
    // Every load resets the three lists to four zeros each, so earlier counts are dropped before
    // the keys are read.
    m_restCounts = QList<quint64>();
    m_unitCounts = QList<int>();
    m_perPrintCounts = QList<quint64>();
    for (int i = 0; i < CartridgeCount; ++i) {
        m_restCounts << 0;
        m_unitCounts << 0;
        m_perPrintCounts << 0;
    }

    // A default-constructed QSettings uses the application's organization and application names.
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    readPrintSettings(settings, m_param, PrintSettingsKeys::All);
    settings.endGroup();
}

bool TevraPrintCtrl::savePrintSettings()
{
    bool stored = false;
    {
        QSettings settings;
        settings.beginGroup(SettingsGroup);
        writePrintSettings(settings, m_param, PrintSettingsKeys::All);
        settings.endGroup();
        stored = SettingsStore::commit(settings);
    }
    // The per-label file is written even when the store could not be, but not for a current label deleted
    // meanwhile: a new label of its name would take its settings.
    if (!curPrintFilePath.isEmpty() && !QFileInfo::exists(curPrintFilePath))
        return stored;
    // The call stands left of &&, so the per-label file is written even when stored is false. The
    // result is true only when both writes succeeded.
    return saveFilePrintSettings(QFileInfo(curPrintFilePath).fileName()) && stored;
}

bool TevraPrintCtrl::saveFilePrintSettings(const QString &fileName)
{
    const QString path = perLabelSettingsPath(fileName);
    // Returning true keeps a missing label from failing savePrintSettings.
    if (path.isEmpty())
        return true; // no label, no per-label file
    // The mkpath result is not checked; a failed directory shows up as a failed commit.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, SettingsStore::format());
    settings.beginGroup(SettingsGroup);
    writePrintSettings(settings, m_param, PrintSettingsKeys::PerLabel);
    settings.endGroup();
    return SettingsStore::commit(settings);
}

void TevraPrintCtrl::loadFilePrintSettings(const QString &fileName)
{
    const QString path = perLabelSettingsPath(fileName);
    // With no file, m_param stays as it was, so the overlay never clears keys.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QSettings settings(path, SettingsStore::format());
    settings.beginGroup(SettingsGroup);
    readPrintSettings(settings, m_param, PrintSettingsKeys::PerLabel);
    settings.endGroup();
}

bool TevraPrintCtrl::setLinkedObject(void *object)
{
    // A null object is refused and the previous one is kept.
    if (!object)
        return false;
    m_linkedObject = object;
    return true;
}

void TevraPrintCtrl::emitInkValue(int cartridge, int value)
{
    emit showInkValue(cartridge, value);
}

void TevraPrintCtrl::setPrintStatus(int status)
{
    m_printStatus = status;
}

void TevraPrintCtrl::resetRunCounters()
{
    resetReciprocateCounters();
    m_repeatCount = 0;
}

uchar TevraPrintCtrl::oppositeDirection(uchar code) const
{
    return ::oppositeDirection(code);
}

// Bit head-1 of printHeadActivatedFlag marks an active head. The >= comparison gives ties to the
// higher head, and because maxDelay starts at 0 an active head with a negative delay is never
// chosen. Example: heads 1 and 2 active with delays 5 and 5 give 2. With no head active the result
// stays 0.
void TevraPrintCtrl::findMaxDelayHead()
{
    const double delays[CartridgeCount] = { m_param.HMRhead1PrintDelay, m_param.HMRhead2PrintDelay,
        m_param.HMRhead3PrintDelay, m_param.HMRhead4PrintDelay };
    double maxDelay = 0.0;
    m_maxDelayHead = 0;
    for (int head = 1; head <= CartridgeCount; ++head) {
        if ((m_param.printHeadActivatedFlag & (1 << (head - 1))) && delays[head - 1] >= maxDelay) {
            maxDelay = delays[head - 1];
            m_maxDelayHead = head;
        }
    }
}

bool TevraPrintCtrl::onlyUpdate()
{
    if (!m_scene)
        return true;
    for (QGraphicsItem *item : m_scene->items(Qt::DescendingOrder)) {
        if (!item->data(DataKeyIsExtern).toBool())
            continue;
        const QRectF bounds = item->boundingRect();
        // Example: an item at x 10 with width 40 records 50.
        item->setData(DataKeyRightEdge, bounds.x() + bounds.width());
        m_scene->m_datamanage.loadCurrentLine(item);
        m_scene->fitSceneRectToItems();
    }
    refreshItemsOf(m_scene);

    // applyGeometry stores the new width even for an Invalid outcome, so a width change is still
    // detected then. Nothing here sets m_needRestart back to 0.
    const int previousWidth = m_printWidth;
    calcPrintLength();
    if (m_printWidth == previousWidth)
        return true;
    m_needRestart = 1;
    qCDebug(lcPrint) << "In onlyupdate func ,require restart print.";
    return false;
}

void TevraPrintCtrl::generateText(bool second)
{
    QByteArray &buffer = second ? m_textBuffer2 : m_textBuffer;
    // No text is collected from the label's items: the buffer ends empty.
    buffer.clear();
}

QString calcRemainingTimes(const int &units, const quint64 &perPrint, const quint64 &rest)
{
    if (units == 0 || perPrint == 0)
        return QString();
    // The two divisions are separate, so each whole unit loses its remainder. Example: units 2,
    // perPrint 3000000, rest 1000000 gives 2 * 4 + 0 = "8". The sum is cut to 32 bits.
    const quint32 count = quint32(quint64(qint64(units)) * (quint64(14000000) / perPrint) + rest / perPrint);
    return QString::number(count);
}

// maxForward and maxReverse set the prints per phase. Example with limit 3: the first two calls
// return true; the third resets the count to 0, switches phase and returns false. A limit of 0 or
// 1 ends the phase on the first call.
bool reciprocateStep()
{
    quint8 &count = isForwardPhase ? forwardCount : reverseCount;
    const quint8 limit = isForwardPhase ? maxForward : maxReverse;
    ++count;
    if (count < limit)
        return true;
    count = 0;
    isForwardPhase = !isForwardPhase;
    return false;
}

void resetReciprocateCounters()
{
    forwardCount = 0;
    reverseCount = 0;
    isForwardPhase = true;
}

uchar oppositeDirection(uchar code)
{
    switch (code) {
    case Forward:
        return Reverse;
    case Reverse:
        return Forward;
    case Inverse:
        return ReverseAndInverse;
    case ReverseAndInverse:
        return Inverse;
    default:
        // Unknown codes, like Forward, get Reverse.
        return Reverse;
    }
}

// Example: byte 0x0F has 4 ones, so it adds 4 zeros. With mode below 3 the total is halved by
// integer division, so 5 becomes 2. Empty data gives 0.
quint64 countZeroBits(const QByteArray &data, const uchar &mode)
{
    quint64 zeros = 0;
    for (const char byte : data) {
        int ones = 0;
        // The uchar conversion stops a negative char from sign-extending, so the shift reaches
        // zero.
        for (uchar b = uchar(byte); b; b >>= 1)
            ones += b & 1;
        zeros += quint64(8 - ones);
    }
    return mode < 3 ? zeros / 2 : zeros;
}

// Spins without serving the event loop until more than ms has passed; a negative ms returns at
// once.
int busyWaitMs(const int &ms)
{
    QElapsedTimer timer;
    timer.start();
    qint64 elapsed = 0;
    while ((elapsed = timer.elapsed()) <= ms) { }
    return int(elapsed);
}

void saveInkRemaining(const QString &iniPath, const uint &value)
{
    {
        QSettings settings(iniPath, SettingsStore::format());
        settings.beginGroup(QStringLiteral("InkRemaining"));
        settings.setValue(QStringLiteral("inkRemaining"), value);
        settings.endGroup();
        SettingsStore::commit(settings);
    }
    CommandRunner::instance()->run(QStringLiteral("sync"), QStringList());
}
