/*
 * Registers the compiled-in resources and loads resource pictures as PNG, keeping pixmaps in the
 * global pixmap cache under a prefixed key and icons in a table that lives until the application
 * object goes.
 */
#include "shellresources.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

QPixmap resourcePixmap(const QString &path)
{
    const QString key = QLatin1String("tevra:") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImageReader reader(path, "png");
    // With detection off, the reader takes the file as PNG at once instead of asking each image
    // plugin.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    // Anything that is no PNG goes the general way.
    pixmap = image.isNull() ? QPixmap(path) : QPixmap::fromImage(image);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon resourceIcon(const QString &path)
{
    static QHash<QString, QIcon> icons;
    static bool watching = false;
    if (!watching) {
        // Pictures go with the application object that they were made for.
        watching = true;
        // Cleared when the application object goes; watching is reset so that a later application
        // object registers the routine again.
        qAddPostRoutine([] {
            icons.clear();
            watching = false;
        });
    }
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(resourcePixmap(path)));
    return *it;
}
