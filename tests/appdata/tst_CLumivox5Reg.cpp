/*
 * Drives the settings store through a property-list file in a fresh folder for each test, checking
 * how each group of values is written, read back and encoded. The helpers at the top fill a record
 * with values that differ from the initial ones, write raw keys the way another program would, and
 * read the file back either as raw bytes or as a key-to-value map through the same plist format.
 * Most tests write with one store object and read with a second, so only what the file holds
 * passes between them. Later tests put damaged files, special file nodes, a swapping pipe or an
 * unwritable folder where the file should be. They check that the store returns, reports its
 * status and sets damaged files aside.
 */
#include <QtTest>

#include "AppPaths.h"
#include "CListViewColumnStatus.h"
#include "CLumivox5Reg.h"
#include "CMailSettings.h"
#include "CNoOperatingDate.h"
#include "COptionSettings.h"
#include "CPlistSettingsFormat.h"
#include "CTestFolders.h"
#include "FileTestSupport.h"

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Short alias for the store class, used for its static constants, encoders and file path.
typedef CLumivox5Reg R;

// Fills the store's column layout with the built-in table.
void useDefaultColumns(CLumivox5Reg& reg)
{
    // The store copies the map it is given, as setColumnsCopiesTheGivenMap checks, so the built
    // map is deleted right after the copy. Without a column table the store has no columns to fill
    // on Read.
    CListViewColumnStatus::ColumnMap columns;
    CListViewColumnStatus::f_MakePjListColumns(&columns);
    reg.SetPjListColumnStatus(columns);
    CListViewColumnStatus::DeleteColumns(&columns);
}

QByteArray fileBytes()
{
    QFile file(CLumivox5Reg::SettingsFilePath());
    // An absent or unreadable file gives an empty array, which the damaged-file tests compare
    // against exact bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file as another program sees it: every key with its stored value.
QVariantMap fileContent()
{
    // Reads through the same plist format the store uses, so each key comes back as a slash-joined
    // path of group and name, the form key() builds.
    QSettings settings(CLumivox5Reg::SettingsFilePath(), CPlistSettingsFormat::Format());
    QVariantMap content;
    for (const QString& key : settings.allKeys())
        content.insert(key, settings.value(key));
    return content;
}

// Joins a group path and a value name in the slash form QSettings uses for nested keys.
QString key(const QString& group, const QString& name)
{
    return group + QLatin1Char('/') + name;
}

// Writes keys into the file the way another writer would.
void putRaw(const QString& group, const QString& name, const QVariant& value)
{
    // The QSettings object is destroyed at the end of the function, which writes the change to the
    // file before the store next reads it.
    QSettings settings(CLumivox5Reg::SettingsFilePath(), CPlistSettingsFormat::Format());
    settings.setValue(key(group, name), value);
}

QStringList groupsIn(const QVariantMap& content)
{
    // Reports which groups hold at least one key, in the fixed order of the list below rather than
    // file order, with the base path cut off, so a Mail key yields "Mail". The schedule's
    // auto-execute key does not count toward the Schedule group because mask 0x200 writes it
    // alone; without that exclusion the "0x200 alone" row would list Schedule.
    QStringList groups;
    const QStringList all = { R::APPREG_KEY_OPTION, R::APPREG_KEY_PATH, R::APPREG_KEY_POSITION,
                              R::APPREG_KEY_VIEWOPTION, R::APPREG_KEY_VIEWPJLIST, R::APPREG_KEY_MAIL,
                              R::APPREG_KEY_SCHEDULE, R::APPREG_KEY_OFFLINE_MODE, R::APPREG_KEY_START_APPDATA };
    for (const QString& group : all) {
        for (auto it = content.constBegin(); it != content.constEnd(); ++it) {
            if (it.key().startsWith(group + QLatin1Char('/'))
                && it.key() != key(R::APPREG_KEY_SCHEDULE, R::APPREG_NAME_AUTOEXECUTESCHEDULE)) {
                // mid() with the base path's size drops the shared prefix; the break keeps each
                // group to one entry however many keys it holds.
                groups.append(group.mid(R::APPREG_KEY_BASEPATH.size()));
                break;
            }
        }
    }
    return groups;
}

// A record with every member away from its initial value.
void fillRecord(CLumivox5Reg& reg)
{
    // Every value differs from the initial one checked in noFileKeepsTheInitialValues, so a member
    // that is not written or not read back shows up as a failed comparison.
    reg.m_PathExportCSV = QStringLiteral("/exports/list.csv");
    reg.m_PathExportUserList = QStringLiteral("/exports/users.lst");
    // A negative X checks that signed integers pass through the file unchanged.
    reg.m_MainX = -20;
    reg.m_MainY = 30;
    reg.m_MainWidth = 1024;
    reg.m_MainHeight = 700;
    reg.m_MainTabVisible = false;
    reg.m_OfflineMenu = true;
    reg.m_Offline = true;
    reg.m_PjListSortID = 8;
    reg.m_PjListSortAssending = false;
    reg.m_ScheduleFilePath = QStringLiteral("/schedules/My.scd");
    reg.m_AutoExecuteSchedule = true;

    CMailSettings& mail = *reg.m_pMailSettings;
    mail.m_Recipients = QList<QString>() << "a@example.org" << "b@example.org" << "c@example.org";
    mail.m_Comment = QStringLiteral("line 1\nline 2");
    mail.m_Enabled = true;
    mail.m_SMTPServer = QStringLiteral("smtp.example.org");
    mail.m_POP3Server = QStringLiteral("pop.example.org");
    mail.m_User = QStringLiteral("operator");
    // The ampersand and angle brackets must be escaped in the XML file and come back unchanged;
    // ourFileIsAWellFormedPropertyList checks that escaping with an independent reader.
    mail.m_Pass = QStringLiteral("s3cret & <pass>");
    mail.m_Sender = QStringLiteral("lumivox@example.org");
    mail.m_Authority = 2;
    mail.m_SMTPOverSSL = true;

    COptionSettings& option = *reg.m_pOptionSettings;
    option.m_Resident = true;
    option.m_SaveLog = true;
    option.m_AutoUpdate = true;
    option.m_SaveLogPath = QStringLiteral("/logs/comm");
    option.m_AutoUpdateInterval = 45;
    option.m_SaveScheduleLog = true;
    option.m_SaveScheduleLogPath = QStringLiteral("/logs/schedule");
    option.m_Import = true;
    option.m_ImportPath = QStringLiteral("/import/user.lst");
    option.m_SaveEventLog = true;
    option.m_SaveEventLogPath = QStringLiteral("/logs/events");

    // Day 0, a middle day and the last day NO_OPERATING_DAYS - 1 mark both ends of the table, so a
    // table one day short would drop one of them.
    reg.m_pNoOperatingDate->Add(0);
    reg.m_pNoOperatingDate->Add(9000);
    reg.m_pNoOperatingDate->Add(R::NO_OPERATING_DAYS - 1);

    // Two entries, the second with empty argument text; only slots up to nine are written, as
    // launchListSlots shows.
    reg.m_pStartAppList->append(QStringList{ "Editor", "/usr/bin/editor", "--new" });
    reg.m_pStartAppList->append(QStringList{ "Viewer", "/usr/bin/viewer", "" });

    // Column 5 gets a display index of 200, outside the signed byte range, and a width whose four
    // bytes all differ, so the stored byte order is visible: 0x01020304 is stored as 04,03,02,01.
    // useDefaultColumns must have run first so that ids 5, 2 and 24 exist in the map.
    CListViewColumnStatus* column = reg.m_pPjListColumnStatus->value(5);
    column->m_Visible = false;
    column->m_DisplayIndex = 200;
    column->m_Width = 0x01020304;
    reg.m_pPjListColumnStatus->value(2)->m_Visible = true;
    // Column 24, the last of 25, takes a negative index and width; the stored index becomes FF and
    // the width ends in FB,FF,FF,FF.
    reg.m_pPjListColumnStatus->value(24)->m_DisplayIndex = -1;
    reg.m_pPjListColumnStatus->value(24)->m_Width = -5;
}

} // namespace

// Test fixture; every slot between init and cleanup runs against its own settings folder.
class tst_CLumivox5Reg : public QObject
{
    Q_OBJECT
private:
    // Owns the per-test folders. The settings path lies in their program folder, as
    // fileLiesInTheProgramFolder checks, and one test replaces them mid-test to start over with no
    // file.
    QScopedPointer<CTestFolders> m_Folders;

private slots:
    void init()
    {
        // A new folder per test: QSettings caches files by name.
        m_Folders.reset(new CTestFolders);
        QVERIFY(m_Folders->isValid());
    }

