/*
 * Drives the main window's schedule handling through the real window: the schedule file read at
 * start, Execute and Cancel with the stored auto-execute value, a new day, the week list, the
 * editor, calendar and virtual-time dialogs, import and export, and group renames that must reach
 * the user list and the schedule file together. Tests write a user list and often a schedule file
 * through the fixture, build the window, then drive menus, keys or slots and check the hub's
 * managers, the week list model, recorded requests and the files on disk. init pins the clock to a
 * Wednesday noon and cleanup undoes every hook and script, window first, so no state leaks into
 * the next test.
 */
#include <QtTest>

#include "CDataFunctions.h"
#include "CGroupTreeView.h"
#include "CIniFileAccess.h"
#include "CLumivox5Data.h"
#include "CLumivox5Reg.h"
#include "CNoOperatingDate.h"
#include "COptionSettings.h"
#include "CPlistSettingsFormat.h"
#include "CProjectorData.h"
#include "CProjectorSimulator.h"
#include "CSimProjectorModel.h"
#include "CSimulatedProjector.h"
#include "CScheduleFile.h"
#include "CScheduleManager.h"
#include "CScheduleTarget.h"
#include "CScheduleTargetText.h"
#include "CSystemClock.h"
#include "CVirtualTime.h"
#include "DeviceSettingWindow.h"
#include "FilePair.h"
#include "FormCalendar.h"
#include "FormSchedule.h"
#include "FormScheduleEdit.h"
#include "GuiTestSupport.h"
#include "Lumivox5Main.h"
#include "MainWindowTestBase.h"
#include "ProjectorTestAddresses.h"
#include "RequestRecorder.h"
#include "ScheduleListView.h"
#include "ScriptedModalBoxes.h"
#include "VirtualTimeSetting.h"
#include "ui_Lumivox5Main.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QComboBox>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTextCodec>
#include <QTimeEdit>
#include <QCheckBox>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// Three enabled projectors (the first in "Floor 1"), one disabled.
const QByteArray SCHEDULE_USER_LIST = "[Header Info]\n"
                                      "MagicCode=258-0017-686-1-5F\n"
                                      "RevCode=Rev.1.0\n"
                                      "[Setting 001]\nSettingName=Lobby\nDeviceType=LAN\nLanType=IP\n"
                                      "IPAddress=10.0.0.1\nLanPort=7142\nEnabled=True\nGroupList=1\n"
                                      "[Setting 002]\nSettingName=Hall\nDeviceType=LAN\nLanType=IP\n"
                                      "IPAddress=10.0.0.2\nLanPort=7142\nEnabled=True\n"
                                      "[Setting 003]\nSettingName=Stage\nDeviceType=LAN\nLanType=IP\n"
                                      "IPAddress=10.0.0.3\nLanPort=7142\nEnabled=True\n"
                                      "[Setting 004]\nSettingName=Store\nDeviceType=LAN\nLanType=IP\n"
                                      "IPAddress=10.0.0.4\nLanPort=7142\nEnabled=False\nGroupList=1\n"
                                      "[Group]\n001=\"Floor 1\"\n";

// Wednesday noon: the week runs to the next Wednesday.
const QDateTime SCHEDULE_NOW(QDate(2030, 1, 9), QTime(12, 0));

// A weekly schedule on the weekdays of `days` (bit 0 Sunday) at `time`.
CScheduleData* weeklySchedule(const QString& target, quint8 days, const QTime& time, bool enabled = true,
                              const QString& comment = QString())
{
    // The schedule's creation time is the pinned now, not the wall clock. A target that begins
    // with "10." is taken as a projector address, anything else as a group target, so text from
    // CScheduleTargetText::AllProjectors() or Group() also lands on the group type.
    auto* data = new CScheduleData(SCHEDULE_NOW);
    data->TargetType = target.startsWith(QLatin1String("10.")) ? CScheduleData::TARGET_TYPE::Projector
                                                               : CScheduleData::TARGET_TYPE::Group;
    data->TargetName = target;
    // Function 1 is the value every schedule built here starts with; thursdayPowerOff replaces it
    // with 2, which its comment calls a power-off.
    data->Function = 1;
    data->DurationType = CScheduleData::DURATION_TYPE::Weekly;
    data->DayOfWeek = days;
    data->ExecuteTime = time;
    data->Enable = enabled;
    data->Comment = comment;
    return data;
}

// Bits 0 to 6 all set: Sunday through Saturday, seven days.
const quint8 EVERY_DAY = 0x7F;
// Bit 1, one step after Sunday at bit 0.
const quint8 MONDAY = 0x02;
// Bit 4 (Sunday 0, Monday 1, Tuesday 2, Wednesday 3). Since the pinned now is a Wednesday, this is
// the very next day and its 11:00 falls inside the week the runner expands.
const quint8 THURSDAY = 0x10;

// A weekly power-off on Thursday (the day after SCHEDULE_NOW) at 11:00.
CScheduleData* thursdayPowerOff(const QString& target, const QString& comment)
{
    // Only the function differs from weeklySchedule, and the comment becomes the handle
    // runInstance and instances() use to find this schedule.
    CScheduleData* data = weeklySchedule(target, THURSDAY, QTime(11, 0), true, comment);
    data->Function = 2;
    return data;
}

// The header lines of SCHEDULE_USER_LIST on their own, for tests that add their own setting and
// group sections after it.
const QString USER_LIST_HEADER = QStringLiteral("[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n");

// Simulated projectors that are on, each at an address of this process's
// own block, with the user list sections that name them.
class PoweredProjectors
{
public:
    // The window that talks to them goes first.
    explicit PoweredProjectors(std::unique_ptr<Lumivox5Main>& window)
        : m_Window(window)
    {
    }
    // Runs before the members are destroyed, so the window that talks to the projectors is gone
    // first. The members then go in reverse order: the map, then the simulator and its handlers,
    // and only then the models those handlers point at.
    ~PoweredProjectors() { m_Window.reset(); }
    // Not copyable: each object holds a reference to the test's window pointer and owns the
    // simulator and models, so a copy would reset the same window twice and share model pointers.
    PoweredProjectors(const PoweredProjectors&) = delete;
    PoweredProjectors& operator=(const PoweredProjectors&) = delete;

    // One more projector, as user list section `number` in the groups of
    // `groupList`; its section, or an empty text when it could not start.
    QString Add(int number, const QString& groupList)
    {
        // The address index counts the models made so far, not `number`: the first successful Add
        // gets address 1, the second address 2. A failed start adds no model, so the next Add
        // tries the same address again. Port 0 is passed, and the section later uses the port text
        // the projector reports.
        CSimulatedProjector* projector = m_Simulator.AddProjector(ProjectorTestAddress(int(m_Models.size()) + 1), 0);
        if (!projector)
            return QString();
        // The model is made only once the projector has started, and it starts powered on so a
        // test can watch a schedule switch it off.
        m_Models.emplace_back(new CSimProjectorModel(CSimModelSpec::Shipped(QStringLiteral("LV-L100"))));
        CSimProjectorModel* model = m_Models.back().get();
        model->State().power = CSimProjectorState::POWER_ON;
        // The handler keeps the raw model pointer; it stays valid because m_Models outlives the
        // simulator.
        projector->SetHandler([model](const QByteArray& request) { return model->Answer(request); });
        // Keyed by the section number, so in yenSignGroupReachedAfterRestart Add(1, ...) and
        // Add(4, ...) are looked up later as IsOn(1) and IsOn(4) although they sit at address
        // indexes 1 and 2.
        m_ByNumber.insert(number, model);
        // The number is padded to three digits (4 becomes "004"), the name is always "PJ", and the
        // address and port are the ones the simulated projector actually listens on.
        return QStringLiteral("[Setting %1]\nSettingName=PJ\nDeviceType=LAN\nLanType=IP\nIPAddress=%2\n"
                              "LanPort=%3\nEnabled=True\nGroupList=%4\n")
            .arg(number, 3, 10, QLatin1Char('0'))
            .arg(projector->AddressText(), projector->PortText(), groupList);
    }
    // `number` must be one given to a successful Add.
    bool IsOn(int number) const { return m_ByNumber.value(number)->State().power == CSimProjectorState::POWER_ON; }

private:
    // A reference to the test's own window pointer, so the destructor resets the window the test
    // still holds.
    std::unique_ptr<Lumivox5Main>& m_Window;
    // The models outlive the projectors whose handlers use them.
    std::vector<std::unique_ptr<CSimProjectorModel>> m_Models;
    // Declared after m_Models, so it is destroyed before them and no handler can run against a
    // freed model.
    CProjectorSimulator m_Simulator;
    QMap<int, CSimProjectorModel*> m_ByNumber;
};

// Both writing and querying no-operating days go through this one conversion, so a day written by
// a test is read back as the same offset.
int dayOffset(const QDate& date)
{
    // The day is taken at midnight, so the offset stands for the whole date.
    return CNoOperatingDate::ToDayOffset(QDateTime(date, QTime(0, 0)));
}

// A schedule file with these schedules and no-operating days.
bool writeScheduleFile(const QString& path, const QList<CScheduleData*>& schedules, const QList<QDate>& days,
                       const QString& codePage = CIniFileAccess::CODEPAGE_UTF16)
{
    // Creates the parent folder first, so targets such as "imports/chosen.scd" can be written into
    // a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // CScheduleFile takes the folder and the file name apart, both taken from `path`.
    CScheduleFile file(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    // The manager's result is not checked here, unlike in addSchedules.
    for (CScheduleData* data : schedules)
        file.m_pScheduleManager->f_AddSchedule(data, true);
    // An empty `days` writes a file with no no-operating days, which the "valid, no days" row of
    // loadAtStart relies on to see the settings' day dropped.
    CNoOperatingDate dates;
    for (const QDate& day : days)
        dates.Add(dayOffset(day));
    file.SetHolidayParam(dates);
    // Succeeds only when SaveScheduleFile returns 0; the encoding defaults to the UTF-16 code
    // page, and exportFile checks what other encodings begin with.
    return file.SaveScheduleFile(path, true, codePage) == 0;
}

// The comments of the schedules in key order.
QStringList commentsOf(const CScheduleManager* schedules)
{
    // The order is that of the manager's map, so tests compare against comments listed in the
    // order the schedules were added.
    QStringList comments;
    for (const CScheduleData* data : schedules->f_GetScheduleMap())
        comments << data->Comment;
    return comments;
}

// Checks `count` consecutive days from `from`; the tests pass January 1st and 31, so the whole
// month is searched and each no-operating day comes back in date order.
QList<QDate> noOperatingDays(const CNoOperatingDate* dates, const QDate& from, int count)
{
    QList<QDate> days;
    for (int n = 0; n < count; ++n) {
        if (dates->IsNoOperatingDate(dayOffset(from.addDays(n))))
            days << from.addDays(n);
    }
    return days;
}

// The texts in the order the boxes were shown, so a comparison checks both which boxes appeared
// and their sequence.
QStringList boxTexts(const ScriptedMessageBoxes& boxes)
{
    QStringList texts;
    for (const CMessageBoxes::Box& box : boxes.shown)
        texts << box.text;
    return texts;
}

} // namespace

