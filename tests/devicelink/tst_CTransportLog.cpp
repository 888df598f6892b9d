/*
 * Checks the transport log end to end: CTransportLogManager turns one CTransportLogParameter
 * record into a text line, and CTransportLog appends such lines to a per-day file in a chosen
 * folder and reports failures through its ErrorOccurred signal. Each test sets a folder with
 * LogPath before adding lines and then compares the raw file bytes, a UTF-16 little-endian byte
 * order mark followed by the lines, with the expected content. Error tests read the signal's two
 * arguments, a translated message and a numeric code, which is 12 when the day's file cannot be
 * opened and 16 when writing fails.
 */
#include <QtTest>

#include "CTransportLog.h"
#include "CTransportLogManager.h"
#include "CTransportLogParameter.h"
#include "CTestFolders.h"
#include "FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Fixed record time used by most tests; it yields the head "2024/03/05 14:07:09.031" and the file
// name COMM20240305.txt, and its 31 ms shows that milliseconds are zero-padded to three digits.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 7, 9, 31));

// Builds a byte array from small ints; each value is cast to char, so 0xff becomes the byte FF
// rather than being rejected.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The file as the log writes it: UTF-16 little-endian, BOM first.
QByteArray utf16(const QString& text)
{
    // Copies the string's UTF-16 code units as raw bytes, two per character, without a mark, so
    // callers prepend kBom themselves.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

const QByteArray kBom("\xFF\xFE", 2);

// Expected first argument of ErrorOccurred, looked up through the same translation context so the
// comparison holds in any locale.
QString errorText()
{
    return QCoreApplication::translate("CTransportLog", "FileWriteErrorMsg");
}

} // namespace

// Each private slot is one test; a slot with the _data suffix supplies rows to the slot of the
// same name.
class tst_CTransportLog : public QObject
{
    Q_OBJECT

private slots:
    void lineFormat_data();
    void lineFormat();
    void attributesAreFixed();
    void newFileStartsWithOneByteOrderMark();
    void recordDateNamesTheFile();
    void slotsWriteTheirAttribute();
    void onAndOff();
    void emptyFolderWritesNothing();
    void missingFolderIsCreated();
    void openFailureReports12_data();
    void openFailureReports12();
    void writeFailureReports16();
    void nodeInPlaceOfTheDaysFile_data();
    void nodeInPlaceOfTheDaysFile();
};

void tst_CTransportLog::lineFormat_data()
{
    QTest::addColumn<int>("attribute");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // Common prefix of every line: the stamp as yyyy/MM/dd hh:mm:ss.zzz, the host, then the
    // attribute's short name and the payload, all comma-separated.
    const QString head = QStringLiteral("2024/03/05 14:07:09.031,192.168.0.10,");
    QTest::newRow("free text") << 0 << QByteArray() << 0 << QStringLiteral("Connected.")
                               << head + QStringLiteral("Ex,Connected.");
    // Attribute 0 takes the free-text path, so the bytes and size given here never reach the line.
    QTest::newRow("free text ignores data") << 0 << bytes({1, 2}) << 2 << QStringLiteral("x")
                                            << head + QStringLiteral("Ex,x");
    QTest::newRow("sent frame") << 1 << bytes({0x02, 0x8A, 0x00}) << 3 << QString()
                                << head + QStringLiteral("Tx,02,8A,00");
    // Hex is written as two upper-case digits per byte, so 0xff becomes FF and 0x0c becomes 0C.
    QTest::newRow("received, upper-case hex") << 2 << bytes({0xAB, 0xff, 0x0c}) << 3 << QString()
                                              << head + QStringLiteral("Rx,AB,FF,0C");
    QTest::newRow("empty frame") << 1 << QByteArray() << 0 << QString() << head + QStringLiteral("Tx,");
    // The size caps how many bytes are written: with 4 bytes and size 2, only 01,02 appear; with
    // size 9 and 2 bytes, the data length caps it instead.
    QTest::newRow("size shorter than data") << 1 << bytes({1, 2, 3, 4}) << 2 << QString()
                                            << head + QStringLiteral("Tx,01,02");
    QTest::newRow("size longer than data") << 2 << bytes({1, 2}) << 9 << QString()
                                           << head + QStringLiteral("Rx,01,02");
    QTest::newRow("size zero") << 1 << bytes({1, 2}) << 0 << QString() << head + QStringLiteral("Tx,");
    QTest::newRow("size negative") << 1 << bytes({1, 2}) << -5 << QString() << head + QStringLiteral("Tx,");
    // An attribute with no registered name leaves an empty field, and its free text is dropped,
    // giving ",,10" after the host.
    QTest::newRow("unknown attribute") << 7 << bytes({0x10}) << 1 << QStringLiteral("ignored")
                                       << head + QStringLiteral(",10");
    QTest::newRow("negative attribute") << -1 << bytes({0x10}) << 1 << QString()
                                        << head + QStringLiteral(",10");
}

