/*
 * Runs the program as a child process that a test ends from outside, and gives the test the
 * helpers to drive and check it. Run is the child: it builds Lumivox5Main over the folders named
 * on its command line, does the scripted edits chosen by argv[4] on the first turn of its event
 * loop, then runs until the system or session ends it. The child reports on stdout a line at a
 * time, and answers "state" lines read from stdin. In the parent, EditedFolders::prepare writes
 * the profile, user list and schedule file, and start launches this same executable with
 * CHILD_ARGUMENT and waits for the child's first line. verifySaved and verifyEndedWell then check
 * the files and the exit.
 */
#include "EndedProgram.h"

#include "AppPaths.h"
#include "CIniFileAccess.h"
#include "CLumivox5Data.h"
#include "CProjectorGroup.h"
#include "CScheduleData.h"
#include "CScheduleFile.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "CTestFolders.h"
#include "GuiTestSupport.h"
#include "Lumivox5Main.h"
#include "ProjectorTestAddresses.h"
#include "ScriptedModalBoxes.h"
#include "ui_Lumivox5Main.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

#include <unistd.h>

namespace {

// Every schedule the tests write gets this creation time.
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
QByteArray userList(int count)
{
    // Sections are numbered with three padded digits: n = 1 gives "Setting 001", name PJ1, the
    // first test address and groups "1,3". n = 2 gives groups "2" and n = 3 gives "3". Addresses
    // repeat every 62 projectors, so n = 63 reuses the first. Projectors are enabled only in the
    // two-projector list.
    QString text = QStringLiteral("[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n");
    for (int n = 1; n <= count; ++n)
        text += QStringLiteral("[Setting %1]\nSettingName=PJ%2\nDeviceType=LAN\nLanType=IP\nIPAddress=%3\n"
                               "LanPort=7142\nEnabled=%4\nGroupList=%5\n")
                    .arg(n, 3, 10, QLatin1Char('0'))
                    .arg(n)
                    .arg(ProjectorTestAddress(1 + (n - 1) % 62).toString())
                    .arg(count == 2 ? QStringLiteral("True") : QStringLiteral("False"))
                    .arg(n % 3 == 1 ? QStringLiteral("1,3") : n % 3 == 2 ? QStringLiteral("2") : QStringLiteral("3"));
    // The escaped backslash writes one backslash, which nests "Desk" under "Lab North".
    text += QStringLiteral("[Group]\n001=\"Lab North\"\n002=\"Lab North\\Desk\"\n003=\"Lab East\"\n");
    return text.toUtf8();
}

void say(const char* line)
{
    // stdout to a pipe is fully buffered, and the parent reads whole lines. Flushing after each
    // line stops a line from sitting in the buffer.
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QStandardItem* groupNode(Lumivox5Main* window, const QString& name)
{
    auto* model = qobject_cast<QStandardItemModel*>(window->ui->treeViewGroup->model());
    // The search is recursive and exact, so "Desk" is found only under its own name, not as "Lab
    // North\Desk". The first match is returned, or null when there is none.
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
    // A persistent index stays valid while the key clicks change the model.
    const QPersistentModelIndex index = node->index();
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(index));
    // The rename fails when F2 leaves no editor at the node.
    if (!editor)
        return false;
    editor->setText(to);
    QTest::keyClick(editor, Qt::Key_Return);
    // The tree checks the name, and the hub takes it, a turn of the loop later.
    QDeadlineTimer deadline(10000);
    // The loop polls every 10 ms for up to 10 s until some group's path equals the new name
    // exactly.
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
    // Without the view the copy runs on whatever row is current.
    if (view)
        view->setCurrentIndex(view->model()->index(0, 0));
    // The editor's slots are invoked by name. A missing slot makes invokeMethod return false,
    // which is not checked here.
    QMetaObject::invokeMethod(editor, "f_CopyMenu_Click");
    QMetaObject::invokeMethod(editor, "f_PasteMenu_Click");
}

} // namespace

