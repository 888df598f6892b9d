/*
 * Drives the hub's user-list file through load, save, export, import and check calls on real files
 * in temporary folders. Results are read back from the hub's records and also through a separate
 * CIniFileAccess, so checks see what is on disk rather than the hub's store m_pUserList. Projector
 * ids follow the [Setting NNN] section numbers. Groups sit in a [Group] section keyed by
 * three-digit id, and each record's GroupList names group ids. Many slots drop the hub and make
 * another from the same folders, showing that a saved list loads back as it was.
 */
#include <QtTest>

#include "CBackgroundWriter.h"
#include "CIniFileAccess.h"
#include "CLumivox5Data.h"
#include "CScheduleData.h"
#include "CScheduleFile.h"
#include "CScheduleManager.h"
#include "CScheduleTarget.h"
#include "CScheduleTargetText.h"
#include "FileTestSupport.h"
#include "HubTestFolders.h"
#include "StoredGroupPaths.h"
#include "UserListExample.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>

// The user list of the data hub: writing, section numbers, reading with its
// checks and limits, imports and the temporary copy.
class tst_CLumivox5DataUserList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exampleFileRoundTrip();
    void headerOnlyWhenEmpty();
    void newRecordsTakeTheirIdAsSection();
    void sectionNumbersAroundTakenSections();
    void sectionAboveNineHundredNinetyNine();
    void deletedProjectorLeavesFileAndStaysGone();
    void lanTypesWritten_data();
    void lanTypesWritten();
    void lastProjectorName();
    void editedListLoadsAsSaved();
    void deletedGroupWrittenEmpty();
    void foreignMagicCode_data();
    void foreignMagicCode();
    void nullTextsKeepTheirKeys();
    void failedSaveKeepsPreviousFile();
    void exportCodePages();
    void checks();
    void readerSections_data();
    void readerSections();
    void readerAddresses_data();
    void readerAddresses();
    void readerLimits();
    void readerKeepsAtMostTwoThousand();
    void readerGroups();
    void readerYenSignIsTheSeparator_data();
    void readerYenSignIsTheSeparator();
    void readerEveryStoredGroupHoldsItsProjectors_data();
    void readerEveryStoredGroupHoldsItsProjectors();
    void importRefusedBeforeAnythingIsDropped_data();
    void importRefusedBeforeAnythingIsDropped();
    void importReplacesList();
    void temporaryCopyNeverTouchesLiveProjectors();
    void pairWrittenAsEachAlone();
    void idFlagsCoverUnreadSections();
    void nodesInPlaceOfTheList_data();
    void nodesInPlaceOfTheList();

private:
    QString listPath() const { return m_Hub->GetDefaultUserListPath(); }
    // Writes a user list made of the given sections after a valid header.
    void writeList(const QString& body, const QString& magic = "258-0017-686-1-5F");
    // The saved file read back through a fresh accessor.
    QString savedValue(const QString& section, const QString& key);

    std::unique_ptr<HubTestFolders> m_Folders;
    std::unique_ptr<CLumivox5Data> m_Hub;
};

namespace {

// Pads the number to at least three digits, so 5 gives [Setting 005] and 1000 gives [Setting
// 1000], then appends the body.
QString section(int n, const QString& body)
{
    return QString("[Setting %1]\n").arg(n, 3, 10, QLatin1Char('0')) + body;
}

// The smallest body the reader accepts as an enabled IP projector; slots append further keys to
// it.
const QString VALID_IP = "DeviceType=LAN\nLanType=IP\nIPAddress=10.0.0.1\nEnabled=True\n";

} // namespace

// Each slot gets fresh folders, a profile and a hub with no projectors, so the list holds only
// what the slot writes or adds.
void tst_CLumivox5DataUserList::init()
{
    m_Folders.reset(new HubTestFolders);
    QVERIFY(m_Folders->isValid());
    m_Folders->writeProfile();
    m_Hub = m_Folders->makeHub();
    QVERIFY(m_Hub->InitializeAfterReadProfile());
}

void tst_CLumivox5DataUserList::cleanup()
{
    m_Hub.reset();
    m_Folders.reset();
}

// Puts the header with the expected magic code in front of the body unless a slot passes another
// code, and writes the text as UTF-8.
void tst_CLumivox5DataUserList::writeList(const QString& body, const QString& magic)
{
    const QString text = "[Header Info]\nMagicCode=" + magic + "\nRevCode=Rev.1.0\n" + body;
    QVERIFY(HubTestFolders::writeFile(listPath(), text.toUtf8()));
}

// A new accessor each call reads the file as it is now. A missing key leaves the value null, and
// several checks use that to tell a removed key from one written empty.
QString tst_CLumivox5DataUserList::savedValue(const QString& sectionName, const QString& key)
{
    CIniFileAccess ini(listPath());
    QString value;
    ini.GetIniString(sectionName, key, QString(), &value);
    return value;
}

// The example list loads as projectors 1 and 4 with their fields and memberships, plus three
// groups, the third with no members. Saving writes the host under HostName, GroupList as
// comma-joined ids, and each group's path under its three-digit key. A second hub reads the saved
// file back into the same records.
void tst_CLumivox5DataUserList::exampleFileRoundTrip()
{
    QVERIFY(HubTestFolders::writeFile(listPath(), QByteArray(USER_LIST_EXAMPLE)));
    // The default path sits under the home folder's application-data folder and ends in user.lst.
    QCOMPARE(listPath(), m_Folders->homeFolder()
                             + "/Application Data/Corvex Projector User Fennick/Lumivox 5/user.lst");
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 4}));

    CProjectorData* lobby = m_Hub->GetProjectorData(1);
    QCOMPARE(lobby->m_SettingName, QString("Setting1"));
    QCOMPARE(lobby->m_Comment, QString("Lobby"));
    QCOMPARE(lobby->m_AddressType, CProjectorData::TYPE_LAN::IP);
    QCOMPARE(lobby->m_Address, QString("192.168.0.10"));
    QCOMPARE(lobby->m_Port, QString("7142"));
    QCOMPARE(lobby->m_Status[CProjectorData::StLastProjectorName].ToString(), QString("KX200 Series"));
    QVERIFY(lobby->m_Enabled);
    QVERIFY(!lobby->m_NewEntry);
    QCOMPARE(lobby->m_SectionName, QString("Setting 001"));
    QCOMPARE(lobby->m_GroupList.keys(), QList<int>({1, 2}));
    QCOMPARE(lobby->m_GroupList.value(2), QString("Floor 1\\Room A"));

    CProjectorData* hall = m_Hub->GetProjectorData(4);
    QCOMPARE(hall->m_AddressType, CProjectorData::TYPE_LAN::HOST);
    QCOMPARE(hall->m_Address, QString("pj-hall.local"));
    QVERIFY(!hall->m_Enabled);
    QVERIFY(hall->m_GroupList.isEmpty());

    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3);
    QCOMPARE(m_Hub->m_ProjectorGroups->at(0)->m_Projectors->keys(), QList<qint32>({1}));
    QCOMPARE(m_Hub->m_ProjectorGroups->at(2)->m_Projectors->size(), 0);

    // Saved again and read by a second hub: the same projectors and groups.
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Setting 004", "HostName"), QString("pj-hall.local"));
    QCOMPARE(savedValue("Setting 001", "GroupList"), QString("1,2"));
    QCOMPARE(savedValue("Group", "002"), QString("Floor 1\\Room A"));
    m_Hub.reset();
    m_Hub = m_Folders->makeHub();
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 4}));
    QCOMPARE(m_Hub->GetProjectorData(1)->m_GroupList.keys(), QList<int>({1, 2}));
    QCOMPARE(m_Hub->GetProjectorData(4)->m_Address, QString("pj-hall.local"));
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3);
}

