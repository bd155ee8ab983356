#include "softwareupdate.h"

#include "commandrunner.h"
#include "devicepaths.h"
#include "plannedtree.h"
#include "replacefile.h"
#include "shelltrace.h"
#include "tararchive.h"
#include "updatestage.h"
#include "updateverifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

const QString SoftwareUpdate::packageName = QStringLiteral("upgradeBag.tar.gz");

namespace {

const QString ProgramFile = QStringLiteral("ORVALIX_padUnit_update");
const QString KernelFile = QStringLiteral("zImage-myimx6a9_update");
const QString LogoFile = QStringLiteral("logo_update.bmp");
const QString ReversionFile = QStringLiteral("reversion_update");
const QString TouchFile = QStringLiteral("ts.conf_update");
const QString SettingsFile = QStringLiteral("K4NoramSetting_update.conf");
const QString ProfileFile = QStringLiteral("profile_update");
const QString SoftwareArchive = QStringLiteral("software.tar.gz");
const QString RcLocalFile = QStringLiteral("rc.local_update");
const QString LibArchive = QStringLiteral("lib.tar.gz");
const QString KeyboardArchive = QStringLiteral("keyboard.tar.gz");
const QString DictArchive = QStringLiteral("dict.tar.gz");
const QString DeviceTreeFile = QStringLiteral("myimx6ek200-6s-512m_update.dtb");

const QString KeyboardPluginDir = QStringLiteral("/usr/local/QtEmbedded-5.6.0-arm/plugins/platforminputcontexts/");

QString device(const QString &absolutePath)
{
    return DevicePaths::map(absolutePath);
}

QString disk(const QString &name)
{
    return DevicePaths::udiskDir() + name;
}

// Update commands may run long (an update package's installer): no time limit.
bool command(const QString &program, const QStringList &arguments)
{
    const CommandRunner::Result result = CommandRunner::instance()->run(program, arguments, -1);
    if (!result.ok())
        qCDebug(lcShell).noquote() << "update step failed:" << program << arguments.join(QLatin1Char(' ')) << "exit"
                                   << result.exitCode << result.output;
    return result.ok();
}

bool mount(const QString &partition, const QString &folder)
{
    return command(QStringLiteral("mount"), { device(partition), device(folder) });
}

bool unpack(const QString &archive, const QString &folder)
{
    QString problem;
    if (TarArchive::unpack(archive, folder, &problem))
        return true;
    qCDebug(lcShell).noquote() << "update: cannot unpack" << archive << "into" << folder << "-" << problem;
    return false;
}

// Removes a file, a link or a whole folder; true when nothing is left at path.
bool removeAll(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// The name template of a new private folder in parent: QTemporaryDir makes it for the program's user alone (mode
// 0700) and removes it with everything in it when it goes.
QString privateFolderTemplate(const QString &parent)
{
    return QDir(parent).filePath(QStringLiteral(".update-XXXXXX"));
}

// Unpacks archive into a subfolder of the private folder, so that no entry of the archive (a "./" with rights of its
// own) can open the private folder to others. Returns the subfolder, empty when anything failed.
QString unpackPrivately(const QTemporaryDir &folder, const QString &archive)
{
    if (!folder.isValid()) {
        qCDebug(lcShell) << "update: no private folder" << folder.errorString();
        return QString();
    }
    const QString content = folder.filePath(QStringLiteral("content"));
    return QDir().mkdir(content) && unpack(archive, content) ? content : QString();
}

const QDir::Filters AllInFolder = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// A change to the plug-in folder that can be undone: an entry put at target, and the old entry that stood there
// kept aside under a second name (empty when nothing stood there).
struct PluginChange
{
    QString target;
    QString keptOld;
};

// Gives the entry at path a second name, so that it survives what replaces it.
bool keepAside(const QString &path, const QString &aside)
{
#ifdef Q_OS_UNIX
    // A link to a symbolic link itself, not to what it names.
    return ::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD, QFile::encodeName(aside).constData(), 0)
        == 0;
#else
    return QFile::copy(path, aside);
#endif
}

// Moves every entry of from into to, merging folders as unpacking there would; each file replaces its namesake in
// one step, the old one kept in the folder aside first. Every change made is noted in changes, those before a
// failed move too.
bool moveInto(const QString &from, const QString &to, const QString &aside, QVector<PluginChange> *changes)
{
    const QFileInfoList entries = QDir(from).entryInfoList(AllInFolder, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        const QFileInfo existing(target);
        const bool merge = entry.isDir() && !entry.isSymLink() && existing.isDir() && !existing.isSymLink();
        if (merge) {
            if (!moveInto(entry.filePath(), target, aside, changes))
                return false;
            continue;
        }
        QString kept;
        if (existing.exists() || existing.isSymLink()) {
            kept = QDir(aside).filePath(QString::number(changes->size()));
            if (!keepAside(target, kept))
                return false;
        }
        if (!renameOver(entry.filePath(), target)) {
            qCDebug(lcShell) << "update: cannot move" << entry.filePath() << "to" << target;
            return false;
        }
        changes->append({ target, kept });
    }
    return true;
}

// Moves the keyboard plug-ins of folder but those named in kept aside.
bool removeKeyboardPlugins(
    const QString &folder, const QStringList &kept, const QString &aside, QVector<PluginChange> *changes)
{
    const QDir dir(folder);
    const QStringList names
        = dir.entryList({ QStringLiteral("libkwop*") }, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (kept.contains(name))
            continue;
        const QString keptOld = QDir(aside).filePath(QString::number(changes->size()));
        if (!renameOver(dir.filePath(name), keptOld))
            return false;
        changes->append({ dir.filePath(name), keptOld });
    }
    return true;
}

// Undoes the changes, the last one first: what was put in place goes, what was kept aside returns.
void undo(const QVector<PluginChange> &changes)
{
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        if (!(it->keptOld.isEmpty() ? removeAll(it->target) : renameOver(it->keptOld, it->target)))
            qCWarning(lcShell) << "update: cannot put back" << it->target;
    }
}

