#include "startup.h"

void initApplicationResources()
{
    Q_INIT_RESOURCE(translations);
}

QString applicationFontFamilies(const QString &languageFile)
{
    if (languageFile.contains(QLatin1String("cn")))
        return QStringLiteral("Microsoft YaHei UI,SimHei,KaiTi,Arial,Helvetica");
    if (languageFile.contains(QLatin1String("korean")))
        return QStringLiteral("malgun,Helvetica,Arial,Microsoft YaHei UI,SimHei");
    return QStringLiteral("Helvetica,Arial,Microsoft YaHei UI,SimHei,KaiTi");
}
