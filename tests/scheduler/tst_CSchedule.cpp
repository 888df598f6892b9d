/*
 * Tests the schedule runner CSchedule against a real CLumivox5Data hub whose expanded schedule
 * collection is filled by hand, with FakeDispatcher standing in for the side that executes
 * commands. The runner emits ScheduleExecution. The fake receives it through a queued connection,
 * marks per-projector records Executing, and reports back through the runner's request operations:
 * add log, set result, retry. Each test gets a fresh hub, runner and fake from init, which cleanup
 * deletes, with the clock fixed at 09:00 on DAY and a numbered log folder of its own. Time moves
 * only through PostUpdateTime and PostUpdateDate, and the event loop is pumped after each step so
 * queued requests arrive. Log files are compared byte for byte as UTF-16 with a byte-order mark.
 */
#include <QtTest>

#include "CLumivox5Data.h"
#include "CNoOperatingDate.h"
#include "CProjectorData.h"
#include "CSchedule.h"
#include "CScheduleData.h"
#include "CScheduleManager.h"
#include "CScheduleTarget.h"
#include "CSystemClock.h"
#include "CTestFolders.h"
#include "FileTestSupport.h"
#include "ScheduleTestCatalogue.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Written as Profile.ini before any hub is made. Its two input terminals give the names the tests
// expect: code 01H is COMPUTER1 (InputTerminal 1 in taskAndStatusTexts) and 1AH is HDMI1
// (InputTerminal 0x1A in logLines). A terminal code missing from this list, such as 0x77, gives an
// empty task text.
const char* const PROFILE_FIXTURE =
    "[Header Info]\n"
    "MagicCode=258-0017-686-1-5F\n"
    "RevCode=R5.00\n"
    "[Models]\n"
    "4C100100=LV-L100\n"
    "[LV-L100 Functions]\n"
    "[MultipleSelected InputTerminal]\n"
    "Count=2\n"
    "Code1=01H\n"
    "Name1=COMPUTER1\n"
    "ShowTerminal1=TRUE\n"
    "Code2=1AH\n"
    "Name2=HDMI1\n"
    "ShowTerminal2=TRUE\n";

// DAY is the clock's fixed "today". HOLIDAY is one week later and becomes a no-operating date only
// where a test registers it.
const QDate DAY(2024, 3, 13);
const QDate HOLIDAY(2024, 3, 20);

// Seconds default to zero, so at(DAY, 10, 5) lands exactly on a minute.
QDateTime at(const QDate& d, int h, int m, int s = 0)
{
    return QDateTime(d, QTime(h, m, s));
}

QByteArray utf16(const QString& text)
{
    // Copies the raw UTF-16 code units in host byte order, two bytes per QChar, without a
    // terminator.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The dispatcher's side: receives the runner's execution requests (queued,
// as the dispatcher does), keeps the per-projector records and answers
// through the runner's request operations.
class FakeDispatcher : public QObject
{
    Q_OBJECT
public:
    // The queued connection means ScheduleExecute never runs inside the runner's emit, only when a
    // test pumps the event loop. This is why a start is checked before and after processEvents.
    FakeDispatcher(CSchedule* runner, CLumivox5Data* hub)
        : m_pRunner(runner)
        , m_pHub(hub)
    {
        connect(runner, &CSchedule::ScheduleExecution, this, &FakeDispatcher::ScheduleExecute,
                Qt::QueuedConnection);
    }

    // Every execution request in arrival order. A second value of -1 asks for the whole instance;
    // a projector id asks for a retry of that projector alone.
    QList<QPair<int, int>> m_Calls;

    CScheduleData* Instance(int key) const
    {
        // Returns null for a key the expanded map does not hold, for example after
        // f_ClearSchedule.
        return m_pHub->m_pScheduleExcuteManager->f_GetScheduleMap().value(key, nullptr);
    }
    CScheduleExcuteAdminInfoSub* Sub(int key, int id) const
    {
        CScheduleData* d = Instance(key);
        // Null when either the instance or that projector's record is missing.
        return d ? d->AdminInfo->DetailesData->value(id, nullptr) : nullptr;
    }

    // A projector's command completed.
    void Complete(int key, int id, const QDateTime& time)
    {
        // Requires the record made by ScheduleExecute; the status is set before the log call and
        // the completion check so both see the final state.
        Sub(key, id)->Status = CScheduleExcuteAdminInfoSub::EXCUTE_STATUS::Completed;
        m_pRunner->RequestScheduleAddLog(id, Instance(key), time, CScheduleData::STATUS_TYPE::OK, "");
        CheckCompleted(key);
    }

    // A projector's command failed with a retryable error.
    void Fail(int key, int id, const QDateTime& time)
    {
        CScheduleExcuteAdminInfoSub* sub = Sub(key, id);
        // The retry decision is taken before the status changes, using the record's own limit
        // check.
        const bool retry = !sub->IsRetryMax();
        sub->Status = retry ? CScheduleExcuteAdminInfoSub::EXCUTE_STATUS::RetryPending
                            : CScheduleExcuteAdminInfoSub::EXCUTE_STATUS::Failed;
        m_pRunner->RequestScheduleAddLog(id, Instance(key), time, CScheduleData::STATUS_TYPE::NG,
                                         "Error No.42(Code:-21)");
        // While other projectors are still open, the instance is given NG at once. In
        // retryTimeline the status reads 2 right after P2's first failure, then 1 once P2 finally
        // completes.
        if (!CheckCompleted(key))
            m_pRunner->RequestScheduleSetResult(key, CScheduleData::STATUS_TYPE::NG);
        // A retry is requested only below the limit; at the limit the record stays Failed and no
        // retry is asked for.
        if (retry)
            m_pRunner->RequestScheduleExcuteRetry(key, id);
    }

public slots:
    void ScheduleExecute(int key, int commId)
    {
        // Recorded even for keys that no longer exist, so tests can count every request the runner
        // made.
        m_Calls.append(qMakePair(key, commId));
        CScheduleData* d = Instance(key);
        if (!d)
            return;
        // For a whole-instance request the targets come from CScheduleTarget, using the instance
        // and the hub's projectors; for a retry only the named projector is touched.
        QList<int> targets = commId < 0 ? CScheduleTarget::f_GetTargetProjectors(*d, *m_pHub->m_pProjectorDatas)
                                        : QList<int>({ commId });
        for (int id : qAsConst(targets)) {
            // operator[] inserts a null pointer for a new id. Binding it by reference lets the
            // allocation below be stored in the map itself.
            auto*& sub = (*d->AdminInfo->DetailesData)[id];
            if (!sub)
                sub = new CScheduleExcuteAdminInfoSub();
            sub->Status = CScheduleExcuteAdminInfoSub::EXCUTE_STATUS::Executing;
        }
    }

private:
    bool CheckCompleted(int key)
    {
        CScheduleData* d = Instance(key);
        int verdict = 0;
        // The completion check reports whether every record is final and writes the combined
        // verdict into verdict. An unknown key counts as not completed.
        if (!d || !d->AdminInfo->IsExcuteScheduleCompleted(&verdict))
            return false;
        // Marks the instance finished (the state the tests read as 2) before passing on the
        // verdict as its result.
        d->AdminInfo->ExcuteStatus = CScheduleExcuteAdminInfo::EXCUTE_STATE::Finished;
        m_pRunner->RequestScheduleSetResult(key, CScheduleData::STATUS_TYPE::Enum(verdict));
        return true;
    }

    CSchedule* m_pRunner;
    CLumivox5Data* m_pHub;
};

} // namespace

