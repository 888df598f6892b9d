/*
 * Exercises the hub's projector-group bookkeeping through its update calls and checks return codes
 * and both mirrored views of membership. Each slot builds groups with UpdateGroupDataAtCreateGroup
 * and fills them by setting m_PasteProjectorIDs before calling UpdateGroupDataAtPasteProjector. It
 * then renames, deletes or pastes. A group holds its members in m_Projectors, and each projector
 * record holds m_GroupList, which maps group id to path; verifyBothSides walks both directions and
 * requires them to agree. Group ids run from 1 to 256, and a deleted group's object stays in
 * m_ProjectorGroups so that its id can be handed out again.
 */
#include <QtTest>

#include "CLumivox5Data.h"
#include "CScheduleData.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "HubTestFolders.h"

// Group operations of the data hub: ids, renames and deletions along paths,
// pastes with their limits, and the membership kept on both sides.
class tst_CLumivox5DataGroups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void idsHandedOutLowestFirstAndDeletedIdReused();
    void allIdsLiveRefusesCreate();
    void renameRewritesSubtreeAndMembers();
    void renameRefusesEmptyNames();
    void renameCarriesSchedules_data();
    void renameCarriesSchedules();
    void deleteRemovesSubtreeOnBothSides();
    void pasteAddsOnBothSidesOnce();
    void pasteRefusals_data();
    void pasteRefusals();
    void deleteProjectorFromGroup();
    void groupListText_data();
    void groupListText();
    void groupListStringAscending();
    void outOfRangeGroupIdIgnored();

private:
    // Checks that every group's members and every record's groups agree.
    void verifyBothSides();
    CProjectorGroup* group(int id);

    std::unique_ptr<HubTestFolders> m_Folders;
    std::unique_ptr<CLumivox5Data> m_Hub;
};

// Every slot gets fresh folders, a profile and a hub with twelve LAN projectors, ids 1 to 12.
// Later slots rely on those ids existing and on ids such as 99 or 100 not existing.
void tst_CLumivox5DataGroups::init()
{
    m_Folders.reset(new HubTestFolders);
    QVERIFY(m_Folders->isValid());
    m_Folders->writeProfile();
    m_Hub = m_Folders->makeHub();
    QVERIFY(m_Hub->InitializeAfterReadProfile());
    for (int i = 0; i < 12; ++i)
        QVERIFY(m_Hub->AddProjector(QString(), 0, CProjectorData::TYPE_LAN::IP, "10.0.0.1", "7142", true, QString()));
}

void tst_CLumivox5DataGroups::cleanup()
{
    // Releases the hub before the folders it was made from.
    m_Hub.reset();
    m_Folders.reset();
}

// Linear search of m_ProjectorGroups by m_GroupID. Returns null when no object holds the id. A
// deleted group still matches, because its blank object stays in the list.
CProjectorGroup* tst_CLumivox5DataGroups::group(int id)
{
    for (CProjectorGroup* g : *m_Hub->m_ProjectorGroups) {
        if (g->m_GroupID == id)
            return g;
    }
    return nullptr;
}

// First direction: each member id of each group must resolve to a record whose m_GroupList maps
// the group's id to the group's current path. Second direction: each group a record names must
// exist, list that record and carry the same path. Deleted groups pass because they have no
// members and no record names them.
void tst_CLumivox5DataGroups::verifyBothSides()
{
    for (CProjectorGroup* g : *m_Hub->m_ProjectorGroups) {
        for (int projectorId : g->m_Projectors->keys()) {
            CProjectorData* record = m_Hub->GetProjectorData(projectorId);
            QVERIFY(record);
            QCOMPARE(record->m_GroupList.value(g->m_GroupID), g->m_GroupPath);
        }
    }
    for (int projectorId : m_Hub->GetProjectorDataIDList(false)) {
        CProjectorData* record = m_Hub->GetProjectorData(projectorId);
        for (auto it = record->m_GroupList.cbegin(); it != record->m_GroupList.cend(); ++it) {
            CProjectorGroup* g = group(it.key());
            QVERIFY(g);
            QVERIFY(g->m_Projectors->contains(projectorId));
            QCOMPARE(it.value(), g->m_GroupPath);
        }
    }
}