void tst_CLumivox5DataUserList::headerOnlyWhenEmpty()
{
    // Saved before any load (the header was never set): still a user list.
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(m_Hub->f_IsUserList(listPath()), 0);
    // With the file removed, the load returns -1 and creates no file. The next save still writes a
    // list holding only the header section with its magic and revision values.
    QVERIFY(QFile::remove(listPath()));
    QCOMPARE(m_Hub->LoadUserList(), -1);
    QVERIFY(!QFile::exists(listPath()));
    QCOMPARE(m_Hub->SaveUserList(), 0);
    CIniFileAccess ini(listPath());
    QStringList sections;
    ini.GetIniSections(sections);
    QCOMPARE(sections, QStringList({"Header Info"}));
    QCOMPARE(savedValue("Header Info", "MagicCode"), QString("258-0017-686-1-5F"));
    QCOMPARE(savedValue("Header Info", "RevCode"), QString("Rev.1.0"));
    // Written as UTF-16 with a byte-order mark.
    QVERIFY(HubTestFolders::readFile(listPath()).startsWith("\xFF\xFE"));
}

// New records take ids 1 and 2 and are saved as Setting 001 and 002. The save records the section
// name on each record and clears m_NewEntry.
void tst_CLumivox5DataUserList::newRecordsTakeTheirIdAsSection()
{
    QCOMPARE(m_Hub->LoadUserList(), -1);
    CProjectorData* first = m_Hub->AddProjector("", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.1", "7142", true, "");
    CProjectorData* second = m_Hub->AddProjector("", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.2", "7142", true, "");
    QCOMPARE(first->m_Id, 1);
    QCOMPARE(second->m_Id, 2);
    QVERIFY(first->m_NewEntry);
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(first->m_SectionName, QString("Setting 001"));
    QCOMPARE(second->m_SectionName, QString("Setting 002"));
    QVERIFY(!first->m_NewEntry);
    QCOMPARE(savedValue("Setting 002", "IPAddress"), QString("10.0.0.2"));

    // Added 3 and 4, deleted 3 before a save: 4 is still saved as its own id.
    CProjectorData* third = m_Hub->AddProjector("", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.3", "7142", true, "");
    CProjectorData* fourth = m_Hub->AddProjector("", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.4", "7142", true, "");
    QCOMPARE(third->m_Id, 3);
    QCOMPARE(fourth->m_Id, 4);
    const QList<int> deleteThird = {3};
    m_Hub->DeleteModifyProjectors(&deleteThird, nullptr, nullptr, nullptr);
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(fourth->m_SectionName, QString("Setting 004"));
    // Section 3 was never written, so its key reads back null.
    QVERIFY(savedValue("Setting 003", "IPAddress").isNull());

    // Deleting 4 removes its own section; nothing comes back at the next load.
    const QList<int> deleteFourth = {4};
    m_Hub->DeleteModifyProjectors(&deleteFourth, nullptr, nullptr, nullptr);
    QCOMPARE(m_Hub->SaveUserList(), 0);
    m_Hub.reset();
    m_Hub = m_Folders->makeHub();
    QCOMPARE(m_Hub->LoadUserList(), 0);
    // Only 1 and 2 load again, which shows that deleting 4 removed its section from the file.
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 2}));
}

void tst_CLumivox5DataUserList::sectionNumbersAroundTakenSections()
{
    // Sections 001, 002 and 004 exist; 002 is serial and stays unread, so
    // its number is never handed out. A record whose own number is taken
    // gets the smallest free one.
    writeList(section(1, VALID_IP) + section(2, "DeviceType=Serial\nCommPort=COM1\n") + section(4, VALID_IP));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 4}));
    CProjectorData* a = m_Hub->AddProjector("A", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.5", "7142", true, "");
    // Id 3 is the smallest number not held by a read or unread section.
    QCOMPARE(a->m_Id, 3);
    // A record put under a taken number by hand falls back to the next free section.
    CProjectorData* b = m_Hub->f_AddProjectorThread(9);
    b->m_NewEntry = true;
    b->m_Address = "10.0.0.9";
    // Section 9 is put straight into the store, so b's own number is taken. Numbers 1 to 4 are
    // held by records 1, 3 and 4 and by unread section 2, so b falls to 5.
    m_Hub->m_pUserList->SetIniString("Setting 009", "Comment", "unread");
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(a->m_SectionName, QString("Setting 003"));
    QCOMPARE(b->m_SectionName, QString("Setting 005"));
    // The unread serial section is written back with its keys untouched.
    QCOMPARE(savedValue("Setting 002", "CommPort"), QString("COM1"));
}

// An id above 999 is written with four digits as Setting 1000, not cut to three.
void tst_CLumivox5DataUserList::sectionAboveNineHundredNinetyNine()
{
    CProjectorData* record = m_Hub->f_AddProjectorThread(1000);
    record->m_NewEntry = true;
    record->m_SettingName = "Big";
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(record->m_SectionName, QString("Setting 1000"));
    QCOMPARE(savedValue("Setting 1000", "SettingName"), QString("Big"));
}

// Deleting a loaded projector removes its whole section on save, including keys the hub never
// read, such as Extra. Other sections keep their keys.
void tst_CLumivox5DataUserList::deletedProjectorLeavesFileAndStaysGone()
{
    writeList(section(1, VALID_IP + "Comment=keep\n") + section(2, VALID_IP + "Comment=drop\nExtra=1\n"));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    const QList<int> ids = {2};
    QCOMPARE(m_Hub->DeleteModifyProjectors(&ids, nullptr, nullptr, nullptr), 0);
    QVERIFY(!m_Hub->GetProjectorData(2));
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QVERIFY(savedValue("Setting 002", "Extra").isNull());
    QVERIFY(savedValue("Setting 002", "Comment").isNull());
    QCOMPARE(savedValue("Setting 001", "Comment"), QString("keep"));
}

// Enum values 0 to 4 map to the LanType text written and the key the address goes under. Host uses
// HostName, both IP forms use IPAddress, and network and range share Network.
void tst_CLumivox5DataUserList::lanTypesWritten_data()
{
    QTest::addColumn<int>("lanType");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("addressKey");
    QTest::newRow("host") << 0 << "HOST" << "HostName";
    QTest::newRow("ip") << 1 << "IP" << "IPAddress";
    QTest::newRow("second ip form") << 2 << "IP" << "IPAddress";
    QTest::newRow("network") << 3 << "Network" << "Network";
    QTest::newRow("range") << 4 << "RANGE" << "Network";
}

