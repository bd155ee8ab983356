/*
 * Shows the label scene with rulers, counted zoom steps, a press-and-hold signal and print-head
 * band shading, and loads and saves label files as JSON. Loading checks the file's size and form,
 * jsonToScene rebuilds the items kind by kind, counters are restored, and then the external-data
 * settings are read. Those settings can start a data-file read on a worker thread behind a modal
 * progress dialog. Saving carries over two objects of the old file, adds the external settings and
 * the items from sceneToJson, and skips the write when the bytes are unchanged. Load and save are
 * both refused while the scene reports an external read running.
 */
#include "graphicsview.h"

#include "barcodeitem.h"
#include "counter.h"
#include "externfilecache.h"
#include "filewrite.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicsshiftcodeitem.h"
#include "graphicstextitem.h"
#include "graphicstimeitem.h"
#include "itemtypes.h"
#include "mymessagebox.h"
#include "qtcornerbox.h"
#include "qtrulebar.h"
#include "scenetrace.h"
#include "systemclock.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

namespace {

// Pixel width of each ruler strip; also used for the viewport margins and subtracted from the view
// size when ruler ranges are computed.
const int RulerThickness = 16;
const double ZoomStep = 1.2;
// Zoom is counted in levels of one ZoomStep each: five steps up from the default 10 reach 15
// (1.2^5 ≈ 2.49 times), and five steps down reach 5 (≈ 0.40 times).
const int MinZoomLevel = 5;
const int MaxZoomLevel = 15;
const int DefaultZoomLevel = 10;
// A press held this long without a move or release emits pressedPos.
const int PressHoldMs = 400;

} // namespace

GraphicsView::GraphicsView(QWidget *parent)
    : QGraphicsView(parent)
    , m_horizontalRuler(new QtRuleBar(QtRuleBar::Horizontal, this, this))
    , m_verticalRuler(new QtRuleBar(QtRuleBar::Vertical, this, this))
    , m_cornerBox(new QtCornerBox(this))
{
    setViewport(new QWidget);
    setAttribute(Qt::WA_DeleteOnClose);
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setInterval(PressHoldMs);
    // Sends the position that mouseMoveEvent last stored, not the position of the press itself.
    connect(&m_pressTimer, &QTimer::timeout, this, [this]() { emit pressedPos(m_pressedPos); });
    // The construction-time transform; restoreTransform and setZoomPercent go back to it.
    m_savedTransform = transform();
    setStyleSheet("QGraphicsView{border:none;}");
}

GraphicsView::~GraphicsView() = default;

GraphicsScene *GraphicsView::labelScene() const
{
    return qobject_cast<GraphicsScene *>(scene());
}

void GraphicsView::setPrintHeadMask(quint8 mask)
{
    m_printHeadMask = mask;
    viewport()->update();
}

void GraphicsView::setRulersVisible(bool visible)
{
    m_horizontalRuler->setVisible(visible);
    m_verticalRuler->setVisible(visible);
    m_cornerBox->setVisible(visible);
    m_rulersVisible = visible;
    viewport()->update();
}

void GraphicsView::setRulersClipToScene(bool clip)
{
    m_horizontalRuler->setClipToScene(clip);
    m_verticalRuler->setClipToScene(clip);
}

