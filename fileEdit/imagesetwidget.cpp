#include "imagesetwidget.h"
#include "ui_imagesetwidget.h"

#include "graphicsimageitem.h"
#include "resourcemanage.h"

namespace {

GraphicsImageItem *imageItem(QGraphicsItem *item)
{
    return static_cast<GraphicsImageItem *>(item);
}

} // namespace

ImageSetWidget::ImageSetWidget(QGraphicsItem *item, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ImageSetWidget)
{
    ui->setupUi(this);
    if (item && item->type() == ImageItemType)
        m_item = item;
    refreshFromItem();
}

ImageSetWidget::~ImageSetWidget()
{
    delete ui;
}

void ImageSetWidget::setItem(QGraphicsItem *item)
{
    if (!item) {
        m_item = nullptr;
        return;
    }
    m_item = item->type() == ImageItemType ? item : nullptr;
    refreshFromItem();
}

void ImageSetWidget::refreshFromItem()
{
    if (!m_item)
        return;
    GraphicsImageItem *image = imageItem(m_item);
    ui->imageWidthSpinBox->setValue(image->m_width);
    ui->imageHeightSpinBox->setValue(image->m_height);
    // A side beyond a box's range is shown clamped. When the box showed that value already, no change reached the
    // item through the slots: it must not stay larger than what the panel shows.
    const int width = ui->imageWidthSpinBox->value();
    const int height = ui->imageHeightSpinBox->value();
    if (image->m_width != width || image->m_height != height) {
        image->m_width = width;
        image->m_height = height;
        image->updateScaledPixmap();
    }
}

void ImageSetWidget::on_selectImageToolButton_clicked()
{
    // Lives on its own: it deletes itself when closed, and each press opens another one. It lies over the whole
    // window; should this panel go first all the same, the chooser goes with it.
    auto *files = new ResourceManage(window());
    files->setMode(ImageFiles);
    files->show();
    connect(files, &ResourceManage::selectFile, this, &ImageSetWidget::loadPicture);
    connect(this, &QObject::destroyed, files, &QWidget::close);
}

void ImageSetWidget::loadPicture(const QString &path)
{
    if (!m_item)
        return;
    imageItem(m_item)->loadImage(path);
    refreshFromItem();
}

void ImageSetWidget::on_imageWidthSpinBox_valueChanged(int value)
{
    if (!m_item)
        return;
    GraphicsImageItem *image = imageItem(m_item);
    image->m_width = value;
    image->updateScaledPixmap();
}

void ImageSetWidget::on_imageHeightSpinBox_valueChanged(int value)
{
    if (!m_item)
        return;
    GraphicsImageItem *image = imageItem(m_item);
    image->m_height = value;
    image->updateScaledPixmap();
}
