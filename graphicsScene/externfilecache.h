#ifndef EXTERNFILECACHE_H
#define EXTERNFILECACHE_H

#include <QString>
#include <QStringList>
#include <QVector>

// Process-wide tables of external data, used on the GUI thread only.
//
// The cache keeps every data file table read by a label load, under the file name exactly as the label stores
// it, so that a data file is read once per process. Entries are added or replaced, never removed.
bool externFileCacheContains(const QString &fileName);
QVector<QStringList> externFileCacheValue(const QString &fileName);
void externFileCacheInsert(const QVector<QStringList> &table, const QString &fileName);

// The table of a serial-port label, carried from one scene to the next across a save and a load.
extern QVector<QStringList> serialExternTable;

#endif // EXTERNFILECACHE_H
