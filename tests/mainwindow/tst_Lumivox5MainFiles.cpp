/*
 * Qt Test cases that drive the main window's File menu: CSV export, projector and schedule list
 * import and export, the log folders and the projector web page. Each test writes a user list (and
 * sometimes settings) through the fixture, calls start() to build the window, then triggers a menu
 * action or its slot. Scripted message boxes and file dialogs record what was asked and shown and
 * give queued answers. The checks cover the boxes shown, the bytes written, the remembered folders
 * and that the hub's modal flag is clear afterwards. Desktop URL opening goes to a recorder, and
 * the clock is fixed for each test.
 */
#include <QtTest>

#include "CBackgroundWriter.h"
#include "CGroupTreeView.h"
#include "CListViewColumnStatus.h"
#include "CProjectorData.h"
#include "CLumivox5Data.h"
#include "CLumivox5Reg.h"
#include "COptionSettings.h"
#include "CProjectorTreeView.h"
#include "CSystemClock.h"
#include "CTestFolders.h"
#include "DeviceSettingWindow.h"
#include "FileTestSupport.h"
#include "GuiTestSupport.h"
#include "Lumivox5Main.h"
#include "MainWindowTestBase.h"
#include "QTreeViewEx.h"
#include "RegularFile.h"
#include "RequestRecorder.h"
#include "ScriptedModalBoxes.h"
#include "ui_Lumivox5Main.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTextCodec>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Header lines shared by every user list built here; written alone it is a valid list with no
// projectors, the `empty` list of the CSV rows.
const char FILES_USER_LIST_HEAD[] = "[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n";

// Two projectors in "Hall A\Floor 2" (names given), one more outside it.
QByteArray hallUserList(const QString& first = QStringLiteral("Setting1"),
                        const QString& second = QStringLiteral("Setting2"))
{
    // As the program writes it: UTF-16 after its byte-order mark.
    return QTextCodec::codecForName("UTF-16")->fromUnicode(QLatin1String(FILES_USER_LIST_HEAD)
           + QStringLiteral("[Setting 001]\nSettingName=%1\nDeviceType=LAN\nLanType=IP\n"
                            "IPAddress=192.168.0.10\nLanPort=7142\nEnabled=True\nGroupList=2\n"
                            "[Setting 002]\nSettingName=%2\nDeviceType=LAN\nLanType=IP\n"
                            "IPAddress=192.168.0.9\nLanPort=7142\nEnabled=True\nGroupList=2\n"
                            "[Setting 003]\nSettingName=Lobby\nDeviceType=LAN\nLanType=IP\n"
                            "IPAddress=192.168.0.30\nLanPort=7142\nEnabled=True\nGroupList=\n"
                            "[Group]\n001=\"Hall A\"\n002=\"Hall A\\Floor 2\"\n")
                 .arg(first, second));
}

// A one-projector list in plain 8-bit text with no byte-order mark; the rows that import it expect
// "Imported" to be the only name left.
const char IMPORT_USER_LIST[] = "[Header Info]\nMagicCode=258-0017-686-1-5F\nRevCode=Rev.1.0\n"
                                "[Setting 001]\nSettingName=Imported\nDeviceType=LAN\nLanType=IP\n"
                                "IPAddress=192.168.0.21\nLanPort=7142\nEnabled=True\nGroupList=\n";

// The bytes of a CSV file holding `text`.
QByteArray csvBytes(const QString& text)
{
    // Byte-order mark FF FE, then each UTF-16 unit low byte first; for example 'A' (0x0041)
    // becomes 41 00. A character outside the basic plane arrives as two QChar surrogates, each
    // written this way.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// "kind:text" of each box shown.
QStringList boxesShown(const ScriptedMessageBoxes& boxes)
{
    QStringList shown;
    for (const CMessageBoxes::Box& box : boxes.shown) {
        // Any icon other than the three named ones, NoIcon included, is reported as "question".
        const char* kind = box.icon == QMessageBox::Information ? "information"
                           : box.icon == QMessageBox::Warning   ? "warning"
                           : box.icon == QMessageBox::Critical  ? "critical"
                                                                : "question";
        // For example, a Critical box with text "X" gives "critical:X", the form the data rows
        // list.
        shown << QStringLiteral("%1:%2").arg(QLatin1String(kind), box.text);
    }
    return shown;
}

// The type and device number of what is at `path`, links not followed;
// empty when nothing is there.
QString nodeAt(const QString& path)
{
    struct stat st;
    // lstat does not follow a symbolic link, so a link reports itself rather than its target; any
    // failure, a missing entry included, gives the empty string.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    // File type bits in octal, then the device's major and minor numbers. A regular file typically
    // gives "100000 0,0". Comparing the string before and after an operation catches a node
    // replaced by a plain file or by another device.
    return QStringLiteral("%1 %2,%3").arg(st.st_mode & S_IFMT, 0, 8).arg(major(st.st_rdev)).arg(minor(st.st_rdev));
}

// Title line of the default layout: the two leading empty fields belong to the icon columns, and
// like every line in the expected texts it ends with a comma.
const QString CSV_TITLES_DEFAULT = QStringLiteral(
    ",,Setting Name,Setting,Status,Eco Mode,Lamp Used Hours,Filter Used Hours,Input Terminal,MAC Address,Serial No.,\n");

} // namespace

// Records the addresses the desktop would open.
class FilesUrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Filled by open() and cleared in init(), so each test sees only its own URLs.
    QStringList opened;
public slots:
    // Called by QDesktopServices through the slot name "open" given in initTestCase(), so no
    // browser or file manager is started.
    void open(const QUrl& url) { opened << url.toString(); }
};

// The File menu's user list, CSV and log entries, and the projector web page.
class tst_Lumivox5MainFiles : public MainWindowTestBase
{
    Q_OBJECT

private:
    // Kept for the whole test object, because the URL handlers point at it until cleanupTestCase()
    // removes them.
    FilesUrlRecorder m_Urls;