void GraphicsView::setRulerUnit(int unit)
{
    m_horizontalRuler->setUnit(unit);
    m_verticalRuler->setUnit(unit);
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void GraphicsView::restoreTransform()
{
    setTransform(m_savedTransform);
}

// Only zoomIn, zoomOut and zoomReset keep m_zoomLevel in step with the scale; scaleUp and
// scaleDown do not.
void GraphicsView::zoomIn()
{
    if (m_zoomLevel >= MaxZoomLevel)
        return;
    ++m_zoomLevel;
    scale(ZoomStep, ZoomStep);
    updateRulers();
}

void GraphicsView::zoomOut()
{
    if (m_zoomLevel <= MinZoomLevel)
        return;
    --m_zoomLevel;
    scale(1 / ZoomStep, 1 / ZoomStep);
    updateRulers();
}

// Undoes the level difference with inverse steps rather than restoring the transform, so scaling
// not counted in m_zoomLevel is kept. From level 12 the view is scaled by 1/1.2 twice; from level
// 8 it is scaled by 1.2 twice.
void GraphicsView::zoomReset()
{
    for (int level = m_zoomLevel; level > DefaultZoomLevel; --level) {
        scale(1 / ZoomStep, 1 / ZoomStep);
        updateRulers();
    }
    for (int level = m_zoomLevel; level < DefaultZoomLevel; ++level) {
        scale(ZoomStep, ZoomStep);
        updateRulers();
    }
    m_zoomLevel = DefaultZoomLevel;
}

void GraphicsView::updateRulers()
{
    if (!scene())
        return;
    const int w = width();
    const int h = height();
    // p is where the scene rect's top-left lands in viewport pixels, and s is the scale, so
    // viewport x maps to scene x as (x - p.x()) / s. With p.x() = 40, s = 2 and width 500, the
    // range runs from -20 to (500 - 16 - 40) / 2 = 222.
    const QPoint p = mapFromScene(sceneRect().topLeft());
    // m11 serves both axes; every scale call in this view uses equal factors.
    const double s = transform().m11();

    const double hLower = -p.x() / s;
    const double hUpper = (w - RulerThickness - p.x()) / s;
    m_horizontalRuler->setRange(hLower, hUpper, hUpper - hLower);
    const double vLower = -p.y() / s;
    const double vUpper = (h - RulerThickness - p.y()) / s;
    m_verticalRuler->setRange(vLower, vUpper, vUpper - vLower);
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void GraphicsView::setZoomPercent(int percent)
{
    // Only 11 to 199 percent are accepted. The zoom is set absolutely from the saved transform,
    // and m_zoomLevel is left unchanged.
    if (percent <= 10 || percent >= 200)
        return;
    restoreTransform();
    scale(percent / 100.0, percent / 100.0);
}

// Like zoomIn, but without the level count or its limits.
void GraphicsView::scaleUp()
{
    scale(ZoomStep, ZoomStep);
    updateRulers();
}

void GraphicsView::scaleDown()
{
    scale(1 / ZoomStep, 1 / ZoomStep);
    updateRulers();
}

void GraphicsView::resetRulerGeometry()
{
    // Fixed 283-pixel lengths until the next resizeEvent sizes the rulers from the view.
    m_horizontalRuler->setGeometry(RulerThickness, 0, 283, RulerThickness);
    m_verticalRuler->setGeometry(0, RulerThickness, RulerThickness, 283);
    updateRulers();
    qCDebug(lcScene) << "view scenerect :" << sceneRect();
    if (scene())
        qCDebug(lcScene) << "scene rect:" << scene()->itemsBoundingRect();
}

void GraphicsView::mousePressEvent(QMouseEvent *event)
{
    // Every press restarts the hold timer; a release or any move stops it, so pressedPos fires
    // only for a still press.
    m_pressTimer.start();
    QGraphicsView::mousePressEvent(event);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTimer.isActive())
        m_pressTimer.stop();
    QGraphicsView::mouseReleaseEvent(event);
}

void GraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    // Stored on every move, 16 pixels down and right in global coordinates; this is the point the
    // hold signal reports.
    m_pressedPos = event->globalPos() + QPoint(16, 16);
    m_pressTimer.stop();
    QGraphicsView::mouseMoveEvent(event);
}

void GraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // Without rulers the viewport takes the whole widget.
    if (!m_rulersVisible) {
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    // The margins are one pixel less than the strip, so the viewport overlaps the rulers' edge by
    // a pixel. The rulers start past the corner box.
    setViewportMargins(RulerThickness - 1, RulerThickness - 1, 0, 0);
    m_horizontalRuler->setGeometry(RulerThickness, 0, width() - RulerThickness - 1, RulerThickness);
    m_verticalRuler->setGeometry(0, RulerThickness, RulerThickness, height() - RulerThickness - 1);
    m_cornerBox->setGeometry(0, 0, RulerThickness, RulerThickness);
    updateRulers();
}

void GraphicsView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    updateRulers();
}

void GraphicsView::drawForeground(QPainter *painter, const QRectF &rect)
{
    // Truncated, but kept a real number: a label file can stretch a text beyond what an int holds.
    const qreal sceneWidth = std::trunc(sceneRect().width());
    painter->save();
    painter->setPen(QPen(Qt::red, 2, Qt::DashLine));
    // One dashed line per full band, on that band's bottom pixel row, across the truncated scene
    // width.
    for (int band = 1; band <= LabelHeight / BandHeight; ++band) {
        const int y = band * BandHeight - 1;
        painter->drawLine(QLineF(0, y, sceneWidth, y));
    }

    int shadeFrom = 0;
    // Masks 1, 3 and 7 set the lowest one, two or three bits, and shading starts below that many
    // bands. Any other value, 0 included, shades nothing.
    switch (m_printHeadMask) {
    case 1:
        shadeFrom = BandHeight;
        break;
    case 3:
        shadeFrom = 2 * BandHeight;
        break;
    case 7:
        shadeFrom = 3 * BandHeight;
        break;
    default:
        break;
    }
    if (shadeFrom > 0) {
        // Down to the label's bottom, or further when the exposed area reaches below it.
        const qreal bottom = qMax<qreal>(LabelHeight, rect.bottom());
        // Columns 0 to sceneWidth - 1, the whole width the band lines span.
        painter->fillRect(QRectF(0, shadeFrom, sceneWidth, bottom - shadeFrom), QColor(220, 220, 220));
    }
    painter->restore();
}

// ---- Label files ----

namespace {

const int MessageSeconds = 10;

// Top-level keys of a label file; each item key holds an array of items of one kind. Loading and
// saving share these strings, so changing one makes that part of existing files unreadable.
const char *const TextItemKey = "TextItemInfo";
const char *const TimeItemKey = "TimeItemInfo";
const char *const CntItemKey = "CntItemInfo";
const char *const BarcodeItemKey = "BarcodeItemInfo";
const char *const QrcodeItemKey = "QrcodeItemInfo";
const char *const ImgItemKey = "ImgItemInfo";
const char *const ShiftItemKey = "ShiftItemInfo";
const char *const ExternInfoKey = "ExternDataInfo";
const char *const ExternSequenceKey = "ExternDataSequance";
const char *const MasterModeKey = "MasterModeInfo";
const char *const SceneInfoKey = "SceneInfo";

} // namespace

