#ifndef TEXTSETWIDGET_H
#define TEXTSETWIDGET_H

#include <QWidget>

namespace Ui {
class TextSetWidget;
}

class QGraphicsItem;

// The Advanced panel of a fixed-text item: its text, written into the item at every keystroke, and its binding to
// the external data table. Every refresh reports the item's binding through needExternData, which the editor
// connects to GraphicsScene::needExternDataSlot (a repeated report changes nothing there).
class TextSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TextSetWidget(QGraphicsItem *item, QWidget *parent = nullptr);
    ~TextSetWidget() override;

    // A null item is forgotten without touching the form; an item of another kind leaves the panel without one.
    void setItem(QGraphicsItem *item);
    void refreshFromItem();

signals:
    void needExternData(QGraphicsItem *item, bool on);

private slots:
    void on_textEdit_textChanged();
    void on_externDataCheckBox_stateChanged(int state);

private:
    Ui::TextSetWidget *ui;
    QGraphicsItem *m_item = nullptr;
};

#endif // TEXTSETWIDGET_H
