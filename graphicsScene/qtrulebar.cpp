/*
 * Draws a ruler for the scene span the view last set. paintEvent fills the background, clipped to
 * the scene when asked, and draws the base line, then drawTicks and drawCursor. drawTicks picks a
 * major spacing from a fixed table so that labels do not crowd. It then draws finer tick levels,
 * each shorter than the next coarser one, and labels some major ticks through labelText in the
 * chosen unit.
 */
#include "qtrulebar.h"

#include "graphicsview.h"

#include <QPainter>
#include <cmath>

namespace {

// Candidate major tick spacings in scene units, tried smallest first.
const int MajorSpacings[]
    = { 1, 2, 5, 10, 50, 100, 300, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 120000, 150000 };
// Divisor of the tick spacing for levels 0 (major ticks) to 4 (finest).
const int LevelDivisors[] = { 1, 5, 10, 50, 100 };

// Rounds halves upward for negative values too: -2.5 gives -2.
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace

QtRuleBar::QtRuleBar(int direction, GraphicsView *view, QWidget *parent)
    : QWidget(parent)
    , m_direction(direction)
    , m_view(view)
{
    // drawTicks spaces its labels by the height of this 10-pixel font.
    QFont f = font();
    f.setWeight(QFont::Normal);
    f.setPixelSize(10);
    setFont(f);
}

// Stores the range without repainting, unlike setCursorPos.
void QtRuleBar::setRange(double lower, double upper, double maxSize)
{
    m_lower = lower;
    m_upper = upper;
    m_maxSize = maxSize;
}

void QtRuleBar::setCursorPos(const QPoint &pos)
{
    m_cursorPos = pos;
    update();
}

void QtRuleBar::setUnit(int unit)
{
    m_unit = unit;
}

QString QtRuleBar::labelText(double value) const
{
    if (m_unit == 1)
        return QString::asprintf("%.1f", value / 300.0);
    if (m_unit == 2)
        return QString::asprintf("%.1f", value / 23.6);
    // Any unit other than 1 and 2 prints the value truncated toward zero: 3000 gives "3k", but
    // 1000 gives "1000".
    const int m = int(value);
    if (std::abs(m) >= 2000 && m % 1000 == 0)
        return QString::asprintf("%dk", m / 1000);
    return QString::asprintf("%d", m);
}

void QtRuleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = rect();
    if (m_clipToScene && m_view) {
        // The scene's span along the ruler, across the ruler's whole thickness: the scene usually lies below
        // and right of the rulers, so its full rectangle would leave the ruler bare.
        const QRect scene = m_view->mapFromScene(QRectF(m_view->sceneRect().toRect())).boundingRect();
        if (m_direction == Horizontal)
            area = QRect(scene.left(), 0, scene.width(), height());
        else
            area = QRect(0, scene.top(), width(), scene.height());
    }
    painter.fillRect(area, m_background);

    painter.setPen(QPen());
    if (m_direction == Horizontal)
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    else
        painter.drawLine(area.topRight(), area.bottomRight());

    drawTicks(painter);
    drawCursor(painter);
}

void QtRuleBar::drawTicks(QPainter &painter)
{
    // An empty range would divide by zero in ppu below.
    if (m_upper == m_lower)
        return;
    const bool horizontal = m_direction == Horizontal;
    const int thickness = horizontal ? height() : width();
    const int length = horizontal ? width() : height();
    // Pixels per scene unit. It is negative when lower exceeds upper, so spacings use its
    // magnitude.
    const double ppu = length / (m_upper - m_lower);
    const double absPpu = std::fabs(ppu);
    const int fh = fontMetrics().height();

    const QString maxText = QString::asprintf("%d", int(std::ceil(m_maxSize)));
    // The minimum major spacing grows with the digits of maxSize. For example, maxSize 3000 and
    // font height 12 give 2*4*12+2 = 98 pixels.
    const int minSpacing = 2 * maxText.size() * fh + 2;
    int spacing = 0;
    // The first spacing wider than that wins; at 0.5 pixels per unit it is 300, giving 150 pixels.
    for (int s : MajorSpacings) {
        if (s * absPpu > minSpacing) {
            spacing = s;
            break;
        }
    }
    // When even the largest spacing stays too narrow, no ticks are drawn.
    if (spacing == 0)
        return;

    const double first = std::min(m_lower, m_upper);
    const double last = std::max(m_lower, m_upper);
    const double majorPixels = spacing * absPpu;
    int previousLength = 0;
    // The finest level goes first, so each coarser level's ticks can be forced at least one pixel
    // longer than the last drawn.
    for (int level = 4; level >= 0; --level) {
        double step = double(spacing) / LevelDivisors[level];
        // A spacing of 2 divided by 5 would give 0.4; level 1 steps by whole units instead.
        if (spacing == 2 && level == 1)
            step = 1;
        // A level whose ticks would lie 5 pixels apart or closer is skipped.
        if (step * absPpu <= 5)
            continue;
        // For example, a thickness of 20 gives level 4 ticks of 3 pixels and level 0 ticks of 19.
        int tickLength = thickness / (level + 1) - 1;
        if (tickLength < previousLength + 1)
            tickLength = previousLength + 1;
        previousLength = tickLength;

        // The indices round the range outward, so ticks at both ends are drawn even when partly
        // outside.
        const long long startIndex = (long long)std::floor(first / step);
        const long long endIndex = (long long)std::ceil(last / step);
        int number = 0;
        for (long long i = startIndex; i <= endIndex; ++i) {
            const double value = i * step;
            const int pos = roundHalfUp((value - m_lower) * ppu + 1e-12);
            if (horizontal)
                painter.drawLine(pos, thickness - tickLength, pos, thickness - 1);
            else
                painter.drawLine(thickness - tickLength, pos, thickness - 1, pos);

            if (level != 0)
                continue;
            ++number;
            bool labelled;
            // All major ticks get labels beyond 6 font heights of spacing, every second beyond 3,
            // otherwise every fourth; the tick at scene 0 always gets one.
            if (majorPixels > 6 * fh)
                labelled = true;
            else if (majorPixels > 3 * fh)
                labelled = (number % 2 == 1) || i == 0;
            else
                labelled = (number % 4 == 1) || i == 0;
            if (!labelled)
                continue;

            const QString text = labelText(value);
            const int textWidth = fontMetrics().horizontalAdvance(text);
            if (horizontal) {
                painter.drawText(QRect(pos + 2, 0, textWidth, 16), Qt::AlignLeft | Qt::AlignTop, text);
            } else {
                painter.save();
                // The label is rotated a quarter turn about a point half its width past the tick,
                // so the text runs down from just after the tick.
                painter.translate(4, pos + textWidth / 2 + 2);
                painter.rotate(90);
                painter.drawText(QRect(-textWidth / 2, -8, textWidth, 16), Qt::AlignRight, text);
                painter.restore();
            }
        }
    }
}

void QtRuleBar::drawCursor(QPainter &painter)
{
    // The cursor line crosses the ruler at the mouse's x on the horizontal ruler and its y on the
    // vertical one.
    const int d = height();
    if (m_direction == Horizontal)
        painter.drawLine(m_cursorPos.x(), 0, m_cursorPos.x(), d);
    else
        painter.drawLine(0, m_cursorPos.y(), d, m_cursorPos.y());
}
