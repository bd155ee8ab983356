#ifndef BARCODESETWIDGET_H
#define BARCODESETWIDGET_H

#include <QWidget>

namespace Ui {
class BarcodeSetWidget;
}

class BarcodeItem;
class QGraphicsItem;
class QGraphicsScene;
class QStandardItemModel;

// The Advanced panel of a barcode item: content (with a multi-line editor), symbology, height, scale, the Data
// Matrix size, the human-readable text and its place for QR Code and Data Matrix, standard or GS1 data, the
// binding to external data and the inner-data list (IDs of the scene's text-like items whose texts make the
// content when printing). Every change is written into the item, which encodes and draws itself again. Every
// refresh reports the item's binding through needExternData.
class BarcodeSetWidget : public QWidget
{
    Q_OBJECT

public:
    BarcodeSetWidget(QGraphicsItem *item, QGraphicsScene *scene, QWidget *parent = nullptr);
    ~BarcodeSetWidget() override;

    // A null item is forgotten without touching the form; an item of another kind leaves the panel without one.
    void setItem(QGraphicsItem *item);
    void refreshFromItem();
    // Lists the item's inner-data IDs and offers the IDs of the scene's text, date/time, serial-number and
    // shift-code items.
    void refreshInnerDataList();

signals:
    void needExternData(QGraphicsItem *item, bool on);

private slots:
    void on_contentLineEdit_textChanged(const QString &text);
    void on_heightSpinBox_valueChanged(int value);
    void on_ScaleSpinBox_valueChanged(int value);
    void on_typeComboBox_currentIndexChanged(int index);
    void on_hideTextCheckBox_stateChanged(int state);
    void on_standardBtn_clicked();
    void on_GS1Btn_clicked();
    void on_qrcodeSizecomboBox_currentIndexChanged(int index);
    void on_textExpandBtn_clicked();
    void on_externDataCheckBox_stateChanged(int state);
    void on_DownPsoBtn_clicked();
    void on_RightPosBtn_clicked();
    void on_intervalBetweenTextAndBarcodeSpinspinBox_valueChanged(int value);
    void on_barSizeCombobox_currentIndexChanged(int index);
    void on_innerDataCheckBox_stateChanged(int state);
    void on_moveUpBtn_clicked();
    void on_moveDownBtn_clicked();
    void on_deleteBtn_clicked();
    void on_refreshBtn_clicked();
    void on_addInnerItemBtn_clicked();

private:
    void fillChoiceLists();
    void setupInnerDataTable();
    void applyTextGroupRule();
    void repaintItem();
    BarcodeItem *barcode() const;

    Ui::BarcodeSetWidget *ui;
    QGraphicsItem *m_item = nullptr;
    QStandardItemModel *m_model = nullptr;
    QGraphicsScene *m_scene;
};

#endif // BARCODESETWIDGET_H