// A disabled projector with no groups is written with DeviceType LAN, Enabled=False, an empty
// GroupList, and its port under LanPort.
void tst_CLumivox5DataUserList::lanTypesWritten()
{
    QFETCH(int, lanType);
    QFETCH(QString, typeText);
    QFETCH(QString, addressKey);
    CProjectorData* record = m_Hub->AddProjector("X", 0, CProjectorData::TYPE_LAN::Enum(lanType), "addr", "1234",
                                                 false, "c");
    QVERIFY(record);
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Setting 001", "DeviceType"), QString("LAN"));
    QCOMPARE(savedValue("Setting 001", "LanType"), typeText);
    QCOMPARE(savedValue("Setting 001", addressKey), QString("addr"));
    QCOMPARE(savedValue("Setting 001", "LanPort"), QString("1234"));
    QCOMPARE(savedValue("Setting 001", "Enabled"), QString("False"));
    QCOMPARE(savedValue("Setting 001", "GroupList"), QString(""));
}

// While not connected, the save writes the stored last name. Once m_ConnectState is connected, it
// writes the polled name instead.
void tst_CLumivox5DataUserList::lastProjectorName()
{
    CProjectorData* record = m_Hub->AddProjector("X", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.1", "7142", true, "");
    record->m_Status[CProjectorData::StLastProjectorName].FromString("Stored");
    record->m_Status[CProjectorData::StProjectorName].FromString("Polled");
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Setting 001", "LastPjName"), QString("Stored"));
    record->m_ConnectState = CProjectorData::CONNECT_STATE_CONNECTED;
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Setting 001", "LastPjName"), QString("Polled"));
}

// A list a hand or another program wrote loads, is edited, saved at exit and
// loaded again: every start sees what the one before saw, plus the edits.
void tst_CLumivox5DataUserList::editedListLoadsAsSaved()
{
    // 47 characters, an ideographic space, then more text. The loaded name is cut to 48
    // characters, so the cut falls right after the space.
    const QString longName = QString(47, QLatin1Char('N')) + QChar(0x3000) + "cut here";
    // Section 2 has an indented line starting with a bracket, which is read as the key [note and
    // not as a section. The lower-case [setting 001] repeats section 1 and does not replace it, so
    // record 1 keeps 10.0.0.1.
    const QString text = "[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n"
                         + section(1, "IPAddress=10.0.0.1\nSettingName=Lobby\n")
                         + section(2, "  [note=old\nIPAddress=10.0.0.2\nSettingName=Stage\nLastPjName=" + longName + "\n")
                         + "[setting 001]\nIPAddress=10.0.0.9\nSettingName=Ghost\n";
    // The file is written in Shift_JIS and still loads.
    QVERIFY(HubTestFolders::writeFile(listPath(), QTextCodec::codecForName("Shift_JIS")->fromUnicode(text)));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 2}));
    QCOMPARE(m_Hub->GetProjectorData(1)->m_Address, QString("10.0.0.1"));
    const QString shownName = longName.left(48);
    QCOMPARE(m_Hub->GetProjectorData(2)->m_Status[CProjectorData::StLastProjectorName].ToString(), shownName);

    CProjectorData* stage = m_Hub->GetProjectorData(2);
    // Quotes and leading or trailing blanks in values must come back unchanged after save and
    // reload.
    stage->m_SettingName = "\"Stage\"";
    stage->m_Comment = "  front row ";
    const QList<int> lobby = {1};
    QCOMPARE(m_Hub->DeleteModifyProjectors(&lobby, nullptr, nullptr, nullptr), 0);
    CProjectorData* hall = m_Hub->AddProjector("Hall", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.3", "7142", true, "");
    QVERIFY(hall);
    // Deleting projector 1 frees id 1, and the newly added Hall takes it.
    QCOMPARE(hall->m_Id, 1);
    QCOMPARE(m_Hub->SaveUserList(), 0);

    QByteArray saved;
    // Two further starts each load, check and save. The second start's save must equal the first
    // byte for byte.
    for (int start = 0; start < 2; ++start) {
        m_Hub.reset();
        m_Hub = m_Folders->makeHub();
        QVERIFY(m_Hub->InitializeAfterReadProfile());
        QCOMPARE(m_Hub->LoadUserList(), 0);
        QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 2}));
        QCOMPARE(m_Hub->GetProjectorData(1)->m_SettingName, QString("Hall"));
        QCOMPARE(m_Hub->GetProjectorData(1)->m_Address, QString("10.0.0.3"));
        CProjectorData* loaded = m_Hub->GetProjectorData(2);
        QCOMPARE(loaded->m_Address, QString("10.0.0.2"));
        QCOMPARE(loaded->m_SettingName, QString("\"Stage\""));
        QCOMPARE(loaded->m_Comment, QString("  front row "));
        QCOMPARE(loaded->m_Status[CProjectorData::StLastProjectorName].ToString(), shownName);
        // The unknown key [note survives every save.
        QCOMPARE(savedValue("Setting 002", "[note"), QString("old"));
        // The exit save of an unchanged list writes the same bytes.
        QCOMPARE(m_Hub->SaveUserList(), 0);
        if (start == 1)
            QCOMPARE(HubTestFolders::readFile(listPath()), saved);
        saved = HubTestFolders::readFile(listPath());
    }
}

// A deleted group is saved under its id as an empty quoted value. The save resets both the group's
// edit mode and its used-list slot to EditNone, and a new hub loading the file sees only the kept
// group.
void tst_CLumivox5DataUserList::deletedGroupWrittenEmpty()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("Keep"), 1);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("Gone"), 2);
    QCOMPARE(m_Hub->UpdateGroupDataAtDeleteGroup("Gone"), 0);
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Group", "001"), QString("Keep"));
    QCOMPARE(savedValue("Group", "002"), QString(""));
    const QString text = QTextCodec::codecForName("UTF-16")->toUnicode(HubTestFolders::readFile(listPath()));
    QVERIFY2(text.contains("002=\"\""), qPrintable(text));
    QCOMPARE(m_Hub->m_ProjectorGroups->at(1)->m_EditMode, CProjectorGroup::EditNone);
    QCOMPARE(m_Hub->m_GroupIDUsedList->at(1), int(CProjectorGroup::EditNone));

    m_Hub.reset();
    m_Hub = m_Folders->makeHub();
    QVERIFY(m_Hub->InitializeAfterReadProfile());
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 1);
}

// Rows give a list with another magic code and an empty file; both count as no user list.
void tst_CLumivox5DataUserList::foreignMagicCode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("another magic code")
        << QByteArray("[Header Info]\nMagicCode=000-0000-000-0-00\n[Setting 001]\nIPAddress=10.0.0.9\n");
    QTest::newRow("empty file") << QByteArray();
}

