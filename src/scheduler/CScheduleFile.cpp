/*
 * Keeps the schedule collection and the no-operating day list in an INI-style file through one
 * CIniFileAccess accessor, which the object owns together with the CScheduleManager.
 * LoadScheduleFile reads the file into the accessor and checks the header's magic and revision
 * codes. It then turns each numbered schedule section into a CScheduleData with f_GetScheduleData
 * for the manager, and can rebuild the day list from the holiday section. Saving runs the other
 * way: f_FillFileText clears the accessor and writes the header, one section per collection entry
 * and the day list, which is then written to a path or copied as a snapshot. Byte fields travel as
 * hexadecimal text.
 */
#include "CScheduleFile.h"

#include "AppPaths.h"
#include "CIniFileAccess.h"
#include "CNoOperatingDate.h"
#include "CProjectorGroup.h"
#include "IniSectionValues.h"
#include "CScheduleData.h"
#include "ExceptionTrace.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "LogCategories.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

const QString CScheduleFile::DEF_SCH_PATH = QStringLiteral("Corvex Projector User Fennick/Lumivox 5");
const QString CScheduleFile::DEF_SCHEDULE_NAME = QStringLiteral("Schedule.scd");
const QString CScheduleFile::HEAD_SECTION = QStringLiteral("Header Info");
const QString CScheduleFile::SCHEDULE_DATA_SECTION = QStringLiteral("ScheduleData ");
const QString CScheduleFile::HOLIDAY_SECTION = QStringLiteral("Holiday");
const QString CScheduleFile::MagicCode_Key = QStringLiteral("MagicCode");
const QString CScheduleFile::RevCode_Key = QStringLiteral("RevCode");
const QString CScheduleFile::ScheduleCount_Key = QStringLiteral("ScheduleCount");
const QString CScheduleFile::TargetType_Key = QStringLiteral("TargetType");
const QString CScheduleFile::TargetName_Key = QStringLiteral("TargetName");
const QString CScheduleFile::Function_Key = QStringLiteral("Function");
const QString CScheduleFile::InputTerminal_Key = QStringLiteral("InputTerminal");
const QString CScheduleFile::DurationType_Key = QStringLiteral("DurationType");
const QString CScheduleFile::StartDayYear_Key = QStringLiteral("StartDay Year");
const QString CScheduleFile::StartDayMonth_Key = QStringLiteral("StartDay Month");
const QString CScheduleFile::StartDayDay_Key = QStringLiteral("StartDay Day");
const QString CScheduleFile::StartDayHour_Key = QStringLiteral("StartDay Hour");
const QString CScheduleFile::StartDayMinute_Key = QStringLiteral("StartDay Minute");
const QString CScheduleFile::StartDaySecond_Key = QStringLiteral("StartDay Second");
const QString CScheduleFile::FinishDayYear_Key = QStringLiteral("FinishDay Year");
const QString CScheduleFile::FinishDayMonth_Key = QStringLiteral("FinishDay Month");
const QString CScheduleFile::FinishDayDay_Key = QStringLiteral("FinishDay Day");
const QString CScheduleFile::FinishDayHour_Key = QStringLiteral("FinishDay Hour");
const QString CScheduleFile::FinishDayMinute_Key = QStringLiteral("FinishDay Minute");
const QString CScheduleFile::FinishDaySecond_Key = QStringLiteral("FinishDay Second");
const QString CScheduleFile::ExecuteTimeHour_Key = QStringLiteral("ExecuteTime Hour");
const QString CScheduleFile::ExecuteTimeMinute_Key = QStringLiteral("ExecuteTime Minute");
const QString CScheduleFile::ExecuteTimeSecond_Key = QStringLiteral("ExecuteTime Second");
const QString CScheduleFile::DayOfWeek_Key = QStringLiteral("DayOfWeek");
const QString CScheduleFile::Enable_Key = QStringLiteral("Enable");
const QString CScheduleFile::UseFinishDay_Key = QStringLiteral("UseFinishDay");
const QString CScheduleFile::Comment_Key = QStringLiteral("Comment");
const QString CScheduleFile::HolidayCount_Key = QStringLiteral("Count");
const QString CScheduleFile::HolidayDayData_Key = QStringLiteral("DayData ");
const QString CScheduleFile::MAGIC_CODE = QStringLiteral("ScheduleData");
const QString CScheduleFile::REVISION_CODE = QStringLiteral("Rev.1.0");