// Ids are handed out lowest free first. A, B and C take 1 to 3. Deleting B blanks its object and
// marks it EditDelete but keeps it in the list, so the size stays 3. D then takes id 2 in that
// same object, and E takes 4.
void tst_CLumivox5DataGroups::idsHandedOutLowestFirstAndDeletedIdReused()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A"), 1);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("B"), 2);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("C"), 3);
    CProjectorGroup* second = group(2);
    QCOMPARE(m_Hub->UpdateGroupDataAtDeleteGroup("B"), 0);
    QCOMPARE(second->m_EditMode, CProjectorGroup::EditDelete);
    QVERIFY(second->m_GroupPath.isEmpty());
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3);

    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("D"), 2);
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3); // the blank object came back
    QCOMPARE(group(2), second);
    QCOMPARE(second->m_GroupPath, QString("D"));
    QCOMPARE(second->m_EditMode, CProjectorGroup::EditCreate);
    // m_GroupIDUsedList is indexed by id minus one and stores the edit mode as an int, so index 1
    // is group 2.
    QCOMPARE(m_Hub->m_GroupIDUsedList->at(1), int(CProjectorGroup::EditCreate));
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("E"), 4);
}

// Once all 256 ids are live, the next create returns -1 and adds no object.
void tst_CLumivox5DataGroups::allIdsLiveRefusesCreate()
{
    for (int i = 1; i <= 256; ++i)
        QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup(QString("G%1").arg(i)), i);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("More"), -1);
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 256);
}

// Paths use a backslash as the separator. Renaming A\B to N replaces only the last segment. It
// carries every path that starts with A\B plus a separator. It does not touch A\BX or AB, which
// only share a text prefix.
void tst_CLumivox5DataGroups::renameRewritesSubtreeAndMembers()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A"), 1);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A\\B"), 2);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A\\B\\C"), 3);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("AB"), 4);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A\\BX"), 5);
    m_Hub->m_PasteProjectorIDs = {1, 2};
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A\\B\\C"), 0);
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("AB"), 0);
    // Cleared here so the later check shows that the rename itself sets m_GroupsChanged on a
    // member whose listed path moved.
    m_Hub->GetProjectorData(1)->m_GroupsChanged = false;

    QCOMPARE(m_Hub->UpdateGroupDataAtChangeGroupName("N", "A\\B"), 0);
    QCOMPARE(group(1)->m_GroupPath, QString("A"));
    QCOMPARE(group(2)->m_GroupPath, QString("A\\N"));
    QCOMPARE(group(3)->m_GroupPath, QString("A\\N\\C"));
    QCOMPARE(group(5)->m_GroupPath, QString("A\\BX"));
    // The renamed group turns EditRename, while A\BX, which the rename did not reach, stays
    // EditCreate.
    QCOMPARE(group(2)->m_EditMode, CProjectorGroup::EditRename);
    QCOMPARE(group(5)->m_EditMode, CProjectorGroup::EditCreate);

    // Renaming the top group A to Z also carries group 3, already A\N\C, to Z\N\C, and leaves AB
    // alone.
    QCOMPARE(m_Hub->UpdateGroupDataAtChangeGroupName("Z", "A"), 0);
    QCOMPARE(group(1)->m_GroupPath, QString("Z"));
    QCOMPARE(group(3)->m_GroupPath, QString("Z\\N\\C"));
    QCOMPARE(group(4)->m_GroupPath, QString("AB"));
    // Projector 1 sees the carried path in its own m_GroupList, and its entry for AB is unchanged.
    QCOMPARE(m_Hub->GetProjectorData(1)->m_GroupList.value(3), QString("Z\\N\\C"));
    QCOMPARE(m_Hub->GetProjectorData(1)->m_GroupList.value(4), QString("AB"));
    QVERIFY(m_Hub->GetProjectorData(1)->m_GroupsChanged);
    verifyBothSides();

    // An old path that names no group returns -1.
    QCOMPARE(m_Hub->UpdateGroupDataAtChangeGroupName("Q", "Nowhere"), -1);
}

