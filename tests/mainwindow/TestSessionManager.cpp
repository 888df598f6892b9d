/*
 * A minimal X11 session manager that lives in the test process, built on libSM and libICE, so a
 * child's response to save and shutdown requests can be scripted. Start sets libSM up once per
 * process and keeps only local ICE listeners. Environment then puts their address into
 * SESSION_MANAGER for the child. QSocketNotifiers tie ICE to the Qt event loop: a listener's
 * notifier accepts the connection, and the connection's notifier runs IceProcessMessages. That
 * call reaches TestSessionManagerCallbacks, which find this object through g_Manager and emit its
 * signals. Start refuses a second manager, and extra connections or clients are refused. The test
 * drives the one client through SaveYourself, SaveComplete, ShutdownCancelled and Die.
 */
#include "TestSessionManager.h"

#include <QFile>
#include <QSocketNotifier>
#include <QtGlobal>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// libSM is given no manager data, so the static callbacks reach the object only through this
// pointer. Start sets it on success and the destructor clears it.
TestSessionManager* g_Manager = nullptr;

// No authentication: the manager listens on local sockets only.
Bool acceptAnyHost(char*)
{
    return True;
}

// libICE's own handlers end the process on a peer that goes away or errs;
// here the connection is dropped instead.
void ignoreIoError(IceConn)
{
}

void ignoreIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer)
{
}

void ignoreSmsError(SmsConn, Bool, int, unsigned long, int, int, SmPointer)
{
}

bool isLocal(IceListenObj listener)
{
    char* text = IceGetListenConnectionString(listener);
    // ICE connection strings start with their transport, such as "local/" or "unix/", and libICE's
    // string is released with free.
    const bool local = qstrncmp(text, "local/", 6) == 0 || qstrncmp(text, "unix/", 5) == 0;
    std::free(text);
    return local;
}

} // namespace

// The manager's side of the protocol, for the one client.
struct TestSessionManagerCallbacks
{
    static Status NewClient(SmsConn client, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char** failure)
    {
        // Returning 0 refuses the client with the given reason. A second client while one is
        // connected is turned away this way.
        if (!g_Manager || g_Manager->m_Client) {
            *failure = strdup("one client only");
            return 0;
        }
        g_Manager->m_Client = client;
        // Registration starts over for each new client until RegisterClient answers it.
        g_Manager->m_Registered = false;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
                | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
                | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
                | SmsGetPropertiesProcMask;
        // Zeroing also leaves every callback's manager data null, which matches the unused
        // SmPointer arguments.
        std::memset(callbacks, 0, sizeof *callbacks);
        callbacks->register_client.callback = RegisterClient;
        callbacks->interact_request.callback = InteractRequest;
        callbacks->interact_done.callback = InteractDone;
        callbacks->save_yourself_request.callback = SaveYourselfRequest;
        callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
        callbacks->save_yourself_done.callback = SaveYourselfDone;
        callbacks->close_connection.callback = CloseConnection;
        callbacks->set_properties.callback = SetProperties;
        callbacks->delete_properties.callback = DeleteProperties;
        callbacks->get_properties.callback = GetProperties;
        return 1;
    }

    static Status RegisterClient(SmsConn client, SmPointer, char* previousId)
    {
        // Any previous id is thrown away, so a client always gets a freshly generated id, or the
        // fixed fallback when generation fails.
        std::free(previousId);
        char* id = SmsGenerateClientID(client);
        const Status replied = SmsRegisterClientReply(client, id ? id : const_cast<char*>("1lumivox-test"));
        std::free(id);
        // ClientRegistered is emitted only after the reply was sent.
        if (replied && g_Manager) {
            g_Manager->m_Registered = true;
            emit g_Manager->ClientRegistered();
        }
        return replied;
    }

    static void InteractRequest(SmsConn client, SmPointer, int)
    {
        // Each interaction request is granted at once. Without the flush the reply stays in ICE's
        // output buffer.
        SmsInteract(client);
        IceFlush(SmsGetIceConnection(client));
    }

    static void InteractDone(SmsConn, SmPointer, Bool cancelShutdown)
    {
        if (g_Manager)
            emit g_Manager->InteractDone(cancelShutdown);
    }

