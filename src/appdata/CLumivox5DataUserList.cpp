// The user list of the data hub: the INI file of registered projectors and
// groups, its writer, its reader and the checks of its header.
//
// A projector's section number is its projector id: records read from the
// file take the number of their section as id, and a record added later takes
// "Setting <id>" at its first save, so that deleting it removes its own
// section.
#include "CLumivox5Data.h"

#include "CIniFileAccess.h"
#include "CScheduleFile.h"
#include "ExceptionTrace.h"
#include "FilePair.h"
#include "IniSectionValues.h"
#include "LogCategories.h"
#include "RegularFile.h"
#include "SaveFileBytes.h"

#include <QHash>
#include <QSet>
#include <QSaveFile>
#include <QtDebug>

#include <algorithm>
#include <memory>

namespace {

// MagicCode and RevCode belong to the header section; the other keys belong to each "Setting nnn"
// section.
const QString KEY_MAGIC = QStringLiteral("MagicCode");
const QString KEY_REVISION = QStringLiteral("RevCode");
const QString KEY_SETTING_NAME = QStringLiteral("SettingName");
const QString KEY_COMMENT = QStringLiteral("Comment");
const QString KEY_DEVICE_TYPE = QStringLiteral("DeviceType");
const QString KEY_COMM_PORT = QStringLiteral("CommPort");
const QString KEY_LAN_TYPE = QStringLiteral("LanType");
const QString KEY_HOST_NAME = QStringLiteral("HostName");
const QString KEY_IP_ADDRESS = QStringLiteral("IPAddress");
const QString KEY_NETWORK = QStringLiteral("Network");
const QString KEY_LAN_PORT = QStringLiteral("LanPort");
const QString KEY_LAST_PJ_NAME = QStringLiteral("LastPjName");
const QString KEY_ENABLED = QStringLiteral("Enabled");
const QString KEY_GROUP_LIST = QStringLiteral("GroupList");

// DeviceType and LanType values as written. The reader compares them upper-cased or
// case-insensitively, whereas Enabled must be exactly True.
const QString DEVICE_LAN = QStringLiteral("LAN");
const QString DEVICE_SERIAL = QStringLiteral("Serial");
const QString LAN_HOST = QStringLiteral("HOST");
const QString LAN_IP = QStringLiteral("IP");
const QString LAN_NETWORK = QStringLiteral("Network");
const QString LAN_RANGE = QStringLiteral("RANGE");
const QString TEXT_TRUE = QStringLiteral("True");
const QString TEXT_FALSE = QStringLiteral("False");
// The port a section gets when LanPort is missing or is not a number. A number outside 0 to
// LAN_PORT_MAX rejects the section.
const int DEFAULT_LAN_PORT = 7142;
const int LAN_PORT_MAX = 65535;

// The header's MagicCode, or empty text when the section or the key is missing.
QString magicCodeOf(const CIniFileAccess* ini, const QString& headerSection)
{
    return IniSectionValues(ini, headerSection).value(KEY_MAGIC, QString(""));
}

// 0 a user list; -2 a file that is none; -1 none to read (a folder among
// them, which fails a save's write). A pipe, a device or a link in a loop is
// never opened and answers `notRegular`: -2 for a save, which then leaves it
// alone, -1 for a load, which cannot read it. Reads no member, so a writer
// thread may ask too.
int isUserListFile(const QString& path, int notRegular)
{
    return RunTraced(-1, [&] {
        // Checked before anything is opened, so such a node is never read.
        if (PathNodeAt(path) == PathNode::Other)
            return notRegular;
        // A fresh accessor, so the check never touches the list the hub holds.
        std::unique_ptr<CIniFileAccess> ini(new CIniFileAccess());
        FileRead read = FileRead::Failed;
        // A read that did not finish counts as nothing to read, not as a foreign file.
        if (ini->ReadIniFile(path, &read) != 0 || read != FileRead::Done)
            return -1;
        return magicCodeOf(ini.get(), CLumivox5Data::HEADER_SECTION) == CLumivox5Data::USERLIST_MAGIC_CODE ? 0 : -2;
    });
}

// Writes the list held by `list`, merged into the file at `target`, and
// with `schedules` the schedule file too: the two as one pair, both or
// neither, so that no group path reaches one file without the other. The
// result code is SaveUserListAndSchedules'. Reads no member, so a writer
// thread may write too.
CBackgroundWriter::Result writeListAndSchedules(CIniFileAccess* list, const QString& target, bool overRejected,
                                                CIniFileAccess* schedules, const QString& schedulePath,
                                                const QString& marker)
{
    CBackgroundWriter::Result result;
    // Completes or removes a pair write that was cut short, so the check below sees the file as it
    // now stands.
    SettleFilePair(marker, {target, schedulePath});
    // Only an existing node that is not a user list is refused (-2); this includes a pipe or a
    // device. A missing target answers -1 and is written. The rejected list that was set aside is
    // written over.
    if (!overRejected && isUserListFile(target, -2) == -2) {
        result.code = -2;
        return result;
    }
    // Without schedules the list is written alone. WriteIniFile's 1 (characters the code page
    // lacks written as ?) still counts as success.
    if (!schedules) {
        const int written = list->WriteIniFile(target);
        if (written != 0 && written != 1) {
            result.code = -3;
            result.reason = SaveFailureReason(target);
        }
        return result;
    }
    // Both byte images are built before anything touches the disk, so if either fails to build,
    // neither file is written. The schedule file is part 0 and the list is part 1, and the failing
    // part maps to -4 or -5 to match.
    QVector<FilePairPart> pair(2);
    pair[0].path = schedulePath;
    pair[1].path = target;
    const int scheduleBuilt =
        schedules->FileBytes(schedulePath, true, CIniFileAccess::CODEPAGE_DEFAULT, &pair[0].bytes);
    const int listBuilt = list->FileBytes(target, &pair[1].bytes);
    int failed = -1;
    if (scheduleBuilt != 0 && scheduleBuilt != 1) {
        failed = 0;
        result.reason = SaveFailureReason(schedulePath);
    } else if (listBuilt != 0 && listBuilt != 1) {
        failed = 1;
        result.reason = SaveFailureReason(target);
    } else {
        // A negative answer means both files landed; any other answer is taken as the failing
        // part, as for the build failures above.
        failed = WriteFilePair(marker, pair, &result.reason);
    }
    // Only once both files have landed is the list told its bytes were written.
    if (failed < 0)
        list->f_BytesWritten();
    else
        result.code = failed == 0 ? -4 : -5;
    return result;
}

} // namespace

