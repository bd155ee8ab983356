#ifndef CANDIDATESLISTWIDGET_H
#define CANDIDATESLISTWIDGET_H

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPushButton;

// The candidate bar of the keyboard panel: the candidates of the current input method in one row, paged with
// "<" and ">". How many candidates a page holds is decided while painting; a press on a painted candidate emits
// chooseText with its index in the whole list.
class CandidatesListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CandidatesListWidget(QWidget *parent = nullptr);

    QStringList candidates() const { return m_candidates; }
    // Rectangles of the candidates painted on the current page, in painting order.
    QList<QRect> candidateRects() const { return m_candidateRects; }
    int pageIndex() const { return m_pageIndex; }
    int firstIndex() const { return m_firstIndex; }
    int lastIndex() const { return m_lastIndex; }
    QPushButton *previousButton() const { return m_previousButton; }
    QPushButton *nextButton() const { return m_nextButton; }

signals:
    void chooseText(int id);

public slots:
    // A new list, shown from its first page.
    void setCandidatesList(const QStringList &texts);
    void onNextPage();
    void onLastPage();
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList m_candidates;
    QList<QRect> m_candidateRects;
    QList<int> m_pageStarts;
    QPushButton *m_previousButton;
    QPushButton *m_nextButton;
    int m_pageIndex = 0;
    int m_firstIndex = 0;
    int m_lastIndex = 0;
};

#endif // CANDIDATESLISTWIDGET_H