// The new plug-ins are unpacked beside the old ones first and replace them only when the whole archive unpacked:
// a failed unpack (a full disk) leaves the keyboard as it was, and so does a move or removal that fails part way.
bool installKeyboard(const QString &archive, const QString &pluginFolder)
{
    const QTemporaryDir folder(privateFolderTemplate(pluginFolder));
    const QString content = unpackPrivately(folder, archive);
    if (content.isEmpty())
        return false;
    const QString aside = folder.filePath(QStringLiteral("old"));
    const QStringList delivered = QDir(content).entryList(AllInFolder);
    QVector<PluginChange> changes;
    if (QDir().mkdir(aside) && moveInto(content, pluginFolder, aside, &changes)
        && removeKeyboardPlugins(pluginFolder, delivered, aside, &changes))
        return true;
    undo(changes);
    return false;
}

bool makeFolder(const QString &path)
{
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

SoftwareUpdate::Result result(SoftwareUpdate::Outcome outcome, const QString &file = QString())
{
    SoftwareUpdate::Result r;
    r.outcome = outcome;
    r.file = file;
    return r;
}

bool isArchive(const QString &name)
{
    return name.endsWith(QLatin1String(".tar.gz"));
}

// The target of a plain update file whose folder is there before the update starts: it is read straight into a
// temporary file beside that target. The other files (those for the boot partitions, whose folders appear only
// when their step mounts them, and the archives) are read into the private folder.
QString replacedTarget(const QString &name)
{
    static const QHash<QString, QString> targets {
        { ProgramFile, QStringLiteral("/opt/ORVALIX_padUnit") },
        { ReversionFile, QStringLiteral("/opt/reversion") },
        { TouchFile, QStringLiteral("/usr/local/tslib/etc/ts.conf") },
        { SettingsFile, QStringLiteral("/.config/QVSettings/K4NoramSetting.conf") },
        { ProfileFile, QStringLiteral("/etc/profile") },
        { RcLocalFile, QStringLiteral("/etc/rc.local") },
    };
    return targets.value(name);
}

// Reads every used file once into its stage, checking it on the way, before the first target changes: a file
// that fails its check, or cannot be staged, leaves the device as it was.
bool stageAll(UpdateStage &stage, const QStringList &used, const QHash<QString, QByteArray> &hashes,
    SoftwareUpdate::Result *failure)
{
    for (const QString &name : used) {
        const QString target = replacedTarget(name);
        const UpdateStage::Outcome staged = target.isEmpty()
            ? stage.stagePrivateCopy(name, hashes.value(name), isArchive(name))
            : stage.stageReplacement(name, hashes.value(name), device(target));
        if (staged != UpdateStage::Staged) {
            *failure = result(
                staged == UpdateStage::CheckFailed ? SoftwareUpdate::CheckFailed : SoftwareUpdate::InstallFailed, name);
            return false;
        }
    }
    return true;
}

// Judges every archive of the set against the folder it goes into as the steps before it will leave that folder,
// in the order installFiles() runs them: the plain files they put there, the archives unpacked there before it, the
// copy of an archive made there, "/opt/lib" moved aside. A set that a step would refuse is refused before the first
// target changes. The boot partitions are left out (mounted only by their steps, and no archive goes there), and so
// is the removal of the old keyboard plug-ins (made after their archive moved in, and no later archive goes there).
bool judgeSet(const UpdateStage &stage, const QSet<QString> &files, SoftwareUpdate::Result *failure)
{
    PlannedTree tree;
    const auto judge = [&](const QString &name, const QString &folder) {
        QString problem;
        if (!files.contains(name) || TarArchive::check(stage.privateCopy(name), folder, tree, &problem))
            return true;
        qCDebug(lcShell).noquote() << "update refused:" << name << "would not unpack into" << folder << "-" << problem;
        *failure = result(SoftwareUpdate::CheckFailed, name);
        return false;
    };
    const auto put = [&](const QString &name) {
        if (files.contains(name))
            tree.putFile(device(replacedTarget(name)));
    };

    put(ProgramFile);
    tree.makeFolder(device(QStringLiteral("/Sprays")));
    tree.makeFolder(device(QStringLiteral("/Image")));
    for (const QString &name : { ReversionFile, TouchFile, SettingsFile, ProfileFile })
        put(name);
    const QString copiedSoftware = device(QStringLiteral("/opt/software.tar.gz"));
    if (files.contains(SoftwareArchive))
        tree.putFile(copiedSoftware);
    if (!judge(SoftwareArchive, device(QStringLiteral("/opt/"))))
        return false;
    if (files.contains(SoftwareArchive))
        tree.remove(copiedSoftware);
    put(RcLocalFile);
    if (files.contains(LibArchive)) {
        const QString lib = device(QStringLiteral("/opt/lib"));
        const QString back = device(QStringLiteral("/opt/lib_back"));
        tree.putFile(device(QStringLiteral("/opt/lib.tar.gz")));
        if (tree.kindAt(lib) != PlannedTree::Kind::None) {
            tree.remove(back);
            tree.rename(lib, back);
        }
    }
    return judge(LibArchive, QDir::currentPath()) && judge(KeyboardArchive, device(KeyboardPluginDir))
        && judge(DictArchive, device(QStringLiteral("/opt")));
}

// The steps of an update started by a starting file, each only for a file of the set, from its staged copy.
SoftwareUpdate::Result installFiles(UpdateStage &stage, const QSet<QString> &files)
{
    const auto commit = [&](const QString &name) { return !files.contains(name) || stage.commit(name); };
    const auto install
        = [&](const QString &name, const QString &target) { return stage.install(name, device(target)); };
    const auto failed = [](const QString &what) { return result(SoftwareUpdate::InstallFailed, what); };

    if (!commit(ProgramFile))
        return failed(ProgramFile);
    if (files.contains(KernelFile)
        && !(mount(QStringLiteral("/dev/mmcblk3p1"), QStringLiteral("/media"))
            && install(KernelFile, QStringLiteral("/media/zImage-myimx6a9"))))
        return failed(KernelFile);
    if (files.contains(LogoFile)
        && !(mount(QStringLiteral("/dev/mmcblk0p1"), QStringLiteral("/mnt"))
            && install(LogoFile, QStringLiteral("/mnt/logo.bmp"))))
        return failed(LogoFile);
    for (const QString &folder : { QStringLiteral("/Sprays"), QStringLiteral("/Image") }) {
        if (!makeFolder(device(folder)))
            return failed(folder);
    }
    if (!commit(ReversionFile))
        return failed(ReversionFile);
    if (!commit(TouchFile))
        return failed(TouchFile);
    if (!commit(SettingsFile))
        return failed(SettingsFile);
    if (!commit(ProfileFile))
        return failed(ProfileFile);
    if (files.contains(SoftwareArchive)) {
        const QString copied = device(QStringLiteral("/opt/software.tar.gz"));
        if (!stage.moveCopy(SoftwareArchive, copied))
            return failed(SoftwareArchive);
        // Removed after a failed unpack too: left there, it would take the room the next attempt needs.
        const bool unpacked = unpack(copied, device(QStringLiteral("/opt/")));
        if (!(QFile::remove(copied) && unpacked))
            return failed(SoftwareArchive);
    }
    if (!commit(RcLocalFile))
        return failed(RcLocalFile);
    if (files.contains(LibArchive)) {
        const QString copied = device(QStringLiteral("/opt/lib.tar.gz"));
        const QString lib = device(QStringLiteral("/opt/lib"));
        const QString back = device(QStringLiteral("/opt/lib_back"));
        const bool hasLib = QFileInfo::exists(lib) || QFileInfo(lib).isSymLink();
        if (!(stage.moveCopy(LibArchive, copied) && (!hasLib || (removeAll(back) && QDir().rename(lib, back)))))
            return failed(LibArchive);
        if (!unpack(copied, QDir::currentPath())) {
            // Without its libraries the program would not start again: the old ones go back in place of what
            // the unpack left.
            if (hasLib && !(removeAll(lib) && QDir().rename(back, lib)))
                qCWarning(lcShell) << "update: the libraries could not be put back from" << back;
            return failed(LibArchive);
        }
    }
    if (files.contains(KeyboardArchive)
        && !installKeyboard(stage.privateCopy(KeyboardArchive), device(KeyboardPluginDir)))
        return failed(KeyboardArchive);
    if (files.contains(DictArchive) && !unpack(stage.privateCopy(DictArchive), device(QStringLiteral("/opt"))))
        return failed(DictArchive);
    if (files.contains(DeviceTreeFile)
        && !(mount(QStringLiteral("/dev/mmcblk3p1"), QStringLiteral("/mnt"))
            && install(DeviceTreeFile, QStringLiteral("/mnt/myimx6ek200-6s-512m.dtb"))
            && command(QStringLiteral("umount"), { device(QStringLiteral("/mnt")) })))
        return failed(DeviceTreeFile);
    return result(SoftwareUpdate::Installed);
}

// The package is unpacked into a private folder in "/tmp", and only a program "upgradeBag" that it delivered as a
// plain file there is run: never whatever else stands in the shared folder. The folder goes afterwards.
SoftwareUpdate::Result runPackage(UpdateStage &stage)
{
    const QString name = SoftwareUpdate::packageName;
    const QTemporaryDir folder(privateFolderTemplate(device(QStringLiteral("/tmp"))));
    const QString content = unpackPrivately(folder, stage.privateCopy(name));
    if (content.isEmpty())
        return result(SoftwareUpdate::InstallFailed, name);
    const QString program = QDir(content).filePath(QStringLiteral("upgradeBag"));
    const QFileInfo info(program);
    if (info.isSymLink() || !info.isFile()) {
        qCDebug(lcShell) << "update: the package holds no plain file upgradeBag";
        return result(SoftwareUpdate::InstallFailed, name);
    }
    if (!command(program, QStringList()))
        return result(SoftwareUpdate::InstallFailed, name);
    return result(SoftwareUpdate::PackageInstalled);
}

} // namespace

