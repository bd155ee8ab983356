#include "applicationfonts.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QSettings>

QStringList appFontFamilies;
QString fontLanguageFile;

void loadApplicationFonts()
{
    const QString folder = QStringLiteral("fonts/");
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Unsorted);
    fontLanguageFile = QSettings().value(QStringLiteral("SysLanguage/language")).toString();
    for (const QFileInfo &entry : entries) {
        const int id = QFontDatabase::addApplicationFont(folder + entry.fileName());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            appFontFamilies << families.first();
    }
    qDebug() << "font families list:" << appFontFamilies;
}
