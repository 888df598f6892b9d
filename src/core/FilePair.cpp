#include "FilePair.h"

#include "LogCategories.h"
#include "RegularFile.h"
#include "SaveFileBytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char FILE_PAIR_NEW_SUFFIX[] = ".pair-new";

namespace {

// What the marker says it is, so that a file of another kind is never taken for one.
const QString PAIR_MARKER_KIND = QStringLiteral("Lumivox 5 file pair");
// A marker names a few files: anything larger is none.
const qint64 PAIR_MARKER_LIMIT = 64 * 1024;

QMutex g_PairMutex;
QMutex g_PairHookMutex;
std::function<bool()> g_PairBetweenHook;

QByteArray pairNativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// The file a write at `path` replaces: a link is followed to its end, as
// QSaveFile follows it; a loop leaves the path, which is then no regular file.
QString pairFinalPath(const QString& path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : path;
}

QString pairNewPath(const QString& finalPath)
{
    return finalPath + QLatin1String(FILE_PAIR_NEW_SUFFIX);
}

QString pairErrorSentence(int error)
{
    return AsSentence(qt_error_string(error));
}

QByteArray pairDigest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Persists the names made, replaced and removed in a folder.
void syncPairFolder(const QString& folder)
{
    const int fd = ::open(pairNativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0)
        qCDebug(lcCore, "folder [%s] could not be synced: %s", qUtf8Printable(folder), qUtf8Printable(qt_error_string(errno)));
    ::close(fd);
}

void syncPairFolders(const QStringList& paths)
{
    QSet<QString> done;
    for (const QString& path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!done.contains(folder)) {
            done.insert(folder);
            syncPairFolder(folder);
        }
    }
}

// Removes the regular file at `path` (never a link or another node); true
// when something was removed.
bool removePairFile(const QString& path)
{
    const QByteArray name = pairNativeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::unlink(name.constData()) == 0;
}

// Makes a new regular file at `path` that holds all of `bytes`, synced,
// with `mode` (or the default permissions for -1). A regular file already
// there (an earlier write's) goes first; anything else there stays and
// fails the write. 0, or the errno of the failure.
int writePairFile(const QString& path, const QByteArray& bytes, int mode)
{
    const QByteArray name = pairNativeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return EEXIST;
        if (::unlink(name.constData()) != 0)
            return errno;
    } else if (errno != ENOENT) {
        return errno;
    }
    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode < 0 ? 0666 : 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    int error = 0;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        data += written;
        left -= written;
    }
    if (error == 0 && mode >= 0 && ::fchmod(fd, mode_t(mode)) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(name.constData());
    return error;
}

struct MarkedFile
{
    QString finalPath;
    qint64 size = 0;
    QByteArray digest;
};

QByteArray markerBytes(const QString& markerPath, const QStringList& finals, const QVector<FilePairPart>& parts)
{
    const QDir folder = QFileInfo(markerPath).absoluteDir();
    QJsonArray files;
    for (int i = 0; i < parts.size(); ++i) {
        QJsonObject file;
        file.insert(QStringLiteral("file"), folder.relativeFilePath(finals.at(i)));
        file.insert(QStringLiteral("size"), double(parts.at(i).bytes.size()));
        file.insert(QStringLiteral("md5"), QString::fromLatin1(pairDigest(parts.at(i).bytes)));
        files.append(file);
    }
    QJsonObject marker;
    marker.insert(QStringLiteral("kind"), PAIR_MARKER_KIND);
    marker.insert(QStringLiteral("files"), files);
    return QJsonDocument(marker).toJson(QJsonDocument::Compact);
}

// The files a complete marker names; empty for a marker that is incomplete
// or of another kind.
QVector<MarkedFile> readMarker(const QString& markerPath)
{
    QVector<MarkedFile> marked;
    QByteArray bytes;
    if (ReadRegularFile(markerPath, &bytes, PAIR_MARKER_LIMIT) != FileRead::Done)
        return marked;
    const QJsonObject marker = QJsonDocument::fromJson(bytes).object();
    if (marker.value(QStringLiteral("kind")).toString() != PAIR_MARKER_KIND)
        return marked;
    const QDir folder = QFileInfo(markerPath).absoluteDir();
    for (const QJsonValue& value : marker.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        const QString name = file.value(QStringLiteral("file")).toString();
        const QByteArray digest = file.value(QStringLiteral("md5")).toString().toLatin1();
        if (name.isEmpty() || digest.isEmpty())
            return QVector<MarkedFile>();
        marked.append(MarkedFile{QDir::cleanPath(folder.absoluteFilePath(name)),
                                 qint64(file.value(QStringLiteral("size")).toDouble(-1)), digest});
    }
    return marked;
}

bool holdsMarked(const QString& path, const MarkedFile& file)
{
    QByteArray bytes;
    return ReadRegularFile(path, &bytes) == FileRead::Done && bytes.size() == file.size
           && pairDigest(bytes) == file.digest;
}