    // A save the client asks for itself is not what the tests look at.
    static void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

    static void SaveYourselfPhase2Request(SmsConn client, SmPointer)
    {
        // The second phase is granted at once and flushed, for the same reason.
        SmsSaveYourselfPhase2(client);
        IceFlush(SmsGetIceConnection(client));
    }

    static void SaveYourselfDone(SmsConn, SmPointer, Bool success)
    {
        if (g_Manager)
            emit g_Manager->SaveYourselfDone(success);
    }

    static void CloseConnection(SmsConn client, SmPointer, int count, char** reasons)
    {
        SmFreeReasons(count, reasons);
        IceConn connection = SmsGetIceConnection(client);
        // SmsCleanUp frees the client, so m_Client is cleared to keep f_DropConnection from
        // cleaning it up again.
        SmsCleanUp(client);
        if (g_Manager && g_Manager->m_Client == client)
            g_Manager->m_Client = nullptr;
        // Inside the message processing: the connection goes once it returns.
        IceSetShutdownNegotiation(connection, False);
        // m_Connection is not cleared here. f_Process then gets IceProcessMessagesConnectionClosed
        // and clears it without closing a second time.
        IceCloseConnection(connection);
    }

    static void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
    {
        // libSM hands over the properties and this code frees them, since nothing keeps them.
        // GetProperties therefore returns none.
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }

    static void DeleteProperties(SmsConn, SmPointer, int count, char** names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }

    static void GetProperties(SmsConn client, SmPointer)
    {
        SmsReturnProperties(client, 0, nullptr);
    }
};

TestSessionManager::TestSessionManager() = default;

TestSessionManager::~TestSessionManager()
{
    // With signals blocked, dropping the connection here emits no ClientGone from a half-destroyed
    // object.
    blockSignals(true);
    f_DropConnection();
    // The notifiers go before their listeners are freed, so none is left watching a closed
    // descriptor.
    qDeleteAll(m_ListenNotifiers);
    if (m_Listeners)
        IceFreeListenObjs(m_ListenerCount, m_Listeners);
    if (g_Manager == this)
        g_Manager = nullptr;
}

bool TestSessionManager::Start()
{
    if (g_Manager) {
        m_Error = QStringLiteral("another test session manager runs");
        return false;
    }
    if (!m_Folder.isValid()) {
        m_Error = QStringLiteral("no temporary folder");
        return false;
    }
    // Neither side reads the home folder's authority file.
    qputenv("ICEAUTHORITY", QFile::encodeName(m_Folder.filePath(QStringLiteral("ICEauthority"))));

    // The handlers and SmsInitialize are set up once per process. Later managers reuse them, and
    // NewClient finds each through g_Manager.
    static bool initialised = false;
    char error[256] = {};
    if (!initialised) {
        // A client that has gone makes a write fail, not the test.
        ::signal(SIGPIPE, SIG_IGN);
        IceSetIOErrorHandler(ignoreIoError);
        IceSetErrorHandler(ignoreIceError);
        SmsSetErrorHandler(ignoreSmsError);
        if (!SmsInitialize("Lumivox tests", "1.0", TestSessionManagerCallbacks::NewClient, nullptr, acceptAnyHost,
                           sizeof error, error)) {
            m_Error = QStringLiteral("SmsInitialize: %1").arg(QString::fromLocal8Bit(error));
            return false;
        }
        initialised = true;
    }
    int count = 0;
    IceListenObj* all = nullptr;
    if (!IceListenForConnections(&count, &all, sizeof error, error)) {
        m_Error = QStringLiteral("IceListenForConnections: %1").arg(QString::fromLocal8Bit(error));
        return false;
    }
    // Only the local sockets stay open; the network ones close at once.
    m_Listeners = static_cast<IceListenObj*>(std::calloc(size_t(count) + 1, sizeof(IceListenObj)));
    auto* network = static_cast<IceListenObj*>(std::calloc(size_t(count) + 1, sizeof(IceListenObj)));
    int networkCount = 0;
    for (int i = 0; i < count; ++i) {
        if (isLocal(all[i]))
            m_Listeners[m_ListenerCount++] = all[i];
        else
            network[networkCount++] = all[i];
    }
    // Only the array is freed here; its listener objects now belong to the two new arrays.
    std::free(all);
    IceFreeListenObjs(networkCount, network);
    if (m_ListenerCount == 0) {
        m_Error = QStringLiteral("no local socket to listen on");
        return false;
    }
    for (int i = 0; i < m_ListenerCount; ++i) {
        IceListenObj listener = m_Listeners[i];
        IceSetHostBasedAuthProc(listener, acceptAnyHost);
        // Each local listener gets a read notifier, so a connecting client wakes f_Accept on the
        // event loop.
        auto* notifier = new QSocketNotifier(IceGetListenConnectionNumber(listener), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, listener] { f_Accept(listener); });
        m_ListenNotifiers << notifier;
    }
    // The composed list of local addresses is what the child finds in SESSION_MANAGER.
    char* address = IceComposeNetworkIdList(m_ListenerCount, m_Listeners);
    m_Address = QString::fromLatin1(address);
    std::free(address);
    // g_Manager is set only after every step succeeded, so a failed Start leaves it null for
    // another try.
    g_Manager = this;
    return true;
}

