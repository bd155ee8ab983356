#ifndef KANJIIMAGES_H
#define KANJIIMAGES_H

#include <QtGlobal>

// The built-in Japanese dictionary images, read in place from the compiled-in resources.
struct KanjiImage
{
    const quint8 *data = nullptr;
    quint32 size = 0;
};

enum : int { KanjiImageCount = 8, KanjiRuleImage = 7 };

// Index 0 to 6: the word images of slots 0 to 6 (":/dict/ja_dic_<index>.dat"); 7: the rule image
// (":/dict/ja_rule.dat"). Null for another index and for a missing or compressed resource.
// Registers the compiled-in resources itself (initKanjiDictionaryResources, engineresources.h) before the first
// read, so a program or test that links only inputEngines can call it at once.
KanjiImage kanjiBuiltinImage(int index);

#endif // KANJIIMAGES_H
