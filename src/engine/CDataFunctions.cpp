/*
 * Turns numbered commands into event records and carries each one out at once on this object's
 * thread. SetDataThreadEvent checks the numbers, moves a call from another thread onto this one,
 * and hands stubbed commands to the stub path. For any other command it asks the creator
 * registered for act and command for a record, runs the handler registered for the record's key,
 * then deletes the record. The constructor builds and wires the owned log writer, mail sender,
 * schedule and virtual clock, and fills the stub, handler and creator tables every request reads.
 */
#include "CDataFunctions.h"

#include "CDataFunctionsEvent.h"
#include "CLumivox5Arguments.h"
#include "CLumivox5Data.h"
#include "CSMTPSend.h"
#include "CSchedule.h"
#include "CTransportLog.h"
#include "CVirtualTime.h"
#include "ExceptionTrace.h"
#include "LogCategories.h"

#include <QDebug>
#include <QThread>

#include <exception>
#include <memory>
#include <new>

namespace {

typedef CDataFunctions::CreateFunction C;
typedef CDataFunctions::EventFunction H;

// A parameter list holds the values a record needs only when it has at least
// that many; otherwise the record keeps its initial values.
bool hasParameters(const QList<CVariantParameter>* params, int count)
{
    // A null list never passes, not even for a count of 0.
    return params != nullptr && params->size() >= count;
}

using Params = QList<CVariantParameter>;

// The extra fields the creators share.
void NoFields(CEventBase&, const Params&)
{
}

void FillValue(CDataFunctionsEventValue& r, const Params& p)
{
    // Reached only after hasParameters has checked the count, so at(0) is in range.
    r.m_nValue = p.at(0).ToInt();
}

void FillAdjustment(CDataFunctionsEventSetAdjustment& r, const Params& p)
{
    // The first and second parameters, in that order.
    r.m_nFirstValue = p.at(0).ToInt();
    r.m_nSecondValue = p.at(1).ToInt();
}

} // namespace

// ---- construction ---------------------------------------------------------------

CDataFunctions::CDataFunctions(CLumivox5Data* data)
    : CLumivox5Thread(nullptr),
      m_pLumivox5Data(data),
      m_pSMTPSend(nullptr),
      m_pTransportLog(nullptr),
      m_StubTable(STUB_TABLE_SIZE),
      m_pSchedule(nullptr),
      m_pVirtualTime(nullptr)
{
    // Registered by name, so values of this enum can be carried by queued connections.
    qRegisterMetaType<CMailSettings::SMTP_RESULT::Enum>("CMailSettings::SMTP_RESULT::Enum");

    // Each allocation failure is logged and rethrown, so construction fails rather than leaving
    // the hub without its log writer, mail sender or schedule.
    try {
        m_pTransportLog = new CTransportLog(nullptr);
    } catch (const std::bad_alloc&) {
        qCDebug(lcEngine, "Memory alloc failed : CTransportLog");
        throw;
    }
    try {
        m_pSMTPSend = new CSMTPSend(nullptr);
    } catch (const std::bad_alloc&) {
        qCDebug(lcEngine, "Memory alloc failed : CSMTPSend");
        throw;
    }
    try {
        m_pSchedule = new CSchedule(nullptr);
    } catch (const std::bad_alloc&) {
        qCDebug(lcEngine, "Memory alloc failed : CSchedule");
        throw;
    }
    // The schedule reads the same shared data the hub was given.
    m_pSchedule->m_pData = data;
    // Queued, so a schedule execution is handled later through this object's event loop rather
    // than inside the schedule's emit.
    connect(m_pSchedule, &CSchedule::ScheduleExecution, this, &CDataFunctions::ScheduleExecute,
            Qt::QueuedConnection);

    m_pVirtualTime = new CVirtualTime(nullptr);
    // The clock's date and minute ticks drive the schedule directly, not through the hub.
    connect(m_pVirtualTime, &CVirtualTime::f_OnUpdateDate, m_pSchedule, &CSchedule::PostUpdateDate);
    connect(m_pVirtualTime, &CVirtualTime::f_OnUpdateMinute, m_pSchedule, &CSchedule::PostUpdateTime);
    // Virtual time is allowed only as the arguments say; with no data or no arguments the clock
    // keeps its own setting.
    if (data && data->m_pArguments)
        m_pVirtualTime->m_VirtualTimeAllowed = data->m_pArguments->m_VirtualTime;
    // Both ticks are connected before the clock is started.
    m_pVirtualTime->Start();

    // The stub table is cleared before any request can read it. The handler table is built before
    // f_CreateEventList registers it; f_CreateEventList would otherwise build it itself.
    f_InitStubMode();
    f_CreateEventFunctionsList();
    f_CreateEventCreateFunctionList();
    f_CreateEventList();

    // Errors from both the log writer and the schedule end in ErrorNotificationProc, and mail
    // completion goes to f_OnCompletedMail.
    connect(m_pTransportLog, &CTransportLog::ErrorOccurred, this, &CDataFunctions::ErrorNotificationProc);
    connect(m_pSchedule, &CSchedule::ErrorOccurred, this, &CDataFunctions::ErrorNotificationProc);
    connect(m_pSMTPSend, &CSMTPSend::CompletedMailSignal, this, &CDataFunctions::f_OnCompletedMail);
}