namespace EndedProgram {

const char* const CHILD_ARGUMENT = "--ended-program";

int Run(int argc, char** argv)
{
    // This runs before the QApplication exists.
    Lumivox5Main::f_PrepareApplication();
    QApplication app(argc, argv);
    // argv[1] is CHILD_ARGUMENT; the three folder and mode arguments follow it. Fewer arguments
    // end the child with code 2, and a profile that failed to load ends it with code 3.
    if (argc < 5)
        return 2;
    AppPaths::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    AppPaths::setHomeFolder(QString::fromLocal8Bit(argv[3]));
    const QByteArray open = argv[4];
    GuiTestSupport::InstallEnglishCatalogue();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    // The window is given an empty command line, not the child's own arguments.
    CTestCommandLine line({});
    auto* window = new Lumivox5Main(line.argc(), line.argv());
    if (!window->m_blnProfileLoaded) {
        say("no profile");
        return 3;
    }
    window->f_WatchSystemEnd();
    window->setVisible(true);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray asked;
    QObject::connect(&input, &QSocketNotifier::activated, window, [&] {
        char bytes[64];
        // Up to 64 bytes are read per wake-up. End of input or an error disables the notifier,
        // which would otherwise fire again for ever.
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        asked.append(bytes, int(got));
        // Only whole lines are handled, and any tail is kept for the next read. "sta" then
        // "te\nst" answers one "state" and keeps "st". A reply reads like "state schedule=1
        // window=0".
        while (asked.contains('\n')) {
            const QByteArray question = asked.left(asked.indexOf('\n'));
            asked.remove(0, question.size() + 1);
            if (question == "state")
                say(qPrintable(QStringLiteral("state schedule=%1 window=%2")
                                   .arg(int(window->m_Lumivox5Data->m_ScheduleRunning))
                                   .arg(int(window->isVisible()))));
        }
    });

    // A zero-time shot runs once exec() has started the loop, so the edits, boxes and dialogs run
    // inside it. open is captured by value for that later call.
    QTimer::singleShot(0, window, [window, open] {
        if (open == "rename only") {
            if (renameGroup(window, QStringLiteral("Lab North"), QStringLiteral("Lab South")))
                say("renamed");
            return;
        }
        const QString schedules = window->m_Lumivox5Data->GetDefaultScheduleFilePath();
        // With "unwritable" the schedule file is moved aside and a folder with a child takes its
        // path, so saving there fails. If the move fails, no folder is made.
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
            // The handler must be registered before the action opens the editor. The copy is
            // pasted and OK saves it.
            GuiTestSupport::OnNextPopup([](QWidget* editor) {
                pasteACopy(editor);
                editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            window->ui->actMenuScheduleEdit->trigger();
            window->ui->actMenuScheduleExecute->trigger();
        }
        // Here the pasted copy is left in an editor that stays open and is never confirmed.
        if (open == "schedule") {
            GuiTestSupport::OnNextPopup([](QWidget* editor) {
                pasteACopy(editor);
                say("ready");
            });
            window->ui->actMenuScheduleEdit->trigger();
        } else if (open == "communication") {
            GuiTestSupport::OnNextPopup([](QWidget* dialog) {
                // The first device row is deleted with its confirmation box answered OK, and the
                // dialog is left open with that change unsaved.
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
    // exec() returns only when the application is made to quit, by the system or session end the
    // test arranges.
    const int result = app.exec();
    delete window;
    return result;
}

bool EditedFolders::prepare(int count)
{
    if (!folders.writeProfile(CTestFolders::readFile(QStringLiteral(":/mainwindow/Profile.ini")))
        || !folders.writeUserList(userList(count)))
        return false;
    // Beside the user list.
    schedulePath = QFileInfo(folders.userListPath()).absolutePath() + CLumivox5Data::SCHEDULE_FILE_NAME;
    CScheduleFile file(QFileInfo(schedulePath).absolutePath(), QFileInfo(schedulePath).fileName());
    const QStringList groups{"Lab North", "Lab North\\Desk", "Lab East"};
    for (int n = 0; n < count; ++n)
        file.m_pScheduleManager->f_AddSchedule(thursdayPowerOff(groups.at(n % (count == 2 ? 2 : 3))), true);
    // A return value of 0 from SaveScheduleFile means the file was written.
    return file.SaveScheduleFile(schedulePath, true) == 0;
}

void EditedFolders::start(QProcess& program, const QProcessEnvironment& environment, const QString& open,
                          const QByteArray& said)
{
    program.setProcessEnvironment(environment);
    // The child's stderr goes straight to the test's, which leaves stdout alone on the channel
    // that nextLine reads.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(),
                  {CHILD_ARGUMENT, folders.programFolder(), folders.homeFolder(), open});
    QVERIFY(program.waitForStarted());
    QCOMPARE(nextLine(program, 30000), said);
}

void EditedFolders::verifySaved(bool settingsSaved)
{
    CIniFileAccess list;
    QCOMPARE(list.ReadIniFile(folders.userListPath()), 0);
    QStringList groups;
    // The group keys are read by number, so the check sees the renames in the saved list, not in
    // memory.
    for (const char* key : {"001", "002", "003"}) {
        QString path;
        list.GetIniString(QStringLiteral("Group"), QLatin1String(key), QString(), &path);
        groups << path;
    }
    QCOMPARE(groups, (QStringList{"Lab South", "Lab South\\Desk", "Lab West"}));
    QStringList sections;
    list.GetIniSections(sections);
    // Both projectors are still there, so a deletion made in an open communication dialog was not
    // saved.
    QCOMPARE(sections.filter(QStringLiteral("Setting ")).size(), 2);

    CScheduleFile saved(QFileInfo(schedulePath).absolutePath(), QFileInfo(schedulePath).fileName());
    QVERIFY(saved.LoadScheduleFile(true));
    QStringList targets;
    for (const CScheduleData* data : qAsConst(saved.m_pScheduleManager->f_GetScheduleMap()))
        targets << data->TargetName;
    targets.sort();
    // This holds for the two-projector folders. The original "Lab North" schedule and its pasted
    // copy both follow the rename to "Lab South", and the Desk schedule follows to "Lab
    // South\Desk". The list is sorted, so the order on disk does not matter.
    QCOMPARE(targets, (QStringList{CScheduleTargetText::Group("Lab South"), CScheduleTargetText::Group("Lab South"),
                                   CScheduleTargetText::Group("Lab South\\Desk")}));

    if (settingsSaved)
        QVERIFY(CTestFolders::makeHub()->m_AutoExecuteSchedule);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that becomes true just as time runs out
    // still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

QByteArray nextLine(QProcess& program, int timeoutMs)
{
    // The wait also ends when the child has exited, so a dead child does not cost the whole
    // timeout.
    waitUntil([&] { return program.canReadLine() || program.state() == QProcess::NotRunning; }, timeoutMs);
    // trimmed() drops the newline together with any surrounding white space.
    return program.canReadLine() ? program.readLine().trimmed() : QByteArray();
}

void verifyEndedWell(QProcess& program)
{
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace EndedProgram
