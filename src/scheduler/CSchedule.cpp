/*
 * Runs the schedule: keys select handler methods on this object, and each handler runs at once on
 * the caller's thread. A start takes the keys of due instances that have no result yet. Each
 * minute tick, delivered through a queued signal, asks for execution of waiting instances whose
 * date and minute match, or marks them N/A on no-operating dates. Projectors sent back for retry
 * wait in a list. A one-second timer checks that list and sends them again when their retry time
 * comes. Log lines go to one file per day in the log folder.
 */
#include "CSchedule.h"

#include "CLumivox5Data.h"
#include "CNoOperatingDate.h"
#include "CProfileList.h"
#include "CProjectorData.h"
#include "ExceptionTrace.h"
#include "CScheduleManager.h"
#include "CScheduleTarget.h"
#include "CSectionItem.h"
#include "CSectionItemList.h"
#include "TextFileAppend.h"

#include <QTimer>

// The default code page is the same UTF-16 name as CODEPAGE_UTF16, and f_AddLogProc writes every
// log line with it.
const QString CSchedule::CODEPAGE_DEFAULT = QStringLiteral("UTF-16");
const QString CSchedule::CODEPAGE_SHIFTJIS = QStringLiteral("Shift_JIS");
const QString CSchedule::CODEPAGE_UTF16 = QStringLiteral("UTF-16");
const QString CSchedule::CODEPAGE_UTF8 = QStringLiteral("UTF-8");

namespace {

// Each value is registered with its handler in f_CreateEventList, and f_RunEvent looks the handler
// up by this number.
enum EventKey {
    KeyStart = 1,
    KeyStop = 2,
    KeyLogEnable = 3,
    KeyChangeLogPath = 4,
    KeySetResult = 5,
    KeyDateTimeUpdate = 6,
    KeyAddLog = 7,
    KeyExcuteRetry = 8,
    KeyExcuteRetryCheck = 9,
};

} // namespace

// The retry list is owned by this object and freed in the destructor; the timer is parented to it.
CSchedule::CSchedule(QObject* parent)
    : CLumivox5Thread(parent)
    , m_pRetryList(new QList<CScheduleRetryInfo*>())
    , m_pRetryTimer(new QTimer(this))
{
    // Handlers must be registered before any Request method runs, since f_RunEvent does nothing
    // for a key that has no handler.
    f_CreateEventList();
    // Queued, so a minute or day tick emitted from inside a handler, such as the start's first
    // tick, is handled later from the event loop and not nested in the current handler.
    connect(this, &CSchedule::PostUpdateDateTime, this, &CSchedule::PostUpdateDateTimeProc,
            Qt::QueuedConnection);
    // Repeats every second, but f_RequestExcuteRetryCheck stops it on each tick, and the check
    // restarts it only while retries remain.
    m_pRetryTimer->setInterval(1000);
    m_pRetryTimer->setSingleShot(false);
    connect(m_pRetryTimer, &QTimer::timeout, this, &CSchedule::f_RequestExcuteRetryCheck, Qt::QueuedConnection);
}

// The timer is stopped and disconnected before deletion so that no queued timeout reaches a
// half-destroyed object; the list's entries are freed by f_ClearRetryList, and then the list
// itself.
CSchedule::~CSchedule()
{
    RunTraced([&] {
        m_pRetryTimer->stop();
        m_pRetryTimer->disconnect();
        delete m_pRetryTimer;
        m_pRetryTimer = nullptr;
        disconnect();
        m_ExcuteKeys.clear();
        f_ClearRetryList();
    });
    delete m_pRetryList;
}

void CSchedule::f_CreateEventList()
{
    f_AddEvent(KeyStart, static_cast<EventFunction>(&CSchedule::f_ScheduleStartProc));
    f_AddEvent(KeyStop, static_cast<EventFunction>(&CSchedule::f_ScheduleStopProc));
    f_AddEvent(KeyLogEnable, static_cast<EventFunction>(&CSchedule::f_ScheduleLogEnableProc));
    f_AddEvent(KeyChangeLogPath, static_cast<EventFunction>(&CSchedule::f_ScheduleChangeLogPathProc));
    f_AddEvent(KeySetResult, static_cast<EventFunction>(&CSchedule::f_ScheduleSetResultProc));
    f_AddEvent(KeyDateTimeUpdate, static_cast<EventFunction>(&CSchedule::f_ScheduleDateTimeUpdateProc));
    f_AddEvent(KeyAddLog, static_cast<EventFunction>(&CSchedule::f_ScheduleAddLogProc));
    f_AddEvent(KeyExcuteRetry, static_cast<EventFunction>(&CSchedule::f_ScheduleExcuteRetryProc));
    f_AddEvent(KeyExcuteRetryCheck, static_cast<EventFunction>(&CSchedule::f_ScheduleExcuteRetryCheckProc));
}