CDataFunctions::~CDataFunctions()
{
    // All signals of the clock, the log writer, the schedule and this object are cut before
    // anything is deleted, so none reaches a slot while members are being freed.
    if (m_pVirtualTime)
        m_pVirtualTime->disconnect();
    if (m_pTransportLog)
        m_pTransportLog->disconnect();
    if (m_pSchedule)
        m_pSchedule->disconnect();
    disconnect();

    // The clock goes first, so it can no longer drive the schedule once the schedule is gone.
    delete m_pVirtualTime;
    m_pVirtualTime = nullptr;
    delete m_pSMTPSend;
    m_pSMTPSend = nullptr;
    delete m_pSchedule;
    m_pSchedule = nullptr;
    delete m_pTransportLog;
    m_pTransportLog = nullptr;

    if (isRunning())
        SafeAbort();
}

// ---- tables ---------------------------------------------------------------------

int CDataFunctions::f_AddEventCreateFunctionList(int act, int cmd, CreateFunction creator)
{
    // Returns 5 for an act outside 0 to 2, 8 when the act already has a creator for cmd (the first
    // one stays), and 0 once stored.
    if (act < 0 || act > 2)
        return 5;
    // Each act has its own map, indexed by act, so one command number may have a creator under
    // each act.
    if (m_CreateFunctions[act].contains(cmd))
        return 8;
    m_CreateFunctions[act].insert(cmd, creator);
    return 0;
}

void CDataFunctions::f_CreateEventCreateFunctionList()
{
    // Cleared first, so a second call rebuilds the maps instead of finding every row a duplicate.
    for (auto& map : m_CreateFunctions)
        map.clear();

    // A command number is unique only within its act: 10, 23 to 27 and 42 each have one creator
    // under act 1 and another under act 2.
    const struct {
        int act;
        int cmd;
        C creator;
    } table[] = {
        {0, 129, &CDataFunctions::f_CreateEventStop},
        {0, 133, &CDataFunctions::f_CreateEventUpdateAllConnections},
        {0, 137, &CDataFunctions::f_CreateEventAddLog},
        {0, 138, &CDataFunctions::f_CreateEventChangeLogPath},
        {0, 139, &CDataFunctions::f_CreateEventLogEnable},
        {0, 141, &CDataFunctions::f_CreateEventSMTPSend},
        {0, 142, &CDataFunctions::f_CreateEventCommandCompleted},
        {0, 143, &CDataFunctions::f_CreateEventCommandErrorEnd},
        {0, 144, &CDataFunctions::f_CreateEventScheduleStart},
        {0, 145, &CDataFunctions::f_CreateEventScheduleStop},
        {0, 146, &CDataFunctions::f_CreateEventScheduleChangeLogPath},
        {0, 147, &CDataFunctions::f_CreateEventScheduleLogEnable},
        {0, 148, &CDataFunctions::f_CreateEventScheduleExecute},
        {0, 149, &CDataFunctions::f_CreateEventCommandCompletedSchedule},
        {0, 150, &CDataFunctions::f_CreateEventCommandErrorEndSchedule},
        {1, 1, &CDataFunctions::f_CreateEventAutoAllUpdate},
        {1, 9, &CDataFunctions::f_CreateEventGetAllGain},
        {1, 10, &CDataFunctions::f_CreateEventGetGain},
        {1, 23, &CDataFunctions::f_CreateEventGetContrast},
        {1, 24, &CDataFunctions::f_CreateEventGetBrightness},
        {1, 25, &CDataFunctions::f_CreateEventGetSharpness},
        {1, 26, &CDataFunctions::f_CreateEventGetColor},
        {1, 27, &CDataFunctions::f_CreateEventGetHue},
        {1, 42, &CDataFunctions::f_CreateEventGetVolume},
        {2, 2, &CDataFunctions::f_CreateEventSetPower},
        {2, 3, &CDataFunctions::f_CreateEventSetInputTerminal},
        {2, 4, &CDataFunctions::f_CreateEventSetSoundMute},
        {2, 5, &CDataFunctions::f_CreateEventSetPictureMute},
        {2, 6, &CDataFunctions::f_CreateEventSetOSDMute},
        {2, 7, &CDataFunctions::f_CreateEventSetFreeze},
        {2, 10, &CDataFunctions::f_CreateEventSetGain},
        {2, 23, &CDataFunctions::f_CreateEventSetContrast},
        {2, 24, &CDataFunctions::f_CreateEventSetBrightness},
        {2, 25, &CDataFunctions::f_CreateEventSetSharpness},
        {2, 26, &CDataFunctions::f_CreateEventSetColor},
        {2, 27, &CDataFunctions::f_CreateEventSetHue},
        {2, 42, &CDataFunctions::f_CreateEventSetVolume},
        {2, 93, &CDataFunctions::f_CreateEventSetProjectorName},
    };
    // The return codes are not checked here. No act repeats a command in this table, so every row
    // is stored.
    for (const auto& entry : table)
        f_AddEventCreateFunctionList(entry.act, entry.cmd, entry.creator);
}

