#include "softwareupdate.h"

#include "commandrunner.h"
#include "devicepaths.h"
#include "replacefile.h"
#include "shelltrace.h"
#include "updateverifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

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

// Update commands may run long (a large unpack): no time limit.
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
    return command(QStringLiteral("tar"), { QStringLiteral("-xzf"), archive, QStringLiteral("-C"), folder });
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

bool removeKeyboardPlugins(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names
        = dir.entryList({ QStringLiteral("libkwop*") }, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (!QFile::remove(dir.filePath(name)))
            return false;
    }
    return true;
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

// The steps of an update started by a starting file, each only for a verified file of the set.
SoftwareUpdate::Result installFiles(const QSet<QString> &files)
{
    const auto copy = [&files](const QString &name, const QString &target) {
        return !files.contains(name) || replaceFile(disk(name), device(target));
    };
    const auto failed = [](const QString &what) { return result(SoftwareUpdate::InstallFailed, what); };

    if (!copy(ProgramFile, QStringLiteral("/opt/ORVALIX_padUnit")))
        return failed(ProgramFile);
    if (files.contains(KernelFile)
        && !(mount(QStringLiteral("/dev/mmcblk3p1"), QStringLiteral("/media"))
            && copy(KernelFile, QStringLiteral("/media/zImage-myimx6a9"))))
        return failed(KernelFile);
    if (files.contains(LogoFile)
        && !(mount(QStringLiteral("/dev/mmcblk0p1"), QStringLiteral("/mnt"))
            && copy(LogoFile, QStringLiteral("/mnt/logo.bmp"))))
        return failed(LogoFile);
    for (const QString &folder : { QStringLiteral("/Sprays"), QStringLiteral("/Image") }) {
        if (!makeFolder(device(folder)))
            return failed(folder);
    }
    if (!copy(ReversionFile, QStringLiteral("/opt/reversion")))
        return failed(ReversionFile);
    if (!copy(TouchFile, QStringLiteral("/usr/local/tslib/etc/ts.conf")))
        return failed(TouchFile);
    if (!copy(SettingsFile, QStringLiteral("/.config/QVSettings/K4NoramSetting.conf")))
        return failed(SettingsFile);
    if (!copy(ProfileFile, QStringLiteral("/etc/profile")))
        return failed(ProfileFile);
    if (files.contains(SoftwareArchive)) {
        const QString copied = device(QStringLiteral("/opt/software.tar.gz"));
        if (!(copy(SoftwareArchive, QStringLiteral("/opt/software.tar.gz"))
                && unpack(copied, device(QStringLiteral("/opt/"))) && QFile::remove(copied)))
            return failed(SoftwareArchive);
    }
    if (!copy(RcLocalFile, QStringLiteral("/etc/rc.local")))
        return failed(RcLocalFile);
    if (files.contains(LibArchive)) {
        const QString lib = device(QStringLiteral("/opt/lib"));
        const QString back = device(QStringLiteral("/opt/lib_back"));
        const bool hasLib = QFileInfo::exists(lib) || QFileInfo(lib).isSymLink();
        if (!(copy(LibArchive, QStringLiteral("/opt/lib.tar.gz"))
                && (!hasLib || (removeAll(back) && QDir().rename(lib, back)))
                && unpack(device(QStringLiteral("/opt/lib.tar.gz")), QDir::currentPath())))
            return failed(LibArchive);
    }
    if (files.contains(KeyboardArchive)
        && !(removeKeyboardPlugins(device(KeyboardPluginDir))
            && unpack(disk(KeyboardArchive), device(KeyboardPluginDir))))
        return failed(KeyboardArchive);
    if (files.contains(DictArchive) && !unpack(disk(DictArchive), device(QStringLiteral("/opt"))))
        return failed(DictArchive);
    if (files.contains(DeviceTreeFile)
        && !(mount(QStringLiteral("/dev/mmcblk3p1"), QStringLiteral("/mnt"))
            && copy(DeviceTreeFile, QStringLiteral("/mnt/myimx6ek200-6s-512m.dtb"))
            && command(QStringLiteral("umount"), { device(QStringLiteral("/mnt")) })))
        return failed(DeviceTreeFile);
    return result(SoftwareUpdate::Installed);
}

SoftwareUpdate::Result runPackage()
{
    const QString name = SoftwareUpdate::packageName;
    if (!unpack(disk(name), device(QStringLiteral("/tmp")))
        || !command(device(QStringLiteral("/tmp/upgradeBag")), QStringList()))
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

    QStringList archives;
    for (const QString &name : qAsConst(used)) {
        if (name.endsWith(QLatin1String(".tar.gz")))
            archives << name;
    }
    const UpdateVerifier::Result check = UpdateVerifier::verify(DevicePaths::udiskDir(), used, archives);
    if (check.outcome == UpdateVerifier::NoValidSignature)
        return result(NoValidSignature);
    if (check.outcome == UpdateVerifier::FileFailed)
        return result(CheckFailed, check.file);

    qCDebug(lcShell) << "installing update files" << used;
    if (used.first() == packageName)
        return runPackage();
    return installFiles(QSet<QString>(used.cbegin(), used.cend()));
}
