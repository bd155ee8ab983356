#ifndef GRAPHICSVIEW_H
#define GRAPHICSVIEW_H

#include "externdatamanage.h"

#include <QGraphicsView>
#include <QJsonObject>
#include <QTimer>
#include <QTransform>

class GraphicsScene;
class GraphicsSerialNumberItem;
class QtCornerBox;
class QtRuleBar;

// Shows a label scene with rulers, fixed zoom steps, the print-head band lines and the shading of inactive heads,
// and reads and writes the scene as a label file ("Spray/" + name + ".spr").
//
// pressedPos is emitted when a press is held 400 ms without a mouse move; it carries the global position of the
// last move before the press, plus (16, 16).
class GraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit GraphicsView(QWidget *parent = nullptr);
    ~GraphicsView() override;

    GraphicsScene *labelScene() const;

    // Display.
    void setPrintHeadMask(quint8 mask);
    quint8 printHeadMask() const { return m_printHeadMask; }
    void setRulersVisible(bool visible);
    bool rulersVisible() const { return m_rulersVisible; }
    void setRulersClipToScene(bool clip);
    void setRulerUnit(int unit);
    QtRuleBar *horizontalRuler() const { return m_horizontalRuler; }
    QtRuleBar *verticalRuler() const { return m_verticalRuler; }
    QtCornerBox *cornerBox() const { return m_cornerBox; }
    void restoreTransform();
    int zoomLevel() const { return m_zoomLevel; }
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void updateRulers();
    void setZoomPercent(int percent);
    void scaleUp();
    void scaleDown();
    void resetRulerGeometry();

    // A label file is JSON text of at most this size; a larger file is refused (no real label comes near it).
    static constexpr int MaxLabelFileSize = 16 * 1024 * 1024;

    // Label files. Both show their failures with MyMessageBox::showMsg and return false.
    // Loading reads a file-mode label's data file on the global thread pool behind the modal
    // "Loading external file..." dialog, unless the table is in the process-wide cache already.
    // The label's counters that are not settled take their values from its counter file (readCounterFile); a
    // settled counter keeps its values. restoreRun (start-up): the system counter and every counter the counter
    // file holds are restored from it as the run's (restoreRunCounters).
    bool loadSprFile(const QString &path, bool restoreRun = false);
    // Written atomically: a failed write leaves the previous file whole, and so does a label over the size
    // loadSprFile takes.
    bool saveSprFile(const QString &path);
    bool sceneToJson(QJsonObject &root);
    bool jsonToScene(const QJsonObject &root);
    // Writes the counter file of a new label for the counter IDs of its serial-number items. False when the scene
    // has no items, or when the file could not be written (then shown with MyMessageBox::showMsg, old file whole).
    bool saveSceneCounters(const QString &fileName);
    // The sorted, distinct counter IDs of the scene's serial-number items.
    QVector<int> labelCounterIds() const;
    bool bindItemCounter(GraphicsSerialNumberItem *item);
    bool save();
    bool saveAs();

    // Reads a data file into scene's external table on the global thread pool while the modal
    // "Loading external file..." dialog runs (the read cannot be stopped, so it has no Cancel), then shows what went
    // wrong or the column-count notice and caches a successful table under fileName. A failed read leaves the
    // table, its file name and line count as they were. The label load and the external data page both read so.
    static ReadExternalFileErrorCode readExternFile(GraphicsScene *scene, const QString &fileName);
    // The notice for a table of fewer or more columns than items bound to it; nothing when the counts match.
    static void showColumnCountMessage(int columns, int boundItems);

    int m_previewMode = 0;

signals:
    void pressedPos(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void loadExternDataInfo(const QJsonObject &info);

    int m_zoomLevel = 10;
    QtRuleBar *m_horizontalRuler;
    QtRuleBar *m_verticalRuler;
    QtCornerBox *m_cornerBox;
    bool m_rulersVisible = true;
    QTimer m_pressTimer;
    QPoint m_pressedPos;
    quint8 m_printHeadMask = 3;
    QString m_fileName;
    bool m_isNewFile = false;
    QTransform m_savedTransform;
};

#endif // GRAPHICSVIEW_H