    Ui_Lumivox5Main* ui() const { return m_Window->ui; }
    CProjectorTreeView* list() const { return m_Window->ui->treeViewPJList; }
    // Maps a column key to the view's model column, falling back to column 0 for an unknown key.
    // Key 5 is the Setting column and key 3 is Setting Name, as the expected CSV titles show.
    int modelColumn(int key) const { return list()->m_columnIndexByKey.value(key, 0); }
    void start()
    {
        // Each test writes its user list and settings through the fixture before calling this, so
        // the window loads them; the check fails the test if the profile did not load.
        m_Window = m_Fixture->makeWindow();
        QVERIFY(m_Window->m_blnProfileLoaded);
    }
    QModelIndex floor2() const
    {
        QAbstractItemModel* model = ui()->treeViewGroup->model();
        // The group root row, then its first child "Hall A"; the returned index is that node's
        // first child, "Floor 2", following the order of the list's [Group] section.
        const QModelIndex hall = model->index(0, 0, model->index(CGroupTreeView::ROW_GROUP, 0));
        return model->index(0, 0, hall);
    }
    void selectGroupNode(const QModelIndex& index)
    {
        // Both the current index and the selection are set, so the window sees "Floor 2" whichever
        // of the two it follows.
        ui()->treeViewGroup->setCurrentIndex(index);
        ui()->treeViewGroup->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
    // Shows only these columns, left to right.
    void showOnly(const QList<int>& keys)
    {
        // The two icon columns keep the first places, as the column chooser leaves them.
        const QList<int> order = QList<int>{0, 1} + keys;
        // Columns not named get places after the named ones, in the status list's order. For keys
        // {5, 3}, order is {0, 1, 5, 3}, so key 5 gets place 2, key 3 gets place 3, and the rest
        // get 4, 5 and so on.
        int next = order.size();
        for (CListViewColumnStatus* status : *hub()->m_pPjListColumnStatus) {
            // The icon columns 0 and 1 are not in keys, so they are hidden too; this is why the
            // expected CSV for a custom layout has no leading empty fields.
            status->m_Visible = keys.contains(status->m_ID);
            status->m_DisplayIndex = order.contains(status->m_ID) ? order.indexOf(status->m_ID) : next++;
        }
        // Applies the changed visibility and order to the list view before the export or web
        // action reads it.
        m_Window->f_UpdatePjListColumn(false);
    }
    // Exports the CSV into `path` as the operator would choose it.
    void exportCsv(const QString& path, ScriptedMessageBoxes& boxes)
    {
        Q_UNUSED(boxes);
        // Lives only for this call, so the queued answer is used by this export alone.
        ScriptedFileDialogs files;
        // The empty second field means no filter is reported as chosen.
        files.answers << CFileDialogs::Answer{path, QString()};
        m_Window->f_Export();
    }

private slots:
    void initTestCase()
    {
        MainWindowTestBase::initTestCase();
        // Sends http and file URLs to m_Urls.open, so the web page and log folder actions can be
        // checked without launching anything.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_Urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Urls, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    void init()
    {
        MainWindowTestBase::init();
        m_Urls.opened.clear();
        // Fixed time, so the first CSV line carries a known date and 08:34:24.
        CSystemClock::SetNowFunction([] { return QDateTime(QDate(2026, 12, 9), QTime(8, 34, 24)); });
    }
    void cleanup()
    {
        // A failing check returns early, so savesWaitForTheBackgroundWrite may still have jobs
        // held; releasing them here keeps the next test from waiting.
        CBackgroundWriter::HoldJobs(false);
        // Replaces the fixed time set in init() with an empty function object.
        CSystemClock::SetNowFunction(CSystemClock::NowFunction());
        MainWindowTestBase::cleanup();
    }

    void csvContent_data();
    void csvContent();
    void csvFailuresAndCancel_data();
    void csvFailuresAndCancel();
    void importFromTheMenu_data();
    void importFromTheMenu();
    void exportUserList_data();
    void exportUserList();
    void exportsLeaveDevicesAndPipesAsTheyAre_data();
    void exportsLeaveDevicesAndPipesAsTheyAre();
    void importsPassOverNodes_data();
    void importsPassOverNodes();
    void ownFilesThatAreNodes_data();
    void ownFilesThatAreNodes();
    void settingsFileAndItsOldLockAsNodes_data();
    void settingsFileAndItsOldLockAsNodes();
    void savesWaitForTheBackgroundWrite_data();
    void savesWaitForTheBackgroundWrite();
    void logFolders_data();
    void logFolders();
    void webPage_data();
    void webPage();
};

// Data rows for csvContent: each row gives the list loaded, the group selected, the columns shown,
// the sort order and the exact text the exported file must hold.
void tst_Lumivox5MainFiles::csvContent_data()
{
    QTest::addColumn<QByteArray>("userList");
    QTest::addColumn<QString>("group"); // "all", "floor 2" or "none"
    QTest::addColumn<QList<int>>("columns"); // empty: the default layout
    QTest::addColumn<int>("order");         // sort by Setting: 0 ascending, 1 descending
    QTest::addColumn<QString>("expected");

    // Only the header, so the list has no projectors and the export holds just the first line and
    // the titles.
    const QByteArray empty(FILES_USER_LIST_HEAD);
    // Setting first, then Setting Name, with the icon columns hidden by showOnly.
    const QList<int> settingFirst{5, 3};
    QTest::newRow("default layout, empty list, All Projectors")
        << empty << "all" << QList<int>() << 0
        << QStringLiteral("2026/12/09,08:34:24,All Projectors,\n") + CSV_TITLES_DEFAULT;
    // Ascending by Setting puts the address ending in .9 before the one ending in .10, which plain
    // character order would reverse.
    QTest::newRow("Floor 2, Setting then Setting Name, ascending")
        << hallUserList() << "floor 2" << settingFirst << 0
        << "2026/12/09,08:34:24,Group\\Hall A\\Floor 2,\nSetting,Setting Name,\n"
           "192.168.0.9,Setting2,\n192.168.0.10,Setting1,\n";
    QTest::newRow("Floor 2, descending") << hallUserList() << "floor 2" << settingFirst << 1
                                         << "2026/12/09,08:34:24,Group\\Hall A\\Floor 2,\nSetting,Setting Name,\n"
                                            "192.168.0.10,Setting1,\n192.168.0.9,Setting2,\n";
    // A name containing quotes and a comma is enclosed in quotes with each inner quote doubled, so
    // Hall "A", left becomes "Hall ""A"", left"; the CJK name is written unchanged.
    QTest::newRow("separator and quotes quoted, CJK as it is")
        << hallUserList(QStringLiteral("Hall \"A\", left"), QStringLiteral("東ホール")) << "floor 2" << settingFirst
        << 0
        << QStringLiteral("2026/12/09,08:34:24,Group\\Hall A\\Floor 2,\nSetting,Setting Name,\n"
                          "192.168.0.9,東ホール,\n192.168.0.10,\"Hall \"\"A\"\", left\",\n");
    // With nothing selected in the group tree the third field of the first line is empty.
    QTest::newRow("no group selected")
        << empty << "none" << QList<int>() << 0 << QStringLiteral("2026/12/09,08:34:24,,\n") + CSV_TITLES_DEFAULT;
}

// The file holds what the list shows, byte for byte.
void tst_Lumivox5MainFiles::csvContent()
{
    QFETCH(QByteArray, userList);
    QFETCH(QString, group);
    QFETCH(QList<int>, columns);
    QFETCH(int, order);
    QFETCH(QString, expected);
    QVERIFY(m_Fixture->writeUserList(userList));
    start();
    // The "all" row leaves the selection the window starts with; the expected first line names it
    // All Projectors.
    if (group == QLatin1String("floor 2"))
        selectGroupNode(floor2());
    else if (group == QLatin1String("none"))
        ui()->treeViewGroup->selectionModel()->clearSelection();
    if (!columns.isEmpty())
        showOnly(columns);
    // Every row sorts by the Setting column, whether it is shown at its default place or moved by
    // showOnly.
    list()->sortByColumn(modelColumn(5), order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);

    ScriptedMessageBoxes boxes;
    const QString path = m_Fixture->path(QStringLiteral("out/list.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    exportCsv(path, boxes);
    // Exactly one box, the completion notice; a failure or a question would break the comparison.
    QCOMPARE(boxesShown(boxes), QStringList{"information:CSV File Export has been completed."});
    // The box was shown while the modal flag was up, and the flag is cleared again once the export
    // returns.
    QVERIFY(boxes.shown.first().modalFlag);
    QVERIFY(!hub()->m_ModalDialog);
    const QByteArray bytes = CTestFolders::readFile(path);
    // Decodes the UTF-16 after the two-byte mark, so a mismatch is reported as readable text; the
    // next comparison then checks every byte, the mark included.
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2),
             expected);
    QCOMPARE(bytes, csvBytes(expected));
    if (expected.contains(QStringLiteral("東ホール")))
        QVERIFY(bytes.contains(QByteArray::fromHex("7167DB30FC30EB30")));
    // The remembered CSV folder becomes the folder of the file just written.
    QCOMPARE(hub()->m_PathExportCSV, QFileInfo(path).absolutePath());
}

void tst_Lumivox5MainFiles::csvFailuresAndCancel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("boxes");
    // The text every failing row expects, shown as a critical box.
    const QStringList failed{"critical:CSV File Export has been failed."};
    // No file answer is queued for this row, and the test treats that as the operator cancelling:
    // no box appears and the old file stays.
    QTest::newRow("cancel") << "cancel" << QStringList();
    QTest::newRow("the folder is a file") << "folder is a file" << failed;
    QTest::newRow("the write fails mid-way") << "file size limit" << failed;
    QTest::newRow("a widened column keeps its width") << "widened"
                                                      << QStringList{"information:CSV File Export has been completed."};
}

// A failed export shows the failure and keeps the old file; the modal flag
// is clear after every path.
void tst_Lumivox5MainFiles::csvFailuresAndCancel()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, boxes);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    start();
    const QString folderBefore = hub()->m_PathExportCSV;
    const QString path = m_Fixture->path(QStringLiteral("old.csv"));
    const QByteArray old("old contents");
    QVERIFY(CTestFolders::writeFile(path, old));

    ScriptedMessageBoxes shown;
    ScriptedFileDialogs files;
    if (kind == QLatin1String("folder is a file")) {
        // The chosen folder is the regular file old.csv, so new.csv cannot be created beneath it.
        files.answers << CFileDialogs::Answer{path + QStringLiteral("/new.csv"), QString()};
        m_Window->f_Export();
    } else if (kind == QLatin1String("file size limit")) {
        files.answers << CFileDialogs::Answer{path, QString()};
        // Lowers the soft file-size limit to 64 bytes, so the write fails partway through. SIGXFSZ
        // is ignored, so the process is not killed and the write returns an error instead. The
        // limit and then the handler are restored right after the export.
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit low = before;
        // 64 bytes is below the first line and the titles alone, which take two bytes per
        // character.
        low.rlim_cur = 64;
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
        m_Window->f_Export();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    } else if (kind == QLatin1String("widened")) {
        // Widens the Setting Name column to 177 pixels before the export. The checks then show
        // that the column status and the header both keep that width, so the export does not reset
        // column widths.
        const int column = modelColumn(3);
        list()->header()->resizeSection(column, 177);
        files.answers << CFileDialogs::Answer{path, QString()};
        m_Window->f_Export();
        QCOMPARE(hub()->m_pPjListColumnStatus->value(3)->m_Width, 177);
        QCOMPARE(list()->header()->sectionSize(column), 177);
    } else {
        m_Window->f_Export();
    }
    QCOMPARE(files.asked.size(), 1);
    // The dialog opens in the remembered folder with NewFile.csv as the proposed name.
    QCOMPARE(files.asked.first().directory, folderBefore + QStringLiteral("/NewFile.csv"));
    QVERIFY(files.asked.first().modalFlag);
    QCOMPARE(boxesShown(shown), boxes);
    for (const CMessageBoxes::Box& box : qAsConst(shown.shown))
        QVERIFY(box.modalFlag);
    QVERIFY(!hub()->m_ModalDialog);
    if (kind == QLatin1String("widened"))
        QVERIFY(CTestFolders::readFile(path).startsWith(QByteArray("\xFF\xFE", 2)));
    else
        QCOMPARE(CTestFolders::readFile(path), old);
    // The remembered folder stays as it was only on cancel; a chosen path changes it, even when
    // the write then fails.
    QCOMPARE(hub()->m_PathExportCSV == folderBefore, kind == QLatin1String("cancel"));
}

