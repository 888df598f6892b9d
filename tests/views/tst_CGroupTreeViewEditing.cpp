/*
 * Tests how a group tree view edits the groups held by a real data hub: dropping projector ids on
 * groups, the group context menu and how its entries are dispatched, creating, renaming and
 * deleting groups, and the Delete and F2 keys. Each test starts from a fresh hub and tree made in
 * init(). build() feeds paths to the hub and then builds the tree from the hub's group list, so
 * the view and the hub start out agreeing. The checks then compare the hub's live paths, the
 * message boxes shown through ScriptedMessageBoxes and the tree's items. Name checks and drops run
 * as queued calls, so tests deliver those calls with runQueued() before they check the outcome.
 */
#include <QtTest>

#include "CGroupTreeView.h"
#include "CLumivox5Data.h"
#include "CProjectorGroup.h"
#include "CTestFolders.h"
#include "GuiTestSupport.h"
#include "ScriptedModalBoxes.h"

#include <QAction>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QStandardItem>
#include <QStandardItemModel>

#include <memory>

namespace {

// Markers that node() maps to the three fixed top rows; any other name is looked up as a group
// path.
const QString TOP_ALL = QStringLiteral("<all>");
const QString TOP_GROUP = QStringLiteral("<group>");
const QString TOP_SEARCH = QStringLiteral("<search>");

// Debug lines of the views, caught while a test needs one of them.
QStringList g_debugLines;
// Kept so that catchDebug can pass on the messages it does not keep, and so that drop() can put
// the handler back.
QtMessageHandler g_previousHandler = nullptr;
void catchDebug(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only debug messages of the category lumivox.views are collected; every other message goes to
    // the handler installed before, so warnings and test output still reach the log.
    if (type == QtDebugMsg && qstrcmp(context.category, "lumivox.views") == 0)
        g_debugLines << text;
    else if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

// Editing the groups in the tree: drops, the group menu, creating, renaming,
// deleting and the keys, against a real data hub.
class tst_CGroupTreeViewEditing : public QObject
{
    Q_OBJECT

private:
    // Cleanup releases these in reverse order: the tree keeps a raw pointer to the hub, so the
    // tree has to go first.
    std::unique_ptr<CTestFolders> m_Folders;
    std::unique_ptr<CLumivox5Data> m_Hub;
    std::unique_ptr<CGroupTreeView> m_Tree;

    // The tree's model is expected to be a QStandardItemModel; the helpers below use it without a
    // null check.
    QStandardItemModel* model() const { return qobject_cast<QStandardItemModel*>(m_Tree->model()); }

    // The hub knows the groups, the tree is built from them and shown.
    void build(const QStringList& paths)
    {
        // The hub must accept each path with a result above zero, or the test fails here before
        // the tree is built.
        for (const QString& path : paths)
            QVERIFY(m_Hub->UpdateGroupDataAtCreateGroup(path) > 0);
        // The tree is built from the hub's own group list, so its nodes match what the hub holds.
        m_Tree->ResetGroupTree(m_Hub->m_ProjectorGroups);
        // Nested nodes must be visible, because visualRect, indexAt and the drop positions depend
        // on it.
        m_Tree->expandAll();
        m_Tree->resize(300, 600);
        m_Tree->show();
        // Positions, drag events and popups need a shown and laid-out window; the test fails if
        // the window never gets exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_Tree.get()));
    }

    // The hub's groups not deleted, sorted.
    QStringList hubPaths() const
    {
        QStringList paths;
        for (const CProjectorGroup* group : qAsConst(*m_Hub->m_ProjectorGroups)) {
            // Deleted groups stay in the hub's list, marked EditDelete, so they are skipped here;
            // comparisons see only live groups.
            if (group->m_EditMode != CProjectorGroup::EditDelete)
                paths << group->m_GroupPath;
        }
        // Sorting makes the comparisons independent of the order in which the hub stores its
        // groups.
        paths.sort();
        return paths;
    }

    // A top node by its marker, or a group by its path.
    QModelIndex node(const QString& name) const
    {
        // The top nodes sit at fixed rows of the model root, so they are found by row number
        // rather than by text.
        if (name == TOP_ALL)
            return model()->index(CGroupTreeView::ROW_ALL_PROJECTORS, 0);
        if (name == TOP_GROUP)
            return model()->index(CGroupTreeView::ROW_GROUP, 0);
        if (name == TOP_SEARCH)
            return model()->index(CGroupTreeView::ROW_SEARCH_RESULT, 0);
        return GuiTestSupport::GroupTreeNode(model(), name);
    }

    // Selects a node as a click would; an empty name clears the selection.
    void select(const QString& name)
    {
        // Only the selection is cleared; QItemSelectionModel leaves the current index where it
        // was.
        if (name.isEmpty()) {
            m_Tree->selectionModel()->clearSelection();
            return;
        }
        const QModelIndex index = node(name);
        // A name that resolves to no node fails the test, with the name as the message.
        QVERIFY2(index.isValid(), qPrintable(name));
        // With the view's default selection behaviour, setting the current index also selects that
        // node, much as a click would.
        m_Tree->setCurrentIndex(index);
    }

    // The editor open on the current node, if any.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(m_Tree->indexWidget(m_Tree->currentIndex())); }

    // Takes its argument by value, so the caller's list stays unsorted.
    static QStringList sorted(QStringList paths)
    {
        paths.sort();
        return paths;
    }

    // Ends the edit with the typed name as Return does, at once (the
    // delegate itself would wait for the event loop).
    void finish(QLineEdit* line, const QString& typed)
    {
        // The delegate reads the new text from the line edit when commitData is emitted, so the
        // text has to be in place first.
        line->setText(typed);
        QAbstractItemDelegate* delegate = m_Tree->itemDelegate();
        // Data has to be committed before the editor closes; in the other order, the close would
        // discard the typed text.
        emit delegate->commitData(line);
        emit delegate->closeEditor(line, QAbstractItemDelegate::SubmitModelCache);
    }

    // Runs the queued name check (and a queued drop).
    static void runQueued() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // The texts of the boxes shown, each checked to be a proper warning.
    static QStringList warnings(const ScriptedMessageBoxes& boxes)
    {
        QStringList texts;
        // Collects the texts in the order they were shown, so a test can also check the order of
        // several warnings.
        for (const CMessageBoxes::Box& box : boxes.shown) {
            texts << box.text;
            // Any box that is not a modal warning with the Lumivox 5 title, only an Ok button and
            // no default button adds this marker, so the comparison fails and shows which box was
            // wrong.
            if (box.icon != QMessageBox::Warning || box.title != QLatin1String("Lumivox 5") ||
                box.buttons != QMessageBox::StandardButtons(QMessageBox::Ok) ||
                box.defaultButton != QMessageBox::NoButton || !box.modalFlag)
                texts << QStringLiteral("(not a proper warning)");
        }
        return texts;
    }

    // A drag from the projector list entering the tree at `at`: it carries
    // the list's item data besides the ids as text.
    void enter(QMimeData& data, const QString& ids, const QPoint& at)
    {
        // The ids travel as plain text; the extra format, left empty, makes the data look like an
        // item drag from a standard item model.
        data.setText(ids);
        data.setData(QStringLiteral("application/x-qstandarditemmodeldatalist"), QByteArray());
        // Copy and move are both offered, so the view can accept either.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Tree->viewport(), &enter);
        // If the enter event is not accepted, the later move and drop events would not be handled,
        // so the test stops here.
        QVERIFY(enter.isAccepted());
    }

    bool marked(const QModelIndex& index) const
    {
        // A node counts as marked only when both its foreground and its background use the tree
        // palette's highlight brushes.
        QStandardItem* item = model()->itemFromIndex(index);
        return item->foreground() == m_Tree->palette().brush(QPalette::HighlightedText) &&
               item->background() == m_Tree->palette().brush(QPalette::Highlight);
    }

private slots:
    void initTestCase()
    {
        // Installs the English catalogue, since the tests compare the English texts of the menu
        // entries and the boxes.
        GuiTestSupport::InstallEnglishCatalogue();
        // The length rows count typed names in UTF-8 bytes, so the run stops if the locale codec
        // is anything else.
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    }

    void init()
    {
        // Test folders are made before the hub, which comes from CTestFolders::makeHub.
        m_Folders.reset(new CTestFolders);
        m_Hub = CTestFolders::makeHub();
        // As a load of an empty user list leaves it.
        m_Hub->InitGroupIDUsedList();
        // The tree is given the hub directly and set to take drops only, with editing that starts
        // on a click on an already selected node.
        m_Tree.reset(new CGroupTreeView);
        m_Tree->m_appData = m_Hub.get();
        m_Tree->setAcceptDrops(true);
        m_Tree->setDragDropMode(QAbstractItemView::DropOnly);
        m_Tree->setEditTriggers(QAbstractItemView::SelectedClicked);
    }

    void cleanup()
    {
        // Tree first, because it holds the raw pointer to the hub.
        m_Tree.reset();
        m_Hub.reset();
        m_Folders.reset();
    }

    void drop_data()
    {
        QTest::addColumn<QString>("payload");
        // The target is a node name or a top marker.
        QTest::addColumn<QString>("target"); // empty: below the last node
        QTest::addColumn<QStringList>("pasted");
        // The ids the hub is expected to hold while the paste request is handled.
        QTest::addColumn<QList<int>>("held");

        // Each id in the comma-separated text is handed over, and the paste is asked for with the
        // target's full path under Group.
        QTest::newRow("three ids") << "3,7,12" << "Hall A\\Floor 2" << QStringList{"Group\\Hall A\\Floor 2"}
                                   << QList<int>{3, 7, 12};
        // Empty and non-numeric entries are dropped: "3,,x,7" keeps 3 and 7.
        QTest::newRow("gaps and junk") << "3,,x,7" << "Hall A\\Floor 2" << QStringList{"Group\\Hall A\\Floor 2"}
                                       << QList<int>{3, 7};
        // A drop with no ids still asks for a paste, with an empty id list.
        QTest::newRow("no ids") << "" << "Hall A" << QStringList{"Group\\Hall A"} << QList<int>();
        // A drop on the Group top node asks for a paste to "Group" itself.
        QTest::newRow("top node") << "5" << TOP_GROUP << QStringList{"Group"} << QList<int>{5};
        // A drop on empty space asks for no paste and logs the debug line checked below.
        QTest::newRow("below the last node") << "3" << "" << QStringList() << QList<int>();
    }
    void drop()
    {
        QFETCH(QString, payload);
        QFETCH(QString, target);
        QFETCH(QStringList, pasted);
        QFETCH(QList<int>, held);
        // Two groups and three top nodes leave empty space at the bottom of a 600-pixel-high tree.
        build({"Hall A", "Hall A\\Floor 2"});
        // Cut earlier and not pasted yet.
        m_Hub->m_PasteProjectorIDs = {99, 98};

        QStringList requests;
        QList<QList<int>> heldDuring;
        // A direct connection records the hub's held ids at the moment the signal is sent, before
        // anything can restore them.
        connect(m_Tree.get(), &CGroupTreeView::f_RequestProjectorPaste, this,
                [&](const QString& path) {
                    requests << path;
                    heldDuring << m_Hub->m_PasteProjectorIDs;
                },
                Qt::DirectConnection);
        // Counted across both the synchronous drop and the queued part.
        QSignalSpy changed(m_Tree.get(), &CGroupTreeView::f_RequestChangeGroupName);

        // Two pixels above the bottom edge of the viewport is below every node; otherwise the drop
        // goes to the centre of the target's row.
        const QPoint at = target.isEmpty() ? QPoint(5, m_Tree->viewport()->height() - 2)
                                           : m_Tree->visualRect(node(target)).center();
        // Confirms the point is on empty space exactly when no target is given, so each row tests
        // the case it names.
        QVERIFY(!m_Tree->indexAt(at).isValid() == target.isEmpty());
        QMimeData data;
        enter(data, payload, at);
        // A drag move comes between enter and drop, so the view sees the full sequence of a real
        // drag.
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Tree->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Tree->viewport(), &drop);
        // The source learns that nothing was done; the paste comes later.
        QVERIFY(!drop.isAccepted());
        // The paste is only queued at this point; no request has been made yet.
        QVERIFY(requests.isEmpty());

        g_debugLines.clear();
        // The debug output of the category is switched on and caught only while the queued drop
        // runs; the filter and the handler are reset right after.
        QLoggingCategory::setFilterRules(QStringLiteral("lumivox.views.debug=true"));
        g_previousHandler = qInstallMessageHandler(catchDebug);
        runQueued();
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(requests, pasted);
        // Only the first request is checked; each row expects at most one.
        if (!pasted.isEmpty())
            QCOMPARE(heldDuring.first(), held);
        QCOMPARE(g_debugLines.contains(QStringLiteral("!! drpPos is inValid !!")), pasted.isEmpty());
        // Ids cut earlier survive the drop: the dropped ids are held only during the request and
        // the earlier ones come back afterwards.
        QCOMPARE(m_Hub->m_PasteProjectorIDs, (QList<int>{99, 98}));
        // Every row, including the drop on empty space, expects the name-change signal exactly
        // once.
        QCOMPARE(changed.count(), 1);
        if (!target.isEmpty())
            QVERIFY(!marked(node(target)));
    }

    void dragMarks_data()
    {
        QTest::addColumn<QString>("over");
        // Whether the view accepts a drag move over that node.
        QTest::addColumn<bool>("accepted");
        // Whether Hall A, collapsed at the start, is expanded after the move.
        QTest::addColumn<bool>("expands");
        QTest::newRow("group") << "Hall B" << true << false;
        QTest::newRow("group with groups below") << "Hall A" << true << true;
        // The top nodes turn the drag down but are still marked while it hovers over them.
        QTest::newRow("All Projectors") << TOP_ALL << false << false;
        QTest::newRow("Group node") << TOP_GROUP << false << false;
        QTest::newRow("Search Result") << TOP_SEARCH << false << false;
    }
    void dragMarks()
    {
        QFETCH(QString, over);
        QFETCH(bool, accepted);
        QFETCH(bool, expands);
        build({"Hall A", "Hall A\\Floor 2", "Hall B"});
        // Collapsed so that hovering over Hall A shows whether the drag expands a node with groups
        // below it.
        m_Tree->collapse(node("Hall A"));
        QMimeData data;
        // The drag enters over empty space, so no node is marked before the first move.
        enter(data, QStringLiteral("1"), QPoint(5, m_Tree->viewport()->height() - 2));
        auto moveTo = [&](const QPoint& at) {
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Reset before sending, so the returned value reflects only the view's own decision.
            move.setAccepted(false);
            QCoreApplication::sendEvent(m_Tree->viewport(), &move);
            return move.isAccepted();
        };

        // Marked before: the last node hovered loses its mark.
        moveTo(m_Tree->visualRect(node("Hall B")).center());
        // Hall B was marked by the previous move; whichever node is hovered now, Hall B included,
        // must end up the only one marked.
        QCOMPARE(moveTo(m_Tree->visualRect(node(over)).center()), accepted);
        QVERIFY(marked(node(over)));
        // Hall A\Floor 2 is left out of this check; only the top nodes and the two first-level
        // groups are compared.
        for (const QString& other : {TOP_ALL, TOP_GROUP, TOP_SEARCH, QStringLiteral("Hall A"), QStringLiteral("Hall B")})
            QCOMPARE(marked(node(other)), other == over);
        // Only hovering over Hall A, which has a group below it, expands it; the other rows leave
        // it collapsed.
        QCOMPARE(m_Tree->isExpanded(node("Hall A")), expands);

        // Empty space keeps the mark; leaving the tree takes it away.
        moveTo(QPoint(5, m_Tree->viewport()->height() - 2));
        // The move to empty space above leaves the mark on the last node hovered.
        QVERIFY(marked(node(over)));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_Tree->viewport(), &leave);
        // Leaving the tree clears the mark, with no drop made.
        QVERIFY(!marked(node(over)));
    }