void tst_CTransportLog::lineFormat()
{
    QFETCH(int, attribute);
    QFETCH(QByteArray, data);
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(QString, line);

    CTransportLogManager manager;
    CTransportLogParameter record;
    // Attribute 0 marks a free-text record, so that row needs the other setter.
    if (attribute == 0)
        record.SetFreeParameters(kStamp, QStringLiteral("192.168.0.10"), text);
    else
        record.SetStandardParameters(kStamp, attribute, QStringLiteral("192.168.0.10"), data, size);
    // Formats the line without touching any file, so the format can be checked apart from file
    // handling.
    QCOMPARE(manager.GetLogString(record), line);
}

void tst_CTransportLog::attributesAreFixed()
{
    CTransportLogManager manager;
    bool found = false;
    // The optional found flag tells an unknown id, which gives an empty string, apart from a name
    // that happens to be empty.
    QCOMPARE(manager.GetAttributeString(0, &found), QStringLiteral("Ex"));
    QVERIFY(found);
    QCOMPARE(manager.GetAttributeString(2, &found), QStringLiteral("Rx"));
    QVERIFY(found);
    QCOMPARE(manager.GetAttributeString(3, &found), QString());
    QVERIFY(!found);

    CTransportLogAttribute taken(1, QStringLiteral("Other"));
    // Adding an id that is already registered returns 1 and leaves the existing name, so "Tx"
    // survives the attempt to rename it.
    QCOMPARE(manager.AddAttribute(taken), 1);
    QCOMPARE(manager.GetAttributeString(1), QStringLiteral("Tx"));
    CTransportLogAttribute fresh(3, QStringLiteral("Zz"));
    // A free id returns 0 and becomes resolvable at once.
    QCOMPARE(manager.AddAttribute(fresh), 0);
    QCOMPARE(manager.GetAttributeString(3), QStringLiteral("Zz"));

    QVERIFY(manager.IsEnabled());
    QCOMPARE(manager.GetFolder(), QCoreApplication::applicationDirPath());
}

void tst_CTransportLog::newFileStartsWithOneByteOrderMark()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CTransportLog log;
    log.LogPath(dir.path());
    QSignalSpy errors(&log, &CTransportLog::ErrorOccurred);

    QByteArray frame = bytes({0x02, 0x8A, 0x00});
    // Forty-one ms before the fixed stamp gives 09.031 minus 0.041 = 08.990, so both lines land in
    // the same day's file in call order.
    log.AddLog(kStamp.addMSecs(-41), QStringLiteral("192.168.0.10"), QStringLiteral("Connected."));
    log.AddLog(kStamp, 1, QStringLiteral("192.168.0.10"), frame, frame.size());

    const QByteArray expected =
        kBom + utf16(QStringLiteral("2024/03/05 14:07:08.990,192.168.0.10,Ex,Connected.\n"
                                    "2024/03/05 14:07:09.031,192.168.0.10,Tx,02,8A,00\n"));
    QCOMPARE(CTestFolders::readFile(dir.filePath(QStringLiteral("COMM20240305.txt"))), expected);
    QCOMPARE(errors.count(), 0);

    // A file that is already there (say, written by an earlier run) gets no mark.
    QFile old(dir.filePath(QStringLiteral("COMM20240306.txt")));
    // Creating the file first makes the log find it already present, so only the original mark may
    // appear in it.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(kBom + utf16(QStringLiteral("earlier\n")));
    old.close();
    log.AddLog(kStamp.addDays(1), QStringLiteral("h"), QStringLiteral("later"));
    QCOMPARE(CTestFolders::readFile(old.fileName()),
             kBom + utf16(QStringLiteral("earlier\n2024/03/06 14:07:09.031,h,Ex,later\n")));
}

