#include <QLoggingCategory>
#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CDeviceAccess.h"
#include "CProjectorSimulator.h"
#include "DeviceAccessRecorder.h"
#include "ProcessFigures.h"
#include "SimFrame.h"

namespace {

// The projector's answer to a request: the reply frame of the same command,
// carrying the request's data back.
CSimReply EchoReply(const QByteArray& request)
{
    return CSimReply::Answer(MakeSimFrame(static_cast<unsigned char>(request.at(0)) | 0x20,
                                          static_cast<unsigned char>(request.at(1)), request.mid(5, request.size() - 6)));
}

// Where bytes that answer nothing come. "Just before the send": written
// after the last reply and unread when the next request goes out.
enum StrayAt { WITH_THE_LAST_REPLY, BEFORE_THE_REQUEST, JUST_BEFORE_THE_SEND, AFTER_THE_REQUEST };

QByteArray Request(const QByteArray& data = QByteArray("\x01", 1))
{
    return MakeSimFrame(0x00, 0x85, data);
}

// Bytes that can start no reply: no class byte of any reply among them.
QByteArray Filler(int size)
{
    return QByteArray(size, 'k');
}

// A projector that floods its connection: from the first connection on it
// writes filler as fast as it is read, and ignores the requests it reads
// meanwhile; once told to stop, it answers each request it reads. Blocking
// writes on a thread of its own: the pace is the reader's.
class FloodingPeer
{
public:
    FloodingPeer()
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_Listener >= 0 && ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), size) == 0
            && ::listen(m_Listener, 1) == 0
            && ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Run(); });
    }

    ~FloodingPeer()
    {
        m_bFlood = false;
        m_bStop = true;
        m_Thread.join();
        if (m_Listener >= 0)
            ::close(m_Listener);
    }

    QString Port() const { return QString::number(m_Port); }
    bool Flooding() const { return m_bFlooding; }
    // Returns once no more filler is written.
    void StopFlood()
    {
        m_bFlood = false;
        while (m_bFlooding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    void Run()
    {
        int fd = -1;
        while (!m_bStop && fd < 0) {
            pollfd waiting{m_Listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0)
                fd = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (fd < 0)
            return;
        // A blocked write gives up now and then, so the flood ends when told.
        const timeval tick{0, 20 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tick, sizeof tick);
        const QByteArray filler = Filler(16384);
        QByteArray read;
        const auto takeRequests = [&] {
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got <= 0)
                    return;
                read.append(buffer, int(got));
            }
        };
        m_bFlooding = true;
        while (m_bFlood) {
            const ssize_t sent = ::send(fd, filler.constData(), size_t(filler.size()), MSG_NOSIGNAL);
            Q_UNUSED(sent)
            takeRequests();
            read.clear();
        }
        m_bFlooding = false;
        while (!m_bStop) {
            takeRequests();
            while (const int size = SimFrameLength(read)) {
                const QByteArray reply = EchoReply(read.left(size)).data;
                read.remove(0, size);
                // The filler still queued ahead of the reply may fill the
                // send buffer for a while: a write that gives up on the
                // timeout is tried again, or the reply would be lost.
                for (int at = 0; at < reply.size() && !m_bStop;) {
                    const ssize_t sent = ::send(fd, reply.constData() + at, size_t(reply.size() - at), MSG_NOSIGNAL);
                    if (sent > 0)
                        at += int(sent);
                    else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                        break;
                }
            }
            pollfd readable{fd, POLLIN, 0};
            ::poll(&readable, 1, 20);
        }
        ::close(fd);
    }

    int m_Listener = -1;
    quint16 m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bFlood{true};
    std::atomic<bool> m_bFlooding{false};
};

// The test plays the projector: a listening socket on a free loopback port
// and the one connection the manager opens to it, written to directly.
struct PlayedProjector
{
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;

    bool Listen() { return server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    QString Port() const { return QString::number(server.serverPort()); }

    // The connection (taken on the first request) has brought `request`,
    // which is read.
    bool ReadRequest(const QByteArray& request)
    {
        if (!peer) {
            if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }))
                return false;
            peer.reset(server.nextPendingConnection());
        }
        if (!QTest::qWaitFor([&] { return peer->bytesAvailable() >= request.size(); }))
            return false;
        return peer->readAll() == request;
    }

    bool Write(const QByteArray& bytes) { return peer->write(bytes) == bytes.size() && peer->flush(); }
};

// Rows for each way the manager runs: in the caller's thread, or with its
// connections on a worker thread; the "worker" column comes first.
template <typename AddRows>
void InBothModes(AddRows addRows)
{
    for (const bool worker : {false, true})
        addRows(worker, worker ? "worker thread, " : "caller's thread, ");
}

} // namespace