void tst_Lumivox5MainFiles::importFromTheMenu_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("names"); // listed after the import
    // Question asked before the file dialog; the "no" row answers Cancel to it.
    const QString question = QStringLiteral("question:The existing connection target list will be overwritten by "
                                            "imported data.\nDo you want to proceed?");
    // A failed import leaves the old names, plus "Added", because the list is rebuilt whatever the
    // outcome.
    const QStringList kept{"Added", "Lobby", "Setting1", "Setting2"};
    // For the "no" and "cancel" rows, "Added" is removed before the comparison, so these rows do
    // not depend on whether the list was rebuilt.
    QTest::newRow("Cancel on the question") << "no" << QStringList{question} << QStringList{"Lobby", "Setting1", "Setting2"};
    QTest::newRow("Cancel in the file dialog") << "cancel" << QStringList{question}
                                               << QStringList{"Lobby", "Setting1", "Setting2"};
    QTest::newRow("imported") << "import" << QStringList{question, "information:Projector List Import has been completed."}
                              << QStringList{"Imported"};
    // f_ImportUserList is called directly, as at start, so no question, file dialog or box
    // appears.
    QTest::newRow("a given file, as at start") << "given" << QStringList() << QStringList{"Imported"};
    QTest::newRow("missing file") << "missing"
                                  << QStringList{question, "critical:Projector List Import has been failed."} << kept;
    QTest::newRow("not a user list") << "foreign" << QStringList{question, "critical:The file format is corrupted."}
                                     << kept;
}

