#ifndef CTERMINATIONSIGNALS_H
#define CTERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Turns the signals with which a system ends a program (SIGTERM at shutdown
// or from a service manager, SIGINT from the terminal, SIGHUP when the
// terminal closes) into a Qt signal on the thread that made the object, so
// that the program can end as its own Exit does instead of at once.
//
// The handler only writes the signal's number to a socket pair, which is
// safe in a handler; a notifier in the event loop reads it. A signal that was
// ignored when this object was made (as nohup and a script's background
// jobs leave it) stays ignored. One object at a time. It goes as the program
// ends; from then on these signals are caught and dropped until the process
// has gone, so that one in the last moments does not turn an end whose saves
// are done into a death by signal.
class CTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    ~CTerminationSignals() override;

signals:
    // Once per signal that arrived; repeats while the receiver works come again.
    void Received(int signalNumber);

private slots:
    void f_Read();

private:
    Q_DISABLE_COPY(CTerminationSignals)

    QSocketNotifier* m_pNotifier = nullptr;
    int m_Fds[2] = {-1, -1};
};

#endif // CTERMINATIONSIGNALS_H
