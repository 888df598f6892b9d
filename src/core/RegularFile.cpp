#include "RegularFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openWithoutWaiting(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void closeDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Opens the regular file at `path` to read it: Done with `*fd` open and
// `*size` its size, or what ReadRegularFile answers without reading.
FileRead openToRead(const QString& path, qint64 limit, int* fd, qint64* size)
{
    *fd = -1;
    switch (PathNodeAt(path)) {
    case PathNode::Missing:
        return FileRead::Missing;
    case PathNode::Folder:
    case PathNode::Other:
        return FileRead::Refused;
    case PathNode::RegularFile:
        break;
    }
    const int opened = openWithoutWaiting(QFile::encodeName(path), O_RDONLY);
    if (opened < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    struct stat st;
    FileRead result = FileRead::Done;
    if (::fstat(opened, &st) != 0)
        result = FileRead::Failed;
    else if (!S_ISREG(st.st_mode))
        result = FileRead::Refused;
    else if (st.st_size > limit)
        result = FileRead::Failed;
    if (result != FileRead::Done) {
        closeDescriptor(opened);
        return result;
    }
    *fd = opened;
    *size = st.st_size;
    return result;
}

} // namespace

PathNode PathNodeAt(const QString& path)
{
    if (path.isEmpty())
        return PathNode::Missing;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? PathNode::RegularFile : S_ISDIR(st.st_mode) ? PathNode::Folder : PathNode::Other;
    // Nothing there, or a link to nothing: a write may make the file.
    if (errno == ENOENT)
        return PathNode::Missing;
    // A link that is there but cannot be followed (a loop, a target where
    // this user may not look) is no missing file: a write would replace the
    // link itself. Where not even the path can be looked at, nothing can be
    // read or made there either.
    return ::lstat(name.constData(), &st) == 0 ? PathNode::Other : PathNode::Missing;
}

FileRead ReadRegularFile(const QString& path, QByteArray* bytes, qint64 limit)
{
    bytes->clear();
    int fd = -1;
    qint64 size = 0;
    const FileRead opened = openToRead(path, limit, &fd, &size);
    if (opened != FileRead::Done)
        return opened;

    // One byte more than the limit allows tells a file that grew past it.
    const qint64 most = limit + 1;
    QByteArray data;
    data.resize(int(qMin(size + 1, most)));
    qint64 have = 0;
    FileRead result = FileRead::Done;
    while (have < most) {
        if (have == data.size())
            data.resize(int(qMin(most, have + qMax(have, qint64(64 * 1024)))));
        const ssize_t n = ::read(fd, data.data() + have, size_t(data.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = FileRead::Failed;
            break;
        }
        if (n == 0)
            break;
        have += n;
    }
    closeDescriptor(fd);
    if (result == FileRead::Done && have > limit)
        result = FileRead::Failed;
    if (result == FileRead::Done) {
        data.resize(int(have));
        *bytes = data;
    }
    return result;
}

FileRead CheckRegularFile(const QString& path, qint64 limit)
{
    int fd = -1;
    qint64 size = 0;
    const FileRead result = openToRead(path, limit, &fd, &size);
    closeDescriptor(fd);
    return result;
}

AppendOpen OpenRegularFileToAppend(const QString& path, QFile* file)
{
    const PathNode before = PathNodeAt(path);
    if (before == PathNode::Folder || before == PathNode::Other)
        return AppendOpen::Refused;
    // Without waiting: a pipe without a reader fails the open at once (ENXIO).
    const int fd = openWithoutWaiting(QFile::encodeName(path), O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (fd < 0)
        return errno == ENXIO ? AppendOpen::Refused : AppendOpen::Failed;
    struct stat st;
    const bool looked = ::fstat(fd, &st) == 0;
    if (!looked || !S_ISREG(st.st_mode)) {
        closeDescriptor(fd);
        // A pipe that has a reader opens; it is refused all the same.
        return looked ? AppendOpen::Refused : AppendOpen::Failed;
    }
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        closeDescriptor(fd);
        return AppendOpen::Failed;
    }
    return before == PathNode::Missing ? AppendOpen::Made : AppendOpen::Opened;
}
