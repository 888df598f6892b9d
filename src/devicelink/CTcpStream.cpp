/*
 * Runs a non-blocking TCP connection over POSIX sockets, with the states and signals of
 * QTcpSocket. connectToHost looks up the name, or takes a literal address. f_ConnectToNextAddress
 * then tries the addresses in turn, and f_TestConnection confirms an asynchronous connect before
 * f_ConnectionMade reports it. Readiness comes either from this thread's epoll dispatcher through
 * the Epoll callbacks or from socket notifiers, both steered by f_SetInterest. Writes go to the
 * dispatcher's queue, straight to the kernel or into m_Out for f_WriteOut, and received bytes
 * collect in m_In until read. Events go out through f_Tell; a handler may delete the stream, so
 * later steps check a QPointer first.
 */
#include "CTcpStream.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Maps a connect errno to a socket error; EINVAL counts as a refusal and anything unlisted is a
// network error.
QAbstractSocket::SocketError ConnectError(int code)
{
    switch (code) {
    case ECONNREFUSED:
    case EINVAL:
        return QAbstractSocket::ConnectionRefusedError;
    case EACCES:
    case EPERM:
        return QAbstractSocket::SocketAccessError;
    default:
        return QAbstractSocket::NetworkError;
    }
}

// A reset or broken pipe means the peer went away; any other errno is a network error.
QAbstractSocket::SocketError TransferError(int code)
{
    return code == ECONNRESET || code == EPIPE ? QAbstractSocket::RemoteHostClosedError
                                               : QAbstractSocket::NetworkError;
}

} // namespace

CTcpStream::CTcpStream(QObject* parent)
    : QObject(parent)
{
}

// Exactly one route is used: with no owner the signal is emitted; with an owner the owner is
// called, unless signals are blocked, and then nothing is told.
template <typename... Args>
void CTcpStream::f_Tell(void (CTcpStreamOwner::*told)(Args...), void (CTcpStream::*signal)(Args...), Args... args)
{
    if (!m_pOwner)
        (this->*signal)(args...);
    else if (!signalsBlocked())
        (m_pOwner->*told)(args...);
}

CTcpStream::~CTcpStream()
{
    // The descriptor is closed without any state change or signal, so no handler runs during
    // destruction.
    f_CancelLookup();
    f_CloseDescriptor();
}

void CTcpStream::connectToHost(const QString& host, quint16 port)
{
    // A second call while a connection is in progress or open is ignored.
    if (m_State != QAbstractSocket::UnconnectedState)
        return;
    m_Host = host;
    m_Port = port;
    m_Error = QAbstractSocket::UnknownSocketError;
    m_bPendingClose = false;
    m_In.clear();
    m_Out.clear();
    m_Addresses.clear();
    // The stateChanged handler may delete the stream.
    QPointer<CTcpStream> alive(this);
    f_SetState(QAbstractSocket::HostLookupState);
    if (!alive)
        return;
    QHostAddress address;
    // A literal address skips the lookup but still passes through HostLookupState.
    if (address.setAddress(host)) {
        f_StartConnecting({address});
        return;
    }
    // The id lets f_OnLookedUp drop the result of a lookup that was aborted or replaced.
    m_LookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) { f_OnLookedUp(info); });
}

void CTcpStream::f_OnLookedUp(const QHostInfo& info)
{
    if (info.lookupId() != m_LookupId)
        return;
    m_LookupId = -1;
    f_StartConnecting(info.addresses());
}

void CTcpStream::f_CancelLookup()
{
    if (m_LookupId == -1)
        return;
    QHostInfo::abortHostLookup(m_LookupId);
    m_LookupId = -1;
}

