#ifndef SOFTWAREUPDATE_H
#define SOFTWAREUPDATE_H

#include <QString>
#include <QStringList>

// The software update from the USB disk ("/udisk/"). When any of the starting files is on the disk, the update
// files are installed into the device's install and boot locations step by step; otherwise the update package
// "upgradeBag.tar.gz" is unpacked into a new private folder in "/tmp" and the program "upgradeBag" it delivers
// there is run. The signed manifest is checked first (UpdateVerifier). Before anything is written, every place the
// update writes is looked up: a plain file is written where its target leads (as cp does), and that place and every
// folder written into must stand and, with a device root set (DevicePaths), lie inside it. Then every file the update
// uses is read from the disk once into a staged copy on the device, checked against the manifest on the way
// (UpdateStage); the steps install and unpack only those copies, never the disk's files. Before the first target
// changes, every step is judged against the files and folders as the steps before it will leave them (PlannedTree,
// TarArchive), so that a set any step would refuse changes nothing. Each copy replaces its target whole, the keyboard
// plug-ins only once their archive unpacked whole, every command and file operation is checked, and the first failure
// (one nothing could foresee: a full disk, a failing command) stops the update, part way when the device changed
// before it. Paths go through DevicePaths, commands through CommandRunner without a time limit. Runs synchronously; no
// widgets: the About page asks and reports.
class SoftwareUpdate
{
public:
    enum Outcome {
        NoUpdateFiles, // neither a starting file nor the package
        NoValidSignature,
        CheckFailed, // file: the update file (or device folder) whose step failed the check; nothing changed
        InstallFailed, // file: the file (or folder) that could not be installed; nothing changed before
        StoppedPartWay, // as InstallFailed, once earlier steps changed the device
        Installed, // through the starting files: the device is to be restarted
        PackageInstalled, // the package's program ran and exited with 0
    };
    struct Result
    {
        Outcome outcome = NoUpdateFiles;
        QString file;
    };

    static Result run();

    // The update files of the disk in the order they are applied, and those whose presence starts the update.
    static QStringList updateFiles();
    static QStringList startingFiles();
    static const QString packageName; // "upgradeBag.tar.gz"

private:
    SoftwareUpdate() = delete;
};

#endif // SOFTWAREUPDATE_H