// An empty new name or an empty old path returns -1 and leaves the group's path and edit mode as
// they were.
void tst_CLumivox5DataGroups::renameRefusesEmptyNames()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A"), 1);
    QCOMPARE(m_Hub->UpdateGroupDataAtChangeGroupName(QString(), "A"), -1);
    QCOMPARE(m_Hub->UpdateGroupDataAtChangeGroupName("B", QString()), -1);
    QCOMPARE(group(1)->m_GroupPath, QString("A"));
    QCOMPARE(group(1)->m_EditMode, CProjectorGroup::EditCreate);
}

namespace {

// Schedule targets: "=" all projectors, "#" a projector's address, else a group path.
QStringList targetNames(const QStringList& targets)
{
    // Each short code becomes one stored target text, kept in the input order so lists can be
    // compared element by element.
    QStringList names;
    for (const QString& target : targets) {
        names << (target == "=" ? CScheduleTargetText::AllProjectors()
                                : target == "#" ? QStringLiteral("10.0.0.1") : CScheduleTargetText::Group(target));
    }
    return names;
}

// Five group paths come first, then the two non-group codes; mid(0, 5) below relies on this order.
// A\BX and AB show that a rename follows whole path segments only.
const QStringList SCHEDULE_TARGETS{"A", "A\\B", "A\\B\\C", "AB", "A\\BX", "=", "#"};

} // namespace

// Each row gives the path renamed, the new last segment, and the expected targets in
// SCHEDULE_TARGETS order. The all-projectors and address targets never move.
void tst_CLumivox5DataGroups::renameCarriesSchedules_data()
{
    QTest::addColumn<QString>("oldPath");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("targets"); // of the schedules of SCHEDULE_TARGETS afterwards
    QTest::newRow("a group and the groups below it")
        << "A\\B" << "N" << QStringList{"A", "A\\N", "A\\N\\C", "AB", "A\\BX", "=", "#"};
    QTest::newRow("a top group") << "A" << "Z" << QStringList{"Z", "Z\\B", "Z\\B\\C", "AB", "Z\\BX", "=", "#"};
    QTest::newRow("no such group: nothing moves") << "Nowhere" << "Z" << SCHEDULE_TARGETS;
}

// Every schedule aimed at the renamed group or below it goes with it, in the
// user's schedules and in the instances the runner executes.
void tst_CLumivox5DataGroups::renameCarriesSchedules()
{
    QFETCH(QString, oldPath);
    QFETCH(QString, newName);
    QFETCH(QStringList, targets);
    // The group paths among them.
    for (const QString& path : SCHEDULE_TARGETS.mid(0, 5))
        QVERIFY(m_Hub->UpdateGroupDataAtCreateGroup(path) > 0);
    // Each target gets one schedule in the user's manager and one expanded copy in the runner's
    // manager, and each call gets its own heap copy of data.
    for (const QString& target : SCHEDULE_TARGETS) {
        CScheduleData data;
        data.TargetType = target == "#" ? CScheduleData::TARGET_TYPE::Projector : CScheduleData::TARGET_TYPE::Group;
        data.TargetName = targetNames({target}).first();
        QVERIFY(m_Hub->m_pScheduleManager->f_AddSchedule(new CScheduleData(data), true));
        QVERIFY(m_Hub->m_pScheduleExcuteManager->f_AddExpandSchedule(new CScheduleData(data)));
    }
    // The flag is true after the adds, so the final check sees only whether the rename cleared it.
    QVERIFY(m_Hub->m_ScheduleSaved);

    m_Hub->UpdateGroupDataAtChangeGroupName(newName, oldPath);
    for (CScheduleManager* schedules : {m_Hub->m_pScheduleManager, m_Hub->m_pScheduleExcuteManager}) {
        QStringList names;
        // The comparison expects the map to give schedules back in the order they were added.
        for (const CScheduleData* data : schedules->f_GetScheduleMap())
            names << data->TargetName;
        QCOMPARE(names, targetNames(targets));
    }
    // To be saved with the other schedule changes.
    QCOMPARE(m_Hub->m_ScheduleSaved, targets == SCHEDULE_TARGETS);
}

