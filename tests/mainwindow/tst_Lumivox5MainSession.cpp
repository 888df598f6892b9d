#include <QtTest>

#include "EndedProgram.h"
#include "GuiTestSupport.h"
#include "TestSessionManager.h"
#include "XvfbSession.h"

#include <QApplication>
#include <QLoggingCategory>

#include <X11/SM/SM.h>

using namespace EndedProgram;

namespace {

// One request of the session manager and what it sends once it is answered.
struct SessionStep
{
    bool shutdown;     // a logout, not a checkpoint
    int interactStyle; // SmInteractStyleNone or SmInteractStyleAny
    QString then;      // "SaveComplete", "ShutdownCancelled" or "Die"
};

} // namespace

Q_DECLARE_METATYPE(QList<SessionStep>)

// The desktop session, as the desktops' session managers drive it over XSMP:
// a save request (a checkpoint, or a logout that may yet be cancelled) saves
// the operator's edits without asking and leaves the program running with
// its schedules; the end of the session (Die) ends it as a signal does, with
// the saves and status 0. A save that fails is reported as failed: where the
// request allows interaction the program cancels the logout.
class tst_Lumivox5MainSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The schedule targets are written as the program names them.
        GuiTestSupport::InstallEnglishCatalogue();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        QVERIFY2(m_Display.Start(), qPrintable(m_Display.Error()));
    }

    void sessionRequests_data()
    {
        QTest::addColumn<QList<SessionStep>>("steps");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("checkpoint") << QList<SessionStep>{{false, SmInteractStyleAny, "SaveComplete"}} << false;
        QTest::newRow("logout, cancelled") << QList<SessionStep>{{true, SmInteractStyleAny, "ShutdownCancelled"}}
                                           << false;
        QTest::newRow("logout without interaction, Die") << QList<SessionStep>{{true, SmInteractStyleNone, "Die"}}
                                                         << false;
        QTest::newRow("the save fails: a logout, cancelled by the program; a logout without interaction, Die")
            << QList<SessionStep>{{true, SmInteractStyleAny, "ShutdownCancelled"}, {true, SmInteractStyleNone, "Die"}}
            << true;
    }

    // The child runs on the test's own display, registered with the test's
    // own session manager. The save fails with a folder in place of the
    // schedule file (a read-only folder does not stop root).
    void sessionRequests()
    {
        QFETCH(QList<SessionStep>, steps);
        QFETCH(bool, saveFails);
        TestSessionManager manager;
        QVERIFY2(manager.Start(), qPrintable(manager.Error()));
        EditedFolders edited;
        QVERIFY(edited.prepare());
        QProcess program;
        edited.start(program, manager.Environment(m_Display.Environment()), QStringLiteral("-"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(manager.HasClient());
        if (saveFails)
            QVERIFY(QFile::remove(edited.schedulePath) && QDir().mkdir(edited.schedulePath));

        for (const SessionStep& step : steps) {
            QSignalSpy done(&manager, &TestSessionManager::SaveYourselfDone);
            QSignalSpy interactDone(&manager, &TestSessionManager::InteractDone);
            manager.SaveYourself(SmSaveBoth, step.shutdown, step.interactStyle);
            QVERIFY2(waitUntil([&] { return !done.isEmpty() || !manager.HasClient(); }, 20000),
                     "no answer to the save request");
            QVERIFY2(!done.isEmpty(), "the program went instead of answering");
            QCOMPARE(done.first().first().toBool(), !saveFails);
            const bool programCancelsLogout =
                saveFails && step.shutdown && step.interactStyle != SmInteractStyleNone;
            QCOMPARE(interactDone.contains({true}), programCancelsLogout);
            if (!saveFails) {
                edited.verifySaved();
                if (QTest::currentTestFailed())
                    return;
            }

            if (step.then == QLatin1String("Die")) {
                manager.Die();
                QVERIFY2(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10000),
                         "the program did not end");
                verifyEndedWell(program);
                return;
            }
            if (step.then == QLatin1String("SaveComplete"))
                manager.SaveComplete();
            else
                manager.ShutdownCancelled();
            // Still there, its schedules running.
            program.write("state\n");
            QCOMPARE(nextLine(program, 10000), QByteArray("state schedule=1 window=1"));
            QVERIFY(manager.HasClient());
        }
        // Seen running: its end is another test's.
        program.kill();
        program.waitForFinished(5000);
    }

private:
    XvfbSession m_Display;
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], EndedProgram::CHILD_ARGUMENT) == 0)
        return EndedProgram::Run(argc, argv);
    QApplication app(argc, argv);
    tst_Lumivox5MainSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Lumivox5MainSession.moc"
