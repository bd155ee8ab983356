#ifndef SYNCRECORDER_H
#define SYNCRECORDER_H

#include <QString>
#include <QStringList>

// Records, while it lives, the files that the process puts in place by name and the folders it syncs. A test program
// that uses it has rename(), linkat() (with which Qt names a new file written unnamed) and fsync() of its own: these
// note what they do (a file put in place by its path, an fsync of a folder or a file by its path) and forward to the
// system. Paths are noted with their folder resolved (no links, no "..").
class SyncRecorder
{
public:
    SyncRecorder();
    ~SyncRecorder();
    SyncRecorder(const SyncRecorder &) = delete;
    SyncRecorder &operator=(const SyncRecorder &) = delete;

    // Whether the folder of path was synced after a file was last put in place at path: until then a power cut may
    // bring back the file it replaced, or none.
    bool folderSyncedOnceInPlace(const QString &path) const;
    // What was noted, in order: "placed <path>", "synced <folder>", "synced file <path>".
    QStringList events() const;
    // From now on an fsync of a folder fails (an I/O error) and syncs nothing.
    void failFolderSyncs();
};

#endif // SYNCRECORDER_H