void CDataFunctions::f_CreateEventFunctionsList()
{
    // Maps a record's event key, not a command number, to its handler; SetDataThreadEvent looks it
    // up only once the record exists.
    m_EventFunctions.clear();
    // Keys 10 and 17 have records but no handler.
    const struct {
        int key;
        H handler;
    } table[] = {
        {CDataFunctionsEvent::KEY_UPDATE_ALL_CONNECTIONS, &CDataFunctions::UpdateAllConnectionsProc},
        {CDataFunctionsEvent::KEY_SET_POWER, &CDataFunctions::SetPowerProc},
        {CDataFunctionsEvent::KEY_SET_INPUT_TERMINAL, &CDataFunctions::SetInputTerminalProc},
        {CDataFunctionsEvent::KEY_SET_PICTURE_MUTE, &CDataFunctions::SetPictureMuteProc},
        {CDataFunctionsEvent::KEY_SET_SOUND_MUTE, &CDataFunctions::SetSoundMuteProc},
        {CDataFunctionsEvent::KEY_SET_OSD_MUTE, &CDataFunctions::SetOSDMuteProc},
        {CDataFunctionsEvent::KEY_SET_FREEZE, &CDataFunctions::SetFreezeProc},
        {CDataFunctionsEvent::KEY_AUTO_ALL_UPDATE, &CDataFunctions::AutoAllUpdateProc},
        {CDataFunctionsEvent::KEY_GET_ALL_GAIN, &CDataFunctions::GetAllGainProc},
        {CDataFunctionsEvent::KEY_GET_BRIGHTNESS, &CDataFunctions::GetBrightnessProc},
        {CDataFunctionsEvent::KEY_GET_CONTRAST, &CDataFunctions::GetContrastProc},
        {CDataFunctionsEvent::KEY_GET_SHARPNESS, &CDataFunctions::GetSharpnessProc},
        {CDataFunctionsEvent::KEY_GET_HUE, &CDataFunctions::GetHueProc},
        {CDataFunctionsEvent::KEY_GET_COLOR, &CDataFunctions::GetColorProc},
        {CDataFunctionsEvent::KEY_GET_VOLUME, &CDataFunctions::GetVolumeProc},
        {CDataFunctionsEvent::KEY_SET_BRIGHTNESS, &CDataFunctions::SetBrightnessProc},
        {CDataFunctionsEvent::KEY_SET_CONTRAST, &CDataFunctions::SetContrastProc},
        {CDataFunctionsEvent::KEY_SET_SHARPNESS, &CDataFunctions::SetSharpnessProc},
        {CDataFunctionsEvent::KEY_SET_HUE, &CDataFunctions::SetHueProc},
        {CDataFunctionsEvent::KEY_SET_COLOR, &CDataFunctions::SetColorProc},
        {CDataFunctionsEvent::KEY_SET_VOLUME, &CDataFunctions::SetVolumeProc},
        {CDataFunctionsEvent::KEY_SET_PROJECTOR_NAME, &CDataFunctions::SetProjectorNameProc},
        {CDataFunctionsEvent::KEY_STOP, &CDataFunctions::StopProc},
        {CDataFunctionsEvent::KEY_SMTP_SEND, &CDataFunctions::SMTPSendProc},
        {CDataFunctionsEvent::KEY_ADD_LOG, &CDataFunctions::AddLogProc},
        {CDataFunctionsEvent::KEY_CHANGE_LOG_PATH, &CDataFunctions::ChangeLogPathProc},
        {CDataFunctionsEvent::KEY_LOG_ENABLE, &CDataFunctions::LogEnableProc},
        {CDataFunctionsEvent::KEY_COMMAND_COMPLETED, &CDataFunctions::CommandCompletedProc},
        {CDataFunctionsEvent::KEY_COMMAND_ERROR_END, &CDataFunctions::CommandErrorEndProc},
        {CDataFunctionsEvent::KEY_COMMAND_NACK_RECEIVED, &CDataFunctions::CommandNackReceivedProc},
        {CDataFunctionsEvent::KEY_COMMAND_CANCELED, &CDataFunctions::CommandCanceledProc},
        {CDataFunctionsEvent::KEY_COMMAND_COMPLETED_SCHEDULE, &CDataFunctions::CommandCompletedProcSchedule},
        {CDataFunctionsEvent::KEY_COMMAND_ERROR_END_SCHEDULE, &CDataFunctions::CommandErrorEndProcSchedule},
        {CDataFunctionsEvent::KEY_SCHEDULE_START, &CDataFunctions::ScheduleStartProc},
        {CDataFunctionsEvent::KEY_SCHEDULE_STOP, &CDataFunctions::ScheduleStopProc},
        {CDataFunctionsEvent::KEY_SCHEDULE_LOG_ENABLE, &CDataFunctions::ScheduleLogEnableProc},
        {CDataFunctionsEvent::KEY_SCHEDULE_CHANGE_LOG_PATH, &CDataFunctions::ScheduleChangeLogPathProc},
        {CDataFunctionsEvent::KEY_SCHEDULE_EXECUTE, &CDataFunctions::ScheduleExecuteProc},
    };
    // insert replaces an earlier value, so a key listed twice would keep only its last handler.
    for (const auto& entry : table)
        m_EventFunctions.insert(entry.key, entry.handler);
}

