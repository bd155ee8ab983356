/*
 * Maps one of the eight built-in dictionary image indices to its resource path and returns a
 * pointer into the resource data, so the image is read in place without a copy.
 */
#include "kanjiimages.h"

#include "engineresources.h"

#include <QResource>

KanjiImage kanjiBuiltinImage(int index)
{
    if (index < 0 || index >= KanjiImageCount)
        return {};
    initKanjiDictionaryResources();
    // Index 7 names the rule image; any other valid index becomes the digit in the word image
    // name, e.g. index 3 gives ":/dict/ja_dic_3.dat".
    const QString path = index == KanjiRuleImage ? QStringLiteral(":/dict/ja_rule.dat")
                                                 : QStringLiteral(":/dict/ja_dic_%1.dat").arg(index);
    const QResource resource(path);
    // Only an uncompressed resource can be searched in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || !resource.data())
        return {};
    KanjiImage image;
    image.data = resource.data();
    image.size = quint32(resource.size());
    return image;
}