void tst_CTransportLog::recordDateNamesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CTransportLog log;
    log.LogPath(dir.path());

    const QDateTime lastMoment(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
    log.AddLog(lastMoment, QStringLiteral("a"), QStringLiteral("old day"));
    // One millisecond past 23:59:59.999 becomes 2024/01/01 00:00:00.000, so this line opens a new
    // file, COMM20240101.txt.
    log.AddLog(lastMoment.addMSecs(1), QStringLiteral("a"), QStringLiteral("new day"));
    // Written today, stamped long ago: the stamp decides.
    log.AddLog(QDateTime(QDate(2001, 1, 2), QTime(3, 4, 5)), QStringLiteral("a"), QStringLiteral("past"));

    QCOMPARE(CTestFolders::readFile(dir.filePath(QStringLiteral("COMM20231231.txt"))),
             kBom + utf16(QStringLiteral("2023/12/31 23:59:59.999,a,Ex,old day\n")));
    QCOMPARE(CTestFolders::readFile(dir.filePath(QStringLiteral("COMM20240101.txt"))),
             kBom + utf16(QStringLiteral("2024/01/01 00:00:00.000,a,Ex,new day\n")));
    QCOMPARE(CTestFolders::readFile(dir.filePath(QStringLiteral("COMM20010102.txt"))),
             kBom + utf16(QStringLiteral("2001/01/02 03:04:05.000,a,Ex,past\n")));
    // Exactly three files exist, so no file named after the current date was created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void tst_CTransportLog::slotsWriteTheirAttribute()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CTransportLog log;
    log.LogPath(dir.path());

    // The trailing 4 is larger than every frame here, so whole frames are written, as in the row
    // where the size exceeds the data.
    log.AddFreeLog(kStamp, QStringLiteral("10.0.0.1"), QStringLiteral("Disconnected."), 4);
    log.AddTxLog(kStamp, QStringLiteral("10.0.0.1"), bytes({0x00, 0xBF}), 4);
    log.AddRxLog(kStamp, QStringLiteral("10.0.0.1"), bytes({0x20, 0xBF, 0x01}), 4);
    // An empty frame still writes a line ending in "Tx," with no bytes after it.
    log.AddTxLog(kStamp, QStringLiteral("10.0.0.1"), QByteArray(), 4);

    const QString head = QStringLiteral("2024/03/05 14:07:09.031,10.0.0.1,");
    QCOMPARE(CTestFolders::readFile(dir.filePath(QStringLiteral("COMM20240305.txt"))),
             kBom + utf16(head + QStringLiteral("Ex,Disconnected.\n") + head + QStringLiteral("Tx,00,BF\n")
                          + head + QStringLiteral("Rx,20,BF,01\n") + head + QStringLiteral("Tx,\n")));
}

void tst_CTransportLog::onAndOff()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CTransportLog log;
    log.LogPath(dir.path());
    const QString file = dir.filePath(QStringLiteral("COMM20240305.txt"));

    log.LogEnabled(false);
    // Switching logging off on the writer is seen through its manager's flag.
    QVERIFY(!log.GetManager()->IsEnabled());
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("dropped"));
    QVERIFY(!QFile::exists(file));

    log.LogEnabled(true);
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("kept"));
    log.LogEnabled(false);
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("dropped again"));
    // Only the line added while logging was on reaches the file; a disabled writer creates no file
    // at all.
    QCOMPARE(CTestFolders::readFile(file), kBom + utf16(QStringLiteral("2024/03/05 14:07:09.031,a,Ex,kept\n")));
}

void tst_CTransportLog::emptyFolderWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cwd = QDir::currentPath();
    // Makes the temporary folder the working directory, so any write against the empty folder as a
    // relative path would show up there.
    QVERIFY(QDir::setCurrent(dir.path()));

    CTransportLog log;
    QSignalSpy errors(&log, &CTransportLog::ErrorOccurred);
    log.LogPath(QString());
    QCOMPARE(log.GetManager()->GetFolder(), QString());
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("nowhere"));

    // The old working directory is restored before the checks, so a failing check does not leave
    // the process inside the temporary folder.
    QDir::setCurrent(cwd);
    // An empty folder means silently writing nothing: no file, no subfolder and no error signal.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(errors.count(), 0);
}

void tst_CTransportLog::missingFolderIsCreated()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("one/two/three"));
    CTransportLog log;
    // None of the three nested folders exist yet; the first line creates the whole chain.
    log.LogPath(folder);
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("deep"));
    QCOMPARE(CTestFolders::readFile(folder + QStringLiteral("/COMM20240305.txt")),
             kBom + utf16(QStringLiteral("2024/03/05 14:07:09.031,a,Ex,deep\n")));
}

