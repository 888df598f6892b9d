#include <QtTest>

#include "AppPaths.h"
#include "CIniFileAccess.h"
#include "CLumivox5Data.h"
#include "CProjectorData.h"
#include "CProjectorGroup.h"
#include "CScheduleData.h"
#include "CScheduleFile.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "CTestFolders.h"
#include "DeviceSettingWindow.h"
#include "FormSchedule.h"
#include "GuiTestSupport.h"
#include "Lumivox5Main.h"
#include "MainWindowFixture.h"
#include "ProjectorTestAddresses.h"
#include "ScriptedModalBoxes.h"
#include "ui_Lumivox5Main.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStandardItemModel>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const CHILD_ARGUMENT = "--ended-program";

// Long ago: the schedules have run every Thursday since, so the week to come
// holds instances and execution starts without a question.
const QDateTime CREATED(QDate(2020, 1, 8), QTime(12, 0));

CScheduleData* thursdayPowerOff(const QString& group)
{
    auto* data = new CScheduleData(CREATED);
    data->TargetType = CScheduleData::TARGET_TYPE::Group;
    data->TargetName = CScheduleTargetText::Group(group);
    data->Function = 2;
    data->DurationType = CScheduleData::DURATION_TYPE::Weekly;
    data->DayOfWeek = 0x10;
    data->ExecuteTime = QTime(11, 0);
    data->Enable = true;
    return data;
}

// Two projectors; "Lab North" and its "Desk" have a schedule each, "Lab East" none.
// A fleet of `count` projectors (not polled) has one schedule for each.
QByteArray userList(int count = 2)
{
    QString text = QStringLiteral("[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n");
    for (int n = 1; n <= count; ++n)
        text += QStringLiteral("[Setting %1]\nSettingName=PJ%2\nDeviceType=LAN\nLanType=IP\nIPAddress=%3\n"
                               "LanPort=7142\nEnabled=%4\nGroupList=%5\n")
                    .arg(n, 3, 10, QLatin1Char('0'))
                    .arg(n)
                    .arg(ProjectorTestAddress(1 + (n - 1) % 62).toString())
                    .arg(count == 2 ? QStringLiteral("True") : QStringLiteral("False"))
                    .arg(n % 3 == 1 ? QStringLiteral("1,3") : n % 3 == 2 ? QStringLiteral("2") : QStringLiteral("3"));
    text += QStringLiteral("[Group]\n001=\"Lab North\"\n002=\"Lab North\\Desk\"\n003=\"Lab East\"\n");
    return text.toUtf8();
}

// The schedule file beside the user list.
QString schedulePathOf(MainWindowFixture& folders)
{
    return QFileInfo(folders.userListPath()).absolutePath() + CLumivox5Data::SCHEDULE_FILE_NAME;
}

// The user list of `count` projectors and a schedule file whose schedules
// aim at "Lab North", "Lab North\Desk" and, in a fleet, "Lab East" in turn.
bool writeProgramFiles(MainWindowFixture& folders, int count = 2)
{
    if (!folders.writeProfile(CTestFolders::readFile(QStringLiteral(":/mainwindow/Profile.ini")))
        || !folders.writeUserList(userList(count)))
        return false;
    const QString path = schedulePathOf(folders);
    CScheduleFile file(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    const QStringList groups{"Lab North", "Lab North\\Desk", "Lab East"};
    for (int n = 0; n < count; ++n)
        file.m_pScheduleManager->f_AddSchedule(thursdayPowerOff(groups.at(n % (count == 2 ? 2 : 3))), true);
    return file.SaveScheduleFile(path, true) == 0;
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

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QStandardItem* groupNode(Lumivox5Main* window, const QString& name)
{
    auto* model = qobject_cast<QStandardItemModel*>(window->ui->treeViewGroup->model());
    const QList<QStandardItem*> found = model->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// F2 on the group's node, the new name typed, Return.
bool renameGroup(Lumivox5Main* window, const QString& from, const QString& to)
{
    CGroupTreeView* tree = window->ui->treeViewGroup;
    QStandardItem* node = groupNode(window, from);
    if (!node)
        return false;
    const QPersistentModelIndex index = node->index();
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(index));
    if (!editor)
        return false;
    editor->setText(to);
    QTest::keyClick(editor, Qt::Key_Return);
    // The tree checks the name, and the hub takes it, a turn of the loop later.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        for (const CProjectorGroup* group : qAsConst(*window->m_Lumivox5Data->m_ProjectorGroups)) {
            if (group->m_GroupPath == to)
                return true;
        }
        QTest::qWait(10);
    }
    return false;
}