void CDataFunctions::f_CreateEventList()
{
    // Builds the handler table if it is empty, then registers every handler with the event base
    // under the same key.
    if (m_EventFunctions.isEmpty())
        f_CreateEventFunctionsList();
    for (auto it = m_EventFunctions.cbegin(); it != m_EventFunctions.cend(); ++it)
        f_AddEvent(it.key(), static_cast<CEventThread::EventFunction>(it.value()));
}

// ---- the request ----------------------------------------------------------------

int CDataFunctions::SetDataThreadEvent(int cmd, QList<CVariantParameter>* params, int from, int act,
                                       QList<int>* targets, bool cache, bool log)
{
    // Unsigned, so that a negative value counts as too large.
    if (static_cast<unsigned int>(cmd) > COMMAND_ID_MAX)
        return 4;
    // Checked in this order, so a call with both cmd and from out of range returns 4. A from of -1
    // becomes a very large unsigned value and fails here with 3.
    if (static_cast<unsigned int>(from) > FROM_MAX)
        return 3;
    if (static_cast<unsigned int>(act) > ACT_MAX)
        return 5;

    // The handlers read the hub's records, groups and schedules, which only
    // this object's thread changes: a request from any other thread (the
    // runner's, say) is carried out there, with copies of what it was given.
    if (QThread::currentThread() != thread()) {
        // Whether each list was null is kept, so the later call passes null where the caller did
        // rather than an empty list.
        const bool hasParams = params != nullptr;
        const bool hasTargets = targets != nullptr;
        // Copies of their own, not shared with the caller's: a value's
        // readers fill in its other forms as they go.
        QList<CVariantParameter> paramsCopy;
        // Copied value by value into a list of its own, not assigned from the caller's.
        if (hasParams) {
            paramsCopy.reserve(params->size());
            for (const CVariantParameter& value : qAsConst(*params))
                paramsCopy.append(value);
        }
        QList<int> targetsCopy = hasTargets ? *targets : QList<int>();
        // The caller may change or free what a parameter points at as soon
        // as this returns, so the request carried out later must own all it
        // reads: it takes a copy of the mail request's settings. Any other
        // pointer (Update All's lists and its result map, which the caller
        // reads back) names what it cannot copy, and the request is refused.
        bool hasMailSettings = false;
        CMailSettings mailSettings;
        // Each non-null pointer parameter makes the call return 10 with nothing queued, except the
        // first parameter of a mail request, whose settings are copied by value. A mail request
        // with a pointer in any other parameter is refused too.
        for (int i = 0; i < paramsCopy.size(); ++i) {
            const void* pointer = paramsCopy.at(i).ToPointer();
            if (!pointer)
                continue;
            if (cmd == COMMAND_SEND_MAIL && i == 0) {
                mailSettings = *static_cast<const CMailSettings*>(pointer);
                hasMailSettings = true;
                continue;
            }
            qCWarning(lcEngine, "Request %d from another thread refused: parameter %d points at the caller's data",
                      cmd, i);
            return 10;
        }
        // Queued onto this object's thread. The caller gets 0 at once, and whatever the later call
        // returns, such as 6 for a missing creator, reaches no one.
        QMetaObject::invokeMethod(
            this,
            [=]() mutable {
                if (hasMailSettings)
                    paramsCopy[0].FromPointer(&mailSettings);
                // Now on the right thread, the call goes through the same checks and then the rest
                // of the path below.
                SetDataThreadEvent(cmd, hasParams ? &paramsCopy : nullptr, from, act,
                                   hasTargets ? &targetsCopy : nullptr, cache, log);
            },
            Qt::QueuedConnection);
        return 0;
    }

    // A stub set for offline mode must not outlive it: once offline mode is
    // left, commands reach the projectors again.
    const bool offline = f_IsOfflineMode();
    // Leaving offline mode clears every stub, and entering or staying in it keeps them. The flag
    // is updated on every call, stubbed or not.
    if (m_bOfflineAtLastRequest && !offline)
        f_InitStubMode();
    m_bOfflineAtLastRequest = offline;

    // A stubbed command goes to f_StubSetDataThreadEvent and reports 0 without any record.
    if (IsStub(cmd)) {
        f_StubSetDataThreadEvent(cmd, params, from, act, targets, cache, log);
        return 0;
    }

    int result = 0;
    // result is 5, 6 or 9 when no record is made, and 0 otherwise.
    CEventBase* record = f_CreateEventData(cmd, params, from, act, targets, cache, log, &result);
    if (!record)
        return result;

    // The handler is chosen by the record's event key, not by cmd. A record whose key has no
    // handler is deleted and gives 6.
    const EventFunction handler = m_EventFunctions.value(record->GetEventKey(), nullptr);
    if (!handler) {
        delete record;
        return 6;
    }
    // The record is deleted as soon as the handler returns, so a handler must not keep it.
    RunTraced([&] { (this->*handler)(record); });
    delete record;
    return result;
}

