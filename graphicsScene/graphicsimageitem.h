#ifndef GRAPHICSIMAGEITEM_H
#define GRAPHICSIMAGEITEM_H

#include "itemtypes.h"

#include <QGraphicsPixmapItem>
#include <QJsonObject>
#include <QPixmap>

class QImageReader;

// The label item that shows a picture from a file as a two-colour bitmap, stretched to m_width x m_height.
// A picture that cannot be found shows as a placeholder with the word "Image". Image items carry no item ID and
// no external-data flag. The image panel writes m_width and m_height and then calls updateScaledPixmap().
class GraphicsImageItem : public QGraphicsPixmapItem
{
public:
    explicit GraphicsImageItem(QGraphicsItem *parent = nullptr);

    int type() const override { return ImageItemType; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Shows the picture at path at its own size; an empty path installs the placeholder, a missing file the
    // placeholder and a message.
    void loadImage(const QString &path);
    // The shown pixmap becomes the source stretched to exactly m_width x m_height.
    void updateScaledPixmap();
    void updatePrintHeadMask();
    void refreshImage();

    bool writeItemJson(QJsonObject &object);
    bool readItemJson(const QJsonObject &object);

    quint8 printHeadMask() const { return m_printHeadMask; }
    QString imagePath() const { return m_imagePath; }
    bool isColorConverse() const { return m_isColorConverse; }
    QPixmap sourcePixmap() const { return m_sourcePixmap; }

    // The largest width or height of a picture that is loaded; a larger one is refused before it is decoded.
    static constexpr int MaxPictureSide = 8192;
    // Whether a picture of that size may be decoded (an invalid size, from a format that does not tell it, may).
    static bool fitsPictureLimit(const QSize &size)
    {
        return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide;
    }
    // The size the reader's picture will be decoded at, from its header (invalid when the format does not tell
    // it). Qt tells the first picture of a GIF and the directory entry of an icon, but decodes a GIF at its screen
    // size and an icon at the size of the PNG it holds. Asked of a reader that has read nothing yet.
    static QSize pictureSize(QImageReader &reader);

private:
    void installPlaceholder();
    void showBitmap(const QPixmap &bitmap, const QString &path);

    quint8 m_printHeadMask = 0;
    QString m_imagePath;
    bool m_isColorConverse = false;
    QPixmap m_sourcePixmap;
    QPixmap m_scaledPixmap;

public:
    int m_height = 240;
    int m_width = 240;
};

#endif // GRAPHICSIMAGEITEM_H