void tst_CTransportLog::openFailureReports12_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("folder");
    // A regular file where a folder should be: the folder cannot be made.
    QTest::newRow("folder is a file") << QStringLiteral("plain") << QStringLiteral("plain");
    QTest::newRow("parent is a file") << QStringLiteral("plain") << QStringLiteral("plain/logs");
    // The day's file name taken by a folder.
    QTest::newRow("day file is a folder") << QString() << QString();
}

void tst_CTransportLog::openFailureReports12()
{
    QFETCH(QString, blocker);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!blocker.isEmpty()) {
        QFile file(dir.filePath(blocker));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    } else {
        // A folder named exactly like the day's file makes the open fail even though the log
        // folder itself is usable.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("COMM20240305.txt")));
    }

    CTransportLog log;
    log.LogPath(folder.isEmpty() ? dir.path() : dir.filePath(folder));
    // The spy is attached after LogPath, so only errors from adding lines are counted.
    QSignalSpy errors(&log, &CTransportLog::ErrorOccurred);
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("lost"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), errorText());
    QCOMPARE(errors.at(0).at(1).toInt(), 12);

    // The writer goes on working once the folder is usable again.
    QTemporaryDir good;
    // Pointing the writer at a usable folder lets the next line succeed without a further signal,
    // so the count stays at 1.
    log.LogPath(good.path());
    log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("found"));
    QCOMPARE(errors.count(), 1);
    QVERIFY(QFile::exists(good.filePath(QStringLiteral("COMM20240305.txt"))));
}

void tst_CTransportLog::writeFailureReports16()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CTransportLog log;
    log.LogPath(dir.path());
    QSignalSpy errors(&log, &CTransportLog::ErrorOccurred);
    {
        // The day's file opens for appending, but every write fails: a full disk.
        const FileSizeLimit full(0);
        QVERIFY(full.IsSet());
        log.AddLog(kStamp, QStringLiteral("a"), QStringLiteral("no room"));
    }
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), errorText());
    QCOMPARE(errors.at(0).at(1).toInt(), 16);
}

void tst_CTransportLog::nodeInPlaceOfTheDaysFile_data()
{
    AddFileNodeRows();
}

// A day's file that is no regular file is never opened: with every
// automatic update's lines coming, each returns at once and is dropped, the
// failure is reported for the first one only, the node stays as it was,
// and the next day's file is written as always.
void tst_CTransportLog::nodeInPlaceOfTheDaysFile()
{
    QFETCH(QString, node);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString day = dir.filePath(QStringLiteral("COMM20240305.txt"));
    if (!MakeFileNode(node, day))
        QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
    // Records the node's type so the test can later show the log left the node as it was.
    const mode_t type = FileNodeType(day);

    CTransportLog log;
    log.LogPath(dir.path());
    QSignalSpy errors(&log, &CTransportLog::ErrorOccurred);
    QByteArray frame = bytes({0x02, 0x8A, 0x00});
    // The calls run under a watch whose inTime result tells whether they all returned.
    const WatchedCall watched = RunWatched(
        [&] {
            log.AddLog(kStamp, QStringLiteral("192.168.0.10"), QStringLiteral("Connected."));
            log.AddLog(kStamp, 1, QStringLiteral("192.168.0.10"), frame, frame.size());
            log.AddLog(kStamp, 2, QStringLiteral("192.168.0.10"), frame, frame.size());
            log.AddLog(kStamp.addDays(1), QStringLiteral("192.168.0.10"), QStringLiteral("Connected."));
        },
        node == QLatin1String("pipe") ? day : QString());
    QVERIFY2(watched.inTime, "the log did not return");
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), errorText());
    QCOMPARE(errors.at(0).at(1).toInt(), 12);
    // The node keeps its original type, so the log neither replaced nor removed it.
    QCOMPARE(FileNodeType(day), type);
    // The next day's file holds only the one line, proving the calls that hit the node wrote
    // nothing elsewhere.
    QCOMPARE(CTestFolders::readFile(dir.filePath(QStringLiteral("COMM20240306.txt"))),
             kBom + utf16(QStringLiteral("2024/03/06 14:07:09.031,192.168.0.10,Ex,Connected.\n")));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_CTransportLog)
#include "tst_CTransportLog.moc"
