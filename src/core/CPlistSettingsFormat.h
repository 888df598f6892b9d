#ifndef CPLISTSETTINGSFORMAT_H
#define CPLISTSETTINGSFORMAT_H

#include <QIODevice>
#include <QSettings>
#include <QString>

// The settings file's format: an XML property list whose top dictionary holds
// one nested dictionary per key segment ("a/b/c" is a > b > c). Values are
// string, integer, real, true/false, data (byte arrays), date and array;
// QSettings does the file handling (lock, new file swapped in on write).
class CPlistSettingsFormat
{
public:
    // The QSettings format, registered on first use.
    static QSettings::Format Format();

    // QSettings read and write functions of the format.
    static bool Read(QIODevice& device, QSettings::SettingsMap& map);
    static bool Write(QIODevice& device, const QSettings::SettingsMap& map);

    // The state of the file as a settings file: NoError when it is missing,
    // empty or a property list this format reads, FormatError when it cannot
    // be parsed, AccessError when it cannot be read (read as ReadRegularFile
    // reads: a path that is no regular file, or a file above the read limit,
    // is AccessError unread).
    static QSettings::Status CheckFile(const QString& path);

    // Whether QSettings may be given the file at `path`: it is missing, or a
    // regular file that ReadRegularFile would read. QSettings opens and reads
    // the file itself; it would wait on a pipe for good, read a device
    // without end, and put a new file in place of either. Anything else
    // counts as an unreadable file, which QSettings never opens.
    static bool IsUsableFile(const QString& path);

private:
    CPlistSettingsFormat() = delete;
};

#endif // CPLISTSETTINGSFORMAT_H
