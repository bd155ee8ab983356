#ifndef SERIALNUMSETWIDGET_H
#define SERIALNUMSETWIDGET_H

#include <QWidget>

namespace Ui {
class SerialNumSetWidget;
}

class QGraphicsItem;

// The Advanced panel of a serial-number item: which of the four counters it names (bound when the label is next
// loaded), the number base, the digits, the fill character and the thousands separator. A change of the last
// four recomputes the item's text and print-head bands at once.
class SerialNumSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SerialNumSetWidget(QGraphicsItem *item, QWidget *parent = nullptr);
    ~SerialNumSetWidget() override;

    // A null item is forgotten without touching the form; an item of another kind leaves the panel without one.
    void setItem(QGraphicsItem *item);
    void refreshFromItem();

private slots:
    void on_counterIDcomboBox_currentIndexChanged(int index);
    void on_base10Btn_clicked();
    void on_base16Btn_clicked();
    void on_base34Btn_clicked();
    void on_digitsSpinBox_valueChanged(int value);
    void on_preCharLineEdit_textChanged(const QString &text);
    void on_separatorCheckBox_stateChanged(int state);

private:
    void setNumberBase(int base);
    void refreshItemText();

    Ui::SerialNumSetWidget *ui;
    QGraphicsItem *m_item = nullptr;
};

#endif // SERIALNUMSETWIDGET_H