// Deleting A removes A and A\B but not AB. Projectors 3 and 4, pasted into all three groups, are
// left only in group 3. The deleted objects stay in the list with an empty path, no members,
// m_InTree false, and EditDelete in their used-list slot.
void tst_CLumivox5DataGroups::deleteRemovesSubtreeOnBothSides()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A"), 1);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A\\B"), 2);
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("AB"), 3);
    m_Hub->m_PasteProjectorIDs = {3, 4};
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A\\B"), 0);
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("AB"), 0);
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A"), 0);

    QCOMPARE(m_Hub->UpdateGroupDataAtDeleteGroup("A"), 0);
    QCOMPARE(m_Hub->m_ProjectorGroups->size(), 3);
    for (int id : {1, 2}) {
        QVERIFY(group(id)->m_GroupPath.isEmpty());
        QVERIFY(group(id)->m_Projectors->isEmpty());
        QVERIFY(!group(id)->m_InTree);
        QCOMPARE(m_Hub->m_GroupIDUsedList->at(id - 1), int(CProjectorGroup::EditDelete));
    }
    QCOMPARE(m_Hub->GetProjectorData(3)->m_GroupList.keys(), QList<int>({3}));
    QCOMPARE(m_Hub->GetProjectorData(4)->m_GroupList.keys(), QList<int>({3}));
    verifyBothSides();
    QCOMPARE(m_Hub->UpdateGroupDataAtDeleteGroup("Nowhere"), -1);
}

// Pasting the same ids into A twice leaves each member once on both sides. An empty paste list
// still returns 0 and changes nothing.
void tst_CLumivox5DataGroups::pasteAddsOnBothSidesOnce()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A"), 1);
    m_Hub->m_PasteProjectorIDs = {5, 6};
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A"), 0);
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A"), 0);
    QCOMPARE(group(1)->m_Projectors->keys(), QList<qint32>({5, 6}));
    QCOMPARE(m_Hub->GetProjectorData(5)->m_GroupList.size(), 1);
    verifyBothSides();

    m_Hub->m_PasteProjectorIDs.clear();
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A"), 0);
}

// -3 when a pasted projector already belongs to ten groups, -2 when an id names no projector, -1
// when the path names no group. Projector 2 comes before 99 in its row and still stays out of G11,
// so nothing is pasted when any id fails.
void tst_CLumivox5DataGroups::pasteRefusals_data()
{
    QTest::addColumn<QList<int>>("paste");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::newRow("member of ten groups") << QList<int>({1, 2}) << "G11" << -3;
    QTest::newRow("missing projector") << QList<int>({2, 99}) << "G11" << -2;
    QTest::newRow("no such path") << QList<int>({2}) << "Nowhere" << -1;
}

void tst_CLumivox5DataGroups::pasteRefusals()
{
    QFETCH(QList<int>, paste);
    QFETCH(QString, path);
    QFETCH(int, result);
    // Eleven groups are created and projector 1 is put into the first ten, so it is at the
    // ten-group limit and G11 starts empty.
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup(QString("G%1").arg(i)), i);
    m_Hub->m_PasteProjectorIDs = {1};
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector(QString("G%1").arg(i)), 0);

    m_Hub->m_PasteProjectorIDs = paste;
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector(path), result);
    QCOMPARE(m_Hub->GetProjectorData(1)->m_GroupList.size(), 10);
    QVERIFY(m_Hub->GetProjectorData(2)->m_GroupList.isEmpty());
    QVERIFY(group(11)->m_Projectors->isEmpty());
}