// restoreRun chooses between restoring the run's counters and reading the label's own counter
// file.
bool GraphicsView::loadSprFile(const QString &path, bool restoreRun)
{
    GraphicsScene *labelScene = this->labelScene();
    if (!labelScene)
        return false;
    // A load clears the items and table that the running read is filling, so it is refused
    // instead.
    if (labelScene->isExternReadRunning()) {
        qCDebug(lcScene) << "label load refused: the scene is still reading its external data";
        return false;
    }

    // No name (no label stored yet) is not opened: Qt would only complain about it on the console.
    if (path.isEmpty()) {
        MyMessageBox::showMsg(
            tr("Cannot read print file %1:\n%2.").arg(path, tr("No file name specified")), MessageSeconds);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MyMessageBox::showMsg(tr("Cannot read print file %1:\n%2.").arg(path, file.errorString()), MessageSeconds);
        return false;
    }
    // Read at most one byte past the limit: a file that says nothing of its size (a device) is caught as well.
    const QByteArray text = file.read(MaxLabelFileSize + 1);
    if (text.size() > MaxLabelFileSize) {
        MyMessageBox::showMsg(tr("File %1 is too large to be a label (more than 16 MB).").arg(path), MessageSeconds);
        return false;
    }
    // fromJson gives an empty document on a parse error, so a broken file gets the same message as
    // an empty one.
    const QJsonDocument document = QJsonDocument::fromJson(text);
    // A document that is not an object holds no label either.
    if (document.isEmpty() || !document.isObject()) {
        MyMessageBox::showMsg(tr("File %1 is empty.").arg(path), MessageSeconds);
        return false;
    }
    file.close();

    const QJsonObject root = document.object();
    // Taken before anything that may wait in an event loop; readExternFile, reached through
    // loadExternDataInfo, waits in one.
    QPointer<GraphicsScene> guard(labelScene);
    jsonToScene(root);
    // Only the label's counters that are not the run's yet take the values of its counter file; a preview keeps
    // quiet about a damaged one.
    const QVector<int> counters = labelCounterIds();
    if (restoreRun)
        restoreRunCounters(QFileInfo(path).fileName(), counters);
    else if (!counters.isEmpty())
        readCounterFile(QFileInfo(path).fileName(), counters, m_previewMode == 1);

    ExternDataManage &data = labelScene->m_datamanage;
    const bool hasInfo = root.value(ExternInfoKey).isObject();
    const QJsonObject info = root.value(ExternInfoKey).toObject();
    // A preview leaves the serial rows of the printed label alone.
    if (hasInfo) {
        data.m_externMode = info.value("ExternMode").toInt();
        // Mode 0 means no external data, so the kept serial rows are dropped unless this is a
        // preview.
        if (data.m_externMode == 0 && m_previewMode != 1)
            serialExternTable.clear();
    } else if (m_previewMode != 1) {
        serialExternTable.clear();
    }

    // The label's own bound items, or none: the next save writes this list into the label, and the items of a
    // label read before must not become bound in it.
    data.clearTable();
    data.clearExternItemIDs();
    const QJsonValue sequenceValue = root.value(ExternSequenceKey);
    // The IDs are stored under F0, F1, … in order and read back in that order. They are read only
    // when the mode is not 0, matching what saveSprFile writes.
    if (sequenceValue.isObject() && !sequenceValue.toObject().isEmpty() && data.m_externMode != 0) {
        const QJsonObject sequence = sequenceValue.toObject();
        for (int i = 0; i < sequence.count(); ++i)
            data.appendExternItemID(sequence.value(QString("F%1").arg(i)).toString());
    }

    // Run after the ID list is rebuilt, because the file branch compares the table against the
    // number of bound IDs.
    if (hasInfo)
        loadExternDataInfo(info);

    // The scene may have gone while the external data dialog was open.
    if (guard) {
        guard->update();
        guard->fitSceneRectToItems();
    }
    return true;
}

// Mode 1 takes a data file, from the cache when it holds that name and otherwise from disk; mode 2
// takes the serial rows kept in serialExternTable. A preview skips mode 1 entirely.
void GraphicsView::loadExternDataInfo(const QJsonObject &info)
{
    GraphicsScene *labelScene = this->labelScene();
    ExternDataManage &data = labelScene->m_datamanage;
    data.m_externMode = info.value("ExternMode").toInt();
    if (data.m_externMode == 1) {
        if (m_previewMode == 1)
            return;
        // A key the label lacks reads as 0 or empty, like "ExternMode" itself.
        data.m_fileName = info.value("ExternFileName").toString();
        data.setCurrentLine(info.value("CurrentLine").toInt());
        data.m_startLine = info.value("StartLine").toInt();
        data.m_endLine = info.value("EndLine").toInt();
        data.m_jobCompleteType = info.value("JObCompleteType").toInt();

        const QString fileName = data.m_fileName;
        // A cached table skips the read but gets the same count check as a fresh one.
        if (externFileCacheContains(fileName)) {
            const QVector<QStringList> table = externFileCacheValue(fileName);
            showColumnCountMessage(table.size(), data.m_externItemIDs.size());
            data.m_datalist = table;
        } else {
            readExternFile(labelScene, fileName);
        }
        serialExternTable.clear();
    } else if (data.m_externMode == 2) {
        data.setCurrentLine(0);
        // The size is the process's; a preview must not hand it to the printed label's next save.
        if (m_previewMode != 1)
            m_serialDataBufferSize = qMax(1, info.value("SerialBufferSize").toInt());
        // The rows saved by saveSprFile in mode 2 come back here.
        data.m_datalist = serialExternTable;
    }
}

