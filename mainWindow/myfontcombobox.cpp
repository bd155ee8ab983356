/*
 * Fills a combo box with the families in appFontFamilies, keeping each family as item data and
 * showing a display name as text. When fontLanguageFile is either Chinese translation file, the
 * first entry of a fixed table whose key occurs in the family gives a Chinese name. Otherwise the
 * family's translation in the "MyFontComboBox" context is shown.
 */
#include "myfontcombobox.h"

#include "applicationfonts.h"

#include <QCoreApplication>

namespace {

// Pairs a text to look for inside a family name with the Chinese name shown for that family.
struct ChineseName
{
    const char *key;
    const char *name;
};

// Tried in order; the first key the family contains (ignoring case) wins.
const ChineseName chineseNames[] = {
    { "simhei", "黑体" },
    { "simsun", "宋体" },
    { "Microsoft Yahei", "微软雅黑" },
    { "KaiTi_GB2312", "楷体" },
    { "STCaiyun", "华文彩云" },
    { "Lisu", "隶书体" },
    { "FZGuLi-S12S", "方正古隶" },
    { "FZLanTingHeiS-UL-GB", "方正超细" },
    { "MBitmapRoundHK", "点阵繁体" },
    { "AaSpot", "点阵汉字" },
    { "7dot", "7点阵圆点" },
    { "01 Digit", "7点阵方点" },
    { "8Pin Matri", "8点阵圆点" },
    { "HanZiDianZhen", "常用点阵" },
    { "FZShuTi", "舒体" },
};

// The family itself is the source text. Qt returns the source unchanged when there is no
// translation, so an unknown family shows as it is.
QString translatedFamily(const QString &family)
{
    const QByteArray source = family.toUtf8();
    return QCoreApplication::translate("MyFontComboBox", source.constData());
}

QString displayName(const QString &family)
{
    if (fontLanguageFile == QLatin1String(":/translate/Internationalization/cn.qm")
        || fontLanguageFile == QLatin1String(":/translate/China/cn.qm")) {
        // This is a substring test that ignores case, so a longer family name that holds a key
        // also takes that key's name.
        for (const ChineseName &entry : chineseNames)
            if (family.contains(QLatin1String(entry.key), Qt::CaseInsensitive))
                return QString::fromUtf8(entry.name);
    }
    return translatedFamily(family);
}

} // namespace

MyFontComboBox::MyFontComboBox(QWidget *parent)
    : QComboBox(parent)
{
    initFontList();
}

void MyFontComboBox::initFontList()
{
    for (const QString &family : qAsConst(appFontFamilies))
        addItem(displayName(family), family);
}