CEventBase* CDataFunctions::f_CreateEventData(int cmd, QList<CVariantParameter>* params, int from, int act,
                                              QList<int>* targets, bool cache, bool log, int* result)
{
    int code = 0;
    CEventBase* record = nullptr;
    // The same act range as f_AddEventCreateFunctionList. A valid act with no creator for cmd
    // gives 6.
    if (act < 0 || act > 2) {
        code = 5;
    } else {
        // Looked up in the act's own map, so command 10 under act 1 and act 2 reach different
        // creators.
        const CreateFunction creator = m_CreateFunctions[act].value(cmd, nullptr);
        if (!creator) {
            code = 6;
        } else {
            // A creator always gives a record unless an exception stopped it.
            record = RunTraced(static_cast<CEventBase*>(nullptr),
                               [&] { return (this->*creator)(cmd, act, params, from, targets, cache, log); });
            if (!record)
                code = 9;
        }
    }
    // result may be null. The record, if any, belongs to the caller.
    if (result)
        *result = code;
    return record;
}

void CDataFunctions::f_AddEnqueueEventLog(QString name, QList<int>* /*targets*/, int /*from*/, bool /*cache*/)
{
    // Only a debug trace of the name, converted to Latin-1; the other arguments are not used.
    qCDebug(lcEngine, "f_AddEnqueueEventLog : Event:%s", name.toLatin1().constData());
}

void CDataFunctions::f_AddEventLog(QDateTime& /*time*/, int /*a*/, int /*b*/, QString& /*text*/,
                                   QList<QString>& /*list*/)
{
}

int CDataFunctions::ConnectTargetSignals()
{
    return 0;
}

// ---- stub table -----------------------------------------------------------------

void CDataFunctions::f_InitStubMode()
{
    // Runs over COMMAND_ID_MAX + 1 entries, so the table sized STUB_TABLE_SIZE must hold at least
    // that many. Only the on flags and values reset; texts keep whatever was set.
    for (int i = 0; i <= COMMAND_ID_MAX; ++i) {
        m_StubTable[i].on = false;
        m_StubTable[i].value = 0;
    }
}

bool CDataFunctions::IsStub(int cmd) const
{
    // Commands outside 0..COMMAND_ID_MAX, negatives included through the unsigned cast, are never
    // stubbed.
    if (static_cast<unsigned int>(cmd) > COMMAND_ID_MAX)
        return false;
    return m_StubTable[cmd].on;
}

void CDataFunctions::OnStub(int cmd, QString& text, int value)
{
    // A command outside the range is ignored, with no result.
    if (static_cast<unsigned int>(cmd) > COMMAND_ID_MAX)
        return;
    // Setting a stub again replaces its text and value, and it stays on until f_InitStubMode
    // clears it.
    m_StubTable[cmd].text = text;
    m_StubTable[cmd].value = value;
    m_StubTable[cmd].on = true;
}

// ---- creators -------------------------------------------------------------------

void CDataFunctions::f_SetCommonFields(CEventBase* event, int cmd, int act, int from, QList<int>* targets,
                                       bool cache)
{
    auto* record = static_cast<CDataFunctionsEvent*>(event);
    // A null target list leaves the record's list as constructed.
    if (targets)
        record->m_Targets = *targets;
    record->m_nCommandID = cmd;
    record->m_nAct = act;
    record->m_bCache = cache;
    record->m_nFrom = from;
}

// What every creator shares: a new record of its kind with the tuple's
// fields, its own fields from `fill` when the list holds `minimum`
// parameters, and the trace line when asked for.
template <class Record, typename Fill>
CEventBase* CDataFunctions::f_NewRecord(int cmd, int act, QList<CVariantParameter>* params, int from,
                                        QList<int>* targets, bool cache, bool log, int minimum,
                                        const char* traceName, Fill fill)
{
    // Held by unique_ptr until returned, so an exception from fill or from the trace frees the
    // record.
    std::unique_ptr<Record> record(new Record());
    f_SetCommonFields(record.get(), cmd, act, from, targets, cache);
    // A short list skips fill entirely: a brightness set with one parameter keeps both values at
    // their initial state rather than taking the first.
    if (hasParameters(params, minimum))
        fill(*record, *params);
    if (log)
        f_AddEnqueueEventLog(QString::fromLatin1(traceName), targets, from, cache);
    // Ownership passes to the caller.
    return record.release();
}

