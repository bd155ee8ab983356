#ifndef GRAPHICSSCENE_H
#define GRAPHICSSCENE_H

#include "externdatamanage.h"

#include <QFuture>
#include <QGraphicsScene>
#include <QRect>

// The item kind passed between the label editor and the scene.
enum ItemType {
    Text = 0,
    Time = 1,
    SN = 2,
    Image = 3,
    Barcode = 4,
    Shiftcode = 7,
    NoItem = 8,
};

// The editing command applied to the selection.
enum ItemChangeStatus {
    MoveUp = 0,
    MoveDown = 1,
    MoveLeft = 2,
    MoveRight = 3,
    MakeBigger = 4,
    MakeSmaller = 5,
    TurnLeft = 6,
    TurnRight = 7,
};

// One label: the items on the 3000 x 1200 label area (four 300-unit bands, one per print head), numbered with
// the smallest free ID of their kind ("Text0", "SN1", ...), plus the label's external data table.
// The scene owns its items.
//
// curSelectItem reports the selected item and its kind (null and NoItem for an empty selection), and each item
// that deleteSelectedItems removes (null and that item's kind).
class GraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit GraphicsScene(QObject *parent = nullptr);
    ~GraphicsScene() override;

    void setLabelRect(const QRect &rect);
    QRect labelRect() const { return m_labelRect; }
    void fitSceneRectToItems();
    void deleteSelectedItems();
    void raiseSelectedItems();
    void lowerSelectedItems();
    void updateInnerDataBarcodes(bool keepPrevious);
    // Right edge of the printed items plus 20 (and the text growth reserve of date/time and serial-number items
    // at the right edge); items ending beyond 79999 do not count.
    int calcPrintWidth();
    QString uniqueItemID(const QString &prefix) const;

    // While a worker reads an external data file into m_datamanage, nothing else may load into or save this
    // scene: the table belongs to the worker. The scene waits for a running read before it goes away.
    bool isExternReadRunning() const { return m_externReadRunning; }
    void beginExternRead(const QFuture<void> &read);
    void endExternRead();

    // Puts the current line's cells into every bound item: after the line, the table or the columns they take
    // changed. Nothing while a read of the table runs.
    void loadExternLine();

    static ItemType kindOf(const QGraphicsItem *item);

    // While a label is read into the scene, selection changes (image items arrive selected) are reported once,
    // when reading ends, with the selection as it is then: a page that shows the selected item's panel does not
    // refill it for each item on the way.
    void holdSelectionReports();
    void releaseSelectionReports();

    ExternDataManage m_datamanage;
    bool m_isEditScene = false;

signals:
    void curSelectItem(QGraphicsItem *item, ItemType kind);
    void itemPositionChanged();
    void externDataContainerSizeChanged();
    void itemSelected(QGraphicsItem *item);

public slots:
    void addNewItem(ItemType kind);
    void changeSelectedItems(ItemChangeStatus status);
    void needExternDataSlot(QGraphicsItem *item, bool bind);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private slots:
    void selectionChangedSlot();

private:
    QRect m_labelRect;
    int m_printWidth = -1;
    bool m_externReadRunning = false;
    bool m_holdSelectionReports = false;
    bool m_selectionReportHeld = false;
    QFuture<void> m_externRead;
};

Q_DECLARE_METATYPE(ItemType)
Q_DECLARE_METATYPE(ItemChangeStatus)

#endif // GRAPHICSSCENE_H
