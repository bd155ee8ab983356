/*
 * Registers the engines' Qt resource bundles; the kanji bundle goes through a function-local
 * static, so only once.
 */
#include "engineresources.h"

#include <QtGlobal>

void initInputEngineResources()
{
    Q_INIT_RESOURCE(dictionaries);
}

void initKanjiDictionaryResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(kanjidictionaries);
        return true;
    }();
    Q_UNUSED(registered)
}
