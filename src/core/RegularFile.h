#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QByteArray>
#include <QString>

class QFile;

// Every read of a file that the user or another program may put something
// else in place of, and every append to a log, goes through here: only a
// regular file is opened for it. A pipe without a peer holds whoever opens
// it, and a device may never stop giving bytes; either would hold the thread
// (often the window's) for good. The path is looked at first, so that a
// device is never even opened; what is then opened, without waiting, is
// looked at once more, in case something was put in its place meanwhile.

// What a path names once links are followed.
enum class PathNode {
    Missing, // nothing, or a link whose target does not exist
    RegularFile,
    Folder,
    Other,   // a device, a pipe or a socket, or a link that cannot be
             // followed (a loop, a target out of reach)
};
PathNode PathNodeAt(const QString& path);

// The most a file that is read may hold. The largest files the program
// writes stay well below, in UTF-16 as they are written: a user list of 2000
// projectors in 256 groups, every text at its longest, under 1.5 MB (some
// 640 bytes a projector, 660 a group of five levels); a schedule file of
// 1001 schedules with a no-operating date on every day up to 2050, about
// 2.5 MB (some 1770 bytes a schedule, 40 a date). The model profile file,
// the settings file and the catalogues are far smaller still. An INI file
// is held as a record of some 60 bytes a line, so a file of this size in
// short lines still costs a few hundred MB and a few seconds to read, on
// the window's thread.
const qint64 FILE_READ_LIMIT = Q_INT64_C(8) * 1024 * 1024;

enum class FileRead {
    Done,    // the whole file was read
    Missing, // nothing there
    Refused, // a folder or another node that is no regular file: not read
    Failed,  // it cannot be opened or read, or holds more than the limit
};

// The bytes of the regular file at `path`; empty unless Done. At most
// limit + 1 bytes are read, so a file that grows meanwhile is still failed.
FileRead ReadRegularFile(const QString& path, QByteArray* bytes, qint64 limit = FILE_READ_LIMIT);

// What ReadRegularFile would answer now, without reading.
FileRead CheckRegularFile(const QString& path, qint64 limit = FILE_READ_LIMIT);

enum class AppendOpen {
    Opened,  // an existing file, open for appending
    Made,    // made now, open for appending
    Refused, // no regular file (a pipe is refused without waiting for a reader)
    Failed,  // it (or its folder) cannot be made or opened
};

// Opens the regular file at `path` for appending, in `file` (which takes the
// descriptor), making it when missing.
AppendOpen OpenRegularFileToAppend(const QString& path, QFile* file);

#endif // REGULARFILE_H