namespace {

// The load never takes more records than a collection holds.
const int MAX_LOADED_SCHEDULES = CScheduleManager::MAX_SCHEDULE_KEY + 1;

// Two lower-case hexadecimal digits of the low byte, then "H" (0x1A: "1aH").
QString hexText(int value)
{
    // Only the low byte is kept, so the text is always two digits: 5 gives "05H", 300 (0x12C)
    // gives "2cH", and -1 gives "ffH".
    return QStringLiteral("%1H").arg(value & 0xFF, 2, 16, QLatin1Char('0'));
}

// "1AH" and "1a" are 0x1A; text that is no hexadecimal number is 0.
int hexValue(QString text)
{
    // Only upper-case H is removed, wherever it stands; the parameter is a copy, so the caller's
    // string is untouched. A trailing lower-case "h" makes the parse fail.
    text.remove(QLatin1Char('H'));
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    // Empty text and numbers too large for int also fail and give 0; "-5" parses to -5, which is
    // why the callers mask or range-check the result.
    return ok ? value : 0;
}

// An input terminal code is one byte: a number beyond it is as invalid as
// unreadable text (it would be saved as another code).
int terminalValue(const QString& text)
{
    const int value = hexValue(text);
    // Worked: "1FFH" is 511 and "-5" is -5, so both become 0, as does "zz"; "FFH" stays 255.
    return value >= 0 && value <= 0xFF ? value : 0;
}

// A null value would ask the accessor for a deletion.
QString bare(const QString& value)
{
    // TargetName and Comment are the free-text fields written through here, so an unset string is
    // saved as an empty value.
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// A group target as stored: group paths written on a Japanese system carry
// the yen sign for the separator, after the prefix too. The path is the one
// the user list reader takes from the same text, so that the schedule still
// reaches the group.
QString groupTargetName(const QString& stored)
{
    const QString prefix = CScheduleTargetText::GroupPrefix();
    if (stored.startsWith(prefix, Qt::CaseSensitive)) {
        const QString rest = stored.mid(prefix.size());
        for (const QString& separator :
             QStringList{QString(CProjectorGroup::PATH_SEPARATOR)} + CProjectorGroup::SeparatorStandIns()) {
            if (rest.startsWith(separator, Qt::CaseSensitive))
                return CScheduleTargetText::Group(CProjectorGroup::PathNamedBy(rest.mid(separator.size())));
        }
    }
    return CProjectorGroup::WithSeparators(stored);
}

} // namespace

// Only supplies the program's own folder and file name; all member setup happens in the
// two-argument constructor.
CScheduleFile::CScheduleFile()
    : CScheduleFile(AppPaths::homeFolder() + QStringLiteral("/Application Data/") + DEF_SCH_PATH,
                    DEF_SCHEDULE_NAME)
{
}

// Nothing is read here: the accessor and manager start empty until LoadScheduleFile. Both are
// owned raw pointers freed in the destructor, so a copy would free them twice; copy and assignment
// are deleted in the header.
CScheduleFile::CScheduleFile(const QString& folder, const QString& fileName)
    : m_pScheduleManager(new CScheduleManager())
    , m_HolidayCount(0)
    , m_pIniFile(new CIniFileAccess())
    , m_Folder(folder)
    , m_FileName(fileName)
{
}

CScheduleFile::~CScheduleFile()
{
    delete m_pIniFile;
    delete m_pScheduleManager;
    m_HolidayList.clear();
}

// Pads to at least three digits and never cuts: 7 gives "ScheduleData 007" and 1000 gives
// "ScheduleData 1000"; the space comes from SCHEDULE_DATA_SECTION.
QString CScheduleFile::f_SectionName(int number)
{
    return SCHEDULE_DATA_SECTION + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString CScheduleFile::f_DayDataKey(int number)
{
    // Padded to five digits the same way: 12 gives "DayData 00012", the exact spelling
    // f_GetHolidayData requires of a day key.
    return HolidayDayData_Key + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// Load

bool CScheduleFile::LoadScheduleFile(bool withHolidays)
{
    return RunTraced(false, [&] {
        // Everything below reads from the accessor filled here, not from the disk.
        m_pIniFile->ReadIniFile(m_Folder + QLatin1Char('/') + m_FileName);

        // Sections and keys are found whatever their case: a hand-edited
        // "function=2" is the schedule's function, not a missing key.
        const IniSectionValues head(m_pIniFile, HEAD_SECTION);
        const QString magic = head.value(MagicCode_Key, QLatin1String(""));
        const QString revision = head.value(RevCode_Key, QLatin1String(""));
        // The codes are compared ignoring case, so a header rewritten in lower case still passes.
        if (magic.compare(MAGIC_CODE, Qt::CaseInsensitive) != 0
            || revision.compare(REVISION_CODE, Qt::CaseInsensitive) != 0) {
            // On a mismatch the accessor is emptied and left holding only the two codes that were
            // read, so nothing else from a foreign file stays in it; the collection and day list
            // are not touched.
            m_pIniFile->SetIniString(QString(), QString(), QString());
            m_pIniFile->SetIniString(HEAD_SECTION, MagicCode_Key, magic);
            m_pIniFile->SetIniString(HEAD_SECTION, RevCode_Key, revision);
            return false;
        }

        // Only sections that are there are loaded: a damaged count must not
        // invent enabled power-on schedules for every projector. Section
        // numbers beyond what a collection holds could never be loaded.
        const int count = std::min(head.intValue(ScheduleCount_Key, 0), MAX_LOADED_SCHEDULES);
        int missing = 0;
        for (int i = 0; i < count; ++i) {
            const IniSectionValues section(m_pIniFile, f_SectionName(i));
            // A section with no keys is counted and skipped, and the numbering goes on, so a gap
            // in the numbers does not stop later sections loading.
            if (section.keys().isEmpty()) {
                ++missing;
                continue;
            }
            CScheduleData* data = f_GetScheduleData(section);
            // The manager keeps the object only when it accepts it. On refusal the object is freed
            // here and the load stops, still returning true with the schedules added so far.
            if (!m_pScheduleManager->f_AddSchedule(data, false)) {
                delete data;
                break;
            }
        }
        if (missing > 0)
            qCDebug(lcScheduler, "CScheduleFile::LoadScheduleFile %d schedule section(s) missing", missing);

        // Without holidays the day list and its count keep what they held.
        if (withHolidays)
            f_GetHolidayData(IniSectionValues(m_pIniFile, HOLIDAY_SECTION));
        return true;
    });
}

// Every field is read with the fresh CScheduleData's own value as the default, so a missing key
// leaves that default in place; the caller owns the returned object.
CScheduleData* CScheduleFile::f_GetScheduleData(const IniSectionValues& section)
{
    CScheduleData* data = new CScheduleData();

    data->TargetType = section.intValue(TargetType_Key, data->TargetType);
    const QString target = section.value(TargetName_Key, data->TargetName);
    // Only group targets go through groupTargetName; every other type takes the stored text
    // through WithSeparators alone.
    data->TargetName = data->TargetType == CScheduleData::TARGET_TYPE::Group ? groupTargetName(target)
                                                                             : CProjectorGroup::WithSeparators(target);
    data->Function = section.intValue(Function_Key, data->Function);
    // A missing key falls back to the default written as hex text; a present value that is
    // unreadable or beyond one byte gives 0 rather than the default.
    data->InputTerminal = terminalValue(section.value(InputTerminal_Key, hexText(data->InputTerminal)));
    data->DurationType = section.intValue(DurationType_Key, data->DurationType);

    // Each part falls back to the matching part of def. Parts are not range-checked: a month of 13
    // gives an invalid QDate, and the QDateTime built from it is invalid too. Milliseconds are
    // always 0.
    auto readDateTime = [&](const QDateTime& def, const QString& y, const QString& mo, const QString& d,
                            const QString& h, const QString& mi, const QString& s) {
        const QDate date(section.intValue(y, def.date().year()), section.intValue(mo, def.date().month()),
                         section.intValue(d, def.date().day()));
        const QTime time(section.intValue(h, def.time().hour()), section.intValue(mi, def.time().minute()),
                         section.intValue(s, def.time().second()), 0);
        return QDateTime(date, time);
    };
    data->StartDay = readDateTime(data->StartDay, StartDayYear_Key, StartDayMonth_Key, StartDayDay_Key,
                                  StartDayHour_Key, StartDayMinute_Key, StartDaySecond_Key);
    data->FinishDay = readDateTime(data->FinishDay, FinishDayYear_Key, FinishDayMonth_Key, FinishDayDay_Key,
                                   FinishDayHour_Key, FinishDayMinute_Key, FinishDaySecond_Key);
    // The same rule as for the dates: an hour of 25 leaves ExecuteTime invalid rather than
    // clamped.
    data->ExecuteTime = QTime(section.intValue(ExecuteTimeHour_Key, data->ExecuteTime.hour()),
                              section.intValue(ExecuteTimeMinute_Key, data->ExecuteTime.minute()),
                              section.intValue(ExecuteTimeSecond_Key, data->ExecuteTime.second()), 0);

    // Masked to a byte: "7fH" gives 127 and "1FFH" gives 255; as with the terminal, unreadable
    // text gives 0 rather than the default.
    data->DayOfWeek = quint8(hexValue(section.value(DayOfWeek_Key, hexText(data->DayOfWeek))) & 0xFF);
    // A flag that is there is set only by 1; a missing one keeps the default.
    auto readFlag = [&](const QString& key, bool def) {
        if (!section.contains(key))
            return def;
        bool ok = false;
        // Only text that parses to exactly 1 sets the flag: "1" is true, while "2", "yes" or an
        // empty value are false.
        return section.value(key, QString()).toInt(&ok, 10) == 1 && ok;
    };
    data->Enable = readFlag(Enable_Key, data->Enable);
    data->UseFinishDay = readFlag(UseFinishDay_Key, data->UseFinishDay);
    data->Comment = section.value(Comment_Key, data->Comment);
    return data;
}

// Rebuilds the day list from scratch on every call and always returns true.
bool CScheduleFile::f_GetHolidayData(const IniSectionValues& holidays)
{
    RunTraced([&] {
        m_HolidayList.clear();
        const int count = holidays.intValue(HolidayCount_Key, 0);
        // Only the day keys the section holds are read, in number order: a
        // count taken from the file never drives the loop.
        const QString prefix = HolidayDayData_Key.toUpper();
        QList<int> numbers;
        for (const QString& key : holidays.keys()) {
            const QString folded = key.toUpper();
            if (!folded.startsWith(prefix))
                continue;
            bool ok = false;
            const int n = folded.midRef(prefix.size()).toInt(&ok, 10);
            // A key is kept only if its number is 1 to Count and it is spelled as f_DayDataKey
            // spells it, ignoring case. With Count=3, "DayData 00002" and "daydata 00002" both
            // give 2, while "DayData 2" (wrong padding) and "DayData 00009" (above Count) are
            // dropped.
            if (ok && n >= 1 && n <= count && folded == f_DayDataKey(n).toUpper())
                numbers.append(n);
        }
        std::sort(numbers.begin(), numbers.end());
        // Keys that differ only in case give the same number twice; after sorting, each number is
        // read once.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (int n : qAsConst(numbers)) {
            // An offset read as negative is left out, so the list holds only offsets of 0 or more,
            // in key-number order.
            const int offset = holidays.intValue(f_DayDataKey(n), -1);
            if (offset >= 0)
                m_HolidayList.append(offset);
        }
    });
    // Set after the list is rebuilt, so the count f_SetHolidayData writes matches the keys it
    // writes.
    m_HolidayCount = m_HolidayList.size();
    return true;
}

// ---------------------------------------------------------------------------
// Save

int CScheduleFile::SaveScheduleFile(const QString& path, bool withHolidays)
{
    // The same as the three-argument form, with the accessor's default code page.
    return SaveScheduleFile(path, withHolidays, CIniFileAccess::CODEPAGE_DEFAULT);
}

int CScheduleFile::SaveScheduleFile(const QString& path, bool withHolidays, const QString& codePage)
{
    return RunTraced(2, [&] {
        const int result = f_FillFileText(withHolidays).WriteIniFile(path, true, codePage);
        // Any other result from the writer is reported as 2, so callers only ever see the three
        // values the header documents.
        return result == 0 || result == 1 ? result : 2;
    });
}

CIniFileAccess::Snapshot CScheduleFile::FileTextSnapshot(bool withHolidays)
{
    // Fills the same accessor as a save but writes nothing to disk; a later fill or load replaces
    // its contents.
    return f_FillFileText(withHolidays).f_Snapshot();
}

CIniFileAccess& CScheduleFile::f_FillFileText(bool withHolidays)
{
    // The written file holds only what follows, whatever the path held.
    m_pIniFile->SetIniString(QString(), QString(), QString());

    const CScheduleManager::ScheduleMap& map = m_pScheduleManager->f_GetScheduleMap();
    m_pIniFile->SetIniString(HEAD_SECTION, MagicCode_Key, MAGIC_CODE);
    m_pIniFile->SetIniString(HEAD_SECTION, RevCode_Key, REVISION_CODE);
    // The count is the map size, null entries included. A null value still uses up its number
    // below, so with three entries and a null in the middle, sections 000 and 002 are written and
    // the load skips 001 as missing.
    m_pIniFile->SetIniInt(HEAD_SECTION, ScheduleCount_Key, map.size());

    // Numbered by position: the load reads sections 000 to count - 1,
    // whatever keys the collection uses.
    int number = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++number) {
        if (it.value())
            f_SetScheduleData(f_SectionName(number), *it.value());
    }
    if (withHolidays)
        f_SetHolidayData();
    // The accessor itself is returned, not a copy, so the caller's write or snapshot sees exactly
    // this content.
    return *m_pIniFile;
}

void CScheduleFile::f_SetScheduleData(const QString& section, const CScheduleData& data)
{
    CIniFileAccess& ini = *m_pIniFile;
    // Each field uses the encoding f_GetScheduleData reads back: plain integers, hex text for the
    // two byte fields, 1 or 0 for the flags, and six integers per date.
    ini.SetIniInt(section, TargetType_Key, data.TargetType);
    ini.SetIniString(section, TargetName_Key, bare(data.TargetName));
    ini.SetIniInt(section, Function_Key, data.Function);
    // Only the low byte is saved: a terminal value of 0x12C is written as "2cH".
    ini.SetIniString(section, InputTerminal_Key, hexText(data.InputTerminal));
    ini.SetIniInt(section, DurationType_Key, data.DurationType);

    auto writeDateTime = [&](const QDateTime& value, const QString& y, const QString& mo, const QString& d,
                             const QString& h, const QString& mi, const QString& s) {
        ini.SetIniInt(section, y, value.date().year());
        ini.SetIniInt(section, mo, value.date().month());
        ini.SetIniInt(section, d, value.date().day());
        ini.SetIniInt(section, h, value.time().hour());
        ini.SetIniInt(section, mi, value.time().minute());
        ini.SetIniInt(section, s, value.time().second());
    };
    writeDateTime(data.StartDay, StartDayYear_Key, StartDayMonth_Key, StartDayDay_Key, StartDayHour_Key,
                  StartDayMinute_Key, StartDaySecond_Key);
    writeDateTime(data.FinishDay, FinishDayYear_Key, FinishDayMonth_Key, FinishDayDay_Key,
                  FinishDayHour_Key, FinishDayMinute_Key, FinishDaySecond_Key);
    ini.SetIniInt(section, ExecuteTimeHour_Key, data.ExecuteTime.hour());
    ini.SetIniInt(section, ExecuteTimeMinute_Key, data.ExecuteTime.minute());
    ini.SetIniInt(section, ExecuteTimeSecond_Key, data.ExecuteTime.second());
    ini.SetIniString(section, DayOfWeek_Key, hexText(data.DayOfWeek));
    ini.SetIniInt(section, Enable_Key, data.Enable ? 1 : 0);
    ini.SetIniInt(section, UseFinishDay_Key, data.UseFinishDay ? 1 : 0);
    ini.SetIniString(section, Comment_Key, bare(data.Comment));
}

bool CScheduleFile::f_SetHolidayData()
{
    // The load accepts day keys numbered only 1 to Count, so m_HolidayCount must not be below the
    // list size; the functions here that rebuild the list set it to exactly that size.
    m_pIniFile->SetIniInt(HOLIDAY_SECTION, HolidayCount_Key, m_HolidayCount);
    for (int i = 0; i < m_HolidayList.size(); ++i)
        m_pIniFile->SetIniInt(HOLIDAY_SECTION, f_DayDataKey(i + 1), m_HolidayList.at(i));
    return true;
}

void CScheduleFile::SetHolidayParam(const CNoOperatingDate& dates)
{
    RunTraced([&] {
        m_HolidayList.clear();
        const int days = CNoOperatingDate::DayCount();
        // Offsets are visited in ascending order from 0 to DayCount - 1, so the list comes out
        // sorted and without repeats, the same shape a load produces.
        for (int offset = 0; offset < days; ++offset) {
            if (dates.IsNoOperatingDate(offset))
                m_HolidayList.append(offset);
        }
    });
    m_HolidayCount = m_HolidayList.size();
}
