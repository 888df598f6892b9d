// Projector groups of the data hub: membership is held on both sides, in the
// group's member map and in each record's map of group ids to paths.
#include "CLumivox5Data.h"

#include "CScheduleData.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "ExceptionTrace.h"
#include "LogCategories.h"

#include <QMutexLocker>
#include <QSet>
#include <QtDebug>

#include <algorithm>

namespace {
// Splits and joins group paths. Every split here keeps empty parts, so two paths are compared
// segment by segment, position by position.
const QChar GROUP_SEPARATOR = CProjectorGroup::PATH_SEPARATOR;
}

// The table has one entry per group id at index id - GROUP_ID_MIN, holding that id's
// GroupNameEditMode. A create takes the first entry that is EditUnused or EditDelete.
void CLumivox5Data::InitGroupIDUsedList()
{
    RunTraced([&] {
        // Cleared first, so a second call leaves exactly GROUP_ID_MAX entries instead of appending
        // more.
        m_GroupIDUsedList->clear();
        for (int i = 0; i < CProjectorGroup::GROUP_ID_MAX; ++i)
            m_GroupIDUsedList->append(CProjectorGroup::EditUnused);
    });
}

// An id outside the table changes nothing. Example: id GROUP_ID_MIN sets the entry at index 0.
void CLumivox5Data::f_SetGroupIDUsed(int id, int mode)
{
    const int index = id - CProjectorGroup::GROUP_ID_MIN;
    if (index >= 0 && index < m_GroupIDUsedList->size())
        (*m_GroupIDUsedList)[index] = mode;
}

// Linear search over every group, deleted ones included. A deleted group stays in the list under
// its id, which is how UpdateGroupDataAtCreateGroup finds it again to reuse it.
CProjectorGroup* CLumivox5Data::f_FindGroupByID(int id)
{
    for (CProjectorGroup* group : *m_ProjectorGroups) {
        if (group->m_GroupID == id)
            return group;
    }
    return nullptr;
}

// Exact, case-sensitive comparison of the whole path; the first group in list order wins.
CProjectorGroup* CLumivox5Data::f_FindGroupByPath(const QString& path)
{
    for (CProjectorGroup* group : *m_ProjectorGroups) {
        if (group->m_GroupPath == path)
            return group;
    }
    return nullptr;
}

// Frees the groups and empties the list, but leaves the id table and the records' group maps as
// they are.
void CLumivox5Data::f_DeleteGroups()
{
    if (!m_ProjectorGroups)
        return;
    qDeleteAll(*m_ProjectorGroups);
    m_ProjectorGroups->clear();
}

// Compares whole segments: [A,B,C] starts with [A,B], but [A,BC] does not, so a group named BC is
// never taken for a child of B. An empty prefix list matches every path.
bool CLumivox5Data::f_PathStartsWith(const QStringList& path, const QStringList& prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (int i = 0; i < prefix.size(); ++i) {
        if (path.at(i) != prefix.at(i))
            return false;
    }
    return true;
}

// Appends without looking for an existing group of this id or path. Callers pass an id the table
// shows free, or one read once from the file.
void CLumivox5Data::f_AddProjectorGroups(QString path, int id, CProjectorGroup::GroupNameEditMode mode)
{
    RunTraced([&] {
        // The id table has room for 1 to 256 only; a damaged list may name others.
        if (id < CProjectorGroup::GROUP_ID_MIN || id > CProjectorGroup::GROUP_ID_MAX) {
            qCDebug(lcAppData, "CLumivox5Data::f_AddProjectorGroups ignores group id [%d]", id);
            return;
        }
        // Owned by m_ProjectorGroups and freed by f_DeleteGroups.
        CProjectorGroup* group = new CProjectorGroup();
        group->m_GroupID = id;
        group->m_GroupPath = path;
        group->m_EditMode = mode;
        group->m_InTree = true;
        m_ProjectorGroups->append(group);
        f_SetGroupIDUsed(id, mode);
    });
}

void CLumivox5Data::f_AddProjectorGroups(QString path, int id)
{
    f_AddProjectorGroups(path, id, CProjectorGroup::EditNone);
}

