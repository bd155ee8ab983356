#include "settingsstore.h"

#include "filewrite.h"
#include "inicodec.h"
#include "scenetrace.h"

#include <QFileDevice>
#include <QSet>

namespace {

// The files Qt has written through writeSettings and not yet renamed into place with a synced folder: Qt renames its
// save file only once the callback has returned. Settings are written on the GUI thread only.
QSet<QString> writtenFiles;

QString deviceName(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return file ? file->fileName() : QString();
}

bool readSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    QStringList dropped;
    int tooLong = 0;
    IniCodec::read(device.readAll(), map, &dropped, &tooLong);
    for (const QString &key : qAsConst(dropped))
        qCWarning(lcScene) << "settings file" << deviceName(device) << ": the value of" << key
                           << "holds serialized data and is not read";
    if (tooLong > 0)
        qCWarning(lcScene) << "settings file" << deviceName(device) << ":" << tooLong << "keys longer than"
                           << IniCodec::MaxKeyLength << "characters are not read";
    // Never a format error: Qt would then write the next change over every key it could not read.
    return true;
}

bool writeSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    // Qt hands over its save file; false makes it drop the file and leave the old one in place.
    auto *file = qobject_cast<QFileDevice *>(&device);
    const QByteArray text = IniCodec::write(map);
    const bool written = file ? FileWrite::writeAll(*file, text) : device.write(text) == text.size();
    if (!written) {
        qCWarning(lcScene) << "settings file" << deviceName(device) << "could not be written:" << device.errorString();
    } else if (file) {
        // A save file names the file it replaces.
        writtenFiles.insert(file->fileName());
    }
    return written;
}

} // namespace

QSettings::Format SettingsStore::format()
{
    static const QSettings::Format registered
        = QSettings::registerFormat(QStringLiteral("conf"), readSettings, writeSettings, Qt::CaseSensitive);
    return registered;
}

void SettingsStore::install()
{
    QSettings::setDefaultFormat(format());
}

bool SettingsStore::commit(QSettings &settings)
{
    settings.sync();
    QSet<QString> written;
    written.swap(writtenFiles);
    bool synced = true;
    for (const QString &path : qAsConst(written))
        synced = FileWrite::syncFolder(path) && synced;
    return synced && settings.status() == QSettings::NoError;
}

void SettingsStore::setValue(QSettings &settings, const QString &key, const QVariant &value)
{
    // Compared as written: a value read back is text, one set during this run keeps its own type.
    const auto text = [](const QVariant &v) { return IniCodec::write({ { QStringLiteral("k"), v } }); };
    if (settings.contains(key) && text(settings.value(key)) == text(value))
        return;
    settings.setValue(key, value);
}
