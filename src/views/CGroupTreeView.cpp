/*
 * Shows the projector groups as a one-column tree over a QStandardItemModel with three fixed top
 * rows: all projectors, groups and search results. ResetGroupTree rebuilds the groups node from
 * each group's path, shallow levels first. Selection or current-item changes run
 * f_SelectionChanged, which records the selected row in m_openItem, repaints the icons and shows
 * the search condition labels. GetFullPath and GetCurrentGroupID turn a tree item back into a
 * separator-joined path and a group ID, using the application data in m_appData. Drop handling and
 * name checks arrive through queued connections to the view itself.
 */
#include "CGroupTreeView.h"
#include "LoadedIcon.h"

#include "CLumivox5Data.h"
#include "CProjectorGroup.h"
#include "CScheduleManager.h"
#include "CScheduleTargetText.h"
#include "LogCategories.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextCodec>

#include <functional>

// Every path in this view is split and joined with this text; f_SplitGroupPath also accepts the
// codec-decoded form below.
const QString CGroupTreeView::GROUP_SEPARATOR = QString(CProjectorGroup::PATH_SEPARATOR);

namespace {

const char* const ICON_ALL_PROJECTORS = ":/icon/ico/PCLink.ico";
const char* const ICON_GROUP = ":/icon/ico/ProjectorGroup.ico";
const char* const ICON_SEARCH_RESULT = ":/icon/ico/SearchResult.ico";
const char* const ICON_CLOSED = ":/icon/ico/DeviceSelClose.ico";
const char* const ICON_OPEN = ":/icon/ico/DeviceSelOpen.ico";
const char* const ICON_SCHEDULE_RUNNING = ":/icon/ico/GroupScheduleRunning.ico";

// Role of the Search Result node's search condition.
const int ROLE_SEARCH_CONDITION = Qt::UserRole + 1;

// What the "Shift-JIS" codec decodes the separator's byte to; empty without
// that codec. Looked up once: the codec list does not change while running.
const QString& shiftJisSeparator()
{
    static const QString text = [] {
        QTextCodec* codec = QTextCodec::codecForName("Shift-JIS");
        // A missing codec yields an empty string, which f_SplitGroupPath takes as no second
        // separator to try.
        return codec ? codec->toUnicode(QByteArray(1, '\x5C')) : QString();
    }();
    return text;
}

// Calls `visit` for every descendant of `item` in column 0, parents first.
void forEachDescendant(QStandardItem* item, const std::function<void(QStandardItem*)>& visit)
{
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row, 0);
        // Only column 0 is walked; an empty cell is skipped together with anything below it.
        if (!child)
            continue;
        visit(child);
        forEachDescendant(child, visit);
    }
}

} // namespace

CGroupTreeView::CGroupTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_isEditing(false)
    , m_appData(nullptr)
    , m_searchTitleLabel(nullptr)
    , m_searchConditionLabel(nullptr)
    , m_groupMenu(nullptr)
    , m_openItem(nullptr)
    , m_itemDepth(0)
    , m_model(nullptr)
{
    // The three state icons are loaded once and shared by every group item.
    m_iconClosed = LoadedIcon(QString::fromLatin1(ICON_CLOSED));
    m_iconOpen = LoadedIcon(QString::fromLatin1(ICON_OPEN));
    m_iconScheduleRunning = LoadedIcon(QString::fromLatin1(ICON_SCHEDULE_RUNNING));
    header()->hide();
    setRootIsDecorated(false);
    // Single selection of whole rows: selectedRows() then holds at most one row, which
    // f_CheckStdItem and GetSelectedGrpItem rely on.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);

    f_CreateContextMenu();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CGroupTreeView::f_ShowContextMenu);

    // Parentless, as the view's model for its whole life; freed by the destructor.
    m_model = new QStandardItemModel(0, 1);
    // Rows are appended in this order and later found through the ROW_ constants, so the two must
    // agree; none of these nodes can be edited in place.
    const struct {
        QString text;
        const char* icon;
    } topNodes[] = {
        { CScheduleTargetText::AllProjectors(), ICON_ALL_PROJECTORS },
        { CScheduleTargetText::GroupPrefix(), ICON_GROUP },
        { tr("Search Result"), ICON_SEARCH_RESULT },
    };
    for (const auto& node : topNodes) {
        auto* item = new QStandardItem(LoadedIcon(QString::fromLatin1(node.icon)), node.text);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    setModel(m_model);

    // A click usually changes both the selection and the current index, so f_SelectionChanged may
    // run twice; it only recomputes state from the selection, so the second run gives the same
    // result.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CGroupTreeView::f_SelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CGroupTreeView::f_SelectionChanged);
    // Setting the first current index also runs the handler connected just above.
    setCurrentIndex(m_model->index(ROW_ALL_PROJECTORS, 0));

    // Queued: the slots run from the event loop after the emitting code has returned, not inside
    // it.
    connect(this, &CGroupTreeView::PostDropEvent, this, &CGroupTreeView::f_PostDropEvent, Qt::QueuedConnection);
    connect(this, &CGroupTreeView::CheckGroupName, this, &CGroupTreeView::f_CheckGroupName, Qt::QueuedConnection);
}

