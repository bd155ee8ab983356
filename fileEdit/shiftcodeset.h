#ifndef SHIFTCODESET_H
#define SHIFTCODESET_H

#include <QWidget>

namespace Ui {
class ShiftCodeSet;
}

class QGraphicsItem;
class QModelIndex;
class QStandardItemModel;
class QTime;

// The Advanced panel of a shift-code item: its shifts as a Code / Time table with Add, Delete and Refresh, and
// the code and start time of the row last clicked. The fields write into the item's shift table at once; the
// table and the item's shown code follow at the next refresh (Add, Delete, Refresh or setItem).
class ShiftCodeSet : public QWidget
{
    Q_OBJECT

public:
    explicit ShiftCodeSet(QGraphicsItem *item, QWidget *parent = nullptr);
    ~ShiftCodeSet() override;

    // A null item is forgotten without touching the form; an item of another kind leaves the panel without one.
    void setItem(QGraphicsItem *item);
    void refreshTable();

private slots:
    void on_addToolButton_clicked();
    void on_deleteToolButton_clicked();
    void on_refreshToolButton_clicked();

private:
    bool hasCurrentRow() const;
    void showClickedShift(const QModelIndex &index);
    void writeCode(const QString &code);
    void writeStartTime(const QTime &time);

    Ui::ShiftCodeSet *ui;
    QGraphicsItem *m_item = nullptr;
    QStandardItemModel *m_model;
    bool m_showingShift = false;
    int m_shownRow = -1; // the shift the fields show and write, or -1 before a click and after a refresh
};

#endif // SHIFTCODESET_H
