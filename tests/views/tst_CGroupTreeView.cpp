/*
 * Tests CGroupTreeView by building projector groups from backslash paths, handing them to
 * ResetGroupTree, then reading the resulting item model back as text through the shape and
 * findGroup helpers. Icons are compared by rendered pixels against the resource icons. Tests that
 * need group ids, schedules or the running flag make a hub with CTestFolders::makeHub and set
 * m_appData before ResetGroupTree. The icon tests follow the order the main window uses: set the
 * running flag first, then call f_SetAllGroupIcons. Selection changes go through setCurrentIndex,
 * which also makes the tree renew its icons and search labels.
 */
#include <QtTest>

#include "CGroupTreeView.h"
#include "CKeyEchoTranslator.h"
#include "GuiTestSupport.h"
#include "CLumivox5Data.h"
#include "CProjectorGroup.h"
#include "CScheduleData.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "CTestFolders.h"

#include <QHelpEvent>
#include <QLabel>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextCodec>
#include <QToolTip>

#include <memory>

namespace {

// Groups as the hub keeps them, made from paths; ids count from 1.
class GroupList
{
public:
    // Each path becomes one group in list order, so the first path gets id 1 and the second id 2.
    // Duplicate paths still get separate groups and ids.
    explicit GroupList(const QStringList& paths = QStringList())
    {
        for (const QString& path : paths)
            add(path);
    }
    // GroupList deletes the groups it made. Copying is deleted so that two lists never delete the
    // same pointers.
    ~GroupList() { qDeleteAll(m_Groups); }
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;