// Moves the group to a new path and mode, and rewrites the path each member record keeps for this
// id (insert replaces the old value). Each such record is flagged, so f_SetGroupList writes its
// GroupList again. Answers -1 when no group has the id.
int CLumivox5Data::f_ChangeProjectorGroups(QString path, int id, CProjectorGroup::GroupNameEditMode mode)
{
    return RunTraced(-1, [&] {
        CProjectorGroup* group = f_FindGroupByID(id);
        if (!group)
            return -1;
        group->m_GroupPath = path;
        group->m_EditMode = mode;
        group->m_InTree = true;
        // A member whose record is no longer in the live map is skipped; the group still lists it.
        for (int projectorId : group->m_Projectors->keys()) {
            CProjectorData* record = m_pProjectorDatas->value(projectorId, nullptr);
            if (!record)
                continue;
            record->m_GroupList.insert(id, path);
            record->m_GroupsChanged = true;
        }
        f_SetGroupIDUsed(id, mode);
        return 0;
    });
}

// Records the group on the record's side, under the map mutex. A record already in the group keeps
// its entry and its changed flag, so a repeated paste changes nothing. Answers -1 for a null
// group, an unknown id, or a record stored under an id other than its own.
int CLumivox5Data::f_AddGroupToProjectorData(int projectorId, CProjectorGroup* group)
{
    return RunTraced(-1, [&] {
        if (!group)
            return -1;
        QMutexLocker lock(&m_Mutex);
        CProjectorData* record = m_pProjectorDatas->value(projectorId, nullptr);
        if (!record || record->m_Id != projectorId)
            return -1;
        if (!record->m_GroupList.contains(group->m_GroupID)) {
            record->m_GroupList.insert(group->m_GroupID, group->m_GroupPath);
            record->m_GroupsChanged = true;
        }
        return 0;
    });
}

// Removes the group from the record's map. The record is flagged changed even when it was not a
// member. Same -1 answers as f_AddGroupToProjectorData.
int CLumivox5Data::f_RemoveGroupToProjectorData(int projectorId, CProjectorGroup* group)
{
    return RunTraced(-1, [&] {
        if (!group)
            return -1;
        CProjectorData* record = m_pProjectorDatas->value(projectorId, nullptr);
        if (!record || record->m_Id != projectorId)
            return -1;
        record->m_GroupList.remove(group->m_GroupID);
        record->m_GroupsChanged = true;
        return 0;
    });
}

// The object is not removed: the group stays in the list as EditDelete, with a null path and out
// of the tree. The next save then empties its [Group] entry, and until then a create can reuse its
// id. Members are dropped on both sides.
int CLumivox5Data::f_DeleteProjectorGroups(int id)
{
    return RunTraced(-1, [&] {
        CProjectorGroup* group = f_FindGroupByID(id);
        if (!group)
            return -1;
        group->m_GroupPath = QString();
        group->m_EditMode = CProjectorGroup::EditDelete;
        group->m_InTree = false;
        // A copy of the keys, because f_DeleteRegisteredProjector removes from the map being
        // walked.
        const QList<qint32> members = group->m_Projectors->keys();
        for (int projectorId : members) {
            f_DeleteRegisteredProjector(projectorId, id);
            f_RemoveGroupToProjectorData(projectorId, group);
            if (group->m_Projectors->isEmpty())
                break;
        }
        f_SetGroupIDUsed(id, CProjectorGroup::EditDelete);
        return 0;
    });
}

// Picks the lowest id whose table entry is EditUnused or EditDelete and answers it; -1 when every
// id is held. Example: entries [EditNone, EditDelete, ...] give id GROUP_ID_MIN + 1.
int CLumivox5Data::UpdateGroupDataAtCreateGroup(QString path)
{
    return RunTraced(-1, [&] {
        for (int index = 0; index < m_GroupIDUsedList->size() && index < CProjectorGroup::GROUP_ID_MAX; ++index) {
            const int mode = m_GroupIDUsedList->at(index);
            const int id = index + CProjectorGroup::GROUP_ID_MIN;
            // A deleted id whose object is still listed is reused in place, so one id never has
            // two objects.
            if (mode == CProjectorGroup::EditDelete && f_FindGroupByID(id)) {
                f_ChangeProjectorGroups(path, id, CProjectorGroup::EditCreate);
                return id;
            }
            // Otherwise a new object is appended; this also covers an EditDelete entry whose
            // object is gone.
            if (mode == CProjectorGroup::EditUnused || mode == CProjectorGroup::EditDelete) {
                f_AddProjectorGroups(path, id, CProjectorGroup::EditCreate);
                return id;
            }
        }
        return -1;
    });
}