// The question, the dialog in the remembered folder, the outcome's box; the
// views are rebuilt whatever the outcome, and only a good import replaces the
// default list and moves the remembered folder.
void tst_Lumivox5MainFiles::importFromTheMenu()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, names);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    const QString remembered = m_Fixture->path(QStringLiteral("lists"));
    QVERIFY(QDir().mkpath(remembered));
    // Stores the remembered folder in the settings before the window starts, so the dialog's
    // starting folder can be checked.
    m_Fixture->saveSettings([remembered](CLumivox5Data* h) { h->m_PathExportUserList = remembered; });
    start();
    QCOMPARE(hub()->m_PathExportUserList, remembered);
    // Known to the hub but not yet listed: shows up only if the list is rebuilt.
    QVERIFY(hub()->AddProjector(QStringLiteral("Added"), 0, CProjectorData::TYPE_LAN::IP,
                                QStringLiteral("192.168.0.15"), QStringLiteral("7142"), true, QString()));
    // Kept to prove that a cancelled or failed import does not rewrite the default list.
    const QByteArray defaultBefore = CTestFolders::readFile(m_Fixture->userListPath());

    const QString file = m_Fixture->path(QStringLiteral("elsewhere/chosen.lst"));
    if (kind == QLatin1String("import"))
        QVERIFY(CTestFolders::writeFile(file, IMPORT_USER_LIST));
    else if (kind == QLatin1String("foreign"))
        QVERIFY(CTestFolders::writeFile(file, "[Header Info]\nMagicCode=other\n[Setting 001]\nSettingName=X\n"));
    ScriptedMessageBoxes shown;
    // Exactly one answer, used by the overwrite question: Cancel for the "no" row and Ok for every
    // other row.
    shown.answers << (kind == QLatin1String("no") ? QMessageBox::Cancel : QMessageBox::Ok);
    ScriptedFileDialogs files;
    // The cancel row queues no file answer, so the dialog returns nothing.
    if (kind != QLatin1String("cancel"))
        files.answers << CFileDialogs::Answer{file, QString()};
    const bool given = kind == QLatin1String("given");
    if (given) {
        QVERIFY(CTestFolders::writeFile(file, IMPORT_USER_LIST));
        // A successful import returns 0.
        QCOMPARE(m_Window->f_ImportUserList(file, false), 0);
    } else {
        m_Window->on_actMenuFileImportPJList_triggered();
        // The overwrite question offers Cancel as its default button.
        QCOMPARE(shown.shown.first().defaultButton, QMessageBox::Cancel);
    }
    QCOMPARE(boxesShown(shown), boxes);
    for (const CMessageBoxes::Box& box : qAsConst(shown.shown))
        QVERIFY(box.modalFlag);
    QVERIFY(!hub()->m_ModalDialog);
    if (kind == QLatin1String("no") || given) {
        QVERIFY(files.asked.isEmpty());
    } else {
        QCOMPARE(files.asked.size(), 1);
        QCOMPARE(files.asked.first().kind, CFileDialogs::OPEN_FILE);
        // The open dialog starts in the remembered folder with user.lst as the proposed name.
        QCOMPARE(files.asked.first().directory, remembered + QStringLiteral("/user.lst"));
        QCOMPARE(files.asked.first().filter, QStringLiteral("projector list files(*.lst);;all files(*)"));
    }
    QStringList listed;
    // Names of the projectors the list view shows, looked up by id in the hub and sorted so the
    // order does not matter.
    for (int id : list()->GetDispPjDataIDList())
        listed << hub()->GetProjectorData(id)->m_SettingName;
    listed.sort();
    if (kind == QLatin1String("no") || kind == QLatin1String("cancel"))
        listed.removeAll(QStringLiteral("Added"));
    QCOMPARE(listed, names);
    const bool imported = kind == QLatin1String("import");
    // Only the menu import that succeeds moves the remembered folder to the chosen file's folder;
    // the direct call in the "given" row leaves it.
    QCOMPARE(hub()->m_PathExportUserList, imported ? QFileInfo(file).absolutePath() : remembered);
    const QByteArray defaultAfter = CTestFolders::readFile(m_Fixture->userListPath());
    // After a good import the default list is rewritten in UTF-16 and holds the imported name.
    if (imported || given)
        QVERIFY(QTextCodec::codecForName("UTF-16")->toUnicode(defaultAfter).contains(QLatin1String("Imported")));
    else
        QCOMPARE(defaultAfter, defaultBefore);
}

void tst_Lumivox5MainFiles::exportUserList_data()
{
    // Data rows for exportUserList: the first projector's new name, the filter chosen, the target
    // path, the boxes expected and bytes the written file must contain.
    QTest::addColumn<QString>("name");      // of the first projector
    QTest::addColumn<bool>("compatible");   // the compatible filter chosen
    QTest::addColumn<QString>("target");    // "" cancel, "bad" unwritable, else a file name
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("holds");  // bytes the written file holds
    QTest::newRow("UTF-16") << "東ホール" << false << "out.lst"
                            << QStringList{"information:Projector List Export has been completed."}
                            << QByteArray::fromHex("7167DB30FC30EB30");
    QTest::newRow("compatible, Shift_JIS holds the name")
        << "東ホール" << true << "old.lst" << QStringList{"information:Projector List Export has been completed."}
        << QByteArray::fromHex("938C837A815B838B");
    // A character Shift_JIS cannot hold is written as "?" and the completion box turns into a
    // warning that says so.
    QTest::newRow("compatible, a character Shift_JIS lacks")
        << "Hall ☃" << true << "old.lst"
        << QStringList{"warning:Projector List Export has been completed.\nThe character that was not able to be "
                       "converted was replaced with \"?\"."}
        << QByteArray("SettingName=Hall ?");
    // The target lies under the regular file old.lst, so it cannot be created.
    QTest::newRow("cannot write") << "Hall" << false << "bad"
                                  << QStringList{"critical:Projector List Export has been failed."} << QByteArray();
    // An empty path in the answer is the cancelled dialog.
    QTest::newRow("cancel") << "Hall" << false << "" << QStringList() << QByteArray();
}

// The default list is saved first; the code page follows the filter; the
// folder is remembered only on success.
void tst_Lumivox5MainFiles::exportUserList()
{
    QFETCH(QString, name);
    QFETCH(bool, compatible);
    QFETCH(QString, target);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, holds);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    start();
    const QString remembered = hub()->m_PathExportUserList;
    // Renamed after start, so the default list on disk shows whether it was saved before the
    // export.
    hub()->GetProjectorData(1)->m_SettingName = name;
    const QString folder = m_Fixture->path(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(CTestFolders::writeFile(folder + QStringLiteral("/old.lst"), "old"));
    // An empty target gives an empty path, "bad" puts the target under a file, and any other
    // target is a plain file in the exports folder.
    const QString path = target.isEmpty()       ? QString()
                         : target == QLatin1String("bad") ? folder + QStringLiteral("/old.lst/x.lst")
                                                          : folder + QLatin1Char('/') + target;
    ScriptedMessageBoxes shown;
    ScriptedFileDialogs files;
    // The filter returned with the path picks the encoding: the compatible filter writes without
    // the UTF-16 mark.
    files.answers << CFileDialogs::Answer{
        path, compatible ? QStringLiteral("Lumivox 4 compatible(*.lst)") : QStringLiteral("projector list files(*.lst)")};
    m_Window->on_actMenuFileExportPJList_triggered();

    QCOMPARE(files.asked.size(), 1);
    QCOMPARE(files.asked.first().kind, CFileDialogs::SAVE_FILE);
    // The save dialog starts in the remembered folder with user.lst proposed; its filter list has
    // three entries, the compatible one last.
    QCOMPARE(files.asked.first().directory, remembered + QStringLiteral("/user.lst"));
    QCOMPARE(files.asked.first().filter,
             QStringLiteral("projector list files(*.lst);;all files(*);;Lumivox 4 compatible(*.lst)"));
    QVERIFY(files.asked.first().modalFlag);
    QCOMPARE(boxesShown(shown), boxes);
    for (const CMessageBoxes::Box& box : qAsConst(shown.shown))
        QVERIFY(box.modalFlag);
    QVERIFY(!hub()->m_ModalDialog);
    const bool saved = !target.isEmpty();
    // The default list was saved before the export, whatever its outcome.
    QCOMPARE(QTextCodec::codecForName("UTF-16")
                 ->toUnicode(CTestFolders::readFile(m_Fixture->userListPath()))
                 .contains(QStringLiteral("SettingName=") + name),
             saved);
    const bool written = saved && target != QLatin1String("bad");
    if (written) {
        const QByteArray bytes = CTestFolders::readFile(path);
        QVERIFY2(bytes.contains(holds), bytes.toHex().constData());
        // Only the compatible filter omits the UTF-16 mark.
        QCOMPARE(bytes.startsWith(QByteArray("\xFF\xFE", 2)), !compatible);
    }
    // The remembered folder moves to the exports folder only when the file was written.
    QCOMPARE(hub()->m_PathExportUserList, written ? folder : remembered);
}