// Each test builds on a fresh hub, runner and fake dispatcher made in init. Expected log bytes are
// built with LogFile for comparison.
class tst_CSchedule : public QObject
{
    Q_OBJECT

    CTestFolders m_Folders;
    // Owned by the test; created in init and deleted in cleanup.
    CLumivox5Data* m_pHub = nullptr;
    CSchedule* m_pRunner = nullptr;
    FakeDispatcher* m_pDispatcher = nullptr;
    QString m_LogFolder;

    // The expanded instances the runner reads. Tests add to it and clear it directly.
    CScheduleManager& Expanded() { return *m_pHub->m_pScheduleExcuteManager; }

    // An expanded instance on `day` at `time`, stored under the next key.
    int AddInstance(const QDate& day, const QTime& time, int function = 1,
                    const QString& target = QStringLiteral("All Projectors"), int type = 0,
                    int status = CScheduleData::STATUS_TYPE::None)
    {
        // A dated single-day instance whose day starts at midnight. The minute to run it at is
        // given only by ExecuteTime.
        auto* d = new CScheduleData(at(day, 0, 0));
        d->DurationType = CScheduleData::DURATION_TYPE::Dated;
        d->StartDay = at(day, 0, 0);
        d->FinishDay = d->StartDay;
        d->UseFinishDay = false;
        d->ExecuteTime = time;
        d->Function = function;
        d->TargetName = target;
        d->TargetType = type;
        // Passing a decided status, such as NA, makes the instance one that a start must skip.
        d->Status = status;
        // The key is the map size before the add. With an empty map the first instance is key 0,
        // the second key 1, and so on.
        const int key = Expanded().f_GetScheduleMap().size();
        Expanded().f_AddExpandSchedule(d);
        return key;
    }

    int AddProjector(const QString& address, const QStringList& groups = {}, bool enabled = true, int state = 3)
    {
        // Returns -1 if the hub refuses the projector. A connect state of 0 or a disabled
        // projector is used in noOperatingDate to fall outside the targets.
        CProjectorData* pj = m_pHub->AddProjector(QStringLiteral("Setting"), 0, CProjectorData::TYPE_LAN::IP,
                                                  address, QStringLiteral("7142"), enabled, QString());
        if (!pj)
            return -1;
        pj->m_ConnectState = state;
        int n = 1;
        // Groups are numbered from 1 in the order given.
        for (const QString& g : groups)
            pj->m_GroupList.insert(n++, g);
        return pj->m_Id;
    }

    QString LogPath(const QDate& day) const
    {
        // One file per day. The name is SCHE followed by the eight-digit date and .log.
        return m_LogFolder + "/SCHE" + day.toString("yyyyMMdd") + ".log";
    }

