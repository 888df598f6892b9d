/*
 * Wraps a CTcpStream socket as a TCP port whose public calls (Connect, Send, Receive, Disconnect
 * and the timeout setters) each build an event object and run the matching handler directly,
 * returning the m_nLastError that handler left. The same handlers are registered by event key, so
 * the event-thread base can also dispatch them. Handlers track m_tsTransportState and pass results
 * on through the f_Tell helpers. The stream reports to the port as its owner, and the f_On
 * notifications read the state back from the socket. A connect either blocks in waitForConnected
 * or, when not waiting, relies on a single-shot timer that replaces a socket still connecting.
 */
#include "CPortTCP.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <exception>

#include "CPortTCPEvent.h"
#include "CTcpStream.h"

namespace {
// The default severity is QtWarningMsg, so the qCDebug lines below print only when logging rules
// enable debug output for this category.
Q_LOGGING_CATEGORY(lcPort, "lumivox.devicelink.port", QtWarningMsg)

using Handler = CEventThread::EventFunction;

// What a clear before a send drops at most from the kernel: a peer that never
// stops sending must not keep the send waiting.
const qint64 CLEAR_MAX = 64 * 1024;
}

// The socket is created first because f_Init and the rest assume m_pSocket exists. On any
// std::exception the socket is deleted before rethrowing, since it has no Qt parent to free it.
CPortTCP::CPortTCP(QObject* parent)
    : CPortBase(parent)
{
    try {
        f_ConnectRenew();
        f_Init();
        f_CreateEventList();
        m_ConnectTimer.setSingleShot(true);
        connect(&m_ConnectTimer, &QTimer::timeout, this, &CPortTCP::f_OnConnectTimeout);
        // The connection is queued, so the emit in f_AbortLator returns before f_OnDisconnected
        // runs on a later event-loop pass.
        connect(this, &CPortTCP::InnerDisconnect, this,
                static_cast<void (CPortTCP::*)()>(&CPortTCP::f_OnDisconnected), Qt::QueuedConnection);
    } catch (const std::exception& e) {
        qCDebug(lcPort, "exception occured [%s]", e.what());
        f_DeleteSocket();
        throw;
    }
}

CPortTCP::~CPortTCP()
{
    // The worker thread only runs after Destruction(); never leave it behind.
    if (isRunning())
        SafeAbort();
    // The stream was created without a parent, so only this deletes it.
    f_DeleteSocket();
}

// Timeouts are in milliseconds, as they go to waitForConnected and QTimer::start. Blocking
// connects are the default.
void CPortTCP::f_Init()
{
    m_Host = QStringLiteral("192.168.0.10");
    m_nPort = 7142;
    m_bWait = true;
    m_nConnectTimeout = 3000;
    m_nSendTimeout = 3000;
    m_nReceiveTimeout = 3000;
    m_nFrameTimeout = 600;
    m_tsTransportState = TS_DISCONNECTED;
    m_nLastError = 0;
    m_SendBuffer.clear();
    m_ReceiveBuffer.clear();
    m_bConnected = false;
    m_bClearBeforeSend = false;
}

void CPortTCP::f_CreateEventList()
{
    // A failing f_AddEvent is logged and construction carries on with the keys added so far.
    try {
        f_AddEvent(CPortTCPEvent::KEY_CONNECT, static_cast<Handler>(&CPortTCP::ConnectProc));
        f_AddEvent(CPortTCPEvent::KEY_SEND, static_cast<Handler>(&CPortTCP::SendProc));
        f_AddEvent(CPortTCPEvent::KEY_RECEIVE, static_cast<Handler>(&CPortTCP::ReceiveProc));
        f_AddEvent(CPortTCPEvent::KEY_DISCONNECT, static_cast<Handler>(&CPortTCP::DisconnectProc));
        f_AddEvent(CPortTCPEvent::KEY_DISCONNECTED, static_cast<Handler>(&CPortTCP::DisconnectedProc));
        f_AddEvent(CPortTCPEvent::KEY_SET_CONNECT_TIMEOUT, static_cast<Handler>(&CPortTCP::SetConnectTimeoutProc));
        f_AddEvent(CPortTCPEvent::KEY_SET_SEND_TIMEOUT, static_cast<Handler>(&CPortTCP::SetSendTimeoutProc));
        f_AddEvent(CPortTCPEvent::KEY_SET_RECEIVE_TIMEOUT, static_cast<Handler>(&CPortTCP::SetReceiveTimeoutProc));
        f_AddEvent(CPortTCPEvent::KEY_SET_FRAME_TIMEOUT, static_cast<Handler>(&CPortTCP::SetFrameTimeoutProc));
    } catch (const std::exception& e) {
        qCDebug(lcPort, "exception occured [%s]", e.what());
    }
}