// Removing member 7 from A updates both sides, and a path with no group gives -1. The register
// calls are checked only by their return codes, and verifyBothSides shows they leave both sides
// agreeing.
void tst_CLumivox5DataGroups::deleteProjectorFromGroup()
{
    QCOMPARE(m_Hub->UpdateGroupDataAtCreateGroup("A"), 1);
    m_Hub->m_PasteProjectorIDs = {7, 8};
    QCOMPARE(m_Hub->UpdateGroupDataAtPasteProjector("A"), 0);
    QCOMPARE(m_Hub->UpdateGroupDataAtDeleteProjector("A", 7), 0);
    QCOMPARE(group(1)->m_Projectors->keys(), QList<qint32>({8}));
    QVERIFY(m_Hub->GetProjectorData(7)->m_GroupList.isEmpty());
    QCOMPARE(m_Hub->UpdateGroupDataAtDeleteProjector("B", 8), -1);
    QCOMPARE(m_Hub->f_AddRegisteredProjector(8, 1), -2);
    QCOMPARE(m_Hub->f_AddRegisteredProjector(8, 9), -1);
    QCOMPARE(m_Hub->f_DeleteRegisteredProjector(100, 1), 0);
    QCOMPARE(m_Hub->f_DeleteRegisteredProjector(8, 9), -1);
    verifyBothSides();
}

// GroupListGet reads at most ten entries in text order, turns an empty part or a non-number into
// 0, and sorts the result. For example, 12,11,...,1 keeps 12 down to 3 and returns 3 to 12. Empty
// text gives an empty list.
void tst_CLumivox5DataGroups::groupListText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("empty") << "" << QList<int>();
    QTest::newRow("unsorted with empty part") << "7,3,,12" << QList<int>({0, 3, 7, 12});
    QTest::newRow("first ten of twelve") << "12,11,10,9,8,7,6,5,4,3,2,1" << QList<int>({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    QTest::newRow("not a number") << "x,5" << QList<int>({0, 5});
}

void tst_CLumivox5DataGroups::groupListText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    // Starts with a stale 99 to show the call replaces the list rather than appending to it.
    QList<int> result = {99};
    QCOMPARE(m_Hub->GroupListGet(text, &result), 0);
    QCOMPARE(result, ids);
}

// Keys are written comma-joined in ascending order over whatever the text held. An empty map gives
// an empty string, not the stale value.
void tst_CLumivox5DataGroups::groupListStringAscending()
{
    QMap<int, QString> groups;
    groups.insert(12, "L");
    groups.insert(3, "C");
    groups.insert(7, "G");
    QString text("stale");
    m_Hub->f_GetGroupListString(&groups, text);
    QCOMPARE(text, QString("3,7,12"));
    groups.clear();
    m_Hub->f_GetGroupListString(&groups, text);
    QCOMPARE(text, QString(""));
}

// Ids 0 and 257 lie outside 1 to 256 and add no group, and the used list keeps its 256 slots.
void tst_CLumivox5DataGroups::outOfRangeGroupIdIgnored()
{
    m_Hub->f_AddProjectorGroups("Zero", 0);
    m_Hub->f_AddProjectorGroups("Big", 257);
    QVERIFY(m_Hub->m_ProjectorGroups->isEmpty());
    QCOMPARE(m_Hub->m_GroupIDUsedList->size(), 256);
}

QTEST_GUILESS_MAIN(tst_CLumivox5DataGroups)
#include "tst_CLumivox5DataGroups.moc"
