/*
 * Checks how the main window keeps its state in the settings file it reads at start and writes at
 * exit: where it is placed, how splitter sizes survive restarts, what closing asks while a
 * schedule or mail runs, and what happens when a file of the exit cannot be written. Each test
 * builds its window through the fixture with start(), which also waits until the window is exposed
 * and its first-show handling has run. The checks then read hub() fields, or read and write the
 * files on disk. restart() closes the window and builds a new one, so a value has to pass through
 * what the close wrote. cleanup() turns quitting on the last closed window back on, because a test
 * that stops midway can leave it off.
 */
#include <QtTest>

#include "CLumivox5Data.h"
#include "CLumivox5Reg.h"
#include "CProjectorData.h"
#include "CScheduleData.h"
#include "CScheduleManager.h"
#include "Lumivox5Main.h"
#include "MainWindowTestBase.h"
#include "ScriptedModalBoxes.h"
#include "WindowPlacement.h"
#include "ui_Lumivox5Main.h"

#include <QSplitter>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTextCodec>
#include <QToolBar>

class tst_Lumivox5MainWindowState : public MainWindowTestBase
{
    Q_OBJECT

private:
    // The file the hub writes at exit; tests edit it before start or delete it to see whether a
    // close wrote it again.
    QString settingsPath() const { return CLumivox5Reg::SettingsFilePath(); }

    // Every check below relies on both flags: the profile must be loaded and the first show
    // handled before geometry or splitter sizes mean anything.
    void start()
    {
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
        QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
        QVERIFY(m_Window->m_blnFirstShowDone);
    }
    // Closes the window, its saves asking nothing, and starts it again.
    void restart()
    {
        // The recorder captures any message box the close raises, so an empty record proves that
        // the exit saved without a question or a save warning.
        ScriptedMessageBoxes script;
        QVERIFY(m_Window->close());
        QVERIFY(script.shown.isEmpty());
        // The old window is destroyed before start() builds the next one.
        m_Window.reset();
        start();
    }
    // Both files of the exit gone, so that a write shows.
    void removeSavedFiles()
    {
        // Deleting both files first means a later exists() or read can only succeed if the close
        // under test wrote the file.
        QFile::remove(settingsPath());
        QFile::remove(m_Fixture->userListPath());
    }

private slots:
    void cleanup()
    {
        MainWindowTestBase::cleanup();
        // The exit-question and re-enable tests switch this off on purpose, and a test that fails
        // before its own close would otherwise leave it off for the next.
        QApplication::setQuitOnLastWindowClosed(true);
    }

    void placement_data()
    {
        // Each row gives the desktop, the available area, the stored rectangle and whether its
        // position and size count, together with the rectangle expected from
        // WindowPlacement::Place.
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("positionValid");
        QTest::addColumn<bool>("sizeValid");
        QTest::addColumn<QRect>("expected");
        const QRect d1280(0, 0, 1280, 800);
        const QRect d1920(0, 0, 1920, 1080);
        // Nothing stored: the default 800x600 is centred, (1280-800)/2 = 240 and (800-600)/2 =
        // 100.
        QTest::newRow("first start, centred") << d1280 << d1280 << QRect() << false << false
                                              << QRect(240, 100, 800, 600);
        // Centred in the available size only: (1180-800)/2 = 190 and (770-600)/2 = 85, with the
        // area's offset of (100, 30) not added.
        QTest::newRow("centred, offset of the available area not added")
            << d1280 << QRect(100, 30, 1180, 770) << QRect() << false << false << QRect(190, 85, 800, 600);
        QTest::newRow("stored inside") << d1920 << d1920 << QRect(50, 60, 700, 500) << true << true
                                       << QRect(50, 60, 700, 500);
        // A stored width wider than the desktop is cut to the desktop's 1920, and the height is
        // kept.
        QTest::newRow("width 3000 on 1920") << d1920 << d1920 << QRect(0, 0, 3000, 700) << true << true
                                            << QRect(0, 0, 1920, 700);
        // A window entirely off the left edge is moved to x = 0, while a window only partly off
        // the left keeps its place, as the next row shows.
        QTest::newRow("X = -5000") << d1920 << d1920 << QRect(-5000, 10, 800, 600) << true << true
                                   << QRect(0, 10, 800, 600);
        QTest::newRow("partly off the left stays") << d1920 << d1920 << QRect(-300, 10, 800, 600) << true << true
                                                   << QRect(-300, 10, 800, 600);
        // Off the right: x is pulled back until the window ends at the edge, 1920-800 = 1120;
        // below the bottom works the same way, 1080-600 = 480.
        QTest::newRow("off the right") << d1920 << d1920 << QRect(1500, 10, 800, 600) << true << true
                                       << QRect(1120, 10, 800, 600);
        QTest::newRow("above the top") << d1920 << d1920 << QRect(10, -40, 800, 600) << true << true
                                       << QRect(10, 0, 800, 600);
        QTest::newRow("below the bottom") << d1920 << d1920 << QRect(10, 1200, 800, 600) << true << true
                                          << QRect(10, 480, 800, 600);
        // A valid position with an invalid size keeps (30, 40) and takes the default 800x600.
        QTest::newRow("position without size") << d1920 << d1920 << QRect(30, 40, 100, 100) << true << false
                                               << QRect(30, 40, 800, 600);
        // A valid size with no position keeps 1000x700, yet the position is the one centred for
        // 800x600: (1920-800)/2 = 560 and (1080-600)/2 = 240.
        QTest::newRow("size without position") << d1920 << d1920 << QRect(30, 40, 1000, 700) << false << true
                                               << QRect(560, 240, 1000, 700);
    }