CEventBase* CDataFunctions::f_CreateEventUpdateAllConnections(int cmd, int act, QList<CVariantParameter>* params,
                                                              int from, QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventUpdateAllConnections>(
        cmd, act, params, from, targets, cache, log, 4, "UpdateAllConnections",
        [](CDataFunctionsEventUpdateAllConnections& r, const Params& p) {
            // The add list and the result map keep the caller's pointers, so the caller must keep
            // them alive until the handler has run; the modify and delete lists are copied into
            // new lists the record holds. A null pointer leaves its field as constructed.
            r.m_lstAdd = static_cast<QMap<int, CProjectorData*>*>(p.at(0).ToPointer());
            if (const auto* modify = static_cast<const QList<bool>*>(p.at(1).ToPointer()))
                r.m_lstModifyOnly = new QList<bool>(*modify);
            if (const auto* remove = static_cast<const QList<int>*>(p.at(2).ToPointer()))
                r.m_lstDelete = new QList<int>(*remove);
            r.m_Result = static_cast<QMap<int, CProjectorData*>*>(p.at(3).ToPointer());
        });
}

CEventBase* CDataFunctions::f_CreateEventSetPower(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                  QList<int>* targets, bool cache, bool log)
{
    // One value parameter; with an empty or null list the record keeps its initial value.
    return f_NewRecord<CDataFunctionsEventSetPower>(cmd, act, params, from, targets, cache, log, 1, "(SET)Power",
                                                    FillValue);
}

CEventBase* CDataFunctions::f_CreateEventSetInputTerminal(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                          QList<int>* targets, bool cache, bool log)
{
    // The terminal number is the single value, read as an int.
    return f_NewRecord<CDataFunctionsEventSetInputTerminal>(cmd, act, params, from, targets, cache, log, 1,
                                                            "(SET)InputTerminal", FillValue);
}

CEventBase* CDataFunctions::f_CreateEventSetPictureMute(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                        QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetPictureMute>(cmd, act, params, from, targets, cache, log, 1,
                                                          "(SET)PictureMute", FillValue);
}

CEventBase* CDataFunctions::f_CreateEventSetSoundMute(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                      QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetSoundMute>(cmd, act, params, from, targets, cache, log, 1,
                                                        "(SET)SoundMute", FillValue);
}

CEventBase* CDataFunctions::f_CreateEventSetOSDMute(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                    QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetOSDMute>(cmd, act, params, from, targets, cache, log, 1, "(SET)OSDMute",
                                                      FillValue);
}

CEventBase* CDataFunctions::f_CreateEventSetFreeze(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                   QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetFreeze>(cmd, act, params, from, targets, cache, log, 1, "(SET)Freeze",
                                                     FillValue);
}

