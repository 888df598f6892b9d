// The group tree: rebuild and selection; group commands and renaming.
#include "Lumivox5Main.h"
#include "ui_Lumivox5Main.h"

#include "CGroupTreeView.h"
#include "CLumivox5Data.h"
#include "CProjectorTreeView.h"
#include "CVariantParameter.h"
#include "ExceptionTrace.h"
#include "ModalBoxes.h"
#include "LogCategories.h"

#include <algorithm>

void Lumivox5Main::f_InitGroupTree()
{
    f_ResetGroupTree();
}

void Lumivox5Main::f_ResetGroupTree()
{
    RunTraced([&] { ui->treeViewGroup->ResetGroupTree(m_Lumivox5Data->m_ProjectorGroups); });
}

void Lumivox5Main::f_On_TreeViewAfterSelect()
{
    RunTraced([&] {
        f_InitPjList();
        f_PjListColumnCheck();
        f_UpdateScheduleList();
    });
}

// A group name or a group's members changed: the shown record's groups may
// read differently now. The list itself still holds the same rows.
void Lumivox5Main::f_On_TreeViewAfterChangeGroupName()
{
    RunTraced([&] {
        // A rename is written at once, whatever schedules name the group;
        // those it carries go with the list, the two files as one pair.
        // Members dropped on a group wait for the exit, unless schedules
        // are waiting too.
        CLumivox5Data* hub = m_Lumivox5Data;
        const bool renamed = std::any_of(hub->m_ProjectorGroups->cbegin(), hub->m_ProjectorGroups->cend(),
                                         [](const CProjectorGroup* group) {
                                             return group->m_EditMode == CProjectorGroup::EditRename;
                                         });
        if (renamed || hub->f_SchedulesBehind())
            f_SaveUserListInBackground(nullptr, QT_TR_NOOP("MainMsgGroupChangeNotSaved"));
        f_UpdateScheduleList();
        f_UpdateProperty();
    });
}

// The tree carries out the group commands with its own limits and messages.
void Lumivox5Main::on_actMenuGroupCreate_triggered()
{
    RunTraced([&] { ui->treeViewGroup->CreateNewGrpTree(); });
}

void Lumivox5Main::on_actMenuGroupDelete_triggered()
{
    RunTraced([&] { ui->treeViewGroup->DeleteGrpTree(); });
}

void Lumivox5Main::on_actMenuGroupRename_triggered()
{
    RunTraced([&] { ui->treeViewGroup->RenameGrpTree(); });
}

// The list edits the name in place and asks here before it starts.
void Lumivox5Main::on_actMenuPJRename_triggered()
{
    RunTraced([&] { ui->treeViewPJList->ProjectorRename(); });
}

// The projector keeps the name itself: the window only asks it to take the new one.
void Lumivox5Main::f_PJRenameEnd(int dataId, QString newName)
{
    RunTraced([&] {
        qCDebug(lcMainWindow, "call f_PJRenameEnd : dataId = %d, newName = %s", dataId, qPrintable(newName));
        if (!m_Lumivox5Data->GetProjectorData(dataId))
            return;
        QList<int> targets{dataId};
        QList<CVariantParameter> params{CVariantParameter().FromString(newName)};
        SendCommand(93, &params, 1, 2, &targets, true, true);
    });
}

// What the list refuses (a name too long) is told through this box.
void Lumivox5Main::f_ShowMsgBoxWarn(QString text)
{
    RunTraced([&] {
        CMessageBoxes::Show(this, m_Lumivox5Data, QMessageBox::Warning, tr("Lumivox5MsgTitle"), text, QMessageBox::Ok,
                            QMessageBox::Ok);
    });
}