// A list that is no user list loads nothing; it is copied aside once, so that
// what the operator adds in this run is saved.
void tst_CLumivox5DataUserList::foreignMagicCode()
{
    QFETCH(QByteArray, content);
    QVERIFY(HubTestFolders::writeFile(listPath(), content));
    const QString aside = listPath() + ".bad";
    // An older file already at the aside path is replaced by the rejected content.
    QVERIFY(HubTestFolders::writeFile(aside, "an older copy"));
    QVERIFY(m_Hub->GetRejectedUserListCopy().isEmpty());

    // -2 for a file that is not a user list. Nothing loads, and the store holds only a header. The
    // rejected content is copied to the path plus .bad, while the file itself keeps its bytes.
    QCOMPARE(m_Hub->LoadUserList(), -2);
    QCOMPARE(m_Hub->f_GetProjectorCount(), 0);
    QStringList sections;
    m_Hub->m_pUserList->GetIniSections(sections);
    QCOMPARE(sections, QStringList({"Header Info"}));
    QCOMPARE(m_Hub->GetRejectedUserListCopy(), aside);
    QCOMPARE(HubTestFolders::readFile(aside), content);
    QCOMPARE(HubTestFolders::readFile(listPath()), content);

    // Another file that is no user list is still never written over.
    const QString other = m_Folders->path("other.lst");
    QVERIFY(HubTestFolders::writeFile(other, content));
    m_Hub->AddProjector("X", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.1", "7142", true, "");
    // A save aimed at another non-list path returns -2 and leaves that file's bytes as they were.
    QCOMPARE(m_Hub->SaveUserList(other, m_Hub->m_pProjectorDatas, nullptr), -2);
    QCOMPARE(HubTestFolders::readFile(other), content);

    // Once the rejected file has been copied aside, the default path may be saved over. A second
    // save copies nothing aside again, so .bad still holds the rejected content.
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(HubTestFolders::readFile(aside), content);
    m_Hub.reset();
    m_Hub = m_Folders->makeHub();
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1}));
    QCOMPARE(m_Hub->GetProjectorData(1)->m_Address, QString("10.0.0.1"));
    // A hub that loads a valid list reports no rejected copy.
    QVERIFY(m_Hub->GetRejectedUserListCopy().isEmpty());
    QCOMPARE(HubTestFolders::readFile(aside), content);
}

// A null text is written as an empty value: it never deletes its key, so the
// record loads again.
void tst_CLumivox5DataUserList::nullTextsKeepTheirKeys()
{
    QCOMPARE(m_Hub->LoadUserList(), -1);
    CProjectorData* record = m_Hub->AddProjector("", 0, CProjectorData::TYPE_LAN::HOST, "projector.local", "7142",
                                                 true, "");
    record->m_Address = QString();
    record->m_SettingName = QString();
    record->m_Comment = QString();
    record->m_Port = QString();
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Setting 001", "HostName"), QString(""));
    QVERIFY(!savedValue("Setting 001", "HostName").isNull());
    QCOMPARE(savedValue("Setting 001", "SettingName"), QString(""));
    QVERIFY(!savedValue("Setting 001", "SettingName").isNull());
    QCOMPARE(savedValue("Setting 001", "Comment"), QString(""));
    QVERIFY(!savedValue("Setting 001", "Comment").isNull());
    QCOMPARE(savedValue("Setting 001", "LanPort"), QString(""));
    QVERIFY(!savedValue("Setting 001", "LanPort").isNull());

    // Saved again over a list that held values, the keys stay too.
    m_Hub.reset();
    m_Hub = m_Folders->makeHub();
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1}));
    m_Hub->GetProjectorData(1)->m_Address = "named.local";
    QCOMPARE(m_Hub->SaveUserList(), 0);
    // Clearing a value that was saved before still leaves its key, written empty.
    m_Hub->GetProjectorData(1)->m_Address = QString();
    QCOMPARE(m_Hub->SaveUserList(), 0);
    QCOMPARE(savedValue("Setting 001", "HostName"), QString(""));
    QVERIFY(!savedValue("Setting 001", "HostName").isNull());
}

void tst_CLumivox5DataUserList::failedSaveKeepsPreviousFile()
{
    writeList(section(1, VALID_IP + "Comment=old\n"));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    const QByteArray before = HubTestFolders::readFile(listPath());
    m_Hub->GetProjectorData(1)->m_Comment = "new";
    const QString folder = QFileInfo(listPath()).absolutePath();
    // Write permission is removed from the folder; opening the list for append then probes whether
    // the process can write anyway.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const bool writable = QFileInfo(folder).isWritable() && QFile(listPath()).open(QIODevice::Append);
    if (writable) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Running with rights that ignore permissions: make the path a folder instead.
        const QString blocked = m_Folders->path("blocked.lst");
        QDir().mkpath(blocked + "/inner");
        QCOMPARE(m_Hub->SaveUserList(blocked, m_Hub->m_pProjectorDatas, nullptr), -3);
        return;
    }
    // -3 when the write fails. The earlier file keeps its bytes once the permission is restored.
    QCOMPARE(m_Hub->SaveUserList(), -3);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(HubTestFolders::readFile(listPath()), before);
}

// ExportUserList writes UTF-16 by default and Shift_JIS when asked, and CheckUserList accepts
// both. Exporting to a path that is a folder returns 2, unlike the -3 that SaveUserList gives for
// the same case.
void tst_CLumivox5DataUserList::exportCodePages()
{
    m_Hub->AddProjector(QString::fromUtf8("日本"), 0, CProjectorData::TYPE_LAN::IP, "10.0.0.1", "7142", true, "");
    QCOMPARE(m_Hub->SaveUserList(), 0);
    const QString utf16 = m_Folders->path("out16.lst");
    const QString sjis = m_Folders->path("outsjis.lst");
    QCOMPARE(m_Hub->ExportUserList(utf16), 0);
    QCOMPARE(m_Hub->ExportUserList(sjis, CIniFileAccess::CODEPAGE_SHIFTJIS), 0);
    QVERIFY(HubTestFolders::readFile(utf16).startsWith("\xFF\xFE"));
    QVERIFY(HubTestFolders::readFile(sjis).contains("\x93\xFA\x96\x7B"));
    QCOMPARE(m_Hub->CheckUserList(utf16), 0);
    QCOMPARE(m_Hub->CheckUserList(sjis), 0);
    const QString blocked = m_Folders->path("dir.lst");
    QDir().mkpath(blocked + "/inner");
    QCOMPARE(m_Hub->ExportUserList(blocked), 2);
}

// f_IsUserList returns -1 for a missing file, -2 for a foreign magic code and 0 for a list, and
// matches section and key names regardless of case.
void tst_CLumivox5DataUserList::checks()
{
    const QString missing = m_Folders->path("missing.lst");
    const QString other = m_Folders->path("other.lst");
    const QString good = m_Folders->path("good.lst");
    QVERIFY(HubTestFolders::writeFile(other, "[Header Info]\nMagicCode=nope\n"));
    QVERIFY(HubTestFolders::writeFile(good, "[header info]\nmagiccode=258-0017-686-1-5F\n"));
    QCOMPARE(m_Hub->f_IsUserList(missing), -1);
    QCOMPARE(m_Hub->f_IsUserList(other), -2);
    QCOMPARE(m_Hub->f_IsUserList(good), 0);

    // CheckUserList sets the header into the store when it refuses a file.
    QStringList sections;
    m_Hub->m_pUserList->GetIniSections(sections);
    QVERIFY(sections.isEmpty());
    QCOMPARE(m_Hub->CheckUserList(good), 0);
    m_Hub->m_pUserList->GetIniSections(sections);
    QVERIFY(sections.isEmpty());
    // Only the refused file leaves the header section in the hub's store.
    QCOMPARE(m_Hub->CheckUserList(other), -2);
    m_Hub->m_pUserList->GetIniSections(sections);
    QCOMPARE(sections, QStringList({"Header Info"}));
}