    void groupMenu_data()
    {
        QTest::addColumn<QString>("selected");
        // One digit per entry in menu order, 1 for enabled; an empty value means no menu should
        // appear at all.
        QTest::addColumn<QString>("enabled"); // create, delete, rename; empty: no menu
        QTest::newRow("nothing selected") << "" << "";
        QTest::newRow("All Projectors") << TOP_ALL << "";
        // On the Group node only creating is offered; on Search Result the menu appears with every
        // entry disabled.
        QTest::newRow("Group node") << TOP_GROUP << "100";
        QTest::newRow("Search Result") << TOP_SEARCH << "000";
        QTest::newRow("group") << "Hall A" << "111";
    }
    void groupMenu()
    {
        QFETCH(QString, selected);
        QFETCH(QString, enabled);
        build({"Hall A"});
        select(selected);

        QString seen;
        QStringList texts;
        GuiTestSupport::OnNextPopup(
            [&](QWidget* popup) {
                for (QAction* action : popup->actions()) {
                    // Records the enabled state of every action in the popup, then closes it so
                    // the test does not block.
                    seen += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
                    texts << action->text();
                }
                popup->close();
            },
            enabled.isEmpty() ? 100 : 5000);
        // The signal is sent directly, so the position is not what picks the node; the selection
        // made above does.
        emit m_Tree->customContextMenuRequested(QPoint(5, 5));
        if (enabled.isEmpty())
            QTest::qWait(150);
        QCOMPARE(seen, enabled);
        if (!enabled.isEmpty())
            QCOMPARE(texts, (QStringList{"&Create Group", "&Delete", "&Rename"}));
    }

