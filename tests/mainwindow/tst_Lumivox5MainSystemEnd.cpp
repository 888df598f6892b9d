#include <QtTest>

#include "CLumivox5Data.h"
#include "CProjectorGroup.h"
#include "CLumivox5Reg.h"
#include "CScheduleData.h"
#include "CScheduleFile.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "CTestFolders.h"
#include "EndedProgram.h"
#include "FileTestSupport.h"
#include "GuiTestSupport.h"

#include <QApplication>
#include <QLoggingCategory>

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace EndedProgram;

namespace {

// A child whose SIGHUP is ignored from its start, as nohup leaves it.
class ProgramIgnoringHangUp : public QProcess
{
protected:
    void setupChildProcess() override { ::signal(SIGHUP, SIG_IGN); }
};

// A handle on the child that signals reach only while it is this process,
// never one that takes its id once it has gone.
int processHandle(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

void sendSignal(int handle, int number)
{
    ::syscall(SYS_pidfd_send_signal, handle, number, nullptr, 0);
}

// The group paths of the user list and the schedules' targets, each sorted,
// as the next start finds them.
QPair<QStringList, QStringList> groupsAtNextStart()
{
    std::unique_ptr<CLumivox5Data> hub = CTestFolders::makeHub();
    QPair<QStringList, QStringList> found;
    if (!hub->InitializeAfterReadProfile() || hub->LoadUserList() != 0)
        return found;
    for (const CProjectorGroup* group : qAsConst(*hub->m_ProjectorGroups))
        found.first << group->m_GroupPath;
    CScheduleFile saved(QFileInfo(hub->GetDefaultScheduleFilePath()).absolutePath(),
                        QFileInfo(hub->GetDefaultScheduleFilePath()).fileName());
    saved.LoadScheduleFile(true);
    QSet<QString> targets;
    for (const CScheduleData* data : qAsConst(saved.m_pScheduleManager->f_GetScheduleMap()))
        targets.insert(data->TargetName);
    found.second = targets.values();
    found.first.sort();
    found.second.sort();
    return found;
}

QStringList asTargets(const QStringList& groups)
{
    QStringList targets;
    for (const QString& group : groups)
        targets << CScheduleTargetText::Group(group);
    return targets;
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace

// The program ended by the system (shutdown, service manager, Ctrl+C, a
// closed terminal) keeps the operator's edits as File > Exit does, asks
// nothing and exits 0, however many signals come; a signal ignored from the
// start stays ignored.
class tst_Lumivox5MainSystemEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The schedule targets are written as the program names them.
        GuiTestSupport::InstallEnglishCatalogue();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    }

    void editsSurvive_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("ignoreHangUp");
        QTest::addColumn<bool>("untilGone");
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << QString() << false << false;
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << QString() << false << false;
        QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << QString() << false << false;
        QTest::newRow("SIGTERM twice at once") << QList<int>{SIGTERM, SIGTERM} << QString() << false << false;
        QTest::newRow("SIGTERM, schedule editor open") << QList<int>{SIGTERM} << "schedule" << false << false;
        QTest::newRow("SIGHUP, communication settings open") << QList<int>{SIGHUP} << "communication" << false
                                                             << false;
        QTest::newRow("SIGHUP ignored from the start, then SIGTERM") << QList<int>{SIGHUP, SIGTERM} << QString()
                                                                     << true << false;
        QTest::newRow("SIGTERM, SIGINT and SIGHUP over and over until the program has gone")
            << QList<int>{SIGTERM, SIGINT, SIGHUP} << QString() << false << true;
    }

    void editsSurvive()
    {
        QFETCH(QList<int>, sent);
        QFETCH(QString, open);
        QFETCH(bool, ignoreHangUp);
        QFETCH(bool, untilGone);
        EditedFolders edited;
        QVERIFY(edited.prepare());

        std::unique_ptr<QProcess> program(ignoreHangUp ? new ProgramIgnoringHangUp : new QProcess);
        edited.start(*program, offscreen(), open.isEmpty() ? QStringLiteral("-") : open);
        if (QTest::currentTestFailed())
            return;

        const int child = processHandle(program->processId());
        QVERIFY(child >= 0);
        const auto closeHandle = qScopeGuard([child] { ::close(child); });
        for (int number : sent) {
            sendSignal(child, number);
            if (ignoreHangUp && number == SIGHUP) {
                // Ignored: the program runs on as if nothing came.
                QTest::qWait(500);
                QCOMPARE(program->state(), QProcess::Running);
            }
        }
        if (untilGone) {
            // However late in the end they come, they change nothing.
            do {
                for (int number : sent)
                    sendSignal(child, number);
            } while (!program->waitForFinished(1) && program->state() != QProcess::NotRunning);
        }
        QVERIFY2(program->waitForFinished(20000) || program->state() == QProcess::NotRunning,
                 "the program did not end");
        verifyEndedWell(*program);
        if (QTest::currentTestFailed())
            return;
        edited.verifySaved();
    }