// One manager and simulated projectors on free loopback ports.
class tst_CDeviceAccess : public QObject
{
    Q_OBJECT

    CProjectorSimulator* m_Simulator = nullptr;
    CDeviceAccess* m_Access = nullptr;
    DeviceAccessRecorder* m_Recorder = nullptr;

    CSimulatedProjector* StartProjectors(int count)
    {
        if (!m_Simulator->Start(count, CProjectorSimulator::ADDRESS_PER_PROJECTOR, 0)) {
            qWarning("%s", qPrintable(m_Simulator->ErrorString()));
            return nullptr;
        }
        m_Simulator->SetHandler(EchoReply);
        return m_Simulator->Projector(0);
    }

    void Send(int id, const CSimulatedProjector* projector, QByteArray frame = Request())
    {
        QString host = projector->AddressText();
        QString port = projector->PortText();
        m_Access->SendCommand(id, &frame, 0, 0, &host, &port, false);
    }

    void SendTo(int id, QString host, QString port, QByteArray frame = Request())
    {
        m_Access->SendCommand(id, &frame, 0, 0, &host, &port, false);
    }

    // The row's mode: with a worker the connections live on its thread.
    bool StartMode()
    {
        QFETCH(bool, worker);
        return !worker || m_Access->StartWorkerThread(1);
    }

private slots:
    void initTestCase()
    {
        // Per-connection traces would bury the test log.
        QLoggingCategory::setFilterRules(QStringLiteral("lumivox.devicelink*.debug=false\ndefault.debug=false"));
    }

    void init()
    {
        m_Simulator = new CProjectorSimulator;
        m_Access = new CDeviceAccess;
        m_Recorder = new DeviceAccessRecorder(m_Access);
    }

    void cleanup()
    {
        delete m_Recorder;
        delete m_Access;
        delete m_Simulator;
    }

