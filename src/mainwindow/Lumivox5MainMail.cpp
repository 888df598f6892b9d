// Mail requests: error mails for new projector errors, the test mail of the
// mail settings dialog, and what a mail's outcome shows.
#include "Lumivox5Main.h"

#include "CDataFunctions.h"
#include "CLumivox5Data.h"
#include "CMailSettings.h"
#include "CPJErrorStatusList.h"
#include "CProfile.h"
#include "CProjectorData.h"
#include "ExceptionTrace.h"
#include "LogCategories.h"
#include "ModalBoxes.h"
#include "ProfileFlag.h"
#include "ProjectorAbility.h"

#include <QDialog>

namespace {

// Closes each usage line. For example, "ErrorMailLampUseTime" + "1200" + this suffix gives a line
// ending in "1200 [H]".
const QLatin1String MAIL_HOURS_SUFFIX(" [H]\n");

// The test mail's recipient lines, first to third.
const char* const TEST_MAIL_RECIPIENT_LABELS[] = {
    QT_TRANSLATE_NOOP("Lumivox5Main", "TestMailToAddress1"),
    QT_TRANSLATE_NOOP("Lumivox5Main", "TestMailToAddress2"),
    QT_TRANSLATE_NOOP("Lumivox5Main", "TestMailToAddress3"),
};

} // namespace

// The parameters are packed in a fixed order: settings pointer, subject, body, test flag. The
// pointer refers to this by-value parameter, which lives only until the call returns.
void Lumivox5Main::f_SendMail(CMailSettings settings, QString subject, QString body, bool isTestMail)
{
    RunTraced([&] {
        qCDebug(lcMainWindow, "call f_SendMail subject:[%s]", qUtf8Printable(subject));
        // The dispatcher copies the settings while the request is handed on.
        QList<CVariantParameter> params{CVariantParameter().FromPointer(&settings),
                                        CVariantParameter().FromString(subject), CVariantParameter().FromString(body),
                                        CVariantParameter().FromBool(isTestMail)};
        SendCommand(CDataFunctions::COMMAND_SEND_MAIL, &params, 1, 0, nullptr, false, true);
    });
}

// A null setting sends nothing. The body is built line by line: header, sender, SMTP server, POP3
// server, three recipient lines, then the comment label and the comment text. The settings are
// copied first, so the dialog's object is read only once.
void Lumivox5Main::f_OnSendTestMail(CMailSettings* setting)
{
    RunTraced([&] {
        if (!setting)
            return;
        const CMailSettings settings(*setting);
        QString body;
        body += tr("TestMailHeader") + QLatin1Char('\n');
        body += tr("TestMailSenderAddress") + settings.m_Sender + QLatin1Char('\n');
        body += tr("TestMailSMTPServer") + settings.m_SMTPServer + QLatin1Char('\n');
        body += tr("TestMailPOP3Server") + settings.m_POP3Server + QLatin1Char('\n');
        // Always writes three recipient lines. With m_Recipients = {"a@b", ""}, the lines read
        // "a@b", an empty line, and "-".
        for (int i = 0; i < 3; ++i) {
            // A missing entry reads "-"; an entry that is there but empty stays empty.
            const QString recipient =
                i < settings.m_Recipients.size() ? settings.m_Recipients.at(i) : QStringLiteral("-");
            body += tr(TEST_MAIL_RECIPIENT_LABELS[i]) + recipient + QLatin1Char('\n');
        }
        body += tr("TestMailComment") + QLatin1Char('\n');
        body += settings.m_Comment + QLatin1Char('\n');
        f_SendMail(settings, tr("TestMailSubject"), body, true);
    });
}

