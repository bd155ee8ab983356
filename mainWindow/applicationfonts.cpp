#include "applicationfonts.h"

#include "shelltrace.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSettings>
#include <QtEndian>

QStringList appFontFamilies;
QString fontLanguageFile;

namespace {

// The font database registers every face of a collection on its own, reading the file again for each, and a
// collection of a few megabytes can name over a hundred thousand faces: minutes and gigabytes at every start.
// Real collections hold a few dozen.
const quint32 MaxCollectionFaces = 256;

quint32 collectionFaces(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("ttcf"))
        return 0;
    return qFromBigEndian<quint32>(header.constData() + 8);
}

} // namespace

void loadApplicationFonts()
{
    const QString folder = QStringLiteral("fonts/");
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Unsorted);
    fontLanguageFile = QSettings().value(QStringLiteral("SysLanguage/language")).toString();
    for (const QFileInfo &entry : entries) {
        const QString path = folder + entry.fileName();
        const quint32 faces = collectionFaces(path);
        if (faces > MaxCollectionFaces) {
            qCDebug(lcShell) << "font collection of" << faces << "faces not registered:" << path;
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            appFontFamilies << families.first();
    }
    qCDebug(lcShell) << "font families list:" << appFontFamilies;
}