    void placement()
    {
        QFETCH(QRect, desktop);
        QFETCH(QRect, available);
        QFETCH(QRect, stored);
        QFETCH(bool, positionValid);
        QFETCH(bool, sizeValid);
        QFETCH(QRect, expected);
        // Place is called as a plain function, so these rows need neither a window nor a real
        // screen.
        QCOMPARE(WindowPlacement::Place(desktop, available, stored, positionValid, sizeValid), expected);
    }

    void firstShowStoresTheDefaultPlace()
    {
        start();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // With no settings file the frame takes the default size, and the hub already holds that
        // size and its centred place after the first show.
        QCOMPARE(m_Window->frameGeometry().size(), QSize(800, 600));
        QCOMPARE(hub()->m_MainWidth, 800);
        QCOMPARE(hub()->m_MainHeight, 600);
        // As in the placement rows, only the available size counts here, halved with integer
        // division.
        QCOMPARE(hub()->m_MainX, (available.width() - 800) / 2);
        QCOMPARE(hub()->m_MainY, (available.height() - 600) / 2);
    }

    // The splitters: set on the first start, kept from one run to the next;
    // stored sizes that do not fit a splitter are not used.
    void splitterSizes_data()
    {
        QTest::addColumn<QString>("stored"); // the right column's, as in the file; empty: none
        QTest::addColumn<bool>("used");
        QTest::newRow("first start") << QString() << false;
        // 300,170 is the text saveSettings writes for the right column; each other row puts its
        // own text in its place.
        QTest::newRow("stored") << "300,170" << true;
        QTest::newRow("one pane only") << "470" << false;
        QTest::newRow("not a number") << "300,x" << false;
        QTest::newRow("a negative size") << "300,-170" << false;
        QTest::newRow("beyond any screen") << "100001,170" << false;
        // Each number fits an int on its own, but 2000000000 + 2000000000 passes 2147483647, and
        // three values do not match the two panes in any case.
        QTest::newRow("a sum beyond an int") << "2000000000,0,2000000000" << false;
    }

