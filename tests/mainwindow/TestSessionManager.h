#ifndef TESTSESSIONMANAGER_H
#define TESTSESSIONMANAGER_H

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

class QSocketNotifier;
struct _IceConn;
struct _IceListenObj;
struct _SmsConn;

// A desktop session manager (XSMP, the manager's side of libSM and libICE)
// for one client: a program started with Environment() registers with it as
// Qt's xcb platform does with the desktop's, and the test sends it the
// session's messages and watches its answers. It listens on a local socket
// only, runs in the test's event loop and grants every request to interact
// at once. One object at a time; the first one makes the test process
// ignore SIGPIPE, so that a client that has gone fails a write only.
class TestSessionManager : public QObject
{
    Q_OBJECT
public:
    TestSessionManager();
    ~TestSessionManager() override;
    TestSessionManager(const TestSessionManager&) = delete;
    TestSessionManager& operator=(const TestSessionManager&) = delete;

    // Starts listening; false with Error().
    bool Start();
    QString Error() const { return m_Error; }
    // `base` with SESSION_MANAGER naming this manager and an ICE authority
    // file of the manager's own (none: the local socket is accepted as is).
    QProcessEnvironment Environment(QProcessEnvironment base) const;

    // Whether a client has registered and is still connected.
    bool HasClient() const { return m_Client != nullptr && m_Registered; }

    // The messages to the client (SmSaveLocal/Global/Both,
    // SmInteractStyleNone/Errors/Any).
    void SaveYourself(int saveType, bool shutdown, int interactStyle);
    void SaveComplete();
    void ShutdownCancelled();
    void Die();

signals:
    void ClientRegistered();
    void InteractDone(bool cancelShutdown);
    void SaveYourselfDone(bool success);
    void ClientGone();

private:
    friend struct TestSessionManagerCallbacks;

    void f_Accept(_IceListenObj* listener);
    void f_Process();
    void f_DropConnection();

    QTemporaryDir m_Folder;
    QString m_Error;
    QString m_Address;
    _IceListenObj** m_Listeners = nullptr;
    int m_ListenerCount = 0;
    QVector<QSocketNotifier*> m_ListenNotifiers;
    _IceConn* m_Connection = nullptr;
    QSocketNotifier* m_ConnectionNotifier = nullptr;
    _SmsConn* m_Client = nullptr;
    bool m_Registered = false;
};

#endif // TESTSESSIONMANAGER_H
