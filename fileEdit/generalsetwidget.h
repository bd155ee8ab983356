#ifndef GENERALSETWIDGET_H
#define GENERALSETWIDGET_H

#include <QWidget>

namespace Ui {
class GeneralSetWidget;
}

class GraphicsTextAbstract;
class QGraphicsItem;

// The General tab of the label editor: position and rotation of any item and, for the text-like items, font
// family, pixel size, letter spacing, bold, italic and underline, plus the stretch of plain text items. Every
// field writes into the item at once; a refresh fills the fields without silencing them, so shown (truncated or
// clamped) values go back into the item. The panel keeps its item when given a null one; the editor calls
// clearItem before the scene deletes it.
class GeneralSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GeneralSetWidget(QWidget *parent = nullptr);
    ~GeneralSetWidget() override;

    // A null item changes nothing; any other becomes the panel's item and is read into the fields.
    void setItem(QGraphicsItem *item);
    void refreshFromItem();
    // Forgets the item, leaving the fields as they are.
    void clearItem();
    QGraphicsItem *item() const { return m_item; }

private slots:
    void on_itemX_valueChanged(int value);
    void on_itemY_valueChanged(int value);
    void on_ItemRotation_valueChanged(int value);
    void on_fontSizeSpinBox_valueChanged(int value);
    void on_textSpaceSpinBox_valueChanged(int value);
    void on_boldBtn_clicked();
    void on_ItalicBtn_clicked();
    void on_underLineBtn_clicked();
    void on_fontComboBox_currentIndexChanged(int index);
    void on_horizontalScaleSpinbox_valueChanged(double value);
    void on_verticalScaleSpinbox_valueChanged(double value);
    void on_resetScaleBtn_clicked();

private:
    void setFontRowsVisible(bool on);
    // The item as a text-like item, or null for the other kinds and without an item.
    GraphicsTextAbstract *textItem() const;

    Ui::GeneralSetWidget *ui;
    QGraphicsItem *m_item = nullptr;
};

#endif // GENERALSETWIDGET_H