void settleLocked(const QString& markerPath, const QStringList& paths)
{
    QStringList newFiles;
    for (const QString& path : paths)
        newFiles << pairNewPath(pairFinalPath(path));

    struct stat st;
    const bool marked = ::lstat(pairNativeName(markerPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (marked) {
        const QVector<MarkedFile> files = readMarker(markerPath);
        // Each file is new already, waits beside it, or neither.
        QVector<bool> waiting(files.size(), false);
        bool anyNew = false;
        bool anyLost = false;
        QStringList finals;
        for (int i = 0; i < files.size(); ++i) {
            const MarkedFile& file = files.at(i);
            finals << file.finalPath;
            newFiles << pairNewPath(file.finalPath);
            if (holdsMarked(file.finalPath, file))
                anyNew = true;
            else if (!IsNonRegularFile(file.finalPath) && holdsMarked(pairNewPath(file.finalPath), file))
                waiting[i] = true;
            else
                anyLost = true;
        }
        if (files.isEmpty()) {
            qCDebug(lcCore, "[%s] is incomplete: the files it would name are not used", qUtf8Printable(markerPath));
        } else if (!anyLost) {
            bool placed = true;
            for (int i = 0; i < files.size(); ++i) {
                if (!waiting.at(i))
                    continue;
                const MarkedFile& file = files.at(i);
                if (::rename(pairNativeName(pairNewPath(file.finalPath)).constData(),
                             pairNativeName(file.finalPath).constData())
                    != 0) {
                    placed = false;
                    qCWarning(lcCore, "[%s] could not be put in place: %s", qUtf8Printable(file.finalPath),
                              qUtf8Printable(qt_error_string(errno)));
                }
            }
            syncPairFolders(finals);
            if (!placed)
                return; // the marker and the new files wait for the next settle
            qCDebug(lcCore, "the files [%s] names are in place", qUtf8Printable(markerPath));
        } else if (anyNew) {
            // Neither the old pair nor the new one can be had any more.
            qCWarning(lcCore, "the files [%s] names cannot all be put in place; they are left as they are",
                      qUtf8Printable(markerPath));
        } else {
            qCDebug(lcCore, "the files [%s] names are gone: the files stay as they were", qUtf8Printable(markerPath));
        }
        ::unlink(pairNativeName(markerPath).constData());
    }
    bool removed = false;
    for (const QString& path : qAsConst(newFiles))
        removed = removePairFile(path) || removed;
    if (marked || removed) {
        newFiles << markerPath;
        syncPairFolders(newFiles);
    }
}

} // namespace

void SetFilePairBetweenReplacements(std::function<bool()> hook)
{
    QMutexLocker lock(&g_PairHookMutex);
    g_PairBetweenHook = std::move(hook);
}

void SettleFilePair(const QString& markerPath, const QStringList& paths)
{
    QMutexLocker lock(&g_PairMutex);
    settleLocked(markerPath, paths);
}

int WriteFilePair(const QString& markerPath, const QVector<FilePairPart>& parts, QString* reason)
{
    QMutexLocker lock(&g_PairMutex);
    QStringList paths;
    for (const FilePairPart& part : parts)
        paths << part.path;
    settleLocked(markerPath, paths);

    // Each file as it is now: nothing but a regular file is replaced, and
    // one this user may not write stays, as a save in place would leave it.
    QStringList finals;
    QVector<int> modes;
    for (int i = 0; i < parts.size(); ++i) {
        const QString finalPath = pairFinalPath(parts.at(i).path);
        finals << finalPath;
        if (IsNonRegularFile(finalPath)) {
            *reason = SaveFailureReason(finalPath);
            return i;
        }
        const QByteArray name = pairNativeName(finalPath);
        struct stat st;
        if (::stat(name.constData(), &st) == 0) {
            if (::access(name.constData(), W_OK) != 0) {
                *reason = pairErrorSentence(errno);
                return i;
            }
            modes << int(st.st_mode & 07777);
        } else {
            modes << -1;
            QDir().mkpath(QFileInfo(finalPath).absolutePath());
        }
    }

    // The new files, complete and synced, beside the old ones.
    for (int i = 0; i < parts.size(); ++i) {
        const int error = writePairFile(pairNewPath(finals.at(i)), parts.at(i).bytes, modes.at(i));
        if (error == 0)
            continue;
        for (int written = 0; written < i; ++written)
            removePairFile(pairNewPath(finals.at(written)));
        *reason = error == EEXIST ? SaveFailureReason(pairNewPath(finals.at(i))) : pairErrorSentence(error);
        if (reason->isEmpty())
            *reason = pairErrorSentence(error);
        return i;
    }
    QStringList newFiles;
    for (const QString& finalPath : qAsConst(finals))
        newFiles << pairNewPath(finalPath);
    syncPairFolders(newFiles);

    // From the marker on, the new files are the pair's.
    const int markerError = writePairFile(markerPath, markerBytes(markerPath, finals, parts), -1);
    if (markerError != 0) {
        for (const QString& path : qAsConst(newFiles))
            removePairFile(path);
        *reason = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(markerPath),
                                               markerError == EEXIST ? SaveFailureReason(markerPath)
                                                                     : pairErrorSentence(markerError));
        return 0;
    }
    syncPairFolder(QFileInfo(markerPath).absolutePath());

    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            QMutexLocker hookLock(&g_PairHookMutex);
            if (g_PairBetweenHook && !g_PairBetweenHook())
                return -1;
        }
        if (::rename(pairNativeName(newFiles.at(i)).constData(), pairNativeName(finals.at(i)).constData()) == 0)
            continue;
        const int error = errno;
        if (i == 0) {
            // Nothing replaced yet: the pair is given up as a whole.
            ::unlink(pairNativeName(markerPath).constData());
            syncPairFolder(QFileInfo(markerPath).absolutePath());
            for (const QString& path : qAsConst(newFiles))
                removePairFile(path);
            *reason = pairErrorSentence(error);
            return 0;
        }
        // The first is in place: the marker stays until a settle has put
        // the rest in place too, trying once more now.
        qCWarning(lcCore, "[%s] could not be put in place: %s", qUtf8Printable(finals.at(i)),
                  qUtf8Printable(qt_error_string(error)));
        settleLocked(markerPath, paths);
        return -1;
    }
    syncPairFolders(finals);
    ::unlink(pairNativeName(markerPath).constData());
    syncPairFolder(QFileInfo(markerPath).absolutePath());
    return -1;
}