// The number has at least three digits. Example: 7 gives "Setting 007", and 1234 gives "Setting
// 1234".
QString CLumivox5Data::f_SectionName(int number)
{
    return SECTION_PREFIX + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// ---------------------------------------------------------------- writer

void CLumivox5Data::f_SetUserListValue(const QString& section, const QString& key, const QString& value,
                                       bool quoted)
{
    // The quoted flag is passed on as given; f_SetGroupList sets it for group paths.
    m_pUserList->SetIniString(section, key, value.isNull() ? QString(QLatin1String("")) : value, quoted);
}

// Stamps the current magic and revision codes, replacing whatever revision the list was read with.
void CLumivox5Data::f_SetUserListHeaderData()
{
    RunTraced([&] {
        f_SetUserListValue(HEADER_SECTION, KEY_MAGIC, USERLIST_MAGIC_CODE);
        f_SetUserListValue(HEADER_SECTION, KEY_REVISION, USERLIST_REVISION_CODE);
    });
}

// Stamps the header only when the held list has no MagicCode.
void CLumivox5Data::f_EnsureUserListHeader()
{
    // A list written without its header would be refused at the next start.
    if (magicCodeOf(m_pUserList, HEADER_SECTION).isEmpty())
        f_SetUserListHeaderData();
}

// Because m_pUserListWriter is a QPointer, it reads null once the writer is destroyed, and then
// nothing is waited for.
void CLumivox5Data::f_WaitForUserListWriter()
{
    if (m_pUserListWriter)
        m_pUserListWriter->WaitForIdle();
}

// Resets the flags to max + 1 entries, then sets flag n for each section whose name equals prefix
// plus n in three digits, ignoring case. Example: "setting 012" sets flag 12. "Setting 12" sets
// nothing, because f_SectionName would not spell it that way. Numbers outside 1 to max are
// ignored.
void CLumivox5Data::GetSectionIDUsedList(QString prefix, QList<bool>* used, int max)
{
    RunTraced([&] {
        if (!used)
            return;
        f_ResetFlags(used, max);
        QStringList sections;
        m_pUserList->GetIniSections(sections);
        for (const QString& name : qAsConst(sections)) {
            const QString rest = name.length() > prefix.length() ? name.mid(prefix.length()) : name;
            const int n = rest.toInt(nullptr, 10);
            if (n < 1 || n > max)
                continue;
            const QString expected = prefix + QString::number(n).rightJustified(3, QLatin1Char('0'));
            if (expected.compare(name, Qt::CaseInsensitive) == 0)
                f_SetFlag(used, n, true);
        }
    });
}

// The same flags built from the records: each saved record's section number. New records have no
// section yet and are skipped.
void CLumivox5Data::GetSectionIDUsedListByPJData(QList<bool>* used, int max, ProjectorMap* map)
{
    RunTraced([&] {
        if (!used)
            return;
        f_ResetFlags(used, max);
        if (!map)
            return;
        for (const CProjectorData* record : *map) {
            if (record->m_NewEntry)
                continue;
            const int n = record->m_SectionName.mid(SECTION_PREFIX.length()).toInt(nullptr, 10);
            if (n >= 1 && n <= max)
                f_SetFlag(used, n, true);
        }
    });
}

// Removes the whole section of each flagged number, so a deleted projector's values leave the file
// at this save. The flags themselves stay set.
void CLumivox5Data::f_DeletedPjSettings(QList<bool>* deleted)
{
    RunTraced([&] {
        if (!deleted)
            return;
        for (int n = 1; n < deleted->size(); ++n) {
            if (deleted->at(n))
                m_pUserList->SetIniString(f_SectionName(n), QString(), QString());
        }
    });
}

// Gives each new record a section, then writes the values of every record in the map into the held
// list. A number counts as taken if the list has that section or a saved record uses it. This
// table is built once, at the first new record, and each assignment marks its number, so two new
// records never share one.
void CLumivox5Data::f_SetPjList(ProjectorMap* map)
{
    RunTraced([&] {
        if (!map)
            return;
        QList<bool> taken;
        bool tableBuilt = false;
        for (auto it = map->begin(); it != map->end(); ++it) {
            CProjectorData* record = it.value();
            if (record->m_NewEntry) {
                if (!tableBuilt) {
                    QList<bool> byRecords;
                    GetSectionIDUsedList(SECTION_PREFIX, &taken, ID_MAX);
                    GetSectionIDUsedListByPJData(&byRecords, ID_MAX, map);
                    for (int n = 1; n <= ID_MAX; ++n) {
                        if (byRecords.at(n))
                            taken[n] = true;
                    }
                    tableBuilt = true;
                }
                // Example: a new record of id 5 while "Setting 005" is still in the list gets the
                // lowest free number instead, and a log line reports the move.
                int n = record->m_Id;
                if (f_GetFlag(&taken, n) || n < 1 || n > ID_MAX) {
                    n = f_FirstClearFlag(&taken);
                    if (n < 0) {
                        // Stays new and unsaved: a record without a section
                        // would address the whole store.
                        qCDebug(lcAppData, "CLumivox5Data::f_SetPjList no free section for projector [%d]", record->m_Id);
                        continue;
                    }
                    qCDebug(lcAppData, "CLumivox5Data::f_SetPjList section %d taken, projector [%d] saved as [%s]",
                           record->m_Id, record->m_Id, qUtf8Printable(f_SectionName(n)));
                }
                record->m_SectionName = f_SectionName(n);
                record->m_SectionNumber = n;
                record->m_NewEntry = false;
                taken[n] = true;
            }
            const QString section = record->m_SectionName;
            if (section.isEmpty())
                continue;

            f_SetUserListValue(section, KEY_SETTING_NAME, record->m_SettingName);
            f_SetUserListValue(section, KEY_COMMENT, record->m_Comment);
            // Any nonzero device kind is written as serial, with the address under CommPort; the
            // reader skips serial sections.
            if (record->m_DeviceKind != 0) {
                f_SetUserListValue(section, KEY_DEVICE_TYPE, DEVICE_SERIAL);
                f_SetUserListValue(section, KEY_COMM_PORT, record->m_Address);
            } else {
                f_SetUserListValue(section, KEY_DEVICE_TYPE, DEVICE_LAN);
                QString lanType;
                QString addressKey;
                // IP2 is written as IP, and RANGE keeps its address under the Network key, as
                // NETWORK does. Any other type writes neither LanType nor the address, only the
                // port.
                switch (record->m_AddressType) {
                case CProjectorData::TYPE_LAN::HOST:
                    lanType = LAN_HOST;
                    addressKey = KEY_HOST_NAME;
                    break;
                case CProjectorData::TYPE_LAN::IP:
                case CProjectorData::TYPE_LAN::IP2:
                    lanType = LAN_IP;
                    addressKey = KEY_IP_ADDRESS;
                    break;
                case CProjectorData::TYPE_LAN::NETWORK:
                    lanType = LAN_NETWORK;
                    addressKey = KEY_NETWORK;
                    break;
                case CProjectorData::TYPE_LAN::RANGE:
                    lanType = LAN_RANGE;
                    addressKey = KEY_NETWORK;
                    break;
                }
                if (!lanType.isEmpty()) {
                    f_SetUserListValue(section, KEY_LAN_TYPE, lanType);
                    f_SetUserListValue(section, addressKey, record->m_Address);
                }
                f_SetUserListValue(section, KEY_LAN_PORT, record->m_Port);
            }
            // LastPjName is the polled projector name while connected and a name was polled;
            // otherwise it is the last name kept in the status.
            const QString polled = record->m_Status[CProjectorData::StProjectorName].ToString();
            const bool connected = record->m_ConnectState == CProjectorData::CONNECT_STATE_CONNECTED;
            const QString lastName = (!polled.isNull() && connected)
                                         ? polled
                                         : record->m_Status[CProjectorData::StLastProjectorName].ToString();
            f_SetUserListValue(section, KEY_LAST_PJ_NAME, lastName);
            f_SetUserListValue(section, KEY_ENABLED, record->m_Enabled ? TEXT_TRUE : TEXT_FALSE);
        }
    });
}

// Writes only groups with a pending edit (create, rename or delete) and marks each EditNone, both
// on the group and in the id table. A deleted group's null path goes out as an empty entry; its id
// is then no longer EditDelete, so a later create skips it. Every saved record's GroupList is
// rewritten, changed or not.
void CLumivox5Data::f_SetGroupList(ProjectorMap* map)
{
    RunTraced([&] {
        for (CProjectorGroup* group : qAsConst(*m_ProjectorGroups)) {
            if (group->m_EditMode == CProjectorGroup::EditNone)
                continue;
            // A zero-padded three-digit key, the form f_AddUserListGroups reads back.
            const QString key = QString::number(group->m_GroupID).rightJustified(3, QLatin1Char('0'));
            f_SetUserListValue(GROUP_SECTION, key, group->m_GroupPath, true);
            group->m_EditMode = CProjectorGroup::EditNone;
            f_SetGroupIDUsed(group->m_GroupID, CProjectorGroup::EditNone);
        }
        if (!map)
            return;
        for (CProjectorData* record : qAsConst(*map)) {
            // A record that is still new has no section to write into.
            if (record->m_NewEntry || record->m_SectionName.isEmpty())
                continue;
            QString text(QLatin1String(""));
            f_GetGroupListString(&record->m_GroupList, text);
            f_SetUserListValue(record->m_SectionName, KEY_GROUP_LIST, text);
            record->m_GroupsChanged = false;
        }
    });
}

// Answers 0 when written fully or with ? substitutes, -3 otherwise.
int CLumivox5Data::f_WriteUserList(QString path)
{
    return RunTraced(-3, [&] {
        // 1: written with "?" for characters the code page lacks.
        const int written = m_pUserList->WriteIniFile(path);
        return (written == 0 || written == 1) ? 0 : -3;
    });
}

int CLumivox5Data::SaveUserList(QString path, ProjectorMap* map, QList<bool>* deleted)
{
    return f_SaveUserList(path, map, deleted, false, nullptr);
}

int CLumivox5Data::SaveUserList()
{
    return SaveUserList(QString(), m_pProjectorDatas, m_pDeletedIDList);
}

int CLumivox5Data::SaveUserListAndSchedules(QString* reason)
{
    return f_SaveUserList(QString(), m_pProjectorDatas, m_pDeletedIDList, true, reason);
}

// Waits for any background save, fills the held list (header, deletions, records, groups), then
// writes it, with the schedules when asked and behind. Deletions go first because f_SetPjList
// counts the sections still in the list as taken. That way a number just deleted is free for a new
// record in this same save.
int CLumivox5Data::f_SaveUserList(const QString& path, ProjectorMap* map, QList<bool>* deleted, bool withSchedules,
                                  QString* reason)
{
    return RunTraced(-3, [&] {
        f_WaitForUserListWriter();
        const QString target = path.isEmpty() ? GetDefaultUserListPath() : path;
        f_EnsureUserListHeader();
        if (deleted && !deleted->isEmpty())
            f_DeletedPjSettings(deleted);
        f_SetPjList(map);
        f_SetGroupList(map);
        // A rejected list that was copied aside is written over; any other
        // file that is no user list is left alone.
        const bool overRejected = target == m_RejectedUserList;
        std::unique_ptr<CIniFileAccess> schedules;
        // A fresh accessor over a snapshot of the schedule file's text; nothing is built when the
        // file is current.
        if (withSchedules && f_SchedulesBehind())
            schedules.reset(new CIniFileAccess(f_ScheduleFile()->FileTextSnapshot(true)));
        const CBackgroundWriter::Result result = writeListAndSchedules(
            m_pUserList, target, overRejected, schedules.get(), GetDefaultScheduleFilePath(), f_OwnFilesMarker());
        if (reason)
            *reason = result.reason;
        // After a failure the held list keeps the values just set, while the rejected mark and the
        // schedules' saved flag stay as they were, so the next save tries again.
        if (result.code != 0)
            return result.code;
        // The first successful write over the rejected list clears the mark, so later saves check
        // that file again.
        if (overRejected)
            m_RejectedUserList.clear();
        if (schedules)
            m_ScheduleSaved = true;
        return 0;
    });
}

int CLumivox5Data::SaveUserListInBackground(
    CBackgroundWriter* writer, std::function<void(const CBackgroundWriter::Result&, const QString& path)> report,
    const QList<int>* onlyIds)
{
    return RunTraced(-3, [&] {
        if (!writer)
            return -3;
        // Only the last writer given is remembered; f_WaitForUserListWriter waits on it.
        m_pUserListWriter = writer;
        const QString target = GetDefaultUserListPath();
        f_EnsureUserListHeader();
        if (m_pDeletedIDList && !m_pDeletedIDList->isEmpty())
            f_DeletedPjSettings(m_pDeletedIDList);
        ProjectorMap some;
        ProjectorMap* records = m_pProjectorDatas;
        // Ids with no record are skipped.
        if (onlyIds && m_pProjectorDatas) {
            bool all = false;
            for (int id : *onlyIds) {
                CProjectorData* record = m_pProjectorDatas->value(id);
                if (record && record->m_NewEntry)
                    all = true;
                else if (record)
                    some.insert(id, record);
            }
            if (!all)
                records = &some;
        }
        f_SetPjList(records);
        // The groups change with a full save, and with the schedules, which
        // name them by path: a schedule file never names a group that the
        // list written with it does not hold.
        const bool withSchedules = f_SchedulesBehind();
        // f_SetGroupList also rewrites every record's GroupList, so it runs over the whole map
        // even when only some records were written.
        if (records == m_pProjectorDatas || withSchedules)
            f_SetGroupList(m_pProjectorDatas);
        // The list's values as they are now; the writer thread builds its own
        // accessor from them, so the GUI thread neither copies the list nor
        // waits for it, and goes on editing its own at once.
        auto snapshot = std::make_shared<const CIniFileAccess::Snapshot>(m_pUserList->f_Snapshot());
        const bool overRejected = target == m_RejectedUserList;
        // The schedules too, when the schedule file is behind: the two files
        // as one pair, so that they never name a group by different paths.
        std::shared_ptr<const CIniFileAccess::Snapshot> schedules;
        if (withSchedules)
            schedules = std::make_shared<const CIniFileAccess::Snapshot>(f_ScheduleFile()->FileTextSnapshot(true));
        const QString schedulePath = GetDefaultScheduleFilePath();
        const QString marker = f_OwnFilesMarker();
        // Compared when the job reports: the schedules count as saved only if no change came in
        // between. Example: the count is 4 at submit and an edit makes it 5. The report then sees
        // 4 ≠ 5 and leaves m_ScheduleSaved false, so the next save writes the schedules again.
        const quint64 scheduleChanges = m_ScheduleChanges;
        // The job captures only values and builds its own accessors, so it reads no member on the
        // writer thread. The report captures this.
        writer->Submit(
            [snapshot, target, overRejected, schedules, schedulePath, marker] {
                CIniFileAccess list(*snapshot);
                std::unique_ptr<CIniFileAccess> scheduleCopy;
                if (schedules)
                    scheduleCopy.reset(new CIniFileAccess(*schedules));
                return writeListAndSchedules(&list, target, overRejected, scheduleCopy.get(), schedulePath, marker);
            },
            [this, target, overRejected, report, schedules, scheduleChanges](const CBackgroundWriter::Result& result) {
                // Cleared only while the mark still names this target.
                if (result.code == 0 && overRejected && m_RejectedUserList == target)
                    m_RejectedUserList.clear();
                if (schedules && result.code == 0 && scheduleChanges == m_ScheduleChanges)
                    m_ScheduleSaved = true;
                if (report)
                    report(result, target);
            });
        // 0 means the job was handed over, not that it was written; the outcome arrives through
        // report.
        return 0;
    });
}

int CLumivox5Data::ExportUserList(QString path, QString codePage)
{
    // Answers 0 or 1 as WriteIniFile does (1: some characters written as ?), and 2 for any other
    // failure or an exception.
    return RunTraced(2, [&] {
        f_WaitForUserListWriter();
        // An import is written over the list this way.
        if (path == GetDefaultUserListPath())
            SettleOwnFiles();
        // An export always carries the header, so the written file passes CheckUserList when it is
        // imported.
        f_EnsureUserListHeader();
        const int written = m_pUserList->WriteIniFile(path, true, codePage);
        return (written == 0 || written == 1) ? written : 2;
    });
}

int CLumivox5Data::ExportUserList(QString path)
{
    return ExportUserList(path, CIniFileAccess::CODEPAGE_DEFAULT);
}

// A pipe, a device or a link in a loop answers -2 here, as for a save.
int CLumivox5Data::f_IsUserList(QString path)
{
    return isUserListFile(path, -2);
}

// For a load, such a node answers -1. Any answer other than 0 restamps the header of the held
// list.
int CLumivox5Data::CheckUserList(QString path)
{
    const int result = isUserListFile(path, -1);
    if (result != 0)
        f_SetUserListHeaderData();
    return result;
}

// ---------------------------------------------------------------- reader

int CLumivox5Data::f_ReadUserListFile(QString path)
{
    // Answers -1 when the path is not a readable regular file or the read fails, 0 for a user
    // list, and -2 for any other file, whose values are then all dropped from the held list. In
    // every case the held list ends up with the current header.
    return RunTraced(-1, [&] {
        // Looked at before the read: a read that fails would empty the list held here.
        if (CheckRegularFile(path) != FileRead::Done) {
            f_SetUserListHeaderData();
            return -1;
        }
        if (m_pUserList->ReadIniFile(path) != 0) {
            f_SetUserListHeaderData();
            return -1;
        }
        if (magicCodeOf(m_pUserList, HEADER_SECTION) == USERLIST_MAGIC_CODE) {
            f_SetUserListHeaderData();
            return 0;
        }
        // Drops every section just read, so a foreign file's values never reach a later save.
        m_pUserList->SetIniString(QString(), QString(), QString());
        f_SetUserListHeaderData();
        return -2;
    });
}

// Accepts a section only as a LAN entry with a usable address and port. Serial is skipped, a
// missing DeviceType counts as LAN, a missing LanType counts as IP, and HOST needs a HostName key.
// Texts are cut to their maximum lengths, and Enabled is true only for exactly "True".
bool CLumivox5Data::f_ReadProjectorSection(const IniSectionValues& values, QString* settingName,
                                           CProjectorData::TYPE_LAN::Enum* lanType, QString* address, int* port,
                                           QString* lastName, bool* enabled, QString* comment, QList<int>* groups)
{
    const QString empty(QLatin1String(""));

    const QString deviceType = values.value(KEY_DEVICE_TYPE, empty);
    if (deviceType.toUpper() == QLatin1String("SERIAL")) {
        qCDebug(lcAppData, "//////////Not reading usr.lst of Serial Setting//////////");
        return false;
    }
    *settingName = values.value(KEY_SETTING_NAME, empty).left(USERLIST_NAME_MAX);
    if (!deviceType.isEmpty() && deviceType.compare(DEVICE_LAN, Qt::CaseInsensitive) != 0)
        return false;

    // Upper-cased once, so LanType matches in any case; LAN_NETWORK is spelled in mixed case and
    // is upper-cased to compare.
    const QString type = values.value(KEY_LAN_TYPE, LAN_IP).toUpper();
    if (type == LAN_HOST) {
        if (!values.contains(KEY_HOST_NAME))
            return false;
        *address = values.value(KEY_HOST_NAME, empty).left(USERLIST_NAME_MAX);
        *lanType = CProjectorData::TYPE_LAN::HOST;
    } else if (type == LAN_IP) {
        *address = values.value(KEY_IP_ADDRESS, empty);
        *lanType = CProjectorData::TYPE_LAN::IP;
    } else if (type == LAN_NETWORK.toUpper()) {
        *address = values.value(KEY_NETWORK, empty);
        *lanType = CProjectorData::TYPE_LAN::NETWORK;
    } else if (type == LAN_RANGE) {
        *address = values.value(KEY_NETWORK, empty);
        *lanType = CProjectorData::TYPE_LAN::RANGE;
    } else {
        return false;
    }
    if (*lanType != CProjectorData::TYPE_LAN::HOST) {
        // Kept in the clean dotted form the connection can use.
        *address = CProjectorData::CleanAddressText(*address, *lanType);
        // An address that the cleaning leaves empty rejects the section.
        if (address->isEmpty())
            return false;
    }

    // Example: a LanPort of "abc", or none at all, gives DEFAULT_LAN_PORT, while "70000" rejects
    // the section.
    bool isNumber = false;
    *port = values.value(KEY_LAN_PORT, empty).toInt(&isNumber, 10);
    if (!isNumber)
        *port = DEFAULT_LAN_PORT;
    if (*port < 0 || *port > LAN_PORT_MAX)
        return false;

    *lastName = values.value(KEY_LAST_PJ_NAME, empty).left(USERLIST_PJNAME_MAX);
    *enabled = values.value(KEY_ENABLED, TEXT_FALSE) == TEXT_TRUE;
    *comment = values.value(KEY_COMMENT, empty).left(USERLIST_NAME_MAX);
    // The group ids come back sorted ascending; see GroupListGet.
    GroupListGet(values.value(KEY_GROUP_LIST, empty), groups);
    return true;
}

// Rebuilds records and groups from the held list. When live, every live projector is deleted first
// and each section becomes a projector through f_AddProjectorThread. Otherwise records go straight
// into the map and the live projectors are untouched. Sections are read in number order, and each
// record's id is its section number.
void CLumivox5Data::f_UpdatePjListByUserList(ProjectorMap* map, bool live)
{
    RunTraced([&] {
        if (!map)
            return;
        if (live) {
            if (!map->isEmpty())
                DeleteAllProjectors();
            // Whatever the deletion left (records of another map) is not ours.
            if (map != m_pProjectorDatas)
                f_DeleteRecords(map);
            map->clear();
        } else {
            // Filling the dialog's copy never touches the live projectors.
            f_DeleteRecords(map);
            if (map == m_pProjectorDatasTemp)
                f_ResetFlags(m_pIDUsedListTemp, ID_MAX);
        }
        // Groups are made before the records, which look up their group ids in m_ProjectorGroups.
        f_DeleteGroups();

        QSet<QString> groupPaths;
        const QHash<int, int> joined =
            f_AddUserListGroups(IniSectionValues(m_pUserList, GROUP_SECTION), &groupPaths);

        int accepted = 0;
        for (int n = 1; n <= ID_MAX; ++n) {
            const QString sectionName = f_SectionName(n);
            if (m_pUserList->GetIniSectionSpelling(sectionName).isEmpty())
                continue;
            QString settingName;
            CProjectorData::TYPE_LAN::Enum lanType = CProjectorData::TYPE_LAN::IP;
            QString address;
            int port = DEFAULT_LAN_PORT;
            QString lastName;
            bool enabled = false;
            QString comment;
            QList<int> groupIds;
            const IniSectionValues values(m_pUserList, sectionName);
            if (!f_ReadProjectorSection(values, &settingName, &lanType, &address, &port, &lastName, &enabled, &comment,
                                        &groupIds))
                continue;
            // Only accepted sections count. With USERLIST_PROJECTOR_MAX already accepted, the next
            // valid section stops the read, while invalid sections never count.
            if (++accepted > USERLIST_PROJECTOR_MAX)
                break;

            CProjectorData* record = nullptr;
            if (live) {
                // A null answer ends the read; the records made so far stay.
                record = f_AddProjectorThread(n);
                if (!record)
                    break;
            } else {
                record = new CProjectorData(m_pProfileList, n);
                // A record already under this id in the map is freed before it is replaced.
                delete map->value(n, nullptr);
                map->insert(n, record);
            }
            record->m_SettingName = settingName;
            record->m_SectionName = sectionName;
            record->m_SectionNumber = n;
            record->m_DeviceKind = 0;
            record->m_AddressType = lanType;
            record->m_Address = address;
            record->m_Port = QString::number(port);
            record->m_Status[CProjectorData::StLastProjectorName].FromString(lastName);
            record->m_Enabled = enabled;
            record->m_Comment = comment;

            // Each listed id is redirected to the group it joined, and the record is flagged so
            // the next save writes the kept id. An id the file has no group for adds nothing.
            for (int listedId : qAsConst(groupIds)) {
                if (listedId == 0)
                    break;
                const int groupId = joined.value(listedId, listedId);
                if (groupId != listedId)
                    record->m_GroupsChanged = true;
                for (CProjectorGroup* group : qAsConst(*m_ProjectorGroups)) {
                    if (group->m_GroupID != groupId)
                        continue;
                    group->m_Projectors->insert(n, n);
                    record->m_GroupList.insert(groupId, group->m_GroupPath);
                }
            }
        }
        // After the members: a group made here must not take in a projector
        // that lists an id the file has no group for.
        f_AddMissingParentGroups(groupPaths);
    });
}

// Reads each [Group] key from GROUP_ID_MIN to GROUP_ID_MAX in order, skips empty entries, and
// decides which id keeps each path.
QHash<int, int> CLumivox5Data::f_AddUserListGroups(const IniSectionValues& groups, QSet<QString>* paths)
{
    struct ReadGroup
    {
        int id;
        QString path;
        bool standIn; // the path held a stand-in for the separator
    };
    QList<ReadGroup> read;
    for (int id = CProjectorGroup::GROUP_ID_MIN; id <= CProjectorGroup::GROUP_ID_MAX; ++id) {
        const QString text = groups.value(QString::number(id).rightJustified(3, QLatin1Char('0')), QString(""));
        if (text.isEmpty())
            continue;
        const QString path = CProjectorGroup::PathNamedBy(text);
        read.append(ReadGroup{id, path, path != text});
    }

    // The tree has one node for a path and the node one group id, so the
    // ids of one path are one group: the lowest id written with the
    // separator, else the lowest read through a stand-in, and the others
    // join it.
    QHash<QString, int> keeper;
    for (const ReadGroup& group : qAsConst(read)) {
        if (!group.standIn && !keeper.contains(group.path))
            keeper.insert(group.path, group.id);
    }
    for (const ReadGroup& group : qAsConst(read)) {
        if (group.standIn && !keeper.contains(group.path))
            keeper.insert(group.path, group.id);
    }

    QHash<int, int> joined;
    for (const ReadGroup& group : qAsConst(read)) {
        const int keeperId = keeper.value(group.path);
        if (keeperId == group.id) {
            paths->insert(group.path);
            // One read through a stand-in is written back with the separator
            // at the next save: the Shift_JIS export has no yen sign.
            f_AddProjectorGroups(group.path, group.id,
                                 group.standIn ? CProjectorGroup::EditRename : CProjectorGroup::EditNone);
            continue;
        }
        // Held as a deleted group: the next save empties its entry, and its
        // members are the other group's.
        joined.insert(group.id, keeperId);
        // Given a null path and kept out of the tree, so IsGroupPathHeld and the rename checks
        // skip it as a deleted group.
        f_AddProjectorGroups(QString(), group.id, CProjectorGroup::EditDelete);
        if (CProjectorGroup* blank = f_FindGroupByID(group.id))
            blank->m_InTree = false;
    }
    return joined;
}

// Sorted, so a parent is checked before the paths below it, and f_FindGroupByPath keeps any parent
// from being made twice. Example: if only [A,B,C] is held, [A] and then [A,B] are created, each as
// EditCreate so the next save writes them. When no id is free, all remaining parents are given up.
void CLumivox5Data::f_AddMissingParentGroups(const QSet<QString>& paths)
{
    QStringList sorted = paths.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QString& path : qAsConst(sorted)) {
        // Parents of a path the tree cannot place would give nodes of no use.
        if (!CProjectorGroup::TreeCanShow(path))
            continue;
        const QStringList segments = path.split(CProjectorGroup::PATH_SEPARATOR, Qt::KeepEmptyParts);
        QString parent;
        for (int i = 0; i + 1 < segments.size(); ++i) {
            parent += (i > 0 ? QString(CProjectorGroup::PATH_SEPARATOR) : QString()) + segments.at(i);
            if (f_FindGroupByPath(parent))
                continue;
            // The tree shows a group only below its parent's node: without
            // one, the path would name no node.
            if (UpdateGroupDataAtCreateGroup(parent) < 0)
                return;
        }
    }
}

