#ifndef INICODEC_H
#define INICODEC_H

#include <QByteArray>
#include <QSettings>

// Qt's INI text (the format of the settings store and of the per-label parameter files) read and written by our own
// code, byte for byte as Qt 5 writes it: sections for the first part of a key ("[General]" for keys without one),
// keys and values escaped as Qt escapes them, lists separated by ", ", "@ByteArray(...)", "@Rect(...)",
// "@Size(...)", "@Point(...)", "@Invalid()".
// A value Qt would hand to its variant deserializer ("@Variant(...)", "@DateTime(...)", also as a list element)
// never reaches it: the reader drops that key (it reads as absent) and reports it; the rest of the text is read as
// Qt reads it. The reader never fails: what it cannot make sense of, Qt skips too.
// A key longer than MaxKeyLength characters with its section (the program's own are a few dozen) is not read
// either: every key repeats its section's name, so a small file of one long section over many keys would take
// gigabytes.
class IniCodec
{
public:
    static constexpr int MaxKeyLength = 256;

    // Reads text into map (keys "group/key"). Keys dropped for their values are appended to dropped, and the keys
    // left out for their length counted in tooLong, when these are given.
    static void read(
        const QByteArray &text, QSettings::SettingsMap &map, QStringList *dropped = nullptr, int *tooLong = nullptr);
    // The INI text of map. A value of a type Qt can only store through its variant serializer is written as Qt
    // writes it, and reported, since it would be dropped when read back.
    static QByteArray write(const QSettings::SettingsMap &map);

private:
    IniCodec() = delete;
};

#endif // INICODEC_H