// Sections 000 and 2257 and an unpadded 7 are not read, while a lower-case name is. An empty
// DeviceType counts as LAN; serial and unknown types are skipped. A HOST without a host name, an
// IP whose first number is 300, an unknown LanType, and ports 70000 and -1 are skipped, while port
// 65535 is read.
void tst_CLumivox5DataUserList::readerSections_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("001 and 005") << section(1, VALID_IP) + section(5, VALID_IP) << QList<int>({1, 5});
    QTest::newRow("000, 2257 and unpadded 7 unread")
        << "[Setting 000]\n" + VALID_IP + "[Setting 2257]\n" + VALID_IP + "[Setting 7]\n" + VALID_IP
        << QList<int>();
    QTest::newRow("lower-case section name") << "[setting 003]\n" + VALID_IP << QList<int>({3});
    QTest::newRow("serial skipped") << section(1, "DeviceType=serial\nCommPort=COM1\n") << QList<int>();
    QTest::newRow("unknown device type") << section(1, "DeviceType=USB\nIPAddress=10.0.0.1\n") << QList<int>();
    QTest::newRow("empty device type is LAN") << section(1, "DeviceType=\nIPAddress=10.0.0.1\n") << QList<int>({1});
    QTest::newRow("host without host name") << section(1, "LanType=HOST\n") << QList<int>();
    QTest::newRow("ip first number 300") << section(1, "IPAddress=300.1.1.1\n") << QList<int>();
    QTest::newRow("unknown lan type") << section(1, "LanType=WIFI\nIPAddress=10.0.0.1\n") << QList<int>();
    QTest::newRow("port 70000") << section(1, "IPAddress=10.0.0.1\nLanPort=70000\n") << QList<int>();
    QTest::newRow("port -1") << section(1, "IPAddress=10.0.0.1\nLanPort=-1\n") << QList<int>();
    QTest::newRow("port 65535") << section(1, "IPAddress=10.0.0.1\nLanPort=65535\n") << QList<int>({1});
}

void tst_CLumivox5DataUserList::readerSections()
{
    QFETCH(QString, body);
    QFETCH(QList<int>, ids);
    writeList(body);
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), ids);
}

// A network may be written in prefix form and a range as low-high, with keys matched regardless of
// case. A backwards range, or a network given as a range, skips the section. Leading zeros in an
// IP are dropped when stored, and any blank in the address, quoted or not, skips it.
void tst_CLumivox5DataUserList::readerAddresses_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("lanType"); // -1: the section is skipped
    QTest::addColumn<QString>("address");
    QTest::newRow("network") << "LanType=Network\nNetwork=192.168.0.0/24\n" << 3 << "192.168.0.0/24";
    QTest::newRow("network in lower case") << "lantype=network\nnetwork=10.1.0.0/16\n" << 3 << "10.1.0.0/16";
    QTest::newRow("range") << "LanType=RANGE\nNetwork=10.0.0.10-10.0.0.20\n" << 4 << "10.0.0.10-10.0.0.20";
    QTest::newRow("range backwards") << "LanType=RANGE\nNetwork=10.0.0.20-10.0.0.10\n" << -1 << "";
    QTest::newRow("network as a range") << "LanType=Network\nNetwork=10.0.0.1-10.0.0.2\n" << -1 << "";
    QTest::newRow("ip with leading zeros stored clean") << "IPAddress=010.000.000.001\n" << 1 << "10.0.0.1";
    QTest::newRow("ip with a blank") << "IPAddress=10 .0.0.1\n" << -1 << "";
    QTest::newRow("ip with a leading blank") << "IPAddress=\" 10.0.0.1\"\n" << -1 << "";
}

void tst_CLumivox5DataUserList::readerAddresses()
{
    QFETCH(QString, entries);
    QFETCH(int, lanType);
    QFETCH(QString, address);
    writeList(section(1, "DeviceType=LAN\n" + entries));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    const CProjectorData* record = m_Hub->GetProjectorData(1);
    if (lanType < 0) {
        QVERIFY(!record);
        return;
    }
    QVERIFY(record);
    QCOMPARE(int(record->m_AddressType), lanType);
    QCOMPARE(record->m_Address, address);
}

// Host name, setting name and comment are cut to 32 characters and the last projector name to 48.
// Enabled=true in lower case leaves the record disabled, while True enables it. A non-numeric port
// falls back to 7142. Network and RANGE accept a single address under their own types.
void tst_CLumivox5DataUserList::readerLimits()
{
    const QString longName(40, QLatin1Char('n'));
    const QString longPjName(60, QLatin1Char('p'));
    writeList(section(1, "lantype=host\nHostName=" + longName + "\nSettingName=" + longName + "\nComment=" + longName
                             + "\nLastPjName=" + longPjName + "\nEnabled=true\n")
              + section(2, "IPAddress=10.0.0.2\nLanPort=abc\nEnabled=True\n")
              + section(3, "LanType=Network\nNetwork=10.0.0.1\n") + section(4, "LanType=RANGE\nNetwork=10.0.0.1\n"));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    CProjectorData* host = m_Hub->GetProjectorData(1);
    QVERIFY(host);
    QCOMPARE(host->m_AddressType, CProjectorData::TYPE_LAN::HOST);
    QCOMPARE(host->m_Address, longName.left(32));
    QCOMPARE(host->m_SettingName, longName.left(32));
    QCOMPARE(host->m_Comment, longName.left(32));
    QCOMPARE(host->m_Status[CProjectorData::StLastProjectorName].ToString(), longPjName.left(48));
    QVERIFY(!host->m_Enabled);
    CProjectorData* ip = m_Hub->GetProjectorData(2);
    QVERIFY(ip);
    QCOMPARE(ip->m_AddressType, CProjectorData::TYPE_LAN::IP);
    QCOMPARE(ip->m_Port, QString("7142"));
    QVERIFY(ip->m_Enabled);
    QCOMPARE(m_Hub->GetProjectorData(3)->m_AddressType, CProjectorData::TYPE_LAN::NETWORK);
    QCOMPARE(m_Hub->GetProjectorData(4)->m_AddressType, CProjectorData::TYPE_LAN::RANGE);
}

// Of 2100 sections, the first 2000 load as ids 1 to 2000.
void tst_CLumivox5DataUserList::readerKeepsAtMostTwoThousand()
{
    QString body;
    for (int n = 1; n <= 2100; ++n)
        body += section(n, "IPAddress=10.0.0.1\n");
    writeList(body);
    QCOMPARE(m_Hub->LoadUserList(), 0);
    const QList<int> ids = m_Hub->GetProjectorDataIDList(false);
    QCOMPARE(ids.size(), 2000);
    QCOMPARE(ids.first(), 1);
    QCOMPARE(ids.last(), 2000);
    // The unread sections keep their numbers: a new projector takes none of them.
    CProjectorData* added = m_Hub->AddProjector("X", 0, CProjectorData::TYPE_LAN::IP, "10.0.0.1", "7142", true, "");
    QVERIFY(added);
    QCOMPARE(added->m_Id, 2101);
}

// Group 8, stored empty, makes no group, so three groups load in id order: 3, 7 and 256. Projector
// 3 keeps 3 and drops 99, which names no group. The list starting with an empty part leaves
// projector 2 with no groups.
void tst_CLumivox5DataUserList::readerGroups()
{
    writeList(section(1, "IPAddress=10.0.0.1\nGroupList=3,7\n") + section(2, "IPAddress=10.0.0.1\nGroupList=,3\n")
              + section(3, "IPAddress=10.0.0.1\nGroupList=3,99\n")
              + "[Group]\n003=\"Three\"\n007=\"Seven\"\n008=\"\"\n256=\"Last\"\n");
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3);
    QCOMPARE(m_Hub->m_ProjectorGroups->at(2)->m_GroupID, 256);
    QCOMPARE(m_Hub->GetProjectorData(1)->m_GroupList.keys(), QList<int>({3, 7}));
    QVERIFY(m_Hub->GetProjectorData(2)->m_GroupList.isEmpty());
    QCOMPARE(m_Hub->GetProjectorData(3)->m_GroupList.keys(), QList<int>({3}));
    QCOMPARE(m_Hub->m_ProjectorGroups->at(0)->m_Projectors->keys(), QList<qint32>({1, 3}));
    QCOMPARE(m_Hub->m_ProjectorGroups->at(1)->m_Projectors->keys(), QList<qint32>({1}));
}