    void add(const QString& path)
    {
        auto* group = new CProjectorGroup();
        // The id is taken from the size before the append, so an empty list gives id 1 and a list
        // of three gives id 4.
        group->m_GroupID = m_Groups.size() + 1;
        group->m_GroupPath = path;
        m_Groups.append(group);
    }
    // Hands out a pointer to the inner list, which is the form ResetGroupTree takes. The pointer
    // is valid only while this GroupList lives.
    QList<CProjectorGroup*>* list() { return &m_Groups; }

private:
    QList<CProjectorGroup*> m_Groups;
};

QStandardItemModel* modelOf(CGroupTreeView& tree)
{
    // qobject_cast gives null if the tree uses another model type; the construction test checks
    // that it does not.
    return qobject_cast<QStandardItemModel*>(tree.model());
}

QStandardItem* groupNode(CGroupTreeView& tree)
{
    // The Group node is the top-level row ROW_GROUP, column 0; every group item sits below it.
    return modelOf(tree)->item(CGroupTreeView::ROW_GROUP, 0);
}

// The items below `item` as "name[child,child]", siblings joined by ",".
QString shape(const QStandardItem* item)
{
    // Recurses depth-first. For example, A holding B, which holds C, gives "A[B[C]]". A leaf gives
    // its bare text, and an item with no children gives "", which is what the rows that keep no
    // group expect.
    QStringList parts;
    for (int row = 0; row < item->rowCount(); ++row) {
        const QStandardItem* child = item->child(row, 0);
        const QString below = shape(child);
        parts << (below.isEmpty() ? child->text() : child->text() + QLatin1Char('[') + below + QLatin1Char(']'));
    }
    return parts.join(QLatin1Char(','));
}

// The group item at the path below the Group node; null when absent.
QStandardItem* findGroup(CGroupTreeView& tree, const QString& path)
{
    QStandardItem* item = groupNode(tree);
    // Each segment must equal the text of a child of the current item exactly, and the first match
    // wins. Once a segment misses, item stays null, because the `item &&` guard skips the inner
    // loop for every later segment.
    for (const QString& name : path.split(QLatin1Char('\\'))) {
        QStandardItem* next = nullptr;
        for (int row = 0; item && row < item->rowCount() && !next; ++row) {
            if (item->child(row, 0)->text() == name)
                next = item->child(row, 0);
        }
        item = next;
    }
    return item;
}

void select(CGroupTreeView& tree, QStandardItem* item)
{
    // A failed QVERIFY returns from this helper only. It records the failure and skips
    // setCurrentIndex, so a null item is never dereferenced.
    QVERIFY(item);
    tree.setCurrentIndex(item->index());
}

bool sameImage(const QIcon& a, const QIcon& b)
{
    // QIcon has no equality, so two 16x16 renders are compared. A null first icon always counts as
    // different, so two empty icons never match.
    return !a.isNull() && a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

QIcon resourceIcon(const char* name)
{
    // Same resource path pattern as in iconsLoad, so a name that passes iconsLoad also loads here.
    return QIcon(QStringLiteral(":/icon/ico/%1.ico").arg(QLatin1String(name)));
}

} // namespace

class tst_CGroupTreeView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Name lengths are counted in the local 8-bit encoding.
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
        // Installs English texts so that literals such as "Search Result" compare directly.
        GuiTestSupport::InstallEnglishCatalogue();
    }

    void construction()
    {
        CGroupTreeView tree;
        QStandardItemModel* model = modelOf(tree);
        QVERIFY(model);
        // The three top rows are All Projectors, Group and Search Result, in that fixed order.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), 1);
        QCOMPARE(model->item(0)->text(), CScheduleTargetText::AllProjectors());
        QCOMPARE(model->item(1)->text(), CScheduleTargetText::GroupPrefix());
        QCOMPARE(model->item(2)->text(), QStringLiteral("Search Result"));
        for (int row = 0; row < 3; ++row)
            QVERIFY(!model->item(row)->isEditable());
        QVERIFY(tree.isHeaderHidden());
        QVERIFY(!tree.rootIsDecorated());
        QCOMPARE(tree.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(tree.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(tree.contextMenuPolicy(), Qt::CustomContextMenu);
        // Row 0 is current even before any ResetGroupTree, which is why IsSelectedAllProjectors
        // already holds.
        QCOMPARE(tree.currentIndex(), model->index(0, 0));
        QVERIFY(tree.IsSelectedAllProjectors());
        QVERIFY(!tree.m_isEditing);
        QVERIFY(!tree.m_appData);
    }

    void iconsLoad_data()
    {
        QTest::addColumn<QString>("name");
        // Every icon name compared later in this file, so that a missing resource shows up here by
        // name rather than as an unexplained mismatch in sameImage.
        for (const char* name : { "PCLink", "ProjectorGroup", "SearchResult", "DeviceSelClose", "DeviceSelOpen",
                                  "GroupScheduleRunning", "ProjectorImage" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void iconsLoad()
    {
        QFETCH(QString, name);
        QImage image(QStringLiteral(":/icon/ico/%1.ico").arg(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        // At least 16 pixels, so the 16x16 renders in sameImage come from real image data.
        QVERIFY(image.width() >= 16);
    }

    void resetGroupTree_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("expected");

        // 64 is the typed-name byte limit, and 65 ASCII characters pass it by one byte.
        const QString ascii64(64, QLatin1Char('x'));
        const QString ascii65(65, QLatin1Char('y'));
        // In UTF-8, 33 two-byte characters and 22 three-byte characters both make 66 bytes while
        // staying under 64 characters. These rows therefore tell byte counts from character
        // counts, and all of them are expected to stay.
        const QString latin33(33, QChar(0x00E9)); // 66 bytes
        const QString cjk22(22, QChar(0x5B57)); // 66 bytes

        // Input order does not matter: a child listed first still ends up nested under its parent.
        QTest::newRow("child listed before its parent") << QStringList{ "Hall A\\Floor 2", "Hall A" }
                                                        << "Hall A[Floor 2]";
        // Room 5 hangs under Hall A, the deepest segment that exists, and no Floor 2 item is made
        // for it.
        QTest::newRow("missing middle segment") << QStringList{ "Hall A", "Hall A\\Floor 2\\Room 5" }
                                                << "Hall A[Room 5]";
        // Any empty segment, whether inside, trailing or leading, drops the whole path. "A\\\\B"
        // therefore keeps only the separate group A.
        QTest::newRow("empty segment") << QStringList{ "A\\\\B", "A" } << "A";
        QTest::newRow("trailing separator") << QStringList{ "A\\", "B" } << "B";
        QTest::newRow("leading separator") << QStringList{ "\\A" } << "";
        QTest::newRow("empty path") << QStringList{ "" } << "";
        // Five levels are kept. In the next row the sixth level, F, is left out while its five
        // ancestors stay.
        QTest::newRow("five segments") << QStringList{ "A", "A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\B\\C\\D\\E" }
                                       << "A[B[C[D[E]]]]";
        QTest::newRow("six segments")
            << QStringList{ "A", "A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\B\\C\\D\\E", "A\\B\\C\\D\\E\\F" }
            << "A[B[C[D[E]]]]";
        // The 64-byte limit is for what the operator types; a file may hold longer names.
        QTest::newRow("names past 64 bytes") << QStringList{ ascii65, ascii64, latin33, cjk22 }
                                             << QStringList{ ascii64, ascii65, latin33, cjk22 }.join(',');
        QTest::newRow("long name keeps its subgroup")
            << QStringList{ "A", "A\\" + ascii65, "A\\" + ascii65 + "\\B" } << "A[" + ascii65 + "[B]]";
        QTest::newRow("duplicates once") << QStringList{ "A", "A", "A\\B", "A\\B" } << "A[B]";
        // Sorting is by case: all capitals come before lowercase, giving "A,B,a,b" rather than
        // "A,a,B,b".
        QTest::newRow("case-sensitive order") << QStringList{ "b", "B", "a", "A" } << "A,B,a,b";
        QTest::newRow("every level sorted") << QStringList{ "Z", "Z\\b", "Z\\a", "M" } << "M,Z[a,b]";

        QStringList many;
        QStringList first100;
        // many runs G149 down to G000. first100 gets G050 to G149, prepended so they end up
        // ascending. The expectation means the limit takes the first 100 groups of the list and
        // only then sorts them.
        for (int i = 149; i >= 0; --i) {
            const QString name = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
            many << name;
            if (i >= 50)
                first100.prepend(name);
        }
        QTest::newRow("150 groups give the first 100, sorted") << many << first100.join(QLatin1Char(','));

        // Nested groups count as well: 99 top groups, then two below the first.
        QStringList nested = many.mid(0, 99);
        nested << QStringLiteral("G149\\one") << QStringLiteral("G149\\two");
        QStringList top99 = many.mid(0, 99);
        std::sort(top99.begin(), top99.end());
        QString nestedShape = top99.join(QLatin1Char(','));
        // Only one name contains "G149", because every name has exactly three digits, so this
        // replace touches just that group.
        nestedShape.replace(QStringLiteral("G149"), QStringLiteral("G149[one]"));
        QTest::newRow("the limit counts every level") << nested << nestedShape;
    }
    void resetGroupTree()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, expected);
        GroupList groups(paths);
        CGroupTreeView tree;
        tree.ResetGroupTree(groups.list());
        QCOMPARE(shape(groupNode(tree)), expected);
        // Each reset expands the Group node and returns the current row to All Projectors, which
        // gives id 0.
        QVERIFY(tree.isExpanded(groupNode(tree)->index()));
        QCOMPARE(tree.currentIndex(), modelOf(tree)->index(0, 0));
        QCOMPARE(tree.GetCurrentGroupID(), 0);
        // The groups the tree leaves out stay in the hub's list untouched.
        QCOMPARE(groups.list()->size(), paths.size());
    }

    // A second reset replaces the old children instead of adding to them, and re-expands the Group
    // node even after a collapse. A null list leaves the Group node empty.
    void resetReplacesTheGroups()
    {
        GroupList first({ "A", "A\\B" });
        GroupList second({ "C" });
        CGroupTreeView tree;
        tree.ResetGroupTree(first.list());
        tree.collapse(groupNode(tree)->index());
        tree.ResetGroupTree(second.list());
        QCOMPARE(shape(groupNode(tree)), QStringLiteral("C"));
        QVERIFY(tree.isExpanded(groupNode(tree)->index()));
        tree.ResetGroupTree(nullptr);
        QCOMPARE(shape(groupNode(tree)), QString());
    }

    void groupItems()
    {
        GroupList groups({ "Hall A" });
        CGroupTreeView tree;
        tree.ResetGroupTree(groups.list());
        QStandardItem* item = findGroup(tree, QStringLiteral("Hall A"));
        QVERIFY(item);
        // The tooltip holds the group text, and a group no one has selected shows the closed icon.
        QCOMPARE(item->toolTip(), QStringLiteral("Hall A"));
        QVERIFY(sameImage(item->icon(), resourceIcon("DeviceSelClose")));
        // Renamed in place; the name check tells the hub.
        QVERIFY(item->isEditable());
    }

    void shiftJisSeparator()
    {
        QTextCodec* codec = QTextCodec::codecForName("Shift-JIS");
        // Skips on platforms without the codec, because the separator under test is defined by
        // that codec's decoding of one byte.
        if (!codec)
            QSKIP("no Shift-JIS codec");
        const QString separator = codec->toUnicode(QByteArray(1, '\x5C'));
        QVERIFY(!separator.isEmpty());
        // f_SplitGroupPath accepts the decoded character as a separator as well as the backslash.
        QCOMPARE(CGroupTreeView::f_SplitGroupPath(QStringLiteral("A") + separator + QStringLiteral("B")),
                 (QStringList{ "A", "B" }));
        QCOMPARE(CGroupTreeView::f_SplitGroupPath(QStringLiteral("A\\B")), (QStringList{ "A", "B" }));
        // Empty parts are kept rather than dropped, so "A\\\\" gives three parts, the last two
        // empty.
        QCOMPARE(CGroupTreeView::f_SplitGroupPath(QStringLiteral("A\\\\")), (QStringList{ "A", "", "" }));
        QCOMPARE(CGroupTreeView::f_SplitGroupPath(QStringLiteral("A")), (QStringList{ "A" }));
    }

    void fullPath()
    {
        GroupList groups({ "Hall A", "Hall A\\Floor 2" });
        CGroupTreeView tree;
        tree.ResetGroupTree(groups.list());
        QStandardItem* floor = findGroup(tree, QStringLiteral("Hall A\\Floor 2"));
        QVERIFY(floor);
        // With the prefix flag, the Group node text and a backslash come first. Without it, the
        // path starts at the top group.
        QCOMPARE(tree.GetFullPath(true, floor->index()), QStringLiteral("Group\\Hall A\\Floor 2"));
        QCOMPARE(tree.GetFullPath(false, floor->index()), QStringLiteral("Hall A\\Floor 2"));
        // The form in which a schedule names the group.
        QCOMPARE(tree.GetFullPath(true, floor->index()), CScheduleTargetText::Group(QStringLiteral("Hall A\\Floor 2")));
        const QModelIndex group = groupNode(tree)->index();
        // The Group node and All Projectors give their own text either way, and an invalid index
        // gives an empty string.
        QCOMPARE(tree.GetFullPath(true, group), QStringLiteral("Group"));
        QCOMPARE(tree.GetFullPath(false, group), QStringLiteral("Group"));
        const QModelIndex all = modelOf(tree)->index(0, 0);
        QCOMPARE(tree.GetFullPath(false, all), CScheduleTargetText::AllProjectors());
        QCOMPARE(tree.GetFullPath(true, QModelIndex()), QString());
    }

    void stdItemAndCount()
    {
        GroupList groups({ "Hall A", "Hall A\\Floor 1", "Hall A\\Floor 2" });
        CGroupTreeView tree;
        tree.ResetGroupTree(groups.list());
        QStandardItem* hall = findGroup(tree, QStringLiteral("Hall A"));
        QStandardItem* floor = findGroup(tree, QStringLiteral("Hall A\\Floor 2"));
        // Counts every descendant, not just direct children: the Group node holds Hall A and its
        // two floors, so it gives 3. A null item gives 0.
        QCOMPARE(tree.GetItemCount(groupNode(tree)), 3);
        QCOMPARE(tree.GetItemCount(hall), 2);
        QCOMPARE(tree.GetItemCount(floor), 0);
        QCOMPARE(tree.GetItemCount(nullptr), 0);

        int depth = -1;
        // Depth counts the top level as 1, so Floor 2 under Hall A under Group is at 3. An invalid
        // index gives null and depth 0.
        QCOMPARE(tree.GetStdItem(floor->index(), depth), floor);
        QCOMPARE(depth, 3);
        QCOMPARE(tree.GetStdItem(groupNode(tree)->index(), depth), groupNode(tree));
        QCOMPARE(depth, 1);
        QCOMPARE(tree.GetStdItem(QModelIndex(), depth), static_cast<QStandardItem*>(nullptr));
        QCOMPARE(depth, 0);
    }

    void currentGroupId()
    {
        CTestFolders folders;
        std::unique_ptr<CLumivox5Data> hub = CTestFolders::makeHub();
        GroupList groups({ "Hall A", "Hall A\\Floor 2", "Hall B", "Hall B\\X\\Orphan" });
        // Copies the pointers, so the hub and GroupList hold the same groups.
        hub->m_ProjectorGroups->append(*groups.list());
        CGroupTreeView tree;
        tree.m_appData = hub.get();
        // m_appData is set first, so id lookups through the hub work once the tree is built.
        tree.ResetGroupTree(hub->m_ProjectorGroups);

        QCOMPARE(tree.GetCurrentGroupID(), 0);
        QVERIFY(tree.IsSelectedAllProjectors());
        QVERIFY(tree.IsSelectedGroupTree());

        select(tree, findGroup(tree, QStringLiteral("Hall A\\Floor 2")));
        // Floor 2 is the second path, so its id is 2.
        QCOMPARE(tree.GetCurrentGroupID(), 2);
        QVERIFY(!tree.IsSelectedAllProjectors());
        QCOMPARE(tree.GetSelectedGrpItem(), findGroup(tree, QStringLiteral("Hall A\\Floor 2")));

        // Shown below Hall B, its tree path matches no group of the hub.
        select(tree, findGroup(tree, QStringLiteral("Hall B\\Orphan")));
        // The tree shows the orphan as "Hall B\\Orphan", but the hub holds it as "Hall
        // B\\X\\Orphan", so no group matches and the id is -1.
        QCOMPARE(tree.GetCurrentGroupID(), -1);

        select(tree, groupNode(tree));
        // Top nodes other than All Projectors give -1 but still count as a selection in the group
        // tree.
        QCOMPARE(tree.GetCurrentGroupID(), -1);
        QVERIFY(tree.IsSelectedGroupTree());
        select(tree, modelOf(tree)->item(CGroupTreeView::ROW_SEARCH_RESULT));
        QCOMPARE(tree.GetCurrentGroupID(), -1);
        QVERIFY(tree.IsSelectedGroupTree());
        QVERIFY(!tree.IsSelectedAllProjectors());

        hub->m_ProjectorGroups->clear(); // the list above owns them
    }

    // The open item is forgotten before its item goes away.
    void openItemRemoved()
    {
        CTestFolders folders;
        std::unique_ptr<CLumivox5Data> hub = CTestFolders::makeHub();
        GroupList groups({ "Hall A", "Hall A\\Floor 2" });
        GroupList fewer({ "Hall B" });
        CGroupTreeView tree;
        tree.m_appData = hub.get();
        tree.ResetGroupTree(groups.list());

        select(tree, findGroup(tree, QStringLiteral("Hall A\\Floor 2")));
        // Resetting while Floor 2 is selected moves the current row back to All Projectors, so the
        // id becomes 0 rather than pointing at a removed item.
        tree.ResetGroupTree(fewer.list());
        QCOMPARE(tree.GetCurrentGroupID(), 0);
        QCOMPARE(tree.GetSelectedGrpItem(), modelOf(tree)->item(0));

        select(tree, findGroup(tree, QStringLiteral("Hall B")));
        // With the selection cleared, every query gives -1, null or false, even though Hall B is
        // still current.
        tree.selectionModel()->clearSelection();
        QCOMPARE(tree.GetCurrentGroupID(), -1);
        QVERIFY(!tree.IsSelectedAllProjectors());
        QCOMPARE(tree.GetSelectedGrpItem(), static_cast<QStandardItem*>(nullptr));
        QVERIFY(!tree.IsSelectedGroupTree());
        // Removing the item that was open while nothing is selected.
        groupNode(tree)->removeRows(0, groupNode(tree)->rowCount());
        QCOMPARE(tree.GetCurrentGroupID(), -1);
        // Passes if neither the removal nor the icon renewal touches the removed item.
        tree.f_SetAllGroupIcons(groupNode(tree));
    }

    // Top nodes keep rows 0, 1, 2 under texts that sort otherwise.
    void topRowsFixedInAnyLanguage()
    {
        // Installed only while the tree is built, so the top texts are set under this translator
        // and stay as set after it is removed.
        CKeyEchoTranslator translator(QStringLiteral("t"));
        QCoreApplication::installTranslator(&translator);
        const QString all = CScheduleTargetText::AllProjectors();
        const QString group = CScheduleTargetText::GroupPrefix();
        const QString search = QCoreApplication::translate("CGroupTreeView", "Search Result");
        // If the top level were sorted, Search Result would come first, so the row checks below
        // would fail.
        QVERIFY(search < all && all < group); // a sort of the top level would move them

        GroupList groups({ "b", "a" });
        CGroupTreeView tree;
        tree.ResetGroupTree(groups.list());
        QCoreApplication::removeTranslator(&translator);

        QStandardItemModel* model = modelOf(tree);
        QCOMPARE(model->item(0)->text(), all);
        QCOMPARE(model->item(1)->text(), group);
        QCOMPARE(model->item(2)->text(), search);
        QCOMPARE(shape(model->item(1)), QStringLiteral("a,b"));
        QCOMPARE(tree.GetCurrentGroupID(), 0);
        // The full path uses the translated Group text as its prefix.
        QCOMPARE(tree.GetFullPath(true, findGroup(tree, QStringLiteral("a"))->index()), group + QStringLiteral("\\a"));
    }

    void iconRule_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("hallA");
        QTest::addColumn<QString>("hallB");
        QTest::addColumn<QString>("floor");

        // Rule shown by the rows: the selected group is open and every other group is closed.
        // While schedules run, the scheduled group, Hall A, shows the running icon whether it is
        // selected or not. Its subgroup Floor 2 is not scheduled, so it follows the plain rule.
        QTest::newRow("off, scheduled group selected")
            << false << "Hall A" << "DeviceSelOpen" << "DeviceSelClose" << "DeviceSelClose";
        QTest::newRow("off, other group selected")
            << false << "Hall B" << "DeviceSelClose" << "DeviceSelOpen" << "DeviceSelClose";
        QTest::newRow("on, scheduled group selected")
            << true << "Hall A" << "GroupScheduleRunning" << "DeviceSelClose" << "DeviceSelClose";
        QTest::newRow("on, other group selected")
            << true << "Hall B" << "GroupScheduleRunning" << "DeviceSelOpen" << "DeviceSelClose";
        QTest::newRow("on, subgroup selected")
            << true << "Hall A\\Floor 2" << "GroupScheduleRunning" << "DeviceSelClose" << "DeviceSelOpen";
        QTest::newRow("on, top node selected")
            << true << "" << "GroupScheduleRunning" << "DeviceSelClose" << "DeviceSelClose";
    }
    void iconRule()
    {
        QFETCH(bool, running);
        QFETCH(QString, selected);
        QFETCH(QString, hallA);
        QFETCH(QString, hallB);
        QFETCH(QString, floor);

        CTestFolders folders;
        std::unique_ptr<CLumivox5Data> hub = CTestFolders::makeHub();
        auto* schedule = new CScheduleData();
        // Names the target in the same form GetFullPath gives, so the tree can link the schedule
        // to Hall A.
        schedule->TargetName = CScheduleTargetText::Group(QStringLiteral("Hall A"));
        QVERIFY(hub->m_pScheduleManager->f_AddSchedule(schedule, true));
        GroupList groups({ "Hall A", "Hall A\\Floor 2", "Hall B" });
        CGroupTreeView tree;
        tree.m_appData = hub.get();
        tree.ResetGroupTree(groups.list());
        // An empty row value leaves All Projectors selected, so no group is open.
        if (!selected.isEmpty())
            select(tree, findGroup(tree, selected));

        // Switching execution: the main window sets the flag, then renews the icons.
        hub->m_ScheduleRunning = running;
        tree.f_SetAllGroupIcons(groupNode(tree));
        auto check = [&](const char* path, const QString& icon) {
            QStandardItem* item = findGroup(tree, QString::fromUtf8(path));
            QVERIFY(item);
            // A failed QVERIFY returns from the lambda only, so the later checks still run.
            QVERIFY2(sameImage(item->icon(), resourceIcon(icon.toLatin1().constData())), path);
        };
        check("Hall A", hallA);
        check("Hall B", hallB);
        check("Hall A\\Floor 2", floor);
        // Top nodes keep their own icons.
        QVERIFY(sameImage(groupNode(tree)->icon(), resourceIcon("ProjectorGroup")));

        // A selection change renews them the same way.
        select(tree, modelOf(tree)->item(0));
        // Selecting All Projectors closes Hall B, while Hall A keeps the running icon only when
        // schedules run.
        check("Hall A", running ? QStringLiteral("GroupScheduleRunning") : QStringLiteral("DeviceSelClose"));
        check("Hall B", QStringLiteral("DeviceSelClose"));
    }

    void searchResultLabels()
    {
        QWidget window;
        QLabel title(&window);
        QLabel condition(QStringLiteral("old"), &window);
        // Hidden explicitly, because the window is never shown: isHidden reports hide and show
        // calls, whereas isVisible would stay false.
        title.hide();
        condition.hide();
        CGroupTreeView tree(&window);
        tree.m_searchTitleLabel = &title;
        tree.m_searchConditionLabel = &condition;

        select(tree, modelOf(tree)->item(CGroupTreeView::ROW_SEARCH_RESULT));
        QVERIFY(!title.isHidden());
        QVERIFY(!condition.isHidden());
        // Showing the search result also clears the condition text that was set before.
        QCOMPARE(condition.text(), QString());

        select(tree, groupNode(tree));
        QVERIFY(title.isHidden());
        QVERIFY(condition.isHidden());

        // Without labels a selection change still works.
        tree.m_searchTitleLabel = nullptr;
        tree.m_searchConditionLabel = nullptr;
        select(tree, modelOf(tree)->item(CGroupTreeView::ROW_SEARCH_RESULT));
        QCOMPARE(tree.GetCurrentGroupID(), -1);
    }

    void toolTipOnlyWhenCut()
    {
        GroupList groups({ "A rather long group name" });
        CGroupTreeView tree;
        tree.ResetGroupTree(groups.list());
        // 400 pixels is wide enough for the whole name, so no tooltip is expected at first.
        tree.resize(400, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QStandardItem* item = findGroup(tree, QStringLiteral("A rather long group name"));
        QVERIFY(item);

        auto toolTipShown = [&]() {
            // Hides any earlier tooltip and waits until it is gone, so a tooltip left from a
            // previous call is not counted as shown.
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return false;
            const QPoint pos = tree.visualRect(item->index()).center();
            // Sends the help event to the viewport at the item's center, just as the mouse would.
            QHelpEvent event(QEvent::ToolTip, pos, tree.viewport()->mapToGlobal(pos));
            QCoreApplication::sendEvent(tree.viewport(), &event);
            return QToolTip::isVisible() && QToolTip::text() == item->text();
        };
        QVERIFY(!toolTipShown());
        tree.resize(60, 200);
        // At 60 pixels the item must still be visible, so the event lands on it while its text is
        // cut.
        QVERIFY(tree.visualRect(item->index()).width() > 0);
        QVERIFY(toolTipShown());
        QToolTip::hideText();
    }

};

// QTEST_MAIN makes the application and runs the slots in order. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_CGroupTreeView)
#include "tst_CGroupTreeView.moc"