// Runs the key's handler at once, in the caller's thread.
void CSchedule::f_RunEvent(CScheduleEvent& event, int key)
{
    // The key is stored on the event first, so the handler sees which request it serves.
    RunTraced([&] {
        event.f_SetEventKey(key);
        const EventFunction handler = f_GetEventFunction(key);
        // A key with no registered handler is ignored silently.
        if (handler)
            (this->*handler)(&event);
    });
}

bool CSchedule::IsRetryTimerActive() const
{
    return m_pRetryTimer && m_pRetryTimer->isActive();
}

// ---------------------------------------------------------------------------
// Data hub access

CScheduleManager* CSchedule::f_ExpandedSchedules() const
{
    // Null when the hub is not set yet or has no expanded collection; every lookup below tolerates
    // that.
    return m_pData ? m_pData->m_pScheduleExcuteManager : nullptr;
}

CScheduleData* CSchedule::f_FindInstance(int key) const
{
    CScheduleManager* expanded = f_ExpandedSchedules();
    // Gives null for a key that is absent, including one removed after a rebuild of the
    // collection.
    return expanded ? expanded->f_GetScheduleMap().value(key, nullptr) : nullptr;
}

// ---------------------------------------------------------------------------
// Requests

void CSchedule::RequestScheduleStart(QDateTime now)
{
    CScheduleEventScheduleStart event;
    event.m_StartTime = now;
    f_RunEvent(event, KeyStart);
}

void CSchedule::RequestScheduleStop()
{
    CScheduleEventScheduleStop event;
    f_RunEvent(event, KeyStop);
}

void CSchedule::RequestScheduleLogEnable(bool on)
{
    CScheduleEventScheduleLogEnable event;
    event.m_Enable = on;
    f_RunEvent(event, KeyLogEnable);
}

void CSchedule::RequestScheduleChangeLogPath(QString folder)
{
    CScheduleEventScheduleChangeLogPath event;
    event.m_Path = folder;
    f_RunEvent(event, KeyChangeLogPath);
}

void CSchedule::RequestScheduleSetResult(int key, CScheduleData::STATUS_TYPE::Enum result)
{
    CScheduleEventSetResult event;
    event.m_Key = key;
    event.m_Result = result;
    f_RunEvent(event, KeySetResult);
}

void CSchedule::RequestScheduleAddLog(int projectorId, CScheduleData* instance, QDateTime time,
                                      CScheduleData::STATUS_TYPE::Enum status, QString text)
{
    CScheduleEventAddLog event;
    event.m_ProjectorID = projectorId;
    event.m_pData = instance;
    event.m_Time = time;
    event.m_Status = status;
    event.m_Text = text;
    f_RunEvent(event, KeyAddLog);
}

void CSchedule::RequestScheduleExcuteRetry(int key, int projectorId)
{
    CScheduleEventExcuteRetry event;
    event.m_Key = key;
    event.m_ProjectorID = projectorId;
    f_RunEvent(event, KeyExcuteRetry);
}

void CSchedule::PostUpdateDate(QDateTime dt)
{
    emit PostUpdateDateTime(true, dt);
}

void CSchedule::PostUpdateTime(QDateTime dt)
{
    emit PostUpdateDateTime(false, dt);
}

void CSchedule::PostUpdateDateTimeProc(bool newDay, QDateTime dt)
{
    CScheduleEventDateTimeUpdate event;
    event.m_NewDay = newDay;
    event.m_Time = dt;
    f_RunEvent(event, KeyDateTimeUpdate);
}

void CSchedule::f_RequestExcuteRetryCheck()
{
    // Stopped first, so a check that runs long cannot overlap the next tick; the check restarts it
    // only if entries remain.
    m_pRetryTimer->stop();
    CScheduleEventExcuteRetryCheck event;
    f_RunEvent(event, KeyExcuteRetryCheck);
}

// ---------------------------------------------------------------------------
// Handlers

void CSchedule::f_ClearRetryList()
{
    // The list owns its entries, so they are deleted before the pointers are dropped.
    qDeleteAll(*m_pRetryList);
    m_pRetryList->clear();
}