void CTcpStream::f_StartConnecting(const QList<QHostAddress>& addresses)
{
    // Only a stream still waiting for its lookup goes on; after abort the state is Unconnected, so
    // a late result is ignored.
    if (m_State != QAbstractSocket::HostLookupState)
        return;
    QPointer<CTcpStream> alive(this);
    if (addresses.isEmpty()) {
        m_Error = QAbstractSocket::HostNotFoundError;
        f_SetState(QAbstractSocket::UnconnectedState);
        if (alive)
            f_Tell(&CTcpStreamOwner::StreamError, &CTcpStream::errorOccurred, m_Error);
        return;
    }
    m_Addresses = addresses;
    f_SetState(QAbstractSocket::ConnectingState);
    if (!alive)
        return;
    f_Tell(&CTcpStreamOwner::StreamHostFound, &CTcpStream::hostFound);
    if (!alive)
        return;
    f_ConnectToNextAddress();
}

void CTcpStream::f_ConnectToNextAddress()
{
    // Addresses are tried in order, and a failed one moves on to the next. Once none are left, the
    // last error recorded is reported, or a refusal if none was.
    for (;;) {
        if (m_Addresses.isEmpty()) {
            if (m_Error == QAbstractSocket::UnknownSocketError)
                m_Error = QAbstractSocket::ConnectionRefusedError;
            QPointer<CTcpStream> alive(this);
            f_SetState(QAbstractSocket::UnconnectedState);
            if (alive)
                f_Tell(&CTcpStreamOwner::StreamError, &CTcpStream::errorOccurred, m_Error);
            return;
        }
        const QHostAddress address = m_Addresses.takeFirst();
        sockaddr_storage to;
        std::memset(&to, 0, sizeof to);
        socklen_t toSize = 0;
        if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&to);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(m_Port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
            in6->sin6_scope_id = address.scopeId().toUInt();
            toSize = sizeof(sockaddr_in6);
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&to);
            in4->sin_family = AF_INET;
            in4->sin_port = htons(m_Port);
            in4->sin_addr.s_addr = htonl(address.toIPv4Address());
            toSize = sizeof(sockaddr_in);
        }
        // The socket is non-blocking, so connect usually returns EINPROGRESS and the outcome
        // arrives as writability.
        m_Fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The dispatcher is used only when the stream lives on the calling thread; otherwise
        // notifiers serve it.
        m_pEpoll = thread() == QThread::currentThread() ? CEpollEventDispatcher::ForCurrentThread() : nullptr;
        if (m_Fd < 0) {
            m_Error = errno == EACCES || errno == EPERM ? QAbstractSocket::SocketAccessError
                                                        : QAbstractSocket::SocketResourceError;
            continue;
        }
        int result;
        do
            result = ::connect(m_Fd, reinterpret_cast<sockaddr*>(&to), toSize);
        while (result != 0 && errno == EINTR);
        if (result == 0) {
            f_ConnectionMade();
            return;
        }
        // Waiting for writability; f_TestConnection takes the outcome.
        if (errno == EINPROGRESS || errno == EALREADY) {
            f_SetInterest(false, true);
            return;
        }
        m_Error = ConnectError(errno);
        f_CloseDescriptor();
    }
}