// In the open schedule editor: the first schedule copied and pasted.
void pasteACopy(QWidget* editor)
{
    auto* view = editor->findChild<QTreeView*>(QStringLiteral("lsvSchedule"));
    if (view)
        view->setCurrentIndex(view->model()->index(0, 0));
    QMetaObject::invokeMethod(editor, "f_CopyMenu_Click");
    QMetaObject::invokeMethod(editor, "f_PasteMenu_Click");
}

// The program as main() runs it, over the folders the test made: the
// operator renames "Lab North" (which carries its schedules) and "Lab East",
// pastes a copy of a schedule in the schedule editor, starts schedule
// execution and, with `open` "schedule" or "communication", opens that
// dialog and changes something in it. Then it says "ready" and runs until
// it is ended. With `open` "unwritable", a folder takes the schedule file's
// place (the file kept beside it) before the renames, whose save fails. With
// `open` "rename only", "Lab North" is renamed and it says "renamed" at once.
int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    AppPaths::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    AppPaths::setHomeFolder(QString::fromLocal8Bit(argv[3]));
    const QByteArray open = argv[4];
    GuiTestSupport::InstallEnglishCatalogue();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    CTestCommandLine line({});
    auto* window = new Lumivox5Main(line.argc(), line.argv());
    if (!window->m_blnProfileLoaded) {
        say("no profile");
        return 3;
    }
    window->f_WatchSystemEnd();
    window->setVisible(true);

    QTimer::singleShot(0, window, [window, open] {
        if (open == "rename only") {
            if (renameGroup(window, QStringLiteral("Lab North"), QStringLiteral("Lab South")))
                say("renamed");
            return;
        }
        const QString schedules = window->m_Lumivox5Data->GetDefaultScheduleFilePath();
        if (open == "unwritable"
            && (!QFile::rename(schedules, schedules + ".kept") || !QDir().mkpath(schedules + "/in the way"))) {
            say("schedule file not moved");
            return;
        }
        {
            // Only the edits' own boxes are answered; the end must show none.
            ScriptedMessageBoxes boxes;
            if (!renameGroup(window, QStringLiteral("Lab North"), QStringLiteral("Lab South"))
                || !renameGroup(window, QStringLiteral("Lab East"), QStringLiteral("Lab West"))) {
                say("rename failed");
                return;
            }
            // The renames' failed save tells it once.
            QDeadlineTimer told(open == "unwritable" ? 10000 : 0);
            while (boxes.shown.isEmpty() && !told.hasExpired())
                QTest::qWait(10);
            GuiTestSupport::OnNextPopup([](QWidget* editor) {
                pasteACopy(editor);
                editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            window->ui->actMenuScheduleEdit->trigger();
            window->ui->actMenuScheduleExecute->trigger();
        }
        if (open == "schedule") {
            GuiTestSupport::OnNextPopup([](QWidget* editor) {
                pasteACopy(editor);
                say("ready");
            });
            window->ui->actMenuScheduleEdit->trigger();
        } else if (open == "communication") {
            GuiTestSupport::OnNextPopup([](QWidget* dialog) {
                auto* view = dialog->findChild<QTreeView*>(QStringLiteral("tvDeviceSettings"));
                view->selectionModel()->select(view->model()->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                {
                    ScriptedMessageBoxes confirm;
                    confirm.answers << QMessageBox::Ok;
                    QMetaObject::invokeMethod(dialog, "f_DeleteConnection");
                }
                say("ready");
            });
            window->ui->actMenuToolCommunication->trigger();
        } else {
            say("ready");
        }
    });
    const int result = app.exec();
    delete window;
    return result;
}

// A child whose SIGHUP is ignored from its start, as nohup leaves it.
class ProgramIgnoringHangUp : public QProcess
{
protected:
    void setupChildProcess() override { ::signal(SIGHUP, SIG_IGN); }
};

} // namespace

// The program ended by the system (shutdown, service manager, Ctrl+C, a
// closed terminal) keeps the operator's edits as File > Exit does, asks
// nothing and exits 0; a signal ignored from the start stays ignored.
class tst_Lumivox5MainSystemEnd : public QObject
{
    Q_OBJECT

    static void startProgram(QProcess* program, const MainWindowFixture& folders, const QString& open)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QCoreApplication::applicationFilePath(),
                       {CHILD_ARGUMENT, folders.programFolder(), folders.homeFolder(),
                        open.isEmpty() ? QStringLiteral("-") : open});
    }

    static QByteArray firstLine(QProcess* program)
    {
        if (!program->waitForStarted())
            return QByteArray("not started");
        QByteArray said;
        while (!said.contains('\n') && program->waitForReadyRead(30000))
            said += program->readAllStandardOutput();
        return said;
    }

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
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << QString() << false;
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << QString() << false;
        QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << QString() << false;
        QTest::newRow("SIGTERM twice at once") << QList<int>{SIGTERM, SIGTERM} << QString() << false;
        QTest::newRow("SIGTERM, schedule editor open") << QList<int>{SIGTERM} << "schedule" << false;
        QTest::newRow("SIGHUP, communication settings open") << QList<int>{SIGHUP} << "communication" << false;
        QTest::newRow("SIGHUP ignored from the start, then SIGTERM") << QList<int>{SIGHUP, SIGTERM} << QString()
                                                                     << true;
    }

    void editsSurvive()
    {
        QFETCH(QList<int>, sent);
        QFETCH(QString, open);
        QFETCH(bool, ignoreHangUp);
        MainWindowFixture folders;
        QVERIFY(writeProgramFiles(folders));
        const QString schedulePath = schedulePathOf(folders);

        std::unique_ptr<QProcess> program(ignoreHangUp ? new ProgramIgnoringHangUp : new QProcess);
        startProgram(program.get(), folders, open);
        QCOMPARE(firstLine(program.get()), QByteArray("ready\n"));

        for (int number : sent) {
            ::kill(pid_t(program->processId()), number);
            if (ignoreHangUp && number == SIGHUP) {
                // Ignored: the program runs on as if nothing came.
                QTest::qWait(500);
                QCOMPARE(program->state(), QProcess::Running);
            }
        }
        QVERIFY2(program->waitForFinished(20000), "the program did not end");
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);

        // Both renames and the pasted copy; what the open dialog changed is gone.
        CIniFileAccess list;
        QCOMPARE(list.ReadIniFile(folders.userListPath()), 0);
        QStringList groups;
        for (const char* key : {"001", "002", "003"}) {
            QString path;
            list.GetIniString(QStringLiteral("Group"), QLatin1String(key), QString(), &path);
            groups << path;
        }
        QCOMPARE(groups, (QStringList{"Lab South", "Lab South\\Desk", "Lab West"}));
        QStringList sections;
        list.GetIniSections(sections);
        QCOMPARE(sections.filter(QStringLiteral("Setting ")).size(), 2);

        CScheduleFile saved(QFileInfo(schedulePath).absolutePath(), QFileInfo(schedulePath).fileName());
        QVERIFY(saved.LoadScheduleFile(true));
        QStringList targets;
        for (const CScheduleData* data : qAsConst(saved.m_pScheduleManager->f_GetScheduleMap()))
            targets << data->TargetName;
        targets.sort();
        QCOMPARE(targets, (QStringList{CScheduleTargetText::Group("Lab South"), CScheduleTargetText::Group("Lab South"),
                                       CScheduleTargetText::Group("Lab South\\Desk")}));

        // Schedule execution was on: it is on again at the next start.
        QVERIFY(CTestFolders::makeHub()->m_AutoExecuteSchedule);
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
        MainWindowFixture folders;
        QVERIFY(writeProgramFiles(folders));
        QProcess program;
        startProgram(&program, folders, QStringLiteral("unwritable"));
        QCOMPARE(firstLine(&program), QByteArray("ready\n"));
        ::kill(pid_t(program.processId()), sent);
        QVERIFY2(program.waitForFinished(20000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QString schedules = schedulePathOf(folders);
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
        MainWindowFixture folders;
        QVERIFY(writeProgramFiles(folders, 500));
        const QStringList files{folders.userListPath(), schedulePathOf(folders)};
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
        startProgram(&program, folders, QStringLiteral("rename only"));
        QCOMPARE(firstLine(&program), QByteArray("renamed\n"));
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
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], CHILD_ARGUMENT) == 0)
        return RunProgram(argc, argv);
    QApplication app(argc, argv);
    tst_Lumivox5MainSystemEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Lumivox5MainSystemEnd.moc"