void CSchedule::f_ScheduleStartProc(CEventBase* event)
{
    const QDateTime start = static_cast<CScheduleEventScheduleStart*>(event)->m_StartTime;
    // A start always begins with no retries and no keys, even when there is no hub or nothing is
    // due.
    f_ClearRetryList();
    m_ExcuteKeys.clear();
    if (CScheduleManager* expanded = f_ExpandedSchedules()) {
        // The returned map belongs to the caller and is deleted below once its keys have been
        // copied.
        CScheduleManager::ScheduleMap* due = expanded->GetSpecifiedDateTimeSchedule(start);
        if (due) {
            // Instances that already have a result are not run again.
            for (auto it = due->constBegin(); it != due->constEnd(); ++it) {
                if (it.value() && it.value()->Status == CScheduleData::STATUS_TYPE::None)
                    m_ExcuteKeys.append(it.key());
            }
            delete due;
        }
    }
    // Set even when nothing was due, so later ticks still run f_CheckExcuteData over an empty key
    // list.
    m_Running = true;
    // Sends the first tick through the queued connection, so the start minute itself is checked
    // once control returns to the event loop.
    PostUpdateTime(start);
}

void CSchedule::f_ScheduleStopProc(CEventBase* /*event*/)
{
    m_Running = false;
    m_ExcuteKeys.clear();
    f_ClearRetryList();
}

void CSchedule::f_ScheduleLogEnableProc(CEventBase* event)
{
    m_LogEnabled = static_cast<CScheduleEventScheduleLogEnable*>(event)->m_Enable;
}

void CSchedule::f_ScheduleChangeLogPathProc(CEventBase* event)
{
    m_LogPath = static_cast<CScheduleEventScheduleChangeLogPath*>(event)->m_Path;
}

void CSchedule::f_ScheduleSetResultProc(CEventBase* event)
{
    const auto* e = static_cast<CScheduleEventSetResult*>(event);
    CScheduleData* instance = f_FindInstance(e->m_Key);
    if (!instance)
        return;
    // An unknown key leaves the list unchanged and emits nothing.
    instance->Status = e->m_Result;
    emit UpdateScheduleList();
}

void CSchedule::f_ScheduleDateTimeUpdateProc(CEventBase* event)
{
    const auto* e = static_cast<CScheduleEventDateTimeUpdate*>(event);
    const QDateTime time = e->m_Time;
    // On a new day the day's keys and pending retries are dropped before the tick's own check,
    // which then has no keys until a new start.
    if (e->m_NewDay) {
        emit UpdateDate();
        // The main window answers a new day by expanding the week again and
        // starting the runner anew.
        if (m_Running) {
            m_ExcuteKeys.clear();
            f_ClearRetryList();
        }
    }
    if (m_Running)
        f_CheckExcuteData(time);
}

void CSchedule::f_ScheduleAddLogProc(CEventBase* event)
{
    const auto* e = static_cast<CScheduleEventAddLog*>(event);
    if (f_LogOn())
        f_AddLogProc(e->m_ProjectorID, e->m_pData, e->m_Time, e->m_Status, e->m_Text);
}

void CSchedule::f_ScheduleExcuteRetryProc(CEventBase* event)
{
    const auto* e = static_cast<CScheduleEventExcuteRetry*>(event);
    // Retries are accepted only while running and only for an instance still Executing; otherwise
    // the request is dropped.
    if (!m_Running)
        return;
    const CScheduleData* instance = f_FindInstance(e->m_Key);
    if (!instance || !instance->AdminInfo
        || instance->AdminInfo->ExcuteStatus != CScheduleExcuteAdminInfo::EXCUTE_STATE::Executing)
        return;
    // Prepended, so the newest request sits at the front and the check, which walks from the back,
    // serves the oldest first.
    m_pRetryList->prepend(new CScheduleRetryInfo(e->m_Key, e->m_ProjectorID));
    m_pRetryTimer->start();
}

