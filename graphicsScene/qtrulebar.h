#ifndef QTRULEBAR_H
#define QTRULEBAR_H

#include <QColor>
#include <QPoint>
#include <QWidget>

class GraphicsView;
class QPainter;

// A ruler along the top (direction 1) or the left side (direction 2) of a GraphicsView. The view sets the scene
// range it shows with setRange() after every zoom, resize and scroll; the ruler draws ticks and labels for it.
class QtRuleBar : public QWidget
{
    Q_OBJECT

public:
    enum Direction { Horizontal = 1, Vertical = 2 };

    QtRuleBar(int direction, GraphicsView *view, QWidget *parent);

    void setRange(double lower, double upper, double maxSize);
    void setCursorPos(const QPoint &pos);
    void setUnit(int unit);
    int unit() const { return m_unit; }
    void setClipToScene(bool clip) { m_clipToScene = clip; }
    bool clipToScene() const { return m_clipToScene; }
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    double maxSize() const { return m_maxSize; }

    // Text of the label at a scene value in the current unit: 0 scene units ("2k" for whole thousands from 2000),
    // 1 value / 300, 2 value / 23.6.
    QString labelText(double value) const;

    void drawTicks(QPainter &painter);
    void drawCursor(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_unit = 0;
    int m_direction;
    QPoint m_cursorPos;
    QColor m_background = QColor(255, 255, 255);
    GraphicsView *m_view;
    double m_lower = 0;
    double m_upper = 0;
    double m_maxSize = 0;
    bool m_clipToScene = false;
};

#endif // QTRULEBAR_H