    void menuDispatch_data()
    {
        // The action's data is the value the dispatching slot reads.
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("effect");
        QTest::newRow("0 creates") << QVariant(0) << "create";
        QTest::newRow("1 deletes") << QVariant(1) << "delete";
        QTest::newRow("2 renames") << QVariant(2) << "rename";
        // Only the ints 0, 1 and 2 act; 3 and the text "1" are expected to do nothing.
        QTest::newRow("3") << QVariant(3) << "";
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << "";
    }
    void menuDispatch()
    {
        QFETCH(QVariant, data);
        QFETCH(QString, effect);
        build({"Hall A"});
        select(QStringLiteral("Hall A"));
        ScriptedMessageBoxes boxes;
        // Cancel answers a delete question, so a delete shows its box but removes nothing.
        boxes.answers << QMessageBox::Cancel;
        QAction action(nullptr);
        action.setData(data);
        // The string-based connect lets the slot read the triggering action as its sender.
        QVERIFY(connect(&action, SIGNAL(triggered()), m_Tree.get(), SLOT(f_SelectedGrpMenu())));
        action.trigger();

        QString seen;
        // Each effect is recognised by its trace: a new default-named group in the hub, a box
        // shown, or an open editor.
        if (hubPaths().contains(QStringLiteral("Hall A\\New Group(1)")))
            seen = QStringLiteral("create");
        else if (!boxes.shown.isEmpty())
            seen = QStringLiteral("delete");
        else if (editor())
            seen = QStringLiteral("rename");
        QCOMPARE(seen, effect);
        // Without a selection no entry acts.
        select(QString());
        boxes.shown.clear();
        action.setData(1);
        action.trigger();
        QVERIFY(boxes.shown.isEmpty());
    }