void tst_CLumivox5DataUserList::readerYenSignIsTheSeparator_data()
{
    QTest::addColumn<QString>("groupSection");
    QTest::addColumn<QStringList>("groups");  // "id=path" of the live groups after the load
    QTest::addColumn<QStringList>("members"); // projector 1's and 4's group ids, then each group's members
    QTest::addColumn<QStringList>("saved");   // "id=value" of the [Group] section after a save

    // Projector 1 lists group 3, projector 4 group 2.
    const QString yen = QString(QChar(0x00A5));
    // 003, written with the yen sign, reads as Lobby\East, the same path as 002. It joins the
    // lower id 2, so projector 1 moves to group 2, and the save writes 003 empty.
    QTest::newRow("joins the group written with the separator")
        << "001=\"Lobby\"\n002=\"Lobby\\East\"\n003=\"Lobby" + yen + "East\"\n"
        << QStringList{"1=Lobby", "2=Lobby\\East"} << QStringList{"1:2", "4:2", "2:1,4"}
        << QStringList{"001=Lobby", "002=Lobby\\East", "003="};
    // The lower id wins even when it is the one written with the yen sign, so group 3 keeps
    // Lobby\East and 002 is saved empty.
    QTest::newRow("joins the group written with the separator, also under a higher id")
        << "001=\"Lobby\"\n002=\"Lobby" + yen + "East\"\n003=\"Lobby\\East\"\n"
        << QStringList{"1=Lobby", "3=Lobby\\East"} << QStringList{"1:3", "4:3", "3:1,4"}
        << QStringList{"001=Lobby", "002=", "003=Lobby\\East"};
    // No 002 exists, so projector 4 ends with no group. Group 3's path is saved back with a
    // backslash.
    QTest::newRow("written back with the separator")
        << "001=\"Lobby\"\n003=\"Lobby" + yen + "East\"\n" << QStringList{"1=Lobby", "3=Lobby\\East"}
        << QStringList{"1:3", "4:", "3:1"} << QStringList{"001=Lobby", "003=Lobby\\East"};
    // Both ids hold the same path, so id 2 is kept and projector 1's group 3 joins it.
    QTest::newRow("two written with the yen sign: the lower id")
        << "002=\"Lobby" + yen + "East\"\n003=\"Lobby" + yen + "East\"\n001=\"Lobby\"\n"
        << QStringList{"1=Lobby", "2=Lobby\\East"} << QStringList{"1:2", "4:2", "2:1,4"}
        << QStringList{"001=Lobby", "002=Lobby\\East", "003="};
    // The missing parents Lobby and Lobby\East are made, taking the free ids 1 and 2.
    QTest::newRow("its parent made when not listed")
        << "003=\"Lobby" + yen + "East" + yen + "Door\"\n" << QStringList{"1=Lobby", "2=Lobby\\East", "3=Lobby\\East\\Door"}
        << QStringList{"1:3", "4:", "3:1"} << QStringList{"001=Lobby", "002=Lobby\\East", "003=Lobby\\East\\Door"};
    // A path written twice with backslashes also keeps the lower id, and its missing parent Lobby
    // is made as id 1.
    QTest::newRow("a group written twice with the separator: the lower id, its parent made")
        << "002=\"Lobby\\East\"\n003=\"Lobby\\East\"\n" << QStringList{"1=Lobby", "2=Lobby\\East"}
        << QStringList{"1:2", "4:2", "2:1,4"} << QStringList{"001=Lobby", "002=Lobby\\East", "003="};
}

// A group path stored with the yen sign (a file written on a Japanese
// system, or by hand) is read as the schedule file reader reads it: the yen
// sign is the separator.
void tst_CLumivox5DataUserList::readerYenSignIsTheSeparator()
{
    QFETCH(QString, groupSection);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, members);
    QFETCH(QStringList, saved);
    const QString text = "[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n"
                         + section(1, VALID_IP + "GroupList=3\n") + section(4, VALID_IP + "GroupList=2\n")
                         + "[Group]\n" + groupSection;
    QVERIFY(HubTestFolders::writeFile(listPath(), "\xEF\xBB\xBF" + text.toUtf8()));

    // Live groups are those with a non-empty path, listed as id=path and sorted.
    const auto liveGroups = [this] {
        QStringList out;
        for (const CProjectorGroup* group : qAsConst(*m_Hub->m_ProjectorGroups)) {
            if (!group->m_GroupPath.isEmpty())
                out << QString::number(group->m_GroupID) + "=" + group->m_GroupPath;
        }
        out.sort();
        return out;
    };
    // Lists projectors 1 and 4 with their group ids, then each group that has members, as
    // id:members.
    const auto memberships = [this] {
        QStringList out;
        for (int id : {1, 4}) {
            QStringList ids;
            for (int groupId : m_Hub->GetProjectorData(id)->m_GroupList.keys())
                ids << QString::number(groupId);
            out << QString::number(id) + ":" + ids.join(',');
        }
        for (const CProjectorGroup* group : qAsConst(*m_Hub->m_ProjectorGroups)) {
            QStringList ids;
            for (int id : group->m_Projectors->keys())
                ids << QString::number(id);
            if (!ids.isEmpty())
                out << QString::number(group->m_GroupID) + ":" + ids.join(',');
        }
        return out;
    };

    // Read, saved, and read again by the next start: the same groups.
    for (int start = 0; start < 2; ++start) {
        QCOMPARE(m_Hub->LoadUserList(), 0);
        QCOMPARE(liveGroups(), groups);
        QCOMPARE(memberships(), members);
        // Each group a record names must be a live group under the same path.
        for (int id : {1, 4}) {
            const QMap<int, QString>& listed = m_Hub->GetProjectorData(id)->m_GroupList;
            for (auto it = listed.cbegin(); it != listed.cend(); ++it)
                QVERIFY(groups.contains(QString::number(it.key()) + "=" + it.value()));
        }
        QCOMPARE(m_Hub->SaveUserList(), 0);
        CIniFileAccess ini(listPath());
        QStringList keys;
        // Each key of the saved [Group] section is paired with its value and sorted, to compare
        // with the row.
        ini.GetIniKeys("Group", keys);
        QStringList written;
        for (const QString& key : keys)
            written << key + "=" + savedValue("Group", key);
        written.sort();
        QCOMPARE(written, saved);
        // The next pass starts from a new hub reading the file just saved.
        m_Hub.reset();
        m_Hub = m_Folders->makeHub();
        QVERIFY(m_Hub->InitializeAfterReadProfile());
    }
}

void tst_CLumivox5DataUserList::readerEveryStoredGroupHoldsItsProjectors_data()
{
    // Rows come from AddStoredGroupsForTheTree with the groups, lists and nodes columns.
    AddStoredGroupsForTheTree();
}

