/*
 * Tests the help viewer's single-start service. The first CheckStart in the process makes that
 * service listen, and a later start hands its arguments over as one QDataStream string. The
 * receiving service emits them through MultipleStarted, split at commas. Clients run on threads of
 * their own (HandoffClient, a second CStartService) or as raw POSIX sockets, so the main thread's
 * event loop, which the QTRY macros spin, stays free to serve them. The remaining cases put a
 * stale socket, pipe, link loop, file or folder at ServerName() and check which of them CheckStart
 * takes over.
 */
#include <QtTest>

#include <QDataStream>
#include <QLocalSocket>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "CStartService.h"
#include "FileTestSupport.h"
#include "HelpViewerRig.h"

namespace {

// One handoff message as a later start writes it.
QByteArray handoffMessage(const QString& text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // With this stream version a QString goes out as a quint32 byte count followed by UTF-16 text.
    // "/CONTENTS=EN-US/A.HTM" has 21 characters, so it becomes 4 + 42 = 46 bytes.
    out.setVersion(QDataStream::Qt_4_6);
    out << text;
    return bytes;
}

// A client on a thread of its own (its waits block that thread): sends the
// pieces with the pause between them and reports whether the service closed
// the connection afterwards.
class HandoffClient
{
public:
    // The thread starts inside the initializer list and captures this, so it may run before the
    // constructor body does.
    HandoffClient(QList<QByteArray> pieces, int pauseMs)
        : m_Thread([this, pieces, pauseMs] {
            QLocalSocket socket;
            socket.connectToServer(CStartService::ServerName());
            if (!socket.waitForConnected(5000))
                return;
            for (int i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    QThread::msleep(pauseMs);
                socket.write(pieces.at(i));
                socket.waitForBytesWritten(5000);
            }
            // A socket the service already closed counts at once. Otherwise the client waits up to
            // 10 s for the service to close it. m_Closed is stored before m_Done, so a reader that
            // sees done() true also sees the final closedByViewer().
            m_Closed = socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000);
            m_Done = true;
        })
    {
    }
    // Joining can block for up to 5 + 5 per piece + 10 s when the service never answers.
    ~HandoffClient() { m_Thread.join(); }
    bool done() const { return m_Done; }
    bool closedByViewer() const { return m_Closed; }

private:
    // Both flags are declared before m_Thread, so they are initialised before the thread that
    // writes them starts.
    std::atomic<bool> m_Done{ false };
    std::atomic<bool> m_Closed{ false };
    std::thread m_Thread;
};

// A later start that writes `bytes` and closes at once, before the viewer
// has looked at its connection. False when it could not connect.
bool sendAndClose(const QByteArray& bytes)
{
    // Raw socket calls are used, with no Qt socket or wait, so the close follows the write before
    // the service's event loop has run.
    const QByteArray path = QFile::encodeName(CStartService::ServerName());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy cuts a path longer than sun_path and always ends it with a null byte.
    qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // On a Unix stream socket, connect succeeds as soon as the listener has queued the connection,
    // even before the service accepts it.
    const bool sent = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                      && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    return sent;
}

} // namespace

class tst_HelpViewerService : public QObject
{
    Q_OBJECT

private slots:
    // This runs before every case, so no case creates a service before the runtime folder has been
    // switched.
    void initTestCase() { HelpViewerRig::usePrivateRuntimeFolder(); }

