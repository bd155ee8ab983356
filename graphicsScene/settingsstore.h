#ifndef SETTINGSSTORE_H
#define SETTINGSSTORE_H

#include <QSettings>

// The program's settings files: the default store (organisation "QVSettings", application "TevraSetting", the same
// file "TevraSetting.conf" as before) and the per-label parameter files ("PrintParaForFile/<name>.ini"). They keep
// Qt's INI text, but go through a settings format of our own (IniCodec), so that
// - a write reaches the disk whole or not at all: Qt writes beside the old file and renames over it; our writer
//   flushes and checks every byte first, so a short write (full disk, file-size limit) or a read-only folder leaves
//   the old file as it was and sets the settings object's status to QSettings::AccessError. The new values stay in
//   memory for this run and go to disk with the next write that succeeds;
// - a value Qt would hand to its variant deserializer ("@Variant(...)") never reaches it: the key reads as absent,
//   with one warning, and the rest of the file reads as before;
// - a write is durable once commit() returns: Qt syncs the file before it renames it into place, and commit() then
//   syncs its folder. A write that Qt makes later on its own (the settings object's destructor, its event) is not,
//   so every writer ends with commit().
//
// install() makes the format the default of every default-constructed QSettings, which the pages use:
//     QSettings settings;
//     settings.setValue(QStringLiteral("Group/key"), value);
//     if (!SettingsStore::commit(settings))
//         MyMessageBox::showMsg(...); // only where the caller wants to know
class SettingsStore
{
public:
    // Registers the format (once) and makes it the default of every default-constructed QSettings.
    static void install();
    // The format, for QSettings objects on a file of their own (QSettings(path, SettingsStore::format())).
    static QSettings::Format format();
    // Writes what settings holds, syncs the folder of every file written since the last commit, and says whether it
    // reached the disk (false: the file is as it was before, or a folder could not be synced).
    static bool commit(QSettings &settings);
    // Sets key (in the current group) to value unless the store holds that value already: Qt rewrites and syncs
    // the whole file after every setValue, even of the value it holds.
    static void setValue(QSettings &settings, const QString &key, const QVariant &value);

private:
    SettingsStore() = delete;
};

#endif // SETTINGSSTORE_H