void tst_Lumivox5MainFiles::exportsLeaveDevicesAndPipesAsTheyAre_data()
{
    QTest::addColumn<QString>("exported"); // "CSV", "projector list" or "schedule"
    QTest::addColumn<QString>("node");     // what the chosen name is
    QTest::addColumn<QString>("box");
    // For each export, the text shown on failure and the text shown on completion.
    const struct {
        const char* exported;
        const char* failed;
        const char* completed;
    } exports[] = {
        {"CSV", "critical:CSV File Export has been failed.", "information:CSV File Export has been completed."},
        {"projector list", "critical:Projector List Export has been failed.",
         "information:Projector List Export has been completed."},
        {"schedule", "critical:Schedule Export has been failed.", "information:Schedule Export has been completed."},
    };
    // Three exports times six nodes gives eighteen rows: four nodes must fail and the two
    // regular-file nodes must complete.
    for (const auto& e : exports) {
        for (const char* node : {"pipe with a reader", "full device", "link to a pipe", "link loop"})
            QTest::addRow("%s into a %s", e.exported, node) << e.exported << node << e.failed;
        for (const char* node : {"regular file", "link to a regular file"})
            QTest::addRow("%s into a %s", e.exported, node) << e.exported << node << e.completed;
    }
}

// An export to a device or a pipe fails and leaves it as it was (a safe write
// would have put a plain file in its place), as does one to a link that
// leads back to itself; a regular file, also behind a link, is written as
// always, and the link stays a link.
void tst_Lumivox5MainFiles::exportsLeaveDevicesAndPipesAsTheyAre()
{
    QFETCH(QString, exported);
    QFETCH(QString, node);
    QFETCH(QString, box);
    const QString folder = m_Fixture->path(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    const QString thing = folder + QStringLiteral("/thing");
    const QByteArray thingName = QFile::encodeName(thing);
    const bool regular = node.endsWith(QLatin1String("regular file"));
    // -1 means no reader was opened; the scope guard below then closes nothing.
    int reader = -1;
    if (node.contains(QLatin1String("pipe"))) {
        QCOMPARE(mkfifo(thingName.constData(), 0600), 0);
        // Held open without waiting for a writer; the export must not need it.
        if (node == QLatin1String("pipe with a reader"))
            QVERIFY((reader = ::open(thingName.constData(), O_RDONLY | O_NONBLOCK)) >= 0);
    } else if (node == QLatin1String("full device")) {
        // Makes a character device at the chosen name; making a device node usually needs
        // privilege, so these rows are skipped when mknod fails.
        if (mknod(thingName.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("this process may not make device nodes (mknod), so the device rows cannot run");
    } else if (node == QLatin1String("link loop")) {
        // A link pointing at itself, so resolving it fails with a loop error.
        QVERIFY(QFile::link(thing, thing));
    } else {
        QVERIFY(CTestFolders::writeFile(thing, "old"));
    }
    // The deleter closes the reader descriptor when the test leaves scope, including an early
    // return from a failed check.
    const std::unique_ptr<int, void (*)(int*)> closeReader(&reader, [](int* fd) {
        if (*fd >= 0)
            ::close(*fd);
    });
    // The link rows choose a link named "link" that points at thing; the other rows choose thing
    // itself.
    const QString chosen = node.startsWith(QLatin1String("link to")) ? folder + QStringLiteral("/link") : thing;
    if (chosen != thing)
        QVERIFY(QFile::link(thing, chosen));
    // Snapshots of both nodes and of the folder's entries, compared after the export.
    const QString thingBefore = nodeAt(thing);
    const QString chosenBefore = nodeAt(chosen);
    // System lists FIFOs, devices and broken links, and Hidden lists dot files, so any leftover
    // entry beside the target is seen.
    const QDir::Filters all = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden;
    const QStringList entries = QDir(folder).entryList(all);

    // The user list is written and the window started only after the nodes exist.
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    start();
    ScriptedMessageBoxes shown;
    ScriptedFileDialogs files;
    if (exported == QLatin1String("CSV")) {
        files.answers << CFileDialogs::Answer{chosen, QString()};
        // Triggers the menu action rather than calling the slot, so the action's connection is
        // exercised too.
        ui()->actMenuFileExportCSVFile->trigger();
    } else if (exported == QLatin1String("projector list")) {
        files.answers << CFileDialogs::Answer{chosen, QStringLiteral("projector list files(*.lst)")};
        ui()->actMenuFileExportPJList->trigger();
    } else {
        files.answers << CFileDialogs::Answer{chosen, QStringLiteral("schedule list files(*.scd)")};
        ui()->actMenuFileExportSchedule->trigger();
    }
    QCOMPARE(files.asked.size(), 1);
    QCOMPARE(boxesShown(shown), QStringList{box});
    // Neither the chosen name nor what it points at has changed type or device; a link is still a
    // link.
    QCOMPARE(nodeAt(chosen), chosenBefore);
    QCOMPARE(nodeAt(thing), thingBefore);
    // Nothing left beside it, such as a new file that was never put in place.
    QCOMPARE(QDir(folder).entryList(all), entries);
    if (regular)
        QVERIFY(CTestFolders::readFile(chosen).startsWith(QByteArray("\xFF\xFE", 2)));
}

void tst_Lumivox5MainFiles::importsPassOverNodes_data()
{
    QTest::addColumn<QString>("imported"); // "projector list" or "schedule"
    QTest::addColumn<QString>("node");     // what the chosen name is
    QTest::addColumn<QString>("box");      // the last box shown
    // Four nodes times two imports gives eight rows, each ending in its import's failure box.
    for (const char* node : {"pipe", "zero device", "link loop", "list above the read limit"}) {
        QTest::addRow("projector list from a %s", node)
            << "projector list" << node << "critical:Projector List Import has been failed.";
        QTest::addRow("schedule from a %s", node) << "schedule" << node << "critical:Schedule Import has been failed.";
    }
}

// An import from a pipe nobody writes, from a device without end or from a
// link that leads back to itself shows its failure at once: nothing is read,
// no memory is taken for what the node would give, the node stays as it
// was, and the window keeps what it had. A file above the read limit fails
// as an unreadable one does, even where its start is a good list.
void tst_Lumivox5MainFiles::importsPassOverNodes()
{
    QFETCH(QString, imported);
    QFETCH(QString, node);
    QFETCH(QString, box);
    const QString chosen = m_Fixture->path(QStringLiteral("elsewhere/chosen"));
    QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));
    if (node.startsWith(QLatin1String("list"))) {
        // A good list up to its last line, and sparse: no room taken on the disk.
        QFile large(chosen);
        QVERIFY(large.open(QIODevice::WriteOnly));
        large.write(imported == QLatin1String("schedule")
                        ? "[Header Info]\nMagicCode=ScheduleData\nRevCode=Rev.1.0\nScheduleCount=0\n"
                        : IMPORT_USER_LIST);
        QVERIFY(large.resize(FILE_READ_LIMIT + 1));
    } else if (!MakeFileNode(node, chosen)) {
        QSKIP("this process may not make device nodes (mknod), so the device rows cannot run");
    }
    // The node's type before the import, compared afterwards to show that the import left it
    // alone.
    const mode_t type = FileNodeType(chosen);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    start();
    ScriptedMessageBoxes shown;
    // Ok answers the question asked before the file dialog; the failure box is the second box
    // shown.
    shown.answers << QMessageBox::Ok;
    ScriptedFileDialogs files;
    files.answers << CFileDialogs::Answer{chosen, QString()};

    // The import runs inside RunWatched, whose result reports whether the call returned in time
    // and how much the heap grew; the pipe's path is passed only on the pipe row.
    const WatchedCall watched = RunWatched(
        [&] {
            if (imported == QLatin1String("projector list"))
                ui()->actMenuFileImportPJList->trigger();
            else
                ui()->actMenuFileImportSchedule->trigger();
        },
        node == QLatin1String("pipe") ? chosen : QString(), false);
    QVERIFY2(watched.inTime, "the import did not return");
    QCOMPARE(files.asked.size(), 1);
    QCOMPARE(boxesShown(shown).size(), 2);
    QCOMPARE(boxesShown(shown).last(), box);
    QVERIFY(!hub()->m_ModalDialog);
    QCOMPARE(FileNodeType(chosen), type);
    // The hub still holds the three projectors of the hall list, so the failed import replaced
    // nothing.
    QCOMPARE(hub()->GetProjectorDataIDList(false).size(), 3);
    // The heap may grow by less than 8 * 1024 * 1024 = 8388608 bytes, far below what reading the
    // oversized file whole would need.
    QVERIFY2(watched.heapGrowth < 8 * 1024 * 1024,
             qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(watched.heapGrowth / 1024)));
}