// newName replaces the last segment of oldPath, in that group and in every group below it.
// Example: old [A,B] and newName C turn [A,B] into [A,C] and [A,B,D] into [A,C,D], while [A,BX]
// stays. Answers -1 when no group matched, and schedules are retargeted only when one did.
int CLumivox5Data::UpdateGroupDataAtChangeGroupName(QString newName, QString oldPath)
{
    return RunTraced(-1, [&] {
        if (newName.isEmpty() || oldPath.isEmpty()) {
            qCDebug(lcAppData, "update group error targetGroupPath:[%s] newGroup:[%s]", qUtf8Printable(oldPath),
                   qUtf8Printable(newName));
            return -1;
        }
        const QStringList oldSegments = oldPath.split(GROUP_SEPARATOR, Qt::KeepEmptyParts);
        int result = -1;
        // Renaming changes paths only, never the list, so the walk is stable.
        for (CProjectorGroup* group : *m_ProjectorGroups) {
            const QString newPath = f_RenamedPath(group->m_GroupPath, oldSegments, newName);
            if (newPath.isNull())
                continue;
            f_ChangeProjectorGroups(newPath, group->m_GroupID, CProjectorGroup::EditRename);
            result = 0;
        }
        if (result == 0)
            f_RenameScheduleTargets(oldSegments, newName);
        return result;
    });
}

// Deleted groups are skipped; groups kept out of the tree still count.
bool CLumivox5Data::IsGroupPathHeld(const QString& path) const
{
    for (const CProjectorGroup* group : qAsConst(*m_ProjectorGroups)) {
        if (group->m_EditMode != CProjectorGroup::EditDelete && group->m_GroupPath == path)
            return true;
    }
    return false;
}

// Splits the live groups into the paths they would have after the rename and the paths of the
// groups it leaves alone; any overlap is a clash. Example: with groups [A,B], [A,B,D] and [A,C],
// renaming [A,B] to C gives moved {[A,C],[A,C,D]} and staying {[A,C]}, so the answer is true.
bool CLumivox5Data::IsGroupRenameTaken(const QString& newName, const QString& oldPath) const
{
    const QStringList oldSegments = oldPath.split(GROUP_SEPARATOR, Qt::KeepEmptyParts);
    QSet<QString> moved;
    QSet<QString> staying;
    for (const CProjectorGroup* group : qAsConst(*m_ProjectorGroups)) {
        if (group->m_EditMode == CProjectorGroup::EditDelete)
            continue;
        const QString newPath = f_RenamedPath(group->m_GroupPath, oldSegments, newName);
        if (newPath.isNull())
            staying.insert(group->m_GroupPath);
        else
            moved.insert(newPath);
    }
    return moved.intersects(staying);
}

// Keeps the segments before the renamed one, puts newName in its place and appends the rest.
// Example: path [A,B,D], old [A,B] and newName C give A, C, D joined by the separator.
QString CLumivox5Data::f_RenamedPath(const QString& path, const QStringList& oldSegments, const QString& newName)
{
    const QStringList segments = path.split(GROUP_SEPARATOR, Qt::KeepEmptyParts);
    if (!f_PathStartsWith(segments, oldSegments))
        return QString();
    // Starts from an empty but non-null text, so a result is never null; null is the answer for a
    // path the rename leaves alone.
    QString newPath(QLatin1String(""));
    for (int i = 0; i < oldSegments.size() - 1; ++i)
        newPath += segments.at(i) + GROUP_SEPARATOR;
    newPath += newName;
    for (int i = oldSegments.size(); i < segments.size(); ++i)
        newPath += GROUP_SEPARATOR + segments.at(i);
    return newPath;
}

// A group target is the text CScheduleTargetText::Group gives for its path. The prefix is that
// text for an empty path, and what follows it in a target is the path itself.
void CLumivox5Data::f_RenameScheduleTargets(const QStringList& oldSegments, const QString& newName)
{
    const QString prefix = CScheduleTargetText::Group(QString());
    for (CScheduleManager* schedules : {m_pScheduleManager, m_pScheduleExcuteManager}) {
        // A null manager is skipped.
        if (!schedules)
            continue;
        for (CScheduleData* data : qAsConst(schedules->f_GetScheduleMap())) {
            if (!data || data->TargetType != CScheduleData::TARGET_TYPE::Group
                || !data->TargetName.startsWith(prefix, Qt::CaseSensitive))
                continue;
            const QString newPath = f_RenamedPath(data->TargetName.mid(prefix.size()), oldSegments, newName);
            if (newPath.isNull())
                continue;
            data->TargetName = CScheduleTargetText::Group(newPath);
            // The expanded instances are never saved: the runner finds them
            // by key and reads their target when their minute comes.
            if (schedules == m_pScheduleManager)
                f_ScheduleChanged();
        }
    }
}