void CSchedule::f_ScheduleExcuteRetryCheckProc(CEventBase* /*event*/)
{
    if (!m_Running)
        return;
    using Status = CScheduleExcuteAdminInfoSub::EXCUTE_STATUS;
    // Oldest request first.
    for (int i = m_pRetryList->size() - 1; i >= 0; --i) {
        CScheduleRetryInfo* retry = m_pRetryList->at(i);
        const CScheduleData* instance = f_FindInstance(retry->m_Key);
        if (!instance || !instance->AdminInfo || !instance->AdminInfo->DetailesData)
            continue;
        CScheduleExcuteAdminInfoSub* sub = instance->AdminInfo->DetailesData->value(retry->m_ProjectorID, nullptr);
        if (!sub)
            continue;
        // Finished projectors drop out; any other status keeps the entry for the next tick.
        bool done = false;
        switch (sub->Status) {
        case Status::RetryPending:
            ++sub->RetryTickCount;
            // Each tick adds one to the tick count; once IsRetryTime is true and the maximum is
            // not reached, the attempt count goes up, the tick count resets and the entry is taken
            // off the list.
            if (sub->IsRetryTime() && !sub->IsRetryMax()) {
                ++sub->RetryCount;
                sub->RetryTickCount = 0;
                // Copied before the entry is deleted, since the signal is emitted afterwards.
                const int key = retry->m_Key;
                const int projectorId = retry->m_ProjectorID;
                m_pRetryList->removeAt(i);
                delete retry;
                // The projector id tells the receiver to send to this one projector only, unlike
                // the -1 of a first run.
                emit ScheduleExecution(key, projectorId);
            }
            break;
        case Status::Completed:
        case Status::Failed:
        case Status::FailedOther:
            done = true;
            break;
        default:
            break;
        }
        if (done) {
            m_pRetryList->removeAt(i);
            delete retry;
        }
        // A direct receiver may have changed the list.
        if (i > m_pRetryList->size())
            i = m_pRetryList->size();
    }
    // An empty list leaves the timer stopped until the next retry request.
    if (!m_pRetryList->isEmpty())
        m_pRetryTimer->start();
}

// ---------------------------------------------------------------------------
// Minute check

void CSchedule::f_CheckExcuteData(QDateTime now)
{
    RunTraced([&] {
        // A local copy; without a hub set of dates, the copy has none, so no date counts as
        // non-operating.
        CNoOperatingDate dates;
        if (m_pData && m_pData->m_pNoOperatingDate)
            m_pData->m_pNoOperatingDate->Clone(dates);

        // Seconds and milliseconds are cut off, so 09:30:42.500 becomes 09:30:00.000, and
        // ExecuteTime must equal that exactly for the instance to be due.
        const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute(), 0, 0));
        // A copy is iterated because handlers reached through the calls and signals below can
        // change m_ExcuteKeys.
        const QList<int> keys = m_ExcuteKeys;
        for (int key : keys) {
            // Looked up afresh each time: a receiver of the signals below may
            // have rebuilt the expanded collection.
            CScheduleData* instance = f_FindInstance(key);
            // Only instances dated today and still Waiting qualify; setting any other state is
            // what keeps an instance from running twice, since its key stays in the list.
            if (!instance || !instance->AdminInfo || instance->StartDay.date() != minute.date())
                continue;
            if (instance->AdminInfo->ExcuteStatus != CScheduleExcuteAdminInfo::EXCUTE_STATE::Waiting
                || instance->ExecuteTime != minute.time())
                continue;

            // On a no-operating date the instance is finished with result N/A and is not executed.
            if (dates.IsNoOperatingDate(minute)) {
                instance->AdminInfo->ExcuteStatus = CScheduleExcuteAdminInfo::EXCUTE_STATE::Finished;
                RequestScheduleSetResult(key, CScheduleData::STATUS_TYPE::NA);
                // Looked up again because UpdateScheduleList, emitted by the set-result handler,
                // may have led to a rebuild of the collection.
                instance = f_FindInstance(key);
                if (!instance || !f_LogOn())
                    continue;
                QList<int> ids;
                if (m_pData && m_pData->m_pProjectorDatas)
                    ids = CScheduleTarget::f_GetTargetProjectors(*instance, *m_pData->m_pProjectorDatas);
                // With no target projectors, one line is still written with id -1, which
                // f_AddLogProc names by the instance's target name with attempt 1.
                if (ids.isEmpty())
                    ids.append(-1);
                for (int id : qAsConst(ids))
                    f_AddLogProc(id, instance, now, CScheduleData::STATUS_TYPE::NA, QLatin1String(""));
                continue;
            }

            instance->AdminInfo->InitAdminInfo();
            instance->AdminInfo->ExcuteStatus = CScheduleExcuteAdminInfo::EXCUTE_STATE::Executing;
            // -1 as the projector asks for execution on all targets of the instance; per-projector
            // retries come back later through RequestScheduleExcuteRetry.
            emit ScheduleExecution(key, -1);
        }
    });
}

// ---------------------------------------------------------------------------
// Schedule log