// ---- public operations ------------------------------------------------------

int CPortTCP::Connect(QString* host, QString* port, bool wait)
{
    // The wait mode changes only when disconnected. A request made mid-connection keeps the
    // earlier mode and is then rejected with -4 by ConnectProc.
    if (m_tsTransportState == TS_DISCONNECTED)
        m_bWait = wait;
    // A null host or port becomes an empty string, which ConnectProc rejects with -3.
    CPortTCPEventConnect event(host ? *host : QString(), port ? *port : QString());
    ConnectProc(&event);
    return m_nLastError;
}

int CPortTCP::Connect(bool wait)
{
    QString host = m_Host;
    QString port = QString::number(m_nPort);
    return Connect(&host, &port, wait);
}

int CPortTCP::Send(QByteArray data, int from, int length)
{
    // QByteArray::mid copies only the requested slice: length -1 takes everything after from, and
    // a from past the end gives an empty send. The clear flag is read here, at call time.
    CPortTCPEventSend event(data.mid(from, length), m_bClearBeforeSend);
    SendProc(&event);
    return m_nLastError;
}

int CPortTCP::Receive(QByteArray* out, int maxSize)
{
    CPortTCPEventReceive event(out, maxSize, m_Condition);
    ReceiveProc(&event);
    return m_nLastError;
}

int CPortTCP::Disconnect()
{
    CPortTCPEventDisconnect event;
    DisconnectProc(&event);
    return m_nLastError;
}

void CPortTCP::SetConnectTimeout(int timeout)
{
    // No range check is made. In blocking mode a negative timeout reaches waitForConnected, where
    // -1 means no limit. In non-blocking mode qMax clamps it to 0.
    CPortTCPEventSetTimeout event(CPortTCPEvent::KEY_SET_CONNECT_TIMEOUT, timeout);
    SetConnectTimeoutProc(&event);
}

void CPortTCP::SetSendTimeout(int timeout)
{
    CPortTCPEventSetTimeout event(CPortTCPEvent::KEY_SET_SEND_TIMEOUT, timeout);
    SetSendTimeoutProc(&event);
}

void CPortTCP::SetReceiveTimeout(int timeout)
{
    CPortTCPEventSetTimeout event(CPortTCPEvent::KEY_SET_RECEIVE_TIMEOUT, timeout);
    SetReceiveTimeoutProc(&event);
}

void CPortTCP::SetFrameTimeout(int timeout)
{
    CPortTCPEventSetTimeout event(CPortTCPEvent::KEY_SET_FRAME_TIMEOUT, timeout);
    SetFrameTimeoutProc(&event);
}

int CPortTCP::GetConnectionState()
{
    return GetSocketState();
}

int CPortTCP::GetSocketState() const
{
    // Without a socket, for example after BeforeDelete, this reports UnconnectedState rather than
    // failing.
    return m_pSocket ? int(m_pSocket->state()) : int(QAbstractSocket::UnconnectedState);
}

void CPortTCP::BeforeDelete()
{
    f_DeleteSocket();
}

void CPortTCP::Abort()
{
    if (!m_pSocket)
        return;
    // A socket still looking up or connecting is replaced, and the disconnect is reported on a
    // later pass. A connected socket is aborted at once, dropping unsent data. Other states are
    // left alone.
    switch (m_pSocket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        f_AbortLator();
        break;
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::ListeningState:
        m_ConnectTimer.stop();
        m_pSocket->abort();
        break;
    default:
        break;
    }
}

void CPortTCP::f_AbortLator()
{
    // The still-connecting socket goes through f_DeleteSocket's deleteLater branch.
    f_ConnectRenew();
    emit InnerDisconnect();
}

bool CPortTCP::Destruction(bool wait)
{
    qCDebug(lcPort, "CPortTCP::Destruction");
    // Pending events are dropped before Disconnect, so none runs against the closed socket.
    f_ClearEventQueue();
    Disconnect();
    ThreadAbort();
    // Without wait this returns false at once, whether or not the thread has ended.
    if (!wait)
        return false;
    const bool finished = f_WaitForThreadEnd(5000, true, 5000);
    if (!finished)
        qCDebug(lcPort, "Thread is not finished.");
    return finished;
}