void tst_Lumivox5MainFiles::ownFilesThatAreNodes_data()
{
    QTest::addColumn<QString>("file");       // "user list", "schedule file" or "settings file"
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("atStart"); // the boxes the start shows
    QTest::addColumn<QString>("atExit");      // what the exit save reports
    const QStringList none;
    const QStringList corrupted{"warning:The file format is corrupted."};
    // One row per node kind for each of the three own files.
    for (const char* node : FILE_NODE_KINDS) {
        QTest::addRow("user list: %s", node)
            << "user list" << node << none << "%1: the file there is not a projector list and was left alone.";
        QTest::addRow("schedule file: %s", node)
            << "schedule file" << node << corrupted
            << "%1 is not a schedule file and could not be set aside: it was left as it is, and the schedules "
               "were not saved.";
        QTest::addRow("settings file: %s", node)
            << "settings file" << node << none << "%1: the settings could not be written.";
    }
}

// The program's own files (the user list, the schedule file, the settings
// file) as a pipe, a device or a link in a loop: the window starts at once
// and reads each as a file it cannot read; the projector list is exported
// at once (its save first looks at the user list); the exit save reports
// the file it could not write and leaves the node as it was.
void tst_Lumivox5MainFiles::ownFilesThatAreNodes()
{
    QFETCH(QString, file);
    QFETCH(QString, node);
    QFETCH(QStringList, atStart);
    QFETCH(QString, atExit);
    // Chooses which of the program's own files the node replaces.
    const QString path = file == QLatin1String("user list")       ? m_Fixture->userListPath()
                         : file == QLatin1String("schedule file") ? CTestFolders::makeHub()->GetDefaultScheduleFilePath()
                                                                   : CLumivox5Reg::SettingsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // For the schedule and settings rows a good user list is written; for the user list row the
    // node itself takes its place.
    if (file != QLatin1String("user list"))
        QVERIFY(m_Fixture->writeUserList(hallUserList()));
    if (!MakeFileNode(node, path))
        QSKIP("this process may not make device nodes (mknod), so the device rows cannot run");
    const mode_t type = FileNodeType(path);
    const QString exported = m_Fixture->path(QStringLiteral("exported.lst"));

    ScriptedMessageBoxes shown;
    ScriptedFileDialogs files;
    // Answer for the projector list export triggered after start.
    files.answers << CFileDialogs::Answer{exported, QStringLiteral("projector list files(*.lst)")};
    QStringList startBoxes;
    bool closed = false;
    const WatchedCall watched = RunWatched(
        [&] {
            start();
            startBoxes = boxesShown(shown);
            ui()->actMenuFileExportPJList->trigger();
            // Exit without what could not be written.
            shown.answers << QMessageBox::Ignore;
            closed = m_Window->close();
            // Destroying the window inside the watched call puts its teardown under the same time
            // check.
            m_Window.reset();
        },
        node == QLatin1String("pipe") ? path : QString(), false);
    QVERIFY2(watched.inTime, "the window did not return");
    QCOMPARE(startBoxes, atStart);
    // The expected warning is the translated exit-failure template, with the row's text, holding
    // the native path, filled in.
    const QString failed = QStringLiteral("warning:")
                           + QCoreApplication::translate("Lumivox5Main", "MainMsgExitSaveFailed")
                                 .arg(atExit.arg(QDir::toNativeSeparators(path)));
    // Boxes after those of the start: the export's completion notice, then the exit save failure.
    QCOMPARE(boxesShown(shown).mid(startBoxes.size()),
             QStringList({"information:Projector List Export has been completed.", failed}));
    QVERIFY(closed);
    QVERIFY(CTestFolders::readFile(exported).startsWith(QByteArray("\xFF\xFE", 2)));
    QCOMPARE(FileNodeType(path), type);
}

void tst_Lumivox5MainFiles::settingsFileAndItsOldLockAsNodes_data()
{
    // The rows give a node kind and atLock, which says whether the node sits in the settings
    // file's place or beside it as the old lock file.
    AddSettingsNodeRows();
}