    void receivesWholeMessages_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("expected");
        const QByteArray pages = handoffMessage(QStringLiteral("/INDEX=EN-US/INDEX.HTM,/CONTENTS=EN-US/A.HTM"));
        QTest::newRow("whole message, a comma splits")
            << QList<QByteArray>{ pages } << QStringList{ "/INDEX=EN-US/INDEX.HTM", "/CONTENTS=EN-US/A.HTM" };
        // left(9) is the 4-byte count plus 5 bytes of text, so the split falls inside the second
        // UTF-16 character. The service must keep reading across the 200 ms pause.
        QTest::newRow("two pieces 200 ms apart")
            << QList<QByteArray>{ pages.left(9), pages.mid(9) }
            << QStringList{ "/INDEX=EN-US/INDEX.HTM", "/CONTENTS=EN-US/A.HTM" };
        QTest::newRow("empty text") << QList<QByteArray>{ handoffMessage(QLatin1String("")) } << QStringList{ "" };
    }
    void receivesWholeMessages()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, expected);
        CStartService service;
        // True means this instance is the first one and is now listening.
        QVERIFY(service.CheckStart({ QStringLiteral("viewer") }));
        QSignalSpy started(&service, &CStartService::MultipleStarted);
        HandoffClient client(pieces, 200);
        // The QTRY macros spin the event loop, and the service reads the client's bytes there.
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QCOMPARE(started.at(0).at(0).toStringList(), expected);
        QTRY_VERIFY(client.done());
        QVERIFY(client.closedByViewer());
    }

    void incompleteMessageGivesNothing()
    {
        CStartService service;
        // One zero byte is less than the 4-byte count. The deadline must be shorter than the
        // client's 10 s wait so that the service is the side that closes.
        service.SetDeadline(500);
        QVERIFY(service.CheckStart({ QStringLiteral("viewer") }));
        QSignalSpy started(&service, &CStartService::MultipleStarted);
        HandoffClient client({ QByteArray(1, '\0') }, 0);
        QTRY_VERIFY_WITH_TIMEOUT(client.done(), 5000);
        QVERIFY(client.closedByViewer());
        // Any signal still queued is delivered before the count, so a late emission would fail the
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(started.count(), 0);
    }

    // Later starts that go away at any point of their message, several at
    // once: each is dropped, a whole message still counts, and the viewer
    // goes on taking handoffs.
    void connectionsThatGoAwayAreDropped_data()
    {
        QTest::addColumn<QList<QByteArray>>("clients");
        QTest::addColumn<int>("messages");
        const QByteArray pages = handoffMessage(QStringLiteral("/CONTENTS=EN-US/A.HTM"));
        QTest::newRow("closes before sending") << QList<QByteArray>{ QByteArray() } << 0;
        QTest::newRow("closes within the length") << QList<QByteArray>{ pages.left(2) } << 0;
        // left(9) and left(7) both end inside the text, after the 4-byte count.
        QTest::newRow("two close within the text") << QList<QByteArray>{ pages.left(9), pages.left(7) } << 0;
        QTest::newRow("closes after a whole message") << QList<QByteArray>{ pages } << 1;
        QTest::newRow("several at once")
            << QList<QByteArray>{ QByteArray(), pages, pages.left(3), pages.left(9), pages } << 2;
    }
    void connectionsThatGoAwayAreDropped()
    {
        QFETCH(QList<QByteArray>, clients);
        QFETCH(int, messages);
        CStartService service;
        QVERIFY(service.CheckStart({ QStringLiteral("viewer") }));
        QSignalSpy started(&service, &CStartService::MultipleStarted);
        for (const QByteArray& bytes : clients)
            QVERIFY(sendAndClose(bytes));
        // This client writes last and waits for the close, so the service has been running for all
        // the earlier connections by the time it finishes.
        HandoffClient last({ handoffMessage(QStringLiteral("/INDEX=EN-US/INDEX.HTM")) }, 0);
        QTRY_VERIFY_WITH_TIMEOUT(last.done(), 5000);
        QVERIFY(last.closedByViewer());
        // The earlier clients are not checked as they arrive. The wait is for every whole message
        // plus the last client's.
        QTRY_COMPARE(started.count(), messages + 1);
        QCoreApplication::processEvents();
        // After another pass of the event loop the count is still the same, so no dropped
        // connection produced a late signal.
        QCOMPARE(started.count(), messages + 1);
        QStringList received;
        for (const QList<QVariant>& arguments : started)
            received += arguments.at(0).toStringList();
        QCOMPARE(received.count("/CONTENTS=EN-US/A.HTM"), messages);
        QVERIFY(received.contains("/INDEX=EN-US/INDEX.HTM"));
        QVERIFY(service.IsListening());
        // Every connection's socket object must be gone from the service's children, whether it
        // sent a whole message or broke off.
        QTRY_VERIFY(service.findChildren<QLocalSocket*>().isEmpty());
    }

    void laterStartHandsOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper-cased") << QStringList{ "/contents=en-US/a b.htm" }
                                     << QStringList{ "/CONTENTS=EN-US/A B.HTM" };
        QTest::newRow("no arguments: one empty entry") << QStringList{} << QStringList{ "" };
        QTest::newRow("a comma splits an argument") << QStringList{ "a,b", "c" } << QStringList{ "A", "B", "C" };
    }
    void laterStartHandsOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        CStartService first;
        QVERIFY(first.CheckStart({ QStringLiteral("viewer") }));
        QSignalSpy started(&first, &CStartService::MultipleStarted);
        std::atomic<int> handedOver{ -1 };
        // The second start blocks in CheckStart while the first answers. The first answers only
        // from the main thread's loop, so the second runs on a thread of its own.
        std::thread later([&] {
            CStartService second;
            // Only the arguments after the program name arrive. In the table's first row they
            // arrive upper-cased.
            handedOver = second.CheckStart(QStringList{ QStringLiteral("viewer") } + arguments) ? 0 : 1;
        });
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QCOMPARE(started.at(0).at(0).toStringList(), expected);
        // handedOver goes from -1 to 1 when the second CheckStart returns false, meaning it handed
        // over instead of listening.
        QTRY_COMPARE(handedOver.load(), 1);
        later.join();
    }

    // Only a viewer that answers counts as running: a node at the socket's
    // path that is no live socket is replaced by this viewer's server, as a
    // stale socket is, without ever opening it.
    void nodeThatIsNoLiveSocketIsTakenOver_data()
    {
        QTest::addColumn<QString>("node");
        for (const char* node : { "link loop", "pipe", "regular file" })
            QTest::newRow(node) << QString::fromLatin1(node);
    }
    void nodeThatIsNoLiveSocketIsTakenOver()
    {
        QFETCH(QString, node);
        const QString path = CStartService::ServerName();
        QFile::remove(path);
        if (node == "regular file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("left here") > 0);
        } else {
            // MakeFileNode builds the link loop or the pipe at the path. The regular file above is
            // written by hand.
            QVERIFY(MakeFileNode(node, path));
        }
        CStartService service;
        bool started = false;
        const WatchedCall watched = RunWatched([&] { started = service.CheckStart({ QStringLiteral("viewer") }); },
                                               node == "pipe" ? path : QString(), false);
        QVERIFY2(watched.inTime, "the check did not return");
        QVERIFY(started);
        QVERIFY(service.IsListening());
        // After the takeover the node at the path is a socket.
        QCOMPARE(FileNodeType(path), mode_t(S_IFSOCK));
    }

    // A folder at the path is never replaced: the check fails and tells
    // why, so the viewer can say so instead of ending in silence.
    void folderAtThePathIsKeptAndTold()
    {
        const QString path = CStartService::ServerName();
        QFile::remove(path);
        // The folder gets a child, so the test can later show that nothing inside was removed.
        QVERIFY(QDir().mkpath(path + "/kept"));
        CStartService service;
        QVERIFY(!service.CheckStart({ QStringLiteral("viewer") }));
        QVERIFY(service.ListenFailed());
        QCOMPARE(service.ListenError(), QStringLiteral("a folder has that name"));
        QVERIFY(QFileInfo(path + "/kept").isDir());
        // The folder goes, so that the second part can listen at the same path.
        QVERIFY(QDir(path).removeRecursively());
        // A later start after a running viewer is no failure of that kind.
        CStartService first;
        QVERIFY(first.CheckStart({ QStringLiteral("viewer") }));
        std::atomic<int> told{ -1 };
        std::thread later([&] {
            CStartService second;
            // told becomes 1 only when the later start declined without reporting a listen
            // failure.
            told = !second.CheckStart({ QStringLiteral("viewer") }) && !second.ListenFailed() ? 1 : 0;
        });
        QTRY_VERIFY(told.load() >= 0);
        later.join();
        QCOMPARE(told.load(), 1);
    }

    void staleSocketFileIsTakenOver()
    {
        const QByteArray path = QFile::encodeName(CStartService::ServerName());
        // A node left by an earlier case would make bind fail with the address in use.
        QFile::remove(QString::fromLocal8Bit(path));
        // A socket file nobody listens at, as a viewer that was killed leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        // bind without listen leaves a socket file at which a connect is refused, as with a dead
        // viewer.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));

        CStartService service;
        QVERIFY(service.CheckStart({ QStringLiteral("viewer") }));
        QVERIFY(service.IsListening());
    }
};

QTEST_MAIN(tst_HelpViewerService)
#include "tst_HelpViewerService.moc"
