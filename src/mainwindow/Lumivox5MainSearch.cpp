// Adding projectors from the LAN search, and the serial search form.
#include "Lumivox5Main.h"
#include "ui_Lumivox5Main.h"

#include "CLumivox5Data.h"
#include "CProjectorData.h"
#include "ExceptionTrace.h"
#include "FormAutoSearchSerial.h"
#include "ModalBoxes.h"
#include "PJSearch.h"
#include "SettingsDialogFrame.h"

#include <QDir>
#include <QLoggingCategory>

#include <memory>
#include <vector>

// Debug messages in this category stay hidden unless logging rules enable them; warnings and above
// always show.
Q_LOGGING_CATEGORY(lcLanSearch, "lumivox.mainwindow.lansearch", QtWarningMsg)

namespace {

// Carried in every search request.
const int SEARCH_FLAGS = 0x20;
// Stored as text in the port field of every projector the LAN search adds.
const char* const SEARCH_PORT = "7142";

} // namespace

void Lumivox5Main::on_actMenuToolLANAutoSearch_triggered()
{
    f_LANAutoSearch();
}

void Lumivox5Main::f_LANAutoSearch()
{
    qCDebug(lcLanSearch, "Call f_LANAutoSearch");
    RunTraced([&] {
        // A copy of the last search range goes to the dialog, and the dialog's values are written
        // back at the end, whether the search was accepted or cancelled.
        QHostAddress range[2] = {m_LastSearchRange[0], m_LastSearchRange[1]};
        // Owned by a unique_ptr, so the search object and its connections go away when this lambda
        // returns.
        std::unique_ptr<PJSearch> search(new PJSearch);
        connect(search.get(), &PJSearch::ShowHelpSignal, this, &Lumivox5Main::f_AutoSearchLANShowHelp);
        connect(search.get(), &PJSearch::HTMLViewerParentChangeSignal, this,
                &Lumivox5Main::f_HTMLViewerParentChange);
        int result = 0;
        {
            // The braces limit this flag object's life to the dialog call alone.
            CModalDialogFlag modal(m_Lumivox5Data);
            result = search->SearchDlg(SEARCH_FLAGS, m_SearchInterfaceAddress, m_LastSearchMode, range, this);
        }
        if (result == QDialog::Accepted) {
            // Keeps the temporary records alive until f_DirectAddProjector has copied their fields
            // into new entries; they are freed when this branch ends.
            std::vector<std::unique_ptr<CProjectorData>> owned;
            QMap<int, CProjectorData*> templates;
            for (const QHostAddress& address : search->GetIpAddress()) {
                const QString text = address.toString();
                qCDebug(lcLanSearch) << "--- Connect IP Address List ---" << text;
                // The user list reader would drop such an address at the next start.
                if (!CProjectorData::IsIPAdrrCheck(text, CProjectorData::TYPE_LAN::IP)) {
                    qCDebug(lcLanSearch) << "not registered, no device address:" << text;
                    continue;
                }
                owned.emplace_back(new CProjectorData(nullptr, 0));
                CProjectorData* record = owned.back().get();
                record->m_SettingName.clear();
                record->m_DeviceKind = 0;
                record->m_AddressType = CProjectorData::TYPE_LAN::IP;
                record->m_Address = text;
                record->m_Port = QString::fromLatin1(SEARCH_PORT);
                record->m_Enabled = true;
                record->m_Comment.clear();
                // The keys run 0, 1, 2, … in the order the addresses were found, so the map keeps
                // that order.
                templates.insert(templates.size(), record);
            }
            // True asks for a refresh of just the projectors added here.
            f_DirectAddProjector(&templates, true);
        } else {
            qCDebug(lcLanSearch, "cancel");
        }
        search->GetInputAddress(m_LastSearchMode, range);
        m_LastSearchRange[0] = range[0];
        m_LastSearchRange[1] = range[1];
    });
}

int Lumivox5Main::f_DirectAddProjector(QMap<int, CProjectorData*>* datas, bool blnAutoUpdate,
                                       const char* unsavedMessage)
{
    return RunTraced(-1, [&] {
        QMap<int, CProjectorData*> added;
        if (datas) {
            for (auto entry = datas->cbegin(); entry != datas->cend(); ++entry) {
                // Checked before each add. Once the limit is reached, the remaining entries are
                // dropped, but those already added are still saved and shown.
                if (m_Lumivox5Data->f_GetProjectorCount() >= CLumivox5Data::USERLIST_PROJECTOR_MAX) {
                    CMessageBoxes::Critical(this, m_Lumivox5Data, tr("Lumivox5MsgTitle"),
                                            tr("CommSettingMsgSettingSettingCountOverMessage"));
                    break;
                }
                const CProjectorData* source = entry.value();
                if (!source)
                    continue;
                CProjectorData* record = m_Lumivox5Data->AddProjector(
                    source->m_SettingName, source->m_DeviceKind, source->m_AddressType, source->m_Address,
                    source->m_Port, source->m_Enabled, source->m_Comment);
                // A failed add returns at once, before the save, the redisplay and the refresh.
                if (!record)
                    return -1;
                // Keyed by the new record's id, which is what the refresh receives.
                added.insert(record->m_Id, record);
            }
        }
        // The save runs even when datas is null or nothing was added. The list's path fills %1 in
        // either message.
        if (m_Lumivox5Data->SaveUserListAndSchedules() != 0)
            CMessageBoxes::Warning(
                this, m_Lumivox5Data, tr("Lumivox5MsgTitle"),
                (unsavedMessage ? tr(unsavedMessage) : tr("MainMsgUserListSaveFailed"))
                    .arg(QDir::toNativeSeparators(m_Lumivox5Data->GetDefaultUserListPath())));
        emit ShowAllProjectorsSignal();
        if (blnAutoUpdate)
            f_PJRefresh(&added);
        return 0;
    });
}

void Lumivox5Main::on_actMenuToolSerialAutoSearch_triggered()
{
    // Opens the serial search form with two callbacks that do nothing.
    RunSettingsDialog<FormAutoSearchSerial>(
        this, m_Lumivox5Data, [](FormAutoSearchSerial*) {}, [](FormAutoSearchSerial*) {});
}
