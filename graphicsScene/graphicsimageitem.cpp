#include "graphicsimageitem.h"

#include "labelbounds.h"
#include "mymessagebox.h"
#include "printheadband.h"
#include "selectionframe.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QtEndian>

#include <climits>
#include <sys/stat.h>

namespace {
QPixmap drawPlaceholder()
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(40);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Image"));
    painter.end();
    return QPixmap::fromImage(image);
}

// Drawn once for all items (every new item and every item read from a label shows it first), again only when the
// fonts change.
QPixmap placeholder()
{
    static QPixmap drawn;
    static bool watching = false;
    if (!watching && qGuiApp) {
        watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { drawn = QPixmap(); });
        qAddPostRoutine([] {
            drawn = QPixmap();
            watching = false;
        });
    }
    if (drawn.isNull())
        drawn = drawPlaceholder();
    return drawn;
}

// A stored size is the size the picture is shown at on the label: at most its longest side.
int clampedSide(const QJsonValue &value)
{
    return qBound(0, value.toInt(), LabelBounds::MaxExtent);
}
} // namespace

GraphicsImageItem::GraphicsImageItem(QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent)
{
    loadImage(QString());
    setFlags(ItemIsMovable | ItemIsSelectable);
    setSelected(true);
}

QSize GraphicsImageItem::pictureSize(QImageReader &reader)
{
    // The format first: once the size is read, an icon's reader no longer tells it.
    const QByteArray format = reader.format();
    QSize size = reader.size();
    if (format != "gif" && format != "ico" && format != "cur")
        return size;
    QFile file(reader.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return size;
    const auto le16
        = [](const QByteArray &bytes, int at) { return int(qFromLittleEndian<quint16>(bytes.constData() + at)); };
    const QByteArray header = file.read(10);
    if (header.size() < 10)
        return size;
    if (format == "gif")
        return size.expandedTo(QSize(le16(header, 6), le16(header, 8)));
    // Each entry of the directory: 16 bytes, the picture's offset in the last four.
    const int entries = le16(header, 4);
    for (int i = 0; i < entries; ++i) {
        if (!file.seek(6 + 16 * i))
            break;
        const QByteArray entry = file.read(16);
        if (entry.size() < 16 || !file.seek(qFromLittleEndian<quint32>(entry.constData() + 12)))
            break;
        const QByteArray png = file.read(24);
        if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n"))
            continue;
        const auto side
            = [&png](int at) { return int(qMin<quint32>(qFromBigEndian<quint32>(png.constData() + at), INT_MAX)); };
        size = size.expandedTo(QSize(side(16), side(20)));
    }
    return size;
}

void GraphicsImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    SelectionFrame::paint<QGraphicsPixmapItem>(this, painter, option, widget);
}

void GraphicsImageItem::installPlaceholder()
{
    m_sourcePixmap = placeholder();
    m_scaledPixmap = m_sourcePixmap;
    m_width = 240;
    m_height = 240;
    setPixmap(m_scaledPixmap);
}