void Lumivox5Main::f_OnCompletedMail(CMailSettings::SMTP_RESULT::Enum result, bool isTestMail)
{
    RunTraced([&] {
        qCDebug(lcMainWindow, "Call f_OnCompletedMail()");
        // Only the outcome of the test mail the dialog is waiting for is shown.
        if (!isTestMail || CMailSettings::m_ExecStatus != CMailSettings::SMTP_RESULT::Executing)
            return;
        CMailSettings::m_ExecStatus = result;
        QDialog* dialog = m_pFormMailSettings;
        if (!dialog)
            return;
        const QString text = CMailSettings::MailCompletedMsg(result);
        // Returns the dialog's cursor to the arrow before the result box opens on it.
        dialog->setCursor(Qt::ArrowCursor);
        const QMessageBox::Icon icon =
            result == CMailSettings::SMTP_RESULT::Completed ? QMessageBox::Information : QMessageBox::Critical;
        CMessageBoxes::Show(dialog, m_Lumivox5Data, icon, tr("Lumivox5MsgTitle"), text, QMessageBox::Ok);
    });
}

// Sends one error mail for each error in the new-remark list. The filter flag is 1 exactly when
// that error's RemarkKind has the KIND_FILTER_ALARM bit set.
void Lumivox5Main::f_ErrorMailProc(CProjectorData* record)
{
    RunTraced([&] {
        if (!record)
            return;
        // Without a profile no mail can be composed: the errors stay new until one can.
        if (!record->m_Profile) {
            qCDebug(lcMainWindow, "!!!pjdata->GetCurrentProfile() is NULL!!!  at Lumivox5Main::f_ErrorMailProc");
            return;
        }
        const CPJErrorStatusList errors = record->GetNewRemarkErrorStatusList();
        for (const CPJErrorStatus& error : errors.m_List)
            f_OnSendErrorMail(record, error.ErrorString,
                              (error.RemarkKind & CPJErrorStatus::KIND_FILTER_ALARM) ? 1 : 0);
    });
}

// The profile decides the identity line (projector name or model name) and which usage lines
// appear. m_DeviceKind 0 uses the setting string for the connection line; any other kind uses the
// port string. Only the low bit of isFilterError adds the filter hours line. The closing comment
// comes from a copy of the hub's mail settings.
void Lumivox5Main::f_OnSendErrorMail(CProjectorData* record, QString message, int isFilterError)
{
    RunTraced([&] {
        const CMailSettings settings(*m_Lumivox5Data->m_pMailSettings);
        const CProfile* profile = record ? record->m_Profile : nullptr;
        if (!profile) {
            qCDebug(lcMainWindow, "!!!pjdata->GetCurrentProfile() is NULL!!!  at Lumivox5Main::f_OnSendErrorMail");
            return;
        }
        QString body = message + QLatin1Char('\n');
        body += tr("ErrorMailInformation") + QLatin1Char('\n');
        if (profileHas(profile, ProfileFlag::ReqProjectorName))
            body += tr("ErrorMailPjName") + record->GetProjectorNameString() + QLatin1Char('\n');
        else
            body += tr("ErrorMailModelName") + record->GetModelNameString() + QLatin1Char('\n');
        body += tr("ErrorMailConnection")
                + (record->m_DeviceKind == 0 ? record->GetSettingString() : record->GetPortString())
                + QLatin1Char('\n');
        // The checks run in order. A profile with ReqRemainingLamp2Time gets two lamp lines even
        // if it also has LaserBeam; otherwise LaserBeam gets the light line, and any other profile
        // gets a single lamp line.
        if (profileHas(profile, ProfileFlag::ReqRemainingLamp2Time)) {
            body += tr("ErrorMailLamp1UseTime") + record->GetLampUsageString() + MAIL_HOURS_SUFFIX;
            body += tr("ErrorMailLamp2UseTime") + record->GetLamp2UsageString() + MAIL_HOURS_SUFFIX;
        } else if (profileHas(profile, ProfileFlag::LaserBeam)) {
            body += tr("ErrorMailLightUseTime") + record->GetLampUsageString() + MAIL_HOURS_SUFFIX;
        } else {
            body += tr("ErrorMailLampUseTime") + record->GetLampUsageString() + MAIL_HOURS_SUFFIX;
        }
        if (isFilterError & 1)
            body += tr("ErrorMailFilterUseTime") + record->GetFilterUsageString(false) + MAIL_HOURS_SUFFIX;
        body += tr("ErrorMailComment") + QLatin1Char('\n');
        body += settings.m_Comment + QLatin1Char('\n');
        f_SendMail(settings, tr("ErrorMailSubject"), body, false);
    });
}