void GraphicsView::showColumnCountMessage(int columns, int boundItems)
{
    if (columns < boundItems)
        MyMessageBox::showMsg(
            tr("The number of columns in the file is less than the number of items you create!"), MessageSeconds);
    else if (columns > boundItems)
        MyMessageBox::showMsg(
            tr("The number of columns in the file is more than the number of items you create!"), MessageSeconds);
}

// Runs ExternDataManage::readExternalFile on a pool thread and waits in a local event loop behind
// an application-modal progress dialog. It then reports the result in a message and caches a
// successful table under the file name.
ReadExternalFileErrorCode GraphicsView::readExternFile(GraphicsScene *scene, const QString &fileName)
{
    QPointer<GraphicsScene> labelScene(scene);
    ExternDataManage *data = &labelScene->m_datamanage;

    const QFuture<ReadExternalFileErrorCode> read
        = QtConcurrent::run(data, &ExternDataManage::readExternalFile, fileName);
    // Hands the future to the scene; loadSprFile and saveSprFile check isExternReadRunning before
    // touching the scene.
    labelScene->beginExternRead(read);

    // A range of 0 to 0 shows a busy indicator until the watcher reports a real progress range.
    QProgressDialog dialog(tr("Loading external file..."), QString(), 0, 0);
    dialog.setObjectName("externFileProgressDialog");
    dialog.setWindowModality(Qt::ApplicationModal);
    // The reader cannot be interrupted, so there is nothing to cancel.
    dialog.setCancelButton(nullptr);
    // With auto close and auto reset left on, reaching the maximum would hide or reset the dialog
    // before the wait ends.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QFutureWatcher<ReadExternalFileErrorCode> watcher;
    // The dialog stays up, holding every tap, until the wait is over: closed first, it would let the taps still
    // queued in this loop through to pages that the caller is building or using.
    QEventLoop wait;
    // The wait ends when the read finishes or the dialog is closed by other means; both paths
    // reach read.result().
    connect(&watcher, &QFutureWatcherBase::finished, &wait, &QEventLoop::quit);
    connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    connect(&watcher, &QFutureWatcherBase::progressRangeChanged, &dialog, &QProgressDialog::setRange);
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, &dialog, &QProgressDialog::setValue);
    // Set after all connections, so no signal of the read is missed.
    watcher.setFuture(read);
    dialog.show();
    wait.exec(QEventLoop::DialogExec);
    dialog.hide();

    // result() blocks until the read ends, which also covers a dialog closed first.
    const ReadExternalFileErrorCode result = read.result();
    // The scene may have gone while the dialog was open: then nothing was read into anything that is left.
    if (!labelScene)
        return ReadFailed;
    labelScene->endExternRead();

    switch (result) {
    case ReadSuccess:
        showColumnCountMessage(data->m_datalist.size(), data->m_externItemIDs.size());
        // Only a successful table is cached, under the name loadExternDataInfo looks up.
        externFileCacheInsert(data->m_datalist, fileName);
        break;
    case FileNotFound:
        MyMessageBox::showMsg(tr("Can not find the external data file!"), MessageSeconds);
        break;
    case ColumnMismatch:
        MyMessageBox::showMsg(tr("The columns in the file don't match the extern items you create!"), MessageSeconds);
        break;
    case ReadFailed:
        MyMessageBox::showMsg(tr("Unknown Error!"), MessageSeconds);
        break;
    default:
        break;
    }
    return result;
}