// Each stored group that holds a projector is one group under a path the
// group tree can give a node (read as written where its yen signs, read as
// the separator, would give a path the tree cannot show), and a schedule
// stored for it (the whole target with the yen sign, as written on a
// Japanese system) reaches its projectors, also after both are saved and
// read again.
void tst_CLumivox5DataUserList::readerEveryStoredGroupHoldsItsProjectors()
{
    QFETCH(StoredGroups, groups);
    QFETCH(QStringList, lists);
    QFETCH(GroupNodes, nodes);
    const QString yen = QString(QChar(0x00A5));
    QString list = "[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n";
    // Projector i+1 gets the i-th GroupList text.
    for (int i = 0; i < lists.size(); ++i)
        list += section(i + 1, VALID_IP + "GroupList=" + lists.at(i) + "\n");
    list += "[Group]\n";
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        list += QString("%1=\"%2\"\n").arg(it.key(), 3, 10, QLatin1Char('0')).arg(it.value());
    QVERIFY(HubTestFolders::writeFile(listPath(), "\xEF\xBB\xBF" + list.toUtf8()));
    // Only nodes that hold projectors get a schedule.
    QStringList targets;
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        if (!it.value().isEmpty())
            targets << it.key();
    }
    // The header count matches the targets. Each target is written as the group prefix, the yen
    // sign and the path.
    QString schedules = QString("[Header Info]\nMagicCode=ScheduleData\nRevCode=Rev.1.0\nScheduleCount=%1\n")
                            .arg(targets.size());
    for (int i = 0; i < targets.size(); ++i)
        schedules += QString("[ScheduleData %1]\nTargetType=0\nTargetName=Group").arg(i, 3, 10, QLatin1Char('0'))
                     + yen + targets.at(i) + "\nFunction=2\n";
    const QString scheduleFolder = m_Folders->path("schedules");
    QVERIFY(QDir().mkpath(scheduleFolder));
    QVERIFY(HubTestFolders::writeFile(scheduleFolder + "/Schedule.scd", "\xEF\xBB\xBF" + schedules.toUtf8()));

    for (int start = 0; start < 2; ++start) {
        QCOMPARE(m_Hub->LoadUserList(), 0);
        GroupNodes held;
        // Maps each non-deleted group's path to its members; a second group under the same path
        // fails the check.
        for (const CProjectorGroup* group : qAsConst(*m_Hub->m_ProjectorGroups)) {
            if (group->m_EditMode == CProjectorGroup::EditDelete)
                continue;
            QVERIFY2(!held.contains(group->m_GroupPath), qPrintable("two groups of " + group->m_GroupPath));
            held.insert(group->m_GroupPath, group->m_Projectors->keys());
        }
        QCOMPARE(held, nodes);
        for (int id = 1; id <= lists.size(); ++id) {
            CProjectorData* record = m_Hub->GetProjectorData(id);
            for (auto it = record->m_GroupList.cbegin(); it != record->m_GroupList.cend(); ++it)
                QCOMPARE(held.value(it.value()).contains(id), true);
            record->m_ConnectState = CProjectorData::CONNECT_STATE_CONNECTED;
        }

        CScheduleFile file(scheduleFolder, "Schedule.scd");
        QVERIFY(file.LoadScheduleFile(false));
        for (int i = 0; i < targets.size(); ++i) {
            const CScheduleData* schedule = file.m_pScheduleManager->f_GetScheduleMap().value(i);
            QVERIFY(schedule);
            // Each schedule must reach exactly the members of its node.
            QCOMPARE(CScheduleTarget::f_GetTargetProjectors(*schedule, *m_Hub->m_pProjectorDatas),
                     nodes.value(targets.at(i)));
        }

        QCOMPARE(m_Hub->SaveUserList(), 0);
        // Each non-deleted group is saved under its three-digit id with the path it was read as.
        for (const CProjectorGroup* group : qAsConst(*m_Hub->m_ProjectorGroups)) {
            if (group->m_EditMode != CProjectorGroup::EditDelete)
                QCOMPARE(savedValue("Group", QString("%1").arg(group->m_GroupID, 3, 10, QLatin1Char('0'))),
                         group->m_GroupPath);
        }
        QCOMPARE(file.SaveScheduleFile(scheduleFolder + "/Schedule.scd", false), 0);
        m_Hub.reset();
        m_Hub = m_Folders->makeHub();
        QVERIFY(m_Hub->InitializeAfterReadProfile());
    }
}

// The list and the schedules saved as one pair are the bytes each save of
// its own writes: the stored formats stay as they are.
void tst_CLumivox5DataUserList::pairWrittenAsEachAlone()
{
    const QString schedulePath = m_Hub->GetDefaultScheduleFilePath();
    // written[0] holds the list and schedule file from separate saves, and written[1] those from
    // the paired save.
    QList<QByteArray> written[2];
    for (int paired = 0; paired < 2; ++paired) {
        QVERIFY(HubTestFolders::writeFile(listPath(), QByteArray(USER_LIST_EXAMPLE)));
        QFile::remove(schedulePath);
        m_Hub = m_Folders->makeHub();
        QVERIFY(m_Hub->InitializeAfterReadProfile());
        QCOMPARE(m_Hub->LoadUserList(), 0);
        auto* schedule = new CScheduleData(QDateTime(QDate(2030, 1, 9), QTime(12, 0)));
        schedule->TargetType = CScheduleData::TARGET_TYPE::Group;
        schedule->TargetName = CScheduleTargetText::Group("Floor 1\\Room A");
        schedule->Comment = QString::fromUtf8("\u00E9t\u00E9");
        QVERIFY(m_Hub->m_pScheduleManager->f_AddSchedule(schedule, true));
        // Renaming Floor 1 moves the schedule's target, so the schedules are behind until saved.
        QCOMPARE(m_Hub->UpdateGroupDataAtChangeGroupName("Floor 9", "Floor 1"), 0);
        QVERIFY(m_Hub->f_SchedulesBehind());
        if (paired) {
            QCOMPARE(m_Hub->SaveUserListAndSchedules(), 0);
        } else {
            QCOMPARE(m_Hub->SaveScheduleData(), 0);
            QCOMPARE(m_Hub->SaveUserList(), 0);
        }
        QVERIFY(!m_Hub->f_SchedulesBehind());
        written[paired] << HubTestFolders::readFile(listPath()) << HubTestFolders::readFile(schedulePath);
    }
    QVERIFY(QTextCodec::codecForUtfText(written[1].first())->toUnicode(written[1].first()).contains("Floor 9"));
    // Both orders give the same bytes, and the folder holds just the two files, so neither save
    // leaves another file behind.
    QCOMPARE(written[1], written[0]);
    QCOMPARE(QDir(QFileInfo(listPath()).absolutePath()).entryList(QDir::Files), QStringList({"Schedule.scd", "user.lst"}));
}

// -1 for an import path with no file, -2 for a foreign magic code.
void tst_CLumivox5DataUserList::importRefusedBeforeAnythingIsDropped_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::newRow("missing") << QByteArray() << -1;
    QTest::newRow("foreign magic") << QByteArray("[Header Info]\nMagicCode=x\n[Setting 001]\nIPAddress=10.0.0.9\n") << -2;
}