    // A peer that keeps sending after its reply: only the reply is handed on,
    // however much arrives while no request is outstanding.
    void bytesAfterTheReplyDoNotPileUp()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        const int chunks = 48;
        m_Simulator->SetHandler([chunks](const QByteArray& request) {
            CSimReply reply = EchoReply(request);
            const int replySize = reply.data.size();
            // Each junk chunk claims the largest data length and carries it.
            const QByteArray junk = MakeSimFrame(0x20, 0x85, QByteArray(4095, 'j')).leftJustified(8192, 'k');
            reply.data.append(junk.repeated(chunks));
            reply.chunkSizes.append(replySize);
            for (int i = 0; i < chunks - 1; ++i)
                reply.chunkSizes.append(junk.size());
            reply.gapMs = 5;
            return reply;
        });
        Send(5, projector);
        QTRY_COMPARE(m_Recorder->Results(5).size(), 1);
        QTest::qWait(chunks * 5 + 200);
        QCOMPARE(m_Recorder->Results(5).size(), 1);
        QCOMPARE(m_Recorder->Results(5).first().data, MakeSimFrame(0x20, 0x85, "\x01"));
    }

    // A reply is framed from its own first byte: its class with 0x20 or 0xA0
    // set, then its code. Whatever the projector sends that cannot start it
    // is dropped, however it is split and whenever it arrives: with the last
    // reply, before the next request goes out, or after the projector has
    // read that request and before it answers. What reached the program
    // before the request went out never answers it, even a frame of the
    // request's own command still unread when the request is sent.
    void replyIsFramedFromItsOwnFirstByte_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::addColumn<int>("at");
        QTest::addColumn<QList<QByteArray>>("stray"); // each written on its own
        InBothModes([](bool worker, const char* mode) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s%s", mode, name) << worker;
            };
            row("CR in the last reply's segment") << int(WITH_THE_LAST_REPLY) << QList<QByteArray>{"\r"};
            row("CR before the request") << int(BEFORE_THE_REQUEST) << QList<QByteArray>{"\r"};
            row("another command's frame before the request")
                << int(BEFORE_THE_REQUEST) << QList<QByteArray>{MakeSimFrame(0x23, 0x10, "zz")};
            const QByteArray own = MakeSimFrame(0x20, 0x85, "\x09");
            row("the request's own frame, in three, unread at the send")
                << int(JUST_BEFORE_THE_SEND) << QList<QByteArray>{own.left(2), own.mid(2, 3), own.mid(5)};
            row("the request's own header claiming 4095 bytes, in four, unread at the send")
                << int(JUST_BEFORE_THE_SEND)
                << QList<QByteArray>{QByteArray::fromHex("20"), QByteArray::fromHex("85"), QByteArray::fromHex("000F"),
                                     QByteArray::fromHex("FF")};
            row("a lone CR") << int(AFTER_THE_REQUEST) << QList<QByteArray>{"\r"};
            row("CR, then LF") << int(AFTER_THE_REQUEST) << QList<QByteArray>{"\r", "\n"};
            row("x, yy, CRLF") << int(AFTER_THE_REQUEST) << QList<QByteArray>{"x", "yy", "\r\n"};
            const QByteArray unasked = MakeSimFrame(0x23, 0x10, "zz");
            row("a frame nobody asked for, in three")
                << int(AFTER_THE_REQUEST) << QList<QByteArray>{unasked.left(2), unasked.mid(2, 3), unasked.mid(5)};
            row("a header that claims 4095 bytes")
                << int(AFTER_THE_REQUEST) << QList<QByteArray>{QByteArray::fromHex("22860F0FFF")};
            // The reply's class byte alone: the code byte after it decides.
            row("a blank, the positive class byte") << int(AFTER_THE_REQUEST) << QList<QByteArray>{" "};
            row("the negative class byte, then CR") << int(AFTER_THE_REQUEST) << QList<QByteArray>{"\xA0", "\r"};
        });
    }

    void replyIsFramedFromItsOwnFirstByte()
    {
        QFETCH(int, at);
        QFETCH(QList<QByteArray>, stray);
        QVERIFY(StartMode());
        PlayedProjector projector;
        QVERIFY(projector.Listen());
        const QString port = projector.Port();
        const QList<QByteArray> requests{Request("\x01"), Request("\x02"), Request("\x03")};
        const auto writeStray = [&](bool unread) {
            for (const QByteArray& bytes : stray) {
                QVERIFY(projector.Write(bytes));
                // Most likely a read of its own; the outcome is the same either
                // way. Unread: the manager's loop does not run meanwhile.
                if (unread)
                    QThread::msleep(20);
                else
                    QTest::qWait(20);
            }
        };

        for (int n = 0; n < requests.size(); ++n) {
            if (at == JUST_BEFORE_THE_SEND && n > 0)
                writeStray(true);
            SendTo(3, QStringLiteral("127.0.0.1"), port, requests.at(n));
            // The request goes out before any socket is looked at again.
            QCoreApplication::sendPostedEvents(m_Access, QEvent::MetaCall);
            QVERIFY(projector.ReadRequest(requests.at(n)));
            if (at == AFTER_THE_REQUEST)
                writeStray(false);
            const QByteArray reply = EchoReply(requests.at(n)).data;
            QVERIFY(projector.Write(at == WITH_THE_LAST_REPLY ? reply + stray.join() : reply));
            QTRY_COMPARE(m_Recorder->Results(3).size(), n + 1);
            QCOMPARE(m_Recorder->Results(3).at(n).kind, QStringLiteral("received"));
            QCOMPARE(m_Recorder->Results(3).at(n).data, reply);
            if (at == BEFORE_THE_REQUEST)
                writeStray(false);
        }
        QTest::qWait(100);
        QCOMPARE(m_Recorder->Results(3).size(), requests.size());
    }

    // More than one read's worth arriving at once (filler no reply can start
    // with, then the reply): every byte reaches the manager, not only what
    // the next arrival brings along, so the reply and the ones after it are
    // read.
    void aLargeBurstIsReadToTheEnd_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::addColumn<int>("filler");
        InBothModes([](bool worker, const char* mode) {
            QTest::addRow("%s64 KB", mode) << worker << 64 * 1024;
            QTest::addRow("%s1 MB", mode) << worker << 1024 * 1024;
        });
    }

    void aLargeBurstIsReadToTheEnd()
    {
        QFETCH(int, filler);
        QVERIFY(StartMode());
        PlayedProjector projector;
        QVERIFY(projector.Listen());
        for (int n = 1; n <= 3; ++n) {
            const QByteArray request = Request(QByteArray(1, char(n)));
            SendTo(4, QStringLiteral("127.0.0.1"), projector.Port(), request);
            QVERIFY(projector.ReadRequest(request));
            const QByteArray reply = EchoReply(request).data;
            // More than the socket takes at once: the rest follows as it is read.
            projector.peer->write(n == 1 ? Filler(filler) + reply : reply);
            QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(4).size(), n, 8000);
            QCOMPARE(m_Recorder->Results(4).at(n - 1).kind, QStringLiteral("received"));
            QCOMPARE(m_Recorder->Results(4).at(n - 1).data, reply);
        }
    }

    // A projector that never stops sending: each request ends by its
    // response time, the memory held for the connection stays within what a
    // reply can be, and once the flood stops the next request is answered.
    void aPeerThatNeverStopsSending_data()
    {
        QTest::addColumn<bool>("worker");
        InBothModes([](bool worker, const char* mode) { QTest::addRow("%sfiller without end", mode) << worker; });
    }

    void aPeerThatNeverStopsSending()
    {
        QVERIFY(StartMode());
        FloodingPeer projector;
        const QString host = QStringLiteral("127.0.0.1");
        SendTo(6, host, projector.Port(), Request("\x01"));
        QTRY_VERIFY(projector.Flooding());
        // Once the flood is under way: what the program holds from then on.
        QTest::qWait(500);
        const size_t heapBefore = HeapInUse();
        const long residentBefore = ResidentKiB();
        size_t heapMost = heapBefore;
        long residentMost = residentBefore;
        const int floodRequests = 2;
        for (int n = 1; n <= floodRequests; ++n) {
            if (n > 1)
                SendTo(6, host, projector.Port(), Request(QByteArray(1, char(n))));
            QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Count(6, "send"), n, 5000);
            const qint64 sentAt = m_Recorder->Of(6, "send").at(n - 1).atMs;
            while (m_Recorder->Results(6).size() < n && m_Recorder->Now() - sentAt < 8000) {
                QTest::qWait(100);
                heapMost = qMax(heapMost, HeapInUse());
                residentMost = qMax(residentMost, ResidentKiB());
            }
            QCOMPARE(m_Recorder->Results(6).size(), n);
            const DeviceEvent result = m_Recorder->Results(6).at(n - 1);
            QCOMPARE(result.kind, QStringLiteral("error"));
            QCOMPARE(result.code, -21);
            QVERIFY2(result.atMs - sentAt >= 4500 && result.atMs - sentAt < 6500,
                     qPrintable(QStringLiteral("ended after %1 ms").arg(result.atMs - sentAt)));
        }
        const qint64 heapGrowth = qint64(heapMost) - qint64(heapBefore);
        QVERIFY2(heapGrowth < 4 * 1024 * 1024, qPrintable(QStringLiteral("heap grew by %1 KiB").arg(heapGrowth / 1024)));
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizer holds freed blocks back for a while: resident memory
        // says nothing there.
        QVERIFY2(residentMost - residentBefore < 4 * 1024,
                 qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(residentMost - residentBefore)));