// Answers f_ReadUserListFile's code, or -2 if the read threw. The records and groups are rebuilt
// only on 0.
int CLumivox5Data::LoadUserList(QString path, ProjectorMap* map, bool live)
{
    int result = -2;
    RunTraced([&] {
        f_WaitForUserListWriter();
        const QString target = path.isEmpty() ? GetDefaultUserListPath() : path;
        result = f_ReadUserListFile(target);
        // Left as it is, the rejected list would block every save of this run.
        if (result == -2 && m_RejectedUserListCopy.isEmpty() && target == GetDefaultUserListPath())
            f_SetRejectedUserListAside(target);
        if (result < 0)
            return;
        f_UpdatePjListByUserList(map, live);
    });
    return result;
}

// Flags every number that either has a section in the held list or is a key of the map.
void CLumivox5Data::f_RebuildIDUsedList(QList<bool>* flags, ProjectorMap* map)
{
    RunTraced([&] {
        GetSectionIDUsedList(SECTION_PREFIX, flags, ID_MAX);
        if (!map)
            return;
        for (int id : map->keys())
            f_SetFlag(flags, id, true);
    });
}

int CLumivox5Data::LoadUserList()
{
    // The flags are rebuilt even when the load failed, from whatever the held list and the map
    // then hold.
    const int result = LoadUserList(QString(), m_pProjectorDatas, true);
    f_RebuildIDUsedList(m_pIDUsedList, m_pProjectorDatas);
    return result;
}