QStringList SoftwareUpdate::updateFiles()
{
    return { ProgramFile, KernelFile, LogoFile, ReversionFile, TouchFile, SettingsFile, ProfileFile, SoftwareArchive,
        RcLocalFile, LibArchive, KeyboardArchive, DictArchive, DeviceTreeFile };
}

QStringList SoftwareUpdate::startingFiles()
{
    return { ProgramFile, KernelFile, LogoFile, ReversionFile, TouchFile, SettingsFile, LibArchive, KeyboardArchive,
        DictArchive, DeviceTreeFile };
}

SoftwareUpdate::Result SoftwareUpdate::run()
{
    const auto present = [](const QString &name) { return QFileInfo::exists(disk(name)); };
    QStringList used;
    const QStringList starting = startingFiles();
    if (std::any_of(starting.cbegin(), starting.cend(), present)) {
        for (const QString &name : updateFiles()) {
            if (present(name))
                used << name;
        }
    } else if (present(packageName)) {
        used << packageName;
    } else {
        return result(NoUpdateFiles);
    }

    QHash<QString, QByteArray> hashes;
    const UpdateVerifier::Result check = UpdateVerifier::verifyManifest(DevicePaths::udiskDir(), used, &hashes);
    if (check.outcome == UpdateVerifier::NoValidSignature)
        return result(NoValidSignature);
    if (check.outcome == UpdateVerifier::FileFailed)
        return result(CheckFailed, check.file);

    // The private folder sits in the install folder, so that an archive copied "into /opt" is only renamed there.
    UpdateStage stage(DevicePaths::udiskDir(), device(QStringLiteral("/opt")));
    Result failure;
    if (!stageAll(stage, used, hashes, &failure))
        return failure;

    if (used.first() == packageName) {
        qCDebug(lcShell) << "installing update files" << used;
        return runPackage(stage);
    }
    const QSet<QString> files(used.cbegin(), used.cend());
    if (!judgeSet(stage, files, &failure))
        return failure;
    qCDebug(lcShell) << "installing update files" << used;
    return installFiles(stage, files);
}
