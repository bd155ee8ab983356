#ifndef UPDATESTAGE_H
#define UPDATESTAGE_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <map>
#include <memory>

class QSaveFile;
class QTemporaryDir;

// The private copies that a software update installs from, so that the bytes installed are the bytes checked.
// Each update file is read from its folder (the USB disk) once, in chunks, hashed while it is read and compared
// with its manifest hash; an archive's entries are then judged on its copy (TarArchive::check). A file that replaces a
// target whose folder is there already is read straight into a temporary file beside the target, which commit()
// renames over it; any other file is read into a private folder on the device. Nothing of a target changes before
// commit(), install() or moveCopy(); the private folder and every uncommitted temporary file go with this object.
class UpdateStage
{
public:
    enum Outcome {
        Staged,
        CheckFailed, // unreadable, not matching its hash, or an archive the unpack would refuse
        WriteFailed, // the copy could not be made (no folder, no room)
    };

    // sourceFolder: where the update files are read from; privateParent: the device folder that receives the
    // private folder (moveCopy renames within its file system).
    UpdateStage(const QString &sourceFolder, const QString &privateParent);
    ~UpdateStage();
    UpdateStage(const UpdateStage &) = delete;
    UpdateStage &operator=(const UpdateStage &) = delete;

    // Reads name into a temporary file beside target, for commit(). target is the place written, never a link.
    Outcome stageReplacement(const QString &name, const QByteArray &sha256, const QString &target);
    // Reads name into the private folder; archive: a gzip-compressed tar whose entries must pass the unpack's
    // rules that need no folder.
    Outcome stagePrivateCopy(const QString &name, const QByteArray &sha256, bool archive);

    // Renames the staged replacement of name over its target. A new target takes the source's permissions
    // without write rights for group and others, an existing one keeps its own.
    bool commit(const QString &name);
    // Copies the private copy of name over target (never a link) through a temporary file beside target, checking
    // its hash again on the way (for targets whose folder appears only during the update, such as a mounted
    // partition).
    bool install(const QString &name, const QString &target);
    // Renames the private copy of name over target, in the private folder's file system.
    bool moveCopy(const QString &name, const QString &target);
    // The private copy of name (to unpack it); empty when there is none.
    QString privateCopy(const QString &name) const;

private:
    struct Entry;

    bool makePrivateFolder();

    QString m_sourceFolder;
    QString m_privateParent;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
    std::map<QString, Entry> m_entries;
};

#endif // UPDATESTAGE_H