QProcessEnvironment TestSessionManager::Environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("SESSION_MANAGER"), m_Address);
    base.insert(QStringLiteral("ICEAUTHORITY"), m_Folder.filePath(QStringLiteral("ICEauthority")));
    return base;
}

void TestSessionManager::f_Accept(_IceListenObj* listener)
{
    IceAcceptStatus status = IceAcceptFailure;
    // The ICE handshake and libSM's NewClient come later, through f_Process, once messages arrive
    // on this connection.
    IceConn connection = IceAcceptConnection(listener, &status);
    if (!connection)
        return;
    if (m_Connection) {
        // A second connection is closed at once, without shutdown negotiation, while the first is
        // kept.
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
        return;
    }
    m_Connection = connection;
    m_ConnectionNotifier = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read, this);
    connect(m_ConnectionNotifier, &QSocketNotifier::activated, this, &TestSessionManager::f_Process);
}

void TestSessionManager::f_Process()
{
    if (!m_Connection)
        return;
    const IceProcessMessagesStatus status = IceProcessMessages(m_Connection, nullptr, nullptr);
    if (status == IceProcessMessagesConnectionClosed) {
        // libICE has freed it.
        m_Connection = nullptr;
        // With m_Connection already null, f_DropConnection only removes the notifier and the
        // client and emits ClientGone.
        f_DropConnection();
    } else if (status == IceProcessMessagesIOError) {
        f_DropConnection();
    }
}

void TestSessionManager::f_DropConnection()
{
    // ClientGone is emitted only when an accepted connection is dropped. A second call finds
    // everything null and emits nothing.
    const bool connected = m_ConnectionNotifier != nullptr;
    delete m_ConnectionNotifier;
    m_ConnectionNotifier = nullptr;
    if (m_Client) {
        SmsCleanUp(m_Client);
        m_Client = nullptr;
    }
    if (m_Connection) {
        IceSetShutdownNegotiation(m_Connection, False);
        IceCloseConnection(m_Connection);
        m_Connection = nullptr;
    }
    m_Registered = false;
    if (connected)
        emit ClientGone();
}

void TestSessionManager::SaveYourself(int saveType, bool shutdown, int interactStyle)
{
    // These calls need a registered client, so they are for use after ClientRegistered. saveType
    // and interactStyle take libSM's SmSave and SmInteractStyle values, and fast is always False.
    // Each call is flushed so the client sees it without waiting for more traffic.
    SmsSaveYourself(m_Client, saveType, shutdown, interactStyle, False);
    IceFlush(SmsGetIceConnection(m_Client));
}

void TestSessionManager::SaveComplete()
{
    SmsSaveComplete(m_Client);
    IceFlush(SmsGetIceConnection(m_Client));
}

void TestSessionManager::ShutdownCancelled()
{
    SmsShutdownCancelled(m_Client);
    IceFlush(SmsGetIceConnection(m_Client));
}

void TestSessionManager::Die()
{
    SmsDie(m_Client);
    IceFlush(SmsGetIceConnection(m_Client));
}