QString CSchedule::f_GetScheduleTaskString(CScheduleData& instance)
{
    // Function codes 1 to 10 map to fixed translated task names, code 11 to an input terminal
    // name, and anything else to an empty field.
    switch (instance.Function) {
    case 1:
        return tr("ScheduleEditComboItemPowerOn");
    case 2:
        return tr("ScheduleEditComboItemPowerOff");
    case 3:
        return tr("ScheduleEditComboItemPictureMuteON");
    case 4:
        return tr("ScheduleEditComboItemPictureMuteOFF");
    case 5:
        return tr("ScheduleEditComboItemSoundMuteON");
    case 6:
        return tr("ScheduleEditComboItemSoundMuteOFF");
    case 7:
        return tr("ScheduleEditComboItemOSDMuteON");
    case 8:
        return tr("ScheduleEditComboItemOSDMuteOFF");
    case 9:
        return tr("ScheduleEditComboItemAllMuteON");
    case 10:
        return tr("ScheduleEditComboItemAllMuteOFF");
    case 11:
        // The first list item whose code equals the instance's InputTerminal gives the name; with
        // no profile list or no match the field is empty.
        if (m_pData && m_pData->m_pProfileList && m_pData->m_pProfileList->m_MultiTermList) {
            const CSectionItemList& list = *m_pData->m_pProfileList->m_MultiTermList;
            for (int key : list.keys()) {
                const CSectionItem* item = list.value(key);
                if (item && item->code == instance.InputTerminal)
                    return item->name;
            }
        }
        return QLatin1String("");
    default:
        return QLatin1String("");
    }
}

QString CSchedule::f_GetScheduleStatusString(CScheduleData::STATUS_TYPE::Enum status)
{
    // Each result carries its own trailing separator, so an unset or unknown status still leaves
    // an empty field in the line.
    switch (status) {
    case CScheduleData::STATUS_TYPE::OK:
        return tr("ScheduleStatusOK") + QLatin1String(",   ");
    case CScheduleData::STATUS_TYPE::NG:
        return tr("ScheduleStatusNG") + QLatin1String(",   ");
    case CScheduleData::STATUS_TYPE::NA:
        return tr("ScheduleStatusNA") + QLatin1String(",   ");
    default:
        return QStringLiteral(",     ");
    }
}

void CSchedule::f_AddLogProc(int projectorId, CScheduleData* instance, QDateTime time,
                             CScheduleData::STATUS_TYPE::Enum status, QString text)
{
    RunTraced([&] {
        if (!f_LogOn() || !instance)
            return;
        // One file per day: the file name is SCHE followed by the time's date as yyyyMMdd and
        // .log, inside m_LogPath.
        const QString path = m_LogPath + QStringLiteral("/SCHE%1.log").arg(time.toString(QStringLiteral("yyyyMMdd")));

        // Each field on its own: a "%1" in a name or text stays as it is.
        QString name = instance->TargetName;
        QString attempt = QStringLiteral("1");
        // For an instance-wide line (negative id) the name is the instance's target and the
        // attempt is 1; for a projector the attempt is RetryCount plus one, so a RetryCount of 2
        // logs 3, and it is "---" when the projector has no execution detail.
        if (projectorId >= 0) {
            const CProjectorData* pj =
                m_pData && m_pData->m_pProjectorDatas ? m_pData->m_pProjectorDatas->value(projectorId, nullptr) : nullptr;
            // A projector deleted meanwhile is named by its id: the
            // instance's target would name others that took no part.
            name = pj ? pj->m_Address : QString::number(projectorId);
            const CScheduleExcuteAdminInfoSub* sub =
                instance->AdminInfo && instance->AdminInfo->DetailesData
                    ? instance->AdminInfo->DetailesData->value(projectorId, nullptr)
                    : nullptr;
            attempt = sub ? QString::number(sub->RetryCount + 1) : QStringLiteral("---");
        }

        QString line;
        line += time.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1String(", ");
        line += time.toString(QStringLiteral("HH:mm:ss")) + QLatin1String(", ");
        line += name + QLatin1String(", ");
        line += f_GetScheduleTaskString(*instance) + QLatin1String(", ");
        line += f_GetScheduleStatusString(status);
        line += attempt + QLatin1Char(',');
        line += text + QLatin1String(", ");
        line += QLatin1Char('\n');

        // Any nonzero return is taken as a write failure and passed on with the translated
        // message; the line is not written again.
        const int failure = m_LogAppender.Append(path, line, CODEPAGE_DEFAULT);
        if (failure != 0)
            emit ErrorOccurred(tr("FileWriteErrorMsg"), failure);
    });
}