    void splitterSizes()
    {
        QFETCH(QString, stored);
        QFETCH(bool, used);
        // An empty row starts with no settings file at all, as on a first start.
        if (!stored.isEmpty()) {
            m_Fixture->saveSettings([](CLumivox5Data* h) {
                h->m_MainWidth = 800;
                h->m_MainHeight = 600;
                // Index 2 is the entry that the right column's splitter, splitter_3, is read from
                // at start.
                h->m_SplitterSizes[2] = {300, 170};
            });
            // Only the stored text of that one splitter is swapped in the written XML, so every
            // other setting stays as saveSettings wrote it.
            QByteArray file = CTestFolders::readFile(settingsPath());
            QVERIFY(file.contains("<string>300,170</string>"));
            file.replace("<string>300,170</string>", "<string>" + stored.toUtf8() + "</string>");
            QVERIFY(CTestFolders::writeFile(settingsPath(), file));
        }
        start();
        const QList<int> right = m_Window->ui->splitter_3->sizes();
        if (used) {
            // Fitted to this window's room, in the stored proportion.
            const int room = right.at(0) + right.at(1);
            // The second pane keeps 170/470 of the room: with 940 pixels it gets 170*940/470 =
            // 340, and a difference of one allows for rounding inside the splitter.
            QVERIFY2(qAbs(right.at(1) - 170 * room / 470) <= 1, qPrintable(QString::number(right.at(1))));
        } else {
            // The projector list takes what the tab area's 280 leave.
            QCOMPARE(right.at(1), 280);
            QVERIFY2(right.at(0) > 100, qPrintable(QString::number(right.at(0))));
        }
        // The other two splitters keep their defaults whatever the right column's stored text was:
        // 240 for the main splitter's first pane and 145 for the left column's third.
        QCOMPARE(m_Window->ui->splitter_2->sizes().at(0), 240);
        QCOMPARE(m_Window->ui->splitter->sizes().at(2), 145);

        // The operator's sizes are there at the next start, the left
        // column's with its hidden middle pane too.
        m_Window->ui->splitter_2->setSizes({200, m_Window->ui->splitter_2->width() - 200});
        // The middle pane of the left column is set to 0, and its 0 must also come back after the
        // restart.
        m_Window->ui->splitter->setSizes({m_Window->ui->splitter->height() - 200, 0, 200});
        m_Window->ui->splitter_3->setSizes({250, m_Window->ui->splitter_3->height() - 250});
        const QList<int> left = m_Window->ui->splitter->sizes();
        const QList<int> main = m_Window->ui->splitter_2->sizes();
        const QList<int> list = m_Window->ui->splitter_3->sizes();
        // The restart carries the sizes through the settings file, since the new window is built
        // only after the old one has closed.
        restart();
        QCOMPARE(m_Window->ui->splitter_2->sizes(), main);
        QCOMPARE(m_Window->ui->splitter->sizes(), left);
        QCOMPARE(m_Window->ui->splitter_3->sizes(), list);
    }

    // The detail tab area hidden at exit: after a restart the list has all
    // the room again, and the tab area, shown again, has its room back.
    void aHiddenTabAreaShowsWithItsRoom()
    {
        start();
        // The action hides the detail tab area; its pane can reach 0 only after an event-loop
        // turn, hence the QTRY.
        m_Window->ui->actMenuViewDetail->trigger();
        QVERIFY(!m_Window->ui->scrollAreaTabMain->isVisible());
        QTRY_COMPARE(m_Window->ui->splitter_3->sizes().at(1), 0);
        const QList<int> hidden = m_Window->ui->splitter_3->sizes();
        restart();
        // Sizes with the hidden pane at 0 are stored and restored as they are, so the list keeps
        // all the room.
        QCOMPARE(m_Window->ui->splitter_3->sizes(), hidden);
        m_Window->ui->actMenuViewDetail->trigger();
        // Its first 280, less its share of the handle that shows with it.
        QTRY_VERIFY(m_Window->ui->splitter_3->sizes().at(1) > 0);
        const int tabs = m_Window->ui->splitter_3->sizes().at(1);
        // With a handle 5 pixels wide, any tab-area size from 275 to 285 passes.
        QVERIFY2(qAbs(tabs - 280) <= m_Window->ui->splitter_3->handleWidth(), qPrintable(QString::number(tabs)));
    }

    void aStoredPlaceIsUsed()
    {
        m_Fixture->saveSettings([](CLumivox5Data* settings) {
            settings->m_MainX = 20;
            settings->m_MainY = 30;
            settings->m_MainWidth = 500;
            settings->m_MainHeight = 400;
        });
        start();
        // The stored values are compared with the frame geometry, so they describe the frame,
        // decorations included.
        QCOMPARE(m_Window->frameGeometry(), QRect(20, 30, 500, 400));
    }

    void movingAndResizingAreStored()
    {
        start();
        m_Window->move(40, 50);
        m_Window->resize(510, 420);
        // The hub follows moves and resizes while the window runs, not only at exit; QTRY waits
        // until it has caught up.
        QTRY_COMPARE(hub()->m_MainX, m_Window->frameGeometry().x());
        QCOMPARE(hub()->m_MainY, m_Window->frameGeometry().y());
        QCOMPARE(hub()->m_MainWidth, m_Window->frameGeometry().width());
        QCOMPARE(hub()->m_MainHeight, m_Window->frameGeometry().height());
        // The last width stays at the first show's 800 after this resize to 510.
        QCOMPARE(hub()->m_LastWidth, 800);
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("question");
        // An empty question means that closing asks nothing; the other rows give the exact text
        // for a running mail function, a running schedule, or both.
        QTest::newRow("neither") << false << false << QString();
        QTest::newRow("mail") << false << true
                              << QString("Stop a mail function and exit the application.\nAre you sure?");
        QTest::newRow("schedule") << true << false
                                  << QString("Stop a schedule and exit the application.\nThe schedule will be "
                                             "executed automatically the next time the application is "
                                             "launched.\nAre you sure?");
        QTest::newRow("both") << true << true
                              << QString("Stop a mail function and a schedule, then exit the application.\nThe "
                                         "schedule will be executed automatically the next time the application "
                                         "is launched.\nAre you sure?");
    }

