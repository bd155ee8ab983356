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
#include <array>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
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

// A boot-image file: its step mounts a partition on a folder and copies the file onto it.
struct PartitionCopy
{
    QString partition;
    QString folder;
    QString target;
};

const QHash<QString, PartitionCopy> &partitionCopies()
{
    static const QHash<QString, PartitionCopy> copies {
        { KernelFile,
            { QStringLiteral("/dev/mmcblk3p1"), QStringLiteral("/media"), QStringLiteral("/media/zImage-myimx6a9") } },
        { LogoFile, { QStringLiteral("/dev/mmcblk0p1"), QStringLiteral("/mnt"), QStringLiteral("/mnt/logo.bmp") } },
        { DeviceTreeFile,
            { QStringLiteral("/dev/mmcblk3p1"), QStringLiteral("/mnt"),
                QStringLiteral("/mnt/myimx6ek200-6s-512m.dtb") } },
    };
    return copies;
}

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

// A new private folder in parent, made for the program's user alone (mode 0700) and removed with everything in it
// when it goes, with its subfolder content that an archive is unpacked into, so that no entry of the archive (a "./"
// with rights of its own) can open the private folder to others. content stays empty when either cannot be made.
std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString &parent, QString *content)
{
    auto folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral(".update-XXXXXX")));
    const QString path = folder->filePath(QStringLiteral("content"));
    if (!folder->isValid() || !QDir().mkdir(path))
        qCDebug(lcShell) << "update: no private folder in" << parent << folder->errorString();
    else
        *content = path;
    return folder;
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

// Undoes the changes, the last one first: what was put in place goes, what was kept aside returns. False when
// anything could not be put back.
bool undo(const QVector<PluginChange> &changes)
{
    bool undone = true;
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        if (!(it->keptOld.isEmpty() ? removeAll(it->target) : renameOver(it->keptOld, it->target))) {
            qCWarning(lcShell) << "update: cannot put back" << it->target;
            undone = false;
        }
    }
    return undone;
}

// The new plug-ins are unpacked beside the old ones first, into content of the private folder made in the plug-in
// folder, and replace them only when the whole archive unpacked: a failed unpack (a full disk) leaves the keyboard as
// it was, and so does a move or removal that fails part way. changed: set when the old plug-ins could not all be put
// back.
bool installKeyboard(const QString &archive, const QString &pluginFolder, const QTemporaryDir &folder,
    const QString &content, bool *changed)
{
    if (!unpack(archive, content))
        return false;
    const QString aside = folder.filePath(QStringLiteral("old"));
    const QStringList delivered = QDir(content).entryList(AllInFolder);
    QVector<PluginChange> changes;
    if (QDir().mkdir(aside) && moveInto(content, pluginFolder, aside, &changes)
        && removeKeyboardPlugins(pluginFolder, delivered, aside, &changes))
        return true;
    if (!undo(changes))
        *changed = true;
    return false;
}

// With a device root set (a desktop run, a test), no step writes outside it: whether real, a path without links, lies
// inside the root.
bool insideRoot(const QString &real, QString *problem)
{
    const QString root = DevicePaths::root();
    if (root.isEmpty())
        return true;
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot == QLatin1String("/")
        || (!realRoot.isEmpty() && (real == realRoot || real.startsWith(realRoot + QLatin1Char('/')))))
        return true;
    *problem = real + QStringLiteral(" lies outside the device root");
    return false;
}

// The folder at path as a path without links, when it stands and lies inside the device root; else empty, with the
// reason.
QString realFolder(const QString &path, QString *problem)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isDir()) {
        *problem = QStringLiteral("no folder ") + path;
        return QString();
    }
    return insideRoot(real, problem) ? real : QString();
}

