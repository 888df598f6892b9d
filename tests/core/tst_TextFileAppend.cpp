/*
 * Tests AppendTextFile and TextLogAppender on paths inside a QTemporaryDir: each slot appends text
 * in a named code page, then checks the returned TextAppendResult, the bytes on disk or the node
 * left behind. The _data slots feed rows that the slots take with QFETCH. nodesAreNotAppendedTo
 * builds pipes, devices, dangling links and folders with the FileTestSupport helpers. It runs the
 * appends under RunWatched, so an append that never returns fails through `inTime`.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "TextFileAppend.h"

// Lets TextAppendResult be a column type in reportsFailures_data and be taken with QFETCH.
Q_DECLARE_METATYPE(TextAppendResult)

namespace {

// A file that cannot be opened reads as an empty array, so a missing file simply fails the byte
// comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_TextFileAppend : public QObject
{
    Q_OBJECT
private slots:
    // Two appends to one file: the byte-order mark comes once, at the start
    // of a new file, and only for the Unicode code pages.
    void appendsAndMarksNewFiles_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("expected");
        // The length 10 is explicit because the embedded zero bytes would end a C string early: 2
        // mark bytes plus 'a',0,'\n',0,'b',0,'\n',0 gives 10, so the second append adds no second
        // mark.
        QTest::newRow("UTF-16: little-endian with BOM")
            << "UTF-16" << QByteArray("\xFF\xFE" "a\0\n\0" "b\0\n\0", 10);
        // 3 mark bytes followed by 4 text bytes, 7 in all; the mark comes only from the first
        // append.
        QTest::newRow("UTF-8: with BOM") << "UTF-8" << QByteArray("\xEF\xBB\xBF" "a\nb\n");
        QTest::newRow("Shift_JIS: no mark") << "Shift_JIS" << QByteArray("a\nb\n");
    }

    void appendsAndMarksNewFiles()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The day's folder is made on the first write.
        const QString path = dir.filePath(QStringLiteral("logs/day.txt"));
        QCOMPARE(AppendTextFile(path, QStringLiteral("a\n"), codePage), TextAppendResult::Ok);
        QCOMPARE(AppendTextFile(path, QStringLiteral("b\n"), codePage), TextAppendResult::Ok);
        QCOMPARE(readAll(path), expected);
    }

    void reportsFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextAppendResult>("expected");
        // `blocker` is made as a regular file in reportsFailures, so no folder of that name can be
        // created and the open fails.
        QTest::newRow("folder is a file") << "blocker/day.txt" << "UTF-16" << "a\n" << TextAppendResult::OpenFailed;
        QTest::newRow("unknown code page") << "day.txt" << "no-such-codec" << "a\n" << TextAppendResult::WriteFailed;
        // The text is one character outside Latin-1, so the encoding, not the open, is what fails.
        QTest::newRow("text the code page cannot hold")
            << "day.txt" << "ISO-8859-1" << QString::fromUtf8("\xE6\x97\xA5\n") << TextAppendResult::WriteFailed;
    }

    void reportsFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QFETCH(TextAppendResult, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Made for every row, but only the first row's path runs through it.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(AppendTextFile(dir.filePath(name), text, codePage), expected);
    }

    void fullDiskIsAWriteFailure()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("day.txt"));
        // The file opens for appending, but no byte fits.
        const FileSizeLimit full(0);
        // Checked first so the row cannot pass merely because the limit was never put in place.
        QVERIFY(full.IsSet());
        QCOMPARE(AppendTextFile(path, QStringLiteral("a\n"), QStringLiteral("UTF-16")), TextAppendResult::WriteFailed);
    }

    // A day's path that is no regular file is never opened: not a pipe,
    // whether or not something reads it, nor a device or a link that leads
    // nowhere. Each append returns at once and leaves the node as it was;
    // a log reports it for its first line only and goes on with the next
    // day's file.
    void nodesAreNotAppendedTo_data()
    {
        QTest::addColumn<QString>("node");
        for (const char* node : {"pipe", "pipe with a reader", "zero device", "link loop", "link to a pipe", "folder"})
            QTest::newRow(node) << node;
    }

    void nodesAreNotAppendedTo()
    {
        QFETCH(QString, node);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString day = dir.filePath(QStringLiteral("day.txt"));
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        const bool piped = node.contains(QLatin1String("pipe"));
        // In the link row the pipe goes at `pipe` and `day` becomes a link to it; in the other
        // piped rows `day` is the pipe itself.
        if (piped)
            QVERIFY(MakeFileNode(QStringLiteral("pipe"), node.startsWith(QLatin1String("link")) ? pipe : day));
        if (node == QLatin1String("link to a pipe"))
            QVERIFY(QFile::link(pipe, day));
        else if (node == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(day));
        else if (!piped && !MakeFileNode(node, day))
            QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
        // The real pipe behind `day`, which RunWatched is given for the piped rows.
        const QString held = node.startsWith(QLatin1String("link")) ? pipe : day;
        int reader = -1;
        if (node == QLatin1String("pipe with a reader"))
            QVERIFY((reader = ::open(QFile::encodeName(day).constData(), O_RDONLY | O_NONBLOCK)) >= 0);
        // Taken before the appends and compared after, showing the node was neither replaced nor
        // removed.
        const mode_t type = FileNodeType(day);

        TextAppendResult first = TextAppendResult::Ok;
        QList<int> reported;
        const QString next = dir.filePath(QStringLiteral("next day.txt"));
        const WatchedCall watched = RunWatched(
            [&] {
                first = AppendTextFile(day, QStringLiteral("a\n"), QStringLiteral("UTF-16"));
                TextLogAppender log;
                // The paths run day, day, day, next, day, and the expected reports are {12, 0, 0,
                // 0, 0}: only the first line to `day` reports, the next day's file takes its line,
                // and coming back to `day` still reports nothing.
                for (const QString& path : {day, day, day, next, day})
                    reported << log.Append(path, QStringLiteral("b\n"), QStringLiteral("UTF-16"));
            },
            piped ? held : QString());
        char taken[16];
        // A count of 0 or -1 means nothing reached the pipe; any positive count is a line that got
        // through.
        const ssize_t written = reader >= 0 ? ::read(reader, taken, sizeof taken) : -1;
        if (reader >= 0)
            ::close(reader);
        QVERIFY2(watched.inTime, "the append did not return");
        QCOMPARE(first, TextAppendResult::NotRegularFile);
        QCOMPARE(reported, QList<int>({12, 0, 0, 0, 0}));
        // UTF-16 mark FF FE followed by 'b',0,'\n',0, 6 bytes: the new day's file is written
        // normally.
        QCOMPARE(readAll(next), QByteArray("\xFF\xFE" "b\0\n\0", 6));
        QCOMPARE(FileNodeType(day), type);
        QVERIFY2(written <= 0, "the reader of the pipe got a line");
    }
};

QTEST_GUILESS_MAIN(tst_TextFileAppend)
#include "tst_TextFileAppend.moc"