// Clears the scene and rebuilds it in a fixed kind order: text, time, counter, barcode, image,
// shift code. An item whose readItemJson fails is deleted, and selection reports are held back for
// the whole rebuild.
bool GraphicsView::jsonToScene(const QJsonObject &root)
{
    GraphicsScene *labelScene = this->labelScene();
    if (!labelScene)
        return true;
    const SystemClock::Pass pass; // the clock read once for all date items of the label
    labelScene->holdSelectionReports();
    labelScene->clear();

    // A missing key gives an empty array, so that kind adds nothing.
    auto arrayOf = [&root](const char *key) { return root.value(key).toArray(); };
    // Each array lists its items topmost first; they go into the scene bottommost first, so that items of equal z
    // keep the stacking order they were saved in (the later added one is drawn on top).
    QList<QGraphicsItem *> read;
    auto add = [&read](QGraphicsItem *item, bool ok) {
        if (ok)
            read.append(item);
        else
            delete item;
    };
    // For an array [A, B] with equal z, B is added first and A last, so A is drawn on top as when
    // it was saved.
    auto addRead = [&read, labelScene]() {
        for (int i = read.size() - 1; i >= 0; --i)
            labelScene->addItem(read.at(i));
        read.clear();
    };

    for (const QJsonValue &value : arrayOf(TextItemKey)) {
        auto *item = new GraphicsTextItem(nullptr);
        add(item, item->readItemJson(value.toObject()));
    }
    addRead();
    for (const QJsonValue &value : arrayOf(TimeItemKey)) {
        auto *item = new GraphicsTimeItem(nullptr);
        add(item, item->readItemJson(value.toObject()));
    }
    addRead();
    for (const QJsonValue &value : arrayOf(CntItemKey)) {
        auto *item = new GraphicsSerialNumberItem(nullptr, nullptr);
        const bool ok = item->readItemJson(value.toObject());
        if (ok) {
            // A counter ID of 0 is taken as counter 1.
            if (item->m_counterId == 0)
                item->m_counterId = 1;
            // The item takes the existing counter with its ID, or else a newly appended one.
            const bool matched = bindItemCounter(item);
            qCDebug(lcScene) << "match :" << matched;
            if (!matched) {
                Counter *counter = appendNewCounter(qint8(item->m_counterId));
                qCDebug(lcScene) << "counter add!";
                item->setCounter(counter);
            }
            // Binding alone keeps the number shown while reading; a counter already in use holds another one.
            item->refreshItemText();
            item->updatePrintHeadMask();
        }
        add(item, ok);
    }
    addRead();
    for (const QJsonValue &value : arrayOf(BarcodeItemKey)) {
        auto *item = new BarcodeItem(BarcodeItem::ForReading {});
        const bool ok = item->readItemJson(value.toObject());
        item->update();
        add(item, ok);
    }
    addRead();
    for (const QJsonValue &value : arrayOf(ImgItemKey)) {
        auto *item = new GraphicsImageItem(nullptr);
        add(item, item->readItemJson(value.toObject()));
    }
    addRead();
    for (const QJsonValue &value : arrayOf(ShiftItemKey)) {
        auto *item = new GraphicsShiftCodeItem(nullptr);
        add(item, item->readItemJson(value.toObject()));
    }
    addRead();
    labelScene->releaseSelectionReports();
    return true;
}

bool GraphicsView::bindItemCounter(GraphicsSerialNumberItem *item)
{
    if (!item)
        return false;
    // The ID is narrowed to one char, and findCounter receives that char's address.
    const char id = char(item->m_counterId);
    Counter *counter = findCounter(&id);
    if (!counter)
        return false;
    item->setCounter(counter);
    return true;
}

