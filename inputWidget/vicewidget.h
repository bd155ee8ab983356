#ifndef VICEWIDGET_H
#define VICEWIDGET_H

#include <QList>
#include <QRect>
#include <QWidget>

class MyViceToolButton;

// The row of long-press alternates of one key: one 61-pixel cell per alternate (narrower where the row would not
// fit the room it is given), the current one highlighted.
// Only the horizontal position selects; the current cell is kept between long presses.
class ViceWidget : public QWidget
{
    Q_OBJECT

public:
    ViceWidget(MyViceToolButton *owner, QWidget *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    // Cell rectangles of the last paint.
    QList<QRect> cellRects() const { return m_cellRects; }

    // Sizes the popup for its owner's alternates: n × 62 + 12 by 68, or narrower cells to fit maxWidth.
    void updateSize(int maxWidth = QWIDGETSIZE_MAX);
    // Highlights the cell under a global position (x only).
    void selectAt(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_currentIndex = 0;
    QList<QRect> m_cellRects;
    MyViceToolButton *m_owner;
    static constexpr int CellWidth = 60;
    int m_cellWidth = CellWidth;
    int m_cellHeight = 50;
};

#endif // VICEWIDGET_H