void CTcpStream::f_TestConnection()
{
    int code = 0;
    socklen_t size = sizeof code;
    // SO_ERROR gives the pending connect's result; if the query itself fails, its errno stands in.
    if (::getsockopt(m_Fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0)
        code = errno;
    if (code == 0) {
        // No error is not yet a connection: readiness may be stale.
        sockaddr_storage peer;
        socklen_t peerSize = sizeof peer;
        // While the peer name is not known yet, the stream waits for the next readiness.
        if (::getpeername(m_Fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            return;
        f_ConnectionMade();
        return;
    }
    if (code == EINPROGRESS || code == EALREADY)
        return;
    m_Error = ConnectError(code);
    f_CloseDescriptor();
    f_ConnectToNextAddress();
}

void CTcpStream::f_ConnectionMade()
{
    m_Addresses.clear();
    // Read interest only; write interest returns when there is something to send.
    f_SetInterest(true, false);
    QPointer<CTcpStream> alive(this);
    f_SetState(QAbstractSocket::ConnectedState);
    if (!alive)
        return;
    f_Tell(&CTcpStreamOwner::StreamConnected, &CTcpStream::connected);
    // The connected handler may have aborted or closed the stream, in which case nothing more is
    // done here.
    if (!alive || m_State != QAbstractSocket::ConnectedState)
        return;
    // A close() that came while connecting is carried out now.
    if (m_bPendingClose) {
        m_bPendingClose = false;
        f_DisconnectFromHost();
        return;
    }
    // What was written while connecting goes out with the next turn, as any write.
    if (!m_Out.isEmpty())
        f_SetInterest(true, true);
}

bool CTcpStream::waitForConnected(int msecs)
{
    if (m_State == QAbstractSocket::ConnectedState)
        return true;
    if (m_State == QAbstractSocket::UnconnectedState)
        return false;
    QElapsedTimer clock;
    clock.start();
    QPointer<CTcpStream> alive(this);
    // The background lookup is dropped and the name is resolved blocking here. With no addresses
    // the state becomes Unconnected and the loop is skipped.
    if (m_State == QAbstractSocket::HostLookupState && m_LookupId != -1) {
        // The name is wanted now: looked up here instead of in the background.
        f_CancelLookup();
        f_StartConnecting(QHostInfo::fromName(m_Host).addresses());
    }
    while (alive && m_State == QAbstractSocket::ConnectingState && m_Fd >= 0) {
        int remaining = -1;
        // A negative msecs waits without limit. Otherwise what is left of the budget is passed to
        // poll, and the loop stops once it is used up.
        if (msecs >= 0) {
            remaining = int(msecs - clock.elapsed());
            if (remaining <= 0)
                break;
        }
        pollfd p{m_Fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, remaining);
        if (ready > 0)
            f_TestConnection();
        else if (ready == 0 || errno != EINTR)
            break;
    }
    if (!alive)
        return false;
    // On timeout the error is told first, and then the socket is closed and the state returns to
    // Unconnected.
    if (m_State == QAbstractSocket::ConnectingState || m_State == QAbstractSocket::HostLookupState) {
        m_Error = QAbstractSocket::SocketTimeoutError;
        f_Tell(&CTcpStreamOwner::StreamError, &CTcpStream::errorOccurred, m_Error);
        if (!alive)
            return false;
        f_CloseDescriptor();
        m_Addresses.clear();
        f_SetState(QAbstractSocket::UnconnectedState);
        return false;
    }
    return m_State == QAbstractSocket::ConnectedState;
}

qint64 CTcpStream::write(const QByteArray& data)
{
    // m_Error is reset, but no error is told.
    if (m_State == QAbstractSocket::UnconnectedState || m_bPendingClose) {
        m_Error = QAbstractSocket::UnknownSocketError;
        return -1;
    }
    // The fast path runs only with nothing buffered, so bytes never overtake earlier ones.
    if (m_State == QAbstractSocket::ConnectedState && m_Out.isEmpty() && !m_bWriteFailed && m_Fd >= 0) {
        // The dispatcher takes the frame and counts it in m_nQueued until EpollSent; if it
        // declines, the frame is sent directly.
        if (m_pEpoll && m_pEpoll->QueueSend(m_Fd, data, this)) {
            m_nQueued += data.size();
            return data.size();
        }
        // Straight to the kernel; what it does not take, and a failure, wait
        // for flush() or the next turn of the loop, as with a buffered socket.
        ssize_t written;
        do
            written = ::send(m_Fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
        while (written < 0 && errno == EINTR);
        if (written == data.size())
            return data.size();
        if (written > 0)
            m_Out = data.mid(int(written));
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            m_Out = data;
        else {
            m_bWriteFailed = true;
            m_WriteFailure = TransferError(errno);
        }
        f_SetInterest(true, true);
        // A failure still returns the full size; it is reported later by f_WriteOut.
        return data.size();
    }
    // Buffered while connecting or closing; write interest is set only when connected.
    m_Out.append(data);
    if (m_State == QAbstractSocket::ConnectedState)
        f_SetInterest(true, true);
    return data.size();
}

// What the dispatcher holds for this stream goes out before the stream uses
// its socket in any other way.
void CTcpStream::f_SubmitQueuedSends()
{
    if (m_nQueued > 0 && m_pEpoll)
        m_pEpoll->SubmitSends();
}

// Told by the dispatcher; never emits, so a batch can tell every stream of it.
void CTcpStream::EpollSent(int fd, const QByteArray& data, int result)
{
    // A descriptor that differs from m_Fd belongs to a closed socket, so its result is only
    // subtracted.
    m_nQueued = qMax(0, m_nQueued - data.size());
    if (fd != m_Fd || result == data.size())
        return;
    if (result >= 0 || result == -EAGAIN || result == -EWOULDBLOCK || result == -EINTR) {
        // The kernel took part or nothing: the rest waits for room, first in line.
        m_Out.prepend(data.mid(qMax(result, 0)));
    } else {
        m_bWriteFailed = true;
        m_WriteFailure = TransferError(-result);
    }
    f_SetInterest(true, true);
}

bool CTcpStream::flush()
{
    f_SubmitQueuedSends();
    // False when there is nothing to send, or when the stream is not connected.
    if (m_State != QAbstractSocket::ConnectedState || (m_Out.isEmpty() && !m_bWriteFailed))
        return false;
    const int before = m_Out.size();
    // False when the write failed: then this stream may be gone.
    if (!f_WriteOut())
        return false;
    // True only if some bytes left the buffer.
    return m_Out.size() < before;
}

bool CTcpStream::f_WriteOut()
{
    f_SubmitQueuedSends();
    if (m_bWriteFailed)
        return f_WriteFailed(m_WriteFailure);
    // Sends until the buffer is empty or the kernel is full; a full kernel keeps write interest
    // set.
    while (!m_Out.isEmpty()) {
        const ssize_t written = ::send(m_Fd, m_Out.constData(), size_t(m_Out.size()), MSG_NOSIGNAL);
        if (written > 0) {
            if (written == m_Out.size())
                m_Out.clear();
            else
                m_Out.remove(0, int(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            f_SetInterest(true, true);
            return true;
        }
        return f_WriteFailed(TransferError(errno));
    }
    // With the buffer empty, write interest is dropped and read interest is kept.
    if (m_bWrite)
        f_SetInterest(m_bRead, false);
    return true;
}

// As a failed write of a socket: the error, then the connection is dropped.
bool CTcpStream::f_WriteFailed(QAbstractSocket::SocketError error)
{
    // The flag is cleared before telling, so a flush from the handler does not report the failure
    // again.
    m_bWriteFailed = false;
    m_Error = error;
    QPointer<CTcpStream> alive(this);
    f_Tell(&CTcpStreamOwner::StreamError, &CTcpStream::errorOccurred, m_Error);
    if (alive)
        abort();
    return false;
}

void CTcpStream::f_OnWritable()
{
    if (m_State == QAbstractSocket::ConnectingState)
        f_TestConnection();
    else if (m_State == QAbstractSocket::ConnectedState || m_State == QAbstractSocket::ClosingState)
        f_WriteOut();
    else
        f_SetInterest(m_bRead, false);
}

void CTcpStream::EpollReady(int fd, quint32 events)
{
    if (fd != m_Fd)
        return;
    // One at a time: either may end with this stream deleted. What is left
    // is told again on the next turn.
    if (m_State == QAbstractSocket::ConnectingState)
        f_TestConnection();
    else if (m_bRead && (events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)))
        f_OnReadable();
    else if (m_bWrite && (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)))
        f_OnWritable();
}

void CTcpStream::f_SetInterest(bool read, bool write)
{
    // Nothing changes without a descriptor or when the interest is the same.
    if (m_Fd < 0 || (read == m_bRead && write == m_bWrite))
        return;
    m_bRead = read;
    m_bWrite = write;
    if (m_pEpoll) {
        m_pEpoll->WatchDescriptor(m_Fd, (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u), this, true);
        return;
    }
    // The notifiers are created on first need and afterwards only enabled or disabled.
    if (read && !m_pReadNotifier) {
        m_pReadNotifier = new QSocketNotifier(m_Fd, QSocketNotifier::Read, this);
        connect(m_pReadNotifier, &QSocketNotifier::activated, this, &CTcpStream::f_OnReadable);
    }
    if (write && !m_pWriteNotifier) {
        m_pWriteNotifier = new QSocketNotifier(m_Fd, QSocketNotifier::Write, this);
        connect(m_pWriteNotifier, &QSocketNotifier::activated, this, &CTcpStream::f_OnWritable);
    }
    if (m_pReadNotifier)
        m_pReadNotifier->setEnabled(read);
    if (m_pWriteNotifier)
        m_pWriteNotifier->setEnabled(write);
}

void CTcpStream::f_OnReadable()
{
    // One read per notification into a 16 KiB stack buffer. The errno is negated so that the
    // result matches what EpollRead receives.
    char buffer[16384];
    ssize_t got;
    do
        got = ::read(m_Fd, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    f_TakeRead(buffer, got < 0 ? -errno : int(got));
}

void CTcpStream::EpollRead(int fd, quint32 events, const char* data, int result)
{
    if (fd != m_Fd)
        return;
    // The dispatcher has already read, but while connecting or without read interest the event is
    // handled as plain readiness.
    if (m_State == QAbstractSocket::ConnectingState || !m_bRead) {
        EpollReady(fd, events);
        return;
    }
    f_TakeRead(data, result);
}

// One read's outcome: bytes, 0 at the peer's end, or a negative errno.
void CTcpStream::f_TakeRead(const char* data, int result)
{
    if (result > 0) {
        m_In.append(data, result);
        f_Tell(&CTcpStreamOwner::StreamReadyRead, &CTcpStream::readyRead);
        return;
    }
    if (result == -EAGAIN || result == -EWOULDBLOCK || result == -EINTR)
        return;
    // A result of 0 is the peer's orderly end; other errors map through TransferError.
    f_FailAndClose(result == 0 ? QAbstractSocket::RemoteHostClosedError : TransferError(-result));
}

// The peer closed or the connection broke: the error, then the closing steps
// of an orderly disconnect.
void CTcpStream::f_FailAndClose(QAbstractSocket::SocketError error)
{
    m_Error = error;
    // With the descriptor already closed, the disconnect that follows only walks the states:
    // Closing, then Unconnected, then disconnected.
    f_CloseDescriptor();
    QPointer<CTcpStream> alive(this);
    f_Tell(&CTcpStreamOwner::StreamError, &CTcpStream::errorOccurred, error);
    if (alive)
        f_DisconnectFromHost();
}

QByteArray CTcpStream::read(qint64 maxSize)
{
    if (maxSize <= 0 || m_In.isEmpty())
        return QByteArray();
    // Taking everything swaps the buffer out instead of copying it.
    if (maxSize >= m_In.size()) {
        QByteArray all;
        all.swap(m_In);
        return all;
    }
    // With 10 bytes held and maxSize 4, the first 4 are returned and 6 stay.
    const QByteArray part = m_In.left(int(maxSize));
    m_In.remove(0, int(maxSize));
    return part;
}

QByteArray CTcpStream::readAll()
{
    return read(m_In.size());
}

qint64 CTcpStream::discard(qint64 maxBytes)
{
    qint64 dropped = m_In.size();
    m_In.clear();
    if (m_State != QAbstractSocket::ConnectedState || m_Fd < 0)
        return dropped;
    char buffer[16384];
    // With maxBytes 20000 the first recv asks for 16384 and the second for 3616.
    for (qint64 taken = 0; taken < maxBytes;) {
        const size_t wanted = size_t(qMin<qint64>(qint64(sizeof buffer), maxBytes - taken));
        const ssize_t got = ::recv(m_Fd, buffer, wanted, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        // The peer's end or a failure is left for the next read to report.
        if (got <= 0)
            break;
        taken += got;
        dropped += got;
        // A short recv means the kernel held no more.
        if (size_t(got) < wanted)
            break; // the kernel held no more
    }
    return dropped;
}

void CTcpStream::abort()
{
    // The buffers are cleared first, so the disconnect has nothing left to send.
    m_Out.clear();
    m_In.clear();
    f_CancelLookup();
    m_bPendingClose = false;
    if (m_State == QAbstractSocket::UnconnectedState)
        return;
    // m_bAborting makes f_DisconnectFromHost skip both the pending-close deferral and the Closing
    // state.
    m_bAborting = true;
    QPointer<CTcpStream> alive(this);
    f_DisconnectFromHost();
    if (alive)
        m_bAborting = false;
}

void CTcpStream::close()
{
    m_In.clear();
    if (m_State != QAbstractSocket::UnconnectedState)
        f_DisconnectFromHost();
}

void CTcpStream::f_DisconnectFromHost()
{
    if (m_State == QAbstractSocket::UnconnectedState)
        return;
    if (!m_bAborting
        && (m_State == QAbstractSocket::ConnectingState || m_State == QAbstractSocket::HostLookupState)) {
        m_bPendingClose = true;
        return;
    }
    QPointer<CTcpStream> alive(this);
    if (!m_bAborting) {
        if (m_State != QAbstractSocket::ClosingState) {
            f_SetState(QAbstractSocket::ClosingState);
            if (!alive)
                return;
        }
        // What is queued goes first, as far as the kernel takes it now.
        f_SubmitQueuedSends();
        // One send attempt without waiting; whatever the kernel does not take is dropped below.
        if (m_Fd >= 0 && !m_Out.isEmpty()) {
            const ssize_t written = ::send(m_Fd, m_Out.constData(), size_t(m_Out.size()), MSG_NOSIGNAL);
            Q_UNUSED(written)
        }
    }
    f_CancelLookup();
    m_Out.clear();
    m_Addresses.clear();
    const QAbstractSocket::SocketState previous = m_State;
    f_CloseDescriptor();
    f_SetState(QAbstractSocket::UnconnectedState);
    if (!alive)
        return;
    // disconnected follows only a connection that was established; a failed attempt ends with its
    // error alone.
    if (previous == QAbstractSocket::ConnectedState || previous == QAbstractSocket::ClosingState)
        f_Tell(&CTcpStreamOwner::StreamDisconnected, &CTcpStream::disconnected);
}

void CTcpStream::f_SetState(QAbstractSocket::SocketState state)
{
    // The state is assigned before telling, so handlers read the new state.
    m_State = state;
    f_Tell(&CTcpStreamOwner::StreamStateChanged, &CTcpStream::stateChanged, state);
}

void CTcpStream::f_CloseDescriptor()
{
    // The dispatcher's queued frames go out before the descriptor closes, and their count resets.
    f_SubmitQueuedSends();
    m_nQueued = 0;
    if (m_pEpoll && m_Fd >= 0)
        m_pEpoll->WatchDescriptor(m_Fd, 0, nullptr);
    m_bRead = false;
    m_bWrite = false;
    // The notifiers go before their descriptor does; one may be the sender
    // of the call that got here, so it is deleted later.
    for (QSocketNotifier** notifier : {&m_pReadNotifier, &m_pWriteNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->disconnect(this);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
    // A pending write failure belongs to the closed socket and is forgotten.
    m_bWriteFailed = false;
}