int CLumivox5Data::LoadTempUserList()
{
    // Fills the dialog's copy; the live records are left alone.
    const int result = LoadUserList(QString(), m_pProjectorDatasTemp, false);
    f_RebuildIDUsedList(m_pIDUsedListTemp, m_pProjectorDatasTemp);
    return result;
}

// Imports a list from path. The file is checked first, so a file that is not a user list leaves
// everything as it was. Only after that are the records, groups and held list cleared and the file
// loaded.
int CLumivox5Data::LoadUserList(QString path)
{
    f_WaitForUserListWriter();
    const int checked = CheckUserList(path);
    if (checked < 0)
        return checked;
    f_ClearUserList();
    const int result = LoadUserList(path, m_pProjectorDatas, true);
    f_RebuildIDUsedList(m_pIDUsedList, m_pProjectorDatas);
    return result;
}

bool CLumivox5Data::f_SetRejectedUserListAside(const QString& path)
{
    // Nothing is marked when the copy failed, so saves keep refusing the file.
    const QString aside = CopyRejectedFileAside(path);
    if (aside.isEmpty())
        return false;
    m_RejectedUserList = path;
    m_RejectedUserListCopy = aside;
    return true;
}

QString CLumivox5Data::CopyRejectedFileAside(const QString& path)
{
    return RunTraced(QString(), [&] {
        const QString aside = path + QStringLiteral(".bad");
        QByteArray bytes;
        // The original is read whole, and only as a regular file, before anything is written.
        if (ReadRegularFile(path, &bytes) != FileRead::Done) {
            qCDebug(lcAppData, "[%s] cannot be read to be set aside", qUtf8Printable(path));
            return QString();
        }
        QSaveFile copy(aside);
        if (!copy.open(QIODevice::WriteOnly) || !WriteWholeAndCommit(copy, bytes)) {
            qCDebug(lcAppData, "[%s] cannot be set aside as [%s]", qUtf8Printable(path), qUtf8Printable(aside));
            return QString();
        }
        qCDebug(lcAppData, "[%s] failed its format check; set aside as [%s]", qUtf8Printable(path), qUtf8Printable(aside));
        return aside;
    });
}

QString CLumivox5Data::GetRejectedUserListCopy() const
{
    return m_RejectedUserListCopy;
}

// Empties everything the user list feeds: records, the paste list, the deleted and temporary id
// flags, the group id table, the groups, and finally the held list itself. The new list is made
// before the old one is freed, and it starts without a header.
void CLumivox5Data::f_ClearUserList()
{
    RunTraced([&] {
        DeleteAllProjectors();
        m_PasteProjectorIDs.clear();
        f_ResetFlags(m_pDeletedIDList, ID_MAX);
        f_ResetFlags(m_pIDUsedListTemp, ID_MAX);
        InitGroupIDUsedList();
        f_DeleteGroups();
        CIniFileAccess* fresh = new CIniFileAccess();
        delete m_pUserList;
        m_pUserList = fresh;
    });
}