bool CPortTCP::f_WaitForThreadEnd(int timeout, bool forceQuit, int forceTimeout)
{
    QElapsedTimer elapsed;
    elapsed.start();
    int limit = timeout;
    bool quitSent = false;
    // Each wait(1000) blocks up to a second, so the limit is checked about once a second. For
    // example, 5000 and forceQuit give roughly 5 s, then quit(), then roughly 5 s more before
    // returning false. A limit of -1 waits forever.
    for (;;) {
        if (!isRunning() || wait(1000)) {
            qCDebug(lcPort, "[%08X] Finished.", quint32(quintptr(QThread::currentThreadId())));
            return true;
        }
        if (limit != -1 && elapsed.elapsed() >= limit) {
            qCDebug(lcPort, "Timeout! Thread [%08X] is not finished.", quint32(quintptr(QThread::currentThreadId())));
            if (!forceQuit || quitSent)
                return false;
            quit();
            quitSent = true;
            limit = forceTimeout;
            elapsed.restart();
        }
    }
}

// ---- handlers ---------------------------------------------------------------

void CPortTCP::ConnectProc(CEventBase* event)
{
    auto* e = static_cast<CPortTCPEventConnect*>(event);
    m_nLastError = 0;
    // Any state other than disconnected, including connecting, sending or receiving, rejects a new
    // connect with -4.
    if (m_tsTransportState != TS_DISCONNECTED) {
        m_nLastError = -4;
        return;
    }
    m_Host = e->m_Host;
    if (m_Host.isEmpty()) {
        // Reported like a bad port: a request must never wait for a
        // connection that is never attempted.
        qCDebug(lcPort, "Host name is empty.");
        m_nLastError = -3;
        f_TellError(m_nLastError);
        return;
    }
    bool ok = false;
    const int port = e->m_Port.toInt(&ok, 10);
    // Base-10 parsing rejects text such as "0x1F". Values such as 0 or 70000 fail the range check,
    // because quint16 would truncate 70000 to 4464.
    if (!ok || port < 1 || port > 65535) {
        // A number outside the port range would wrap to some other port.
        qCDebug(lcPort, "Port number is invalid.");
        m_nLastError = -3;
        f_TellError(m_nLastError);
        return;
    }
    m_nPort = port;
    // The socket may be gone after BeforeDelete, so a fresh one is made.
    if (!m_pSocket)
        f_ConnectRenew();

    // In blocking mode the socket's signals are silenced while waitForConnected runs, and the
    // result is reported once below.
    m_pSocket->blockSignals(m_bWait);
    m_tsTransportState = TS_CONNECTING;
    if (f_Heard())
        emit ConnectStart(m_nKey);
    m_pSocket->connectToHost(m_Host, quint16(m_nPort));
    // This returns with error 0 and TS_CONNECTING. The outcome arrives later via f_OnConnected,
    // f_OnError or f_OnConnectTimeout.
    if (!m_bWait) {
        m_ConnectTimer.start(qMax(0, m_nConnectTimeout));
        return;
    }

    const bool connected = m_pSocket->waitForConnected(m_nConnectTimeout);
    // A port that reports nothing after connecting would never see its replies.
    m_pSocket->blockSignals(false);
    if (connected) {
        m_tsTransportState = TS_CONNECTED;
        m_bConnected = true;
        f_TellConnected();
    } else {
        m_tsTransportState = TS_DISCONNECTED;
        // A refused connection, socket error 0, becomes -1000 here, and a timeout becomes -1005.
        f_SocketError();
    }
}

void CPortTCP::SendProc(CEventBase* event)
{
    auto* e = static_cast<CPortTCPEventSend*>(event);
    m_nLastError = 0;
    // Only the disconnected state is refused, so a send is attempted while still connecting.
    if (m_tsTransportState == TS_DISCONNECTED || !m_pSocket) {
        m_nLastError = -5;
        f_TellError(m_nLastError);
        qCDebug(lcPort, "m_tsTransportState != TS_CONNECTED");
        return;
    }
    // Nothing in this handler sets the state back. It stays TS_SENDING until a receive or socket
    // state change resynchronises it.
    m_tsTransportState = TS_SENDING;
    m_SendBuffer = e->m_Data;
    if (e->m_bClearBeforeSend) {
        const qint64 dropped = m_pSocket->discard(CLEAR_MAX);
        if (dropped > 0)
            qCDebug(lcPort, "%lld byte(s) received before the send dropped", dropped);
        // The cleared notice is emitted even when nothing was dropped.
        if (f_Heard())
            emit ReceiveBufferCleared(m_nKey);
    }
    if (f_Heard())
        emit SendStart(m_nKey);
    if (m_pSocket->write(m_SendBuffer) == -1) {
        f_SocketError();
        return;
    }
    // SendCompleted reports the whole buffer once write does not fail. Bytes may still sit in the
    // socket until FlushSent or the event loop sends them.
    if (f_Heard())
        emit SendCompleted(m_nKey, m_SendBuffer, m_SendBuffer.size());
}