// Where a copy onto target writes (copyDestination), when that lies inside the device root; else empty, with the
// reason.
QString copyPlace(const QString &target, QString *problem)
{
    const QString place = copyDestination(target);
    if (place.isEmpty()) {
        *problem = QStringLiteral("no folder holds what ") + target + QStringLiteral(" leads to");
        return QString();
    }
    return insideRoot(place, problem) ? place : QString();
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

// The target a plain update file is copied to, on the device or on its boot partition; empty for the archives.
QString copyTarget(const QString &name)
{
    const QString target = replacedTarget(name);
    return target.isEmpty() ? partitionCopies().value(name).target : target;
}

// The folder that the step of an update file writes into besides its target and "/opt": the plug-in folder, "/tmp"
// for the package, a boot partition's mount folder. The working folder, where the libraries go, is the program's own
// and may lie outside a device root (the unpack writes through no link there).
QString stepFolder(const QString &name)
{
    if (name == KeyboardArchive)
        return KeyboardPluginDir;
    if (name == SoftwareUpdate::packageName)
        return QStringLiteral("/tmp");
    return partitionCopies().value(name).folder;
}

// Where an update writes, looked up before anything is written, as paths without links.
struct Places
{
    QHash<QString, QString> copies; // update file -> where its copy is written
    QHash<QString, QString> folders; // device folder ("/opt", stepFolder()) -> the folder itself
};

// Places every used file before anything is written: where its copy goes (where its target leads, as cp would, with
// no link left in the path), which must be a file or nothing, and the folders that its stage and its step write into
// ("/opt" for a private copy, stepFolder()) must stand and, with a device root set, lie inside it, so that no staged
// copy and no step writes elsewhere; the steps write into these very folders. A boot partition's target is placed as
// its mount folder shows it now, and again once mounted.
bool placeAll(const QStringList &used, Places *places, SoftwareUpdate::Result *failure)
{
    const auto placeFolder = [places](const QString &folder, QString *problem) {
        const QString real = realFolder(device(folder), problem);
        if (!real.isEmpty())
            places->folders.insert(folder, real);
        return !real.isEmpty();
    };
    for (const QString &name : used) {
        QString problem;
        const QString folder = stepFolder(name);
        const QString target = copyTarget(name);
        bool placed = (!replacedTarget(name).isEmpty() || placeFolder(QStringLiteral("/opt"), &problem))
            && (folder.isEmpty() || placeFolder(folder, &problem));
        if (placed && !target.isEmpty()) {
            const QString place = copyPlace(device(target), &problem);
            const QFileInfo standing(place);
            if (standing.exists() && !standing.isFile())
                problem = QStringLiteral("no file stands at ") + place;
            else
                places->copies.insert(name, place);
            placed = places->copies.contains(name);
        }
        if (!placed) {
            qCDebug(lcShell).noquote() << "update refused:" << name << "-" << problem;
            *failure = result(SoftwareUpdate::CheckFailed, name);
            return false;
        }
    }
    return true;
}

// The times of the device folders that the stage and the private folders are made in before the check, to be put
// back once they are gone when the update changed nothing, so that a refused set leaves every folder's time alone.
using FolderTimes = QVector<QPair<QByteArray, std::array<struct timespec, 2>>>;

FolderTimes noteTimes(const Places &places)
{
    QSet<QString> folders(places.folders.cbegin(), places.folders.cend());
    for (const QString &place : places.copies)
        folders.insert(QFileInfo(place).absolutePath());
    FolderTimes times;
#ifdef Q_OS_UNIX
    for (const QString &folder : qAsConst(folders)) {
        struct stat info = {};
        const QByteArray path = QFile::encodeName(folder);
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            times.append({ path, { info.st_atim, info.st_mtim } });
    }
#endif
    return times;
}

void putBack(const FolderTimes &times)
{
#ifdef Q_OS_UNIX
    for (const auto &folder : times) {
        if (::utimensat(AT_FDCWD, folder.first.constData(), folder.second.data(), AT_SYMLINK_NOFOLLOW) != 0)
            qCDebug(lcShell) << "update: cannot put back the time of" << folder.first;
    }
#else
    Q_UNUSED(times)
#endif
}

// Reads every used file once into its stage, checking it on the way, before the first target changes: a file
// that fails its check, or cannot be staged, leaves the device as it was.
bool stageAll(UpdateStage &stage, const QStringList &used, const QHash<QString, QByteArray> &hashes,
    const Places &places, SoftwareUpdate::Result *failure)
{
    for (const QString &name : used) {
        const UpdateStage::Outcome staged = replacedTarget(name).isEmpty()
            ? stage.stagePrivateCopy(name, hashes.value(name), isArchive(name))
            : stage.stageReplacement(name, hashes.value(name), places.copies.value(name));
        if (staged != UpdateStage::Staged) {
            *failure = result(
                staged == UpdateStage::CheckFailed ? SoftwareUpdate::CheckFailed : SoftwareUpdate::InstallFailed, name);
            return false;
        }
    }
    return true;
}

// Judges every step of the set, in the order installFiles() runs them, against the files and folders as the steps
// before it will leave them: a plain file is put where its target leads (over nothing, a file or a link, never a
// folder), a folder is made (where nothing, a folder, or a link to a folder inside the device root stands), each
// archive is judged against its folder as planned and enters what it unpacks, the copies of the archives made in
// "/opt" and the one removed again, "/opt/lib" moved aside; the keyboard's archive is judged against the private
// folder it is unpacked into first as well (its names are longer there). A set that any step would refuse is refused
// before the first target changes. Not planned: what a boot partition holds once mounted (seen at its step) and the
// removal of the old keyboard plug-ins (made after their archive moved in; no later step goes there).
bool judgeSet(const UpdateStage &stage, const QSet<QString> &files, const Places &places,
    const QString &keyboardContent, SoftwareUpdate::Result *failure)
{
    PlannedTree tree;
    QString problem;
    const auto step = [&](const QString &what, bool passed) {
        if (passed)
            return true;
        qCDebug(lcShell).noquote() << "update refused:" << what << "-" << problem;
        *failure = result(SoftwareUpdate::CheckFailed, what);
        return false;
    };
    const auto judge = [&](const QString &name, const QString &folder) {
        return !files.contains(name) || step(name, TarArchive::check(stage.privateCopy(name), folder, tree, &problem));
    };
    const auto put = [&](const QString &name) {
        return !files.contains(name) || step(name, tree.putFile(places.copies.value(name), &problem));
    };
    const QString opt = places.folders.value(QStringLiteral("/opt"));
    const auto makeFolder = [&](const QString &path) {
        const QString at = device(path);
        PlannedTree::Kind kind = PlannedTree::Kind::None;
        if (!tree.kindAt(at, &kind, &problem))
            return step(path, false);
        if (kind != PlannedTree::Kind::Link)
            return step(path, tree.makeFolder(at, &problem));
        // The step finds a folder there and makes nothing.
        const QString real = realFolder(at, &problem);
        if (real.isEmpty() || !tree.kindAt(real, &kind, &problem))
            return step(path, false);
        problem = at + QStringLiteral(" leads to no folder");
        return step(path, kind == PlannedTree::Kind::Folder);
    };

    if (!(put(ProgramFile) && put(KernelFile) && put(LogoFile) && makeFolder(QStringLiteral("/Sprays"))
            && makeFolder(QStringLiteral("/Image")) && put(ReversionFile) && put(TouchFile) && put(SettingsFile)
            && put(ProfileFile)))
        return false;
    const QString copiedSoftware = device(QStringLiteral("/opt/software.tar.gz"));
    if (files.contains(SoftwareArchive)
        && !(step(SoftwareArchive, tree.putFile(copiedSoftware, &problem)) && judge(SoftwareArchive, opt)
            && step(SoftwareArchive, tree.remove(copiedSoftware, &problem))))
        return false;
    if (!put(RcLocalFile))
        return false;
    if (files.contains(LibArchive)) {
        const QString lib = device(QStringLiteral("/opt/lib"));
        const QString back = device(QStringLiteral("/opt/lib_back"));
        PlannedTree::Kind kind = PlannedTree::Kind::None;
        if (!step(LibArchive,
                tree.putFile(device(QStringLiteral("/opt/lib.tar.gz")), &problem) && tree.kindAt(lib, &kind, &problem)
                    && (kind == PlannedTree::Kind::None
                        || (tree.remove(back, &problem) && tree.rename(lib, back, &problem)))))
            return false;
    }
    return judge(LibArchive, QDir::currentPath()) && judge(KeyboardArchive, keyboardContent)
        && judge(KeyboardArchive, places.folders.value(KeyboardPluginDir)) && judge(DictArchive, opt)
        && put(DeviceTreeFile);
}

// The steps of an update started by a starting file, each only for a file of the set, from its staged copy. A failure
// once something was installed (by an earlier step, or a part of the failing one that stays: an archive's copy in
// "/opt", a part of an unpacked archive) stops the update part way.
SoftwareUpdate::Result installFiles(UpdateStage &stage, const QSet<QString> &files, const Places &places,
    const QTemporaryDir *keyboardFolder, const QString &keyboardContent)
{
    const QString opt = places.folders.value(QStringLiteral("/opt"));
    bool changed = false;
    const auto done = [&changed](bool ok) {
        changed = changed || ok;
        return ok;
    };
    const auto failed = [&changed](const QString &what) {
        return result(changed ? SoftwareUpdate::StoppedPartWay : SoftwareUpdate::InstallFailed, what);
    };
    const auto commit = [&](const QString &name) { return !files.contains(name) || done(stage.commit(name)); };
    // The copy goes where its target leads on the mounted partition.
    const auto copyToPartition = [&](const QString &name) {
        const PartitionCopy copy = partitionCopies().value(name);
        QString problem;
        if (!mount(copy.partition, copy.folder))
            return false;
        const QString place = copyPlace(device(copy.target), &problem);
        if (place.isEmpty())
            qCDebug(lcShell).noquote() << "update: cannot copy" << name << "-" << problem;
        return !place.isEmpty() && done(stage.install(name, place));
    };

    if (!commit(ProgramFile))
        return failed(ProgramFile);
    for (const QString &name : { KernelFile, LogoFile }) {
        if (files.contains(name) && !copyToPartition(name))
            return failed(name);
    }
    // Empty folders that the program uses: they install nothing.
    for (const QString &folder : { QStringLiteral("/Sprays"), QStringLiteral("/Image") }) {
        if (!QFileInfo(device(folder)).isDir() && !QDir().mkpath(device(folder)))
            return failed(folder);
    }
    for (const QString &name : { ReversionFile, TouchFile, SettingsFile, ProfileFile }) {
        if (!commit(name))
            return failed(name);
    }
    if (files.contains(SoftwareArchive)) {
        const QString copied = opt + QStringLiteral("/software.tar.gz");
        if (!done(stage.moveCopy(SoftwareArchive, copied)))
            return failed(SoftwareArchive);
        // Removed after a failed unpack too: left there, it would take the room the next attempt needs.
        const bool unpacked = unpack(copied, opt);
        if (!(QFile::remove(copied) && unpacked))
            return failed(SoftwareArchive);
    }
    if (!commit(RcLocalFile))
        return failed(RcLocalFile);
    if (files.contains(LibArchive)) {
        const QString copied = opt + QStringLiteral("/lib.tar.gz");
        const QString lib = opt + QStringLiteral("/lib");
        const QString back = opt + QStringLiteral("/lib_back");
        const bool hasLib = QFileInfo::exists(lib) || QFileInfo(lib).isSymLink();
        if (!(done(stage.moveCopy(LibArchive, copied)) && (!hasLib || (removeAll(back) && QDir().rename(lib, back)))))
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
        && !done(installKeyboard(stage.privateCopy(KeyboardArchive), places.folders.value(KeyboardPluginDir),
            *keyboardFolder, keyboardContent, &changed)))
        return failed(KeyboardArchive);
    if (files.contains(DictArchive)) {
        const bool unpacked = unpack(stage.privateCopy(DictArchive), opt);
        changed = true; // a part of it at least, when the unpack failed
        if (!unpacked)
            return failed(DictArchive);
    }
    if (files.contains(DeviceTreeFile)
        && !(copyToPartition(DeviceTreeFile) && command(QStringLiteral("umount"), { device(QStringLiteral("/mnt")) })))
        return failed(DeviceTreeFile);
    return result(SoftwareUpdate::Installed);
}

// The package is unpacked into a private folder in "/tmp", and only a program "upgradeBag" that it delivered as a
// plain file there is run: never whatever else stands in the shared folder. The folder goes afterwards.
SoftwareUpdate::Result runPackage(UpdateStage &stage, const Places &places)
{
    const QString name = SoftwareUpdate::packageName;
    QString content;
    const std::unique_ptr<QTemporaryDir> folder
        = makePrivateFolder(places.folders.value(QStringLiteral("/tmp")), &content);
    if (content.isEmpty() || !unpack(stage.privateCopy(name), content))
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

    Result failure;
    Places places;
    if (!placeAll(used, &places, &failure))
        return failure;
    // From here until the check passes, only the stage and the private folders write on the device.
    const FolderTimes times = noteTimes(places);
    // The private folder sits in the install folder, so that an archive copied "into /opt" is only renamed there.
    auto stage = std::make_unique<UpdateStage>(
        DevicePaths::udiskDir(), places.folders.value(QStringLiteral("/opt"), device(QStringLiteral("/opt"))));
    std::unique_ptr<QTemporaryDir> keyboardFolder;
    const auto unchanged = [&](const Result &outcome) {
        keyboardFolder.reset();
        stage.reset();
        putBack(times);
        return outcome;
    };
    if (!stageAll(*stage, used, hashes, places, &failure))
        return unchanged(failure);

    if (used.first() == packageName) {
        qCDebug(lcShell) << "installing update files" << used;
        return runPackage(*stage, places);
    }
    const QSet<QString> files(used.cbegin(), used.cend());
    // Made before the check, so that the keyboard's archive is judged against the very folder it is unpacked into.
    QString keyboardContent;
    if (files.contains(KeyboardArchive)) {
        keyboardFolder = makePrivateFolder(places.folders.value(KeyboardPluginDir), &keyboardContent);
        if (keyboardContent.isEmpty())
            return unchanged(result(InstallFailed, KeyboardArchive));
    }
    if (!judgeSet(*stage, files, places, keyboardContent, &failure))
        return unchanged(failure);
    qCDebug(lcShell) << "installing update files" << used;
    return installFiles(*stage, files, places, keyboardFolder.get(), keyboardContent);
}
