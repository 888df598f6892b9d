/*
 * Shared helpers for the GUI tests: a startup hook keeps the offscreen screens reachable, the
 * English catalogue is installed once per process, a polling timer hands the next popup or modal
 * dialog to a callback, and group paths are walked down the group tree's model.
 */
#include "GuiTestSupport.h"

#include "CGroupTreeView.h"
#include "CLanguageCodeTable.h"
#include "QTranslatorEx.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Qt's offscreen platform never frees its screen. Keeping pointers to the
// screens leaves them reachable at exit, so that the leak checker of the
// sanitizer build reports only what the tests themselves lose.
void KeepScreensReachable()
{
    static const QList<QScreen*>* screens = new QList<QScreen*>(QGuiApplication::screens());
    Q_UNUSED(screens);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(KeepScreensReachable)

namespace GuiTestSupport {

void InstallEnglishCatalogue()
{
    // Created on the first call and never deleted, so its translator stays installed and alive for
    // the whole run; later calls return at once.
    static CLanguageCodeTable* table = nullptr;
    if (table)
        return;
    table = new CLanguageCodeTable(CLanguageCodeTable::LANG_ENGLISH);
    table->SetCulture(qApp);
    if (table->m_pTranslator)
        QCoreApplication::installTranslator(table->m_pTranslator);
}

void OnNextPopup(std::function<void(QWidget*)> action, int timeoutMs)
{
    QTimer* poll = new QTimer(qApp);
    poll->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    // Checks every 10 ms and only fires from a running event loop, so it must be set up before the
    // code under test calls exec(). When the deadline passes with nothing shown, the timer ends
    // without calling the action.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, action] {
        QWidget* shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        if (!shown && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (shown)
            action(shown);
    });
    poll->start();
}

void SendFocus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

QModelIndex GroupTreeNode(const QAbstractItemModel* model, const QString& path)
{
    QModelIndex index = model->index(CGroupTreeView::ROW_GROUP, 0);
    for (const QString& name : path.split(QLatin1Char('\\'))) {
        QModelIndex next;
        // The first child whose display text equals the name wins; for "A\\B" that is child A of
        // the Group node, then child B of A.
        for (int row = 0; row < model->rowCount(index) && !next.isValid(); ++row) {
            if (model->index(row, 0, index).data().toString() == name)
                next = model->index(row, 0, index);
        }
        index = next;
    }
    return index;
}

} // namespace GuiTestSupport