CGroupTreeView::~CGroupTreeView()
{
    // The view lets go of a model that is destroyed under it.
    delete m_model;
}

QStandardItem* CGroupTreeView::f_TopNode(int row) const
{
    return m_model->item(row, 0);
}

// Gives -1 for null and for any nested item; a group item under the groups node therefore gives
// -1.
int CGroupTreeView::f_TopRow(const QStandardItem* item)
{
    if (!item || item->parent())
        return -1;
    return item->row();
}

QList<CProjectorGroup*>* CGroupTreeView::f_HubGroups() const
{
    // Null while no application data is attached; callers treat that as no groups.
    return m_appData ? m_appData->m_ProjectorGroups : nullptr;
}

QStringList CGroupTreeView::f_ForbiddenNameTexts()
{
    // The readers of the stored files take the stand-ins for the separator
    // (files written on Japanese systems), so a name holding one would come
    // back from them as a path into another group.
    return QStringList{GROUP_SEPARATOR} + CProjectorGroup::SeparatorStandIns();
}

QStringList CGroupTreeView::f_SplitGroupPath(const QString& path)
{
    // KeepEmptyParts keeps a leading, doubled or trailing separator visible as an empty part, at
    // which ResetGroupTree stops. The codec text is tried only when the real separator split
    // nothing, so a path holding both kinds is cut only at the real one.
    QStringList parts = path.split(GROUP_SEPARATOR, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() == 1 && !shiftJisSeparator().isEmpty())
        parts = path.split(shiftJisSeparator(), Qt::KeepEmptyParts, Qt::CaseSensitive);
    return parts;
}

void CGroupTreeView::ResetGroupTree(QList<CProjectorGroup*>* groups)
{
    QStandardItem* groupNode = f_TopNode(ROW_GROUP);
    // The open item may be among the rows removed below.
    if (f_TopRow(m_openItem) < 0)
        m_openItem = nullptr;
    groupNode->removeRows(0, groupNode->rowCount());

    int placed = 0;
    // Each pass places only paths with level + 1 parts, so a parent placed in an earlier pass is
    // there when its children come. With paths "A" and "A<sep>B", pass 0 adds A and pass 1 adds B
    // under it; with only "A<sep>B", pass 1 finds no A and adds B directly under the groups node.
    for (int level = 0; groups && level < GROUP_LEVEL_MAX && placed < GROUP_COUNT_MAX; ++level) {
        for (const CProjectorGroup* group : qAsConst(*groups)) {
            if (placed >= GROUP_COUNT_MAX)
                break;
            if (!group)
                continue;
            const QStringList parts = f_SplitGroupPath(group->m_GroupPath);
            if (parts.size() != level + 1)
                continue;
            QStandardItem* parent = groupNode;
            for (int i = 0; i < parts.size(); ++i) {
                const QString& part = parts.at(i);
                // No length limit: that is for what the operator types, and a
                // name read from a file may be longer.
                if (part.isEmpty())
                    break;
                QStandardItem* found = nullptr;
                for (int row = 0; row < parent->rowCount() && !found; ++row) {
                    QStandardItem* child = parent->child(row, 0);
                    if (child && child->text() == part)
                        found = child;
                }
                // A last segment that already exists under the parent is not added again and does
                // not count toward GROUP_COUNT_MAX.
                if (found) {
                    parent = found;
                } else if (i == parts.size() - 1) {
                    auto* item = new QStandardItem(m_iconClosed, part);
                    // The tool tip holds the name, and viewportEvent suppresses it whenever the
                    // name fits.
                    item->setToolTip(part);
                    parent->appendRow(item);
                    ++placed;
                }
                // A missing middle segment is passed over: the same parent goes on.
            }
        }
    }

    expand(groupNode->index());
    setCurrentIndex(m_model->index(ROW_ALL_PROJECTORS, 0));
    // Already current and selected before: no signal came, but the open item must be recorded.
    f_SelectionChanged();
    // Only the groups: the top nodes keep their rows in every language.
    groupNode->sortChildren(0, Qt::AscendingOrder);
}