// A pipe, a device, a folder or a link loop in the settings file's place, or
// a node beside it where Qt's settings class kept its lock file: the start,
// Mail Settings' OK and File > Exit return at once and leave the node as it was,
// and the exit saves the user list. Beside the old lock file the settings
// are saved as ever; in the file's place they are reported as not saved.
void tst_Lumivox5MainFiles::settingsFileAndItsOldLockAsNodes()
{
    QFETCH(QString, node);
    QFETCH(bool, atLock);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    const QString settings = CLumivox5Reg::SettingsFilePath();
    // The old lock file's name is the settings path with ".lock" appended.
    const QString path = atLock ? settings + QStringLiteral(".lock") : settings;
    if (!MakeFileNode(node, path))
        QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
    const mode_t type = FileNodeType(path);

    ScriptedMessageBoxes shown;
    bool closed = false;
    const bool pipe = node == QLatin1String("pipe");
    const WatchedCall watched = RunWatched(
        [&] {
            start();
            // Renames projector 3 so the saved user list shows that the exit save ran.
            hub()->GetProjectorData(3)->m_SettingName = QStringLiteral("Lobby West");
            // When the Mail Settings dialog opens, the handler fills the first recipient field and
            // clicks OK.
            GuiTestSupport::OnNextPopup([](QWidget* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("edtTo1"))->setText(QStringLiteral("ops@example.org"));
                dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            });
            m_Window->f_ShowMailSettings();
            // Exit without what could not be written.
            shown.answers << QMessageBox::Ignore;
            closed = m_Window->close();
            m_Window.reset();
        },
        pipe ? path : QString(), false, pipe ? std::function<void()>() : [path] { RemoveFileNode(path); });
    QVERIFY2(watched.inTime, "the window did not return");
    QVERIFY(closed);
    QCOMPARE(FileNodeType(path), type);
    QVERIFY(m_Fixture->savedProjectors({QStringLiteral("SettingName")}).contains(QStringLiteral("Lobby West")));
    // Beside the lock node nothing is reported, and the settings read back hold the new recipient
    // and a valid size.
    if (atLock) {
        QCOMPARE(boxesShown(shown), QStringList());
        CLumivox5Reg stored;
        stored.Read();
        QCOMPARE(stored.m_pMailSettings->m_Recipients, QList<QString>{QStringLiteral("ops@example.org")});
        QVERIFY(stored.m_SizeValid);
        return;
    }
    const QString shownPath = QDir::toNativeSeparators(settings);
    // In the file's place two warnings appear: the mail settings were not saved, then the exit
    // save failed with the settings-not-saved text as its detail.
    QCOMPARE(boxesShown(shown),
             QStringList({QStringLiteral("warning:")
                              + QCoreApplication::translate("Lumivox5Main", "MainMsgMailSettingsNotSaved").arg(shownPath),
                          QStringLiteral("warning:")
                              + QCoreApplication::translate("Lumivox5Main", "MainMsgExitSaveFailed")
                                    .arg(QCoreApplication::translate("Lumivox5Main", "MainMsgExitSettingsNotSaved")
                                             .arg(shownPath))}));
}

void tst_Lumivox5MainFiles::savesWaitForTheBackgroundWrite_data()
{
    // Each row names an operation and the projectors the user list file must hold after the window
    // is destroyed.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("saved"); // SettingName and LastPjName of each projector in the file
    // Each entry is SettingName followed by LastPjName, so "Setting1 South" shows that the last
    // write carried the operation's copy and not the held pass's "North".
    QTest::newRow("Communication Settings OK, a projector deleted")
        << "communication settings" << QStringList{"Setting1 South", "Lobby"};
    QTest::newRow("registration from the LAN search")
        << "registration" << QStringList{"Setting1 South", "Setting2", "Lobby", "Charlie"};
    QTest::newRow("import from the menu") << "import" << QStringList{"Imported"};
    QTest::newRow("export from the menu") << "export" << QStringList{"Setting1 South", "Setting2", "Lobby"};
}

