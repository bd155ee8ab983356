#include "graphicsscene.h"

#include "barcodeitem.h"
#include "graphicsimageitem.h"
#include "graphicsserialnumberitem.h"
#include "graphicsshiftcodeitem.h"
#include "graphicstextitem.h"
#include "graphicstimeitem.h"
#include "itemtypes.h"
#include "labelbounds.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

const int MoveStep = 2;
const int PrintWidthLimit = 79999;
const int PrintWidthMargin = 20;

bool isTextKind(int type)
{
    return type == TextItemType || type == TimeItemType || type == SerialNumberItemType || type == ShiftCodeItemType;
}

// Qt's position index takes each moved or removed item out on its own, at a cost that grows with the items already
// taken out (a pad step on 10,000 selected items took 1.7 s). A large selection is moved or removed with the index set
// aside; the index is built again once, after, and lists the items in stacking order again (which label files are
// written in: without an index Qt lists them in no such order).
class IndexSetAside
{
public:
    // Below this many items the index's own way costs less than building it again.
    static constexpr int LargeSelection = 100;

    IndexSetAside(QGraphicsScene *scene, int items)
        : m_scene(items >= LargeSelection && scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex ? scene : nullptr)
    {
        if (m_scene)
            m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    }
    ~IndexSetAside()
    {
        if (m_scene)
            m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    }
    IndexSetAside(const IndexSetAside &) = delete;
    IndexSetAside &operator=(const IndexSetAside &) = delete;

private:
    QGraphicsScene *const m_scene;
};

// The items' truncated z values, counted, so that whether one item alone is at the top or the bottom is known
// without a pass over all items for each item of the selection.
class ZCounts
{
public:
    explicit ZCounts(const QList<QGraphicsItem *> &all)
        : m_size(all.size())
    {
        for (QGraphicsItem *item : all)
            ++m_counts[int(item->zValue())];
    }

    // True for fewer than two items.
    bool isOnlyHighest(int z) const { return m_size < 2 || (m_counts.lastKey() == z && m_counts.last() == 1); }
    bool isOnlyLowest(int z) const { return m_size < 2 || (m_counts.firstKey() == z && m_counts.first() == 1); }

    void move(int from, int to)
    {
        if (--m_counts[from] == 0)
            m_counts.remove(from);
        ++m_counts[to];
    }

private:
    int m_size;
    QMap<int, int> m_counts;
};

// Whole degrees of rotation plus step; a turn past a full turn either way goes on from 0 (361 is 1), so that the
// editor's Rotate field (-360 to 360) can show it.
int turnedOnce(qreal rotation, int step)
{
    // A label file may hold any int: such a turn is first brought within a full turn.
    const int whole = qAbs(rotation) > 360 ? int(std::fmod(rotation, 360.0)) : int(rotation);
    const int turned = whole + step;
    return qAbs(turned) > 360 ? turned % 360 : turned;
}

} // namespace

GraphicsScene::GraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // The signals' argument types, for queued connections and signal spies.
    qRegisterMetaType<QGraphicsItem *>();
    qRegisterMetaType<ItemType>();
    qRegisterMetaType<ItemChangeStatus>();
    connect(this, &QGraphicsScene::selectionChanged, this, &GraphicsScene::selectionChangedSlot);
}

GraphicsScene::~GraphicsScene()
{
    m_externRead.waitForFinished();
    // Items go before the external table; no selection reports while the scene is being torn down.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &GraphicsScene::selectionChangedSlot);
    clear();
}

void GraphicsScene::beginExternRead(const QFuture<void> &read)
{
    m_externRead = read;
    m_externReadRunning = true;
}

void GraphicsScene::endExternRead()
{
    m_externRead.waitForFinished();
    m_externRead = QFuture<void>();
    m_externReadRunning = false;
}

