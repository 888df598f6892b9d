#include <QtTest>

#include "AppPaths.h"
#include "CIniFileAccess.h"
#include "CLumivox5Data.h"
#include "CLumivox5Reg.h"
#include "CProjectorData.h"
#include "CProjectorGroup.h"
#include "CScheduleData.h"
#include "CScheduleFile.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "CTestFolders.h"
#include "DeviceSettingWindow.h"
#include "FileTestSupport.h"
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
QByteArray userList()
{
    QString text = QStringLiteral("[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n");
    for (int n = 1; n <= 2; ++n)
        text += QStringLiteral("[Setting %1]\nSettingName=PJ%2\nDeviceType=LAN\nLanType=IP\nIPAddress=%3\n"
                               "LanPort=7142\nEnabled=True\nGroupList=%4\n")
                    .arg(n, 3, 10, QLatin1Char('0'))
                    .arg(n)
                    .arg(ProjectorTestAddress(n).toString())
                    .arg(n == 1 ? QStringLiteral("1,3") : QStringLiteral("2"));
    text += QStringLiteral("[Group]\n001=\"Lab North\"\n002=\"Lab North\\Desk\"\n003=\"Lab East\"\n");
    return text.toUtf8();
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
// it is ended.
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
        {
            // Only the edits' own boxes are answered; the end must show none.
            ScriptedMessageBoxes boxes;
            if (!renameGroup(window, QStringLiteral("Lab North"), QStringLiteral("Lab South"))
                || !renameGroup(window, QStringLiteral("Lab East"), QStringLiteral("Lab West"))) {
                say("rename failed");
                return;
            }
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

// The schedule file, beside the user list.
QString SchedulePath(const MainWindowFixture& folders)
{
    return QFileInfo(folders.userListPath()).absolutePath() + CLumivox5Data::SCHEDULE_FILE_NAME;
}

// The folders RunProgram works on: the model profile, the user list and a
// schedule for "Lab North" and one for its "Desk".
bool PrepareFolders(MainWindowFixture& folders)
{
    if (!folders.writeProfile(CTestFolders::readFile(QStringLiteral(":/mainwindow/Profile.ini")))
        || !folders.writeUserList(userList()))
        return false;
    const QFileInfo schedules(SchedulePath(folders));
    CScheduleFile file(schedules.absolutePath(), schedules.fileName());
    file.m_pScheduleManager->f_AddSchedule(thursdayPowerOff(QStringLiteral("Lab North")), true);
    file.m_pScheduleManager->f_AddSchedule(thursdayPowerOff(QStringLiteral("Lab North\\Desk")), true);
    return file.SaveScheduleFile(schedules.filePath(), true) == 0;
}

// Starts RunProgram as a child over the folders; what it said until its
// first line ("ready" once its edits are made), or until it ended.
QByteArray StartProgram(QProcess* program, const MainWindowFixture& folders, const QString& open)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QCoreApplication::applicationFilePath(),
                   {CHILD_ARGUMENT, folders.programFolder(), folders.homeFolder(),
                    open.isEmpty() ? QStringLiteral("-") : open});
    QByteArray said;
    if (!program->waitForStarted())
        return said;
    while (!said.contains('\n') && program->waitForReadyRead(30000))
        said += program->readAllStandardOutput();
    return said;
}

// The group paths of the saved user list, in the order of their keys.
QStringList SavedGroups(const MainWindowFixture& folders)
{
    CIniFileAccess list;
    QStringList groups;
    if (list.ReadIniFile(folders.userListPath()) != 0)
        return groups;
    for (const char* key : {"001", "002", "003"}) {
        QString path;
        list.GetIniString(QStringLiteral("Group"), QLatin1String(key), QString(), &path);
        groups << path;
    }
    return groups;
}

} // namespace

// The program ended by the system (shutdown, service manager, Ctrl+C, a
// closed terminal) keeps the operator's edits as File > Exit does, asks
// nothing and exits 0; a signal ignored from the start stays ignored.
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
        QVERIFY(PrepareFolders(folders));
        const QString schedulePath = SchedulePath(folders);
        std::unique_ptr<QProcess> program(ignoreHangUp ? new ProgramIgnoringHangUp : new QProcess);
        QCOMPARE(StartProgram(program.get(), folders, open), QByteArray("ready\n"));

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
        QCOMPARE(SavedGroups(folders), (QStringList{"Lab South", "Lab South\\Desk", "Lab West"}));
        CIniFileAccess list;
        QCOMPARE(list.ReadIniFile(folders.userListPath()), 0);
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
        MainWindowFixture folders;
        QVERIFY(PrepareFolders(folders));
        QProcess program;
        QCOMPARE(StartProgram(&program, folders, QString()), QByteArray("ready\n"));

        const QString settings = folders.programFolder() + QStringLiteral("/Lumivox 5.plist");
        const QString path = atLock ? settings + QStringLiteral(".lock") : settings;
        QVERIFY(atLock || QFile::remove(settings));
        QVERIFY(MakeFileNode(node, path));
        const mode_t type = FileNodeType(path);
        ::kill(pid_t(program.processId()), sent);
        QVERIFY2(program.waitForFinished(20000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(SavedGroups(folders), (QStringList{"Lab South", "Lab South\\Desk", "Lab West"}));
        QCOMPARE(FileNodeType(path), type);
        // The window's size is written at the end only.
        QCOMPARE(CTestFolders::makeHub()->m_pReg->m_SizeValid, atLock);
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
