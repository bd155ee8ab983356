#ifndef MYTABLEVIEW_H
#define MYTABLEVIEW_H

#include <QTableView>

// A table view that reports, before each change of its current index, whether the new one is valid.
class MyTableView : public QTableView
{
    Q_OBJECT

public:
    explicit MyTableView(QWidget *parent = nullptr);

signals:
    void indexIsVaild(bool valid);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
};

#endif // MYTABLEVIEW_H