ItemType GraphicsScene::kindOf(const QGraphicsItem *item)
{
    if (!item)
        return NoItem;
    switch (item->type()) {
    case TextItemType:
        return Text;
    case TimeItemType:
        return Time;
    case SerialNumberItemType:
        return SN;
    case BarcodeItemType:
        return Barcode;
    case ImageItemType:
        return Image;
    case ShiftCodeItemType:
        return Shiftcode;
    default:
        return NoItem;
    }
}

void GraphicsScene::setLabelRect(const QRect &rect)
{
    m_labelRect = rect;
    setSceneRect(rect.x(), rect.y(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1);
}

void GraphicsScene::fitSceneRectToItems()
{
    const QRectF bounds = itemsBoundingRect();
    if (items().isEmpty())
        setSceneRect(0, 0, 0, 0);
    else
        setSceneRect(0, 0, LabelBounds::truncated(bounds.right()), LabelBounds::truncated(bounds.bottom()));
    setBackgroundBrush(QColor(220, 220, 220));
}

QString GraphicsScene::uniqueItemID(const QString &prefix) const
{
    // A set: each number tried is looked up, and a label of 20,000 texts tries as many (a list took 2 s an item).
    QSet<QString> used;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        const QVariant id = item->data(DataKeyItemID);
        if (id.isValid() && id.toString().contains(prefix))
            used.insert(id.toString());
    }
    for (int i = 0;; ++i) {
        const QString candidate = prefix + QString::number(i);
        if (!used.contains(candidate))
            return candidate;
    }
}

void GraphicsScene::addNewItem(ItemType kind)
{
    int x = 0;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all)
        x = qMax(x, int(item->sceneBoundingRect().right()));

    QGraphicsItem *item = nullptr;
    QString prefix;
    switch (kind) {
    case Text:
        item = new GraphicsTextItem(nullptr);
        prefix = "Text";
        break;
    case Time:
        item = new GraphicsTimeItem(nullptr);
        prefix = "Time";
        break;
    case SN:
        item = new GraphicsSerialNumberItem(nullptr, nullptr);
        prefix = "SN";
        break;
    case Barcode:
        item = new BarcodeItem();
        prefix = "Barcode";
        break;
    case Shiftcode:
        item = new GraphicsShiftCodeItem(nullptr);
        prefix = "Shiftcode";
        break;
    case Image:
        item = new GraphicsImageItem(nullptr);
        break;
    default:
        break;
    }

    if (item) {
        if (!prefix.isEmpty()) {
            item->setData(DataKeyItemID, uniqueItemID(prefix));
            item->setData(DataKeyIsExtern, false);
        }
        item->setPos(x, 0);
        addItem(item);
        clearSelection();
        item->setSelected(true);
        if (!views().isEmpty())
            views().first()->centerOn(sceneRect().right(), 0);
    }
    fitSceneRectToItems();
}

void GraphicsScene::deleteSelectedItems()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    bool unbound = false;
    // Each removal changes the selection: it is reported once, when all are gone, and the panels are not pointed
    // at each next item that goes as well.
    holdSelectionReports();
    {
        IndexSetAside aside(this, selected.size());
        for (QGraphicsItem *item : selected) {
            if (item->data(DataKeyIsExtern).toBool()) {
                m_datamanage.unbindItem(item);
                unbound = true;
                emit externDataContainerSizeChanged();
            }
            const ItemType kind = kindOf(item);
            if (kind != NoItem)
                emit curSelectItem(nullptr, kind);
            removeItem(item);
            delete item;
        }
    }
    releaseSelectionReports();
    // The bound items after a deleted one each take the column before.
    if (unbound)
        loadExternLine();
    fitSceneRectToItems();
}