CEventBase* CDataFunctions::f_CreateEventAutoAllUpdate(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                       QList<int>* targets, bool cache, bool log)
{
    // Reads no parameters: NoFields ignores the list whatever it holds.
    return f_NewRecord<CDataFunctionsEventAutoAllUpdate>(cmd, act, params, from, targets, cache, log, 0,
                                                         "(GET)Auto All Update", NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetAllGain(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                    QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventGetAllGain>(cmd, act, params, from, targets, cache, log, 0, "(GET)AllGain",
                                                      NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetGain(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                 QList<int>* targets, bool cache, bool log)
{
    // Kind, then sub-index, from the first two parameters; with fewer than two, neither is read.
    return f_NewRecord<CDataFunctionsEventGetGain>(cmd, act, params, from, targets, cache, log, 2, "(GET)AllGain",
                                                   [](CDataFunctionsEventGetGain& r, const Params& p) {
                                                       r.m_nKind = p.at(0).ToInt();
                                                       r.m_nSub = p.at(1).ToInt();
                                                   });
}

CEventBase* CDataFunctions::f_CreateEventGetBrightness(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                       QList<int>* targets, bool cache, bool log)
{
    // Like the other getters here, it carries only the shared fields.
    return f_NewRecord<CDataFunctionsEventGetBrightness>(cmd, act, params, from, targets, cache, log, 0,
                                                         "(GET)Brightness", NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetContrast(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                     QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventGetContrast>(cmd, act, params, from, targets, cache, log, 0, "(GET)Contrast",
                                                       NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetSharpness(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                      QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventGetSharpness>(cmd, act, params, from, targets, cache, log, 0,
                                                        "()GetSharpness", NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetHue(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventGetHue>(cmd, act, params, from, targets, cache, log, 0, "(GET)Hue", NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetColor(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                  QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventGetColor>(cmd, act, params, from, targets, cache, log, 0, "(GET)Color",
                                                    NoFields);
}

CEventBase* CDataFunctions::f_CreateEventGetVolume(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                   QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventGetVolume>(cmd, act, params, from, targets, cache, log, 0, "(GET)Volume",
                                                     NoFields);
}

CEventBase* CDataFunctions::f_CreateEventSetGain(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                 QList<int>* targets, bool cache, bool log)
{
    // Needs all four parameters; the fourth is read as a short and the first three as ints.
    return f_NewRecord<CDataFunctionsEventSetGain>(cmd, act, params, from, targets, cache, log, 4, "(SET)Gain",
                                                   [](CDataFunctionsEventSetGain& r, const Params& p) {
                                                       r.m_nValue1 = p.at(0).ToInt();
                                                       r.m_nValue2 = p.at(1).ToInt();
                                                       r.m_nValue3 = p.at(2).ToInt();
                                                       r.m_nValue4 = p.at(3).ToShort();
                                                   });
}

CEventBase* CDataFunctions::f_CreateEventSetBrightness(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                       QList<int>* targets, bool cache, bool log)
{
    // Brightness, like the other five adjustment setters, takes the first two parameters through
    // FillAdjustment, and any further ones are ignored.
    return f_NewRecord<CDataFunctionsEventSetBrightness>(cmd, act, params, from, targets, cache, log, 2,
                                                         "(SET)Brightness", FillAdjustment);
}

CEventBase* CDataFunctions::f_CreateEventSetContrast(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                     QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetContrast>(cmd, act, params, from, targets, cache, log, 2, "(SET)Contrast",
                                                       FillAdjustment);
}

CEventBase* CDataFunctions::f_CreateEventSetSharpness(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                      QList<int>* targets, bool cache, bool log)
{
    // Same form as brightness: two values, both needed.
    return f_NewRecord<CDataFunctionsEventSetSharpness>(cmd, act, params, from, targets, cache, log, 2,
                                                        "(SET)Sharpness", FillAdjustment);
}

CEventBase* CDataFunctions::f_CreateEventSetHue(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetHue>(cmd, act, params, from, targets, cache, log, 2, "(SET)Hue",
                                                  FillAdjustment);
}

CEventBase* CDataFunctions::f_CreateEventSetColor(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                  QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetColor>(cmd, act, params, from, targets, cache, log, 2, "(SET)Color",
                                                    FillAdjustment);
}

CEventBase* CDataFunctions::f_CreateEventSetVolume(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                   QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventSetVolume>(cmd, act, params, from, targets, cache, log, 2, "(SET)Volume",
                                                     FillAdjustment);
}

CEventBase* CDataFunctions::f_CreateEventSetProjectorName(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                          QList<int>* targets, bool cache, bool log)
{
    // Only the first parameter's text is kept.
    return f_NewRecord<CDataFunctionsEventSetProjectorName>(
        cmd, act, params, from, targets, cache, log, 1, "(SET)ProjectorName",
        [](CDataFunctionsEventSetProjectorName& r, const Params& p) {
            r.m_Name = p.at(0).ToString();
        });
}

CEventBase* CDataFunctions::f_CreateEventStop(int cmd, int act, QList<CVariantParameter>* params, int from,
                                              QList<int>* targets, bool cache, bool log)
{
    // Stop carries only the shared fields.
    return f_NewRecord<CDataFunctionsEventStop>(cmd, act, params, from, targets, cache, log, 0, "Stop", NoFields);
}

CEventBase* CDataFunctions::f_CreateEventSMTPSend(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                  QList<int>* targets, bool cache, bool log)
{
    // Needs all four parameters (settings, subject, body, test flag), or none is read.
    return f_NewRecord<CDataFunctionsEventSMTPSend>(cmd, act, params, from, targets, cache, log, 4, "SMTPSend",
                                                    [](CDataFunctionsEventSMTPSend& r, const Params& p) {
                                                        // A null pointer leaves the default settings rather than
                                                        // reading through it.
                                                        if (const auto* settings =
                                                                static_cast<const CMailSettings*>(p.at(0).ToPointer()))
                                                            r.m_MailSettings = *settings;
                                                        // Subject, body and test flag are read by value from
                                                        // parameters 1 to 3.
                                                        r.m_Subject = p.at(1).ToString();
                                                        r.m_Body = p.at(2).ToString();
                                                        r.m_bTestMail = p.at(3).ToBool();
                                                    });
}

CEventBase* CDataFunctions::f_CreateEventAddLog(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventAddLog>(
        cmd, act, params, from, targets, cache, log, 5, "(ADD)Log", [](CDataFunctionsEventAddLog& r, const Params& p) {
            // The data is copied into a local first, and the logged size comes from the fifth
            // parameter rather than the data's length, so the two can differ.
            QByteArray data = p.at(3).ToByteArray();
            r.m_LogParameter.SetStandardParameters(p.at(0).ToDateTime(), p.at(1).ToInt(), p.at(2).ToString(), data,
                                                   p.at(4).ToInt());
        });
}

CEventBase* CDataFunctions::f_CreateEventChangeLogPath(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                       QList<int>* targets, bool cache, bool log)
{
    // The path is stored as given, with no check here.
    return f_NewRecord<CDataFunctionsEventChangeLogPath>(cmd, act, params, from, targets, cache, log, 1,
                                                         "(Change)LogPath",
                                                         [](CDataFunctionsEventChangeLogPath& r, const Params& p) {
                                                             r.m_Path = p.at(0).ToString();
                                                         });
}

CEventBase* CDataFunctions::f_CreateEventLogEnable(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                   QList<int>* targets, bool cache, bool log)
{
    return f_NewRecord<CDataFunctionsEventLogEnable>(cmd, act, params, from, targets, cache, log, 1, "LogEnable",
                                                     [](CDataFunctionsEventLogEnable& r, const Params& p) {
                                                         // A single flag; with no parameter it keeps its
                                                         // initial value.
                                                         r.m_bEnabled = p.at(0).ToBool();
                                                     });
}

CEventBase* CDataFunctions::f_CreateEventCommandCompleted(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                          QList<int>* targets, bool cache, bool log)
{
    // Only the target number is read.
    return f_NewRecord<CDataFunctionsEventCommandCompleted>(
        cmd, act, params, from, targets, cache, log, 1, "CommandCompleted",
        [](CDataFunctionsEventCommandCompleted& r, const Params& p) {
            r.m_nTarget = p.at(0).ToInt();
        });
}

CEventBase* CDataFunctions::f_CreateEventCommandErrorEnd(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                         QList<int>* targets, bool cache, bool log)
{
    // Target, then error code; both are needed.
    return f_NewRecord<CDataFunctionsEventCommandErrorEnd>(cmd, act, params, from, targets, cache, log, 2,
                                                           "CommandErrorEnd",
                                                           [](CDataFunctionsEventCommandErrorEnd& r, const Params& p) {
                                                               r.m_nTarget = p.at(0).ToInt();
                                                               r.m_nErrorCode = p.at(1).ToInt();
                                                           });
}

CEventBase* CDataFunctions::f_CreateEventCommandCompletedSchedule(int cmd, int act, QList<CVariantParameter>* params,
                                                                  int from, QList<int>* targets, bool cache, bool log)
{
    // Target, command and schedule event ID, all three needed.
    return f_NewRecord<CDataFunctionsEventCommandCompletedSchedule>(
        cmd, act, params, from, targets, cache, log, 3, "CommandCompletedSchedule",
        [](CDataFunctionsEventCommandCompletedSchedule& r, const Params& p) {
            r.m_nTarget = p.at(0).ToInt();
            r.m_nCommand = p.at(1).ToInt();
            r.m_nScheduleEventID = p.at(2).ToInt();
        });
}

CEventBase* CDataFunctions::f_CreateEventCommandErrorEndSchedule(int cmd, int act, QList<CVariantParameter>* params,
                                                                 int from, QList<int>* targets, bool cache, bool log)
{
    // Four values, in the order target, command, schedule event ID, error code; with three or
    // fewer, none is read.
    return f_NewRecord<CDataFunctionsEventCommandErrorEndSchedule>(
        cmd, act, params, from, targets, cache, log, 4, "CommandErrorEndSchedule",
        [](CDataFunctionsEventCommandErrorEndSchedule& r, const Params& p) {
            r.m_nTarget = p.at(0).ToInt();
            r.m_nCommand = p.at(1).ToInt();
            r.m_nScheduleEventID = p.at(2).ToInt();
            r.m_nErrorCode = p.at(3).ToInt();
        });
}

CEventBase* CDataFunctions::f_CreateEventScheduleStart(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                       QList<int>* targets, bool cache, bool log)
{
    // The start time is the first parameter, read as a date-time.
    return f_NewRecord<CDataFunctionsEventScheduleStart>(cmd, act, params, from, targets, cache, log, 1,
                                                         "ScheduleStart",
                                                         [](CDataFunctionsEventScheduleStart& r, const Params& p) {
                                                             r.m_StartTime = p.at(0).ToDateTime();
                                                         });
}

CEventBase* CDataFunctions::f_CreateEventScheduleStop(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                      QList<int>* targets, bool cache, bool log)
{
    // No parameters are read.
    return f_NewRecord<CDataFunctionsEventScheduleStop>(cmd, act, params, from, targets, cache, log, 0, "ScheduleStop",
                                                        NoFields);
}

CEventBase* CDataFunctions::f_CreateEventScheduleLogEnable(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                           QList<int>* targets, bool cache, bool log)
{
    // A single flag, as for the communication log's enable.
    return f_NewRecord<CDataFunctionsEventScheduleLogEnable>(
        cmd, act, params, from, targets, cache, log, 1, "ScheduleLogEnable",
        [](CDataFunctionsEventScheduleLogEnable& r, const Params& p) {
            r.m_bEnabled = p.at(0).ToBool();
        });
}

CEventBase* CDataFunctions::f_CreateEventScheduleChangeLogPath(int cmd, int act, QList<CVariantParameter>* params,
                                                               int from, QList<int>* targets, bool cache, bool log)
{
    // The schedule log's path, stored as given.
    return f_NewRecord<CDataFunctionsEventScheduleChangeLogPath>(
        cmd, act, params, from, targets, cache, log, 1, "ScheduleChangeLogPath",
        [](CDataFunctionsEventScheduleChangeLogPath& r, const Params& p) {
            r.m_Path = p.at(0).ToString();
        });
}

CEventBase* CDataFunctions::f_CreateEventScheduleExecute(int cmd, int act, QList<CVariantParameter>* params, int from,
                                                         QList<int>* targets, bool cache, bool log)
{
    // The schedule key and the communication ID, in that order; both are needed.
    return f_NewRecord<CDataFunctionsEventScheduleExecute>(cmd, act, params, from, targets, cache, log, 2,
                                                           "ScheduleExecute",
                                                           [](CDataFunctionsEventScheduleExecute& r, const Params& p) {
                                                               r.m_nKey = p.at(0).ToInt();
                                                               r.m_nCommID = p.at(1).ToInt();
                                                           });
}
