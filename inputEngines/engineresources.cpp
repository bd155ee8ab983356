#include "engineresources.h"

#include <QtGlobal>

void initInputEngineResources()
{
    Q_INIT_RESOURCE(dictionaries);
}