QString CGroupTreeView::GetFullPath(bool withTop, QModelIndex index)
{
    // Walks from the item up to its top node, putting each ancestor's text in front. For B under A
    // under the groups node this gives the groups node's text, A and B joined by the separator;
    // without the top it is A, separator, B.
    QString path = index.data(Qt::DisplayRole).toString();
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        path = up.data(Qt::DisplayRole).toString() + GROUP_SEPARATOR + path;
    qCDebug(lcViews, "Group::[%s]", qUtf8Printable(path));
    if (withTop)
        return path;
    const int at = path.indexOf(GROUP_SEPARATOR);
    // Everything up to the first separator is dropped, so a top node's own text comes back whole
    // even with withTop false.
    return at < 0 ? path : path.mid(at + GROUP_SEPARATOR.size());
}

QStandardItem* CGroupTreeView::GetStdItem(QModelIndex index, int& depth)
{
    // Depth counts the levels from the top: a top node is 1 and its child 2, while an invalid
    // index gives 0 and a null result. The value is also kept in m_itemDepth.
    m_itemDepth = 0;
    QList<QModelIndex> chain;
    for (QModelIndex up = index; up.isValid(); up = up.parent()) {
        chain.prepend(up);
        ++m_itemDepth;
    }
    depth = m_itemDepth;
    if (chain.isEmpty())
        return nullptr;
    // The item is found again by rows and columns from the top down, rather than with
    // itemFromIndex.
    QStandardItem* item = m_model->item(chain.first().row(), chain.first().column());
    for (int i = 1; i < chain.size() && item; ++i)
        item = item->child(chain.at(i).row(), chain.at(i).column());
    return item;
}

int CGroupTreeView::GetItemCount(QStandardItem* item)
{
    int count = 0;
    // Counts every descendant at all levels, not just the direct children; the item itself is not
    // counted.
    if (item)
        forEachDescendant(item, [&count](QStandardItem*) { ++count; });
    return count;
}

QStandardItem* CGroupTreeView::GetSelectedGrpItem()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return nullptr;
    // With single-row selection in one column, the first selected index is that row's item.
    return m_model->itemFromIndex(selected.first());
}

bool CGroupTreeView::IsSelectedGroupTree()
{
    return selectionModel()->hasSelection();
}

void CGroupTreeView::f_CheckStdItem()
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    int depth = 0;
    // With nothing selected no item is open: the last one may be gone.
    m_openItem = rows.isEmpty() ? nullptr : GetStdItem(rows.first(), depth);
}

// Returns 0 for the all-projectors node and -1 for the other top nodes, for no selection, for no
// application data and for a path that matches no group. Otherwise it returns the ID of the first
// group whose stored path equals the tree path exactly, case included.
int CGroupTreeView::GetCurrentGroupID()
{
    f_CheckStdItem();
    if (!m_openItem)
        return -1;
    const int topRow = f_TopRow(m_openItem);
    if (topRow >= 0)
        return topRow == ROW_ALL_PROJECTORS ? 0 : -1;
    QList<CProjectorGroup*>* groups = f_HubGroups();
    if (!groups)
        return -1;
    const QString path = GetFullPath(false, m_openItem->index());
    for (const CProjectorGroup* group : qAsConst(*groups)) {
        if (group && group->m_GroupPath == path)
            return group->m_GroupID;
    }
    return -1;
}