void GraphicsScene::changeSelectedItems(ItemChangeStatus status)
{
    const QList<QGraphicsItem *> selected = selectedItems();
    IndexSetAside aside(this, selected.size());
    for (QGraphicsItem *item : selected) {
        switch (status) {
        case MoveUp:
            item->setY(item->y() - MoveStep);
            break;
        case MoveDown:
            item->setY(item->y() + MoveStep);
            break;
        case MoveLeft:
            item->setX(item->x() - MoveStep);
            break;
        case MoveRight:
            item->setX(item->x() + MoveStep);
            break;
        case MakeBigger:
        case MakeSmaller: {
            const int type = item->type();
            if (type == TextItemType || type == TimeItemType || type == SerialNumberItemType) {
                auto *text = static_cast<GraphicsTextAbstract *>(item);
                if (status == MakeBigger)
                    text->increaseFontSize();
                else
                    text->decreaseFontSize();
            } else if (type == BarcodeItemType) {
                auto *barcode = static_cast<BarcodeItem *>(item);
                if (status == MakeBigger)
                    barcode->increaseScale();
                else
                    barcode->decreaseScale();
            }
            break;
        }
        case TurnLeft:
            item->setRotation(turnedOnce(item->rotation(), -1));
            break;
        case TurnRight:
            item->setRotation(turnedOnce(item->rotation(), 1));
            break;
        }
    }
}

void GraphicsScene::raiseSelectedItems()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    ZCounts counts(items());
    for (QGraphicsItem *item : selected) {
        const int z = int(item->zValue());
        if (counts.isOnlyHighest(z))
            return;
        item->setZValue(item->zValue() + 1);
        counts.move(z, int(item->zValue()));
    }
}

void GraphicsScene::lowerSelectedItems()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    ZCounts counts(items());
    for (QGraphicsItem *item : selected) {
        const int z = int(item->zValue());
        if (counts.isOnlyLowest(z))
            return;
        item->setZValue(item->zValue() - 1);
        counts.move(z, int(item->zValue()));
    }
}

void GraphicsScene::updateInnerDataBarcodes(bool keepPrevious)
{
    const QList<QGraphicsItem *> all = items();
    // The texts of the items under each ID, joined in the scene's item order and cut past zint's limit; made once,
    // when a barcode takes its content from other items. A long text named by many barcodes is copied once a pass,
    // and no barcode keeps a content in room made for the whole text (1,000 barcodes of a 1 MB text held 2 GB).
    QHash<QString, QString> textById;
    bool textsListed = false;
    // Past zint's limit a content is refused the same way whatever its length: a text cut there grows no further (a
    // long text named many times in a list made hundreds of MB on every refresh).
    const auto cutPastZintLimit = [](QString &text) {
        if (text.size() <= Zint::QZint::MaxDataLength)
            return false;
        text.truncate(Zint::QZint::MaxDataLength + 1);
        return true;
    };
    for (QGraphicsItem *item : all) {
        if (item->type() != BarcodeItemType)
            continue;
        auto *barcode = static_cast<BarcodeItem *>(item);
        if (!barcode->m_isInnerData)
            continue;
        if (!textsListed) {
            textsListed = true;
            for (QGraphicsItem *source : all) {
                if (!isTextKind(source->type()))
                    continue;
                QString &text = textById[source->data(DataKeyItemID).toString()];
                if (text.size() > Zint::QZint::MaxDataLength)
                    continue;
                text += static_cast<GraphicsTextAbstract *>(source)->toPlainText();
                if (cutPastZintLimit(text))
                    text.squeeze();
            }
        }
        QString content;
        for (const QString &id : qAsConst(barcode->m_innerDataItemIDs)) {
            // An empty ID names no item (an item a label file gave no ID has one too).
            if (id.isEmpty())
                continue;
            const auto text = textById.constFind(id);
            if (text == textById.constEnd())
                continue;
            content += text.value();
            if (cutPastZintLimit(content))
                break;
        }
        if (keepPrevious)
            barcode->keepPreviousContent();
        // The print controller calls this every second: an unchanged content is not encoded again, only the
        // band mask that a render would recompute is brought up to date.
        if (!content.isEmpty() && content == barcode->displayText())
            barcode->updatePrintHeadMask();
        else
            barcode->setBarContent(content);
        barcode->update();
    }
}