#endif

        projector.StopFlood();
        const QByteArray last = Request("\x09");
        SendTo(6, host, projector.Port(), last);
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(6).size(), floodRequests + 1, 8000);
        QCOMPARE(m_Recorder->Results(6).last().kind, QStringLiteral("received"));
        QCOMPARE(m_Recorder->Results(6).last().data, EchoReply(last).data);
    }

    // A reply's class byte alone may be a stray one: no frame gap runs for it
    // until its code byte has come, so a reply that follows later is still
    // this request's; with nothing after it the response time ends the
    // request (the byte handed on as before), and the next request is
    // answered.
    void aLoneClassByteWaitsForItsCode_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::addColumn<QByteArray>("lone");
        QTest::addColumn<bool>("replyLater");
        InBothModes([](bool worker, const char* mode) {
            QTest::addRow("%spositive class, the reply 1500 ms later", mode) << worker << QByteArray("\x20") << true;
            QTest::addRow("%snegative class, the reply 1500 ms later", mode) << worker << QByteArray("\xA0") << true;
            QTest::addRow("%spositive class, then silence", mode) << worker << QByteArray("\x20") << false;
        });
    }

    void aLoneClassByteWaitsForItsCode()
    {
        QFETCH(QByteArray, lone);
        QFETCH(bool, replyLater);
        QVERIFY(StartMode());
        PlayedProjector projector;
        QVERIFY(projector.Listen());
        const QString port = projector.Port();
        const QByteArray first = Request("\x01");
        SendTo(2, QStringLiteral("127.0.0.1"), port, first);
        QVERIFY(projector.ReadRequest(first));
        QVERIFY(projector.Write(lone));
        QTest::qWait(1500);
        if (replyLater)
            QVERIFY(projector.Write(EchoReply(first).data));
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(2).size(), 1, 8000);
        const DeviceEvent result = m_Recorder->Results(2).at(0);
        const qint64 took = result.atMs - m_Recorder->Of(2, "send").at(0).atMs;
        QCOMPARE(result.kind, QStringLiteral("received"));
        if (replyLater) {
            QCOMPARE(result.data, EchoReply(first).data);
        } else {
            QCOMPARE(result.data, lone);
            QVERIFY2(took >= 4500 && took < 6500, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        }

        const QByteArray next = Request("\x02");
        SendTo(2, QStringLiteral("127.0.0.1"), port, next);
        QVERIFY(projector.ReadRequest(next));
        QVERIFY(projector.Write(EchoReply(next).data));
        QTRY_COMPARE(m_Recorder->Results(2).size(), 2);
        QCOMPARE(m_Recorder->Results(2).at(1).kind, QStringLiteral("received"));
        QCOMPARE(m_Recorder->Results(2).at(1).data, EchoReply(next).data);
    }

    void connectSendAndCompleteReply()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        const QByteArray frame = Request("\x07");
        Send(5, projector, frame);
        QCOMPARE(m_Recorder->events.size(), 0); // carried out from the event loop only

        QTRY_COMPARE(m_Recorder->Results(5).size(), 1);
        QCOMPARE(m_Recorder->Kinds(5), (QStringList{"connect", "send", "received"}));
        const QList<DeviceEvent> events = m_Recorder->Of(5);
        QCOMPARE(events.at(0).msg, QStringLiteral("Connected."));
        QCOMPARE(events.at(1).data, frame);
        QCOMPARE(events.at(2).data, MakeSimFrame(0x20, 0x85, "\x07"));
        for (const DeviceEvent& e : events)
            QCOMPARE(e.target, projector->AddressText());
        QCOMPARE(projector->Requests(), QList<QByteArray>{frame});
        QCOMPARE(m_Access->GetConnectionState(5), int(QAbstractSocket::ConnectedState));
        QVERIFY(m_Access->IsCommunicating(5));

        // The open connection carries the next request.
        Send(5, projector, Request("\x08"));
        QTRY_COMPARE(m_Recorder->Results(5).size(), 2);
        QCOMPARE(m_Recorder->Results(5).at(1).data, MakeSimFrame(0x20, 0x85, "\x08"));
        QCOMPARE(projector->AcceptedCount(), 1);
    }

    void replyInChunksCompletesOnTheLast_data()
    {
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("three chunks") << QList<int>{3, 4} << 100;
        // Each gap is shorter than the 600 ms frame gap, all together longer:
        // every chunk restarts the gap.
        QTest::newRow("three slow chunks") << QList<int>{3, 4} << 400;
        QTest::newRow("header split before the length") << QList<int>{4, 1} << 400;
    }

    void replyInChunksCompletesOnTheLast()
    {
        QFETCH(QList<int>, chunks);
        QFETCH(int, gapMs);
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        const QByteArray reply = MakeSimFrame(0x20, 0x85, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
        projector->SetHandler([&](const QByteArray&) {
            CSimReply r = CSimReply::Answer(reply);
            r.chunkSizes = chunks;
            r.gapMs = gapMs;
            return r;
        });
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 1);
        QCOMPARE(m_Recorder->Results(1).at(0).kind, QStringLiteral("received"));
        QCOMPARE(m_Recorder->Results(1).at(0).data, reply);
        QTest::qWait(700);
        QCOMPARE(m_Recorder->Results(1).size(), 1);
    }

    void partialReplyHandedOnAfterFrameGap()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        const QByteArray five = MakeSimFrame(0x20, 0x85, "abcde").left(5);
        projector->SetHandler([&](const QByteArray&) { return CSimReply::Answer(five); });
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 1);
        const DeviceEvent result = m_Recorder->Results(1).at(0);
        QCOMPARE(result.kind, QStringLiteral("received"));
        QCOMPARE(result.data, five);
        const qint64 sentAt = m_Recorder->Of(1, "send").at(0).atMs;
        QVERIFY2(result.atMs - sentAt >= 550, "handed on before the frame gap ended");
        QVERIFY2(result.atMs - sentAt < 4500, "handed on by the response timeout, not the frame gap");

        // The response timer was stopped: no second result for this request.
        QTest::qWait(5000);
        QCOMPARE(m_Recorder->Results(1).size(), 1);
    }

    // A timer's timeout travels through the event loop and can arrive after
    // the request already has its result; it must never give a second one.
    void lateTimeoutsGiveNoSecondResult_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("after a complete reply") << false;
        QTest::newRow("after nothing came in time") << true;
    }

    void lateTimeoutsGiveNoSecondResult()
    {
        QFETCH(bool, silent);
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        CSimFaults faults;
        faults.silent = silent;
        projector->SetFaults(faults);
        Send(1, projector);
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(1).size(), 1, 8000);
        m_Access->f_OnReceiveTimerTimeout(1);
        m_Access->f_OnFrameTimerTimeout(1);
        m_Access->f_OnReceiveTimerTimeout(1);
        QCOMPARE(m_Recorder->Results(1).size(), 1);

        // A late timeout of the old request while the next one is under way
        // is not that request's result either.
        faults.silent = true;
        projector->SetFaults(faults);
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Count(1, "send"), 2);
        m_Access->f_OnReceiveTimerTimeout(1);
        m_Access->f_OnFrameTimerTimeout(1);
        QCOMPARE(m_Recorder->Results(1).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(1).size(), 2, 8000);
        QCOMPARE(m_Recorder->Results(1).at(1).code, -21);
    }

    void silenceEndsWithMinus21()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        CSimFaults faults;
        faults.silent = true;
        projector->SetFaults(faults);
        Send(1, projector);
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(1).size(), 1, 8000);
        const DeviceEvent result = m_Recorder->Results(1).at(0);
        QCOMPARE(result.kind, QStringLiteral("error"));
        QCOMPARE(result.code, -21);
        QCOMPARE(result.target, projector->AddressText());
        QVERIFY(result.atMs - m_Recorder->Of(1, "send").at(0).atMs >= 4500); // timers may fire 5 % early
        QTest::qWait(700);
        QCOMPARE(m_Recorder->Results(1).size(), 1);
        // The connection stays for the next request.
        QCOMPARE(m_Access->GetConnectionState(1), int(QAbstractSocket::ConnectedState));
    }

    void refusedPortReportsSocketErrorAndDeletesTransport()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        projector->SetConnectMode(CSimulatedProjector::CONNECT_REFUSE);
        Send(3, projector);
        QTRY_COMPARE(m_Recorder->Results(3).size(), 1);
        QCOMPARE(m_Recorder->Results(3).at(0).kind, QStringLiteral("error"));
        QCOMPARE(m_Recorder->Results(3).at(0).code, -1000);
        QCOMPARE(m_Access->GetConnectionState(3), -1);
        QCOMPARE(m_Access->GetTransportCount(), 0);
        QTRY_COMPARE(m_Recorder->Count(3, "disconnect"), 1);
        QCOMPARE(m_Recorder->Of(3, "disconnect").at(0).msg, QStringLiteral("Disconnected."));
        QCOMPARE(m_Recorder->Count(3, "send"), 0);

        // The id is free again: the next request opens a new transport.
        projector->SetConnectMode(CSimulatedProjector::CONNECT_ACCEPT);
        Send(3, projector);
        QTRY_COMPARE(m_Recorder->Results(3).size(), 2);
        QCOMPARE(m_Recorder->Results(3).at(1).kind, QStringLiteral("received"));
    }

    void unreachableProjectorTimesOutInSeconds()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        QVERIFY(projector->SetConnectMode(CSimulatedProjector::CONNECT_STALL));
        Send(2, projector);
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(2).size(), 1, 10000);
        const DeviceEvent result = m_Recorder->Results(2).at(0);
        QCOMPARE(result.kind, QStringLiteral("error"));
        QCOMPARE(result.code, -1000 - int(QAbstractSocket::SocketTimeoutError));
        QVERIFY2(result.atMs >= 2500, qPrintable(QString::number(result.atMs)));
        QCOMPARE(m_Access->GetTransportCount(), 0);
        QTRY_COMPARE(m_Recorder->Count(2, "disconnect"), 1);
        QTest::qWait(200);
        QCOMPARE(m_Recorder->Results(2).size(), 1);
    }

    void badHostOrPortEndsTheRequest_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::newRow("empty host") << "" << "7142";
        QTest::newRow("port not a number") << "127.0.0.1" << "abc";
        QTest::newRow("empty port") << "127.0.0.1" << "";
        QTest::newRow("port 0") << "127.0.0.1" << "0";
        QTest::newRow("negative port") << "127.0.0.1" << "-1";
        QTest::newRow("port past 65535") << "127.0.0.1" << "70000";
    }

    void badHostOrPortEndsTheRequest()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        SendTo(4, host, port);
        QTRY_COMPARE(m_Recorder->Results(4).size(), 1);
        QCOMPARE(m_Recorder->Results(4).at(0).kind, QStringLiteral("error"));
        QCOMPARE(m_Recorder->Results(4).at(0).code, -3);
        QCOMPARE(m_Access->GetTransportCount(), 0);
        QTRY_COMPARE(m_Recorder->Count(4, "disconnect"), 1);
        QCOMPARE(m_Recorder->Results(4).size(), 1);
    }

    void requestWithoutHostOrPortIsDropped()
    {
        QByteArray frame = Request();
        QString text = QStringLiteral("127.0.0.1");
        m_Access->SendCommand(1, &frame, 0, 0, nullptr, &text, false);
        m_Access->SendCommand(2, &frame, 0, 0, &text, nullptr, false);
        m_Access->SendCommand(CDeviceAccess::TARGET_MAX, &frame, 0, 0, &text, &text, false);
        m_Access->SendCommand(-1, &frame, 0, 0, &text, &text, false);
        QTRY_COMPARE(m_Access->GetQueuedRequestCount(), 0);
        QTest::qWait(50);
        QCOMPARE(m_Access->GetTransportCount(), 0);
        QCOMPARE(m_Recorder->events.size(), 0);
    }

    void cancelWithoutTransportLeavesTheQueue()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        Send(1, projector);
        QCOMPARE(m_Access->Cancel(1), -1);
        QCOMPARE(m_Access->GetQueuedRequestCount(), 1);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 1);
        QCOMPARE(m_Recorder->Results(1).at(0).kind, QStringLiteral("received"));
    }

    void cancelWhileConnecting()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        QVERIFY(projector->SetConnectMode(CSimulatedProjector::CONNECT_STALL));
        Send(1, projector);
        QTRY_COMPARE(m_Access->GetConnectionState(1), int(QAbstractSocket::ConnectingState));
        QSignalSpy canceled(m_Access, &CDeviceAccess::Canceled);
        QCOMPARE(m_Access->Cancel(1), 0);
        QCOMPARE(canceled.count(), 0); // reported through the event loop
        QVERIFY(m_Access->IsCanceled(1));
        QTRY_COMPARE(canceled.count(), 1);
        QCOMPARE(m_Access->GetConnectionState(1), -1);
        QTRY_COMPARE(m_Recorder->Count(1, "disconnect"), 1);
        // The abandoned attempt reports nothing more, not even its connect timeout.
        QTest::qWait(3500);
        QCOMPARE(m_Recorder->Kinds(1), (QStringList{"canceled", "disconnect"}));
    }

    void cancelWhileConnectedReportsBeforeReturning()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 1);
        QSignalSpy canceled(m_Access, &CDeviceAccess::Canceled);
        QCOMPARE(m_Access->Cancel(1), 0);
        QCOMPARE(canceled.count(), 1);
        QCOMPARE(canceled.at(0).at(0).toInt(), 1);
        QCOMPARE(m_Access->GetConnectionState(1), -1);
        QCOMPARE(m_Recorder->Count(1, "disconnect"), 0);
        QTRY_COMPARE(m_Recorder->Count(1, "disconnect"), 1);
        QTRY_COMPARE(projector->OpenConnectionCount(), 0);
    }

    void cancelWhileAwaitingReplyDropsQueuedRequests()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        CSimFaults faults;
        faults.silent = true;
        projector->SetFaults(faults);
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Count(1, "send"), 1);
        Send(1, projector, Request("\x02")); // queued, not yet carried out
        Send(2, projector);                  // another target's request stays
        QCOMPARE(m_Access->Cancel(1), 0);
        QCOMPARE(m_Recorder->Count(1, "canceled"), 1);
        QCOMPARE(m_Access->GetQueuedRequestCount(), 1);
        QTRY_COMPARE(m_Recorder->Count(2, "send"), 1);
        // Neither the response timer nor the dropped request reports later.
        QTest::qWait(5500);
        QCOMPARE(m_Recorder->Results(1).size(), 1);
        QCOMPARE(m_Recorder->Count(1, "send"), 1);
    }

    void disconnectTimerClosesTheConnection()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 1);
        QCOMPARE(projector->OpenConnectionCount(), 1);

        // Stopped in time, it closes nothing.
        m_Access->DisconnectTimerStart(1);
        QTest::qWait(200);
        m_Access->DisconnectTimerStop(1);
        QTest::qWait(600);
        QCOMPARE(projector->OpenConnectionCount(), 1);
        QCOMPARE(m_Access->GetTransportCount(), 1);

        m_Access->DisconnectTimerStart(1);
        QTRY_COMPARE(m_Recorder->Count(1, "disconnect"), 1);
        QCOMPARE(m_Access->GetTransportCount(), 0);
        QTRY_COMPARE(projector->OpenConnectionCount(), 0);

        // The next request opens a new connection.
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 2);
        QCOMPARE(projector->AcceptedCount(), 2);
    }

    // Two requests for a new target in one event-loop turn share one
    // transport; the second frame waits until the first request has its
    // result, whatever that is, and then goes out at once.
    void twoSendsInOneTurn_data()
    {
        QTest::addColumn<int>("firstAction");
        QTest::addColumn<int>("firstCode");
        QTest::addColumn<int>("connections");
        QTest::newRow("first answered") << int(CSimReply::ACTION_ANSWER) << 0 << 1;
        QTest::newRow("first unanswered") << int(CSimReply::ACTION_SILENCE) << -21 << 1;
        // The connection closes with the frame still waiting: it is opened again.
        QTest::newRow("first closes the connection")
            << int(CSimReply::ACTION_CLOSE) << -1000 - int(QAbstractSocket::RemoteHostClosedError) << 2;
    }

    void twoSendsInOneTurn()
    {
        QFETCH(int, firstAction);
        QFETCH(int, firstCode);
        QFETCH(int, connections);
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        projector->SetHandler([firstAction](const QByteArray& request) {
            if (request != Request("\x01") || firstAction == CSimReply::ACTION_ANSWER)
                return EchoReply(request);
            return firstAction == CSimReply::ACTION_CLOSE ? CSimReply::Close() : CSimReply::Silence();
        });
        Send(1, projector, Request("\x01"));
        Send(1, projector, Request("\x02"));
        QTRY_COMPARE_WITH_TIMEOUT(m_Recorder->Results(1).size(), 2, 9000);
        QCOMPARE(projector->AcceptedCount(), connections);
        QCOMPARE(projector->Requests(), (QList<QByteArray>{Request("\x01"), Request("\x02")}));
        const QList<DeviceEvent> results = m_Recorder->Results(1);
        if (firstCode == 0) {
            QCOMPARE(m_Recorder->Kinds(1), (QStringList{"connect", "send", "received", "send", "received"}));
            QCOMPARE(results.at(0).data, MakeSimFrame(0x20, 0x85, "\x01"));
        } else {
            QCOMPARE(results.at(0).kind, QStringLiteral("error"));
            QCOMPARE(results.at(0).code, firstCode);
        }
        QCOMPARE(results.at(1).kind, QStringLiteral("received"));
        QCOMPARE(results.at(1).data, MakeSimFrame(0x20, 0x85, "\x02"));
    }

    void disconnectRequestClosesAndNextSendReconnects()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 1);
        QCOMPARE(m_Access->Disconnect(1), 0);
        QTRY_COMPARE(m_Recorder->Count(1, "disconnect"), 1);
        QTRY_COMPARE(projector->OpenConnectionCount(), 0);
        QCOMPARE(m_Access->GetTransportCount(), 1); // kept, closed
        QCOMPARE(m_Access->IsCommunicating(1), false);
        Send(1, projector);
        QTRY_COMPARE(m_Recorder->Results(1).size(), 2);
        QCOMPARE(m_Recorder->Results(1).at(1).kind, QStringLiteral("received"));
        QCOMPARE(projector->AcceptedCount(), 2);
    }

    void manyProjectorsEachGetTheirOwnReplies()
    {
        const int count = 200;
        QVERIFY(StartProjectors(count));
        for (int i = 0; i < count; ++i) {
            CSimulatedProjector* projector = m_Simulator->Projector(i);
            const QByteArray tag = QByteArray::number(i);
            projector->SetHandler([tag](const QByteArray&) { return CSimReply::Answer(MakeSimFrame(0x20, 0x85, tag)); });
        }
        for (int i = 0; i < count; ++i)
            Send(100 + i, m_Simulator->Projector(i));
        QTRY_COMPARE_WITH_TIMEOUT([&] {
            int done = 0;
            for (int i = 0; i < count; ++i)
                done += m_Recorder->Results(100 + i).size();
            return done;
        }(), count, 20000);
        QCOMPARE(m_Access->GetTransportCount(), count);
        for (int i = 0; i < count; ++i) {
            const QList<DeviceEvent> results = m_Recorder->Results(100 + i);
            QCOMPARE(results.size(), 1);
            QCOMPARE(results.at(0).kind, QStringLiteral("received"));
            QCOMPARE(results.at(0).data, MakeSimFrame(0x20, 0x85, QByteArray::number(i)));
            QCOMPARE(results.at(0).target, m_Simulator->Projector(i)->AddressText());
            QCOMPARE(m_Simulator->Projector(i)->AcceptedCount(), 1);
        }
    }

    void neutralAnswersWithoutTransport()
    {
        QCOMPARE(m_Access->GetConnectionState(7), -1);
        QCOMPARE(m_Access->IsCommunicating(7), false);
        QCOMPARE(m_Access->GetLastError(7), 0);
        QCOMPARE(m_Access->IsCanceled(7), false);
        QCOMPARE(m_Access->Cancel(7), -1);
        QCOMPARE(m_Access->GetConnectionState(-5), -1);
        QCOMPARE(m_Access->GetConnectionState(99999), -1);
        m_Access->DisconnectTimerStart(7);
        m_Access->DisconnectTimerStop(7);
        m_Access->Delete(7);
        QCOMPARE(m_Access->f_GetUnusedKey(), 0);
        QTest::qWait(20);
        QCOMPARE(m_Recorder->events.size(), 0);
    }

    void deleteTwiceDeletesOnce()
    {
        CSimulatedProjector* projector = StartProjectors(1);
        QVERIFY(projector);
        Send(0, projector);
        QTRY_COMPARE(m_Recorder->Results(0).size(), 1);
        QCOMPARE(m_Access->f_GetUnusedKey(), 1);
        m_Access->Delete(0);
        m_Access->Delete(0);
        QCOMPARE(m_Access->f_GetUnusedKey(), 0);
        QCOMPARE(m_Access->GetConnectionState(0), -1);
        QTRY_COMPARE(m_Recorder->Count(0, "disconnect"), 1);
        QTest::qWait(50);
        QCOMPARE(m_Recorder->Count(0, "disconnect"), 1);
    }
};

QTEST_GUILESS_MAIN(tst_CDeviceAccess)
#include "tst_CDeviceAccess.moc"