    QByteArray LogFile(const QStringList& lines) const
    {
        // The FF FE byte-order mark comes once, before the first line. Every line ends in "\n", so
        // the single line "A" gives FF FE 41 00 0A 00 on a little-endian host.
        QByteArray bytes("\xFF\xFE", 2);
        for (const QString& line : lines)
            bytes += utf16(line + "\n");
        return bytes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Folders.isValid());
        // The profile must exist before init creates a hub, because InitializeAfterReadProfile
        // reads it.
        QVERIFY(CTestFolders::writeFile(m_Folders.programFolder() + "/Profile.ini", PROFILE_FIXTURE));
        // Installs the English catalogue, so task, status and error texts compare in English.
        QVERIFY(InstallEnglishCatalogue());
        // Fixes "now" at 09:00 on DAY, so nothing depends on the wall clock. cleanupTestCase
        // restores the default.
        CSystemClock::SetNowFunction([] { return at(DAY, 9, 0); });
    }

    void cleanupTestCase() { CSystemClock::SetNowFunction(nullptr); }

    void init()
    {
        // Static so the argument storage outlives init while the hub exists.
        static char name[] = "Lumivox 5";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        m_pHub = new CLumivox5Data(argc, argv, nullptr);
        QVERIFY(m_pHub->InitializeAfterReadProfile());
        // The runner has no parent; the hub is attached by assignment before the fake connects to
        // it.
        m_pRunner = new CSchedule(nullptr);
        m_pRunner->m_pData = m_pHub;
        m_pDispatcher = new FakeDispatcher(m_pRunner, m_pHub);
        static int run = 0;
        // A new numbered folder per test, emptied first, so no test sees another's log files.
        m_LogFolder = m_Folders.path("log ") + QString::number(++run);
        QDir(m_LogFolder).removeRecursively();
    }

    void cleanup()
    {
        // The fake holds plain pointers to the runner and the hub, so it goes first; the runner
        // goes before the hub it points to.
        delete m_pDispatcher;
        delete m_pRunner;
        delete m_pHub;
        m_pDispatcher = nullptr;
        m_pRunner = nullptr;
        m_pHub = nullptr;
    }

    // Start at 10:05:30: the 10:05 and 10:06 instances wait; the 10:05 one
    // runs at once (through the queue), the 10:06 one at its minute; earlier
    // and already decided instances are left alone.
    void startTakesTheDaysOpenInstances()
    {
        const int k0 = AddInstance(DAY, QTime(10, 5));
        const int k1 = AddInstance(DAY, QTime(10, 6));
        // Earlier than the start time, so it is not taken.
        AddInstance(DAY, QTime(9, 0));
        // Already decided (NA), so it is not taken even though its minute is due.
        AddInstance(DAY, QTime(10, 5), 1, "All Projectors", 0, CScheduleData::STATUS_TYPE::NA);
        // Another day, so it is not taken.
        AddInstance(DAY.addDays(1), QTime(10, 5));

        m_pRunner->RequestScheduleStart(at(DAY, 10, 5, 30));
        QVERIFY(m_pRunner->IsRunning());
        QCOMPARE(m_pRunner->GetExcuteKeys(), QList<int>({ k0, k1 }));
        // Nothing is dispatched synchronously; the due instance arrives only once the loop runs.
        QVERIFY(m_pDispatcher->m_Calls.isEmpty());

        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_pDispatcher->m_Calls, (QList<QPair<int, int>>{ { k0, -1 } }));
        // The dispatched instance has moved to state 1, while the one for the next minute is still
        // 0.
        QCOMPARE(m_pDispatcher->Instance(k0)->AdminInfo->ExcuteStatus, 1);
        QCOMPARE(m_pDispatcher->Instance(k1)->AdminInfo->ExcuteStatus, 0);

        m_pRunner->PostUpdateTime(at(DAY, 10, 6, 0));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_pDispatcher->m_Calls, (QList<QPair<int, int>>{ { k0, -1 }, { k1, -1 } }));

        // A second start takes only instances without a result; none runs twice.
        m_pRunner->RequestScheduleSetResult(k0, CScheduleData::STATUS_TYPE::NG);
        // k0 now has a result and is excluded even though its minute matches this start. k1 is
        // taken but not due until 10:06, so the call count stays 2.
        m_pRunner->RequestScheduleStart(at(DAY, 10, 5, 10));
        QCOMPARE(m_pRunner->GetExcuteKeys(), QList<int>({ k1 }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_pDispatcher->m_Calls.size(), 2);
    }

    // Keys that disappeared in a rebuild of the expanded collection are
    // passed over, and so is an instance of another day under an old key.
    void rebuiltCollectionIsSafe()
    {
        const int k0 = AddInstance(DAY, QTime(10, 5));
        m_pRunner->RequestScheduleStart(at(DAY, 10, 0, 0));
        QCoreApplication::processEvents();
        // The runner keeps its key list across a rebuild of the collection.
        Expanded().f_ClearSchedule();
        // This lands under key 0 again but on another day. At 10:05 the runner finds k0 with a
        // different date and does not run it.
        AddInstance(DAY.addDays(1), QTime(10, 5));
        m_pRunner->PostUpdateTime(at(DAY, 10, 5, 0));
        QCoreApplication::processEvents();
        QCOMPARE(m_pRunner->GetExcuteKeys(), QList<int>({ k0 }));
        QVERIFY(m_pDispatcher->m_Calls.isEmpty());
        // Now the key is gone from the collection entirely, and the tick is passed over without a
        // call.
        Expanded().f_ClearSchedule();
        m_pRunner->PostUpdateTime(at(DAY, 10, 5, 0));
        QCoreApplication::processEvents();
        QVERIFY(m_pDispatcher->m_Calls.isEmpty());
    }

    // An instance whose time carries seconds never matches a minute.
    void exactMinuteOnly()
    {
        AddInstance(DAY, QTime(10, 5, 30));
        m_pRunner->RequestScheduleStart(at(DAY, 10, 0, 0));
        // Even a tick carrying the very same seconds does not run it.
        m_pRunner->PostUpdateTime(at(DAY, 10, 5, 30));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(m_pDispatcher->m_Calls.isEmpty());
    }

    void noOperatingDate_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("logOn");
        QTest::addColumn<QStringList>("lines");

        // Only exact members of the group count, in projector id order. The projector whose second
        // group is the match is included; the one in a subgroup, the disabled one and the one with
        // connect state 0 are not.
        QTest::newRow("group with projectors")
            << "Group\\Building A\\Hall 1" << true
            << QStringList({ "2024/03/20, 08:30:00, 192.168.0.14, Power ON, NA,   ---,, ",
                             "2024/03/20, 08:30:00, 192.168.0.12, Power ON, NA,   ---,, " });
        // Of the five projectors, the disabled one and the one with connect state 0 are left out.
        QTest::newRow("all projectors") << "All Projectors" << true
                                        << QStringList({ "2024/03/20, 08:30:00, 192.168.0.14, Power ON, NA,   ---,, ",
                                                         "2024/03/20, 08:30:00, 192.168.0.12, Power ON, NA,   ---,, ",
                                                         "2024/03/20, 08:30:00, 192.168.0.13, Power ON, NA,   ---,, " });
        // With no qualifying projector, one line names the target itself, with 1 in the count
        // column.
        QTest::newRow("group without projectors")
            << "Group\\Nowhere" << true
            << QStringList({ "2024/03/20, 08:30:00, Group\\Nowhere, Power ON, NA,   1,, " });
        // With the log off no file is created at all.
        QTest::newRow("log off") << "Group\\Building A\\Hall 1" << false << QStringList();
    }

    // A due instance on a no-operating date: NA, finished, nothing sent, and
    // with the log on one line per qualifying projector in id order (the
    // projectors are added out of address order), or one line for none.
    void noOperatingDate()
    {
        QFETCH(QString, target);
        QFETCH(bool, logOn);
        QFETCH(QStringList, lines);

        AddProjector("192.168.0.14", { "Building A\\Hall 1" });
        AddProjector("192.168.0.12", { "Other", "Building A\\Hall 1" });
        AddProjector("192.168.0.13", { "Building A\\Hall 1\\Left" });
        AddProjector("192.168.0.15", { "Building A\\Hall 1" }, false);
        AddProjector("192.168.0.16", { "Building A\\Hall 1" }, true, 0);
        // Registers HOLIDAY as a no-operating date before the instance is expanded on it.
        m_pHub->m_pNoOperatingDate->Add(at(HOLIDAY, 0, 0));
        const int key = AddInstance(HOLIDAY, QTime(8, 30), 1, target);
        m_pRunner->RequestScheduleLogEnable(logOn);
        m_pRunner->RequestScheduleChangeLogPath(m_LogFolder);
        QSignalSpy list(m_pRunner, &CSchedule::UpdateScheduleList);

        // Starts one minute early, so the instance is due at the next tick.
        m_pRunner->RequestScheduleStart(at(HOLIDAY, 8, 29, 0));
        m_pRunner->PostUpdateTime(at(HOLIDAY, 8, 30, 0));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        CScheduleData* d = m_pDispatcher->Instance(key);
        QCOMPARE(d->Status, qint32(CScheduleData::STATUS_TYPE::NA));
        // Finished without any dispatch: state 2, a single list update, and no call reaching the
        // fake.
        QCOMPARE(d->AdminInfo->ExcuteStatus, 2);
        QCOMPARE(list.count(), 1);
        QVERIFY(m_pDispatcher->m_Calls.isEmpty());
        if (lines.isEmpty())
            QVERIFY(!QFile::exists(LogPath(HOLIDAY)));
        else
            QCOMPARE(CTestFolders::readFile(LogPath(HOLIDAY)), LogFile(lines));
    }

    void setResultForMissingKey()
    {
        const int key = AddInstance(DAY, QTime(10, 0));
        QSignalSpy list(m_pRunner, &CSchedule::UpdateScheduleList);
        // key + 1 names no instance; no list update is emitted and the real instance is left
        // unchanged.
        m_pRunner->RequestScheduleSetResult(key + 1, CScheduleData::STATUS_TYPE::OK);
        QCOMPARE(list.count(), 0);
        QCOMPARE(m_pDispatcher->Instance(key)->Status, 0);
        // Stopped or not, a known key takes its result.
        m_pRunner->RequestScheduleSetResult(key, CScheduleData::STATUS_TYPE::OK);
        QCOMPARE(list.count(), 1);
        QCOMPARE(m_pDispatcher->Instance(key)->Status, 1);
    }

    void dateEventWhileStopped()
    {
        // Due at the very tick posted below, but the runner was never started.
        AddInstance(DAY, QTime(0, 0));
        QSignalSpy date(m_pRunner, &CSchedule::UpdateDate);
        m_pRunner->PostUpdateDate(at(DAY, 0, 0));
        m_pRunner->PostUpdateTime(at(DAY, 0, 0));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The date event is forwarded while stopped, but it does not start the runner or collect
        // keys.
        QCOMPARE(date.count(), 1);
        QVERIFY(!m_pRunner->IsRunning());
        QVERIFY(m_pRunner->GetExcuteKeys().isEmpty());
        QVERIFY(m_pDispatcher->m_Calls.isEmpty());
    }

    // A new day while running empties the map and the retries; only a new
    // start (the main window's answer) fills them again.
    void newDayWhileRunning()
    {
        AddProjector("192.168.0.20");
        const int key = AddInstance(DAY, QTime(10, 0));
        AddInstance(DAY, QTime(11, 0));
        m_pRunner->RequestScheduleStart(at(DAY, 10, 0, 0));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The projector's id is taken only if the instance was dispatched. With one projector,
        // firstKey is its id.
        const int id = m_pDispatcher->m_Calls.isEmpty() ? -1 : m_pHub->m_pProjectorDatas->firstKey();
        QVERIFY(id > 0);
        // A retryable failure queues one retry for that projector.
        m_pDispatcher->Fail(key, id, at(DAY, 10, 0, 5));
        QCOMPARE(m_pRunner->GetRetryCount(), 1);
        QSignalSpy date(m_pRunner, &CSchedule::UpdateDate);
        // The new day clears both the key list and the retry queue, yet the runner keeps running
        // until restarted.
        m_pRunner->PostUpdateDate(at(DAY.addDays(1), 0, 0));
        QCoreApplication::processEvents();
        QCOMPARE(date.count(), 1);
        QVERIFY(m_pRunner->GetExcuteKeys().isEmpty());
        QCOMPARE(m_pRunner->GetRetryCount(), 0);
        QVERIFY(m_pRunner->IsRunning());
    }

    // The main window's answer to a new day: expand the user schedules from
    // 00:00 of the new day (keeping today's), stop and start the runner. The
    // new day's midnight instance then runs.
    void newDayAnsweredByTheMainWindow()
    {
        AddProjector("192.168.0.30");
        auto* weekly = new CScheduleData(at(DAY, 0, 0));
        weekly->DayOfWeek = 0x7F;
        weekly->ExecuteTime = QTime(0, 0);
        // Starts a week back, so the expansion from the new day's midnight includes that day's
        // 00:00 instance.
        weekly->StartDay = at(DAY.addDays(-7), 0, 0);
        QVERIFY(m_pHub->m_pScheduleManager->f_AddSchedule(weekly, false));
        const QDateTime now = at(DAY.addDays(1), 0, 0, 5);
        // Answers UpdateDate as the main window would: expand from 00:00 of the new day, replace
        // the collection, then stop and start. The connection ends when cleanup deletes the
        // runner, so the captured locals are not used after the test.
        connect(m_pRunner, &CSchedule::UpdateDate, this, [&] {
            CScheduleManager::ScheduleMap* week =
                m_pHub->m_pScheduleManager->MakeExpandSchedules(at(now.date(), 0, 0), true);
            Expanded().f_ClearSchedule();
            for (CScheduleData* d : qAsConst(*week))
                Expanded().f_AddExpandSchedule(d);
            delete week;
            m_pRunner->RequestScheduleStop();
            m_pRunner->RequestScheduleStart(now);
        }, Qt::QueuedConnection);

        // Running since 23:59 of DAY, so the date change arrives while running.
        m_pRunner->RequestScheduleStart(at(DAY, 23, 59, 0));
        m_pRunner->PostUpdateDate(now);
        m_pRunner->PostUpdateTime(now);
        // Five rounds carry the chain: date event, queued answer, restart, and the queued dispatch
        // it causes.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // Exactly one dispatch, and it is the new day's midnight instance.
        QCOMPARE(m_pDispatcher->m_Calls.size(), 1);
        const CScheduleData* run = m_pDispatcher->Instance(m_pDispatcher->m_Calls.at(0).first);
        QVERIFY(run);
        QCOMPARE(run->StartDay.date(), now.date());
        QCOMPARE(run->ExecuteTime, QTime(0, 0));
        QCOMPARE(run->AdminInfo->ExcuteStatus, 1);
    }

    void retryIgnored_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("running");
        // A retry counts only for an instance that is executing while the runner runs; each row
        // breaks one of those conditions.
        QTest::newRow("waiting") << 0 << true;
        QTest::newRow("finished") << 2 << true;
        QTest::newRow("executing but stopped") << 1 << false;
    }

    void retryIgnored()
    {
        QFETCH(int, state);
        QFETCH(bool, running);
        const int key = AddInstance(DAY, QTime(23, 0));
        if (running)
            m_pRunner->RequestScheduleStart(at(DAY, 10, 0, 0));
        m_pDispatcher->Instance(key)->AdminInfo->ExcuteStatus = state;
        m_pRunner->RequestScheduleExcuteRetry(key, 1);
        // A key with no instance is ignored the same way.
        m_pRunner->RequestScheduleExcuteRetry(key + 5, 1);
        QCOMPARE(m_pRunner->GetRetryCount(), 0);
        QVERIFY(!m_pRunner->IsRetryTimerActive());
    }

    // The retry timeline of a group of two: P1 succeeds, P2 fails twice and
    // succeeds on the third attempt; the retry ticks are run by hand.
    void retryTimeline()
    {
        const int p1 = AddProjector("192.168.0.10", { "Building A\\Hall 1" });
        const int p2 = AddProjector("192.168.0.11", { "Building A\\Hall 1" });
        const int key = AddInstance(DAY, QTime(10, 0), 1, "Group\\Building A\\Hall 1");
        m_pRunner->RequestScheduleLogEnable(true);
        m_pRunner->RequestScheduleChangeLogPath(m_LogFolder);
        // Invokes the retry slot by name, in this thread, so it runs at once instead of on the
        // timer.
        auto tick = [&] { QVERIFY(QMetaObject::invokeMethod(m_pRunner, "f_RequestExcuteRetryCheck")); };
        auto pump = [] {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };

        m_pRunner->RequestScheduleStart(at(DAY, 10, 0, 0));
        pump();
        QCOMPARE(m_pDispatcher->m_Calls, (QList<QPair<int, int>>{ { key, -1 } }));
        m_pDispatcher->Complete(key, p1, at(DAY, 10, 0, 2));
        m_pDispatcher->Fail(key, p2, at(DAY, 10, 0, 5));
        CScheduleData* d = m_pDispatcher->Instance(key);
        // P1 completed and P2 failed, so the instance already carries NG (2) from Fail.
        QCOMPARE(d->Status, 2);
        QCOMPARE(m_pRunner->GetRetryCount(), 1);
        QVERIFY(m_pRunner->IsRetryTimerActive());

        tick();
        // Two ticks only advance P2's tick count; no new request is sent yet.
        tick();
        pump();
        QCOMPARE(m_pDispatcher->m_Calls.size(), 1);
        QCOMPARE(m_pDispatcher->Sub(key, p2)->RetryTickCount, 2);
        // The third tick sends P2's retry alone, counts it, and empties the queue, which stops the
        // timer.
        tick();
        pump();
        QCOMPARE(m_pDispatcher->m_Calls.last(), qMakePair(key, p2));
        QCOMPARE(m_pDispatcher->Sub(key, p2)->RetryCount, 1);
        QCOMPARE(m_pRunner->GetRetryCount(), 0);
        QVERIFY(!m_pRunner->IsRetryTimerActive());

        // The second failure starts another three-tick cycle, ending in the third call and
        // RetryCount 2.
        m_pDispatcher->Fail(key, p2, at(DAY, 10, 0, 11));
        tick();
        tick();
        tick();
        pump();
        QCOMPARE(m_pDispatcher->m_Calls.size(), 3);
        QCOMPARE(m_pDispatcher->Sub(key, p2)->RetryCount, 2);

        // Completing P2 finishes the instance with OK (1) and state 2.
        m_pDispatcher->Complete(key, p2, at(DAY, 10, 0, 16));
        QCOMPARE(d->Status, 1);
        QCOMPARE(d->AdminInfo->ExcuteStatus, 2);
        // The count column is the attempt number, which is RetryCount plus one; P2's lines read 1,
        // 2, then 3.
        QCOMPARE(CTestFolders::readFile(LogPath(DAY)),
                 LogFile({ "2024/03/13, 10:00:02, 192.168.0.10, Power ON, OK,   1,, ",
                           "2024/03/13, 10:00:05, 192.168.0.11, Power ON, NG,   1,Error No.42(Code:-21), ",
                           "2024/03/13, 10:00:11, 192.168.0.11, Power ON, NG,   2,Error No.42(Code:-21), ",
                           "2024/03/13, 10:00:16, 192.168.0.11, Power ON, OK,   3,, " }));
    }

    // After two retries none follows; a record whose projector waits without
    // a final status stays until Stop clears the list.
    void retryLimitAndStop()
    {
        const int p = AddProjector("192.168.0.10");
        const int key = AddInstance(DAY, QTime(10, 0));
        m_pRunner->RequestScheduleStart(at(DAY, 10, 0, 0));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        CScheduleExcuteAdminInfoSub* sub = m_pDispatcher->Sub(key, p);
        QVERIFY(sub);
        // The record already has two retries, and a retry is still requested for it directly.
        sub->RetryCount = 2;
        sub->Status = CScheduleExcuteAdminInfoSub::EXCUTE_STATUS::RetryPending;
        m_pRunner->RequestScheduleExcuteRetry(key, p);
        // 999 has no record in this instance; the request is still queued.
        m_pRunner->RequestScheduleExcuteRetry(key, 999);
        for (int i = 0; i < 6; ++i)
            QVERIFY(QMetaObject::invokeMethod(m_pRunner, "f_RequestExcuteRetryCheck"));
        QCoreApplication::processEvents();
        // Six ticks send nothing, yet both entries stay queued and the timer keeps running.
        QCOMPARE(m_pDispatcher->m_Calls.size(), 1);
        QCOMPARE(m_pRunner->GetRetryCount(), 2);
        QVERIFY(m_pRunner->IsRetryTimerActive());

        // Once the record is final, the next tick drops its entry, leaving one.
        sub->Status = CScheduleExcuteAdminInfoSub::EXCUTE_STATUS::Failed;
        QVERIFY(QMetaObject::invokeMethod(m_pRunner, "f_RequestExcuteRetryCheck"));
        QCOMPARE(m_pRunner->GetRetryCount(), 1);

        // Stop empties the queue; a later tick leaves the timer inactive.
        m_pRunner->RequestScheduleStop();
        QCOMPARE(m_pRunner->GetRetryCount(), 0);
        QVERIFY(QMetaObject::invokeMethod(m_pRunner, "f_RequestExcuteRetryCheck"));
        QVERIFY(!m_pRunner->IsRetryTimerActive());
    }

    // The log lines of every kind, byte for byte, each day in its own file
    // with a byte-order mark before its first line only.
    void logLines()
    {
        const int p10 = AddProjector("192.168.0.10");
        const int p11 = AddProjector("192.168.0.11");
        const int p12 = AddProjector("192.168.0.12");
        const int p13 = AddProjector("192.168.0.13");
        const int power = AddInstance(DAY, QTime(10, 0));
        // On HOLIDAY, with input-switch function 11 set to terminal 0x1A, so its task text is
        // HDMI1.
        const int group = AddInstance(HOLIDAY, QTime(8, 30), 11, "Group\\Building A\\Hall 1");
        // Terminal 0x77 is not in the profile, which gives the empty task field in its line.
        const int unknown = AddInstance(DAY, QTime(12, 0), 11, "Group\\X");
        const int off = AddInstance(DAY, QTime(12, 0), 2);
        CScheduleData* d = m_pDispatcher->Instance(power);
        // Creates a projector record with a preset retry count, the count the log's attempt column
        // is derived from.
        auto sub = [](CScheduleData* i, int id, int retries) {
            auto* s = new CScheduleExcuteAdminInfoSub();
            s->RetryCount = retries;
            i->AdminInfo->DetailesData->insert(id, s);
        };
        sub(d, p10, 0);
        sub(d, p11, 0);
        m_pDispatcher->Instance(group)->InputTerminal = 0x1A;
        m_pDispatcher->Instance(unknown)->InputTerminal = 0x77;
        sub(m_pDispatcher->Instance(unknown), p13, 0);

        m_pRunner->RequestScheduleLogEnable(true);
        // A trailing slash on the folder still yields the same file path as LogPath.
        m_pRunner->RequestScheduleChangeLogPath(m_LogFolder + "/");
        QSignalSpy errors(m_pRunner, &CSchedule::ErrorOccurred);
        using S = CScheduleData::STATUS_TYPE;
        m_pRunner->RequestScheduleAddLog(p10, d, at(DAY, 10, 0, 2), S::OK, "");
        m_pRunner->RequestScheduleAddLog(p11, d, at(DAY, 10, 0, 5), S::NG, "Error No.42(Code:-21)");
        // The third line for this projector then shows attempt 3.
        d->AdminInfo->DetailesData->value(p11)->RetryCount = 2;
        m_pRunner->RequestScheduleAddLog(p11, d, at(DAY, 10, 0, 16), S::OK, "");
        // A projector with no record in this instance gets "---" in the count column. The line
        // goes into HOLIDAY's file because the file follows the log time, not the instance day.
        m_pRunner->RequestScheduleAddLog(p12, m_pDispatcher->Instance(power), at(HOLIDAY, 8, 30), S::NA, "");
        // Id -1 logs the instance itself, named by its target, with count 1.
        m_pRunner->RequestScheduleAddLog(-1, m_pDispatcher->Instance(group), at(HOLIDAY, 8, 30), S::NA, "");
        m_pRunner->RequestScheduleAddLog(p13, m_pDispatcher->Instance(unknown), at(DAY, 12, 0), S::OK, "");
        m_pRunner->RequestScheduleAddLog(-1, m_pDispatcher->Instance(off), at(DAY, 12, 0), S::NG, "");
        QCOMPARE(errors.count(), 0);

        QCOMPARE(CTestFolders::readFile(LogPath(DAY)),
                 LogFile({ "2024/03/13, 10:00:02, 192.168.0.10, Power ON, OK,   1,, ",
                           "2024/03/13, 10:00:05, 192.168.0.11, Power ON, NG,   1,Error No.42(Code:-21), ",
                           "2024/03/13, 10:00:16, 192.168.0.11, Power ON, OK,   3,, ",
                           "2024/03/13, 12:00:00, 192.168.0.13, , OK,   1,, ",
                           "2024/03/13, 12:00:00, All Projectors, Power OFF, NG,   1,, " }));
        QCOMPARE(CTestFolders::readFile(LogPath(HOLIDAY)),
                 LogFile({ "2024/03/20, 08:30:00, 192.168.0.12, Power ON, NA,   ---,, ",
                           "2024/03/20, 08:30:00, Group\\Building A\\Hall 1, HDMI1, NA,   1,, " }));
    }

    void logTextsAndFiles()
    {
        // The target holds "%1" and "%2" to show they are written literally, not substituted.
        const int key = AddInstance(DAY, QTime(10, 0), 7, "Group\\100%1 \\%2");
        CScheduleData* d = m_pDispatcher->Instance(key);
        QSignalSpy errors(m_pRunner, &CSchedule::ErrorOccurred);
        using S = CScheduleData::STATUS_TYPE;

        // Off, or without a folder: nothing at all.
        m_pRunner->RequestScheduleChangeLogPath(m_LogFolder);
        // The log is still disabled here, so nothing is written.
        m_pRunner->RequestScheduleAddLog(-1, d, at(DAY, 23, 59, 40), S::OK, "");
        m_pRunner->RequestScheduleLogEnable(true);
        m_pRunner->RequestScheduleChangeLogPath("");
        // Enabled but with an empty folder: still nothing, and the folder is not created.
        m_pRunner->RequestScheduleAddLog(-1, d, at(DAY, 23, 59, 40), S::OK, "");
        QVERIFY(!QDir(m_LogFolder).exists());

        // A projector id without a record (deleted meanwhile) is named by
        // its id; a "%1" stays.
        m_pRunner->RequestScheduleChangeLogPath(m_LogFolder);
        // Status None gives an empty status field and "---" in the count; the message "x %1" is
        // kept verbatim.
        m_pRunner->RequestScheduleAddLog(4321, d, at(DAY, 23, 59, 40), S::None, "x %1");
        // Ten seconds after midnight, this line opens the next day's own file with its own
        // byte-order mark.
        m_pRunner->RequestScheduleAddLog(-1, d, at(DAY.addDays(1), 0, 0, 10), S::OK, "");
        QCOMPARE(errors.count(), 0);
        QCOMPARE(CTestFolders::readFile(LogPath(DAY)),
                 LogFile({ "2024/03/13, 23:59:40, 4321, On-screen Display OFF, ,     ---,x %1, " }));
        QCOMPARE(CTestFolders::readFile(LogPath(DAY.addDays(1))),
                 LogFile({ "2024/03/14, 00:00:10, Group\\100%1 \\%2, On-screen Display OFF, OK,   1,, " }));

        // A folder that is a regular file: code 12, nothing written.
        const QString blocked = m_Folders.path("blocked");
        QVERIFY(CTestFolders::writeFile(blocked, "x"));
        // The folder path names a regular file. Writing reports code 12 with the file-writing text
        // and leaves that file untouched.
        m_pRunner->RequestScheduleChangeLogPath(blocked);
        m_pRunner->RequestScheduleAddLog(-1, d, at(DAY, 10, 0), S::OK, "");
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QString("An error occurred while writing the file."));
        QCOMPARE(errors.at(0).at(1).toInt(), 12);
        QCOMPARE(CTestFolders::readFile(blocked), QByteArray("x"));

        // A disk that takes no byte of the line: code 16.
        const QString full = m_Folders.path("full");
        QVERIFY(QDir().mkpath(full));
        m_pRunner->RequestScheduleChangeLogPath(full);
        {
            // The size limit holds only within this block; IsSet confirms it took effect before
            // the line is written.
            const FileSizeLimit noRoom(0);
            QVERIFY(noRoom.IsSet());
            m_pRunner->RequestScheduleAddLog(-1, d, at(DAY, 10, 0), S::OK, "");
        }
        QCOMPARE(errors.count(), 2);
        QCOMPARE(errors.at(1).at(1).toInt(), 16);
    }

    // A day's log path that is no regular file is never opened: each line
    // returns at once and is dropped, the failure is reported for the first
    // one only, the node stays as it was, and the next day's log is written.
    void nodeInPlaceOfTheDaysLog_data() { AddFileNodeRows(); }

    void nodeInPlaceOfTheDaysLog()
    {
        QFETCH(QString, node);
        const int key = AddInstance(DAY, QTime(10, 0), 1);
        CScheduleData* d = m_pDispatcher->Instance(key);
        QSignalSpy errors(m_pRunner, &CSchedule::ErrorOccurred);
        using S = CScheduleData::STATUS_TYPE;
        QVERIFY(QDir().mkpath(m_LogFolder));
        // Makes a non-regular node at the day's log path; device rows may be refused, and the row
        // is then skipped.
        if (!MakeFileNode(node, LogPath(DAY)))
            QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
        const mode_t type = FileNodeType(LogPath(DAY));
        m_pRunner->RequestScheduleChangeLogPath(m_LogFolder);
        m_pRunner->RequestScheduleLogEnable(true);

        // RunWatched reports whether the calls came back in time. For the pipe row it is also
        // given the day's log path.
        const WatchedCall watched = RunWatched(
            [&] {
                for (int second = 0; second < 3; ++second)
                    m_pRunner->RequestScheduleAddLog(-1, d, at(DAY, 10, 0, second), S::OK, "");
                // A line for the next day goes to a new file, which is written normally.
                m_pRunner->RequestScheduleAddLog(-1, d, at(DAY.addDays(1), 10, 0), S::OK, "");
            },
            node == QLatin1String("pipe") ? LogPath(DAY) : QString());
        QVERIFY2(watched.inTime, "the log did not return");
        // Three lines for the blocked day produce a single error report.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QString("An error occurred while writing the file."));
        QCOMPARE(errors.at(0).at(1).toInt(), 12);
        QCOMPARE(FileNodeType(LogPath(DAY)), type);
        QCOMPARE(CTestFolders::readFile(LogPath(DAY.addDays(1))),
                 LogFile({ "2024/03/14, 10:00:00, All Projectors, Power ON, OK,   1,, " }));
    }

    void taskAndStatusTexts()
    {
        // Indexed by Function. 0 and 12 give empty text, and 11 names the terminal set in
        // InputTerminal, which is COMPUTER1 for code 1.
        const QStringList tasks = { "",
                                    "Power ON",
                                    "Power OFF",
                                    "Picture Blank ON",
                                    "Picture Blank OFF",
                                    "Sound Mute ON",
                                    "Sound Mute OFF",
                                    "On-screen Display OFF",
                                    "On-screen Display ON",
                                    "AV-MUTE ON",
                                    "AV-MUTE OFF",
                                    "COMPUTER1",
                                    "" };
        CScheduleData d(at(DAY, 9, 0));
        d.InputTerminal = 1;
        for (int f = 0; f < tasks.size(); ++f) {
            d.Function = f;
            QCOMPARE(m_pRunner->f_GetScheduleTaskString(d), tasks.at(f));
        }
        using S = CScheduleData::STATUS_TYPE;
        QCOMPARE(m_pRunner->f_GetScheduleStatusString(S::OK), QString("OK,   "));
        QCOMPARE(m_pRunner->f_GetScheduleStatusString(S::NG), QString("NG,   "));
        QCOMPARE(m_pRunner->f_GetScheduleStatusString(S::NA), QString("NA,   "));
        // None and any value outside the known statuses, such as 9, give an empty field padded to
        // the same width.
        QCOMPARE(m_pRunner->f_GetScheduleStatusString(S::None), QString(",     "));
        QCOMPARE(m_pRunner->f_GetScheduleStatusString(S::Enum(9)), QString(",     "));
    }
};

// Supplies main with a QCoreApplication and no GUI. The moc include is needed because both classes
// in this file declare Q_OBJECT.
QTEST_GUILESS_MAIN(tst_CSchedule)
#include "tst_CSchedule.moc"
