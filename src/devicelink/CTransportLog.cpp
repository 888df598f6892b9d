/*
 * Writes the device link's communication log. Each public operation wraps its arguments in one of
 * the log event records and calls the matching handler at once, on the caller's thread. The Tx, Rx
 * and free-text slots all lead into AddLog, which builds a CTransportLogParameter first. Folder
 * and enabled flag live in the owned CTransportLogManager, and AddLogProc writes nothing unless
 * logging is on and a folder is set.
 */
#include "CTransportLog.h"

#include "CTransportLogEvent.h"
#include "CTransportLogManager.h"
#include "ExceptionTrace.h"
#include "TextFileAppend.h"

#include <QDebug>

#include <exception>

// CODEPAGE_DEFAULT and CODEPAGE_UTF16 hold the same name, so every record AddLogProc appends is
// written as UTF-16.
const QString CTransportLog::CODEPAGE_DEFAULT = QStringLiteral("UTF-16");
const QString CTransportLog::CODEPAGE_SHIFTJIS = QStringLiteral("Shift_JIS");
const QString CTransportLog::CODEPAGE_UTF16 = QStringLiteral("UTF-16");
const QString CTransportLog::CODEPAGE_UTF8 = QStringLiteral("UTF-8");

namespace {

using Handler = CEventThread::EventFunction;

} // namespace

CTransportLog::CTransportLog(QObject* parent)
    : CLumivox5Thread(parent),
      m_pManager(new CTransportLogManager())
{
    f_CreateEventList();
}

CTransportLog::~CTransportLog()
{
    // A running thread is stopped before the manager it reads is deleted.
    if (isRunning())
        SafeAbort();
    delete m_pManager;
    m_pManager = nullptr;
}

void CTransportLog::f_CreateEventList()
{
    // The handlers are registered for the event thread under the log event keys, and the
    // operations below call these same handlers directly.
    f_AddEvent(CTransportLogEvent::KEY_ADD, static_cast<Handler>(&CTransportLog::AddLogProc));
    f_AddEvent(CTransportLogEvent::KEY_PATH, static_cast<Handler>(&CTransportLog::LogPathProc));
    f_AddEvent(CTransportLogEvent::KEY_ENABLED, static_cast<Handler>(&CTransportLog::LogEnabledProc));
}

// ---- operations -------------------------------------------------------------

void CTransportLog::LogEnabled(bool enabled)
{
    CTransportLogEventEnabled event(enabled);
    LogEnabledProc(&event);
}

void CTransportLog::LogPath(QString folder)
{
    CTransportLogEventPath event(folder);
    LogPathProc(&event);
}

void CTransportLog::AddLog(CTransportLogParameter& parameter)
{
    // An exception from building or writing a record stops here: std exceptions are traced and any
    // other is dropped, so a log call never throws into its caller.
    try {
        CTransportLogEventAdd event(parameter);
        AddLogProc(&event);
    } catch (const std::exception& e) {
        TraceException(e);
    } catch (...) {
    }
}

void CTransportLog::AddLog(QDateTime time, QString target, QString text)
{
    CTransportLogParameter parameter;
    parameter.SetFreeParameters(time, target, text);
    AddLog(parameter);
}

void CTransportLog::AddLog(QDateTime time, int attribute, QString target, QByteArray& data, int size)
{
    CTransportLogParameter parameter;
    parameter.SetStandardParameters(time, attribute, target, data, size);
    AddLog(parameter);
}

void CTransportLog::AddTxLog(QDateTime time, QString target, QByteArray data, int /*nTargetID*/)
{
    // The target ID is ignored, and the logged size is always the whole array's size.
    AddLog(time, CTransportLogParameter::ATTR_TX, target, data, data.size());
}

void CTransportLog::AddRxLog(QDateTime time, QString target, QByteArray data, int /*nTargetID*/)
{
    AddLog(time, CTransportLogParameter::ATTR_RX, target, data, data.size());
}

void CTransportLog::AddFreeLog(QDateTime time, QString target, QString text, int /*nTargetID*/)
{
    AddLog(time, target, text);
}

// ---- handlers -----------------------------------------------------------------

void CTransportLog::LogEnabledProc(CEventBase* event)
{
    auto* request = static_cast<CTransportLogEventEnabled*>(event);
    m_pManager->SetEnabled(request->m_bEnabled);
}

void CTransportLog::LogPathProc(CEventBase* event)
{
    auto* request = static_cast<CTransportLogEventPath*>(event);
    m_pManager->SetFolder(request->m_Folder);
}

void CTransportLog::AddLogProc(CEventBase* event)
{
    auto* request = static_cast<CTransportLogEventAdd*>(event);
    // While logging is off or no folder is set, records are dropped silently, with no error
    // signal.
    if (!m_pManager->IsEnabled() || m_pManager->GetFolder().isEmpty())
        return;

    CTransportLogParameter& record = request->m_Parameter;
    const QString folder = m_pManager->GetFolder();
    // The file name comes from the record's own time, not the clock, so records stamped on
    // different days go to different files even when written together.
    const QString name = QStringLiteral("COMM%1.txt")
                             .arg(record.GetTime().date().toString(QStringLiteral("yyyyMMdd")));
    const QString path = folder + QLatin1Char('/') + name;

    const QString line = m_pManager->GetLogString(record) + QLatin1Char('\n');
    const int failure = m_Appender.Append(path, line, CODEPAGE_DEFAULT);
    // Only a nonzero result from the appender is reported; it becomes the signal's code, next to
    // the translated FileWriteErrorMsg text.
    if (failure != 0)
        emit ErrorOccurred(tr("FileWriteErrorMsg"), failure);
}