void CPortTCP::FlushSent()
{
    if (m_pSocket && m_pSocket->bytesToWrite() > 0)
        m_pSocket->flush();
}

// Non-blocking: one read of what has arrived. The blocking variant is never
// needed, so the receive key reads the same way.
void CPortTCP::ReceiveProc(CEventBase* event)
{
    auto* e = static_cast<CPortTCPEventReceive*>(event);
    m_nLastError = 0;
    if (m_tsTransportState == TS_DISCONNECTED || !m_pSocket) {
        m_nLastError = -5;
        f_TellError(m_nLastError);
        return;
    }
    m_tsTransportState = TS_RECEIVING;
    m_ReceiveBuffer.clear();
    if (f_Heard())
        emit ReceiveStart(m_nKey);
    // All the stream holds, which is what its last read brought: it is told
    // of each read once, so bytes left here would wait for the next arrival,
    // and with a peer that keeps sending they would pile up.
    m_ReceiveBuffer = m_pSocket->read(m_pSocket->bytesAvailable());
    // The data is appended, so a caller reusing one buffer accumulates reads. With a null out the
    // bytes are still consumed and announced.
    if (e->m_pOut)
        e->m_pOut->append(m_ReceiveBuffer);
    if (f_Heard())
        emit Received(m_nKey, m_ReceiveBuffer, m_ReceiveBuffer.size());
    // This turns TS_RECEIVING back into the socket's real state. A read of zero bytes still emits
    // Received with size 0.
    f_StateSynchronizeWithSocket();
}

void CPortTCP::DisconnectProc(CEventBase*)
{
    // This runs in any state, even when already disconnected, and always reports disconnected.
    m_nLastError = 0;
    if (f_Heard())
        emit DisconnectStart(m_nKey);
    m_ConnectTimer.stop();
    if (m_pSocket)
        m_pSocket->close();
    m_tsTransportState = TS_DISCONNECTED;
    m_bConnected = false;
    f_TellDisconnected();
}

// Reached from f_OnDisconnected, either directly from the socket or through the queued
// InnerDisconnect. It does not touch the socket.
void CPortTCP::DisconnectedProc(CEventBase*)
{
    qCDebug(lcPort, "f_OnDisconnected()");
    m_ConnectTimer.stop();
    m_tsTransportState = TS_DISCONNECTED;
    m_bConnected = false;
    f_TellDisconnected();
}

void CPortTCP::SetConnectTimeoutProc(CEventBase* event)
{
    m_nLastError = 0;
    // Only the connect and frame values are used by the code shown here. The send and receive
    // timeouts are stored but not read by these handlers.
    m_nConnectTimeout = static_cast<CPortTCPEventSetTimeout*>(event)->m_nTimeout;
}

void CPortTCP::SetSendTimeoutProc(CEventBase* event)
{
    m_nLastError = 0;
    m_nSendTimeout = static_cast<CPortTCPEventSetTimeout*>(event)->m_nTimeout;
}

void CPortTCP::SetReceiveTimeoutProc(CEventBase* event)
{
    m_nLastError = 0;
    m_nReceiveTimeout = static_cast<CPortTCPEventSetTimeout*>(event)->m_nTimeout;
}

void CPortTCP::SetFrameTimeoutProc(CEventBase* event)
{
    m_nLastError = 0;
    m_nFrameTimeout = static_cast<CPortTCPEventSetTimeout*>(event)->m_nTimeout;
}

// ---- socket -----------------------------------------------------------------

void CPortTCP::f_ConnectRenew()
{
    if (m_pSocket)
        f_DeleteSocket();
    // The new stream has no Qt parent; the port owns it through m_pSocket.
    m_pSocket = new CTcpStream(nullptr);
    f_SignalsConnect();
}