    void create_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("shown");
        // Empty when creation must be refused.
        QTest::addColumn<QString>("created"); // the new group's path; empty: none

        QStringList many;
        // G001 to G099, zero-padded to three digits so they sort in numeric order.
        for (int i = 1; i <= 99; ++i)
            many << QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString countBox = QStringLiteral("Up to 100 group can be created.");
        const QString depthBox = QStringLiteral("Each group can be created with up to 5 hierarchies.");
        // The 99 groups and one new group make 100, which is allowed.
        QTest::newRow("99 groups") << many << TOP_GROUP << QStringList() << "New Group(1)";
        QStringList chain{"A", "A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\B\\C\\D\\E"};
        // A hundredth group, Z, is already there, so creating one more is refused.
        QTest::newRow("100 groups") << many + QStringList{"Z"} << TOP_GROUP << QStringList{countBox} << "";
        QTest::newRow("100 groups, too deep too")
            << QStringList(many.mid(0, 95)) + chain << "A\\B\\C\\D\\E" << QStringList{countBox} << "";
        // The chain's first four groups reach level 4, so the new group goes to level 5.
        QTest::newRow("below level 5") << QStringList(chain.mid(0, 4)) << "A\\B\\C\\D" << QStringList() << "A\\B\\C\\D\\New Group(1)";
        // With E at level 5 selected, a new group would be at level 6, which is refused.
        QTest::newRow("below level 6") << chain << "A\\B\\C\\D\\E" << QStringList{depthBox} << "";
        // The default name takes the lowest free number: with (1) and (3) taken, (2) is used.
        QTest::newRow("gap in the numbers") << QStringList{"Hall", "Hall\\New Group(1)", "Hall\\New Group(3)"} << "Hall"
                                            << QStringList() << "Hall\\New Group(2)";
        // The existing name differs only in case and does not block the default name, so the
        // comparison is case-sensitive.
        QTest::newRow("other case blocks nothing") << QStringList{"Hall", "Hall\\new group(1)"} << "Hall"
                                                   << QStringList() << "Hall\\New Group(1)";
        // With All Projectors or Search Result selected, the new group goes to the top level,
        // under Group.
        QTest::newRow("from All Projectors") << QStringList{"New Group(1)"} << TOP_ALL << QStringList()
                                             << "New Group(2)";
        QTest::newRow("from Search Result") << QStringList() << TOP_SEARCH << QStringList() << "New Group(1)";
        // The hub holds 256 groups the tree cannot show: no id is left.
        QStringList hidden;
        // 256 groups at level 6, which the tree does not show, so the tree counts none of them;
        // the hub still refuses to give out another id and the count box appears.
        for (int i = 1; i <= 256; ++i)
            hidden << QStringLiteral("a\\b\\c\\d\\e\\f%1").arg(i);
        QTest::newRow("hub out of ids") << hidden << TOP_GROUP << QStringList{countBox} << "";
    }
    void create()
    {
        QFETCH(QStringList, groups);
        QFETCH(QString, selected);
        QFETCH(QStringList, shown);
        QFETCH(QString, created);
        build(groups);
        select(selected);
        const QStringList before = hubPaths();
        // Counts the items under the Group node, for comparison after a refused create.
        const int itemsBefore = m_Tree->GetItemCount(model()->item(CGroupTreeView::ROW_GROUP));
        ScriptedMessageBoxes boxes;

        // CreateNewGrpTree returns 0 when it creates a group and -1 when it refuses.
        QCOMPARE(m_Tree->CreateNewGrpTree(), created.isEmpty() ? -1 : 0);
        QCOMPARE(warnings(boxes), shown);
        if (created.isEmpty()) {
            QCOMPARE(hubPaths(), before);
            QCOMPARE(m_Tree->GetItemCount(model()->item(CGroupTreeView::ROW_GROUP)), itemsBefore);
            QVERIFY(!editor());
            // A refused create must leave the tree out of edit mode.
            QVERIFY(!m_Tree->m_isEditing);
            return;
        }
        // Known to the hub under its default name while its editor is open.
        QCOMPARE(hubPaths(), sorted(QStringList(before) << created));
        // The new node is made current and its editor is opened, with the default name already
        // known to the hub.
        QCOMPARE(m_Tree->currentIndex(), node(created));
        QVERIFY(editor());
        QVERIFY(m_Tree->m_isEditing);
        QCOMPARE(m_Tree->GetFullPath(false, m_Tree->currentIndex()), created);

        // Escape keeps the default name; the hub hears nothing more.
        QTest::keyClick(editor(), Qt::Key_Escape);
        // Lets the queued check run after the editor closes.
        runQueued();
        QVERIFY(!editor());
        QVERIFY(!m_Tree->m_isEditing);
        QCOMPARE(hubPaths(), sorted(QStringList(before) << created));
        for (const CProjectorGroup* group : qAsConst(*m_Hub->m_ProjectorGroups)) {
            if (group->m_GroupPath == created)
                QCOMPARE(group->m_EditMode, CProjectorGroup::EditCreate);
        }
        QVERIFY(boxes.shown.size() == shown.size());
    }

    void names_data()
    {
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("typed");
        // The selection moves after the editor closes but before the queued check runs; the edited
        // item must still get the result.
        QTest::addColumn<bool>("moveAway"); // another node selected before the check runs
        QTest::addColumn<QStringList>("shown");
        // Whether the editor opens again on the item, holding the old name.
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<QStringList>("paths"); // the hub's groups afterwards; empty: unchanged
        // More groups: past the five levels the tree shows, or with a name
        // only a file gives.
        QTest::addColumn<QStringList>("more");

        // The warning lists the forbidden separator as its last character.
        const QString bad = QStringLiteral("A group name cannot contain any of the following characters:\n\\");
        const QString tooLong = QStringLiteral("Your typed name exceeds the length limit.\n"
                                               "The name must be 64 characters or less.");
        const QString twice = QStringLiteral("A group with the name you specified already exists.\n"
                                             "Specify a different name.");
        // The row names count this as a two-byte character and cjk as a three-byte one.
        const QString e = QString::fromUtf8("\xc3\xa9");
        const QString cjk = QString::fromUtf8("\xe6\xbc\xa2");
        auto renamedTo = [](const QString& floor) {
            // The expected groups after Hall A\Floor 2 is renamed to floor.
            return QStringList{"Annex", "Annex\\Floor 5", "Hall A", "Hall A\\Floor 4", "Hall A\\" + floor};
        };
        const QString floor = QStringLiteral("Hall A\\Floor 2");
        // A separator in the name gives the warning but does not reopen the editor, and nothing
        // changes.
        QTest::newRow("separator") << floor << "A\\B" << false << QStringList{bad} << false << QStringList()
                                   << QStringList();
        // Read back from the schedule file as the separator: "Y\Z".
        const QString yen = QString::fromUtf8("\xc2\xa5");
        // When the yen sign is typed, the warning names it instead of the backslash, in place of
        // the message's last character.
        QTest::newRow("yen sign") << floor << "Y" + yen + "Z" << false
                                  << QStringList{bad.left(bad.size() - 1) + yen} << false << QStringList()
                                  << QStringList();
        // An empty name shows no box but reopens the editor with the old name.
        QTest::newRow("empty") << floor << "" << false << QStringList() << true << QStringList() << QStringList();
        // 65 bytes is one over the 64-byte limit; by the row names' byte widths, 33 two-byte
        // characters make 66 and 22 three-byte characters make 66, so both are refused.
        QTest::newRow("65 ASCII") << floor << QString(65, 'x') << false << QStringList{tooLong} << true
                                  << QStringList() << QStringList();
        QTest::newRow("33 two-byte") << floor << e.repeated(33) << false << QStringList{tooLong} << true
                                     << QStringList() << QStringList();
        QTest::newRow("22 three-byte") << floor << cjk.repeated(22) << false << QStringList{tooLong} << true
                                       << QStringList() << QStringList();
        // At the limit: 64 ASCII bytes, 32 two-byte characters (64 bytes) and 21 three-byte
        // characters (63 bytes) are all accepted.
        QTest::newRow("64 ASCII") << floor << QString(64, 'x') << false << QStringList() << false
                                  << renamedTo(QString(64, 'x')) << QStringList();
        QTest::newRow("32 two-byte") << floor << e.repeated(32) << false << QStringList() << false
                                     << renamedTo(e.repeated(32)) << QStringList();
        QTest::newRow("21 three-byte") << floor << cjk.repeated(21) << false << QStringList() << false
                                       << renamedTo(cjk.repeated(21)) << QStringList();
        // Floor 4 is a sibling under Hall A, so the name is refused.
        QTest::newRow("sibling's name") << floor << "Floor 4" << false << QStringList{twice} << false
                                        << QStringList() << QStringList();
        // Floor 5 exists only under Annex; names only need to be unique among siblings.
        QTest::newRow("name used elsewhere") << floor << "Floor 5" << false << QStringList() << false
                                             << renamedTo("Floor 5") << QStringList();
        // A backslash and 69 characters: both warnings appear, the separator one first, and the
        // editor reopens.
        QTest::newRow("separator and too long") << floor << "\\" + QString(69, 'x') << false
                                                << QStringList{bad, tooLong} << true << QStringList()
                                                << QStringList();
        // Ending with the same name changes nothing and sends no signal.
        QTest::newRow("unchanged") << floor << "Floor 2" << false << QStringList() << false << QStringList()
                                   << QStringList();
        QTest::newRow("leaf renamed") << floor << "Floor 3" << false << QStringList() << false
                                      << renamedTo("Floor 3") << QStringList();
        // Renaming an upper group moves the paths of every group below it.
        QTest::newRow("upper group renamed")
            << "Hall A" << "Hall B" << false << QStringList() << false
            << QStringList{"Annex", "Annex\\Floor 5", "Hall B", "Hall B\\Floor 2", "Hall B\\Floor 4"}
            << QStringList();
        QTest::newRow("selection moved first") << floor << "Floor 3" << true << QStringList() << false
                                               << renamedTo("Floor 3") << QStringList();
        // The groups the tree does not show hold their paths too; those
        // below the renamed group move with it.
        const QStringList deep{floor + "\\a\\b\\c\\d", "Hall A\\Floor 3\\a\\b\\c\\d"};
        QTest::newRow("a moved hidden group lands on a hidden group")
            << floor << "Floor 3" << false << QStringList{twice} << false << QStringList() << deep;
        QTest::newRow("a hidden group elsewhere blocks nothing")
            << floor << "Floor 7" << false << QStringList() << false
            << renamedTo("Floor 7") + QStringList{"Hall A\\Floor 7\\a\\b\\c\\d", deep.last()} << deep;
        // Names past what the operator may type, as a user list written on a
        // Japanese system holds them: kept when the edit ends unchanged,
        // replaced by a name that may be typed.
        const QString long69 = QStringList{"Headquarters North", "Floor 12", "East Wing", "Conference A", "Rack 4",
                                           "Unit 5"}.join(yen);
        const QStringList base{"Annex", "Annex\\Floor 5", "Hall A", "Hall A\\Floor 2", "Hall A\\Floor 4"};
        // A stored name longer than the limit passes when the edit ends with it unchanged.
        QTest::newRow("a stored name of 69 bytes unchanged")
            << long69 << long69 << false << QStringList() << false << QStringList() << QStringList{long69};
        // The same group can still be given a shorter name.
        QTest::newRow("a stored name of 69 bytes renamed")
            << long69 << "Unit 5" << false << QStringList() << false << base + QStringList{"Unit 5"}
            << QStringList{long69};
        QTest::newRow("a stored name with the yen sign unchanged")
            << "Lobby" + yen << "Lobby" + yen << false << QStringList() << false << QStringList()
            << QStringList{"Lobby" + yen};
    }
    void names()
    {
        QFETCH(QString, renamed);
        QFETCH(QString, typed);
        QFETCH(bool, moveAway);
        QFETCH(QStringList, shown);
        QFETCH(bool, reopened);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, more);
        // Five fixed groups, plus any hidden or stored names the row adds.
        build(QStringList{"Hall A", "Hall A\\Floor 2", "Hall A\\Floor 4", "Annex", "Annex\\Floor 5"} + more);
        const QStringList before = hubPaths();
        // An empty paths column means the hub should end up unchanged.
        paths = paths.isEmpty() ? before : sorted(paths);
        select(renamed);
        // A persistent index follows the item through re-sorting after a rename.
        const QPersistentModelIndex edited = node(renamed);
        const QString oldName = edited.data().toString();
        QStringList pathsAtSignal;
        connect(m_Tree.get(), &CGroupTreeView::f_RequestChangeGroupName, this,
                [&] { pathsAtSignal = hubPaths(); });
        ScriptedMessageBoxes boxes;

        m_Tree->RenameGrpTree();
        QVERIFY(m_Tree->m_isEditing);
        QLineEdit* line = editor();
        QVERIFY(line);
        finish(line, typed);
        // Closing the editor ends edit mode at once; the name check runs later.
        QVERIFY(!m_Tree->m_isEditing);
        if (moveAway)
            select(QStringLiteral("Annex"));
        runQueued();

        QCOMPARE(warnings(boxes), shown);
        QCOMPARE(hubPaths(), paths);
        // Renames that leave the hub unchanged count as not accepted; they must send no signal, so
        // the captured list stays empty.
        const bool accepted = paths != before;
        QCOMPARE(pathsAtSignal, accepted ? paths : QStringList());
        QVERIFY(edited.isValid());
        QCOMPARE(edited.data().toString(), accepted ? typed : oldName);
        // The tooltip follows the displayed name.
        QCOMPARE(edited.data(Qt::ToolTipRole).toString(), edited.data().toString());
        // The editor reopens exactly when the row expects it, and edit mode with it.
        QCOMPARE(m_Tree->indexWidget(edited) != nullptr, reopened);
        QCOMPARE(m_Tree->m_isEditing, reopened);
        if (reopened)
            QCOMPARE(qobject_cast<QLineEdit*>(m_Tree->indexWidget(edited))->text(), oldName);
        // Groups stay sorted; the top nodes keep their rows.
        QCOMPARE(node(TOP_GROUP).data().toString(), QStringLiteral("Group"));
        const QModelIndex parent = edited.parent();
        // Siblings are compared in pairs, checking that the item moved to its sorted place after a
        // rename.
        for (int row = 1; row < model()->rowCount(parent); ++row)
            QVERIFY(model()->index(row - 1, 0, parent).data().toString() <
                    model()->index(row, 0, parent).data().toString());
    }

    void createSkipsHiddenGroupName_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("created");

        // 101 groups, the last hidden; one of the hundred shown is deleted
        // first, so the tree takes a new group.
        QStringList many;
        for (int i = 1; i <= 99; ++i)
            many << QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        // G001 to G099 and G100 fill the hundred shown groups; New Group(1) is the hidden 101st.
        QTest::newRow("below Group") << many + QStringList{"G100", "New Group(1)"} << TOP_GROUP << "New Group(2)";
        QTest::newRow("below a group") << many + QStringList{"Hall", "Hall\\New Group(1)"} << "Hall"
                                       << "Hall\\New Group(2)";
    }
    // A new group's default name passes over the names whose path a group
    // the tree does not show holds.
    void createSkipsHiddenGroupName()
    {
        QFETCH(QStringList, groups);
        QFETCH(QString, selected);
        QFETCH(QString, created);
        build(groups);
        // The tree shows exactly GROUP_COUNT_MAX groups before the delete.
        QCOMPARE(m_Tree->GetItemCount(model()->item(CGroupTreeView::ROW_GROUP)), CGroupTreeView::GROUP_COUNT_MAX);
        ScriptedMessageBoxes boxes;
        // The Ok answer confirms the delete of G001; its question is the only box expected in the
        // test.
        boxes.answers << QMessageBox::Ok;
        select(QStringLiteral("G001"));
        QCOMPARE(m_Tree->DeleteGrpTree(), 0);
        const QStringList before = hubPaths();

        select(selected);
        // New Group(1) is held by the hidden group, so the new group gets (2).
        QCOMPARE(m_Tree->CreateNewGrpTree(), 0);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(hubPaths(), sorted(QStringList(before) << created));
        QCOMPARE(m_Tree->GetFullPath(false, m_Tree->currentIndex()), created);
    }

    // The check finds nothing to do when its item went away meanwhile.
    void editedGroupGoneBeforeTheCheck()
    {
        build({"Hall A", "Hall B"});
        select(QStringLiteral("Hall A"));
        // The editor opens on Hall A, and the rename to Hall C is only queued when it ends.
        m_Tree->RenameGrpTree();
        QLineEdit* line = editor();
        QVERIFY(line);
        finish(line, QStringLiteral("Hall C"));
        // Rebuilding the tree replaces its items before the queued check runs.
        m_Tree->ResetGroupTree(m_Hub->m_ProjectorGroups);
        // The spy is made after the edit ends, so it counts only what the queued check sends.
        QSignalSpy changed(m_Tree.get(), &CGroupTreeView::f_RequestChangeGroupName);
        runQueued();
        QCOMPARE(hubPaths(), (QStringList{"Hall A", "Hall B"}));
        QCOMPARE(changed.count(), 0);
    }

    void deleteGroup_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        // Empty when no question may be asked.
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<QStringList>("paths");

        const QStringList all{"Hall A", "Hall A\\Floor 2", "Hall A\\Floor 2\\Room 5", "Hall B"};
        // Deleting a group with groups below it takes them all, with the question that mentions
        // all its settings.
        QTest::newRow("with groups below") << "Hall A" << int(QMessageBox::Ok) << 0
                                           << "Do you want to remove this group 'Hall A' and all its settings?"
                                           << QStringList{"Hall B"};
        // A leaf gets the shorter question, starting with its own name.
        QTest::newRow("without groups below")
            << "Hall A\\Floor 2\\Room 5" << int(QMessageBox::Ok) << 0 << "Room 5\nDo you want to delete this group?"
            << QStringList{"Hall A", "Hall A\\Floor 2", "Hall B"};
        // Cancel keeps everything; the call still returns 0.
        QTest::newRow("cancelled") << "Hall A" << int(QMessageBox::Cancel) << 0
                                   << "Do you want to remove this group 'Hall A' and all its settings?" << all;
        // Top nodes cannot be deleted: no question is asked and the call returns 0.
        QTest::newRow("Group node") << TOP_GROUP << int(QMessageBox::Ok) << 0 << "" << all;
        QTest::newRow("All Projectors") << TOP_ALL << int(QMessageBox::Ok) << 0 << "" << all;
        // Without a selection the call returns -1.
        QTest::newRow("nothing selected") << "" << int(QMessageBox::Ok) << -1 << "" << all;
    }
    void deleteGroup()
    {
        QFETCH(QString, selected);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, question);
        QFETCH(QStringList, paths);
        build({"Hall A", "Hall A\\Floor 2", "Hall A\\Floor 2\\Room 5", "Hall B"});
        select(selected);
        const int itemsBefore = m_Tree->GetItemCount(model()->item(CGroupTreeView::ROW_GROUP));
        ScriptedMessageBoxes boxes;
        boxes.answers << QMessageBox::StandardButton(answer);

        QCOMPARE(m_Tree->DeleteGrpTree(), result);
        QCOMPARE(boxes.shown.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            const CMessageBoxes::Box& box = boxes.shown.first();
            QCOMPARE(box.text, question);
            QCOMPARE(box.icon, QMessageBox::Question);
            QCOMPARE(box.title, QStringLiteral("Lumivox 5"));
            QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(box.defaultButton, QMessageBox::NoButton);
            QVERIFY(box.modalFlag);
        }
        QCOMPARE(hubPaths(), paths);
        // Only the rows that delete something expect fewer than the four groups.
        const bool deleted = paths.size() < 4;
        QCOMPARE(m_Tree->GetItemCount(model()->item(CGroupTreeView::ROW_GROUP)),
                 deleted ? paths.size() : itemsBefore);
        if (deleted) {
            // Nothing selected, nothing open: the items taken out are gone.
            QVERIFY(!m_Tree->IsSelectedGroupTree());
            QCOMPARE(m_Tree->GetCurrentGroupID(), -1);
            QVERIFY(!node(selected).isValid());
            // Walks every remaining item under Group; it must not meet the items taken out.
            m_Tree->f_SetAllGroupIcons(model()->item(CGroupTreeView::ROW_GROUP));
        }
    }

    void keys_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("key");
        // question: the delete box; editor: an open rename editor; base: the default key handling
        // of the view.
        QTest::addColumn<QString>("effect"); // question, editor, base, or nothing
        QTest::newRow("Delete on a group") << "Hall A" << int(Qt::Key_Delete) << "question";
        QTest::newRow("F2 on a group") << "Hall A" << int(Qt::Key_F2) << "editor";
        QTest::newRow("Delete on Group node") << TOP_GROUP << int(Qt::Key_Delete) << "";
        QTest::newRow("F2 on Group node") << TOP_GROUP << int(Qt::Key_F2) << "";
        QTest::newRow("Delete on All Projectors") << TOP_ALL << int(Qt::Key_Delete) << "";
        QTest::newRow("F2 on Search Result") << TOP_SEARCH << int(Qt::Key_F2) << "";
        QTest::newRow("Delete, nothing selected") << "" << int(Qt::Key_Delete) << "";
        QTest::newRow("F2, nothing selected") << "" << int(Qt::Key_F2) << "";
        // Down on All Projectors moves the current node, which the check below takes as default
        // handling.
        QTest::newRow("Down") << TOP_ALL << int(Qt::Key_Down) << "base";
        // Escape on a group is left to default handling, seen when the press is not accepted.
        QTest::newRow("Escape") << "Hall A" << int(Qt::Key_Escape) << "base";
    }
    void keys()
    {
        QFETCH(QString, selected);
        QFETCH(int, key);
        QFETCH(QString, effect);
        build({"Hall A"});
        select(selected);
        const QModelIndex current = m_Tree->currentIndex();
        ScriptedMessageBoxes boxes;
        // Cancel keeps Hall A after the Delete key asks its question.
        boxes.answers << QMessageBox::Cancel;

        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent to the tree itself, which handles its own keys.
        QCoreApplication::sendEvent(m_Tree.get(), &press);

        QString seen;
        // Checked in this order, so a shown box counts before an open editor.
        if (!boxes.shown.isEmpty())
            seen = QStringLiteral("question");
        else if (editor())
            seen = QStringLiteral("editor");
        else if (m_Tree->currentIndex() != current || !press.isAccepted())
            seen = QStringLiteral("base");
        QCOMPARE(seen, effect);
        // No key may change the hub: Delete is cancelled and F2 only opens the editor.
        QCOMPARE(hubPaths(), QStringList{"Hall A"});
    }
};

QTEST_MAIN(tst_CGroupTreeViewEditing)
#include "tst_CGroupTreeViewEditing.moc"
