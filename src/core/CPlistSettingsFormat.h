#ifndef CPLISTSETTINGSFORMAT_H
#define CPLISTSETTINGSFORMAT_H

#include <QFileDevice>
#include <QIODevice>
#include <QSettings>
#include <QString>

// The settings file's format: an XML property list whose top dictionary holds
// one nested dictionary per key segment ("a/b/c" is a > b > c). Values are
// string, integer, real, true/false, data (byte arrays), date and array.
// The programs read a settings file once through the core reader and write it
// whole through a new file put in its place (ReadFile, WriteFile): no lock
// file beside it, and no second opening after a look at what is there.
class CPlistSettingsFormat
{
public:
    // The same format for QSettings, registered on first use: what another
    // program that uses Qt's settings class reads and writes.
    static QSettings::Format Format();

    // QSettings read and write functions of the format.
    static bool Read(QIODevice& device, QSettings::SettingsMap& map);
    static bool Write(QIODevice& device, const QSettings::SettingsMap& map);

    // The values of the settings file at `path`, read as ReadRegularFile
    // reads (one opening, a regular file only, at most the read limit):
    // NoError with its values (none when it is missing or empty), FormatError
    // when it cannot be parsed, AccessError when it cannot be read (a path
    // that is no regular file, or a file above the read limit, is AccessError
    // unread). `map` is left empty unless NoError.
    static QSettings::Status ReadFile(const QString& path, QSettings::SettingsMap* map);

    // The state of the file as a settings file, as ReadFile finds it.
    static QSettings::Status CheckFile(const QString& path);

    // Writes `map` as the whole settings file at `path`: a new file, synced
    // and then put in place of the old one, never in place of anything but a
    // regular file. The new file gets `permissions` where some are given,
    // else the old file's. False when the file could not be written; the old
    // one is then as it was.
    static bool WriteFile(const QString& path, const QSettings::SettingsMap& map,
                          QFileDevice::Permissions permissions = QFileDevice::Permissions());

private:
    CPlistSettingsFormat() = delete;
};

#endif // CPLISTSETTINGSFORMAT_H
