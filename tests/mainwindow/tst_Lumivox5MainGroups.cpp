#include <QtTest>

#include "CGroupTreeView.h"
#include "CLumivox5Data.h"
#include "CProjectorTreeView.h"
#include "GuiTestSupport.h"
#include "Lumivox5Main.h"
#include "MainWindowFixture.h"
#include "MainWindowTestBase.h"
#include "ScriptedModalBoxes.h"
#include "StoredGroupPaths.h"
#include "ui_Lumivox5Main.h"

#include <QLineEdit>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// A user list with these projector sections and group paths (by id), as
// UTF-8 after its byte-order mark.
QByteArray groupsUserList(const QStringList& projectorGroupLists, const QMap<int, QString>& groups)
{
    QString text = QStringLiteral("[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n");
    for (int i = 0; i < projectorGroupLists.size(); ++i) {
        text += QStringLiteral("[Setting %1]\nSettingName=PJ%2\nDeviceType=LAN\nLanType=IP\n"
                               "IPAddress=192.168.0.%2\nLanPort=7142\nEnabled=True\nGroupList=%3\n")
                    .arg(i + 1, 3, 10, QLatin1Char('0'))
                    .arg(i + 1)
                    .arg(projectorGroupLists.at(i));
    }
    text += QStringLiteral("[Group]\n");
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        text += QStringLiteral("%1=\"%2\"\n").arg(it.key(), 3, 10, QLatin1Char('0')).arg(it.value());
    return "\xEF\xBB\xBF" + text.toUtf8();
}

} // namespace

// The groups of the user list as the operator meets them in the tree: every
// stored group has a node, and a rename never gives two groups one path.
class tst_Lumivox5MainGroups : public MainWindowTestBase
{
    Q_OBJECT

private:
    Ui_Lumivox5Main* ui() const { return m_Window->ui; }
    CGroupTreeView* tree() const { return ui()->treeViewGroup; }
    QStandardItemModel* treeModel() const { return qobject_cast<QStandardItemModel*>(tree()->model()); }

    // Selects the node as a click would and answers the projectors listed.
    QList<int> listedUnder(const QModelIndex& index)
    {
        tree()->setCurrentIndex(index);
        tree()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        QList<int> ids = ui()->treeViewPJList->GetDispPjDataIDList();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QModelIndex nodeAt(const QString& path) const { return GuiTestSupport::GroupTreeNode(treeModel(), path); }

    // The nodes below `index`, at every depth.
    int nodeCount(const QModelIndex& index) const
    {
        int count = 0;
        for (int row = 0; row < treeModel()->rowCount(index); ++row)
            count += 1 + nodeCount(treeModel()->index(row, 0, index));
        return count;
    }

    QString hubPathOf(int groupId) const
    {
        for (const CProjectorGroup* group : qAsConst(*hub()->m_ProjectorGroups)) {
            if (group->m_GroupID == groupId)
                return group->m_GroupPath;
        }
        return QString();
    }

    int hubGroupsAt(const QString& path) const
    {
        int count = 0;
        for (const CProjectorGroup* group : qAsConst(*hub()->m_ProjectorGroups)) {
            if (group->m_EditMode != CProjectorGroup::EditDelete && group->m_GroupPath == path)
                ++count;
        }
        return count;
    }

private slots:
    void everyStoredGroupHasANode_data() { AddStoredGroupsForTheTree(); }
    // Each stored group that holds a projector has a node that lists its
    // projectors, also after the exit save and the next start, and the tree
    // has no other node.
    void everyStoredGroupHasANode()
    {
        QFETCH(StoredGroups, groups);
        QFETCH(QStringList, lists);
        QFETCH(GroupNodes, nodes);
        QVERIFY(m_Fixture->writeUserList(groupsUserList(lists, groups)));
        for (int start = 0; start < 2; ++start) {
            m_Window = m_Fixture->makeWindow();
            QVERIFY(m_Window->m_blnProfileLoaded);
            const QString at = QStringLiteral("start %1").arg(start);
            QCOMPARE(nodeCount(treeModel()->index(CGroupTreeView::ROW_GROUP, 0)), nodes.size());
            for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
                const QModelIndex node = nodeAt(it.key());
                QVERIFY2(node.isValid(), qPrintable(at + ": " + it.key()));
                QCOMPARE(listedUnder(node), it.value());
                const int id = tree()->GetCurrentGroupID();
                QVERIFY2(id > 0, qPrintable(at + ": " + it.key()));
                QCOMPARE(hubPathOf(id), it.key());
            }
            QVERIFY(m_Window->close());
            m_Window.reset();
        }
    }

    // 101 groups, the tree shows 100: F2 on "G001" and the name of the
    // 101st is refused as a sibling's name is, and each keeps its projector.
    void renameOntoTheHundredAndFirstGroupRefused()
    {
        QMap<int, QString> groups;
        for (int id = 1; id <= 100; ++id)
            groups.insert(id, QStringLiteral("G%1").arg(id, 3, 10, QLatin1Char('0')));
        groups.insert(101, QStringLiteral("Z"));
        QVERIFY(m_Fixture->writeUserList(groupsUserList({"1", "101"}, groups)));
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        QVERIFY(!nodeAt("Z").isValid());
        const QPersistentModelIndex node = nodeAt("G001");
        QVERIFY(node.isValid());
        tree()->setCurrentIndex(node);
        ScriptedMessageBoxes boxes;

        QTest::keyClick(tree(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(tree()->indexWidget(node));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Z"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(boxes.shown.size(), 1);

        QCOMPARE(boxes.shown.first().text, QStringLiteral("A group with the name you specified already exists.\n"
                                                          "Specify a different name."));
        QCOMPARE(node.data().toString(), QStringLiteral("G001"));
        QCOMPARE(hubGroupsAt("Z"), 1);
        QCOMPARE(hubGroupsAt("G001"), 1);
        QCOMPARE(hub()->GetProjectorData(1)->m_GroupList.values(), QStringList{"G001"});
        QCOMPARE(hub()->GetProjectorData(2)->m_GroupList.values(), QStringList{"Z"});
    }
};

QTEST_MAIN(tst_Lumivox5MainGroups)
#include "tst_Lumivox5MainGroups.moc"