int GraphicsScene::calcPrintWidth()
{
    const QList<QGraphicsItem *> all = items();
    int w = 0;
    for (QGraphicsItem *item : all) {
        const int r = LabelBounds::truncated(item->sceneBoundingRect().right());
        if (r > w && r <= PrintWidthLimit)
            w = r;
    }
    // Reserves add up beyond what a width can be only for texts no printer prints: the width stops at the int limit.
    const int widest = std::numeric_limits<int>::max() - PrintWidthMargin;
    for (QGraphicsItem *item : all) {
        const int r = LabelBounds::truncated(item->sceneBoundingRect().right());
        const int type = item->type();
        if (r == w && (type == TimeItemType || type == SerialNumberItemType))
            w = int(qMin<qint64>(qint64(w) + static_cast<GraphicsTextAbstract *>(item)->textGrowthReserve(), widest));
    }
    const int width = w + PrintWidthMargin;
    if (width != m_printWidth) {
        m_printWidth = width;
        setSceneRect(0, 0, width, LabelBounds::truncated(itemsBoundingRect().bottom()));
    }
    return width;
}

void GraphicsScene::needExternDataSlot(QGraphicsItem *item, bool bind)
{
    if (!item)
        return;
    const QString id = item->data(DataKeyItemID).toString();
    const bool bound = m_datamanage.externItemIDs().contains(id, Qt::CaseSensitive);
    if (bind && !bound) {
        m_datamanage.bindItem(item);
        loadExternLine();
        emit externDataContainerSizeChanged();
    } else if (!bind && bound) {
        m_datamanage.unbindItem(item);
        loadExternLine();
        emit externDataContainerSizeChanged();
    }
}

void GraphicsScene::loadExternLine()
{
    // The table belongs to a running read.
    if (m_externReadRunning)
        return;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->data(DataKeyIsExtern).toBool())
            m_datamanage.loadCurrentLine(item);
    }
}

void GraphicsScene::holdSelectionReports()
{
    m_holdSelectionReports = true;
}

void GraphicsScene::releaseSelectionReports()
{
    m_holdSelectionReports = false;
    if (m_selectionReportHeld) {
        m_selectionReportHeld = false;
        selectionChangedSlot();
    }
}

void GraphicsScene::selectionChangedSlot()
{
    if (m_holdSelectionReports) {
        m_selectionReportHeld = true;
        return;
    }
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty()) {
        emit curSelectItem(nullptr, NoItem);
        return;
    }
    QGraphicsItem *item = selected.first();
    const ItemType kind = kindOf(item);
    if (kind != NoItem)
        emit curSelectItem(item, kind);
}

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void GraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (!selected.isEmpty()) {
        for (QGraphicsItem *item : selected) {
            auto centre = [item]() { return item->mapToScene(item->boundingRect().center()); };
            // A turned or stretched item does not extend right and down from its position, and its size on the
            // label is not the one of its bounding rectangle: once its position has been stepped back, its drawn
            // edge is put on the label's edge (a corner of an item turned by an odd angle stayed outside).
            const bool shaped = item->sceneTransform().type() > QTransform::TxTranslate;
            if (centre().x() < 0) {
                item->setX(0);
                if (shaped)
                    item->moveBy(-item->sceneBoundingRect().left(), 0);
            }
            if (centre().y() < 0) {
                item->setY(0);
                if (shaped)
                    item->moveBy(0, -item->sceneBoundingRect().top());
            }
            if (centre().y() > LabelHeight) {
                item->setY(LabelHeight - item->boundingRect().height());
                if (shaped)
                    item->moveBy(0, LabelHeight - item->sceneBoundingRect().bottom());
            }
        }
        emit itemPositionChanged();
        if (m_isEditScene)
            fitSceneRectToItems();
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

void GraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    painter->fillRect(sceneRect(), Qt::white);
}
