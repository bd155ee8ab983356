#include "applicationfonts.h"

#include "shelltrace.h"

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
    qCDebug(lcShell) << "font families list:" << appFontFamilies;
}