void tst_CLumivox5DataUserList::importRefusedBeforeAnythingIsDropped()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QVERIFY(HubTestFolders::writeFile(listPath(), QByteArray(USER_LIST_EXAMPLE)));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    const QString importPath = m_Folders->path("import.lst");
    // The missing row writes nothing, so the import path does not exist.
    if (!content.isEmpty())
        QVERIFY(HubTestFolders::writeFile(importPath, content));
    // A refused import keeps projectors 1 and 4, the three groups and projector 1's two
    // memberships.
    QCOMPARE(m_Hub->LoadUserList(importPath), result);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 4}));
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3);
    QCOMPARE(m_Hub->GetProjectorData(1)->m_GroupList.size(), 2);
}

// A good import replaces records and groups, leaving only projector 9 and group 2.
void tst_CLumivox5DataUserList::importReplacesList()
{
    QVERIFY(HubTestFolders::writeFile(listPath(), QByteArray(USER_LIST_EXAMPLE)));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    const QString importPath = m_Folders->path("import.lst");
    QVERIFY(HubTestFolders::writeFile(importPath, "[Header Info]\nMagicCode=258-0017-686-1-5F\n[Setting 009]\n"
                                                  "IPAddress=10.0.0.9\n[Group]\n002=\"Two\"\n"));
    QCOMPARE(m_Hub->LoadUserList(importPath), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({9}));
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 1);
    // The store now holds the imported list only; no section is deleted by it.
    QCOMPARE(m_Hub->ExportUserList(listPath()), 0);
    QVERIFY(!m_Hub->m_pDeletedIDList->contains(true));
    QCOMPARE(savedValue("Setting 009", "IPAddress"), QString("10.0.0.9"));
    QVERIFY(savedValue("Setting 001", "IPAddress").isNull());
    QCOMPARE(m_Hub->GetUnusedID(), 1);
}

// LoadTempUserList fills m_pProjectorDatasTemp with records separate from the live ones.
void tst_CLumivox5DataUserList::temporaryCopyNeverTouchesLiveProjectors()
{
    QVERIFY(HubTestFolders::writeFile(listPath(), QByteArray(USER_LIST_EXAMPLE)));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    CProjectorData* live = m_Hub->GetProjectorData(1);

    m_Hub->InitProjectorDataTemp();
    QCOMPARE(m_Hub->LoadTempUserList(), 0);
    QCOMPARE(m_Hub->m_pProjectorDatasTemp->keys(), QList<int>({1, 4}));
    QVERIFY(m_Hub->GetProjectorDataTemp(1) != live);
    // A second fill with the copy still holding records.
    QCOMPARE(m_Hub->LoadTempUserList(), 0);
    QCOMPARE(m_Hub->m_pProjectorDatasTemp->keys(), QList<int>({1, 4}));
    QCOMPARE(m_Hub->GetProjectorData(1), live);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1, 4}));
    QVERIFY(!m_Hub->m_pDeletedIDList->contains(true));
    QCOMPARE(m_Hub->GetUnusedIDTemp(), 2);
}

// Sections 2 (serial) and 3 (host with no name) are unread but still held, so the next free id is
// 4.
void tst_CLumivox5DataUserList::idFlagsCoverUnreadSections()
{
    writeList(section(1, VALID_IP) + section(2, "DeviceType=Serial\n") + section(3, "LanType=HOST\n"));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1}));
    QCOMPARE(m_Hub->GetUnusedID(), 4);
}

// Each operation is run against each kind in FILE_NODE_KINDS and paired with the result it must
// give: -1 for load, import and set aside, and -2 for both saves.
void tst_CLumivox5DataUserList::nodesInPlaceOfTheList_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("result");
    const struct {
        const char* operation;
        int result;
    } operations[] = {
        // Read as a list that cannot be read: the list starts empty.
        {"load at start", -1},
        // An import fails as from an unreadable file.
        {"import", -1},
        // Not a list: the save leaves it alone.
        {"save", -2},
        {"save in the background", -2},
        // Nothing to set aside.
        {"set aside", -1},
    };
    for (const auto& o : operations) {
        for (const char* node : FILE_NODE_KINDS)
            QTest::addRow("%s: %s", o.operation, node) << o.operation << node << o.result;
    }
}

// The user list's path (or an import's) is a pipe nobody writes, a device
// without end or a link that leads back to itself: it is never opened. Each
// operation returns at once with what an unreadable file gives, or, for a
// save, what a file that is no user list gives, also where the check runs
// on the writer's thread that the window's thread then waits for. The node
// stays as it was and no memory is taken for what it would give.
void tst_CLumivox5DataUserList::nodesInPlaceOfTheList()
{
    QFETCH(QString, operation);
    QFETCH(QString, node);
    QFETCH(int, result);
    writeList(section(1, VALID_IP));
    QCOMPARE(m_Hub->LoadUserList(), 0);
    // Import reads a separate chosen path. The other operations use the default list path, which
    // the node replaces.
    const QString path = operation == QLatin1String("import") ? m_Folders->path("chosen.lst") : listPath();
    QFile::remove(path);
    // Rows whose node this process cannot make are skipped.
    if (!MakeFileNode(node, path))
        QSKIP("this process may not make device nodes (mknod), so the device rows cannot run");
    // The node's type is kept to confirm afterwards that nothing replaced it.
    const mode_t type = FileNodeType(path);

    CBackgroundWriter writer;
    int answered = 0;
    // RunWatched runs the operation and reports whether it returned in time and how much the heap
    // grew. The path is passed along only for the pipe row.
    const WatchedCall watched = RunWatched(
        [&] {
            if (operation == QLatin1String("load at start")) {
                m_Hub.reset();
                m_Hub = m_Folders->makeHub();
                answered = m_Hub->LoadUserList();
            } else if (operation == QLatin1String("import")) {
                answered = m_Hub->LoadUserList(path);
            } else if (operation == QLatin1String("save")) {
                answered = m_Hub->SaveUserList();
            } else if (operation == QLatin1String("save in the background")) {
                bool reported = false;
                m_Hub->SaveUserListInBackground(&writer, [&](const CBackgroundWriter::Result& done, const QString&) {
                    answered = done.code;
                    reported = true;
                });
                // The background save reports through the callback, and the wait allows up to a
                // minute.
                QTRY_VERIFY_WITH_TIMEOUT(reported, 60000);
                // The window's own save waits for the writer first.
                QCOMPARE(m_Hub->SaveUserList(), -2);
            } else {
                // An empty path from CopyRejectedFileAside counts as -1.
                answered = m_Hub->CopyRejectedFileAside(path).isEmpty() ? -1 : 0;
            }
        },
        node == QLatin1String("pipe") ? path : QString(), false);
    QVERIFY2(watched.inTime, "the operation did not return");
    QCOMPARE(answered, result);
    QCOMPARE(FileNodeType(path), type);
    // No .bad copy appears beside the node.
    QVERIFY(!QFileInfo::exists(path + ".bad"));
    // Load at start runs on a new hub and so ends empty; every other operation keeps the loaded
    // projector 1.
    if (operation == QLatin1String("load at start"))
        QVERIFY(m_Hub->GetProjectorDataIDList(false).isEmpty());
    else
        QCOMPARE(m_Hub->GetProjectorDataIDList(false), QList<int>({1}));
    // Heap growth must stay under 4 MiB.
    QVERIFY2(watched.heapGrowth < 4 * 1024 * 1024,
             qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(watched.heapGrowth / 1024)));
}

QTEST_GUILESS_MAIN(tst_CLumivox5DataUserList)
#include "tst_CLumivox5DataUserList.moc"