void CPortTCP::f_DeleteSocket()
{
    // The timer is stopped first, so a pending connect timeout cannot fire against a replaced
    // socket.
    m_ConnectTimer.stop();
    if (!m_pSocket)
        return;
    // The owner is cleared first, so a socket deleted later can no longer call back into this
    // port.
    f_SignalsDisconnect();
    switch (m_pSocket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
    case QAbstractSocket::ClosingState:
        // A socket mid-lookup, mid-connect or closing is deleted on a later event-loop pass. Other
        // states are deleted at once.
        m_pSocket->deleteLater();
        break;
    default:
        delete m_pSocket;
        break;
    }
    m_pSocket = nullptr;
}

// The port is the stream's owner: told of its events directly, as a fleet
// makes thousands of ports and millions of such events.
void CPortTCP::f_SignalsConnect()
{
    m_pSocket->SetOwner(this);
}

void CPortTCP::f_SignalsDisconnect()
{
    m_pSocket->SetOwner(nullptr);
}

int CPortTCP::f_EncodeError(int socketError)
{
    // Qt socket errors 0 to 18 map to -1000 to -1018; for example SocketTimeoutError (5) becomes
    // -1005. UnknownSocketError (-1) and anything else become -1099.
    if (socketError >= 0 && socketError <= 18)
        return -1000 - socketError;
    return -1099;
}

void CPortTCP::f_SocketError()
{
    // With no socket, the error reads as UnknownSocketError and is reported as -1099.
    const int raw = m_pSocket ? int(m_pSocket->error()) : int(QAbstractSocket::UnknownSocketError);
    m_nLastError = f_EncodeError(raw);
    f_StateSynchronizeWithSocket();
    qCDebug(lcPort, "Socket error.(code=%d)", raw);
    f_TellError(m_nLastError);
}

void CPortTCP::f_StateSynchronizeWithSocket()
{
    // Sending and receiving collapse back to connected or disconnected here. A bound socket counts
    // as connected. Unconnected, closing and listening all count as disconnected.
    switch (GetSocketState()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        m_tsTransportState = TS_CONNECTING;
        break;
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::BoundState:
        m_tsTransportState = TS_CONNECTED;
        break;
    default:
        m_tsTransportState = TS_DISCONNECTED;
        break;
    }
}

// ---- socket notifications ---------------------------------------------------

void CPortTCP::f_OnConnected()
{
    qCDebug(lcPort, "f_OnConnected()");
    // Stopping the timer keeps a completed non-blocking connect from being treated as timed out.
    m_ConnectTimer.stop();
    m_tsTransportState = TS_CONNECTED;
    f_TellConnected();
}

void CPortTCP::f_OnDisconnected()
{
    CPortTCPEventDisconnected event;
    DisconnectedProc(&event);
}

void CPortTCP::f_OnError(QAbstractSocket::SocketError socketError)
{
    qCDebug(lcPort, "f_OnError()");
    // A failed non-blocking connect must not also raise a timeout error.
    m_ConnectTimer.stop();
    f_StateSynchronizeWithSocket();
    m_nLastError = f_EncodeError(int(socketError));
    f_TellError(m_nLastError);
}

void CPortTCP::f_OnConnectTimeout()
{
    if (!m_pSocket)
        return;
    const QAbstractSocket::SocketState state = m_pSocket->state();
    // A socket that already connected or failed since the timer started is left as it is.
    if (state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState)
        return;
    qCDebug(lcPort, "Connect timeout.");
    // The old socket goes (later, as it is still connecting) and takes its
    // notifications with it; the port is left unconnected.
    f_ConnectRenew();
    m_tsTransportState = TS_DISCONNECTED;
    m_bConnected = false;
    // This matches the -1005 a blocking connect reports on timeout.
    m_nLastError = f_EncodeError(QAbstractSocket::SocketTimeoutError);
    f_TellError(m_nLastError);
}

void CPortTCP::f_OnHostFound()
{
    qCDebug(lcPort, "f_OnHostFound()");
}

void CPortTCP::f_OnStateChanged(QAbstractSocket::SocketState)
{
    qCDebug(lcPort, "f_OnStateChanged()");
    // The state argument is ignored and the state is read back from the socket instead.
    f_StateSynchronizeWithSocket();
    f_TellStateChanged();
}

void CPortTCP::f_OnReadyRead()
{
    qCDebug(lcPort, "f_OnReadyRead()");
    // Only notifies: the bytes stay in the socket until ReceiveProc reads them.
    f_TellReadyRead();
}