// A status pass's save is still being written (a slow disk holds it) when
// the operator saves, imports or exports the list: the older copy lands
// first, never over what the operation wrote.
void tst_Lumivox5MainFiles::savesWaitForTheBackgroundWrite()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, saved);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    start();
    RequestRecorder recorder;
    ScriptedMessageBoxes shown;
    ScriptedFileDialogs files;
    // A short update interval, so the status pass runs soon after OnReceiveUpdateTiming.
    m_Window->m_tmrUpdateDelay->setInterval(10);
    CProjectorData* first = hub()->GetProjectorData(1);
    first->m_ConnectState = CProjectorData::CONNECT_STATE_CONNECTED;

    // The pass renames projector 1; its save is held before it writes.
    CBackgroundWriter::HoldJobs(true);
    // Baseline of held jobs, so the wait below sees exactly the job this pass queues.
    const int held = CBackgroundWriter::HeldJobs();
    first->m_Status[CProjectorData::StProjectorName].FromString(QStringLiteral("North"));
    // Starts a status pass for projector 1; the wait returns once its save has been queued and
    // held.
    m_Window->OnReceiveUpdateTiming(1, 1, 1, 1);
    QTRY_COMPARE(CBackgroundWriter::HeldJobs(), held + 1);
    // Releases the held save before the operation, so the older copy can be written while the
    // operation saves.
    CBackgroundWriter::HoldJobs(false);
    // Reported again before the operation saves.
    first->m_Status[CProjectorData::StProjectorName].FromString(QStringLiteral("South"));

    if (operation == QLatin1String("communication settings")) {
        // In the Communication Settings dialog, selects the Setting2 row, deletes it and confirms,
        // which leaves Setting1 and Lobby.
        GuiTestSupport::OnNextPopup([](QWidget* widget) {
            auto* dialog = qobject_cast<DeviceSettingWindow*>(widget);
            QVERIFY(dialog);
            auto* view = dialog->findChild<QTreeViewEx*>(QStringLiteral("tvDeviceSettings"));
            const QModelIndexList rows = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                              QStringLiteral("Setting2"), 1, Qt::MatchExactly);
            QCOMPARE(rows.size(), 1);
            view->selectionModel()->select(rows.first(),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QVERIFY(QMetaObject::invokeMethod(dialog, "f_DeleteConnection"));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        m_Window->ui->actMenuToolCommunication->trigger();
    } else if (operation == QLatin1String("registration")) {
        // A projector template named Charlie, passed at index 0 for direct registration; a
        // successful registration returns 0.
        CProjectorData found(nullptr, 0);
        found.m_SettingName = QStringLiteral("Charlie");
        found.m_Address = QStringLiteral("192.168.0.40");
        found.m_Port = QStringLiteral("7142");
        QMap<int, CProjectorData*> templates{{0, &found}};
        QCOMPARE(m_Window->f_DirectAddProjector(&templates, true), 0);
    } else if (operation == QLatin1String("import")) {
        // The import replaces the whole list, so "Imported" is the only name expected.
        const QString file = m_Fixture->path(QStringLiteral("elsewhere/chosen.lst"));
        QVERIFY(CTestFolders::writeFile(file, IMPORT_USER_LIST));
        files.answers << CFileDialogs::Answer{file, QString()};
        shown.answers << QMessageBox::Ok;
        m_Window->on_actMenuFileImportPJList_triggered();
    } else {
        // The export saves the default list first, leaving the three names with projector 1's new
        // LastPjName.
        files.answers << CFileDialogs::Answer{m_Fixture->path(QStringLiteral("out.lst")), QString()};
        m_Window->on_actMenuFileExportPJList_triggered();
    }

    // The held save writes at the latest as the window goes.
    m_Window.reset();
    QCOMPARE(m_Fixture->savedProjectors({"SettingName", "LastPjName"}), saved);
}

void tst_Lumivox5MainFiles::logFolders_data()
{
    // Data rows for logFolders: which log's menu entry is used and what the configured path holds.
    QTest::addColumn<QString>("which");  // "transport" or "schedule"
    QTest::addColumn<QString>("entry");  // "folder", "file" or "missing"
    QTest::newRow("transport folder") << "transport" << "folder";
    QTest::newRow("transport option names a file") << "transport" << "file";
    QTest::newRow("transport folder removed") << "transport" << "missing";
    QTest::newRow("schedule folder removed") << "schedule" << "missing";
}

// An existing folder (or file) is opened; a missing one gives its warning
// and opens nothing.
void tst_Lumivox5MainFiles::logFolders()
{
    QFETCH(QString, which);
    QFETCH(QString, entry);
    // The "missing" rows create nothing at this path.
    const QString path = m_Fixture->path(QStringLiteral("logs/here"));
    if (entry == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (entry == QLatin1String("file"))
        QVERIFY(CTestFolders::writeFile(path, "x"));
    // Both logs are switched on and point at the same path, so either menu entry reads it.
    m_Fixture->saveSettings([path](CLumivox5Data* h) {
        h->m_pOptionSettings->m_SaveLog = true;
        h->m_pOptionSettings->m_SaveLogPath = path;
        h->m_pOptionSettings->m_SaveScheduleLog = true;
        h->m_pOptionSettings->m_SaveScheduleLogPath = path;
    });
    start();
    ScriptedMessageBoxes shown;
    if (which == QLatin1String("transport"))
        m_Window->on_actMenuFileShowLogTransport_triggered();
    else
        m_Window->on_actMenuFileShowLogSchedule_triggered();
    if (entry == QLatin1String("missing")) {
        QCOMPARE(boxesShown(shown), QStringList{"warning:The specified path does not exist."});
        QVERIFY(shown.shown.first().modalFlag);
        QVERIFY(m_Urls.opened.isEmpty());
        // Showing the warning does not create the missing folder.
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QVERIFY(shown.shown.isEmpty());
        // An existing folder or file is handed to the desktop as a single file URL.
        QCOMPARE(m_Urls.opened, QStringList{QUrl::fromLocalFile(path).toString()});
    }
    QVERIFY(!hub()->m_ModalDialog);
}

void tst_Lumivox5MainFiles::webPage_data()
{
    // Data rows for webPage: the projectors selected, the text put in the Setting cell, the column
    // layout, the URLs expected and any warning.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("setting"); // written into the Setting cell; "-" leaves it
    QTest::addColumn<QString>("layout");  // "default", "hidden" or "moved"
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("warning");
    // A single selected projector opens its Setting text as an http URL.
    QTest::newRow("one row") << QList<int>{1} << "-" << "default" << QStringList{"http://192.168.0.10/"} << "";
    // Two selected rows open nothing and show no box; the same holds when nothing is selected.
    QTest::newRow("two rows") << QList<int>{1, 2} << "-" << "default" << QStringList() << "";
    QTest::newRow("none") << QList<int>() << "-" << "default" << QStringList() << "";
    // "---" in the Setting cell opens nothing and shows no warning.
    QTest::newRow("serial projector") << QList<int>{1} << "---" << "default" << QStringList() << "";
    QTest::newRow("Setting hidden") << QList<int>{2} << "-" << "hidden" << QStringList{"http://192.168.0.9/"} << "";
    QTest::newRow("Setting moved") << QList<int>{2} << "-" << "moved" << QStringList{"http://192.168.0.9/"} << "";
    QTest::newRow("host name") << QList<int>{1} << "pj-hall.local" << "default"
                               << QStringList{"http://pj-hall.local/"} << "";
    QTest::newRow("empty text passed on") << QList<int>{1} << "" << "default" << QStringList{"http:///"} << "";
    const QString notAnAddress = "\"%1\" in the Setting column is not an address a web browser can open.";
    // A host with a port or a blank in it opens nothing, and the warning names the text.
    QTest::newRow("host with a port") << QList<int>{1} << "192.168.0.10:8080" << "default" << QStringList()
                                      << notAnAddress.arg("192.168.0.10:8080");
    QTest::newRow("blank in a name") << QList<int>{1} << "proj 1" << "default" << QStringList()
                                     << notAnAddress.arg("proj 1");
    // An IPv6 address is put in brackets inside the URL.
    QTest::newRow("IPv6 bracketed") << QList<int>{1} << "fe80::1" << "default"
                                    << QStringList{"http://[fe80::1]/"} << "";
}

// The one selected projector's Setting text, found by its key, is opened
// as a web address; a text that is no host opens nothing and is named in a
// warning.
void tst_Lumivox5MainFiles::webPage()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, setting);
    QFETCH(QString, layout);
    QFETCH(QStringList, opened);
    QFETCH(QString, warning);
    QVERIFY(m_Fixture->writeUserList(hallUserList()));
    start();
    // "hidden" leaves the Setting column out; "moved" shows it at third place. Either way the text
    // is found by its key.
    if (layout == QLatin1String("hidden"))
        showOnly({3, 2});
    else if (layout == QLatin1String("moved"))
        showOnly({3, 7, 5, 2});
    if (setting != QLatin1String("-")) {
        // Writes the text into the Setting column of projector 1's row in the source model beneath
        // the proxy.
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(list()->model());
        auto* source = qobject_cast<QStandardItemModel*>(proxy->sourceModel());
        for (int row = 0; row < source->rowCount(); ++row) {
            if (source->item(row, 0)->data(CProjectorTreeView::ROLE_PJDATA_ID).toInt() == 1)
                source->item(row, modelColumn(5))->setText(setting);
        }
    }
    // Selects the listed projectors by id before the action runs.
    MainWindowFixture::selectProjectors(m_Window.get(), selected);
    ScriptedMessageBoxes shown;
    m_Window->on_atcMenuPJWeb_triggered();
    QCOMPARE(m_Urls.opened, opened);
    QCOMPARE(shown.shown.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QCOMPARE(shown.shown[0].text, warning);
        QCOMPARE(shown.shown[0].icon, QMessageBox::Warning);
    }
    QVERIFY(!hub()->m_ModalDialog);
}

QTEST_MAIN(tst_Lumivox5MainFiles)
#include "tst_Lumivox5MainFiles.moc"