bool GraphicsView::saveSprFile(const QString &path)
{
    GraphicsScene *labelScene = this->labelScene();
    if (!labelScene)
        return false;
    if (labelScene->isExternReadRunning()) {
        qCDebug(lcScene) << "label save refused: the scene is still reading its external data";
        return false;
    }

    QJsonObject masterMode;
    QJsonObject sceneInfo;
    // The old file serves two uses: its MasterModeInfo and SceneInfo objects are carried into the
    // new file, and its bytes are compared with the new ones below.
    QByteArray previousText; // empty when there is no file to read
    {
        QFile previous(path);
        if (previous.exists() && previous.open(QIODevice::ReadOnly | QIODevice::Text))
            previousText = previous.read(MaxLabelFileSize + 1);
        // A file over the label limit is no label (loading refuses it): nothing is taken from it.
        if (previousText.size() <= MaxLabelFileSize) {
            // A missing, unreadable or malformed file gives an empty object, so nothing is carried
            // over.
            const QJsonObject old = QJsonDocument::fromJson(previousText).object();
            masterMode = old.value(MasterModeKey).toObject();
            sceneInfo = old.value(SceneInfoKey).toObject();
        }
    }

    QJsonObject root;
    if (!masterMode.isEmpty())
        root.insert(MasterModeKey, masterMode);
    if (!sceneInfo.isEmpty())
        root.insert(SceneInfoKey, sceneInfo);

    ExternDataManage &data = labelScene->m_datamanage;
    // With bound IDs and a nonzero mode, the list is written as F0, F1, …. Otherwise the label is
    // made wholly unbound: mode 0, every item's extern flag cleared, and the table emptied.
    if (!data.m_externItemIDs.isEmpty() && data.m_externMode != 0) {
        QJsonObject sequence;
        for (int i = 0; i < data.m_externItemIDs.size(); ++i)
            sequence.insert(QString("F%1").arg(i), data.m_externItemIDs.at(i));
        root.insert(ExternSequenceKey, sequence);
    } else {
        data.m_externMode = 0;
        const QList<QGraphicsItem *> all = labelScene->items();
        for (QGraphicsItem *item : all)
            item->setData(DataKeyIsExtern, false);
        data.clearTable();
        // No item is bound any more: a list left behind would refuse to bind them again.
        if (!data.m_externItemIDs.isEmpty()) {
            data.clearExternItemIDs();
            emit labelScene->externDataContainerSizeChanged();
        }
    }

    QJsonObject info;
    info.insert("ExternMode", data.m_externMode);
    if (data.m_externMode == 1) {
        info.insert("ExternFileName", data.m_fileName);
        info.insert("CurrentLine", data.m_currentLine);
        info.insert("StartLine", data.m_startLine);
        info.insert("EndLine", data.m_endLine);
        info.insert("JObCompleteType", data.m_jobCompleteType);
    } else if (data.m_externMode == 2) {
        // Copies the current rows into serialExternTable, which a later load in mode 2 takes back.
        serialExternTable = data.m_datalist;
        info.insert("SerialBufferSize", m_serialDataBufferSize);
    }
    root.insert(ExternInfoKey, info);

    // Items are added last; for an empty scene, root gets no item arrays.
    sceneToJson(root);

    // A label the reader refuses (a bound item can take a data file's cell of any size) would replace a good one.
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (bytes.size() > MaxLabelFileSize) {
        MyMessageBox::showMsg(tr("File %1 is too large to be a label (more than 16 MB).").arg(path), MessageSeconds);
        return false;
    }
    // The file holds this label already (a label's text is never empty): writing it again would only wear the flash.
    if (previousText == bytes)
        return true;

    // Written beside the old file and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        MyMessageBox::showMsg(tr("Cannot write file %1:\n%2.").arg(path, file.errorString()), MessageSeconds);
        return false;
    }
    QString error;
    if (!FileWrite::commit(file, bytes, &error)) {
        MyMessageBox::showMsg(tr("Cannot write file %1:\n%2.").arg(path, error), MessageSeconds);
        return false;
    }
    return true;
}

