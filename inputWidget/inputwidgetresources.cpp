/*
 * Registers both compiled-in resource bundles, before anything loads from them.
 */
#include "inputwidgetresources.h"

#include <QtGlobal>

void initInputWidgetResources()
{
    Q_INIT_RESOURCE(keyboard);
    Q_INIT_RESOURCE(pinyindictionary);
}
