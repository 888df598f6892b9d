#ifndef FILETESTSUPPORT_H
#define FILETESTSUPPORT_H

// What the tests of the program's readers, logs and writers put in a file's
// place, and the watch they run such a call under. Header only: the core
// tests use it without the test tools' library.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ProcessFigures.h"

// The nodes a test puts where a file is read or written: a pipe (nobody
// holds its other end), a character device like /dev/zero (it gives bytes
// without end; made in the test's own folder) and a link to itself.
const char* const FILE_NODE_KINDS[] = {"pipe", "zero device", "link loop"};

// A table's column "node" with a row for each of FILE_NODE_KINDS.
inline void AddFileNodeRows()
{
    QTest::addColumn<QString>("node");
    for (const char* node : FILE_NODE_KINDS)
        QTest::newRow(node) << QString::fromLatin1(node);
}

// A settings file's table: the column "node", and "atLock" for a node beside
// the file at its name + ".lock", where Qt's settings class took a lock file
// for every write. A row for each of FILE_NODE_KINDS and a folder in the
// file's place, and for a pipe, a folder and a link loop at the lock's.
inline void AddSettingsNodeRows()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("atLock");
    for (const char* node : FILE_NODE_KINDS)
        QTest::addRow("settings file: %s", node) << QString::fromLatin1(node) << false;
    QTest::newRow("settings file: folder") << QStringLiteral("folder") << false;
    for (const char* node : {"pipe", "folder", "link loop"})
        QTest::addRow("old lock file: %s", node) << QString::fromLatin1(node) << true;
}

// Makes at `path` the node `kind` names (FILE_NODE_KINDS, or "folder"). False
// when this process may not: making a device needs a right that a container
// may withhold, and the caller then skips its row.
inline bool MakeFileNode(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("folder"))
        return ::mkdir(name.constData(), 0700) == 0;
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("zero device"))
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    if (kind == QLatin1String("link loop"))
        return ::symlink(name.constData(), name.constData()) == 0;
    return false;
}

// The type of what is at `path`, links not followed (S_IFIFO, S_IFCHR,
// S_IFLNK, S_IFREG, ...); 0 when nothing is there.
inline mode_t FileNodeType(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Takes away a folder or a link at `path`, links not followed: the release
// of a watched call that retries them (see RunWatched).
inline void RemoveFileNode(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::rmdir(name.constData()) != 0)
        ::unlink(name.constData());
}

// How a watched call went.
struct WatchedCall
{
    // It returned before the deadline.
    bool inTime = false;
    // The most the heap grew, while it ran, above what it held at the start.
    qint64 heapGrowth = 0;
};

// Runs `call` under a watch: on a thread of its own, or (`ownThread` false:
// window code, which must stay on the window's thread) on the caller's
// thread with the watch on another. Past a generous deadline the watch opens
// the other ends of `pipe`, where one is named, until the call has returned,
// so that a call waiting on it returns and the test fails instead of hanging:
// a writer waiting for a reader goes on, and what it writes is taken; a
// reader waiting for a writer goes on and finds the pipe's end. For a call
// that would wait on something else for good (a folder or a link it retries
// without end), `release`, where given, is called past the deadline, again
// and again until the call has returned, to take that away.
inline WatchedCall RunWatched(const std::function<void()>& call, const QString& pipe = QString(),
                              bool ownThread = true, const std::function<void()>& release = {})
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::atomic<bool> done{false};
    const size_t heapBefore = HeapInUse();
    size_t heapMost = heapBefore;
    WatchedCall watched;
    const auto watch = [&] {
        while (!done && std::chrono::steady_clock::now() < deadline) {
            heapMost = std::max(heapMost, HeapInUse());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        watched.inTime = done;
        const QByteArray name = QFile::encodeName(pipe);
        int reader = -1;
        while (!done && (!pipe.isEmpty() || release)) {
            heapMost = std::max(heapMost, HeapInUse());
            if (release)
                release();
            if (pipe.isEmpty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (reader < 0)
                reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            char taken[4096];
            while (reader >= 0 && ::read(reader, taken, sizeof taken) > 0) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Held until the call has returned: a writer must not meet a pipe
        // without a reader.
        if (reader >= 0)
            ::close(reader);
    };
    if (ownThread) {
        std::thread worker([&] {
            call();
            done = true;
        });
        watch();
        worker.join();
    } else {
        std::thread watcher(watch);
        call();
        done = true;
        watcher.join();
    }
    watched.heapGrowth = qint64(heapMost) - qint64(heapBefore);
    return watched;
}

// Holds the process's file size limit at `bytes` while it lives: a write
// beyond it fails (EFBIG) as on a full disk, instead of ending the process
// (SIGXFSZ is ignored meanwhile). A device is no file to write a log to, so
// this stands in for one that is full.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit low = m_Saved;
        low.rlim_cur = bytes;
        m_Set = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_Handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsSet() const { return m_Set; }

private:
    struct rlimit m_Saved {};
    void (*m_Handler)(int) = nullptr;
    bool m_Set = false;
};

#endif // FILETESTSUPPORT_H