// Items are written topmost first, in descending stacking order, which jsonToScene reverses when
// adding. Time items with an empty format are left out. Returns false, writing no arrays, when
// there is no scene or it is empty.
bool GraphicsView::sceneToJson(QJsonObject &root)
{
    GraphicsScene *labelScene = this->labelScene();
    if (!labelScene)
        return false;
    const QList<QGraphicsItem *> all = labelScene->items(Qt::DescendingOrder);
    if (all.isEmpty())
        return false;

    QJsonArray texts, times, counters, barcodes, qrcodes, images, shifts;
    for (QGraphicsItem *item : all) {
        QJsonObject object;
        switch (item->type()) {
        case TextItemType:
            static_cast<GraphicsTextItem *>(item)->writeItemJson(object);
            texts.append(object);
            break;
        case TimeItemType: {
            auto *time = static_cast<GraphicsTimeItem *>(item);
            if (!time->timeFormat().isEmpty()) {
                time->writeItemJson(object);
                times.append(object);
            }
            break;
        }
        case SerialNumberItemType:
            static_cast<GraphicsSerialNumberItem *>(item)->writeItemJson(object);
            counters.append(object);
            break;
        case ShiftCodeItemType:
            static_cast<GraphicsShiftCodeItem *>(item)->writeItemJson(object);
            shifts.append(object);
            break;
        case BarcodeItemType:
            static_cast<BarcodeItem *>(item)->writeItemJson(object);
            barcodes.append(object);
            break;
        case ImageItemType:
            static_cast<GraphicsImageItem *>(item)->writeItemJson(object);
            images.append(object);
            break;
        default:
            break;
        }
    }

    // An empty kind gets no key; jsonToScene reads a missing key as an empty array.
    auto put = [&root](const char *key, const QJsonArray &array) {
        if (!array.isEmpty())
            root.insert(key, array);
    };
    put(TextItemKey, texts);
    put(TimeItemKey, times);
    put(CntItemKey, counters);
    put(BarcodeItemKey, barcodes);
    put(QrcodeItemKey, qrcodes);
    put(ImgItemKey, images);
    put(ShiftItemKey, shifts);
    return true;
}

// Writes the counter file for the label's counter IDs. An empty scene writes nothing and returns
// false without a message.
bool GraphicsView::saveSceneCounters(const QString &fileName)
{
    GraphicsScene *labelScene = this->labelScene();
    if (!labelScene)
        return false;
    if (labelScene->items().isEmpty())
        return false;
    if (!writeCounterFile(fileName, labelCounterIds())) {
        MyMessageBox::showMsg(tr("Cannot write the counter file %1.").arg(fileName), MessageSeconds);
        return false;
    }
    return true;
}

// Sorted and without duplicates: two items on counter 3 and one on counter 1 give {1, 3}. Each ID
// passes through qint8, as when jsonToScene appends a counter.
QVector<int> GraphicsView::labelCounterIds() const
{
    QVector<int> ids;
    if (const GraphicsScene *labelScene = this->labelScene()) {
        const QList<QGraphicsItem *> all = labelScene->items();
        for (const QGraphicsItem *item : all) {
            if (item->type() == SerialNumberItemType)
                ids.append(int(qint8(static_cast<const GraphicsSerialNumberItem *>(item)->m_counterId)));
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool GraphicsView::save()
{
    // A label never saved asks for a name first.
    if (m_isNewFile)
        return saveAs();
    return saveSprFile(m_fileName);
}

bool GraphicsView::saveAs()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save As"), m_fileName);
    // A cancelled dialog gives an empty name, and nothing is saved.
    if (fileName.isEmpty())
        return false;
    return saveSprFile(fileName);
}