bool CGroupTreeView::IsSelectedAllProjectors()
{
    return GetCurrentGroupID() == 0;
}

void CGroupTreeView::f_SetNodeIcons(QStandardItem* item)
{
    if (!item)
        return;
    // The running-schedule icon wins over open and closed, but only while schedules are running
    // and the manager counts at least one schedule for the item's full path including its top
    // node.
    if (m_appData && m_appData->m_ScheduleRunning && m_appData->m_pScheduleManager
        && m_appData->m_pScheduleManager->f_GetSchedulesCount(GetFullPath(true, item->index())) > 0) {
        item->setIcon(m_iconScheduleRunning);
        return;
    }
    item->setIcon(item == m_openItem ? m_iconOpen : m_iconClosed);
}

void CGroupTreeView::f_SetAllGroupIcons(QStandardItem* item)
{
    if (!item)
        return;
    // Top nodes keep the icons given in the constructor; only nested items are changed.
    if (item->index().parent().isValid())
        f_SetNodeIcons(item);
    forEachDescendant(item, [this](QStandardItem* child) { f_SetNodeIcons(child); });
}

void CGroupTreeView::changeAllDeviceCloseIcon(QStandardItem* item)
{
    // Top node excluded: every item below it gets the closed icon.
    if (item)
        forEachDescendant(item, [this](QStandardItem* child) { child->setIcon(m_iconClosed); });
}

void CGroupTreeView::f_SetTreeViewHighLight(QStandardItem* item)
{
    if (!item)
        return;
    // The palette's text and base brushes are written back onto the item and every descendant,
    // undoing any colours set on them.
    const QBrush text = palette().brush(QPalette::Text);
    const QBrush base = palette().brush(QPalette::Base);
    auto restore = [&](QStandardItem* target) {
        target->setForeground(text);
        target->setBackground(base);
    };
    restore(item);
    forEachDescendant(item, restore);
}

void CGroupTreeView::edit(const QModelIndex& index)
{
    QAbstractItemView::edit(index);
}

void CGroupTreeView::f_IconChange(QModelIndex index)
{
    int depth = 0;
    // All nested items under every top node are closed first, then the groups subtree is
    // recomputed, so items under the other top nodes always show the closed icon.
    m_openItem = GetStdItem(index, depth);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem* top = f_TopNode(row);
        if (top && top->hasChildren())
            changeAllDeviceCloseIcon(top);
    }
    f_SetAllGroupIcons(f_TopNode(ROW_GROUP));
}

void CGroupTreeView::f_SelectionChanged()
{
    // Without a selection only the open item is cleared; icons and the search labels keep their
    // last state.
    if (!selectionModel()->hasSelection()) {
        m_openItem = nullptr;
        return;
    }
    f_CheckStdItem();
    if (!m_openItem)
        return;
    f_IconChange(m_openItem->index());
    // True only for the search result node itself: a row nested under it gives -1 from f_TopRow,
    // so the labels are hidden.
    const bool searchResult = f_TopRow(m_openItem) == ROW_SEARCH_RESULT;
    if (searchResult && m_searchConditionLabel)
        m_searchConditionLabel->setText(m_openItem->data(ROLE_SEARCH_CONDITION).toString());
    if (m_searchTitleLabel)
        m_searchTitleLabel->setVisible(searchResult);
    if (m_searchConditionLabel)
        m_searchConditionLabel->setVisible(searchResult);
}

bool CGroupTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QModelIndex index = indexAt(static_cast<QHelpEvent*>(event)->pos());
        QAbstractItemDelegate* delegate = index.isValid() ? itemDelegate(index) : nullptr;
        // A name shown whole needs no tool tip.
        if (delegate && visualRect(index).width() >= delegate->sizeHint(viewOptions(), index).width())
            return false;
    }
    return QTreeView::viewportEvent(event);
}