// Schedules in the main window: the schedule file, execution on and off,
// new days, the week list, the dialogs, import and export.
class tst_Lumivox5MainSchedule : public MainWindowTestBase
{
    Q_OBJECT

    Ui_Lumivox5Main* ui() const { return m_Window->ui; }

    // The file sits below the fixture's home folder, so each test gets its own schedule file.
    QString scheduleFile() const
    {
        return m_Fixture->homeFolder()
               + QStringLiteral("/Application Data/Corvex Projector User Fennick/Lumivox 5/Schedule.scd");
    }

    // The stored auto-execute value; absent reads as "-".
    static QString storedAutoExecute()
    {
        // Reads the settings file straight from disk in its plist format, so a test sees what was
        // written, not what the hub holds in memory.
        QSettings settings(CLumivox5Reg::SettingsFilePath(), CPlistSettingsFormat::Format());
        const QString key = CLumivox5Reg::APPREG_KEY_SCHEDULE + QStringLiteral("/AutoExecuteSchedule");
        // Three results: "true", "false", or "-" when the key is absent, which lets a test tell a
        // value written as false from a value never written.
        return settings.contains(key) ? (settings.value(key).toBool() ? "true" : "false") : "-";
    }

    // Every call writes SCHEDULE_USER_LIST again before building the window, so the list never
    // carries over from an earlier window; `arguments` passes options such as "/VT".
    void startWindow(const QStringList& arguments = QStringList())
    {
        QVERIFY(m_Fixture->writeUserList(SCHEDULE_USER_LIST));
        m_Window = m_Fixture->makeWindow(arguments);
        QVERIFY(m_Window->m_blnProfileLoaded);
    }

    // Adds straight to the hub's manager and does not refresh the week list;
    // resultBurstRefreshesOnce relies on the list staying empty until its timer fires.
    void addSchedules(const QList<CScheduleData*>& schedules)
    {
        for (CScheduleData* data : schedules)
            QVERIFY(hub()->m_pScheduleManager->f_AddSchedule(data, true));
    }

    // Sets both the current index and a single-item selection, as a mouse click does.
    void selectTreeNode(const QModelIndex& index)
    {
        ui()->treeViewGroup->setCurrentIndex(index);
        ui()->treeViewGroup->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }

    // The user list with these projector sections and the groups "Lab North"
    // and "Lab North\Bench", and a Thursday power-off for each group.
    void writeLabNorthFiles(const QString& projectorSections)
    {
        // Group 001 is "Lab North" and 002 is "Lab North\Bench"; the doubled backslash in the
        // literal is one separator in the file.
        const QString list = USER_LIST_HEADER + projectorSections
                             + "[Group]\n001=\"Lab North\"\n002=\"Lab North\\Bench\"\n";
        // Written as UTF-8 without the byte-order mark that the first file's helper puts in front.
        QVERIFY(m_Fixture->writeUserList(list.toUtf8()));
        // One schedule for each group, with comments "north" and "bench" so runInstance and the
        // week list can tell them apart.
        QVERIFY(writeScheduleFile(scheduleFile(),
                                  {thursdayPowerOff(CScheduleTargetText::Group("Lab North"), "north"),
                                   thursdayPowerOff(CScheduleTargetText::Group("Lab North\\Bench"), "bench")},
                                  {}));
    }

    // F2 on the first group ("Lab North"), "Lab South" typed, Return.
    void renameLabNorth() { renameGroup(0, "Lab North", "Lab South"); }

    // F2 on the group in row `row` below the Group node, `to` typed, Return.
    void renameGroup(int row, const QString& from, const QString& to)
    {
        // Rows counted below the Group node in the order the tree shows them.
        CGroupTreeView* tree = ui()->treeViewGroup;
        // A persistent index stays valid when the model moves rows during the rename, so the final
        // text check still finds the node.
        const QPersistentModelIndex group =
            tree->model()->index(row, 0, tree->model()->index(CGroupTreeView::ROW_GROUP, 0));
        // Checking the old text first makes a wrong row fail here instead of renaming another
        // group.
        QCOMPARE(group.data().toString(), from);
        selectTreeNode(group);
        // F2 opens the inline editor; the QLineEdit is then found as the node's index widget.
        QTest::keyClick(tree, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(group));
        QVERIFY(editor);
        editor->setText(to);
        QTest::keyClick(editor, Qt::Key_Return);
        // Polls, because the node's new text may only appear once the event loop has handled the
        // rename.
        QTRY_COMPARE(group.data().toString(), to);
    }

    // The group paths of the user list on disk, in key order.
    QStringList storedGroupPaths() const
    {
        // Reads the user list on disk afresh, independent of anything the window holds.
        CIniFileAccess saved;
        saved.ReadIniFile(m_Fixture->userListPath());
        QStringList keys;
        saved.GetIniKeys(QStringLiteral("Group"), keys);
        QStringList paths;
        for (const QString& key : qAsConst(keys)) {
            QString path;
            // A key without a value reads as an empty path, which still shows up in comparisons.
            saved.GetIniString(QStringLiteral("Group"), key, QString(), &path);
            paths << path;
        }
        return paths;
    }

    // The group paths the schedules of the schedule file on disk aim at.
    QStringList scheduledGroupPaths() const
    {
        // Loads the schedule file on disk into a separate object, so the check sees what was
        // saved, not the hub's copy.
        CScheduleFile saved(QFileInfo(scheduleFile()).absolutePath(), QFileInfo(scheduleFile()).fileName());
        // The load result is not checked; a failed load gives an empty list, which the following
        // comparison catches.
        saved.LoadScheduleFile(true);
        QStringList paths;
        for (const QString& target : targetsOf(saved.m_pScheduleManager))
            paths << CScheduleTarget::f_GetGroupPath(target);
        return paths;
    }

    // The schedule file's place taken by a folder, the file kept aside.
    void makeScheduleFileUnwritable()
    {
        // The real file is kept under ".kept" so mendScheduleFile can put it back unchanged.
        QVERIFY(QFile::rename(scheduleFile(), scheduleFile() + ".kept"));
        // A folder with an entry inside now holds the file's name; the exit box in
        // exitWithTheSchedulesUnwritable expects "A folder has that name." for this.
        QVERIFY(QDir().mkpath(scheduleFile() + "/in the way"));
    }

    // The file back in its place.
    void mendScheduleFile()
    {
        // Does nothing unless a folder is there, so calling it both from the box script on Retry
        // and again after close is harmless.
        if (!QFileInfo(scheduleFile()).isDir())
            return;
        QVERIFY(QDir(scheduleFile()).removeRecursively());
        QVERIFY(QFile::rename(scheduleFile() + ".kept", scheduleFile()));
    }

    // The week list: "target date time comment" per row, sorted.
    QStringList listed() const
    {
        // The model may be absent before the list was first filled; the loop guard then gives an
        // empty list.
        QAbstractItemModel* model = ui()->treeViewSchedule->model();
        QStringList rows;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            QStringList cells;
            // Four columns joined by spaces with the comment last, so listRefresh can take the
            // last space-separated word as the comment when comments have no spaces.
            for (int column : {ScheduleListView::COLUMN_TARGET, ScheduleListView::COLUMN_DATE,
                               ScheduleListView::COLUMN_TIME, ScheduleListView::COLUMN_COMMENT})
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char(' '));
        }
        // Sorted, so checks do not depend on the order the view shows its rows in.
        rows.sort();
        return rows;
    }

    // The instances the runner holds: "comment yyyy-MM-dd HH:mm".
    QStringList instances() const
    {
        QStringList rows;
        // Each instance's date comes from StartDay and its time from ExecuteTime; a daily 11:00
        // schedule expanded on Wednesday noon gives its first row for Thursday 11:00, since
        // today's 11:00 has passed.
        for (const CScheduleData* data : hub()->m_pScheduleExcuteManager->f_GetScheduleMap())
            rows << data->Comment + QLatin1Char(' ')
                        + QDateTime(data->StartDay.date(), data->ExecuteTime).toString("yyyy-MM-dd HH:mm");
        rows.sort();
        return rows;
    }

    // Whether the tray icon shows the schedule-running image.
    bool trayShowsRunning() const
    {
        // False when the window has no tray icon at all.
        auto* tray = m_Window->findChild<QSystemTrayIcon*>();
        return tray && sameImage(tray->icon(), QIcon(QStringLiteral(":/icon/ico/NotifyScheduleRunning.ico")));
    }

    static bool sameImage(const QIcon& a, const QIcon& b)
    {
        // QIcon has no equality, so both icons are rendered at 16 by 16 and the images compared.
        return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
    }

    // Schedule > Execute, and every projector of the list answers.
    void executeWithProjectorsConnected()
    {
        // Scripted boxes, so any box Execute raises returns at once instead of blocking the test.
        ScriptedMessageBoxes shown;
        ui()->actMenuScheduleExecute->trigger();
        QVERIFY(hub()->m_ScheduleRunning);
        // Execute polls the projectors; each record is waited for, up to 10 s, until it reports
        // connected, so a later runInstance finds them reachable.
        for (CProjectorData* record : qAsConst(*hub()->m_pProjectorDatas))
            QTRY_COMPARE_WITH_TIMEOUT(record->m_ConnectState, int(CProjectorData::CONNECT_STATE_CONNECTED), 10000);
    }

    // Runs the instance of the week with this comment now, as its minute would.
    void runInstance(const QString& comment)
    {
        // Searches the runner's instances, not the stored schedules, and runs the first one whose
        // comment matches.
        const CScheduleManager::ScheduleMap& week = hub()->m_pScheduleExcuteManager->f_GetScheduleMap();
        for (auto it = week.cbegin(); it != week.cend(); ++it) {
            if (it.value()->Comment == comment) {
                // Runs the instance through the data thread under its key in the runner's map.
                m_Window->m_DataThread->ScheduleExecute(it.key(), -1);
                return;
            }
        }
        // Fails the test when no instance has that comment, for example when the week held no date
        // for it.
        QFAIL(qPrintable("no instance " + comment));
    }

    // The target names of the hub's schedules, in key order.
    QStringList targetsOf(const CScheduleManager* schedules) const
    {
        // Target texts in the manager's key order; group targets are built with
        // CScheduleTargetText::Group so tests compare against the same form.
        QStringList targets;
        for (const CScheduleData* data : schedules->f_GetScheduleMap())
            targets << data->TargetName;
        return targets;
    }

    // The first child under the Group node; with SCHEDULE_USER_LIST that is "Floor 1". The Group
    // node must have at least one child.
    QStandardItem* floorNode() const
    {
        auto* model = qobject_cast<QStandardItemModel*>(ui()->treeViewGroup->model());
        return model->item(CGroupTreeView::ROW_GROUP, 0)->child(0);
    }