// First collects the ids of the group at path and of every live group below it, then deletes each
// one. Answers 0 when at least one was deleted, else -1.
int CLumivox5Data::UpdateGroupDataAtDeleteGroup(QString path)
{
    return RunTraced(-1, [&] {
        const QStringList prefix = path.split(GROUP_SEPARATOR, Qt::KeepEmptyParts);
        QList<int> ids;
        for (CProjectorGroup* group : *m_ProjectorGroups) {
            if (group->m_EditMode == CProjectorGroup::EditDelete)
                continue;
            if (f_PathStartsWith(group->m_GroupPath.split(GROUP_SEPARATOR, Qt::KeepEmptyParts), prefix))
                ids.append(group->m_GroupID);
        }
        int result = -1;
        for (int id : ids) {
            if (f_DeleteProjectorGroups(id) == 0)
                result = 0;
        }
        return result;
    });
}

// Removes one projector from the group at path, on both the group's side and the record's; -1 when
// no group holds the path.
int CLumivox5Data::UpdateGroupDataAtDeleteProjector(QString path, int projectorId)
{
    return RunTraced(-1, [&] {
        CProjectorGroup* group = f_FindGroupByPath(path);
        if (!group)
            return -1;
        f_DeleteRegisteredProjector(projectorId, group->m_GroupID);
        f_RemoveGroupToProjectorData(projectorId, group);
        return 0;
    });
}

// Every pasted id is checked before any is added, so the paste joins all of them or none. Answers
// -2 when a record is gone, -3 when a record is already in PROJECTOR_GROUP_MAX groups, and -1 when
// no group has the path.
int CLumivox5Data::UpdateGroupDataAtPasteProjector(QString path)
{
    return RunTraced(-1, [&] {
        for (int projectorId : m_PasteProjectorIDs) {
            CProjectorData* record = m_pProjectorDatas->value(projectorId, nullptr);
            if (!record)
                return -2;
            if (record->m_GroupList.size() >= PROJECTOR_GROUP_MAX)
                return -3;
        }
        CProjectorGroup* group = f_FindGroupByPath(path);
        if (!group)
            return -1;
        for (int projectorId : m_PasteProjectorIDs) {
            // Duplicates are ignored on both sides, so pasting a projector into a group that
            // already holds it changes nothing.
            f_AddRegisteredProjector(projectorId, group->m_GroupID);
            f_AddGroupToProjectorData(projectorId, group);
        }
        return 0;
    });
}

// Parses a GroupList text: at most PROJECTOR_GROUP_MAX comma-separated entries, each read as a
// decimal (text that is not a number gives 0), then sorted ascending. Example: "12,3" gives
// [3,12]. Always answers 0.
int CLumivox5Data::GroupListGet(QString text, QList<int>* ids)
{
    RunTraced([&] {
        if (!ids)
            return;
        ids->clear();
        if (text.isEmpty())
            return;
        const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (int i = 0; i < parts.size() && i < PROJECTOR_GROUP_MAX; ++i)
            ids->append(parts.at(i).toInt(nullptr, 10));
        std::sort(ids->begin(), ids->end());
    });
    return 0;
}

// The reverse of GroupListGet: the map's ids in ascending order, joined by commas. Example: ids 3
// and 12 give "3,12"; a null map gives an empty text.
void CLumivox5Data::f_GetGroupListString(QMap<int, QString>* groups, QString& text)
{
    RunTraced([&] {
        QStringList parts;
        if (groups) {
            for (int id : groups->keys())
                parts.append(QString::number(id));
        }
        text = parts.join(QLatin1Char(','));
    });
}

// The member map holds each projector id as both key and value. Answers -1 when no group has the
// id, -2 when the projector is already a member.
int CLumivox5Data::f_AddRegisteredProjector(int projectorId, int groupId)
{
    return RunTraced(-1, [&] {
        CProjectorGroup* group = f_FindGroupByID(groupId);
        if (!group)
            return -1;
        if (group->m_Projectors->contains(projectorId))
            return -2;
        group->m_Projectors->insert(projectorId, projectorId);
        return 0;
    });
}

// Answers 0 whether or not the projector was a member.
int CLumivox5Data::f_DeleteRegisteredProjector(int projectorId, int groupId)
{
    return RunTraced(-1, [&] {
        CProjectorGroup* group = f_FindGroupByID(groupId);
        if (!group)
            return -1;
        group->m_Projectors->remove(projectorId);
        return 0;
    });
}