    void exitQuestion()
    {
        QFETCH(bool, schedule);
        QFETCH(bool, mail);
        QFETCH(QString, question);
        start();
        // The hub's flags are set directly to stand for a running schedule or mail function.
        hub()->m_ScheduleRunning = schedule;
        hub()->m_pMailSettings->m_Enabled = mail;
        // Deleted after start, so only the close under test can bring the files back.
        removeSavedFiles();

        ScriptedMessageBoxes script;
        // The first box is answered Cancel; a second close gets Ok, which is added only when a
        // question is expected.
        script.answers << QMessageBox::Cancel;
        if (!question.isEmpty()) {
            // Cancel: the window stays, nothing is saved, quitting stays off.
            QVERIFY(!m_Window->close());
            QCOMPARE(script.shown.size(), 1);
            const CMessageBoxes::Box box = script.shown.first();
            QCOMPARE(box.icon, QMessageBox::Question);
            QCOMPARE(box.title, QString("Lumivox 5"));
            QCOMPARE(box.text, question);
            QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(box.defaultButton, QMessageBox::Cancel);
            QVERIFY(box.modalFlag);
            // The hub's modal-dialog pointer is clear again once the box has returned.
            QVERIFY(!hub()->m_ModalDialog);
            QVERIFY(m_Window->isVisible());
            QVERIFY(!QApplication::quitOnLastWindowClosed());
            // A cancelled exit writes neither the settings nor the user list.
            QVERIFY(!QFile::exists(settingsPath()));
            QVERIFY(!QFile::exists(m_Fixture->userListPath()));
            script.answers << QMessageBox::Ok;
        }
        QVERIFY(m_Window->close());
        // Two boxes when a question is expected, the cancelled one and the one answered Ok; none
        // otherwise.
        QCOMPARE(script.shown.size(), question.isEmpty() ? 0 : 2);
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(QFile::exists(settingsPath()));
        // The user list is written as UTF-16 text and begins with a little-endian byte order mark.
        QVERIFY(CTestFolders::readFile(m_Fixture->userListPath()).startsWith("\xFF\xFE"));
    }

