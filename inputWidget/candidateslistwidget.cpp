/*
 * Shows a list of candidate strings one page at a time, in a row right of the "<" and ">" buttons.
 * setCandidatesList resets the paging state and asks for a repaint. paintEvent then draws from
 * m_firstIndex on while candidates fit, records their rectangles and the last index drawn, and
 * enables ">" if more remain. onNextPage and onLastPage move m_firstIndex and repaint, and
 * m_pageStarts remembers where each visited page began so that going back returns to the same
 * split.
 */
#include "candidateslistwidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

CandidatesListWidget::CandidatesListWidget(QWidget *parent)
    : QWidget(parent)
    , m_previousButton(new QPushButton(QStringLiteral("<"), this))
    , m_nextButton(new QPushButton(QStringLiteral(">"), this))
{
    setAttribute(Qt::WA_StyledBackground);
    for (QPushButton *button : { m_previousButton, m_nextButton }) {
        button->setMinimumSize(50, 40);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Both start disabled: paintEvent enables ">" once it finds candidates left over, and
        // onNextPage enables "<".
        button->setEnabled(false);
    }
    connect(m_previousButton, &QPushButton::clicked, this, &CandidatesListWidget::onLastPage);
    connect(m_nextButton, &QPushButton::clicked, this, &CandidatesListWidget::onNextPage);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 3, 9, 3);
    layout->setSpacing(5);
    layout->addWidget(m_previousButton);
    layout->addWidget(m_nextButton);
    layout->addItem(new QSpacerItem(80, 40, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setFont(QFont(QStringLiteral("Arial"), 20));
    setStyleSheet(QStringLiteral("QPushButton{color:rgb(121,193,59);background-color:rgb(56,53,51);border:none;"
                                 "border-radius:5px;}"
                                 "QPushButton:hover:pressed{color:rgb(255,255,255);"
                                 "background-color:rgb(45,125,154);}"
                                 "QPushButton:disabled{color:rgb(120,120,120);background-color:rgb(20,20,20);}"));
}

void CandidatesListWidget::setCandidatesList(const QStringList &texts)
{
    m_candidates = texts;
    m_pageIndex = 0;
    m_firstIndex = 0;
    m_lastIndex = 0;
    m_candidateRects.clear();
    // Only the first page's start is known before painting; later starts are added as ">" reaches
    // them.
    m_pageStarts = { 0 };
    update();
}

void CandidatesListWidget::clear()
{
    setCandidatesList(QStringList());
}

void CandidatesListWidget::onNextPage()
{
    if (m_lastIndex >= m_candidates.size() - 1)
        return;
    m_previousButton->setEnabled(true);
    m_firstIndex = m_lastIndex + 1;
    ++m_pageIndex;
    // A page seen before keeps its recorded start, so a later visit gives the same split.
    if (m_pageStarts.size() <= m_pageIndex)
        m_pageStarts << m_firstIndex;
    update();
}

void CandidatesListWidget::onLastPage()
{
    if (m_pageIndex == 0)
        return;
    --m_pageIndex;
    m_firstIndex = m_pageStarts.at(m_pageIndex);
    if (m_pageIndex == 0)
        m_previousButton->setEnabled(false);
    update();
}

void CandidatesListWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), 17));
    m_candidateRects.clear();

    // The page holds as many candidates as fit right of ">".
    const QRect next = m_nextButton->geometry();
    // Candidates begin 20 pixels right of ">" and share its height, and each is drawn centred
    // vertically in that band.
    QRect textRect(QPoint(next.right() + 20, next.top()), QPoint(width(), next.bottom()));
    if (m_firstIndex >= m_candidates.size()) {
        m_nextButton->setEnabled(false);
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = m_firstIndex;; ++i) {
        painter.setPen(i == m_firstIndex ? QColor(Qt::white) : QColor(121, 193, 59));
        const QRect bounds = painter.boundingRect(textRect, flags, m_candidates.at(i));
        // A candidate needs 30 pixels free past its right edge: in an 800-pixel widget, one ending
        // at x = 775 fails, since 799 < 805.
        if (width() - 1 < bounds.right() + 30) {
            // This candidate starts the next page; one that fits on no page is passed over by ">".
            if (i == m_firstIndex)
                m_lastIndex = i;
            m_nextButton->setEnabled(true);
            return;
        }
        painter.drawText(textRect, flags, m_candidates.at(i));
        m_candidateRects << bounds;
        m_lastIndex = i;
        // Candidates are spaced 30 pixels apart, the same margin the fit test above demands.
        textRect.translate(bounds.width() + 30, 0);
        if (i + 1 >= m_candidates.size()) {
            m_nextButton->setEnabled(false);
            return;
        }
    }
}

void CandidatesListWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->localPos().toPoint();
    for (int i = 0; i < m_candidateRects.size(); ++i) {
        // Index i counts from the page's first candidate, so the signal carries the position in
        // the whole list; the rectangles are those of the last paint.
        if (m_candidateRects.at(i).contains(pos))
            emit chooseText(m_firstIndex + i);
    }
}