private slots:
    // Every test starts at the pinned Wednesday noon unless it restores the real clock, as
    // scheduleEndToEnd does.
    void init()
    {
        MainWindowTestBase::init();
        CSystemClock::SetNowFunction([] { return SCHEDULE_NOW; });
    }

    // The window is reset first, while the scripted boxes, the file-pair hook and the pinned clock
    // are still in place, then each hook is cleared before the base cleanup runs.
    void cleanup()
    {
        m_Window.reset();
        CMessageBoxes::SetScript(CMessageBoxes::Script());
        SetFilePairBetweenReplacements(std::function<bool()>());
        CSystemClock::SetNowFunction(CSystemClock::NowFunction());
        MainWindowTestBase::cleanup();
    }

    // The settings hold January 10th as a no-operating day and a valid file holds the 11th. A
    // missing or foreign file keeps the settings' day; a valid file's days replace it, and a valid
    // file without days leaves none.
    void loadAtStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("schedules");
        QTest::addColumn<QList<QDate>>("days");
        const QDate settingsDay(2030, 1, 10);
        const QDate fileDay(2030, 1, 11);
        QTest::newRow("missing file: silent, the settings' day stays")
            << "missing" << QStringList() << QStringList() << QList<QDate>{settingsDay};
        QTest::newRow("foreign file: one warning, copied aside, nothing taken")
            << "foreign" << QStringList{"The file format is corrupted."} << QStringList()
            << QList<QDate>{settingsDay};
        QTest::newRow("valid file: its schedules and only its days")
            << "valid" << QStringList() << QStringList{"first", "second"} << QList<QDate>{fileDay};
        QTest::newRow("valid file without days: none left")
            << "valid, no days" << QStringList() << QStringList{"first", "second"} << QList<QDate>();
    }

    void loadAtStart()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, schedules);
        QFETCH(QList<QDate>, days);
        // The settings are written before the window starts, so the day is there when the schedule
        // file is read.
        m_Fixture->saveSettings([](CLumivox5Data* h) { h->m_pNoOperatingDate->Add(dayOffset(QDate(2030, 1, 10))); });
        // A header whose magic code is not the expected one.
        const QByteArray foreign = "[Header Info]\nMagicCode=something else\n";
        if (file == "foreign") {
            QVERIFY(QDir().mkpath(QFileInfo(scheduleFile()).absolutePath()));
            QVERIFY(CTestFolders::writeFile(scheduleFile(), foreign));
        } else if (file.startsWith("valid")) {
            // Only the "valid" row writes a day into the file; "valid, no days" writes none.
            const QList<QDate> fileDays = file == "valid" ? QList<QDate>{QDate(2030, 1, 11)} : QList<QDate>();
            QVERIFY(writeScheduleFile(scheduleFile(),
                                      {weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(10, 0), true, "first"),
                                       weeklySchedule("10.0.0.2", MONDAY, QTime(11, 0), true, "second")},
                                      fileDays));
        }
        // Boxes are scripted before the window starts, so the warning raised while loading is
        // captured.
        ScriptedMessageBoxes shown;
        startWindow();
        QCOMPARE(boxTexts(shown), boxes);
        QCOMPARE(commentsOf(hub()->m_pScheduleManager), schedules);
        // The whole of January is searched for no-operating days.
        QCOMPARE(noOperatingDays(hub()->m_pNoOperatingDate, QDate(2030, 1, 1), 31), days);
        // Loading fills only the schedule list; no instances exist until Execute or a refresh
        // expands the week.
        QVERIFY(hub()->m_pScheduleExcuteManager->f_GetScheduleMap().isEmpty());
        if (file == "foreign") {
            // The foreign file was copied byte for byte beside the schedule file under ".bad".
            QCOMPARE(CTestFolders::readFile(scheduleFile() + ".bad"), foreign);
            // The exit save writes a fresh file over the one set aside.
            addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0), true, "new")});
            // An empty string means the save succeeded.
            QCOMPARE(m_Window->f_SaveScheduleData(), QString());
            CScheduleFile reread(QFileInfo(scheduleFile()).absolutePath(), "Schedule.scd");
            QVERIFY(reread.LoadScheduleFile(true));
            QCOMPARE(commentsOf(reread.m_pScheduleManager), QStringList{"new"});
            // The later save wrote the schedule path and left the copy set aside as it was.
            QCOMPARE(CTestFolders::readFile(scheduleFile() + ".bad"), foreign);
        }
    }

    // A foreign file that cannot be copied aside is never written over.
    void foreignFileThatCannotBeSetAsideIsSpared()
    {
        const QByteArray foreign = "not a schedule file";
        // ".bad" is taken by a folder with an entry inside, so the foreign file cannot be copied
        // aside.
        QVERIFY(QDir().mkpath(scheduleFile() + ".bad/blocked"));
        QVERIFY(CTestFolders::writeFile(scheduleFile(), foreign));
        ScriptedMessageBoxes shown;
        startWindow();
        QCOMPARE(boxTexts(shown), QStringList{"The file format is corrupted."});
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0))});
        // The save returns its failure text instead of showing a box.
        const QString failure = m_Window->f_SaveScheduleData();
        // Still only the load warning: the failed save added no box of its own.
        QCOMPARE(shown.shown.size(), 1);
        // The failure text names the file by its native path.
        QVERIFY2(failure.contains(QDir::toNativeSeparators(scheduleFile())), qPrintable(failure));
        QCOMPARE(CTestFolders::readFile(scheduleFile()), foreign);
    }

    // A folder and a named pipe each take the schedule file's place, each with its own reason.
    void aFailedSaveSaysWhy_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << "A folder has that name.";
        QTest::newRow("a pipe") << "pipe" << "The path is not a regular file.";
    }

    // A save that fails says why, naming the file, and leaves what was at
    // the path; the caller shows it.
    void aFailedSaveSaysWhy()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, reason);
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0))});
        // The path is encoded for the POSIX calls with the name encoding Qt uses for files.
        const QByteArray pipe = QFile::encodeName(scheduleFile());
        if (inTheWay == "folder")
            QVERIFY(QDir().mkpath(scheduleFile() + "/kept"));
        else
            QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        // Boxes are scripted after the window has started, so any box the save raised would be
        // counted here.
        ScriptedMessageBoxes shown;
        // Expected text: native path, a fixed sentence, then the reason chosen by what is in the
        // way.
        QCOMPARE(m_Window->f_SaveScheduleData(),
                 QDir::toNativeSeparators(scheduleFile()) + QStringLiteral(": the schedules could not be written. ")
                     + reason);
        QVERIFY(shown.shown.isEmpty());
        // The obstacle must survive the save: the folder keeps its entry, or the path is still a
        // FIFO as lstat sees it, without following links.
        struct stat st;
        if (inTheWay == "folder")
            QVERIFY(QFileInfo(scheduleFile() + "/kept").isDir());
        else
            QVERIFY(::lstat(pipe.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // Rows: no schedules warns and stays off; all disabled asks and either stays off or runs with
    // nothing; a single Monday schedule whose Monday is a no-operating day asks too. In "normal",
    // daily 11:00 gives seven instances from Thursday to the next Wednesday, since today's 11:00
    // has passed, and the Monday 10:00 group schedule adds one: eight.
    void execute_data()
    {
        QTest::addColumn<QString>("schedules");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("expanded");
        const QString question = "There are no events to be executed within one week.\nDo you want to continue ?";
        QTest::newRow("no schedules: warning, stays off")
            << "none" << int(QMessageBox::Ok) << QStringList{"No events are not listed in the schedule. Add an event."}
            << false << QStringList();
        QTest::newRow("all disabled, Cancel: stays off")
            << "disabled" << int(QMessageBox::Cancel) << QStringList{question} << false << QStringList();
        QTest::newRow("all disabled, OK: runs with nothing")
            << "disabled" << int(QMessageBox::Ok) << QStringList{question} << true << QStringList();
        QTest::newRow("all on no-operating days, Cancel: stays off")
            << "resting" << int(QMessageBox::Cancel) << QStringList{question} << false << QStringList();
        QTest::newRow("normal: the week from now")
            << "normal" << int(QMessageBox::Ok) << QStringList() << true
            << QStringList{"daily 2030-01-10 11:00", "daily 2030-01-11 11:00", "daily 2030-01-12 11:00",
                           "daily 2030-01-13 11:00", "daily 2030-01-14 11:00", "daily 2030-01-15 11:00",
                           "daily 2030-01-16 11:00", "monday 2030-01-14 10:00"};
    }

    void execute()
    {
        QFETCH(QString, schedules);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, running);
        QFETCH(QStringList, expanded);
        startWindow();
        const QString all = CScheduleTargetText::AllProjectors();
        if (schedules == "disabled")
            addSchedules({weeklySchedule(all, EVERY_DAY, QTime(11, 0), false)});
        if (schedules == "resting") {
            addSchedules({weeklySchedule(all, MONDAY, QTime(10, 0))});
            hub()->m_pNoOperatingDate->Add(dayOffset(QDate(2030, 1, 14)));
        }
        if (schedules == "normal")
            addSchedules({weeklySchedule(all, EVERY_DAY, QTime(11, 0), true, "daily"),
                          weeklySchedule(CScheduleTargetText::Group("Floor 1"), MONDAY, QTime(10, 0), true, "monday")});
        // The Property page is shown first, so a later check that Execute switched to the Schedule
        // page means something.
        ui()->tabMain->setCurrentWidget(ui()->tabPropery);
        // Kept to see whether the Floor 1 node's icon changed once the schedules run.
        const QIcon floorBefore = floorNode()->icon();
        ScriptedMessageBoxes shown;
        // One answer, for the first box that asks a question.
        shown.answers << QMessageBox::StandardButton(answer);
        // Recording starts just before the trigger, so only Execute's requests are counted.
        RequestRecorder recorder;
        ui()->actMenuScheduleExecute->trigger();

        QCOMPARE(boxTexts(shown), boxes);
        QCOMPARE(hub()->m_ScheduleRunning, running);
        QCOMPARE(instances(), expanded);
        // A refused Execute writes nothing, so the stored value stays absent ("-").
        QCOMPARE(storedAutoExecute(), running ? QString("true") : QString("-"));
        QCOMPARE(m_Window->actTBScheduleCancel->isEnabled(), running);
        QCOMPARE(trayShowsRunning(), running);
        // When Execute is refused, no request at all goes out.
        if (!running) {
            QVERIFY(recorder.requests.isEmpty());
            return;
        }
        QCOMPARE(ui()->tabMain->currentWidget(), ui()->tabSchedule);
        // The unconnected projectors are polled, then the runner starts at the clock's now.
        QVERIFY(recorder.requests.size() >= 2);
        QVERIFY(!recorder.requests.first().startsWith("144 "));
        QCOMPARE(recorder.requests.last(), QString("144 [0] 1 0 - 0 0"));
        // The start carries the clock's now as its first parameter, here the pinned Wednesday
        // noon.
        QCOMPARE(recorder.parameters.last().value(0).ToDateTime(), SCHEDULE_NOW);
        // A group with schedules shows that they run.
        QCOMPARE(sameImage(floorNode()->icon(), floorBefore), schedules != "normal");
        if (schedules == "normal")
            QCOMPARE(listed().size(), 8);
    }

    // The stored value is written when it changes, and only then; a stop
    // needs the operator's OK and keeps the instances.
    void stopAndTheStoredValue()
    {
        // Executes, then tries the stop twice: Cancel first, then OK.
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), EVERY_DAY, QTime(11, 0))});
        ScriptedMessageBoxes shown;
        ui()->actMenuScheduleExecute->trigger();
        QVERIFY(hub()->m_ScheduleRunning);
        QCOMPARE(storedAutoExecute(), QString("true"));
        const QStringList expanded = instances();
        QVERIFY(trayShowsRunning());

        // Removing the settings file shows whether the cancelled stop writes anything: if it did,
        // the file would reappear.
        QVERIFY(QFile::remove(CLumivox5Reg::SettingsFilePath()));
        RequestRecorder recorder;
        // Cancel to "Do you cancel the schedule?" leaves the schedule running and sends nothing.
        shown.answers << QMessageBox::Cancel;
        ui()->actMenuScheduleCancel->trigger();
        QCOMPARE(boxTexts(shown).last(), QString("Do you cancel the schedule?"));
        QVERIFY(hub()->m_ScheduleRunning);
        QVERIFY(recorder.requests.isEmpty());
        QVERIFY(trayShowsRunning());
        QVERIFY(!QFileInfo::exists(CLumivox5Reg::SettingsFilePath()));

        // OK stops it with a single request; the runner's instances remain as Execute made them.
        shown.answers << QMessageBox::Ok;
        ui()->actMenuScheduleCancel->trigger();
        QVERIFY(!hub()->m_ScheduleRunning);
        QCOMPARE(recorder.requests, QStringList{"145 - 1 0 - 0 0"});
        QCOMPARE(instances(), expanded);
        QVERIFY(!trayShowsRunning());
        // Stopping writes false, recreating the settings file removed above.
        QCOMPARE(storedAutoExecute(), QString("false"));
        QVERIFY(m_Window->actTBScheduleStart->isEnabled());
    }

    // Stored on, the next start resumes; with no schedules it warns once and
    // clears the stored value.
    void resumeAtStart_data()
    {
        // Both rows store auto-execute as on. With a schedule the next start runs silently;
        // without one it shows one box and writes false. Both stay on the Property page.
        QTest::addColumn<bool>("withSchedule");
        QTest::newRow("a schedule: running, Property page") << true;
        QTest::newRow("no schedule: warned, cleared") << false;
    }

    void resumeAtStart()
    {
        QFETCH(bool, withSchedule);
        // WriteRegistryFunc with REG_AUTO_EXECUTE writes just that value to the settings before
        // the window starts.
        m_Fixture->saveSettings([](CLumivox5Data* h) {
            h->m_AutoExecuteSchedule = true;
            h->WriteRegistryFunc(CLumivox5Reg::REG_AUTO_EXECUTE);
        });
        if (withSchedule)
            QVERIFY(writeScheduleFile(scheduleFile(),
                                      {weeklySchedule(CScheduleTargetText::AllProjectors(), EVERY_DAY, QTime(11, 0))}, {}));
        ScriptedMessageBoxes shown;
        startWindow();
        QCOMPARE(hub()->m_ScheduleRunning, withSchedule);
        QCOMPARE(shown.shown.size(), withSchedule ? 0 : 1);
        QCOMPARE(storedAutoExecute(), withSchedule ? QString("true") : QString("false"));
        QCOMPARE(ui()->tabMain->currentWidget(), ui()->tabPropery);
    }

    void newDay_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("running: restarted from midnight") << true;
        QTest::newRow("off: emptied, the computed week shown") << false;
    }

    // A daily 00:30 schedule: at Wednesday noon today's 00:30 has passed, so Execute gives
    // Thursday to next Wednesday and no Wednesday-today row. A new day while running stops and
    // restarts from midnight of the clock's day, still Wednesday, giving seven instances from
    // today to next Tuesday. When stopped, no request goes out and the runner is emptied, while
    // the list shows the computed week.
    void newDay()
    {
        QFETCH(bool, running);
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), EVERY_DAY, QTime(0, 30), true, "early")});
        ScriptedMessageBoxes shown;
        ui()->actMenuScheduleExecute->trigger();
        // Execute starts from now, so today's passed 00:30 is left out.
        QVERIFY(!instances().contains("early 2030-01-09 00:30"));
        if (!running) {
            shown.answers << QMessageBox::Ok;
            ui()->actMenuScheduleCancel->trigger();
        }
        RequestRecorder recorder;
        // Called directly, as the date change would call it; the pinned clock still says
        // Wednesday.
        m_Window->f_OnDateUpdateProc();
        if (running) {
            QCOMPARE(recorder.requests, QStringList({"145 - 1 0 - 0 0", "144 [0] 1 0 - 0 0"}));
            QCOMPARE(instances().size(), 7);
            QVERIFY(instances().contains("early 2030-01-09 00:30"));
            QVERIFY(instances().contains("early 2030-01-15 00:30"));
        } else {
            QVERIFY(recorder.requests.isEmpty());
            QVERIFY(instances().isEmpty());
            QCOMPARE(listed().size(), 7);
        }
    }

    // Five Monday schedules. All Projectors lists all five, even the one for the disabled
    // projector. "Floor 1" lists its own schedule and that of its enabled member; the disabled
    // member in the same group is left out. The Group node itself matches no address and no group
    // path.
    void listRefresh_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QStringList>("comments");
        const QStringList all{"all", "floor", "lobby", "stage", "store"};
        QTest::newRow("All Projectors, computed week") << "all" << false << all;
        QTest::newRow("All Projectors, the runner's instances") << "all" << true << all;
        QTest::newRow("a group: its schedules and its enabled members'") << "group" << false
                                                                          << QStringList{"floor", "lobby"};
        QTest::newRow("a group, the runner's instances") << "group" << true << QStringList{"floor", "lobby"};
        QTest::newRow("the Group node: no addresses, no group path matches") << "groups" << false << QStringList();
    }

    // What the week list shows for the selected node.
    void listRefresh()
    {
        QFETCH(QString, node);
        QFETCH(bool, expanded);
        QFETCH(QStringList, comments);
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0), true, "all"),
                      weeklySchedule(CScheduleTargetText::Group("Floor 1"), MONDAY, QTime(9, 0), true, "floor"),
                      weeklySchedule("10.0.0.1", MONDAY, QTime(9, 0), true, "lobby"),
                      weeklySchedule("10.0.0.3", MONDAY, QTime(9, 0), true, "stage"),
                      weeklySchedule("10.0.0.4", MONDAY, QTime(9, 0), true, "store")});
        // Fills the runner's instances without Execute; each Monday schedule has one date in the
        // week, giving five.
        if (expanded)
            QVERIFY(m_Window->f_ScheduleExecuteData(false, false));
        QAbstractItemModel* tree = ui()->treeViewGroup->model();
        const QModelIndex groupNode = tree->index(CGroupTreeView::ROW_GROUP, 0);
        selectTreeNode(node == "all" ? tree->index(CGroupTreeView::ROW_ALL_PROJECTORS, 0)
                                     : node == "group" ? tree->index(0, 0, groupNode) : groupNode);
        // The refresh while the Property page shows must leave the list empty.
        ui()->tabMain->setCurrentWidget(ui()->tabPropery);
        m_Window->f_UpdateScheduleList();
        // Signals are blocked so the page change does not refresh the list itself; the `before`
        // check then shows only the explicit refresh fills it.
        ui()->tabMain->blockSignals(true);
        ui()->tabMain->setCurrentWidget(ui()->tabSchedule);
        ui()->tabMain->blockSignals(false);
        const QStringList before = listed();
        m_Window->f_UpdateScheduleList();
        QStringList shown;
        // The last space-separated word of each row is its comment.
        for (const QString& row : listed())
            shown << row.section(QLatin1Char(' '), -1);
        shown.sort();
        QCOMPARE(shown, comments);
        // Shown only on its page: the refresh above the page change did nothing.
        QCOMPARE(before, QStringList());
        // Only the expanded rows hold runner instances, one for each of the five schedules.
        QCOMPARE(hub()->m_pScheduleExcuteManager->f_GetScheduleMap().size(), expanded ? 5 : 0);
    }

    // A burst of results refreshes the list once, 3 s after the first.
    void resultBurstRefreshesOnce()
    {
        // The first call starts the timer; the calls 600 ms later find it running and do not
        // restart it, so fewer than 2600 ms are left of its three seconds, about 2400.
        startWindow();
        QTimer* timer = m_Window->m_tmrUpdateScheduleList;
        QVERIFY(!timer->isActive());
        m_Window->f_OnTimerUpdateScheduleList();
        QTest::qWait(600);
        m_Window->f_OnTimerUpdateScheduleList();
        m_Window->f_OnTimerUpdateScheduleList();
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() < 2600);
        ui()->tabMain->setCurrentWidget(ui()->tabSchedule);
        selectTreeNode(ui()->treeViewGroup->model()->index(CGroupTreeView::ROW_ALL_PROJECTORS, 0));
        // The new schedule reaches the list only when the timer fires.
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0))});
        QCOMPARE(listed().size(), 0);
        // Up to 4 s for the single refresh; the timer does not start again after it.
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 1, 4000);
        QVERIFY(!timer->isActive());
    }

    // The dialog works on a copy; accepting copies the edit back and empties the runner's
    // instances, rejecting changes neither.
    void editorOpener_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted: copied back, instances emptied") << true;
        QTest::newRow("rejected: nothing changes") << false;
    }

    void editorOpener()
    {
        QFETCH(bool, accept);
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), EVERY_DAY, QTime(11, 0), true, "kept")});
        QVERIFY(m_Window->f_ScheduleExecuteData(false, false));
        bool seen = false;
        // Any other popup is closed, so only the schedule dialog is driven here.
        GuiTestSupport::OnNextPopup([&](QWidget* widget) {
            auto* dialog = qobject_cast<FormSchedule*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            seen = true;
            // The hub's modal flag is set while the dialog is open and is cleared after, as
            // checked below.
            QVERIFY(hub()->m_ModalDialog);
            QCOMPARE(commentsOf(dialog->m_ScheduleManager), QStringList{"kept"});
            // The dialog shares the window's data thread.
            QCOMPARE(dialog->m_DataFunctions, m_Window->m_DataThread);
            dialog->m_ScheduleManager->f_GetScheduleMap().value(0)->Comment = "edited";
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        // Returns only after the popup handler has accepted or rejected the dialog.
        ui()->actMenuScheduleEdit->trigger();
        QVERIFY(seen);
        QVERIFY(!hub()->m_ModalDialog);
        QCOMPARE(commentsOf(hub()->m_pScheduleManager), QStringList{accept ? "edited" : "kept"});
        QCOMPARE(hub()->m_pScheduleExcuteManager->f_GetScheduleMap().isEmpty(), accept);
    }

    void calendarOpener_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted: the days replaced") << true;
        QTest::newRow("cancelled: the days kept") << false;
    }

    // The dialog holds its own set of no-operating days; the hub takes them only when the dialog
    // is accepted.
    void calendarOpener()
    {
        QFETCH(bool, accept);
        startWindow();
        hub()->m_pNoOperatingDate->Add(dayOffset(QDate(2030, 1, 10)));
        GuiTestSupport::OnNextPopup([&](QWidget* widget) {
            auto* dialog = qobject_cast<FormCalendar*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            QVERIFY(dialog->m_NoOperatingDate->IsNoOperatingDate(dayOffset(QDate(2030, 1, 10))));
            // January 10th removed and the 12th added in the dialog's set, so accepting replaces
            // the hub's day and cancelling keeps it.
            dialog->m_NoOperatingDate->Remove(dayOffset(QDate(2030, 1, 10)));
            dialog->m_NoOperatingDate->Add(dayOffset(QDate(2030, 1, 12)));
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        ui()->actMenuScheduleSettingNoOperatingDate->trigger();
        QCOMPARE(noOperatingDays(hub()->m_pNoOperatingDate, QDate(2030, 1, 1), 31),
                 accept ? QList<QDate>{QDate(2030, 1, 12)} : QList<QDate>{QDate(2030, 1, 10)});
    }

    void virtualTimeSetting_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted: virtual time from the start") << true;
        QTest::newRow("cancelled: the clock as it was, after a second") << false;
    }

    // "/VT" enables virtual time. The clock stays stopped while the dialog is open and runs again
    // once it closes, its counter back at 0. Accepting sets 09:59:50 with acceleration 5 and no
    // base on now; cancelling keeps the clock based on now with acceleration 1.
    void virtualTimeSetting()
    {
        QFETCH(bool, accept);
        startWindow({"/VT"});
        CVirtualTime* clock = m_Window->m_DataThread->GetVirtualTime();
        GuiTestSupport::OnNextPopup([&](QWidget* widget) {
            auto* dialog = qobject_cast<VirtualTimeSetting*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            QVERIFY(!clock->IsRunning());
            dialog->findChild<QCheckBox*>("chkTimeBase")->setChecked(false);
            dialog->findChild<QDateEdit*>("dateStartDate")->setDate(QDate(2030, 1, 7));
            dialog->findChild<QTimeEdit*>("dateStartTime")->setTime(QTime(9, 59, 50));
            dialog->findChild<QLineEdit*>("txtAcceleration")->setText("5");
            auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
            box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        ui()->actMenuHelpVirtualTimeSetting->trigger();
        // In both rows the trigger returns only after at least 0.9 s, as the row name "after a
        // second" expects.
        QVERIFY(elapsed.elapsed() >= 900);
        QVERIFY(clock->IsRunning());
        QCOMPARE(clock->m_Counter, 0);
        QCOMPARE(ui()->actMenuHelpVirtualTime->isChecked(), accept);
        QCOMPARE(clock->m_VirtualTimeOn, accept);
        QCOMPARE(clock->m_BasedOnNow, !accept);
        QCOMPARE(clock->m_Acceleration, accept ? 5 : 1);
        if (accept) {
            // One tick adds the acceleration in seconds: 09:59:50 plus 5 gives 09:59:55.
            clock->f_OnTimerUpdateDelay();
            QCOMPARE(clock->GetNowTime(), QDateTime(QDate(2030, 1, 7), QTime(9, 59, 55)));
            // The setting entry is closed while virtual time runs.
            m_Window->f_UpdateMenuHelpDropDown();
            QVERIFY(!ui()->actMenuHelpVirtualTimeSetting->isEnabled());
            // Triggering the Virtual Time entry while it is on turns virtual time off.
            ui()->actMenuHelpVirtualTime->trigger();
            QVERIFY(!clock->m_VirtualTimeOn);
        }
    }

    // A path that exists counts as found whether it is a folder or a file; only a missing path
    // gives an empty result.
    void logFolderLookup_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("found");
        QTest::newRow("an existing folder") << "folder" << true;
        QTest::newRow("an existing file") << "file" << true;
        QTest::newRow("a missing folder") << "missing" << false;
    }

    void logFolderLookup()
    {
        QFETCH(QString, entry);
        QFETCH(bool, found);
        const QString path = m_Fixture->path("schedule logs");
        if (entry == "folder")
            QVERIFY(QDir().mkpath(path));
        if (entry == "file")
            QVERIFY(CTestFolders::writeFile(path, "x"));
        // The log path is saved to the settings before start, so the window reads it while
        // starting.
        m_Fixture->saveSettings([&](CLumivox5Data* h) { h->m_pOptionSettings->m_SaveScheduleLogPath = path; });
        startWindow();
        QCOMPARE(m_Window->f_GetScheduleExecutionHistoryLogPath(), found ? path : QString());
        QCOMPARE(m_Window->f_IsScheduleExecutionHistoryLogExists(), found);
        QCOMPARE(m_Window->f_OnScheduleLogExists(), found);
    }

    // Answers are consumed in the order the boxes appear. The overwrite question comes first;
    // "Read the No Operating Date?" only for a file with days; then the done or failed box. In
    // "cancel" the file dialog returns an empty path and nothing else is asked.
    void import_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("schedules");
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<bool>("pathStored");
        const QString overwrite = "The existing schedule will be overwritten by imported data.\nDo you want to proceed?";
        const QString readDays = "Read the No Operating Date?";
        const QString done = "Schedule Import has been completed.";
        const QList<QDate> old{QDate(2030, 1, 10)};
        const QList<QDate> fromFile{QDate(2030, 1, 11), QDate(2030, 1, 12)};
        QTest::newRow("Cancel to the question: nothing read")
            << "with days" << QList<int>{QMessageBox::Cancel} << QStringList{overwrite} << QStringList{"old"} << old
            << false;
        QTest::newRow("Cancel in the file dialog: nothing read")
            << "cancel" << QList<int>{QMessageBox::Ok} << QStringList{overwrite} << QStringList{"old"} << old << false;
        QTest::newRow("with days, OK: schedules and days")
            << "with days" << QList<int>{QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok}
            << QStringList{overwrite, readDays, done} << QStringList{"a", "b"} << fromFile << true;
        QTest::newRow("with days, Cancel: schedules only")
            << "with days" << QList<int>{QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Ok}
            << QStringList{overwrite, readDays, done} << QStringList{"a", "b"} << old << true;
        QTest::newRow("without days: no second question")
            << "no days" << QList<int>{QMessageBox::Ok, QMessageBox::Ok} << QStringList{overwrite, done}
            << QStringList{"a", "b"} << old << true;
        QTest::newRow("no schedules: none left")
            << "empty" << QList<int>{QMessageBox::Ok, QMessageBox::Ok} << QStringList{overwrite, done}
            << QStringList() << old << true;
        QTest::newRow("foreign file: failed, nothing changes")
            << "foreign" << QList<int>{QMessageBox::Ok, QMessageBox::Ok}
            << QStringList{overwrite, "Schedule Import has been failed."} << QStringList{"old"} << old << false;
    }

    void import()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, schedules);
        QFETCH(QList<QDate>, days);
        QFETCH(bool, pathStored);
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), EVERY_DAY, QTime(11, 0), true, "old")});
        hub()->m_pNoOperatingDate->Add(dayOffset(QDate(2030, 1, 10)));
        // Instances exist before the import, so the rows that store the path can show them
        // emptied.
        QVERIFY(m_Window->f_ScheduleExecuteData(false, false));
        const QString chosen = m_Fixture->path("imports/chosen.scd");
        if (file == "foreign") {
            QVERIFY(QDir().mkpath(m_Fixture->path("imports")));
            QVERIFY(CTestFolders::writeFile(chosen, "[Header Info]\nMagicCode=other\n"));
        } else if (file != "cancel") {
            QList<CScheduleData*> list;
            if (file != "empty")
                list = {weeklySchedule("10.0.0.1", MONDAY, QTime(8, 0), true, "a"),
                        weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0), true, "b")};
            QVERIFY(writeScheduleFile(chosen, list,
                                      file == "with days" ? QList<QDate>{QDate(2030, 1, 11), QDate(2030, 1, 12)}
                                                          : QList<QDate>()));
        }
        const QString pathBefore = hub()->m_ScheduleFilePath;
        ScriptedMessageBoxes shown;
        for (int answer : answers)
            shown.answers << QMessageBox::StandardButton(answer);
        ScriptedFileDialogs files;
        // One file dialog answer, an empty path for the "cancel" row.
        files.answers << CFileDialogs::Answer{file == "cancel" ? QString() : chosen, QString()};
        ui()->actMenuFileImportSchedule->trigger();
        QCOMPARE(boxTexts(shown), boxes);
        // The file dialog opens only after OK to the overwrite question.
        QCOMPARE(files.asked.size(), answers.first() == QMessageBox::Ok ? 1 : 0);
        QCOMPARE(commentsOf(hub()->m_pScheduleManager), schedules);
        QCOMPARE(noOperatingDays(hub()->m_pNoOperatingDate, QDate(2030, 1, 1), 31), days);
        QCOMPARE(hub()->m_ScheduleFilePath, pathStored ? chosen : pathBefore);
        QCOMPARE(hub()->m_pScheduleExcuteManager->f_GetScheduleMap().isEmpty(), pathStored);
        QVERIFY(!hub()->m_ModalDialog);
        // Only a successful import stores the chosen path.
        if (pathStored) {
            // The next dialog opens in that folder.
            files.answers << CFileDialogs::Answer{QString(), QString()};
            ui()->actMenuFileExportSchedule->trigger();
            // The export dialog is offered the imported file's folder with the name
            // "Schedule.scd".
            QCOMPARE(files.asked.last().directory, m_Fixture->path("imports/Schedule.scd"));
        }
    }

    // The filter chosen decides the encoding. The two schedule and all-files filters write UTF-16
    // starting with its byte-order mark; the third writes a single-byte encoding whose file starts
    // with "[". A euro sign it cannot hold is written as "?" and the box gains a second sentence.
    // A folder at the target fails and keeps the old path.
    void exportFile_data()
    {
        QTest::addColumn<QString>("filterChosen");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("pathStored");
        const QByteArray utf16Bom("\xFF\xFE", 2);
        QTest::newRow("schedule files: UTF-16")
            << "schedule list files(*.scd)" << "Hall" << "out/a.scd" << utf16Bom
            << "Schedule Export has been completed." << true;
        QTest::newRow("all files: UTF-16")
            << "all files(*.*)" << "Hall" << "out/a.scd" << utf16Bom << "Schedule Export has been completed." << true;
        QTest::newRow("ANSI: Shift_JIS")
            << "Lumivox 4 compatible(*.scd)" << "Hall" << "out/a.scd" << QByteArray("[")
            << "Schedule Export has been completed." << true;
        QTest::newRow("ANSI with a character it lacks: warned, written")
            << "Lumivox 4 compatible(*.scd)" << QString::fromUtf8("Hall \xe2\x82\xac") << "out/a.scd"
            << QByteArray("[")
            << "Schedule Export has been completed.\nThe character that was not able to be converted was replaced "
               "with \"?\"."
            << true;
        QTest::newRow("a folder in the way: failed, path kept")
            << "schedule list files(*.scd)" << "Hall" << "out/blocked" << QByteArray()
            << "Schedule Export has been failed." << false;
    }

    void exportFile()
    {
        QFETCH(QString, filterChosen);
        QFETCH(QString, comment);
        QFETCH(QString, target);
        QFETCH(QByteArray, start);
        QFETCH(QString, box);
        QFETCH(bool, pathStored);
        startWindow();
        addSchedules({weeklySchedule(CScheduleTargetText::AllProjectors(), MONDAY, QTime(9, 0), true, comment)});
        hub()->m_pNoOperatingDate->Add(dayOffset(QDate(2030, 1, 10)));
        // Made in every row, but only the last row aims at "out/blocked", which is then a folder
        // with an entry inside.
        QVERIFY(QDir().mkpath(m_Fixture->path("out/blocked/inside")));
        const QString chosen = m_Fixture->path(target);
        const QString pathBefore = hub()->m_ScheduleFilePath;
        ScriptedMessageBoxes shown;
        ScriptedFileDialogs files;
        files.answers << CFileDialogs::Answer{chosen, filterChosen};
        ui()->actMenuFileExportSchedule->trigger();
        QCOMPARE(files.asked.size(), 1);
        // The three filters in this order.
        QCOMPARE(files.asked.first().filter,
                 QString("schedule list files(*.scd);;all files(*.*);;Lumivox 4 compatible(*.scd)"));
        // The dialog starts in the folder of the previous schedule path with the name
        // "Schedule.scd".
        QCOMPARE(files.asked.first().directory, QFileInfo(pathBefore).absolutePath() + "/Schedule.scd");
        QCOMPARE(boxTexts(shown), QStringList{box});
        QCOMPARE(hub()->m_ScheduleFilePath, pathStored ? chosen : pathBefore);
        if (!pathStored) {
            // The failed export left the folder and its entry in place.
            QVERIFY(QFileInfo(chosen + "/inside").isDir());
            return;
        }
        // Only the first bytes are compared: the UTF-16 byte-order mark, or "[" for the
        // single-byte encoding.
        QVERIFY(CTestFolders::readFile(chosen).startsWith(start));
        CScheduleFile reread(QFileInfo(chosen).absolutePath(), QFileInfo(chosen).fileName());
        QVERIFY(reread.LoadScheduleFile(true));
        QCOMPARE(commentsOf(reread.m_pScheduleManager).size(), 1);
        // The no-operating day went into the file as January 10th's day offset.
        QCOMPARE(reread.m_HolidayList, QList<qint32>{dayOffset(QDate(2030, 1, 10))});
    }

    // A group path that the user list holds with the yen sign (as files
    // written on Japanese systems do) is read as the schedule file reads it:
    // a schedule made for that group reaches its projectors after a restart,
    // also where the path names a group listed with the separator.
    void yenSignGroupReachedAfterRestart()
    {
        // Declared before the window is made, so at the test's end it resets the window before its
        // simulator and models go.
        PoweredProjectors projectors(m_Window);
        // U+00A5, the yen sign.
        const QString yen(QChar(0x00A5));
        // Projector 1 is in group 3, spelled with the yen sign; projector 4 is in group 2, spelled
        // with the backslash. The tree checks below expect one "Lobby" with a single "East" below
        // it, and both projectors with the same group list.
        const QString list = USER_LIST_HEADER + projectors.Add(1, "3") + projectors.Add(4, "2")
                             + "[Group]\n001=\"Lobby\"\n002=\"Lobby\\East\"\n003=\"Lobby" + yen + "East\"\n";
        QVERIFY(m_Fixture->writeUserList("\xEF\xBB\xBF" + list.toUtf8()));
        // The schedule names the yen spelling, yet reaches both projectors.
        QVERIFY(writeScheduleFile(scheduleFile(),
                                  {thursdayPowerOff(CScheduleTargetText::Group("Lobby" + yen + "East"), "east")}, {}));
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);

        // One group, shown once, both projectors its members.
        auto* tree = qobject_cast<QStandardItemModel*>(ui()->treeViewGroup->model());
        QStandardItem* groups = tree->item(CGroupTreeView::ROW_GROUP, 0);
        QCOMPARE(groups->rowCount(), 1);
        QCOMPARE(groups->child(0)->text(), QString("Lobby"));
        QCOMPARE(groups->child(0)->rowCount(), 1);
        QCOMPARE(groups->child(0)->child(0)->text(), QString("East"));
        QCOMPARE(hub()->GetProjectorData(1)->m_GroupList, hub()->GetProjectorData(4)->m_GroupList);

        executeWithProjectorsConnected();
        runInstance("east");
        // Each projector is given up to 10 s to report power off.
        QTRY_VERIFY_WITH_TIMEOUT(!projectors.IsOn(1), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!projectors.IsOn(4), 10000);
    }

    // Renaming a group (F2) carries the schedules aimed at it and at the
    // groups below it: the week list shows them, they run on the group's
    // projectors and the exit saves them under the new paths.
    void groupRenameCarriesItsSchedules()
    {
        // Projector 1 is in "Lab North" and projector 2 in "Lab North\Bench".
        PoweredProjectors projectors(m_Window);
        writeLabNorthFiles(projectors.Add(1, "1") + projectors.Add(2, "2"));
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        executeWithProjectorsConnected();

        renameLabNorth();
        // m_GroupList is keyed by group id; id 1 is the renamed group.
        QTRY_COMPARE(hub()->GetProjectorData(1)->m_GroupList.value(1), QString("Lab South"));

        const QStringList renamed{CScheduleTargetText::Group("Lab South"), CScheduleTargetText::Group("Lab South\\Bench")};
        QCOMPARE(targetsOf(hub()->m_pScheduleManager), renamed);
        QCOMPARE(ui()->tabMain->currentWidget(), ui()->tabSchedule);
        // The renamed node stays selected, and its list shows only its own schedule, not the one
        // for the group below it.
        QCOMPARE(listed().size(), 1);
        QVERIFY2(listed().first().startsWith(renamed.first() + " ") && listed().first().endsWith(" north"),
                 qPrintable(listed().first()));

        // The "north" schedule switches off only projector 1; projector 2, in the group below,
        // stays on until "bench" runs.
        runInstance("north");
        QTRY_VERIFY_WITH_TIMEOUT(!projectors.IsOn(1), 10000);
        QVERIFY(projectors.IsOn(2));
        runInstance("bench");
        QTRY_VERIFY_WITH_TIMEOUT(!projectors.IsOn(2), 10000);

        ScriptedMessageBoxes shown;
        // OK for any box the exit raises, so close does not block.
        shown.answers << QMessageBox::Ok;
        QVERIFY(m_Window->close());
        CScheduleFile saved(QFileInfo(scheduleFile()).absolutePath(), QFileInfo(scheduleFile()).fileName());
        QVERIFY(saved.LoadScheduleFile(true));
        QCOMPARE(targetsOf(saved.m_pScheduleManager), renamed);
    }

    // While the program runs, the schedule file and the user list take a
    // renamed group's path together: right after the rename, and again after
    // a later save of the list (the communication settings, opened and
    // closed). Where the schedules cannot be written, neither takes it and
    // the operator is told.
    void renameReachesBothFilesAtOnce_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("written") << false;
        QTest::newRow("schedule file replaced by a pipe") << true;
    }

    // In the pipe row the schedule file is replaced by a FIFO after start. The rename's save then
    // fails, one box names the file, and the user list keeps the old paths. The communication
    // dialog then does not open, a second box reports the list save error, and the FIFO is still
    // there; m_ScheduleSaved is false only then.
    void renameReachesBothFilesAtOnce()
    {
        QFETCH(bool, pipe);
        writeLabNorthFiles("[Setting 001]\nSettingName=PJ\nDeviceType=LAN\nLanType=IP\nIPAddress=10.0.0.1\n"
                           "LanPort=7142\nEnabled=True\nGroupList=1,2\n");
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        if (pipe) {
            QVERIFY(QFile::remove(scheduleFile()));
            QCOMPARE(::mkfifo(QFile::encodeName(scheduleFile()).constData(), 0600), 0);
        }
        const QStringList before{"Lab North", "Lab North\\Bench"};
        const QStringList after{"Lab South", "Lab South\\Bench"};

        ScriptedMessageBoxes boxes;
        renameLabNorth();
        if (pipe) {
            QTRY_COMPARE(boxes.shown.size(), 1);
            QVERIFY2(boxes.shown.first().text.contains(QDir::toNativeSeparators(scheduleFile())), qPrintable(boxes.shown.first().text));
            QCOMPARE(storedGroupPaths(), before);
        } else {
            QTRY_COMPARE(storedGroupPaths(), after);
            QCOMPARE(scheduledGroupPaths(), after);
        }

        // Where the list cannot be saved, the dialog does not open.
        bool opened = false;
        // The watch for the dialog gives up after 1000 ms; Escape closes the dialog when it opens.
        GuiTestSupport::OnNextPopup([&opened](QWidget* dialog) {
            opened = qobject_cast<DeviceSettingWindow*>(dialog) != nullptr;
            QTest::keyClick(dialog, Qt::Key_Escape);
        }, 1000);
        ui()->actMenuToolCommunication->trigger();
        QCOMPARE(opened, !pipe);
        if (pipe) {
            // The watch for the dialog ends before the next test.
            QTest::qWait(1100);
            // The qWait above outlasts the watch, so no leftover watch reaches the next test.
            QCOMPARE(boxes.shown.size(), 2);
            QCOMPARE(boxes.shown.last().text, m_Window->tr("MainMsgUserListSaveErrorMessage"));
            QCOMPARE(storedGroupPaths(), before);
            struct stat node;
            QCOMPARE(::stat(QFile::encodeName(scheduleFile()).constData(), &node), 0);
            QVERIFY(S_ISFIFO(node.st_mode));
        } else {
            QCOMPARE(storedGroupPaths(), after);
            QCOMPARE(scheduledGroupPaths(), after);
        }
        QCOMPARE(hub()->m_ScheduleSaved, !pipe);
    }

    // File > Exit after a rename whose schedules cannot be written (a folder
    // has taken the schedule file's place): the list is not written with
    // the new paths either, and the box says that both files stayed as they
    // were. Exit anyway and Cancel leave the two agreeing on the old paths;
    // Retry once the cause is mended writes both.
    void exitWithTheSchedulesUnwritable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("groups"); // on disk afterwards, in both files
        const QStringList before{"Lab North", "Lab North\\Bench"};
        QTest::newRow("exit anyway") << int(QMessageBox::Ignore) << before;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << before;
        QTest::newRow("retry once mended") << int(QMessageBox::Retry) << QStringList{"Lab South", "Lab South\\Bench"};
    }

    // The rename's save fails while a folder holds the schedule file's place. At exit the script
    // records each box and returns the row's answer; for Retry it puts the file back first, so the
    // retried save can write both files. Only Cancel stops the close.
    void exitWithTheSchedulesUnwritable()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, groups);
        writeLabNorthFiles("[Setting 001]\nSettingName=PJ\nDeviceType=LAN\nLanType=IP\nIPAddress=10.0.0.1\n"
                           "LanPort=7142\nEnabled=True\nGroupList=1,2\n");
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        makeScheduleFileUnwritable();
        {
            // The rename's own save fails and says so.
            ScriptedMessageBoxes renamed;
            // Scoped boxes, so the rename's box is not counted with the exit box below.
            renameLabNorth();
            QTRY_COMPARE(renamed.shown.size(), 1);
        }

        QList<CMessageBoxes::Box> shown;
        CMessageBoxes::SetScript([&](const CMessageBoxes::Box& box) {
            shown << box;
            if (answer == QMessageBox::Retry)
                mendScheduleFile();
            return QMessageBox::StandardButton(answer);
        });
        const bool closed = m_Window->close();
        // The script is cleared right after close, so nothing later answers with the row's button.
        CMessageBoxes::SetScript(CMessageBoxes::Script());
        QCOMPARE(closed, answer != QMessageBox::Cancel);
        // The exit box combines three translated texts: the schedule file not saved with the
        // reason for a folder, then the user list kept for the schedules.
        const QString lines =
            m_Window->tr("MainMsgExitScheduleNotSaved").arg(QDir::toNativeSeparators(scheduleFile()))
            + " A folder has that name.\n"
            + m_Window->tr("MainMsgExitUserListKeptForSchedules").arg(QDir::toNativeSeparators(m_Fixture->userListPath()));
        const QString expected = m_Window->tr("MainMsgExitSaveFailed").arg(lines);
        m_Window.reset();

        // Puts the file back where Retry did not already, so both files can be read.
        mendScheduleFile();
        QCOMPARE(storedGroupPaths(), groups);
        QCOMPARE(scheduledGroupPaths(), groups);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, expected);
    }

    // While the program runs, no save writes one file with group paths the
    // other lacks. A rename is written at once, also where no schedule names
    // the group; a group just created is not, but once schedules are
    // imported for it, the status pass that saves the projectors' new names
    // writes the group with the schedules. Both files read from disk.
    void savesWhileRunningKeepTheFilesAgreeing_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("group renamed") << false;
        QTest::newRow("group created") << true;
    }

    // "Lab East" (id 1) has no schedule; "Lab North" (id 2) has one. A rename is written to the
    // list at once. A created group is held by the hub but not written, until the import gives it
    // a schedule and the status pass saves the list with the schedule file.
    void savesWhileRunningKeepTheFilesAgreeing()
    {
        QFETCH(bool, create);
        // "Lab North" has a schedule, "Lab East" none.
        QVERIFY(m_Fixture->writeUserList(USER_LIST_HEADER.toUtf8()
                                         + "[Setting 001]\nSettingName=PJ\nDeviceType=LAN\nLanType=IP\n"
                                           "IPAddress=10.0.0.1\nLanPort=7142\nEnabled=True\nGroupList=1,2\n"
                                           "[Group]\n001=\"Lab East\"\n002=\"Lab North\"\n"));
        QVERIFY(writeScheduleFile(scheduleFile(), {thursdayPowerOff(CScheduleTargetText::Group("Lab North"), "north")},
                                  {}));
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        RequestRecorder recorder;

        QString group;
        if (create) {
            // Group > Create Group, the proposed name taken with Return.
            CGroupTreeView* tree = ui()->treeViewGroup;
            // The Group node is selected so the new group is made below it.
            selectTreeNode(tree->model()->index(CGroupTreeView::ROW_GROUP, 0));
            // 0 means the group was made and its editor opened on the proposed name.
            QCOMPARE(tree->CreateNewGrpTree(), 0);
            // The proposed name is the translated default with "(1)" appended, as the first new
            // group gets.
            group = QCoreApplication::translate("CGroupTreeView", "MainNewGroupName") + "(1)";
            QVERIFY(hub()->IsGroupPathHeld(group));
            auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex()));
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            // Return takes the name, yet the list on disk still holds only the two old groups.
            QCOMPARE(storedGroupPaths(), QStringList({"Lab East", "Lab North"}));
        } else {
            renameGroup(0, "Lab East", "Lab West");
            group = "Lab West";
            QTRY_COMPARE(storedGroupPaths(), QStringList({"Lab West", "Lab North"}));
        }
        // Neither branch has touched the schedule file yet; it still names only "Lab North".
        QCOMPARE(scheduledGroupPaths(), QStringList{"Lab North"});

        // File > Import Schedule: a schedule for the group.
        const QString imported = m_Fixture->path("imported.scd");
        QVERIFY(writeScheduleFile(imported, {thursdayPowerOff(CScheduleTargetText::Group(group), "imported")}, {}));
        {
            ScriptedMessageBoxes boxes;
            // OK to the overwrite question; the imported file has no days, so the days question is
            // not asked.
            boxes.answers << QMessageBox::Ok;
            ScriptedFileDialogs files;
            files.answers << CFileDialogs::Answer{imported, QString()};
            ui()->actMenuFileImportSchedule->trigger();
        }
        QCOMPARE(targetsOf(hub()->m_pScheduleManager), QStringList{CScheduleTargetText::Group(group)});

        // The status pass hears the projector's new name and saves it.
        selectTreeNode(ui()->treeViewGroup->model()->index(CGroupTreeView::ROW_ALL_PROJECTORS, 0));
        CProjectorData* record = hub()->GetProjectorData(1);
        // Connected with a new name reported, so the status pass sees a changed name to save.
        record->m_ConnectState = CProjectorData::CONNECT_STATE_CONNECTED;
        record->m_Status[CProjectorData::StProjectorName].FromString(QStringLiteral("Renamed"));
        // The update timing is received and then the delayed timer handler is called by hand,
        // which starts the save.
        m_Window->OnReceiveUpdateTiming(1, 1, 1, 1);
        m_Window->OnTimerUpdateDelay();
        // Waits until the projector's saved name reads "Renamed", the sign the save has run.
        QTRY_COMPARE(m_Fixture->savedProjectors({"LastPjName"}), QStringList{"Renamed"});
        QCOMPARE(scheduledGroupPaths(), QStringList{group});
        QVERIFY2(storedGroupPaths().contains(group), qPrintable(storedGroupPaths().join(", ")));
    }

    // A rename's save stopped between the replacements of the two files, as
    // a kill would stop it: the next start finds the two agreeing.
    void renameCutShortBetweenTheFiles()
    {
        writeLabNorthFiles("[Setting 001]\nSettingName=PJ\nDeviceType=LAN\nLanType=IP\nIPAddress=10.0.0.1\n"
                           "LanPort=7142\nEnabled=True\nGroupList=1,2\n");
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        // An atomic flag with release and acquire, so the store is seen even when the hook runs on
        // another thread.
        QAtomicInt stopped;
        // The hook runs between the replacements of the two files; returning false stops the save
        // there.
        SetFilePairBetweenReplacements([&stopped] {
            stopped.storeRelease(1);
            return false;
        });
        renameLabNorth();
        QTRY_VERIFY(stopped.loadAcquire());
        SetFilePairBetweenReplacements(std::function<bool()>());
        m_Window.reset();
        // Cut short: only one of the two is new.
        const QStringList after{"Lab South", "Lab South\\Bench"};
        // Exactly one of the two files holds the new paths.
        QVERIFY((storedGroupPaths() == after) != (scheduledGroupPaths() == after));

        // The next start brings the other file to the new paths as well, and the hub holds the
        // renamed subgroup's path.
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        QCOMPARE(storedGroupPaths(), after);
        QCOMPARE(scheduledGroupPaths(), after);
        QCOMPARE(targetsOf(hub()->m_pScheduleManager),
                 QStringList({CScheduleTargetText::Group("Lab South"), CScheduleTargetText::Group("Lab South\\Bench")}));
        QVERIFY(hub()->IsGroupPathHeld("Lab South\\Bench"));
    }

    // A schedule made in the dialogs, virtual time set in its dialog, Execute:
    // at virtual 10:00 the projectors are switched on and the log says so.
    void scheduleEndToEnd()
    {
        // The real clock again, since virtual time drives this test.
        CSystemClock::SetNowFunction(CSystemClock::NowFunction());
        const QString logs = m_Fixture->path("schedule logs");
        QVERIFY(QDir().mkpath(logs));
        m_Fixture->saveSettings([&](CLumivox5Data* h) {
            h->m_pOptionSettings->m_SaveScheduleLog = true;
            h->m_pOptionSettings->m_SaveScheduleLogPath = logs;
        });
        QVERIFY(m_Fixture->writeUserList("[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n"));
        m_Window = m_Fixture->makeWindow({"/VT"});
        QVERIFY(m_Window->m_blnProfileLoaded);

        CProjectorSimulator simulator;
        std::vector<std::unique_ptr<CSimProjectorModel>> models;
        // Declared after the simulator and the models, so it is destroyed first and resets the
        // window before either goes.
        struct Teardown
        {
            std::unique_ptr<Lumivox5Main>& window;
            ~Teardown() { window.reset(); }
        } teardown{m_Window};
        QStringList addresses;
        for (int i = 0; i < 3; ++i) {
            models.emplace_back(new CSimProjectorModel(CSimModelSpec::Shipped(QStringLiteral("LV-L100"))));
            CSimProjectorModel* model = models.back().get();
            // Three loopback addresses, the projectors added to the hub by address and port with
            // empty names.
            CSimulatedProjector* projector =
                simulator.AddProjector(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i)), 0);
            QVERIFY(projector);
            projector->SetHandler([model](const QByteArray& request) { return model->Answer(request); });
            QVERIFY(hub()->AddProjector(QString(), 0, CProjectorData::TYPE_LAN::IP, projector->AddressText(),
                                        projector->PortText(), true, QString()));
            addresses << projector->AddressText();
        }
        // Shows all projectors after the ones added through the hub.
        m_Window->f_ShowAllProjectors();

        // Schedule > Edit... > Add...: Monday 10:00, power on, all projectors.
        bool edited = false;
        // Nested popups: the schedule list dialog opens the editor from "btnNew"; the inner
        // handler waits for that editor.
        GuiTestSupport::OnNextPopup([&](QWidget* list) {
            QVERIFY(qobject_cast<FormSchedule*>(list));
            GuiTestSupport::OnNextPopup([&](QWidget* editor) {
                QVERIFY(qobject_cast<FormScheduleEdit*>(editor));
                QCOMPARE(editor->findChild<QComboBox*>("cmbTargetGroup")->currentText(),
                         CScheduleTargetText::AllProjectors());
                // Only Monday stays checked, at 10:00, and the target combo starts at All
                // Projectors.
                for (const char* day : {"chkSunday", "chkMonday", "chkTuesday", "chkWednesday", "chkThursday",
                                        "chkFriday", "chkSaturday"})
                    editor->findChild<QCheckBox*>(day)->setChecked(QByteArray(day) == "chkMonday");
                editor->findChild<QSpinBox*>("udcHour")->setValue(10);
                editor->findChild<QSpinBox*>("udcMinute")->setValue(0);
                editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
                edited = true;
            });
            list->findChild<QPushButton*>("btnNew")->click();
            // OK on the list dialog, so the new schedule is copied to the hub.
            list->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        ui()->actMenuScheduleEdit->trigger();
        QVERIFY(edited);
        QCOMPARE(hub()->m_pScheduleManager->f_GetScheduleMap().size(), 1);

        // Help > Virtual Time Setting...: 2030-01-07 09:59:50, five seconds a tick.
        CVirtualTime* clock = m_Window->m_DataThread->GetVirtualTime();
        GuiTestSupport::OnNextPopup([&](QWidget* widget) {
            QVERIFY(qobject_cast<VirtualTimeSetting*>(widget));
            widget->findChild<QCheckBox*>("chkTimeBase")->setChecked(false);
            widget->findChild<QDateEdit*>("dateStartDate")->setDate(QDate(2030, 1, 7));
            widget->findChild<QTimeEdit*>("dateStartTime")->setTime(QTime(9, 59, 50));
            widget->findChild<QLineEdit*>("txtAcceleration")->setText("5");
            widget->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        ui()->actMenuHelpVirtualTimeSetting->trigger();
        // The test ticks the clock itself.
        clock->Stop();
        clock->f_OnTimerUpdateDelay();
        QCOMPARE(clock->GetNowTime(), QDateTime(QDate(2030, 1, 7), QTime(9, 59, 55)));
        QTest::qWait(50);

        ScriptedMessageBoxes shown;
        ui()->actMenuScheduleExecute->trigger();
        QVERIFY(hub()->m_ScheduleRunning);
        // One instance for Monday 10:00; the comment is empty, so the row starts with a space.
        QCOMPARE(instances(), QStringList{" 2030-01-07 10:00"});
        // Execute polled the projectors; they answer before 10:00.
        for (CProjectorData* record : qAsConst(*hub()->m_pProjectorDatas))
            QTRY_COMPARE_WITH_TIMEOUT(record->m_ConnectState, int(CProjectorData::CONNECT_STATE_CONNECTED), 10000);
        // The second tick reaches 10:00, when the instance runs.
        clock->f_OnTimerUpdateDelay();
        QCOMPARE(clock->GetNowTime(), QDateTime(QDate(2030, 1, 7), QTime(10, 0)));

        for (const auto& model : models)
            QTRY_COMPARE_WITH_TIMEOUT(model->State().power != CSimProjectorState::POWER_STANDBY, true, 10000);
        // The log for that day is named after its date, year, month and day.
        const QString logFile = logs + "/SCHE20300107.log";
        const auto okLines = [&] {
            QFile file(logFile);
            QStringList lines;
            if (file.open(QIODevice::ReadOnly)) {
                // The log is read as UTF-16.
                const QString text = QTextCodec::codecForName("UTF-16")->toUnicode(file.readAll());
                for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    for (const QString& address : addresses) {
                        // A line counts when it holds an address followed by a comma and "OK,";
                        // each address is listed once per such line.
                        if (line.contains(address + QLatin1Char(',')) && line.contains(QLatin1String("OK,")))
                            lines << address;
                    }
                }
            }
            lines.sort();
            return lines;
        };
        // Waits up to 15 s until each of the three addresses has an OK line.
        QTRY_COMPARE_WITH_TIMEOUT(okLines(), addresses, 15000);
        QVERIFY(shown.shown.isEmpty());
    }
};

// Qt Test's main runs every private slot of the class, between init and cleanup.
QTEST_MAIN(tst_Lumivox5MainSchedule)
#include "tst_Lumivox5MainSchedule.moc"