    // Maximised or full screen, however often the screen resizes the
    // window: the size before is saved, at (0, 0).
    void maximiseThenQuitSavesTheEarlierSize_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("laterResizes");
        // The number of later resizes per row shows that the stored size survives resize events
        // that arrive while the window is maximised or full screen.
        QTest::newRow("maximised") << false << 0;
        QTest::newRow("maximised, resized again") << false << 2;
        QTest::newRow("full screen, resized again") << true << 1;
    }

    void maximiseThenQuitSavesTheEarlierSize()
    {
        QFETCH(bool, fullScreen);
        QFETCH(int, laterResizes);
        start();
        m_Window->move(40, 50);
        m_Window->resize(500, 400);
        // The resize has to reach the hub before maximising, or the stored size would still be the
        // default.
        QTRY_COMPARE(hub()->m_MainWidth, m_Window->frameGeometry().width());
        // The frame size before maximising is the size the exit must store.
        const QSize before = m_Window->frameGeometry().size();
        if (fullScreen)
            m_Window->showFullScreen();
        else
            m_Window->showMaximized();
        if (!QTest::qWaitFor([&] { return m_Window->frameGeometry().size() != before; }, 3000))
            QSKIP("this display maximises nothing (no window manager)");
        // As when the screen or its panels change under the maximised window.
        for (int n = 1; n <= laterResizes; ++n) {
            // A resize event whose old and new sizes are equal imitates the screen laying out the
            // window again; the stored normal size must not follow it.
            QResizeEvent resize(m_Window->size(), m_Window->size());
            QCoreApplication::sendEvent(m_Window.get(), &resize);
            // Each extra resize must leave the window still maximised or full screen.
            QVERIFY(m_Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        }
        ScriptedMessageBoxes script;
        QVERIFY(m_Window->close());
        QVERIFY(script.shown.isEmpty());

        // A fresh hub reads the file that the close wrote, so these checks test the values on
        // disk, not the window's memory.
        std::unique_ptr<CLumivox5Data> saved = CTestFolders::makeHub();
        // A maximised or full-screen exit stores the earlier frame size at the origin, not at the
        // (40, 50) it had before.
        QCOMPARE(saved->m_MainX, 0);
        QCOMPARE(saved->m_MainY, 0);
        QCOMPARE(saved->m_MainWidth, before.width());
        QCOMPARE(saved->m_MainHeight, before.height());
    }

    // A file of the exit cannot be written (a folder has its name) after a
    // projector and a schedule were added: the operator chooses, and no
    // answer loses either silently.
    void aFailedSaveAtExitAsks_data()
    {
        QTest::addColumn<QString>("blocked"); // "user list" or "schedule"
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("mendBeforeRetry");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // The four answer sequences are each run once with the user list blocked and once with the
        // schedule blocked, giving eight rows.
        for (const QString& blocked : {QStringLiteral("user list"), QStringLiteral("schedule")}) {
            const QByteArray name = blocked.toUtf8();
            QTest::newRow(name + ": cancel keeps the program running")
                << blocked << QList<int>{QMessageBox::Cancel} << false << false << false;
            QTest::newRow(name + ": exit anyway") << blocked << QList<int>{QMessageBox::Ignore} << false << true << false;
            QTest::newRow(name + ": retry once mended")
                << blocked << QList<int>{QMessageBox::Retry} << true << true << true;
            QTest::newRow(name + ": retry, failing again, cancel")
                << blocked << QList<int>{QMessageBox::Retry, QMessageBox::Cancel} << false << false << false;
        }
    }

    void aFailedSaveAtExitAsks()
    {
        QFETCH(QString, blocked);
        QFETCH(QList<int>, answers);
        QFETCH(bool, mendBeforeRetry);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        start();
        removeSavedFiles();
        const QString schedulePath = hub()->GetDefaultScheduleFilePath();
        // path is the file made unwritable in this row, and other is the file that must still be
        // written.
        const QString path = blocked == QLatin1String("schedule") ? schedulePath : m_Fixture->userListPath();
        const QString other = path == schedulePath ? m_Fixture->userListPath() : schedulePath;
        // A directory created at the file's path makes every write of that file fail until the
        // directory is removed.
        QVERIFY(QDir().mkpath(path));
        // A projector and a schedule, both carrying the name Echo, give each file content that
        // holdsTheEdit can find.
        QVERIFY(hub()->AddProjector(QStringLiteral("Echo"), 0, CProjectorData::TYPE_LAN::IP,
                                    QStringLiteral("192.168.0.15"), QStringLiteral("7142"), true, QString()));
        auto* schedule = new CScheduleData(QDateTime(QDate(2030, 1, 9), QTime(12, 0)));
        schedule->TargetName = QStringLiteral("192.168.0.15");
        schedule->Comment = QStringLiteral("Echo");
        QVERIFY(hub()->m_pScheduleManager->f_AddSchedule(schedule, true));
        // Both files hold the edits, as UTF-16 text.
        const auto holdsTheEdit = [](const QString& file) {
            // The file is decoded as UTF-16 before the name is searched for, since both files are
            // written in that encoding.
            return QTextCodec::codecForName("UTF-16")->toUnicode(CTestFolders::readFile(file)).contains(
                QLatin1String("Echo"));
        };
        ScriptedMessageBoxes script;
        // Each box takes the next answer from the row; a Retry in a mending row first removes the
        // blocking directory, so the retried write succeeds.
        CMessageBoxes::SetScript([&](const CMessageBoxes::Box& box) {
            script.shown << box;
            // The box was appended just above, so size()-1 is its own index; the row must list an
            // answer for every box the close shows.
            const auto answer = QMessageBox::StandardButton(answers.at(script.shown.size() - 1));
            if (answer == QMessageBox::Retry && mendBeforeRetry)
                QDir(path).removeRecursively();
            return answer;
        });
        // close() returns true only when the exit goes on: after Ignore, or after a Retry that
        // succeeded.
        QCOMPARE(m_Window->close(), closed);
        QCOMPARE(script.shown.size(), answers.size());
        for (const CMessageBoxes::Box& box : qAsConst(script.shown)) {
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel);
            QCOMPARE(box.defaultButton, QMessageBox::Retry);
            QCOMPARE(box.buttonTexts.value(QMessageBox::Ignore), QStringLiteral("Exit anyway"));
            // Each warning names the file that failed, in native separators, and never the file
            // that was written.
            QVERIFY2(box.text.contains(QDir::toNativeSeparators(path)), qPrintable(box.text));
            QVERIFY2(!box.text.contains(QDir::toNativeSeparators(other)), qPrintable(box.text));
        }
        QCOMPARE(m_Window->isVisible(), !closed);
        // Quitting on the last closed window is turned back on only when the window really closes.
        QCOMPARE(QApplication::quitOnLastWindowClosed(), closed);
        // The settings and the other file were written in every case; the
        // blocked one only once it could be.
        QVERIFY(QFileInfo(settingsPath()).isFile());
        QVERIFY(holdsTheEdit(other));
        QCOMPARE(QFileInfo(path).isFile(), saved);
        if (saved)
            QVERIFY(holdsTheEdit(path));
        if (!closed) {
            // Still running with the edits: the next close saves them.
            QVERIFY(m_Window->m_tmrUpdateDelay);
            QCOMPARE(hub()->m_pScheduleManager->f_GetScheduleMap().size(), 1);
            // Once the directory is gone and the script is reset to the default, a plain close
            // saves the blocked file with no box at all.
            QVERIFY(QDir(path).removeRecursively());
            CMessageBoxes::SetScript(CMessageBoxes::Script());
            ScriptedMessageBoxes quiet;
            QVERIFY(m_Window->close());
            QVERIFY(quiet.shown.isEmpty());
            QVERIFY(holdsTheEdit(path));
        }
    }

    void contextMenuFilter_data()
    {
        QTest::addColumn<bool>("toolBar");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("consumed");
        // Context menus opened with the mouse on the menu bar or the toolbar are swallowed; those
        // opened from the keyboard are passed on.
        QTest::newRow("menu bar, mouse") << false << int(QContextMenuEvent::Mouse) << true;
        QTest::newRow("toolbar, mouse") << true << int(QContextMenuEvent::Mouse) << true;
        QTest::newRow("menu bar, keyboard") << false << int(QContextMenuEvent::Keyboard) << false;
        QTest::newRow("toolbar, keyboard") << true << int(QContextMenuEvent::Keyboard) << false;
    }

    void contextMenuFilter()
    {
        QFETCH(bool, toolBar);
        QFETCH(int, reason);
        QFETCH(bool, consumed);
        start();
        QWidget* target = toolBar ? static_cast<QWidget*>(m_Window->ui->mainToolBar)
                                  : static_cast<QWidget*>(m_Window->ui->menuBar);
        QContextMenuEvent event(QContextMenuEvent::Reason(reason), QPoint(5, 5));
        // The window itself is the event filter, so calling eventFilter directly tests its return
        // value without installing anything.
        QObject* filter = m_Window.get();
        QCOMPARE(filter->eventFilter(target, &event), consumed);
        // Any other event on the same widgets is passed on.
        QMoveEvent other(QPoint(1, 1), QPoint(0, 0));
        QVERIFY(!filter->eventFilter(target, &other));
    }

    void enableWindowProc_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("expected");
        // Only a window that is minimised alone is returned to no state; maximised, minimised and
        // maximised together, and normal stay as they were.
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << int(Qt::WindowMaximized);
        QTest::newRow("both") << int(Qt::WindowMinimized | Qt::WindowMaximized)
                              << int(Qt::WindowMinimized | Qt::WindowMaximized);
        QTest::newRow("normal") << int(Qt::WindowNoState) << int(Qt::WindowNoState);
    }

    void enableWindowProc()
    {
        QFETCH(int, state);
        QFETCH(int, expected);
        start();
        m_Window->setWindowState(Qt::WindowStates(state));
        // Quitting is switched off first, so that the slot turning it back on can be observed.
        QApplication::setQuitOnLastWindowClosed(false);
        // The slot is queued, so it runs from the event loop; the QTRY below waits for it.
        QMetaObject::invokeMethod(m_Window.get(), "f_EnableWindowProc", Qt::QueuedConnection);
        QTRY_VERIFY(QApplication::quitOnLastWindowClosed());
        QCOMPARE(int(m_Window->windowState()), expected);
        QVERIFY(m_Window->isVisible());
    }
};

QTEST_MAIN(tst_Lumivox5MainWindowState)
#include "tst_Lumivox5MainWindowState.moc"