void GraphicsImageItem::loadImage(const QString &path)
{
    if (path.isEmpty()) {
        installPlaceholder();
        return;
    }
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only a plain file is a picture: a folder, or a device that never ends, is as good as missing. (One stat;
    // QFileInfo would give the time of change as a local time, which looks the time zone up again.)
    struct stat status;
    const QByteArray native = QFile::encodeName(path);
    if (native.contains('\0') || ::stat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        installPlaceholder();
        MyMessageBox::showMsg(
            QCoreApplication::translate("GraphicsImageItem", "Can not find the file %1!").arg(name), 5);
        return;
    }

    // The two-colour picture of a file seen before (the main window reloads its label after every edit) comes
    // from the cache, as long as the file has not changed.
    const qint64 changed = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    // One arg() call: a "%2" in the path is not a place for the next value.
    const QString cacheKey = QStringLiteral("tevra-image:%1:%2:%3")
                                 .arg(QFileInfo(path).absoluteFilePath(), QString::number(changed),
                                     QString::number(qint64(status.st_size)));
    QPixmap cached;
    if (QPixmapCache::find(cacheKey, &cached)) {
        showBitmap(cached, path);
        return;
    }

    // The size comes from the header: a picture too large to handle is refused before it is decoded.
    QImageReader reader(path);
    const QSize size = pictureSize(reader);
    // A file that is there but refused is still the item's picture: the label keeps naming what the item shows.
    const auto refuse = [this, &path](const QString &message) {
        installPlaceholder();
        m_imagePath = path;
        MyMessageBox::showMsg(message, 5);
    };
    const auto tooLarge = [&refuse, &name](const QSize &size) {
        if (fitsPictureLimit(size))
            return false;
        refuse(QCoreApplication::translate(
            "GraphicsImageItem", "The picture %1 is too large (%2 x %3 pixels; at most %4 on each side).")
                   .arg(name, QString::number(size.width()), QString::number(size.height()),
                       QString::number(MaxPictureSide)));
        return true;
    };
    if (tooLarge(size))
        return;
    const QPixmap picture = QPixmap::fromImage(reader.read());
    if (tooLarge(picture.size())) // a format that does not tell its size first
        return;
    // A damaged file or one of no known picture format: an empty picture would leave an item that cannot be seen
    // or selected.
    if (picture.isNull()) {
        refuse(QCoreApplication::translate("GraphicsImageItem", "The picture %1 cannot be read.").arg(name));
        return;
    }

    QBitmap bitmap(picture.size());
    if (!bitmap.isNull()) {
        bitmap.clear();
        QPainter painter(&bitmap);
        painter.setBackground(Qt::color0);
        painter.setPen(Qt::color1);
        painter.drawPixmap(0, 0, picture);
        painter.end();
        QPixmapCache::insert(cacheKey, bitmap);
    }
    showBitmap(bitmap, path);
}

void GraphicsImageItem::showBitmap(const QPixmap &bitmap, const QString &path)
{
    m_width = bitmap.width();
    m_height = bitmap.height();
    m_sourcePixmap = bitmap;
    m_scaledPixmap = bitmap;
    m_imagePath = path;
    setPixmap(m_scaledPixmap);
}

void GraphicsImageItem::updateScaledPixmap()
{
    if (m_sourcePixmap.isNull())
        return;
    m_scaledPixmap = m_sourcePixmap.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setPixmap(m_scaledPixmap);
}

void GraphicsImageItem::updatePrintHeadMask()
{
    m_printHeadMask = PrintHeadBand::maskForItem(this);
}

void GraphicsImageItem::refreshImage()
{
    updateScaledPixmap();
    updatePrintHeadMask();
}

bool GraphicsImageItem::writeItemJson(QJsonObject &object)
{
    object.insert(QStringLiteral("ImageAtX"), LabelBounds::truncated(x()));
    object.insert(QStringLiteral("ImageAtY"), LabelBounds::truncated(y()));
    object.insert(QStringLiteral("ImageAtZ"), LabelBounds::truncated(zValue()));
    object.insert(QStringLiteral("ImageWidth"), m_scaledPixmap.width());
    object.insert(QStringLiteral("ImageHeight"), m_scaledPixmap.height());
    object.insert(QStringLiteral("ImageRotate"), rotation());
    object.insert(QStringLiteral("ImagePixPath"), m_imagePath);
    object.insert(QStringLiteral("ImageIsColorConverse"), m_isColorConverse);
    return true;
}

bool GraphicsImageItem::readItemJson(const QJsonObject &object)
{
    // Whole-number keys go through QJsonValue::toInt: a value that is not a whole number reads as 0.
    setPos(LabelBounds::position(object.value(QLatin1String("ImageAtX"))),
        LabelBounds::position(object.value(QLatin1String("ImageAtY"))));
    setZValue(LabelBounds::stackingOrder(object.value(QLatin1String("ImageAtZ"))));
    if (object.contains(QLatin1String("ImageRotate")))
        setRotation(object.value(QLatin1String("ImageRotate")).toInt());
    m_imagePath = object.value(QLatin1String("ImagePixPath")).toString();
    if (!m_imagePath.isEmpty())
        loadImage(m_imagePath);
    // Bounded, so that a damaged file cannot ask for a gigantic picture.
    m_width = clampedSide(object.value(QLatin1String("ImageWidth")));
    m_height = clampedSide(object.value(QLatin1String("ImageHeight")));
    m_isColorConverse = object.value(QLatin1String("ImageIsColorConverse")).toBool();
    updateScaledPixmap();
    updatePrintHeadMask();
    return true;
}