    void schedulesUnwritable_data()
    {
        QTest::addColumn<int>("sent");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    // Ended by a signal after renames whose schedules cannot be written (a
    // folder has taken the schedule file's place): the list is not written
    // with the new paths either, so that once the schedule file is back,
    // the two agree on the old ones.
    void schedulesUnwritable()
    {
        QFETCH(int, sent);
        EditedFolders edited;
        QVERIFY(edited.prepare());
        QProcess program;
        edited.start(program, offscreen(), QStringLiteral("unwritable"));
        if (QTest::currentTestFailed())
            return;
        ::kill(pid_t(program.processId()), sent);
        QVERIFY2(program.waitForFinished(20000), "the program did not end");
        verifyEndedWell(program);
        if (QTest::currentTestFailed())
            return;

        const QString schedules = edited.schedulePath;
        QVERIFY(QDir(schedules).removeRecursively());
        QVERIFY(QFile::rename(schedules + ".kept", schedules));
        const QStringList old{"Lab East", "Lab North", "Lab North\\Desk"};
        const QPair<QStringList, QStringList> found = groupsAtNextStart();
        QCOMPARE(found.first, old);
        QCOMPARE(found.second, asTargets(old.mid(1)));
    }

    void killedAfterARename_data()
    {
        QTest::addColumn<bool>("atReplacement"); // from the first file replaced, else from the rename
        QTest::addColumn<int>("after");          // ms
        QTest::newRow("at the rename") << false << 0;
        QTest::newRow("100 ms after the rename") << false << 100;
        QTest::newRow("as the first file is replaced") << true << 0;
        QTest::newRow("2 ms after the first file is replaced") << true << 2;
    }

    // A fleet's group renamed, and the program killed outright (SIGKILL) at
    // an instant of the save that follows: the next start finds the list
    // and the schedule file agreeing, both on the old paths or both on the
    // new ones.
    void killedAfterARename()
    {
        QFETCH(bool, atReplacement);
        QFETCH(int, after);
        EditedFolders edited;
        QVERIFY(edited.prepare(500));
        const QStringList files{edited.folders.userListPath(), edited.schedulePath};
        const auto nodes = [&files] {
            QList<ino_t> found;
            for (const QString& file : files) {
                struct stat st;
                found << (::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0);
            }
            return found;
        };
        const QList<ino_t> before = nodes();

        QProcess program;
        edited.start(program, offscreen(), QStringLiteral("rename only"), QByteArray("renamed"));
        if (QTest::currentTestFailed())
            return;
        if (atReplacement) {
            QDeadlineTimer deadline(20000);
            while (nodes() == before && !deadline.hasExpired())
                ::usleep(100);
            QVERIFY2(nodes() != before, "neither file was replaced");
        }
        if (after > 0)
            ::usleep(useconds_t(after) * 1000);
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(20000));

        const QPair<QStringList, QStringList> found = groupsAtNextStart();
        const QStringList old{"Lab East", "Lab North", "Lab North\\Desk"};
        const QStringList renamed{"Lab East", "Lab South", "Lab South\\Desk"};
        QVERIFY2(found == qMakePair(old, asTargets(old)) || found == qMakePair(renamed, asTargets(renamed)),
                 qPrintable(found.first.join(", ") + " / " + found.second.join(", ")));
    }

    void settingsNodesHoldNothing_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("atLock");
        QTest::addColumn<int>("sent");
        QTest::newRow("old lock file a pipe, SIGTERM") << "pipe" << true << int(SIGTERM);
        QTest::newRow("old lock file a pipe, SIGINT") << "pipe" << true << int(SIGINT);
        QTest::newRow("old lock file a pipe, SIGHUP") << "pipe" << true << int(SIGHUP);
        QTest::newRow("old lock file a folder, SIGTERM") << "folder" << true << int(SIGTERM);
        QTest::newRow("old lock file a link loop, SIGHUP") << "link loop" << true << int(SIGHUP);
        QTest::newRow("settings file a pipe, SIGTERM") << "pipe" << false << int(SIGTERM);
        QTest::newRow("settings file a folder, SIGINT") << "folder" << false << int(SIGINT);
        QTest::newRow("settings file a link loop, SIGHUP") << "link loop" << false << int(SIGHUP);
    }

    // A pipe, a folder or a link loop where Qt's settings class kept its lock
    // file ("Lumivox 5.plist.lock"), or in the settings file's place, put
    // there while the program runs: the saves at the signal wait on none of
    // them. The program ends with status 0, the user list saved and the node
    // left as it was; beside the old lock file the settings are saved too.
    void settingsNodesHoldNothing()
    {
        QFETCH(QString, node);
        QFETCH(bool, atLock);
        QFETCH(int, sent);
        EditedFolders edited;
        QVERIFY(edited.prepare());
        QProcess program;
        edited.start(program, offscreen(), QStringLiteral("-"));
        if (QTest::currentTestFailed())
            return;

        const QString settings = edited.folders.programFolder() + QStringLiteral("/Lumivox 5.plist");
        const QString path = atLock ? settings + QStringLiteral(".lock") : settings;
        QVERIFY(atLock || QFile::remove(settings));
        QVERIFY(MakeFileNode(node, path));
        const mode_t type = FileNodeType(path);
        ::kill(pid_t(program.processId()), sent);
        QVERIFY2(program.waitForFinished(20000), "the program did not end");
        verifyEndedWell(program);
        if (QTest::currentTestFailed())
            return;

        edited.verifySaved(atLock);
        QCOMPARE(FileNodeType(path), type);
        // The window's size is written at the end only.
        QCOMPARE(CTestFolders::makeHub()->m_pReg->m_SizeValid, atLock);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], EndedProgram::CHILD_ARGUMENT) == 0)
        return EndedProgram::Run(argc, argv);
    QApplication app(argc, argv);
    tst_Lumivox5MainSystemEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Lumivox5MainSystemEnd.moc"
