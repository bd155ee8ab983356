/*
 * Holds the process-wide external data tables: the serial-port table, and a cache of data file
 * tables keyed by file name in a function-local static hash that callers reach only through these
 * functions.
 */
#include "externfilecache.h"

#include <QHash>

QVector<QStringList> serialExternTable;

namespace {

QHash<QString, QVector<QStringList>> &externFileCache()
{
    static QHash<QString, QVector<QStringList>> cache;
    return cache;
}

} // namespace

bool externFileCacheContains(const QString &fileName)
{
    return externFileCache().contains(fileName);
}

QVector<QStringList> externFileCacheValue(const QString &fileName)
{
    // A name not in the cache gives an empty table.
    return externFileCache().value(fileName);
}

void externFileCacheInsert(const QVector<QStringList> &table, const QString &fileName)
{
    externFileCache().insert(fileName, table);
}
