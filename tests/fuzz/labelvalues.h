#ifndef LABELVALUES_H
#define LABELVALUES_H

// Structurally valid labels whose values come from a fuzz input: every item kind with every key it reads, each
// value of the key's own kind (sometimes another kind, sometimes left out). Shared by the fuzz targets that load
// such labels.

#include "fuzzenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <vector>

namespace LabelValues {

enum Kind { Int, Number, Bool, Text, Font, Shifts };

struct Key
{
    const char *name;
    Kind kind;
};

struct ItemKind
{
    const char *array;
    std::vector<Key> keys;
};

inline const std::vector<ItemKind> &itemKinds()
{
    static const std::vector<ItemKind> kinds = {
        { "TextItemInfo",
            { { "TextAtX", Int }, { "TextAtY", Int }, { "TextAtZ", Int }, { "TextContent", Text }, { "TextFont", Font },
                { "TextFontSpace", Int }, { "TextRotate", Number }, { "TextID", Text }, { "TextIsExtern", Bool },
                { "TextHorizontalScale", Number }, { "TextVerticalScale", Number }, { "TextIsBold", Bool },
                { "TextIsItalic", Bool }, { "TextIsUnderline", Bool } } },
        { "TimeItemInfo",
            { { "TimeAtX", Int }, { "TimeAtY", Int }, { "TimeAtZ", Int }, { "TimeMode", Text }, { "TimeFont", Font },
                { "TimeFontSpace", Int }, { "TimeRotate", Number }, { "TimeID", Text }, { "TimeValidDays", Int },
                { "TimeValidHours", Int }, { "TimeValidMinutes", Int }, { "TimeHorizontalScale", Number },
                { "TimeVerticalScale", Number }, { "TimeIsBold", Bool }, { "TimeIsItalic", Bool },
                { "TimeIsUnderline", Bool } } },
        { "CntItemInfo",
            { { "SNatX", Int }, { "SNatY", Int }, { "SNatZ", Int }, { "SNfont", Font }, { "SNfontSpace", Int },
                { "SNrotate", Number }, { "SNmode", Int }, { "SNsystemBase", Int }, { "SNcounterID", Int },
                { "SNdigits", Int }, { "SNpreFixChar", Text }, { "SNID", Text }, { "SNneedSeparator", Bool },
                { "SNspace", Int }, { "SNhorizontalScale", Number }, { "SNverticalScale", Number },
                { "SNIsBold", Bool }, { "SNIsItalic", Bool }, { "SNIsUnderline", Bool } } },
        { "BarcodeItemInfo",
            { { "BarAtX", Int }, { "BarAtY", Int }, { "BarAtZ", Int }, { "BarRotate", Number }, { "BarMode", Int },
                { "BarContent", Text }, { "BarIsTextOn", Bool }, { "BarInputMode", Int }, { "BarScale", Number },
                { "BarSize", Int }, { "BarHeight", Int }, { "BarID", Text }, { "BarIsExtern", Bool },
                { "BarIsInnerData", Bool }, { "BarInnerDataItemIDList", Text },
                { "BarIntervalBetweenTextAndBarcode", Int }, { "BarTextPosition", Int } } },
        { "ImgItemInfo",
            { { "ImageAtX", Int }, { "ImageAtY", Int }, { "ImageAtZ", Int }, { "ImageWidth", Int },
                { "ImageHeight", Int }, { "ImageRotate", Number }, { "ImagePixPath", Text },
                { "ImageIsColorConverse", Bool } } },
        { "ShiftItemInfo",
            { { "ShiftX", Int }, { "ShiftY", Int }, { "ShiftZ", Int }, { "ShiftFont", Font }, { "ShiftSpace", Int },
                { "ShiftIsBold", Bool }, { "ShiftIsItalic", Bool }, { "ShiftsUnderline", Bool },
                { "ShiftRotation", Number }, { "ShiftHorizontalScale", Number }, { "ShiftVerticalScale", Number },
                { "ShiftID", Text }, { "ShiftVector", Shifts } } },
    };
    return kinds;
}

// With longTexts, a text is now and then up to 400 characters long.
inline QJsonValue valueOf(Kind kind, FuzzInput &in, bool longTexts)
{
    // Now and then a value of another kind than the key expects.
    const quint8 choice = in.byte();
    if (choice % 16 == 0)
        kind = Kind(choice / 16 % 4);
    switch (kind) {
    case Int:
        return in.integer();
    case Number:
        return in.number();
    case Bool:
        return in.boolean();
    case Text:
        return in.text(longTexts && in.byte() % 4 == 0 ? 400 : 24);
    case Font:
        // A font string with fuzzed point and pixel sizes.
        return QStringLiteral("DejaVu Sans,%1,%2,5,%3,0,0,0,0,0").arg(in.number()).arg(in.integer()).arg(in.integer());
    case Shifts: {
        QJsonArray shifts;
        for (int i = in.byte() % 4; i > 0; --i)
            shifts.append(QJsonObject { { "ShiftContent", in.text(8) }, { "ShiftTime", in.text(10) } });
        return shifts;
    }
    }
    return QJsonValue();
}

// Up to two items of every kind, each with the keys the input leaves in.
inline QJsonObject itemArrays(FuzzInput &in, bool longTexts)
{
    QJsonObject root;
    for (const ItemKind &kind : itemKinds()) {
        QJsonArray items;
        for (int n = in.byte() % 3; n > 0; --n) {
            QJsonObject item;
            for (const Key &key : kind.keys) {
                if (in.byte() % 8 != 0)
                    item.insert(QLatin1String(key.name), valueOf(key.kind, in, longTexts));
            }
            items.append(item);
        }
        if (!items.isEmpty())
            root.insert(QLatin1String(kind.array), items);
    }
    return root;
}

// Writes the label as "Spray/fuzz.spr" of the fuzzing folder; its path.
inline QString writeLabel(const QJsonObject &root)
{
    const QByteArray text = QJsonDocument(root).toJson();
    return FuzzEnvironment::writeInput(QStringLiteral("Spray/fuzz.spr"),
        reinterpret_cast<const uint8_t *>(text.constData()), std::size_t(text.size()));
}

} // namespace LabelValues

#endif // LABELVALUES_H