    // Dropping the folders after each test lets the next init start with no settings file.
    void cleanup() { m_Folders.reset(); }

    void fileLiesInTheProgramFolder()
    {
        // The group constants are full slash paths under one base path; groupsIn relies on that
        // when it cuts the base off.
        QCOMPARE(R::SettingsFilePath(), m_Folders->programFolder() + "/Lumivox 5.plist");
        QCOMPARE(R::APPREG_KEY_MAIL, QStringLiteral("Software/Corvex Projector User Fennick/Lumivox5/Mail"));
        QCOMPARE(R::APPREG_KEY_VIEWPJLIST,
                 QStringLiteral("Software/Corvex Projector User Fennick/Lumivox5/View/PJList"));
    }

    void noFileKeepsTheInitialValues()
    {
        // A store with the default column table and no file to read; every member must keep its
        // initial value.
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        // With no file, Read returns false, still reports no error and does not create the file.
        QCOMPARE(reg.Read(), false);
        QCOMPARE(reg.GetFileStatus(), QSettings::NoError);
        QVERIFY(!QFileInfo::exists(R::SettingsFilePath()));

        QVERIFY(reg.m_PathExportCSV.isEmpty() && reg.m_PathExportUserList.isEmpty());
        QCOMPARE(reg.m_PositionValid, false);
        QCOMPARE(reg.m_SizeValid, false);
        QCOMPARE(reg.m_PainValid, false);
        QCOMPARE(reg.m_ScheduleVisible, true);
        QCOMPARE(reg.m_MainTabVisible, true);
        QCOMPARE(reg.m_OfflineMenu, false);
        QCOMPARE(reg.m_Offline, false);
        QCOMPARE(reg.m_PjListSortID, 3);
        QCOMPARE(reg.m_PjListSortAssending, true);
        QCOMPARE(reg.m_AutoExecuteSchedule, false);
        QVERIFY(reg.m_ScheduleFilePath.isEmpty());
        QVERIFY(reg.m_pStartAppList->isEmpty());
        // Not three empty entries: the list is rebuilt from the keys present.
        QVERIFY(reg.m_pMailSettings->m_Recipients.isEmpty());
        QCOMPARE(reg.m_pMailSettings->m_Enabled, false);
        QCOMPARE(reg.m_pOptionSettings->m_AutoUpdateInterval, 10);
        QCOMPARE(reg.m_pOptionSettings->m_SaveEventLogPath, m_Folders->homeFolder() + "/Application Data/");
        QCOMPARE(reg.m_pNoOperatingDate->IsNoOperatingDate(0), false);
        // Column 2 starts hidden with width 131; the round-trip test turns it visible so that a
        // change shows.
        QCOMPARE(reg.m_pPjListColumnStatus->value(2)->m_Visible, false);
        QCOMPARE(reg.m_pPjListColumnStatus->value(2)->m_Width, 131);
    }

    void everyGroupRoundTrips()
    {
        {
            // The writer is destroyed before the reader is built, so only the file carries the
            // values across.
            CLumivox5Reg reg;
            useDefaultColumns(reg);
            fillRecord(reg);
            QCOMPARE(reg.Write(R::REG_ALL), false);
            QCOMPARE(reg.GetFileStatus(), QSettings::NoError);
        }
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        // Read's return is not checked here; the member values compared below are what matter.
        reg.Read();

        QCOMPARE(reg.m_PathExportCSV, QStringLiteral("/exports/list.csv"));
        QCOMPARE(reg.m_PathExportUserList, QStringLiteral("/exports/users.lst"));
        QCOMPARE(reg.m_MainX, -20);
        QCOMPARE(reg.m_MainY, 30);
        QCOMPARE(reg.m_MainWidth, 1024);
        QCOMPARE(reg.m_MainHeight, 700);
        // Both flags are set because X, Y, width and height are all present;
        // windowPartnersAndValidity covers the partial cases.
        QCOMPARE(reg.m_PositionValid, true);
        QCOMPARE(reg.m_SizeValid, true);
        QCOMPARE(reg.m_PainValid, false);     // pane sizes are never written
        QCOMPARE(reg.m_MainTabVisible, false);
        QCOMPARE(reg.m_OfflineMenu, true);
        QCOMPARE(reg.m_Offline, true);
        QCOMPARE(reg.m_PjListSortID, 8);
        QCOMPARE(reg.m_PjListSortAssending, false);
        QCOMPARE(reg.m_ScheduleFilePath, QStringLiteral("/schedules/My.scd"));
        QCOMPARE(reg.m_AutoExecuteSchedule, false);   // written only by 0x200

        const CMailSettings& mail = *reg.m_pMailSettings;
        // All three recipient slots were filled, so all three come back in their order.
        QCOMPARE(mail.m_Recipients, (QList<QString>() << "a@example.org" << "b@example.org" << "c@example.org"));
        QCOMPARE(mail.m_Comment, QStringLiteral("line 1\nline 2"));
        QCOMPARE(mail.m_Enabled, true);
        QCOMPARE(mail.m_SMTPServer, QStringLiteral("smtp.example.org"));
        QCOMPARE(mail.m_POP3Server, QStringLiteral("pop.example.org"));
        QCOMPARE(mail.m_User, QStringLiteral("operator"));
        QCOMPARE(mail.m_Pass, QStringLiteral("s3cret & <pass>"));
        QCOMPARE(mail.m_Sender, QStringLiteral("lumivox@example.org"));
        QCOMPARE(mail.m_Authority, 2);
        QCOMPARE(mail.m_SMTPOverSSL, true);

        const COptionSettings& option = *reg.m_pOptionSettings;
        QCOMPARE(option.m_Resident, false);           // written, never read
        QCOMPARE(option.m_SaveLog, true);
        QCOMPARE(option.m_AutoUpdate, true);
        QCOMPARE(option.m_SaveLogPath, QStringLiteral("/logs/comm"));
        QCOMPARE(option.m_AutoUpdateInterval, 45);
        QCOMPARE(option.m_SaveScheduleLog, true);
        QCOMPARE(option.m_SaveScheduleLogPath, QStringLiteral("/logs/schedule"));
        QCOMPARE(option.m_Import, true);
        QCOMPARE(option.m_ImportPath, QStringLiteral("/import/user.lst"));
        QCOMPARE(option.m_SaveEventLog, true);
        QCOMPARE(option.m_SaveEventLogPath, QStringLiteral("/logs/events"));

        QVERIFY(reg.m_pNoOperatingDate->IsNoOperatingDate(0));
        QVERIFY(reg.m_pNoOperatingDate->IsNoOperatingDate(9000));
        QVERIFY(reg.m_pNoOperatingDate->IsNoOperatingDate(R::NO_OPERATING_DAYS - 1));
        // The neighbours 1 and 8999 stay unmarked, so reading marks only days whose stored byte is
        // non-zero.
        QVERIFY(!reg.m_pNoOperatingDate->IsNoOperatingDate(1));
        QVERIFY(!reg.m_pNoOperatingDate->IsNoOperatingDate(8999));

        QCOMPARE(*reg.m_pStartAppList, (QList<QStringList>{ { "Editor", "/usr/bin/editor", "--new" },
                                                            { "Viewer", "/usr/bin/viewer", "" } }));

        const CListViewColumnStatus* five = reg.m_pPjListColumnStatus->value(5);
        QCOMPARE(five->m_Visible, false);
        QCOMPARE(five->m_DisplayIndex, -56);          // 200 as a signed byte
        QCOMPARE(five->m_Width, 0x01020304);
        QCOMPARE(reg.m_pPjListColumnStatus->value(2)->m_Visible, true);
        QCOMPARE(reg.m_pPjListColumnStatus->value(24)->m_DisplayIndex, -1);
        QCOMPARE(reg.m_pPjListColumnStatus->value(24)->m_Width, -5);
        // Column 0 was not changed, so its default width 28 survives the trip through the 100-byte
        // width array.
        QCOMPARE(reg.m_pPjListColumnStatus->value(0)->m_Width, 28);
        // Titles are not stored: they come from the table given to the store.
        QCOMPARE(reg.m_pPjListColumnStatus->value(0)->m_Title, QStringLiteral("MainPjListColumnPjError"));
    }

