#ifndef IMAGESETWIDGET_H
#define IMAGESETWIDGET_H

#include <QWidget>

namespace Ui {
class ImageSetWidget;
}

class QGraphicsItem;

// The Advanced panel of an image item: the printed width and height, to which the picture is stretched at once,
// and Select Image, which opens a resource manager on the picture folders. Every file a manager opened here
// reports is loaded into the panel's item of that moment, and the boxes then show its size.
class ImageSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageSetWidget(QGraphicsItem *item, QWidget *parent = nullptr);
    ~ImageSetWidget() override;

    // A null item is forgotten without touching the form; an item of another kind leaves the panel without one.
    void setItem(QGraphicsItem *item);
    // Shows the item's size, clamped to the boxes' ranges; the item then takes what the boxes show.
    void refreshFromItem();

private slots:
    void on_selectImageToolButton_clicked();
    void on_imageWidthSpinBox_valueChanged(int value);
    void on_imageHeightSpinBox_valueChanged(int value);

private:
    void loadPicture(const QString &path);

    Ui::ImageSetWidget *ui;
    QGraphicsItem *m_item = nullptr;
};

#endif // IMAGESETWIDGET_H
