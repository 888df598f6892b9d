#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "RegularFile.h"

// True when something is at `path` that is not a regular file once links are
// followed: a folder, a device, a pipe or a socket, or a link that cannot be
// followed (a loop). A safe write would put a new regular file in its place
// and report success, so nothing is written there; nor is it read before a
// write, as reading a pipe or a device may never end.
inline bool IsNonRegularFile(const QString& path)
{
    const PathNode node = PathNodeAt(path);
    return node == PathNode::Folder || node == PathNode::Other;
}

// Writes all of `bytes` to an open save file and puts it in place. QSaveFile
// does not notice when the last flush of its buffer fails (disk full, size
// limit) and would put the short file in place: flush first, commit only then.
// Nothing is put in place of anything but a regular file.
inline bool WriteWholeAndCommit(QSaveFile& file, const QByteArray& bytes)
{
    if (IsNonRegularFile(file.fileName()))
        return false;
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

// A system's error text as a sentence of its own: capital first, full stop last.
inline QString AsSentence(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
    }
    return text;
}

// Why a file could not be written at `path`, as far as the system tells, as
// a sentence of its own (it follows the line that names the file); empty
// when nothing is in the way now.
inline QString SaveFailureReason(const QString& path)
{
    switch (PathNodeAt(path)) {
    case PathNode::Folder:
        return QStringLiteral("A folder has that name.");
    case PathNode::Other:
        return QStringLiteral("The path is not a regular file.");
    case PathNode::Missing:
    case PathNode::RegularFile:
        break;
    }
    QSaveFile probe(path);
    if (probe.open(QIODevice::WriteOnly)) {
        probe.cancelWriting();
        return QString();
    }
    return AsSentence(probe.errorString());
}