    void writeMaskSelectsTheGroups_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("autoExecute");

        // Masks 0x004 and 0x010 both write the same three window groups.
        const QStringList window = { "View/Position", "View/Option", "View/PJList" };
        QTest::newRow("0x001 option") << 0x001 << QStringList{ "Option" } << false;
        QTest::newRow("0x002 path") << 0x002 << QStringList{ "Path" } << false;
        QTest::newRow("0x004 window") << 0x004 << window << false;
        QTest::newRow("0x010 window") << 0x010 << window << false;
        QTest::newRow("0x020 mail") << 0x020 << QStringList{ "Mail" } << false;
        QTest::newRow("0x080 schedule") << 0x080 << QStringList{ "Schedule" } << false;
        QTest::newRow("0x100 offline") << 0x100 << QStringList{ "OfflineMode" } << false;
        QTest::newRow("0x400 launch list") << 0x400 << QStringList{ "StartApp" } << false;
        // On its own, 0x200 writes only the auto-execute key; combined with another bit, as in
        // 0x300, 0x220 or -1, that key is not written.
        QTest::newRow("0x200 alone") << 0x200 << QStringList() << true;
        QTest::newRow("0x300") << 0x300 << QStringList{ "OfflineMode" } << false;
        QTest::newRow("0x220") << 0x220 << QStringList{ "Mail" } << false;
        QTest::newRow("-1") << -1
                            << QStringList{ "Option", "Path", "View/Position", "View/Option", "View/PJList",
                                            "Mail", "Schedule", "OfflineMode", "StartApp" }
                            << false;
        // Mask 0 writes nothing, so the file holds no group.
        QTest::newRow("0") << 0 << QStringList() << false;
    }

    void writeMaskSelectsTheGroups()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, groups);
        QFETCH(bool, autoExecute);
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        fillRecord(reg);
        // Write returns false on success.
        QCOMPARE(reg.Write(mask), false);

        const QVariantMap content = fileContent();
        QCOMPARE(groupsIn(content), groups);
        const QString autoKey = key(R::APPREG_KEY_SCHEDULE, R::APPREG_NAME_AUTOEXECUTESCHEDULE);
        QCOMPARE(content.contains(autoKey), autoExecute);
        if (autoExecute) {
            // With 0x200 the file holds a single key, the boolean stored as the text True.
            QCOMPARE(content.size(), 1);
            QCOMPARE(content.value(autoKey), QVariant(QStringLiteral("True")));
        }
    }

    void storedKeysAndEncodings()
    {
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        fillRecord(reg);
        // Write's result is ignored here; the keys below are checked directly.
        reg.Write(R::REG_ALL);
        const QVariantMap content = fileContent();

        // Never written: pane sizes, the schedule view flag.
        for (const QString& name : { R::APPREG_NAME_POSMAINPAIN_LEFTW, R::APPREG_NAME_POSMAINPAIN_TOPH,
                                     R::APPREG_NAME_POSMAINPAIN_LEFTH })
            QVERIFY(!content.contains(key(R::APPREG_KEY_POSITION, name)));
        QVERIFY(!content.contains(key(R::APPREG_KEY_VIEWOPTION, R::APPREG_NAME_SCHEDULEVISIBLE)));

        // Booleans as text, integers as integers.
        QCOMPARE(content.value(key(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILENABLED)), QVariant("True"));
        // MainTabVisible was set to false, so a false boolean appears as the text False.
        QCOMPARE(content.value(key(R::APPREG_KEY_VIEWOPTION, R::APPREG_NAME_MAINTABVISIBLE)), QVariant("False"));
        QCOMPARE(content.value(key(R::APPREG_KEY_OPTION, R::APPREG_NAME_OPTRESIDENT)), QVariant("True"));
        QCOMPARE(content.value(key(R::APPREG_KEY_POSITION, R::APPREG_NAME_POSMAINX)), QVariant(-20));
        QCOMPARE(content.value(key(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILAUTHORITY)), QVariant(2));

        // Column arrays: hex pairs, signed display index, widths least significant byte first.
        const QString visible = content.value(key(R::APPREG_KEY_VIEWPJLIST, R::APPREG_NAME_COLUMNVISIBLE)).toString();
        // One two-digit hex pair per column, 25 in all; 01 marks a visible column. Column 5 is 00
        // and column 2 is 01, as fillRecord set them.
        QCOMPARE(visible, QStringLiteral("01,01,01,01,00,00,00,00,01,00,00,00,01,01,00,01,01,01,00,00,00,01,00,00,00"));
        const QString index =
            content.value(key(R::APPREG_KEY_VIEWPJLIST, R::APPREG_NAME_COLUMNDISPLAYINDEX)).toString();
        // Display indexes are the column ids 0 to 24 in hex, except column 5's 200, stored as C8,
        // and column 24's -1, stored as FF.
        QCOMPARE(index, QStringLiteral("00,01,02,03,04,C8,06,07,08,09,0A,0B,0C,0D,0E,0F,10,11,12,13,14,15,16,17,FF"));
        const QString width = content.value(key(R::APPREG_KEY_VIEWPJLIST, R::APPREG_NAME_COLUMNWIDTH)).toString();
        // Each width takes four bytes, least significant first: 28 is 1C,00,00,00 and column 5's
        // 0x01020304 is 04,03,02,01.
        QVERIFY2(width.startsWith(QStringLiteral("1C,00,00,00,1C,00,00,00,83,00,00,00,78,00,00,00,3C,00,00,00,"
                                                 "04,03,02,01,")), qPrintable(width));
        QVERIFY2(width.endsWith(QStringLiteral(",FB,FF,FF,FF")), qPrintable(width));
        // 100 bytes as comma-joined pairs: 100 × 3 − 1 = 299 characters, with no trailing comma.
        QCOMPARE(width.size(), 4 * 25 * 3 - 1);

        // The day table: 18,628 pairs, 55,883 characters.
        const QString days = content.value(key(R::APPREG_KEY_SCHEDULE, R::APPREG_NAME_SCHEDULENOOPE)).toString();
        // Three characters per pair less the final comma: 18,628 × 3 − 1 = 55,883.
        QCOMPARE(days.size(), 55883);
        // Day 0 and the last day were marked in fillRecord, so the text starts with 01 and ends
        // with 01.
        QVERIFY(days.startsWith(QStringLiteral("01,00,")));
        QVERIFY(days.endsWith(QStringLiteral(",00,01")));

        // Ten launch slots, empty texts past the list's end.
        QCOMPARE(content.value(key(R::APPREG_KEY_START_APPDATA, "StartAppArguments0")), QVariant("--new"));
        QCOMPARE(content.value(key(R::APPREG_KEY_START_APPDATA, "StartAppDisplayName9")), QVariant(""));
        QVERIFY(!content.contains(key(R::APPREG_KEY_START_APPDATA, "StartAppDisplayName10")));
    }

    void binEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Each byte becomes two upper-case hex digits, joined by commas with none at the end; no
        // bytes give empty text.
        QTest::newRow("three bytes") << QByteArray("\x0a\xff\x01", 3) << "0A,FF,01";
        QTest::newRow("one zero") << QByteArray(1, '\0') << "00";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void binEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(R::EncodeBin(bytes), text);
    }

    void binDecoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("upper") << "0A,FF,01" << QByteArray("\x0a\xff\x01", 3);
        QTest::newRow("lower") << "0a,ff" << QByteArray("\x0a\xff", 2);
        // Decoding is lenient: empty text yields one zero byte, and each empty or non-hex part
        // becomes zero rather than failing.
        QTest::newRow("empty text is one zero byte") << "" << QByteArray(1, '\0');
        // The trailing comma counts as an empty last part, so "01,,02," gives four bytes.
        QTest::newRow("empty parts are zero") << "01,,02," << QByteArray("\x01\x00\x02\x00", 4);
        QTest::newRow("not hex is zero") << "zz,7" << QByteArray("\x00\x07", 2);
        // Only the low eight bits of each parsed number are kept, so 0x1FF gives FF and -1 also
        // gives FF.
        QTest::newRow("low eight bits") << "1FF,-1" << QByteArray("\xff\xff", 2);
    }

    void binDecoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(R::DecodeBin(text), bytes);
    }

    void emptyArrayRoundTripsAsOneZeroByte()
    {
        CLumivox5Reg reg;
        // An empty array is stored as empty text and the call returns 0 for success.
        QCOMPARE(reg.WriteSettingsBin(R::APPREG_KEY_VIEWPJLIST, QStringLiteral("Empty"), QByteArray()), 0);
        QCOMPARE(fileContent().value(key(R::APPREG_KEY_VIEWPJLIST, QStringLiteral("Empty"))), QVariant(""));
        QByteArray read("untouched");
        // Reading it back fills the array with one zero byte, because DecodeBin turns empty text
        // into that.
        QCOMPARE(reg.ReadSettingsBin(R::APPREG_KEY_VIEWPJLIST, QStringLiteral("Empty"), read), 0);
        QCOMPARE(read, QByteArray(1, '\0'));
        // An absent key returns 1 and leaves the array as the previous read set it.
        QCOMPARE(reg.ReadSettingsBin(R::APPREG_KEY_VIEWPJLIST, QStringLiteral("Absent"), read), 1);
        QCOMPARE(read, QByteArray(1, '\0'));
    }

    void booleanReading_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        // Any capitalisation of the word true reads as true, as does a plist boolean; numbers and
        // other words read as false.
        QTest::newRow("true") << QVariant("true") << true;
        QTest::newRow("TRUE") << QVariant("TRUE") << true;
        QTest::newRow("True") << QVariant("True") << true;
        QTest::newRow("plist true") << QVariant(true) << true;
        QTest::newRow("1") << QVariant("1") << false;
        QTest::newRow("integer 1") << QVariant(1) << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("yes") << QVariant("yes") << false;
    }

    void booleanReading()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        putRaw(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILENABLED, stored);
        CLumivox5Reg reg;
        // flag starts at the opposite of the expected value so that an unchanged flag fails the
        // comparison. The default passed is also the opposite, so it cannot produce the expected
        // result.
        bool flag = !expected;
        QCOMPARE(reg.ReadSettingsBoolean(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILENABLED, &flag, !expected), 0);
        QCOMPARE(flag, expected);

        // Absent: the default, and result 1.
        flag = false;
        // With the key absent, the default true is stored in flag and 1 is returned.
        QCOMPARE(reg.ReadSettingsBoolean(R::APPREG_KEY_MAIL, QStringLiteral("Absent"), &flag, true), 1);
        QCOMPARE(flag, true);
    }

    void integerReading()
    {
        // MainX holds text that is not a number, and MainY holds a number as text.
        putRaw(R::APPREG_KEY_POSITION, R::APPREG_NAME_POSMAINX, QStringLiteral("abc"));
        putRaw(R::APPREG_KEY_POSITION, R::APPREG_NAME_POSMAINY, QStringLiteral("77"));
        CLumivox5Reg reg;
        int value = 5;
        // A present but unparsable value still returns 0 and sets 0, not the earlier 5.
        QCOMPARE(reg.ReadSettingsInt(R::APPREG_KEY_POSITION, R::APPREG_NAME_POSMAINX, &value), 0);
        QCOMPARE(value, 0);
        QCOMPARE(reg.ReadSettingsInt(R::APPREG_KEY_POSITION, R::APPREG_NAME_POSMAINY, &value), 0);
        QCOMPARE(value, 77);
        value = 5;
        // An absent key returns 1 and leaves the value untouched.
        QCOMPARE(reg.ReadSettingsInt(R::APPREG_KEY_POSITION, QStringLiteral("Absent"), &value), 1);
        QCOMPARE(value, 5);
    }

    void onlyBooleansBecomeTrueOrFalse()
    {
        {
            CLumivox5Reg reg;
            // String members hold the words true and false in various cases. Only boolean members
            // are written as True or False, so these stay exactly as given.
            reg.m_pMailSettings->m_Pass = QStringLiteral("true");
            reg.m_pMailSettings->m_Comment = QStringLiteral("false");
            reg.m_pMailSettings->m_User = QStringLiteral("TRUE");
            reg.m_pOptionSettings->m_SaveLogPath = QStringLiteral("False");
            reg.Write(R::REG_MAIL | R::REG_OPTION);
        }
        const QVariantMap content = fileContent();
        QCOMPARE(content.value(key(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILPASS)), QVariant("true"));
        QCOMPARE(content.value(key(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILCOMMENT)), QVariant("false"));
        // Enabled was left at its initial false and is written in the boolean form, False.
        QCOMPARE(content.value(key(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILENABLED)), QVariant("False"));

        CLumivox5Reg reg;
        reg.Read();
        QCOMPARE(reg.m_pMailSettings->m_Pass, QStringLiteral("true"));
        QCOMPARE(reg.m_pMailSettings->m_Comment, QStringLiteral("false"));
        QCOMPARE(reg.m_pMailSettings->m_User, QStringLiteral("TRUE"));
        QCOMPARE(reg.m_pOptionSettings->m_SaveLogPath, QStringLiteral("False"));
    }

    void lengthCutsOnReading_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        QTest::newRow("comment") << R::APPREG_KEY_MAIL << R::APPREG_NAME_MAILCOMMENT << 1000;
        QTest::newRow("communication log") << R::APPREG_KEY_OPTION << R::APPREG_NAME_OPTSAVELOGPATH << 242;
        QTest::newRow("schedule log") << R::APPREG_KEY_OPTION << R::APPREG_NAME_OPTSAVESCHEDULELOGPATH << 242;
        QTest::newRow("event log") << R::APPREG_KEY_OPTION << R::APPREG_NAME_OPTSAVEEVENTLOGPATH << 242;
        QTest::newRow("import") << R::APPREG_KEY_OPTION << R::APPREG_NAME_OPTIMPORTPATH << 259;
    }

    void lengthCutsOnReading()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(int, limit);
        QString text;
        // Builds 1500 digits cycling 0 to 9, longer than every limit in the data rows.
        for (int i = 0; text.size() < 1500; ++i)
            text += QString::number(i % 10);
        {
            // Stored whole.
            CLumivox5Reg reg;
            // WriteSettings stores the text uncut; the limit applies only when Read fills the
            // member.
            QCOMPARE(reg.WriteSettings(group, name, text), 0);
            QCOMPARE(fileContent().value(key(group, name)).toString(), text);
        }
        CLumivox5Reg reg;
        reg.Read();
        // Picks the member that the row's key fills.
        const QString read = group == R::APPREG_KEY_MAIL ? reg.m_pMailSettings->m_Comment
            : name == R::APPREG_NAME_OPTSAVELOGPATH      ? reg.m_pOptionSettings->m_SaveLogPath
            : name == R::APPREG_NAME_OPTSAVESCHEDULELOGPATH ? reg.m_pOptionSettings->m_SaveScheduleLogPath
            : name == R::APPREG_NAME_OPTSAVEEVENTLOGPATH ? reg.m_pOptionSettings->m_SaveEventLogPath
                                                         : reg.m_pOptionSettings->m_ImportPath;
        // Read keeps the first limit characters, for example 242 of the 1500 for the log paths.
        QCOMPARE(read, text.left(limit));

        // Exactly at the limit nothing is cut.
        putRaw(group, name, text.left(limit));
        CLumivox5Reg again;
        again.Read();
        QCOMPARE(again.ReadSettings(group, name).toString().size(), limit);
    }

    // The recipients read back are the ones stored: a shorter list removes
    // what an earlier write stored, and no empty recipient is made up.
    void recipientsReadBackAsStored_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("readBack");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("one") << QStringList{"one@example.org"} << QStringList{"one@example.org"};
        // An empty recipient between two others keeps its slot.
        QTest::newRow("an empty one between") << QStringList{"a@x", "", "c@x"} << QStringList{"a@x", "", "c@x"};
        // Only three recipient slots exist, so a fourth address is dropped on writing.
        QTest::newRow("a fourth is not stored") << QStringList{"1", "2", "3", "4"} << QStringList{"1", "2", "3"};
    }

    void recipientsReadBackAsStored()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, readBack);
        {
            CLumivox5Reg reg;
            // Three old recipients are written first, so a shorter second list must remove the
            // slots it no longer fills.
            reg.m_pMailSettings->m_Recipients = QList<QString>() << "old1" << "old2" << "old3";
            reg.Write(R::REG_MAIL);
            reg.m_pMailSettings->m_Recipients = stored;
            reg.Write(R::REG_MAIL);
        }
        const QVariantMap content = fileContent();
        const QString names[] = {R::APPREG_NAME_MAILRECIPIENT1, R::APPREG_NAME_MAILRECIPIENT2,
                                 R::APPREG_NAME_MAILRECIPIENT3, QStringLiteral("Recipient4")};
        // Slot keys beyond the read-back list must be absent from the file, not empty; Recipient4
        // is never written.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(content.value(key(R::APPREG_KEY_MAIL, names[i])), i < readBack.size() ? QVariant(readBack.at(i)) : QVariant());
        // Two rounds of read then write show the list is stable: writing what was read changes
        // nothing that the next read sees.
        for (int start = 0; start < 2; ++start) {
            CLumivox5Reg reg;
            reg.Read();
            QCOMPARE(reg.m_pMailSettings->m_Recipients, QList<QString>(readBack));
            reg.Write(R::REG_MAIL);
        }
    }

    void unknownMethodReadsAsNone()
    {
        {
            CLumivox5Reg reg;
            // Authority 5 is stored as given but read as 0, and the member's earlier value 1 does
            // not survive the read.
            reg.m_pMailSettings->m_Authority = 5;
            reg.Write(R::REG_MAIL);
        }
        QCOMPARE(fileContent().value(key(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILAUTHORITY)), QVariant(5));
        CLumivox5Reg reg;
        reg.m_pMailSettings->m_Authority = 1;
        reg.Read();
        QCOMPARE(reg.m_pMailSettings->m_Authority, 0);
    }

    void onlyPresentRecipientsAreTaken()
    {
        // Only the second recipient slot holds a key, and the list read back has just that one
        // entry, with no empty first one.
        putRaw(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILRECIPIENT2, QStringLiteral("second"));
        CLumivox5Reg reg;
        reg.Read();
        QCOMPARE(reg.m_pMailSettings->m_Recipients, QList<QString>() << "second");
    }

    void windowPartnersAndValidity_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("positionValid");
        QTest::addColumn<bool>("sizeValid");
        QTest::addColumn<bool>("painValid");
        QTest::addColumn<int>("mainX");
        QTest::addColumn<int>("mainY");
        QTest::addColumn<int>("leftWidth");
        QTest::addColumn<int>("topHeight");

        // Present keys get the values 1 to 7 from the map in windowPartnersAndValidity; the
        // expected X, Y, left width and top height follow from which keys are present.
        QTest::newRow("all") << QStringList{ "MainX", "MainY", "MainWidth", "MainHeight", "MainPainLeftWidth",
                                             "MainPainTopHeight", "MainPainLeftHeight" }
                             << true << true << true << 1 << 2 << 5 << 6;
        // Y is read only when X is present, so Y alone leaves both at 0 and the position invalid.
        QTest::newRow("Y without X: neither") << QStringList{ "MainY" } << false << false << false << 0 << 0 << 0 << 0;
        // X alone is taken, but the position stays invalid without Y.
        QTest::newRow("X without Y: X taken") << QStringList{ "MainX" } << false << false << false << 1 << 0 << 0 << 0;
        QTest::newRow("size only") << QStringList{ "MainWidth", "MainHeight" } << false << true << false
                                   << 0 << 0 << 0 << 0;
        // The pane keys form a chain: top height is read only after left width, so with top height
        // missing it stays 0. The pane flag needs all three keys.
        QTest::newRow("pane chain broken at top")
            << QStringList{ "MainPainLeftWidth", "MainPainLeftHeight" } << false << false << false << 0 << 0 << 5 << 0;
        QTest::newRow("pane chain without the last")
            << QStringList{ "MainPainLeftWidth", "MainPainTopHeight" } << false << false << false << 0 << 0 << 5 << 6;
    }

    void windowPartnersAndValidity()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, positionValid);
        QFETCH(bool, sizeValid);
        QFETCH(bool, painValid);
        QFETCH(int, mainX);
        QFETCH(int, mainY);
        QFETCH(int, leftWidth);
        QFETCH(int, topHeight);
        const QMap<QString, int> values = { { "MainX", 1 }, { "MainY", 2 }, { "MainWidth", 3 }, { "MainHeight", 4 },
                                            { "MainPainLeftWidth", 5 }, { "MainPainTopHeight", 6 },
                                            { "MainPainLeftHeight", 7 } };
        // Only the named keys are written, each with its value from the map above.
        for (const QString& name : present)
            putRaw(R::APPREG_KEY_POSITION, name, values.value(name));
        CLumivox5Reg reg;
        reg.Read();
        QCOMPARE(reg.m_PositionValid, positionValid);
        QCOMPARE(reg.m_SizeValid, sizeValid);
        QCOMPARE(reg.m_PainValid, painValid);
        QCOMPARE(reg.m_MainX, mainX);
        QCOMPARE(reg.m_MainY, mainY);
        QCOMPARE(reg.m_MainPainLeftWidth, leftWidth);
        QCOMPARE(reg.m_MainPainTopHeight, topHeight);
        // Left height is checked only when the whole chain was present.
        if (painValid)
            QCOMPARE(reg.m_MainPainLeftHeight, 7);
    }

    void scheduleVisibleIsReadButNeverWritten()
    {
        // The stored False is read. A full write with the member then set to true leaves the
        // file's False unchanged, because this key is never written.
        putRaw(R::APPREG_KEY_VIEWOPTION, R::APPREG_NAME_SCHEDULEVISIBLE, QStringLiteral("False"));
        CLumivox5Reg reg;
        reg.Read();
        QCOMPARE(reg.m_ScheduleVisible, false);
        reg.m_ScheduleVisible = true;
        reg.Write(R::REG_ALL);
        QCOMPARE(fileContent().value(key(R::APPREG_KEY_VIEWOPTION, R::APPREG_NAME_SCHEDULEVISIBLE)),
                 QVariant("False"));
    }

    void columnArraysOfTheWrongLengthAreIgnored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bytes");
        // Width needs exactly 25 × 4 = 100 bytes and the other two arrays need 25; one byte off
        // either way makes Read ignore the whole array.
        QTest::newRow("width one byte short") << R::APPREG_NAME_COLUMNWIDTH << 99;
        QTest::newRow("width one byte long") << R::APPREG_NAME_COLUMNWIDTH << 101;
        QTest::newRow("visible short") << R::APPREG_NAME_COLUMNVISIBLE << 24;
        QTest::newRow("index long") << R::APPREG_NAME_COLUMNDISPLAYINDEX << 26;
    }

    void columnArraysOfTheWrongLengthAreIgnored()
    {
        QFETCH(QString, name);
        QFETCH(int, bytes);
        // Every byte is 7, so an array that was even partly applied would show as a display index
        // of 7 or a changed width or flag.
        putRaw(R::APPREG_KEY_VIEWPJLIST, name, R::EncodeBin(QByteArray(bytes, '\x07')));
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        reg.Read();
        // All display indexes keep their defaults, which equal the column ids.
        for (int id = 0; id < 25; ++id) {
            const CListViewColumnStatus* column = reg.m_pPjListColumnStatus->value(id);
            QCOMPARE(column->m_DisplayIndex, id);
        }
        QCOMPARE(reg.m_pPjListColumnStatus->value(0)->m_Width, 28);
        QCOMPARE(reg.m_pPjListColumnStatus->value(2)->m_Visible, false);
    }

    void columnArraysWithoutColumnsAreIgnored()
    {
        // With no column table set, an empty visible array is read without adding anything to the
        // empty map.
        putRaw(R::APPREG_KEY_VIEWPJLIST, R::APPREG_NAME_COLUMNVISIBLE, QStringLiteral(""));
        CLumivox5Reg reg;
        reg.Read();
        QVERIFY(reg.m_pPjListColumnStatus->isEmpty());
    }

    void anyNonZeroVisibleByteShows()
    {
        // The bytes 02 and FF both count as visible; only zero hides a column.
        QByteArray visible(25, '\0');
        visible[4] = '\x02';
        visible[6] = '\xff';
        putRaw(R::APPREG_KEY_VIEWPJLIST, R::APPREG_NAME_COLUMNVISIBLE, R::EncodeBin(visible));
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        reg.Read();
        QCOMPARE(reg.m_pPjListColumnStatus->value(4)->m_Visible, true);
        QCOMPARE(reg.m_pPjListColumnStatus->value(6)->m_Visible, true);
        // Column 0 is visible by default, but its zero byte hides it here, so the array is applied
        // in full.
        QCOMPARE(reg.m_pPjListColumnStatus->value(0)->m_Visible, false);
    }

    void noOperatingDaysOnlyAdd_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("00,01 marks 2000-01-02") << "00,01" << QList<int>{ 1 };
        // Any non-zero byte marks its day, and the day number equals the byte's position.
        QTest::newRow("non-zero means marked") << "00,00,7F" << QList<int>{ 2 };
        QTest::newRow("empty text") << "" << QList<int>();
        // A table five bytes longer than NO_OPERATING_DAYS: every day within the table is marked
        // and the extra bytes are ignored. Day 5000 is left out of the expected list because the
        // test marks it beforehand.
        QString tooLong = R::EncodeBin(QByteArray(R::NO_OPERATING_DAYS + 5, '\x01'));
        QList<int> all;
        for (int day = 0; day < R::NO_OPERATING_DAYS; ++day) {
            if (day != 5000)
                all.append(day);
        }
        QTest::newRow("longer than the table") << tooLong << all;
    }

    void noOperatingDaysOnlyAdd()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, marked);
        putRaw(R::APPREG_KEY_SCHEDULE, R::APPREG_NAME_SCHEDULENOOPE, stored);
        CLumivox5Reg reg;
        reg.m_pNoOperatingDate->Add(5000);    // already marked days stay marked
        reg.Read();
        QList<int> found;
        // Day 5000 is checked separately, so the list compares only what Read added.
        for (int day = 0; day < R::NO_OPERATING_DAYS; ++day) {
            if (reg.m_pNoOperatingDate->IsNoOperatingDate(day) && day != 5000)
                found.append(day);
        }
        QCOMPARE(found, marked);
        QVERIFY(reg.m_pNoOperatingDate->IsNoOperatingDate(5000));
        // NO_OPERATING_DAYS itself lies past the table and is never marked, even by the longer
        // text.
        QVERIFY(!reg.m_pNoOperatingDate->IsNoOperatingDate(R::NO_OPERATING_DAYS));
    }

    void launchListSlots()
    {
        {
            CLumivox5Reg reg;
            // Twelve entries, two more than the ten slots; the empty third text is the arguments.
            for (int i = 0; i < 12; ++i)
                reg.m_pStartAppList->append(
                    QStringList{ QStringLiteral("App %1").arg(i), QStringLiteral("/bin/app%1").arg(i), QString() });
            reg.Write(R::REG_START_APP);
        }
        QVariantMap content = fileContent();
        QCOMPARE(content.value(key(R::APPREG_KEY_START_APPDATA, "StartAppDisplayName9")), QVariant("App 9"));
        QVERIFY(!content.contains(key(R::APPREG_KEY_START_APPDATA, "StartAppDisplayName10")));

        // Slot 4 without a display name is skipped; 5 to 9 are still read.
        putRaw(R::APPREG_KEY_START_APPDATA, "StartAppDisplayName4", QString(""));
        // Slot 6 without its arguments key is no entry either.
        {
            // The key is removed through a scoped QSettings, so the removal reaches the file
            // before the store reads.
            QSettings settings(R::SettingsFilePath(), CPlistSettingsFormat::Format());
            settings.remove(key(R::APPREG_KEY_START_APPDATA, "StartAppArguments6"));
        }
        CLumivox5Reg reg;
        reg.m_pStartAppList->append(QStringList{ "kept", "/bin/kept", "" });   // not cleared first
        reg.Read();
        QStringList names;
        for (const QStringList& entry : qAsConst(*reg.m_pStartAppList))
            names.append(entry.value(0));
        // kept stays first and the read entries are appended after it. App 4 and App 6 are left
        // out, and App 10 and App 11 were never written.
        QCOMPARE(names, (QStringList{ "kept", "App 0", "App 1", "App 2", "App 3", "App 5", "App 7", "App 8",
                                      "App 9" }));
        // Each entry holds display name, path and arguments, in that order.
        QCOMPARE(reg.m_pStartAppList->value(1), (QStringList{ "App 0", "/bin/app0", "" }));
    }

    void residentIsIgnoredAtStart()
    {
        // A stored True for resident is not applied by Read, so the member keeps false.
        putRaw(R::APPREG_KEY_OPTION, R::APPREG_NAME_OPTRESIDENT, QStringLiteral("True"));
        CLumivox5Reg reg;
        reg.Read();
        QCOMPARE(reg.m_pOptionSettings->m_Resident, false);
    }

    void autoExecuteIsReadFromTheScheduleGroup()
    {
        CLumivox5Reg writer;
        writer.m_AutoExecuteSchedule = true;
        // REG_AUTO_EXECUTE writes only that key, under the schedule group, and Read picks it up
        // from there.
        writer.Write(R::REG_AUTO_EXECUTE);
        CLumivox5Reg reg;
        reg.Read();
        QCOMPARE(reg.m_AutoExecuteSchedule, true);
    }

    void stringListReading()
    {
        // A string list stored through QSettings is read back whole and replaces the old contents.
        putRaw(R::APPREG_KEY_PATH, QStringLiteral("List"), QStringList{ "a", "b" });
        CLumivox5Reg reg;
        QStringList list{ "old" };
        QCOMPARE(reg.ReadSettingsStringList(R::APPREG_KEY_PATH, QStringLiteral("List"), &list), 0);
        QCOMPARE(list, (QStringList{ "a", "b" }));
        // An absent key returns 1 and leaves the list as it was.
        QCOMPARE(reg.ReadSettingsStringList(R::APPREG_KEY_PATH, QStringLiteral("Absent"), &list), 1);
        QCOMPARE(list, (QStringList{ "a", "b" }));
        QStringList ports{ "x" };
        // ReadPortNames returns 0 and leaves the given list unchanged here.
        QCOMPARE(reg.ReadPortNames(&ports), 0);
        QCOMPARE(ports, QStringList{ "x" });
    }

    void setColumnsCopiesTheGivenMap()
    {
        CListViewColumnStatus::ColumnMap columns;
        CListViewColumnStatus::f_MakePjListColumns(&columns);
        CLumivox5Reg reg;
        reg.SetPjListColumnStatus(columns);
        // The copy holds all 25 columns of the default table as separate objects.
        QCOMPARE(reg.m_pPjListColumnStatus->size(), 25);
        QVERIFY(reg.m_pPjListColumnStatus->value(7) != columns.value(7));
        // Changing the store's copy leaves the caller's column at its default width of 120.
        reg.m_pPjListColumnStatus->value(7)->m_Width = 1;
        QCOMPARE(columns.value(7)->m_Width, 120);
        // A second call replaces the first copies.
        reg.SetPjListColumnStatus(columns);
        QCOMPARE(reg.m_pPjListColumnStatus->value(7)->m_Width, 120);
        // Deleting the caller's map leaves the store's copies in place.
        CListViewColumnStatus::DeleteColumns(&columns);
        QCOMPARE(reg.m_pPjListColumnStatus->size(), 25);
    }

    void ourFileIsAWellFormedPropertyList()
    {
        {
            CLumivox5Reg reg;
            useDefaultColumns(reg);
            fillRecord(reg);
            // Setting the password to the text true checks that a string is not turned into a
            // plist boolean.
            reg.m_pMailSettings->m_Pass = QStringLiteral("true");
            reg.Write(R::REG_ALL);
            // A second write with REG_AUTO_EXECUTE adds that key to the full file, so both are
            // present for the checks below.
            reg.Write(R::REG_AUTO_EXECUTE);
        }
        // An independent XML reader walks the whole file.
        const QByteArray bytes = fileBytes();
        QXmlStreamReader xml(bytes);
        QStringList path;
        QStringList keysSeen;
        int depth = 0;
        int maxDepth = 0;
        // readElementText consumes a key element up to its end tag, so depth is lowered by hand
        // for it; every other element is counted at its start and its end.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                ++depth;
                maxDepth = qMax(maxDepth, depth);
                if (xml.name() == QLatin1String("key"))
                    keysSeen.append(xml.readElementText()), --depth;
            } else if (xml.isEndElement()) {
                --depth;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Ending at depth 0 means every opened element was closed.
        QCOMPARE(depth, 0);
        for (const char* segment : { "Software", "Corvex Projector User Fennick", "Lumivox5", "Mail", "Pass",
                                        "View", "PJList", "Position", "StartApp", "AutoExecuteSchedule" })
            QVERIFY2(keysSeen.contains(QLatin1String(segment)), segment);
        // plist > top dict > Software > Corvex… > Lumivox5 > View > PJList > value
        QCOMPARE(maxDepth, 8);

        // When python3 is found, the file is also parsed with Python's plistlib; otherwise the
        // rest of the test is skipped.
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        const char* script =
            "import plistlib, sys\n"
            "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
            "l = d['Software']['Corvex Projector User Fennick']['Lumivox5']\n"
            "assert l['Mail']['Pass'] == 'true'\n"
            "assert l['Mail']['Enabled'] == 'True'\n"
            "assert l['View']['Position']['MainX'] == -20\n"
            "assert len(l['Schedule']['NoOperatingDate']) == 55883\n"
            "assert l['Schedule']['AutoExecuteSchedule'] == 'True'\n"
            "assert l['StartApp']['StartAppPath1'] == '/usr/bin/viewer'\n"
            "print('ok')\n";
        QProcess process;
        // The script is passed with -c and the file path as its first argument, so sys.argv[1] is
        // the path. A failed assertion writes to standard error, which must stay empty.
        process.start(python, { QStringLiteral("-c"), QString::fromLatin1(script), R::SettingsFilePath() });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("ok"));
    }

    void newFileIsPrivate()
    {
        CLumivox5Reg reg;
        reg.m_pMailSettings->m_Pass = QStringLiteral("secret");
        reg.Write(R::REG_MAIL);
        const QFileDevice::Permissions permissions = QFileInfo(R::SettingsFilePath()).permissions();
        QVERIFY(permissions & QFileDevice::ReadOwner);
        QVERIFY(permissions & QFileDevice::WriteOwner);
        // Only the owner may read or write the new file, which holds the mail password.
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                 | QFileDevice::WriteOther)));
        // A later write keeps them.
        reg.Write(R::REG_ALL);
        QCOMPARE(QFileInfo(R::SettingsFilePath()).permissions(), permissions);
        // No stray files are left beside it.
        QCOMPARE(QDir(m_Folders->programFolder()).entryList(QDir::Files), QStringList{ "Lumivox 5.plist" });
    }

    // A file made readable by others since it was created is private again
    // after the next write.
    void everyWriteMakesTheFilePrivate()
    {
        CLumivox5Reg reg;
        reg.Write(R::REG_MAIL);
        // Group and others are given read access, as if the file had been opened up since it was
        // created.
        QVERIFY(QFile::setPermissions(R::SettingsFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(reg.WriteSettings(R::APPREG_KEY_MAIL, R::APPREG_NAME_MAILPASS, QStringLiteral("secret")), 0);
        const QFileDevice::Permissions permissions = QFileInfo(R::SettingsFilePath()).permissions();
        QVERIFY(permissions & QFileDevice::ReadOwner);
        // Even a single-value write restores owner-only access and adds no execute bit.
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                 | QFileDevice::WriteOther | QFileDevice::ExeOwner)));
    }

    // Each damaged file is kept: a second one never replaces the first copy.
    void damagedCopiesAreNumbered()
    {
        const QList<QByteArray> damaged = { "<plist><dict><key>first</key>", "<plist><dict><key>second</key>",
                                            "<plist><dict><key>third</key>" };
        for (const QByteArray& bytes : damaged) {
            // Each pass writes a new truncated plist over the settings file. Read reports a format
            // error, and the next write replaces the file.
            QVERIFY(CTestFolders::writeFile(R::SettingsFilePath(), bytes));
            CLumivox5Reg reg;
            reg.Read();
            QCOMPARE(reg.GetFileStatus(), QSettings::FormatError);
            QCOMPARE(reg.WriteSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV, QStringLiteral("a")), 0);
            QCOMPARE(reg.GetFileStatus(), QSettings::NoError);
        }
        const QString path = R::SettingsFilePath();
        // The first copy takes .damaged and later ones .damaged.2 and .damaged.3, so none
        // overwrites another.
        QCOMPARE(CTestFolders::readFile(path + ".damaged"), damaged.at(0));
        QCOMPARE(CTestFolders::readFile(path + ".damaged.2"), damaged.at(1));
        QCOMPARE(CTestFolders::readFile(path + ".damaged.3"), damaged.at(2));
    }

    void damagedFileIsReportedAndLeftInPlace()
    {
        // The file ends mid-element, so the plist cannot be parsed and the text inside it is not
        // taken.
        const QByteArray damaged = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Software</key><dict>"
                                   "<key>Pass</key><string>keep me</str";
        {
            QFile file(R::SettingsFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        reg.Read();
        QCOMPARE(reg.GetFileStatus(), QSettings::FormatError);
        // Nothing is read from a damaged file: the recipients stay empty and the sort id keeps its
        // initial 3.
        QVERIFY(reg.m_pMailSettings->m_Recipients.isEmpty());
        QCOMPARE(reg.m_PjListSortID, 3);
        // Read leaves the damaged bytes exactly as they were.
        QCOMPARE(fileBytes(), damaged);

        // Reading again does not touch it either.
        CLumivox5Reg second;
        second.Read();
        QCOMPARE(second.GetFileStatus(), QSettings::FormatError);
        QCOMPARE(fileBytes(), damaged);

        // Writing the settings replaces it and keeps the damaged one beside.
        reg.m_pMailSettings->m_User = QStringLiteral("after");
        reg.Write(R::REG_ALL);
        QCOMPARE(reg.GetFileStatus(), QSettings::NoError);
        QFile aside(R::SettingsFilePath() + ".damaged");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
        QCOMPARE(CPlistSettingsFormat::CheckFile(R::SettingsFilePath()), QSettings::NoError);
        // The new file holds all nine groups that REG_ALL writes.
        QCOMPARE(groupsIn(fileContent()).size(), 9);

        CLumivox5Reg third;
        third.Read();
        QCOMPARE(third.GetFileStatus(), QSettings::NoError);
        QCOMPARE(third.m_pMailSettings->m_User, QStringLiteral("after"));
    }

    void fileDamagedWhileRunningIsSetAsideAtTheNextWrite()
    {
        CLumivox5Reg reg;
        // A store that has already read a good file.
        reg.Read();
        QCOMPARE(reg.GetFileStatus(), QSettings::NoError);
        QCOMPARE(reg.WriteSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV, QStringLiteral("a")), 0);

        const QByteArray damaged = "<plist><dict><key>x</key>";
        {
            QFile file(R::SettingsFilePath());
            // The file is damaged behind the store's back after a successful write.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }
        // ReadSettings now finds the earlier value invalid, since the damaged file gives no
        // values.
        QVERIFY(!reg.ReadSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV).isValid());

        // The next write sets the damaged file aside and starts a new one.
        QCOMPARE(reg.WriteSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTUSERLIST, QStringLiteral("b")), 0);
        QCOMPARE(reg.GetFileStatus(), QSettings::NoError);
        QFile aside(R::SettingsFilePath() + ".damaged");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
        const QVariantMap content = fileContent();
        // The new file holds only the value just written; the earlier export path is not carried
        // over from the damaged file.
        QCOMPARE(content.size(), 1);
        QCOMPARE(content.value(key(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTUSERLIST)), QVariant("b"));
    }

    void failedWriteIsReported()
    {
        // A program folder that is a file: nothing can be stored there.
        const QString blocker = m_Folders->path(QStringLiteral("program/blocker"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        AppPaths::setProgramFolder(blocker);
        CLumivox5Reg reg;
        // WriteSettings returns 1 on failure, and the status becomes AccessError.
        QCOMPARE(reg.WriteSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV, QStringLiteral("x")), 1);
        QCOMPARE(reg.GetFileStatus(), QSettings::AccessError);
        QVERIFY(!QFileInfo::exists(R::SettingsFilePath()));

        // Every group and the whole store report the failure, whichever group is written last.
        QVERIFY(reg.WriteOptionSettings() != 0);
        QVERIFY(reg.WriteMailSettings() != 0);
        QVERIFY(reg.WriteStartAppSettings() != 0);
        // Write returns true on failure, the reverse of the group writers, which return 0 for
        // success.
        QCOMPARE(reg.Write(R::REG_MAIL), true);
        QCOMPARE(reg.Write(R::REG_ALL), true);
    }

    void settingsFileThatIsANode_data() { AddSettingsNodeRows(); }

    // The settings file as a pipe nobody writes, a device without end, a
    // folder or a link that leads back to itself is never opened: at start it
    // reads as a file that cannot be read (every value as it was), and a
    // write fails, as a write to such a file fails. The same nodes beside it,
    // where Qt's settings class kept its lock file, are nothing to the store:
    // the settings are read and written. Each returns at once and leaves the
    // node as it was.
    void settingsFileThatIsANode()
    {
        QFETCH(QString, node);
        QFETCH(bool, atLock);
        // For the lock rows a good settings file is written first, so Read has values to find.
        if (atLock) {
            CLumivox5Reg earlier;
            earlier.m_pOptionSettings->m_AutoUpdateInterval = 25;
            QCOMPARE(earlier.Write(R::REG_OPTION), false);
        }
        // Lock rows put the node at the file's path with .lock added; the other rows put it at the
        // settings file itself.
        const QString path = R::SettingsFilePath() + (atLock ? QStringLiteral(".lock") : QString());
        // Device rows need mknod rights and are skipped without them.
        if (!MakeFileNode(node, path))
            QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
        // The node's type is kept to confirm afterwards that the store left the node as it was.
        const mode_t type = FileNodeType(path);
        CLumivox5Reg reg;
        useDefaultColumns(reg);
        QSettings::Status read = QSettings::NoError;
        bool writeFailed = false;
        const bool pipe = node == QLatin1String("pipe");
        // The read and the write run under RunWatched; its result's inTime and heapGrowth are
        // checked below.
        const WatchedCall watched = RunWatched(
            [&] {
                reg.Read();
                read = reg.GetFileStatus();
                reg.m_PathExportCSV = QStringLiteral("/exports/list.csv");
                writeFailed = reg.Write(R::REG_ALL);
            },
            pipe ? path : QString(), true, pipe ? std::function<void()>() : [path] { RemoveFileNode(path); });
        QVERIFY2(watched.inTime, "the settings did not return");
        // At the node itself Read reports AccessError and Write fails; with the node at the lock
        // path both succeed.
        QCOMPARE(read, atLock ? QSettings::NoError : QSettings::AccessError);
        QCOMPARE(writeFailed, !atLock);
        QCOMPARE(reg.GetFileStatus(), atLock ? QSettings::NoError : QSettings::AccessError);
        QCOMPARE(reg.m_PjListSortID, 3);
        // The interval is 25 only when the earlier good file was read; otherwise the initial 10
        // remains.
        QCOMPARE(reg.m_pOptionSettings->m_AutoUpdateInterval, atLock ? 25 : 10);
        QCOMPARE(FileNodeType(path), type);
        // Heap growth during the run must stay under 4 MiB, even for a device that yields data
        // without end.
        QVERIFY2(watched.heapGrowth < 4 * 1024 * 1024,
                 qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(watched.heapGrowth / 1024)));
        if (atLock) {
            // On the lock rows the full write reached the real file, and a new store reads its
            // export path back.
            CLumivox5Reg stored;
            stored.Read();
            QCOMPARE(stored.m_PathExportCSV, QStringLiteral("/exports/list.csv"));
        }
    }

    // Another process puts a pipe in the settings file's place and the file
    // back, again and again, while the store reads and writes: what the store
    // looks at is what it reads, so it never waits on the pipe.
    void fileSwappedForAPipeMeanwhile()
    {
        {
            CLumivox5Reg earlier;
            earlier.m_PathExportCSV = QStringLiteral("/exports/list.csv");
            // A good file with the export path exists before the swapping starts, so reads that
            // reach the file find a value.
            QCOMPARE(earlier.Write(R::REG_PATH), false);
        }
        const QString path = R::SettingsFilePath();
        const QByteArray name = QFile::encodeName(path);
        const QByteArray file = name + ".file";
        const QByteArray pipe = name + ".pipe";
        const QByteArray swapped = name + ".swapped";
        // A hard link keeps the file's contents reachable under a second name while the settings
        // name is swapped.
        QVERIFY(::link(name.constData(), file.constData()) == 0);
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        std::atomic<bool> stop{false};
        // Each turn links either the file or the pipe to a spare name and renames it over the
        // settings name. The rename replaces the name atomically, so the settings path always
        // exists but flips between the two.
        std::thread swapper([&] {
            for (int turn = 0; !stop; ++turn) {
                ::link((turn % 2 ? pipe : file).constData(), swapped.constData());
                ::rename(swapped.constData(), name.constData());
            }
        });
        int read = 0;
        const WatchedCall watched = RunWatched(
            [&] {
                CLumivox5Reg reg;
                // 2000 reads with a write every 100 rounds; read counts the reads that found the
                // export path.
                for (int round = 0; round < 2000; ++round) {
                    if (reg.ReadSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV).isValid())
                        ++read;
                    if (round % 100 == 0)
                        reg.WriteSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTUSERLIST, round);
                }
            },
            QString::fromLocal8Bit(pipe));
        // The swapper stops only after the watched run, and it is joined before the checks, so no
        // rename is still running when the test ends.
        stop = true;
        swapper.join();
        QVERIFY2(watched.inTime, "the settings waited on the pipe");
        // At least one read must have reached the real file.
        QVERIFY(read > 0);
    }

    // A whole write stores every group at once; the file comes out as the
    // groups written one value at a time leave it.
    void oneWholeWriteLeavesTheBytesOfValueByValueWrites_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<bool>("others");       // values no group writes
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("other values") << QByteArray() << true;
        QTest::newRow("damaged file") << QByteArray("<plist><dict><key>cut") << false;
    }

    void oneWholeWriteLeavesTheBytesOfValueByValueWrites()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, others);
        // written[0] holds the bytes of the single full write, and written[1] those of the
        // group-by-group writes.
        QByteArray written[2];
        for (int pass = 0; pass < 2; ++pass) {
            // A fresh folder on each pass, so both passes start from the same file state.
            m_Folders.reset(new CTestFolders);
            if (!before.isEmpty())
                QVERIFY(CTestFolders::writeFile(R::SettingsFilePath(), before));
            if (others) {
                putRaw(R::APPREG_KEY_SCHEDULE, R::APPREG_NAME_AUTOEXECUTESCHEDULE, QStringLiteral("True"));
                // A key in a group the store never writes must survive. The auto-execute key is
                // another that REG_ALL does not write.
                putRaw(QStringLiteral("Elsewhere"), QStringLiteral("Kept"), 7);
            }
            CLumivox5Reg reg;
            useDefaultColumns(reg);
            fillRecord(reg);
            if (pass == 0) {
                QCOMPARE(reg.Write(R::REG_ALL), false);
            } else {
                // The groups of Write(-1) in its order, each value on its own.
                QCOMPARE(reg.WriteOptionSettings(), 0);
                QCOMPARE(reg.WritePathSettings(), 0);
                QCOMPARE(reg.WriteWndSettings(), 0);
                QCOMPARE(reg.WriteMailSettings(), 0);
                QCOMPARE(reg.WriteScheduleSettings(), 0);
                QCOMPARE(reg.WriteOfflineModeSettings(), 0);
                QCOMPARE(reg.WriteStartAppSettings(), 0);
            }
            written[pass] = fileBytes();
        }
        QVERIFY(written[0].contains("Elsewhere") == others);
        // The day table alone takes 55,883 characters, so a file under 50,000 bytes would be
        // missing it.
        QVERIFY(written[0].size() > 50000);
        QCOMPARE(written[0], written[1]);
    }

    void changesByAnotherWriterAreSeen()
    {
        CLumivox5Reg reg;
        // The store writes, another QSettings writes a second key, and the store must see that key
        // on its next read.
        QCOMPARE(reg.WriteSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV, QStringLiteral("mine")), 0);
        putRaw(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTUSERLIST, QStringLiteral("theirs"));
        QCOMPARE(reg.ReadSettings(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTUSERLIST).toString(),
                 QStringLiteral("theirs"));
        // A write after the other writer's change keeps that change beside the store's own values.
        QCOMPARE(reg.WriteSettings(R::APPREG_KEY_PATH, QStringLiteral("Third"), 3), 0);
        const QVariantMap content = fileContent();
        QCOMPARE(content.value(key(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTCSV)), QVariant("mine"));
        QCOMPARE(content.value(key(R::APPREG_KEY_PATH, R::APPREG_NAME_PATHEXPORTUSERLIST)), QVariant("theirs"));
        QCOMPARE(content.value(key(R::APPREG_KEY_PATH, QStringLiteral("Third"))), QVariant(3));
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(tst_CLumivox5Reg)
#include "tst_CLumivox5Reg.moc"
