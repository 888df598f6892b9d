#include "CTerminationSignals.h"

#include "LogCategories.h"

#include <QList>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end for the handler; -1 while no object catches, and the
// handler drops what arrives.
std::atomic<int> g_TerminationWriteFd{-1};

void onTerminationSignal(int number)
{
    const int saved = errno;
    const int fd = g_TerminationWriteFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        // Non-blocking: with the pipe full the signal is known already.
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written;
    }
    errno = saved;
}

const int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

CTerminationSignals::CTerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_TerminationWriteFd.load() >= 0) {
        qCWarning(lcCore, "termination signals are caught already; not caught again");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_Fds) != 0) {
        qCWarning(lcCore, "termination signals cannot be caught: %s", strerror(errno));
        m_Fds[0] = m_Fds[1] = -1;
        return;
    }
    m_pNotifier = new QSocketNotifier(m_Fds[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CTerminationSignals::f_Read);
    g_TerminationWriteFd.store(m_Fds[0]);

    for (int number : TERMINATION_SIGNALS) {
        struct sigaction previous = {};
        if (::sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

CTerminationSignals::~CTerminationSignals()
{
    // The handler stays and, with no write end, drops what comes: the object
    // goes as the program ends, which a late signal must not cut short.
    if (m_Fds[0] < 0)
        return;
    g_TerminationWriteFd.store(-1);
    delete m_pNotifier;
    ::close(m_Fds[0]);
    ::close(m_Fds[1]);
}

void CTerminationSignals::f_Read()
{
    unsigned char bytes[64];
    QList<int> arrived;
    for (;;) {
        const ssize_t got = ::read(m_Fds[1], bytes, sizeof bytes);
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (!arrived.contains(bytes[i]))
                arrived.append(bytes[i]);
        }
    }
    for (int number : qAsConst(arrived)) {
        qCDebug(lcCore, "signal %d: the program ends", number);
        emit Received(number);
    }
}
