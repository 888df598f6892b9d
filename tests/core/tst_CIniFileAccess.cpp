/*
 * Exercises CIniFileAccess end to end with Qt Test: it reads INI bytes in several encodings into
 * IniData records plus a section index, looks values up, edits them, and writes them back with or
 * without merging into the file on disk. The helpers build encoded byte arrays, write and read raw
 * files, and render records as compact strings, so most checks compare exact bytes or listings.
 * QtTest calls init() before every test, which gives each test a fresh temporary folder. The tests
 * read accessor members directly (lines, index, deleteList, text, path, codePage) and call
 * internal helpers such as f_IniToFile, f_Settle, f_GetFeedCode and f_Snapshot. The POSIX tests
 * near the end make pipes, device nodes, link loops and file-size limits to drive writes into
 * failure.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <QTextCodec>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "CIniFileAccess.h"

namespace {

// Emits each UTF-16 code unit low byte first, with no byte order mark. A character outside the BMP
// comes out as two surrogate units, because iterating a QString yields code units. Example: 'A'
// (0x0041) gives bytes 41 00.
QByteArray utf16le(const QString& s)
{
    QByteArray b;
    for (const QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// Same as utf16le but with the high byte first: 'A' gives 00 41.
QByteArray utf16be(const QString& s)
{
    QByteArray b;
    for (const QChar c : s) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// Works on UCS-4 code points, so a surrogate pair becomes one four-byte unit. The bytes array is
// built big-endian, and the little-endian case reads it backwards. Example: U+540D gives 00 00 54
// 0D big-endian and 0D 54 00 00 little-endian.
QByteArray utf32(const QString& s, bool littleEndian)
{
    QByteArray b;
    for (const uint u : s.toUcs4()) {
        const char bytes[4] = {char(u >> 24), char((u >> 16) & 0xFF), char((u >> 8) & 0xFF), char(u & 0xFF)};
        for (int i = 0; i < 4; ++i)
            b.append(littleEndian ? bytes[3 - i] : bytes[i]);
    }
    return b;
}

// Encodes through Qt's Shift_JIS codec. The tests write its output as files without any mark.
QByteArray shiftJis(const QString& s)
{
    return QTextCodec::codecForName("Shift_JIS")->fromUnicode(s);
}

// What the program writes: "UTF-16" with its mark.
QByteArray written(const QString& s)
{
    // Line ends in s are kept as given, so "\n" stays LF. These are the exact bytes that every
    // default UTF-16 write is compared against.
    return QByteArray("\xFF\xFE", 2) + utf16le(s);
}

} // namespace

// The test object. Its dir member is replaced before each test, so files never carry over from one
// test to the next.
class tst_CIniFileAccess : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir;

    // Paths are valid only after init() has created dir for the running test.
    QString file(const QString& name) const { return dir->filePath(name); }

    // A failing QVERIFY or QCOMPARE here returns from put only, but QtTest still records the
    // failure for the running test. Truncate makes a second put to the same path replace the whole
    // file.
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // Returns the "<missing>" marker when the file cannot be opened, so a missing file never
    // compares equal to expected empty bytes.
    static QByteArray get(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return f.readAll();
    }

    // The accessor's records as a compact listing: section|key|value|quoted.
    static QStringList records(const QList<IniData*>* list)
    {
        QStringList out;
        // A null section prints as "<null>", so records from before the first header can be told
        // apart from a section with an empty name. A quoted record adds "q" as the fourth field.
        for (const IniData* d : *list)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(d->section.isNull() ? QStringLiteral("<null>") : d->section, d->key, d->value,
                            d->quoted ? QStringLiteral("q") : QString());
        return out;
    }

    // Passing "<default>" as the default lets callers tell a missing key (the marker) from a
    // present empty value ("").
    static QString lookup(const CIniFileAccess& ini, const QString& section, const QString& key)
    {
        QString v;
        ini.GetIniString(section, key, QStringLiteral("<default>"), &v);
        return v;
    }

    // The records rendered as the file text (without encoding).
    static QString render(const CIniFileAccess& ini)
    {
        QString out;
        // Serializes the accessor's own line list. In these tests the rendered text always uses
        // "\n" line ends, whatever line ends were read.
        ini.f_IniToFile(&out, ini.lines);
        return out;
    }

    // The file type at `path`, links not followed; 0 when nothing is there.
    static mode_t typeAt(const QString& path)
    {
        struct stat st;
        // lstat reports a symbolic link as S_IFLNK rather than following it, and it does not fail
        // with ELOOP on a link that points to itself.
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }

    // The write, on a thread of its own. Should it open `pipe` to read it,
    // a writer comes and goes until the write has returned: the read then
    // ends instead of waiting, so a write that reads the pipe fails the test
    // rather than hanging it. `pipeRead` tells whether that happened.
    static int writeBesidePipe(CIniFileAccess& ini, const QString& path, bool withoutMerge, const QString& pipe,
                               bool* pipeRead)
    {
        // done is atomic because the main thread polls it while the writer thread sets it. result
        // is a plain int because it is read only after join, which orders the two accesses.
        std::atomic<bool> done{false};
        int result = 0;
        // The lambda holds ini by reference, so the main thread must not touch the accessor until
        // join.
        std::thread writer([&] {
            result = ini.WriteIniFile(path, withoutMerge, CIniFileAccess::CODEPAGE_UTF16);
            done = true;
        });
        const QByteArray pipeName = QFile::encodeName(pipe);
        *pipeRead = false;
        while (!done) {
            if (!pipe.isEmpty()) {
                // Opens only while someone has the pipe open for reading.
                const int fd = ::open(pipeName.constData(), O_WRONLY | O_NONBLOCK);
                // With O_NONBLOCK, opening a FIFO for writing fails when no reader has it open. A
                // successful open therefore means the write under test opened the pipe to read.
                // Closing at once gives that reader end of file instead of a wait.
                if (fd >= 0) {
                    *pipeRead = true;
                    ::close(fd);
                }
            }
            // Yielding keeps the polling loop from starving the writer thread on a single core.
            std::this_thread::yield();
        }
        // Joining before return avoids destroying a joinable std::thread, which would call
        // std::terminate.
        writer.join();
        return result;
    }

private slots:
    void init()
    {
        // Resetting destroys the previous QTemporaryDir, which removes its folder and everything
        // the last test left there.
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
    }

    // --- reading -----------------------------------------------------------

    void keyLineGrammar_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("quoted");

        // Quoted values: blanks outside the quotes are trimmed, the enclosing pair is removed and
        // quoted is set. A single quote, or a quote at one end only, stays as plain text.
        QTest::newRow("quoted two words, blanks around") << "Name = \"two words\" " << "Name" << "two words" << true;
        QTest::newRow("two quotes: empty, quoted") << "Name=\"\"" << "Name" << "" << true;
        QTest::newRow("one quote stays") << "Name=\"" << "Name" << "\"" << false;
        QTest::newRow("inner quotes stay") << "k=\"a \" b\"" << "k" << "a \" b" << true;
        QTest::newRow("quote at one end only") << "k=\"abc" << "k" << "\"abc" << false;
        QTest::newRow("empty value") << "Name=" << "Name" << "" << false;
        // Only the first '=' splits the line, so a ';' or '=' after it belongs to the value.
        QTest::newRow("semicolon after equals is value") << "a=b;c" << "a" << "b;c" << false;
        QTest::newRow("second equals is value") << "a = b=c " << "a" << "b=c" << false;
        QTest::newRow("blanks inside key kept") << "StartDay Year=2026" << "StartDay Year" << "2026" << false;
        QTest::newRow("tab trimmed") << "\tk\t=\tv\t" << "k" << "v" << false;
        // An expected empty key means the line becomes a raw record whose value is the whole line,
        // untrimmed. A ';' before the first '=' causes this, as do a comment, an empty or blank
        // key, or no '=' at all.
        QTest::newRow("semicolon before equals: raw") << "a;b=c" << "" << "a;b=c" << false;
        QTest::newRow("comment: raw") << "; x=1" << "" << "; x=1" << false;
        QTest::newRow("empty key: raw") << "=x" << "" << "=x" << false;
        QTest::newRow("blank key: raw") << "  =\"x\"" << "" << "  =\"x\"" << false;
        QTest::newRow("no equals: raw") << "just words" << "" << "just words" << false;
        QTest::newRow("blank line: raw") << "" << "" << "" << false;
        // These bracket lines are not headers, so they stay raw records inside section S.
        QTest::newRow("indented header is no header") << "  [A]" << "" << "  [A]" << false;
        QTest::newRow("empty brackets are no header") << "[]" << "" << "[]" << false;
        QTest::newRow("blank brackets are no header") << "[  ]" << "" << "[  ]" << false;
    }

    void keyLineGrammar()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, quoted);

        // The line sits between a header and a following "last=1", so the record under test is at
        // index 0. A count of 2 shows the line gave exactly one record. The header line itself is
        // no record.
        put(file("g.ini"), shiftJis("[S]\r\n" + line + "\r\nlast=1\r\n"));
        CIniFileAccess ini(file("g.ini"));
        QCOMPARE(ini.lines->size(), 2);
        const IniData* d = ini.lines->at(0);
        QCOMPARE(d->section, QStringLiteral("S"));
        QCOMPARE(d->key, key);
        QCOMPARE(d->value, value);
        QCOMPARE(d->quoted, quoted);
        // Empty is not null: a null value would be taken for a deletion.
        QVERIFY(!d->key.isNull());
        QVERIFY(!d->value.isNull());
        // Only real keys are looked up. An empty key would instead return the section's first
        // plain line, as sectionIndexAndExactMatch shows.
        if (!key.isEmpty())
            QCOMPARE(lookup(ini, "S", key), value);
    }

    void headerLines_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("section"); // empty: no header

        QTest::newRow("plain") << "[A]" << "A";
        // Text after the closing bracket is ignored, a missing ']' still names the section, and
        // blanks inside the brackets are trimmed from the name.
        QTest::newRow("word after bracket ignored") << "[A] word" << "A";
        QTest::newRow("no closing bracket") << "[B" << "B";
        QTest::newRow("blanks trimmed") << "[ Header Info ]" << "Header Info";
        QTest::newRow("trailing blank in name trimmed") << "[ScheduleData 001 ]" << "ScheduleData 001";
        QTest::newRow("indented") << "  [A]" << "";
        QTest::newRow("empty") << "[]" << "";
        QTest::newRow("blank") << "[ ]" << "";
    }

    void headerLines()
    {
        QFETCH(QString, header);
        QFETCH(QString, section);
        // Section Z with a key comes first, then the line under test, then k=1. If the line is no
        // header, k stays in Z.
        put(file("h.ini"), shiftJis("[Z]\nz=0\n" + header + "\nk=1\n"));
        CIniFileAccess ini(file("h.ini"));
        QCOMPARE(lookup(ini, section.isEmpty() ? "Z" : section, "k"), QStringLiteral("1"));
        // A real header ends Z, so k must not be found in Z.
        if (!section.isEmpty())
            QCOMPARE(lookup(ini, "Z", "k"), QStringLiteral("<default>"));
    }

    void sectionIndexAndExactMatch()
    {
        // One file covers a comment before any header, a section with no lines, a repeated key and
        // a comment between keys.
        put(file("m.ini"), shiftJis("; top\r\n[Models]\r\nA=1\r\n[Empty]\r\n[Other]\r\nB=2\r\nB=3\r\n; c\r\nC=4\r\n"));
        CIniFileAccess ini(file("m.ini"));

        // The header is no record; the section's first line is where its entry points.
        QCOMPARE(ini.index->value("MODELS", -1), 1);
        // Record 0 is "; top" with a null section, so Models starts at record 1. Index keys are
        // the section names upper-cased.
        QCOMPARE(ini.lines->at(1)->key, QStringLiteral("A"));
        // The index test ignores case, the match does not.
        QCOMPARE(lookup(ini, "Models", "A"), QStringLiteral("1"));
        // "models" finds the index entry after upper-casing, but the records' section "Models" is
        // matched exactly, so the lookup falls back to the default. Keys are matched exactly too.
        QCOMPARE(lookup(ini, "models", "A"), QStringLiteral("<default>"));
        QCOMPARE(lookup(ini, "Models", "a"), QStringLiteral("<default>"));
        // A header followed directly by a header has no entry.
        QVERIFY(!ini.index->contains("EMPTY"));
        QCOMPARE(lookup(ini, "Empty", "B"), QStringLiteral("<default>"));
        // A repeated key: the first one counts, and both are listed.
        QCOMPARE(lookup(ini, "Other", "B"), QStringLiteral("2"));
        QStringList keys;
        // Each GetIniKeys call replaces the list's content rather than appending to it; for an
        // unknown section the list is left empty.
        ini.GetIniKeys("Other", keys);
        QCOMPARE(keys, QStringList({"B", "B", "C"}));
        ini.GetIniKeys("Models", keys);
        QCOMPARE(keys, QStringList({"A"}));
        ini.GetIniKeys("Nowhere", keys);
        QVERIFY(keys.isEmpty());
        // The empty key names the section's first plain line.
        QCOMPARE(lookup(ini, "Other", ""), QStringLiteral("; c"));
    }

    void linesBeforeFirstHeader()
    {
        put(file("p.ini"), shiftJis("a=1\r\n; note\r\n[S]\r\nk=v\r\n"));
        CIniFileAccess ini(file("p.ini"));
        // Lines before the first header get a null section. A key line there has its key split
        // out, yet its value keeps the whole line "a=1".
        QCOMPARE(records(ini.lines), QStringList({"<null>|a|a=1|", "<null>||; note|", "S|k|v|"}));
        // Those lines are indexed under the empty name at position 0, so a lookup with "" reaches
        // them.
        QCOMPARE(ini.index->value("", -1), 0);
        QCOMPARE(lookup(ini, "", "a"), QStringLiteral("a=1"));
    }

    void missingAndEmptyFiles_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }

    void missingAndEmptyFiles()
    {
        // A missing file and an empty file both read as success (0) and leave lines and index
        // empty.
        QFETCH(bool, create);
        if (create)
            put(file("e.ini"), QByteArray());
        CIniFileAccess ini;
        QCOMPARE(ini.ReadIniFile(file("e.ini")), 0);
        QVERIFY(ini.lines->isEmpty());
        QVERIFY(ini.index->isEmpty());
        QCOMPARE(lookup(ini, "S", "k"), QStringLiteral("<default>"));
        QCOMPARE(ini.GetIniInt("S", "k", 7), 7);
        // keys starts non-empty to show that GetIniKeys clears it even when the section is absent.
        QStringList keys{"stale"};
        ini.GetIniKeys("S", keys);
        QVERIFY(keys.isEmpty());
    }

    void rereadReplacesContent()
    {
        put(file("1.ini"), shiftJis("[A]\nx=1\n"));
        put(file("2.ini"), shiftJis("[B]\ny=2\n"));
        CIniFileAccess ini(file("1.ini"));
        // A null value records a deletion in deleteList even for a key that was never held.
        ini.SetIniString("A", "gone", QString());
        // Reading a second file replaces lines and index wholesale; nothing from 1.ini stays
        // answerable.
        QCOMPARE(ini.ReadIniFile(file("2.ini")), 0);
        QCOMPARE(lookup(ini, "A", "x"), QStringLiteral("<default>"));
        QCOMPARE(lookup(ini, "B", "y"), QStringLiteral("2"));
        // Reading keeps what is pending for the next write.
        QCOMPARE(ini.deleteList.size(), 1);
    }

    void getIniInt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expected");
        // The default -99 comes back whenever the value is not a whole decimal int: past the int
        // range, with trailing characters, with a hex prefix, empty or missing. A sign and blanks
        // inside quotes are accepted.
        QTest::newRow("plain") << "n=42" << 42;
        QTest::newRow("blanks inside quotes") << "n=\" 42 \"" << 42;
        QTest::newRow("negative") << "n=-7" << -7;
        QTest::newRow("plus sign") << "n=+5" << 5;
        QTest::newRow("quoted") << "n=\"12\"" << 12;
        QTest::newRow("int max") << "n=2147483647" << 2147483647;
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so
        // negating it would not give an int constant.
        QTest::newRow("int min") << "n=-2147483648" << int(-2147483647 - 1);
        QTest::newRow("overflow") << "n=2147483648" << -99;
        QTest::newRow("far overflow") << "n=99999999999" << -99;
        QTest::newRow("trailing junk") << "n=4x" << -99;
        QTest::newRow("hex") << "n=0x10" << -99;
        QTest::newRow("empty") << "n=" << -99;
        QTest::newRow("missing") << "m=1" << -99;
    }

    void getIniInt()
    {
        QFETCH(QString, line);
        QFETCH(int, expected);
        put(file("n.ini"), shiftJis("[S]\n" + line + "\n"));
        CIniFileAccess ini(file("n.ini"));
        QCOMPARE(ini.GetIniInt("S", "n", -99), expected);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        // The value mixes CJK characters, a Latin letter with a caron and a bracket character, so
        // every encoding has multibyte characters to decode.
        const QString v = QStringLiteral("名前 č 不」");
        const QString t = "[S]\r\nk=" + v + "\r\n";
        // Each marked row puts a byte order mark before the text, and the mark picks the decoder.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + t.toUtf8() << v;
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE", 2) + utf16le(t) << v;
        QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF", 2) + utf16be(t) << v;
        // The UTF-32LE mark starts with the UTF-16LE mark FF FE. Only the two zero bytes after it
        // tell the two apart, and the row expects the four-byte form.
        QTest::newRow("UTF-32LE mark") << QByteArray("\xFF\xFE\x00\x00", 4) + utf32(t, true) << v;
        QTest::newRow("UTF-32BE mark") << QByteArray("\x00\x00\xFE\xFF", 4) + utf32(t, false) << v;
        // 0x5C is a backslash here, also as the second byte of 表 (95 5C) it
        // must stay part of the character.
        const QString sj = QStringLiteral("C:\\表\\データ");
        // With no mark the bytes are read as Shift_JIS, also when the file has LF line ends or no
        // final line end.
        QTest::newRow("no mark: Shift_JIS") << shiftJis("[S]\r\nk=" + sj + "\r\n") << sj;
        QTest::newRow("no mark, LF only") << shiftJis("[S]\nk=" + sj) << sj;
        // UTF-8 bytes without a mark are decoded as Shift_JIS, so the expected value is whatever
        // that codec makes of C3 A9.
        QTest::newRow("UTF-8 without mark is not UTF-8")
            << QByteArray("[S]\nk=\xC3\xA9\n") << QTextCodec::codecForName("Shift_JIS")->toUnicode("\xC3\xA9");
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        put(file("c.ini"), bytes);
        CIniFileAccess ini(file("c.ini"));
        QCOMPARE(lookup(ini, "S", "k"), expected);
        // The decoded text must not keep the mark as a leading U+FEFF character.
        QVERIFY(!ini.text.startsWith(QChar(0xFEFF)));
    }

    // Every character here has a 0x0D byte in UTF-16, as has every CRLF.
    void utf16WithCarriageReturnBytesReadsExactly()
    {
        const QString name = QStringLiteral("不」č－");
        put(file("u.ini"), written("[Setting 001]\r\nName=" + name + "\r\nIP=10.0.0.13\r\n; \u010D\r\n"));
        CIniFileAccess ini(file("u.ini"));
        QCOMPARE(lookup(ini, "Setting 001", "Name"), name);
        QCOMPARE(lookup(ini, "Setting 001", "IP"), QStringLiteral("10.0.0.13"));
        // text holds the whole decoded file. Here it matches the CRLF input character for
        // character, showing that no 0x0D byte inside a character was taken for a line end.
        QCOMPARE(ini.text, "[Setting 001]\r\nName=" + name + "\r\nIP=10.0.0.13\r\n; \u010D\r\n");
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Three line-end styles, one of them without a final line end, must give the same records
        // and the same text.
        QTest::newRow("CRLF") << QByteArray("[S]\r\na=1\r\nb=2\r\n");
        QTest::newRow("LF") << QByteArray("[S]\na=1\nb=2\n");
        QTest::newRow("mixed, no final feed") << QByteArray("[S]\r\na=1\nb=2");
    }

    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        put(file("l.ini"), bytes);
        CIniFileAccess ini(file("l.ini"));
        QCOMPARE(records(ini.lines), QStringList({"S|a|1|", "S|b|2|"}));
        // text turns every line end into CRLF and adds one after a last line that had none.
        QCOMPARE(ini.text, QStringLiteral("[S]\r\na=1\r\nb=2\r\n"));
    }

    void feedCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("feed");
        // f_GetFeedCode returns the first line break found. LF followed by CR counts as one "\n\r"
        // break, CR followed by LF as "\r\n", and text with no break gives "".
        QTest::newRow("crlf") << "a\r\nb" << "\r\n";
        QTest::newRow("lfcr first") << "a\n\rb\r\n" << "\n\r";
        QTest::newRow("lf") << "a\nb" << "\n";
        QTest::newRow("cr") << "a\rb" << "\r";
        QTest::newRow("none") << "ab" << "";
    }

    void feedCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, feed);
        QCOMPARE(CIniFileAccess::f_GetFeedCode(text), feed);
    }

    // A section seen twice: only its first occurrence answers lookups, and its
    // later lines never become values of keys; the file is written back as it was.
    void repeatedSection()
    {
        // Section A appears twice, the second time after B.
        const QString t = "[A]\nx=1\n[B]\ny=2\n[A]\nx=9\nz=3\n[C]\nw=4\n";
        put(file("r.ini"), written(t));
        CIniFileAccess ini(file("r.ini"));
        // Only the first A answers. Neither x=9 nor z from the second copy is seen.
        QCOMPARE(lookup(ini, "A", "x"), QStringLiteral("1"));
        QCOMPARE(lookup(ini, "A", "z"), QStringLiteral("<default>"));
        // The second A's lines are not taken into B either.
        QCOMPARE(lookup(ini, "B", "z"), QStringLiteral("<default>"));
        QCOMPARE(lookup(ini, "B", "x"), QStringLiteral("<default>"));
        QCOMPARE(lookup(ini, "C", "w"), QStringLiteral("4"));
        QStringList keys;
        ini.GetIniKeys("B", keys);
        QCOMPARE(keys, QStringList({"y"}));

        // The repeated section's lines go back as comments: they never
        // become keys, whatever edits do to the section before them.
        const QByteArray inert = written("[A]\nx=1\n[B]\ny=2\n;[A]\n;x=9\n;z=3\n[C]\nw=4\n");
        // Both write modes must give identical bytes. The second A's header and keys go back with
        // ';' in front, so they cannot become keys on a later read.
        QCOMPARE(ini.WriteIniFile(file("r.ini")), 0);
        QCOMPARE(get(file("r.ini")), inert);
        QCOMPARE(ini.WriteIniFile(file("r2.ini"), true, "UTF-16"), 0);
        QCOMPARE(get(file("r2.ini")), inert);
    }

    void editsAroundRepeatedSection()
    {
        const QString p = file("rep.ini");
        // B has no lines and A repeats after it. New keys for A and B must land in the first A and
        // in B, not in the repeated copy.
        put(p, written("[A]\nx=1\n[B]\n[A]\nz=3\n"));
        CIniFileAccess ini(p);
        ini.SetIniString("B", "k", "v");
        ini.SetIniString("A", "y", "2");
        ini.SetIniString("A", "z", "4");
        QCOMPARE(ini.WriteIniFile(p), 0);
        // y and z=4 are appended to the first A, k goes into B, and the repeated copy with z=3 is
        // written as comments.
        QCOMPARE(get(p), written("[A]\nx=1\ny=2\nz=4\n[B]\nk=v\n;[A]\n;z=3\n"));
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "A", "z"), QStringLiteral("4"));
        QCOMPARE(lookup(back, "B", "k"), QStringLiteral("v"));
    }

    // --- edits ---------------------------------------------------------------

    void editSemantics()
    {
        // After its last key, A has a comment and a blank line, and B holds a quoted value.
        put(file("s.ini"), written("[A]\nx=1\ny=2\n; end of A\n\n[B]\nq=\"quoted\"\n"));
        CIniFileAccess ini(file("s.ini"));

        // A new key goes after the section's last key, before its closing lines.
        ini.SetIniString("A", "n", "new");
        // A key set through the three-argument form loses its quotes, keeps its place.
        ini.SetIniString("B", "q", "plain");
        // Integers are written as decimal text, negative sign and zero included.
        ini.SetIniInt("B", "neg", -5);
        ini.SetIniInt("B", "zero", 0);
        // The fourth argument writes the value quoted. Section C is new, so its header goes at the
        // end.
        ini.SetIniString("C", "k", "v", true);
        // An empty, non-null value adds the key with nothing after '='. Only a null value deletes.
        ini.SetIniString("A", "e", "");
        // New keys go after a section's last key: n and e before "; end of A", neg and zero after
        // q.
        QCOMPARE(render(ini), QStringLiteral("[A]\nx=1\ny=2\nn=new\ne=\n; end of A\n\n[B]\nq=plain\nneg=-5\nzero=0\n"
                                             "[C]\nk=\"v\"\n"));
        QCOMPARE(lookup(ini, "A", "n"), QStringLiteral("new"));
        QCOMPARE(lookup(ini, "A", "e"), QStringLiteral(""));
        QCOMPARE(ini.GetIniInt("B", "neg", 0), -5);

        // Deleting a section keeps its plain lines, written without a header.
        ini.SetIniString("A", QString(), "ignored");
        // A's header and keys are gone. Its comment and blank line stay at the top, now before any
        // header.
        QCOMPARE(render(ini), QStringLiteral("; end of A\n\n[B]\nq=plain\nneg=-5\nzero=0\n[C]\nk=\"v\"\n"));
        QCOMPARE(lookup(ini, "A", "x"), QStringLiteral("<default>"));
        QVERIFY(!ini.index->contains("A"));

        // Set again, the section goes to the end.
        ini.SetIniString("A", "x", "back");
        // A null value deletes one key; the rest of B keeps its order.
        ini.SetIniString("B", "neg", QString());
        QCOMPARE(render(ini),
                 QStringLiteral("; end of A\n\n[B]\nq=plain\nzero=0\n[C]\nk=\"v\"\n[A]\nx=back\n"));
        // The re-created A holds only the new key; nothing of the old A returns.
        QStringList keys;
        ini.GetIniKeys("A", keys);
        QCOMPARE(keys, QStringList({"x"}));

        // A null section clears everything.
        ini.SetIniString(QString(), "k", "v");
        QVERIFY(ini.lines->isEmpty());
        QVERIFY(ini.index->isEmpty());
        QCOMPARE(lookup(ini, "B", "q"), QStringLiteral("<default>"));
    }

    // Spellings of one section that differ in case are one section of the
    // file: edits never write its header twice, so no key is lost on reading.
    void sectionSpelledInAnotherCase()
    {
        const QString p = file("case.ini");
        put(p, written("[Models]\na=1\n[Next]\nn=1\n"));
        CIniFileAccess ini(p);
        // "MODELS" hits the index entry of "Models", so b joins the existing records instead of a
        // second header. The record keeps the spelling "MODELS", which is why the lookup under
        // "Models" misses it and GetIniKeys("Models") lists only a and c.
        ini.SetIniString("MODELS", "b", "2");
        ini.SetIniString("Models", "c", "3");
        QCOMPARE(lookup(ini, "MODELS", "b"), QStringLiteral("2"));
        QCOMPARE(lookup(ini, "Models", "b"), QStringLiteral("<default>"));
        QStringList keys;
        ini.GetIniKeys("Models", keys);
        QCOMPARE(keys, QStringList({"a", "c"}));
        // Rendering writes one header for all spellings, so the three keys sit under [Models] in
        // the order they were added.
        QCOMPARE(render(ini), QStringLiteral("[Models]\na=1\nb=2\nc=3\n[Next]\nn=1\n"));
        QCOMPARE(ini.WriteIniFile(p), 0);
        QCOMPARE(get(p), written("[Models]\na=1\nb=2\nc=3\n[Next]\nn=1\n"));

        // Read back from the file, every key sits under the single header "Models", so all three
        // are found.
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "Models", "a"), QStringLiteral("1"));
        QCOMPARE(lookup(back, "Models", "b"), QStringLiteral("2"));
        QCOMPARE(lookup(back, "Models", "c"), QStringLiteral("3"));

        // Deleting the section under either spelling takes all of it.
        ini.SetIniString("models", QString(), QString());
        QCOMPARE(render(ini), QStringLiteral("[Next]\nn=1\n"));
        ini.SetIniString("Models", "d", "4");
        QCOMPARE(render(ini), QStringLiteral("[Next]\nn=1\n[Models]\nd=4\n"));
    }

    // A key set through another spelling of its section is the key the file
    // holds: changed in place, never added a second time.
    void existingKeyThroughAnotherSpelling()
    {
        const QString p = file("spelling.ini");
        put(p, written("[Models]\na=1\nb=1\n[Next]\nn=1\n"));
        CIniFileAccess ini(p);
        // Setting an existing key through "MODELS" changes that record in place. The lookup under
        // the file's own spelling sees the new value.
        QCOMPARE(ini.SetIniString("MODELS", "a", "2"), 0);
        QCOMPARE(render(ini), QStringLiteral("[Models]\na=2\nb=1\n[Next]\nn=1\n"));
        QCOMPARE(lookup(ini, "Models", "a"), QStringLiteral("2"));
        // Deleting through "models" removes b, the record the file holds.
        ini.SetIniString("models", "b", QString());
        QCOMPARE(render(ini), QStringLiteral("[Models]\na=2\n[Next]\nn=1\n"));

        // The merge write lays it over the file's own key the same way.
        CIniFileAccess other;
        other.SetIniString("MODELS", "a", "3");
        QCOMPARE(other.WriteIniFile(p), 0);
        QCOMPARE(get(p), written("[Models]\na=3\nb=1\n[Next]\nn=1\n"));
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "Models", "a"), QStringLiteral("3"));
    }

    void namesThatReadBackOtherwise_data()
    {
        // A result of -1 means every setter form refuses the name and records nothing. A result of
        // 0 means the name survives a write and a read unchanged.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("section with ]") << "A]B" << "k" << -1;
        QTest::newRow("section with line break") << "A\n[B" << "k" << -1;
        // A lone CR is no line break to the reader, so it may stay inside a name.
        QTest::newRow("section with a lone CR reads back") << "A\rB" << "k" << 0;
        QTest::newRow("section with blanks around") << " A" << "k" << -1;
        QTest::newRow("key with =") << "A" << "k=x" << -1;
        QTest::newRow("key with leading ;") << "A" << ";k" << -1;
        QTest::newRow("key with ; inside") << "A" << "k;x" << -1;
        QTest::newRow("key with leading [ reads back") << "A" << "[B]" << 0;
        QTest::newRow("key that opens a header reads back") << "A" << "[note" << 0;
        QTest::newRow("key with empty brackets reads back") << "A" << "[]k" << 0;
        QTest::newRow("key with a lone CR reads back") << "A" << "k\rj" << 0;
        QTest::newRow("key with blanks around") << "A" << "k " << -1;
        QTest::newRow("key with line break") << "A" << "k\n[B]" << -1;
        // fromUtf8 with an explicit length of 3 keeps the NUL inside the QString.
        QTest::newRow("key with NUL") << "A" << QString::fromUtf8("k\0x", 3) << -1;
        QTest::newRow("section with = reads back") << "A=B" << "k" << 0;
        QTest::newRow("section with ; reads back") << ";A" << "k" << 0;
        QTest::newRow("key with ] reads back") << "A" << "k]x" << 0;
        QTest::newRow("key with [ inside reads back") << "A" << "k[x" << 0;
    }

    void namesThatReadBackOtherwise()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, result);
        const QString p = file("names.ini");
        CIniFileAccess ini;
        // A first key gives the file a known content to compare with when the name under test is
        // refused.
        ini.SetIniString("A", "first", "1");
        // All four setter forms, the deleting one included, must give the same result for one
        // name.
        QCOMPARE(ini.SetIniString(section, key, "v"), result);
        QCOMPARE(ini.SetIniInt(section, key, 5), result);
        QCOMPARE(ini.SetIniString(section, key, QString()), result);
        QCOMPARE(ini.SetIniString(section, key, "v", true), result);
        QCOMPARE(ini.WriteIniFile(p), 0);
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "A", "first"), QStringLiteral("1"));
        if (result == 0) {
            QCOMPARE(lookup(back, section, key), QStringLiteral("v"));
        } else {
            // After a refusal, lines hold only the first key, the file holds only it, and
            // deleteList stays empty, so the deleting form recorded nothing either.
            QCOMPARE(records(ini.lines), QStringList{"A|first|1|"});
            QCOMPARE(get(p), written("[A]\nfirst=1\n"));
            QVERIFY(ini.deleteList.isEmpty());
        }
    }

    // Deleting a section whose keys repeat leaves the next copies findable.
    void deleteSectionWithRepeatedKeys()
    {
        const QString p = file("repeat.ini");
        // Both x and y occur more than once in A.
        put(p, written("[A]\nx=1\ny=1\nx=2\ny=2\nx=3\n[B]\nx=9\n"));
        CIniFileAccess ini(p);
        ini.SetIniString("A", QString(), QString());
        // Deleting A removes all its records, duplicates included. B's x is untouched.
        QCOMPARE(render(ini), QStringLiteral("[B]\nx=9\n"));
        QCOMPARE(lookup(ini, "A", "x"), QStringLiteral("<default>"));
        QCOMPARE(lookup(ini, "B", "x"), QStringLiteral("9"));
        ini.SetIniString("A", "x", "new");
        // The re-created A goes after B and holds only the new key, with no older copy of x in it.
        QCOMPARE(render(ini), QStringLiteral("[B]\nx=9\n[A]\nx=new\n"));
    }

    void deleteListRecording()
    {
        CIniFileAccess ini;
        ini.SetIniString("A", "k", QString());
        ini.SetIniString("A", "k", QString());          // listed once
        ini.SetIniString("A", QString(), "x");          // [A, null]
        ini.SetIniString("A", "", QString());           // [A, ""] differs from [A, null]
        ini.SetIniString("B", "k", "v");
        ini.SetIniString("B", "k", QString());
        ini.SetIniString(QString(), QString(), QString());
        // Five entries: a repeated [A, k] is listed once, B's deletion is recorded although B was
        // set just before, and a null section records [null, null].
        QCOMPARE(ini.deleteList.size(), 5);
        const QList<QStringList> expected{{"A", "k"}, {"A", QString()}, {"A", ""}, {"B", "k"}, {QString(), QString()}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(ini.deleteList.at(i), expected.at(i));
            // Null-ness is compared part by part because QString equality treats a null and an
            // empty string as equal, so the list comparison above cannot tell [A, null] from [A,
            // ""].
            QCOMPARE(ini.deleteList.at(i).at(0).isNull(), expected.at(i).at(0).isNull());
            QCOMPARE(ini.deleteList.at(i).at(1).isNull(), expected.at(i).at(1).isNull());
        }
    }

    // Removing a section's only key must not leave its index entry pointing
    // into the next section.
    void removingLastKeyKeepsIndexConsistent()
    {
        put(file("f.ini"), written("[A]\nx=1\n[B]\ny=2\n"));
        CIniFileAccess ini(file("f.ini"));
        // x is A's only key. Once it is removed, z must still get a header for A, and B's new key
        // must stay in B.
        ini.SetIniString("A", "x", QString());
        ini.SetIniString("A", "z", "5");
        ini.SetIniString("B", "w", "7");
        QCOMPARE(lookup(ini, "A", "z"), QStringLiteral("5"));
        QCOMPARE(lookup(ini, "B", "w"), QStringLiteral("7"));
        QCOMPARE(ini.WriteIniFile(file("f.ini")), 0);
        // The merge writes B first and A, with z, at the end, because on disk A had lost every
        // key.
        QCOMPARE(get(file("f.ini")), written("[B]\ny=2\nw=7\n[A]\nz=5\n"));

        CIniFileAccess back(file("f.ini"));
        QCOMPARE(lookup(back, "A", "z"), QStringLiteral("5"));
        QCOMPARE(lookup(back, "B", "y"), QStringLiteral("2"));
        QCOMPARE(lookup(back, "B", "w"), QStringLiteral("7"));
        QCOMPARE(lookup(back, "A", "x"), QStringLiteral("<default>"));
    }

    // Random edits against a plain model of sections and keys: lookups and the
    // rendered text must match after every step, and so must the file after
    // every merge write.
    void randomEditsMatchModel()
    {
        typedef QList<QPair<QString, QString>> Keys;
        // The model is an ordered list of sections, each with ordered keys. A new section or a new
        // key is appended, the order the accessor is expected to keep.
        QList<QPair<QString, Keys>> model;
        auto findSection = [&](const QString& s) {
            for (int i = 0; i < model.size(); ++i)
                if (model[i].first == s)
                    return i;
            return -1;
        };
        // Renders the model in the form render() gives: a header line, then one key=value line per
        // key.
        auto modelText = [&] {
            QString t;
            for (const auto& s : model) {
                t += "[" + s.first + "]\n";
                for (const auto& kv : s.second)
                    t += kv.first + "=" + kv.second + "\n";
            }
            return t;
        };

        CIniFileAccess ini;
        const QString path = file("rand.ini");
        // A fixed seed makes every run the same, so a failing step can be replayed.
        QRandomGenerator rng(20261210);
        // Each step draws one of 6 sections and 5 keys. op 0–5 sets a value, 6–8 deletes a key,
        // and 9 deletes the whole section.
        for (int step = 0; step < 3000; ++step) {
            const QString s = QStringLiteral("S%1").arg(rng.bounded(6));
            const QString k = QStringLiteral("k%1").arg(rng.bounded(5));
            const int op = rng.bounded(10);
            int si = findSection(s);
            if (op < 6) {
                const QString v = QString::number(step);
                ini.SetIniString(s, k, v);
                // The model creates a section on its first set, as SetIniString appends a new
                // header.
                if (si < 0) {
                    model.append({s, Keys()});
                    si = model.size() - 1;
                }
                Keys& keys = model[si].second;
                int ki = 0;
                while (ki < keys.size() && keys[ki].first != k)
                    ++ki;
                if (ki < keys.size())
                    keys[ki].second = v;
                else
                    keys.append({k, v});
            } else if (op < 9) {
                ini.SetIniString(s, k, QString());
                if (si >= 0) {
                    Keys& keys = model[si].second;
                    for (int ki = 0; ki < keys.size(); ++ki)
                        if (keys[ki].first == k)
                            keys.removeAt(ki--);
                    // A section that loses its last key is dropped from the model, so render must
                    // drop its header as well.
                    if (keys.isEmpty())
                        model.removeAt(si);
                }
            } else {
                ini.SetIniString(s, QString(), QString());
                if (si >= 0)
                    model.removeAt(si);
            }

            QCOMPARE(render(ini), modelText());
            for (const auto& sec : model)
                for (const auto& kv : sec.second)
                    QCOMPARE(lookup(ini, sec.first, kv.first), kv.second);
            // The pair touched by this step is checked too, so a deleted key must give
            // "<default>".
            QCOMPARE(lookup(ini, s, k), [&] {
                const int i = findSection(s);
                if (i >= 0)
                    for (const auto& kv : model[i].second)
                        if (kv.first == k)
                            return kv.second;
                return QStringLiteral("<default>");
            }());
            // Every 37th step, step 0 included, writes with merge and reads the file back.
            if (step % 37 == 0) {
                // The file may order its sections differently (a section that
                // lost its keys on disk goes to the end), never its content.
                QCOMPARE(ini.WriteIniFile(path), 0);
                CIniFileAccess back(path);
                QStringList fileSections;
                for (const IniData* d : *back.lines) {
                    // These edits never make plain lines, so no record with an empty key may
                    // appear after the read.
                    QVERIFY(!d->key.isEmpty());
                    if (!fileSections.contains(d->section))
                        fileSections << d->section;
                }
                // The number of distinct sections must match the model, so no section may be
                // written twice or left behind without keys.
                QCOMPARE(fileSections.size(), model.size());
                for (const auto& sec : model) {
                    QStringList keys;
                    back.GetIniKeys(sec.first, keys);
                    QStringList expectedKeys;
                    for (const auto& kv : sec.second) {
                        expectedKeys << kv.first;
                        QCOMPARE(lookup(back, sec.first, kv.first), kv.second);
                    }
                    QCOMPARE(keys, expectedKeys);
                }
            }
        }
    }

    // --- writing -------------------------------------------------------------

    void newAccessorWritesUtf16Exactly()
    {
        CIniFileAccess ini;
        ini.SetIniString("Group", "Name", "A B", true);
        ini.SetIniInt("Group", "Count", -5);
        const QString p = file("new.ini");
        QCOMPARE(ini.WriteIniFile(p), 0);
        // The expected file is given byte for byte, so any difference in mark, quoting, number
        // format or line end fails.
        QCOMPARE(get(p), QByteArray::fromHex("FFFE5B00470072006F00750070005D000A004E0061006D0065003D00220041002000"
                                             "420022000A0043006F0075006E0074003D002D0035000A00"));
    }

    void codePages_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("expected");
        // The text uses LF and two kanji, so each code page gives different bytes.
        const QString t = QStringLiteral("[S]\nk=v\nj=日本\n");
        QTest::newRow("UTF-16") << "UTF-16" << QByteArray("\xFF\xFE", 2) + utf16le(t);
        // UTF-8 writes carry the EF BB BF mark; Shift_JIS writes carry none.
        QTest::newRow("UTF-8") << "UTF-8" << QByteArray("\xEF\xBB\xBF") + t.toUtf8();
        QTest::newRow("Shift_JIS") << "Shift_JIS" << shiftJis(t);
    }

    void codePages()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, expected);
        CIniFileAccess ini;
        ini.SetIniString("S", "k", "v");
        ini.SetIniString("S", "j", QStringLiteral("日本"));
        const QString p = file("cp.ini");
        QCOMPARE(ini.WriteIniFile(p, codePage), 0);
        QCOMPARE(get(p), expected);
        // Without a code page the accessor's own is used.
        CIniFileAccess own(file("none.ini"), codePage);
        own.SetIniString("S", "k", "v");
        own.SetIniString("S", "j", QStringLiteral("日本"));
        QCOMPARE(own.WriteIniFile(), 0);
        QCOMPARE(get(file("none.ini")), expected);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::newRow("UTF-16") << "UTF-16";
        QTest::newRow("UTF-8") << "UTF-8";
    }

    void roundTrips()
    {
        QFETCH(QString, codePage);
        CIniFileAccess ini;
        // Each value tests quoting: padding with and without quotes, a value that looks quoted,
        // and empty values.
        ini.SetIniString("S", "jp", QStringLiteral("不」č日本－\\path"));
        ini.SetIniString("S", "padQ", "  padded  ", true);
        ini.SetIniString("S", "padU", "  padded  ");
        ini.SetIniString("S", "looksQuoted", "\"x\"");
        ini.SetIniString("S", "empty", "");
        ini.SetIniString("S", "emptyQ", "", true);
        const QString p = file("rt.ini");
        QCOMPARE(ini.WriteIniFile(p, codePage), 0);

        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "S", "jp"), QStringLiteral("不」č日本－\\path"));
        QCOMPARE(lookup(back, "S", "padQ"), QStringLiteral("  padded  "));
        QCOMPARE(lookup(back, "S", "padU"), QStringLiteral("  padded  "));
        QCOMPARE(lookup(back, "S", "looksQuoted"), QStringLiteral("\"x\""));
        QCOMPARE(lookup(back, "S", "empty"), QStringLiteral(""));
        QCOMPARE(lookup(back, "S", "emptyQ"), QStringLiteral(""));
        QCOMPARE(records(back.lines).at(1), QStringLiteral("S|padQ|  padded  |q"));
        // A value set bare but enclosed in quotes reads back as a quoted record, its own quotes
        // kept inside the value.
        QCOMPARE(records(back.lines).at(3), QStringLiteral("S|looksQuoted|\"x\"|q"));
        QCOMPARE(records(back.lines).at(5), QStringLiteral("S|emptyQ||q"));

        // From then on, writes and reads change nothing: quoting survives.
        QCOMPARE(back.WriteIniFile(p, codePage), 0);
        const QByteArray second = get(p);
        CIniFileAccess again(p);
        QCOMPARE(again.WriteIniFile(p, codePage), 0);
        QCOMPARE(get(p), second);
        // The third read gives the same records as the second, quoted flags included.
        QCOMPARE(records(again.lines), records(back.lines));
    }

    // Read, write, read again gives what the first read gave, and a second
    // write gives the same bytes, for lines the writer once changed.
    void readWriteReadKeepsWhatWasRead_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("keys"); // section|key|value of the key lines, in order
        QTest::newRow("indented key that opens a header") << "[A]\n  [x=1\nk=2\n" << QStringList{"A|[x|1", "A|k|2"};
        QTest::newRow("indented key in brackets") << "[A]\n  [B]=1\nk=2\n" << QStringList{"A|[B]|1", "A|k|2"};
        QTest::newRow("key with empty brackets") << "[A]\n[]k=1\n" << QStringList{"A|[]k|1"};
        // k=1 sits in a repeated copy of S, so no key line is expected at all.
        QTest::newRow("repeated header after a keyless section") << "[S]\n\n[S]\nk=1\n" << QStringList();
        // "[s]" repeats S in another case, so a=9 and c=3 are not read as keys.
        QTest::newRow("repeated header in another case")
            << "[S]\na=1\n[T]\nb=2\n[s]\na=9\nc=3\n" << QStringList{"S|a|1", "T|b|2"};
        // "[S" without ']' still names S, so it counts as a repeat too.
        QTest::newRow("repeated header without ]") << "[S]\na=1\n[S\nb=2\n" << QStringList{"S|a|1"};
        QTest::newRow("lone CR in a value") << "[A]\nk=a\rb\n" << QStringList{"A|k|a\rb"};
        QTest::newRow("lone CR in a section and a key") << "[A\rB]\nk\rj=1\n" << QStringList{"A\rB|k\rj|1"};
        // CR characters before each CRLF stay part of their lines, yet k must still read back as
        // 1.
        QTest::newRow("CRs before line ends") << "; top\r\r\n[A]\r\r\nk=1\r\r\n; note\r\r\n" << QStringList{"A|k|1"};
        // The outer quotes are removed and the inner ones kept, so the value is "Lobby" with its
        // quotes.
        QTest::newRow("quoted text in quotes") << "[A]\nName=\"\"Lobby\"\"\n" << QStringList{"A|Name|\"Lobby\""};
        QTest::newRow("quoted blanks") << "[A]\nc=\"  lead\"\nd=\"\u3000\"\n" << QStringList{"A|c|  lead", "A|d|\u3000"};
    }

    void readWriteReadKeepsWhatWasRead()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, keys);
        // Keeps only key records that have a section, leaving out plain lines and lines before the
        // first header.
        const auto keyLines = [](const CIniFileAccess& ini) {
            QStringList out;
            for (const IniData* d : *ini.lines) {
                if (!d->key.isEmpty() && !d->section.isNull())
                    out << d->section + "|" + d->key + "|" + d->value;
            }
            return out;
        };
        const QString p = file("vector.ini");
        put(p, written(content));
        CIniFileAccess ini(p);
        QCOMPARE(keyLines(ini), keys);

        QCOMPARE(ini.WriteIniFile(p), 0);
        const QByteArray first = get(p);
        CIniFileAccess back(p);
        QCOMPARE(keyLines(back), keys);
        for (const QString& k : keys) {
            const QStringList parts = k.split('|');
            QCOMPARE(lookup(back, parts.at(0), parts.at(1)), parts.at(2));
        }
        QCOMPARE(back.WriteIniFile(p), 0);
        QCOMPARE(get(p), first);
        // A write without merge into another file must give the same bytes as the merged write.
        QCOMPARE(back.WriteIniFile(file("copy.ini"), true, "UTF-16"), 0);
        QCOMPARE(get(file("copy.ini")), first);
    }

    // A value set bare reads back as it was set.
    void valuesReadBackAsSet_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("leading blanks") << "  lead";
        QTest::newRow("trailing blank") << "trail ";
        QTest::newRow("enclosing quotes") << "\"Lobby\"";
        QTest::newRow("one quote") << "\"";
        QTest::newRow("quote at one end") << "\"x";
        QTest::newRow("ideographic space at the end") << QString("name\u3000");
        QTest::newRow("lone CR inside") << "a\rb";
        QTest::newRow("CR at the end") << "ab\r";
        QTest::newRow("tab at the start") << "\tx";
    }

    void valuesReadBackAsSet()
    {
        QFETCH(QString, value);
        const QString p = file("bare.ini");
        CIniFileAccess ini;
        ini.SetIniString("S", "k", value);
        // The extra key after k shows that a value ending in a blank or CR does not run into the
        // next line on reading.
        ini.SetIniString("S", "after", "1");
        QCOMPARE(ini.WriteIniFile(p), 0);
        const QByteArray first = get(p);
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "S", "k"), value);
        QCOMPARE(lookup(back, "S", "after"), QStringLiteral("1"));
        QCOMPARE(back.WriteIniFile(p), 0);
        QCOMPARE(get(p), first);
    }

    // Every name the reader gives can be changed and deleted.
    void namesTheReaderGivesCanBeEdited()
    {
        const QString p = file("names.ini");
        // Every name here looks like a header but is read as a key: "[]k" because empty brackets
        // make no header, the others because they are indented.
        put(p, written("[A]\n[]k=1\n  [B]=2\n  [note=3\nz=4\n"));
        CIniFileAccess ini(p);
        QCOMPARE(ini.SetIniString("A", "[]k", "changed"), 0);
        QCOMPARE(ini.SetIniString("A", "[B]", QString()), 0);
        QCOMPARE(ini.SetIniString("A", "[note", "kept"), 0);
        QCOMPARE(ini.WriteIniFile(p), 0);
        // "[B]" is gone and "[note" comes back with one leading blank, while "[]k" still starts
        // its line.
        QCOMPARE(get(p), written("[A]\n[]k=changed\n [note=kept\nz=4\n"));
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "A", "[]k"), QStringLiteral("changed"));
        QCOMPARE(lookup(back, "A", "[B]"), QStringLiteral("<default>"));
        QCOMPARE(lookup(back, "A", "[note"), QStringLiteral("kept"));
        QCOMPARE(lookup(back, "A", "z"), QStringLiteral("4"));
    }

    // New keys added in a row wait and go into the list together: the list
    // and its index come out as if each had gone in at once.
    void addedKeysSettleAsAddedOneByOne()
    {
        // The base file has sections holding only plain lines, a blank line and a comment before
        // the first header, so added keys must land in the right places.
        const QString text = "; top\n[A]\nx=1\n; a\n[B]\n; only plain\n[C]\ny=1\n\n[D]\n; d\n[E]\nz=1\n";
        put(file("base.ini"), written(text));
        // A fixed seed keeps all 40 rounds repeatable.
        QRandomGenerator rng(35);
        for (int round = 0; round < 40; ++round) {
            CIniFileAccess batched(file("base.ini"));
            CIniFileAccess single(file("base.ini"));
            for (int step = 0; step < 60; ++step) {
                const QString s = QString(QChar('A' + rng.bounded(6)));
                const QString k = QStringLiteral("k%1").arg(rng.bounded(8));
                // op 0 deletes (1 in 20), op 1 sets through the lower-case spelling, and every
                // other value sets normally.
                const int op = rng.bounded(20);
                const QString v = QString::number(step);
                // Both accessors get identical edits. Only single is settled by the test after
                // each step.
                for (CIniFileAccess* ini : {&batched, &single}) {
                    if (op == 0)
                        ini->SetIniString(s, k, QString());
                    else if (op == 1)
                        ini->SetIniString(s.toLower(), k, v);
                    else
                        ini->SetIniString(s, k, v);
                }
                // f_Settle brings pending added keys into the list. The test never calls it on
                // batched.
                single.f_Settle(single.lines);
                QCOMPARE(lookup(batched, s, k), lookup(single, s, k));
            }
            QCOMPARE(render(batched), render(single));
            QCOMPARE(*batched.index, *single.index);
            QCOMPARE(records(batched.lines), records(single.lines));
            // Each section's entry names its first record.
            for (auto it = batched.index->cbegin(); it != batched.index->cend(); ++it) {
                int first = 0;
                while (batched.lines->at(first)->section.toUpper() != it.key())
                    ++first;
                QCOMPARE(it.value(), first);
            }
        }
    }

    void unrepresentableCharacterGivesOne()
    {
        CIniFileAccess ini;
        // ř and č have no Shift_JIS form.
        ini.SetIniString("S", "name", QStringLiteral("Dvořák č"));
        const QString p = file("sj.ini");
        // The result is 1, not 0 or -1. The file is still written: it starts with the part that
        // could be encoded and ends with a line end. The same records then write to UTF-16 with 0.
        QCOMPARE(ini.WriteIniFile(p, "Shift_JIS"), 1);
        const QByteArray bytes = get(p);
        QVERIFY(bytes.startsWith("[S]\nname=Dvo"));
        QVERIFY(bytes.endsWith("\n"));
        QCOMPARE(ini.WriteIniFile(p, "UTF-16"), 0);
    }

    void mergeWrite()
    {
        const QString p = file("merge.ini");
        // The accessor never read this Shift_JIS file. Its write merges the edits into the file
        // and writes the result as UTF-16.
        put(p, shiftJis("[S1]\r\na=1\r\n; note\r\n[S2]\r\nb=2\r\n"));
        CIniFileAccess ini;
        ini.SetIniString("S1", "c", "3");
        ini.SetIniString("S2", "b", QString());
        QCOMPARE(ini.WriteIniFile(p), 0);
        const QByteArray first = get(p);
        // c=3 joins S1 after a=1 and before the comment. Deleting S2's only key drops the S2
        // header as well.
        QCOMPARE(first, written("[S1]\na=1\nc=3\n; note\n"));
        // A successful merge write empties the deletion list.
        QVERIFY(ini.deleteList.isEmpty());
        // Unchanged data writes the same bytes again.
        QCOMPARE(ini.WriteIniFile(p), 0);
        QCOMPARE(get(p), first);
    }

    // A damaged file starting with a NUL: merged and written as UTF-16, it
    // must not begin FF FE 00 00 and read back as UTF-32.
    void mergeIntoFileWithNulsReadsBack()
    {
        const QString p = file("nul.ini");
        // The explicit length of 14 keeps both NUL bytes: one before the header, one inside the
        // value.
        put(p, QByteArray("\0[S]\r\nk=a\0b\r\n", 14));
        CIniFileAccess ini;
        ini.SetIniString("T", "m", "1");
        QCOMPARE(ini.WriteIniFile(p), 0);
        // FF FE 00 00 is the UTF-32LE mark, so a UTF-16 file whose first character is NUL would
        // read back as UTF-32.
        QVERIFY(!get(p).startsWith(QByteArray("\xFF\xFE\x00\x00", 4)));
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "T", "m"), QStringLiteral("1"));
        // The NUL inside the value is dropped: "a\0b" reads as "ab".
        QCOMPARE(lookup(back, "S", "k"), QStringLiteral("ab"));
    }

    // A NUL goes as the text is decoded: a damaged line "\0[B]" is the header
    // it will be written as, and every key stays in its section through a
    // write and a read.
    void nulsGoRightAfterDecoding()
    {
        const QString p = file("nulheader.ini");
        // 22 bytes, with a NUL at the start of the "[B]" line.
        put(p, QByteArray("[A]\r\nk=1\r\n\0[B]\r\nj=2\r\n", 22));
        CIniFileAccess ini(p);
        QCOMPARE(lookup(ini, "A", "k"), QStringLiteral("1"));
        QCOMPARE(lookup(ini, "B", "j"), QStringLiteral("2"));
        QCOMPARE(ini.WriteIniFile(p), 0);
        // B's header is written without the NUL, and j stays in B.
        QCOMPARE(get(p), written("[A]\nk=1\n[B]\nj=2\n"));
        CIniFileAccess back(p);
        QCOMPARE(records(back.lines), records(ini.lines));

        // A value set with a NUL is held as it will read back.
        ini.SetIniString("A", "v", QString::fromUtf8("a\0b", 3));
        QCOMPARE(lookup(ini, "A", "v"), QStringLiteral("ab"));
    }

    void mergeKeepsUntouchedWithoutMergeDrops()
    {
        const QString p = file("keep.ini");
        put(p, written("[Disk]\nd=1\n[Both]\nx=old\nonly=disk\n"));
        CIniFileAccess ini;
        ini.SetIniString("Both", "x", "new");
        ini.SetIniString("Mine", "m", "1");
        ini.SetIniString("Gone", "g", QString()); // never held, still recorded
        // The true argument writes the accessor's own records alone, without the file's. The
        // deletion of a never-held key leaves nothing to write.
        QCOMPARE(ini.WriteIniFile(p, true, "UTF-16"), 0);
        QCOMPARE(get(p), written("[Both]\nx=new\n[Mine]\nm=1\n"));
        // A write without merge leaves the deletions for the next merge.
        QCOMPARE(ini.deleteList.size(), 1);

        // The file is replaced so that the next merge finds Gone holding both g and h.
        put(p, written("[Disk]\nd=1\n[Both]\nx=old\nonly=disk\n[Gone]\ng=1\nh=2\n"));
        QCOMPARE(ini.WriteIniFile(p), 0);
        // The merge keeps Disk and only=disk, changes x, removes g but keeps h, and appends Mine
        // at the end.
        QCOMPARE(get(p), written("[Disk]\nd=1\n[Both]\nx=new\nonly=disk\n[Gone]\nh=2\n[Mine]\nm=1\n"));
        QVERIFY(ini.deleteList.isEmpty());
    }

    // A writer thread writes from a snapshot: what the accessor held when it
    // was taken, its deletions with it, whatever the accessor does after.
    void snapshotWritesWhatWasHeldWhenTaken_data()
    {
        QTest::addColumn<bool>("withoutMerge");
        QTest::addColumn<QString>("expected");
        QTest::newRow("merged") << false
                                << QStringLiteral("[Disk]\nd=1\n[Both]\nx=new\nonly=disk\n[Gone]\nh=2\n[Mine]\nm=1\n");
        // Without merge only the snapshot's own records are written, so Disk, only=disk and Gone's
        // h are absent.
        QTest::newRow("written over") << true << QStringLiteral("[Both]\nx=new\n[Mine]\nm=1\n");
    }

    void snapshotWritesWhatWasHeldWhenTaken()
    {
        QFETCH(bool, withoutMerge);
        QFETCH(QString, expected);
        const QString p = file("snapshot.ini");
        put(p, written("[Disk]\nd=1\n[Both]\nx=old\nonly=disk\n[Gone]\ng=1\nh=2\n"));
        CIniFileAccess ini;
        ini.SetIniString("Both", "x", "new");
        ini.SetIniString("Mine", "m", "1");
        ini.SetIniString("Gone", "g", QString());
        // The snapshot is taken before the three later edits: x=later, the removal of Mine and the
        // deletion of Disk's d.
        const CIniFileAccess::Snapshot snapshot = ini.f_Snapshot();
        ini.SetIniString("Both", "x", "later");
        ini.SetIniString("Mine", QString(), QString());
        ini.SetIniString("Disk", "d", QString());

        CIniFileAccess copy(snapshot);
        // The copy writes the snapshot's state and deletions; none of the later edits reach the
        // file.
        QCOMPARE(copy.WriteIniFile(p, withoutMerge, "UTF-16"), 0);
        QCOMPARE(get(p), written(expected));
        // The accessor itself still holds its later edits.
        QCOMPARE(lookup(ini, "Both", "x"), QStringLiteral("later"));
    }

    void clearThenMergeWritesOnlyNewContent()
    {
        const QString p = file("clear.ini");
        put(p, written("[Old]\no=1\n[Header Info]\nMagicCode=x\n"));
        CIniFileAccess ini(p);
        // The clear is recorded as a deletion of everything (see deleteListRecording), so the
        // merge drops Old and the old MagicCode from the disk file too.
        ini.SetIniString(QString(), QString(), QString());
        ini.SetIniString("Header Info", "MagicCode", "ScheduleData");
        ini.SetIniInt("ScheduleData 000", "Function", 3);
        // This is the path-and-code-page overload, still a merge write.
        QCOMPARE(ini.WriteIniFile(p, "UTF-16"), 0);
        QCOMPARE(get(p), written("[Header Info]\nMagicCode=ScheduleData\n[ScheduleData 000]\nFunction=3\n"));
    }

    // An empty value read from the file is a value, not a deletion.
    void emptyValueSurvivesMerge()
    {
        const QString p = file("empty.ini");
        // "Name=" read from the file gives an empty, non-null value.
        put(p, written("[A]\nName=\nx=1\n"));
        CIniFileAccess ini(p);
        ini.SetIniString("A", "x", "2");
        QCOMPARE(ini.WriteIniFile(p), 0);
        // Both write modes keep Name= as it was while changing x.
        QCOMPARE(get(p), written("[A]\nName=\nx=2\n"));
        QCOMPARE(ini.WriteIniFile(p, true, "UTF-16"), 0);
        QCOMPARE(get(p), written("[A]\nName=\nx=2\n"));
    }

    // Lines before the first header, comments and blank lines are carried over
    // where they are: they never clear the file nor overwrite each other.
    void plainLinesCarriedOver_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("comment before first header") << "; top\n[A]\nx=1\n";
        QTest::newRow("key line before first header") << "top=1\n[A]\nx=1\n";
        // Comments between keys, blank lines and a trailing comment must all come back in place.
        QTest::newRow("comments and blanks") << "[A]\nx=1\n; one\ny=2\n; two\n\n[B]\ny=2\n\n; three\n";
    }

    void plainLinesCarriedOver()
    {
        QFETCH(QString, content);
        const QString p = file("plain.ini");
        put(p, written(content));
        CIniFileAccess ini(p);
        QCOMPARE(ini.WriteIniFile(p), 0);
        // Unchanged content must write back byte for byte, in both modes.
        QCOMPARE(get(p), written(content));
        QCOMPARE(ini.WriteIniFile(file("copy.ini"), true, "UTF-16"), 0);
        QCOMPARE(get(file("copy.ini")), written(content));
        // Also into a file that changed meanwhile.
        put(p, written(content + "[Z]\nz=1\n"));
        QCOMPARE(ini.WriteIniFile(p), 0);
        QCOMPARE(get(p), written(content + "[Z]\nz=1\n"));
    }

    void editedKeyBeforeFirstHeaderBecomesKeyLine()
    {
        const QString p = file("pre.ini");
        put(p, written("top=1\n[A]\nx=1\n"));
        CIniFileAccess ini(p);
        // "" names the lines before the first header. top's record held the whole line "top=1" as
        // its value; after the edit it is a key line and is written as top=2.
        ini.SetIniString("", "top", "2");
        QCOMPARE(lookup(ini, "", "top"), QStringLiteral("2"));
        QCOMPARE(ini.WriteIniFile(p), 0);
        QCOMPARE(get(p), written("top=2\n[A]\nx=1\n"));
    }

    void duplicateKeyWritesTheValueLookupsReturn()
    {
        const QString p = file("dup.ini");
        put(p, written("[A]\nx=1\nx=2\n"));
        CIniFileAccess ini(p);
        QCOMPARE(ini.WriteIniFile(p), 0);
        // Both copies of x are written back as they were.
        QCOMPARE(get(p), written("[A]\nx=1\nx=2\n"));
    }

    // A deleted key is gone with every copy the file holds, whether the
    // accessor read the file or not.
    void deletingAKeyHeldTwice_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("accessor that read the file") << true;
        QTest::newRow("accessor that never read it") << false;
    }

    void deletingAKeyHeldTwice()
    {
        QFETCH(bool, readFirst);
        const QString p = file("dup.ini");
        // A holds x twice, and B holds its own x.
        put(p, written("[A]\nx=1\ny=3\nx=2\n[B]\nx=4\n"));
        CIniFileAccess ini;
        if (readFirst)
            ini.ReadIniFile(p);
        ini.SetIniString("A", "x", QString());
        QCOMPARE(lookup(ini, "A", "x"), QStringLiteral("<default>"));
        QCOMPARE(ini.WriteIniFile(p), 0);
        // Both copies of x in A are gone, y stays, and B's x is untouched, whether or not the
        // accessor read the file.
        QCOMPARE(get(p), written("[A]\ny=3\n[B]\nx=4\n"));
        CIniFileAccess back(p);
        QCOMPARE(lookup(back, "A", "x"), QStringLiteral("<default>"));
    }

    void lineBreaksInValuesStayInTheirLine()
    {
        CIniFileAccess ini;
        // In the expected read-back each LF became a blank and each CR stayed, so the whole value
        // stays on one line and no "[Evil]" header appears.
        ini.SetIniString("A", "k", "one\n[Evil]\r\nx=1");
        ini.SetIniString("A", "after", "ok");
        const QString p = file("nl.ini");
        QCOMPARE(ini.WriteIniFile(p), 0);
        CIniFileAccess back(p);
        QVERIFY(!back.index->contains("EVIL"));
        QCOMPARE(lookup(back, "A", "k"), QStringLiteral("one [Evil]\r x=1"));
        QCOMPARE(lookup(back, "A", "after"), QStringLiteral("ok"));
    }

    void missingFoldersAreCreated()
    {
        CIniFileAccess ini;
        ini.SetIniString("S", "k", "v");
        // None of the three folders exists; the write must create all of them.
        const QString p = file("a/b/c/deep.ini");
        QCOMPARE(ini.WriteIniFile(p), 0);
        QCOMPARE(get(p), written("[S]\nk=v\n"));
    }

    void failedWritesAreNegativeAndKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("target");   // relative to the temporary folder
        QTest::addColumn<QString>("codePage");
        // The rows cover an unknown or empty code page, a folder at the path, and a path beneath a
        // regular file, where no folder can be made.
        QTest::newRow("unknown code page") << "old.ini" << "No-Such-Codepage";
        QTest::newRow("empty code page") << "old.ini" << "";
        QTest::newRow("path is a folder") << "folder" << "UTF-16";
        QTest::newRow("folder cannot be made") << "old.ini/sub/x.ini" << "UTF-16";
    }

    void failedWritesAreNegativeAndKeepTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, codePage);
        const QByteArray old = written("[A]\nx=1\n");
        put(file("old.ini"), old);
        QVERIFY(QDir(dir->path()).mkdir("folder"));
        CIniFileAccess ini;
        ini.SetIniString("A", "x", "2");
        // Both write modes must fail with -1.
        for (bool withoutMerge : {false, true})
            QCOMPARE(ini.WriteIniFile(file(target), withoutMerge, codePage), -1);
        QCOMPARE(get(file("old.ini")), old);
        QVERIFY(QFileInfo(file("folder")).isDir());
        // Only the two entries made by this test remain: no temporary or partial file is left
        // behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList({"folder", "old.ini"}));
    }

    // A pipe or a device at the path is never replaced, and a write with
    // merge does not read it: the write fails at once. Nothing holds the
    // pipe's other end, so a read of it would wait for a writer. A link that
    // leads back to itself is no missing file: it is not replaced either.
    void devicesAndPipesAreNeitherReadNorReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("null device") << "null device";
        QTest::newRow("link to a pipe") << "link to a pipe";
        QTest::newRow("link loop") << "link loop";
    }

    void devicesAndPipesAreNeitherReadNorReplaced()
    {
        QFETCH(QString, kind);
        // pipe is true for the "pipe" and "link to a pipe" rows.
        const bool pipe = kind.endsWith(QLatin1String("pipe"));
        const bool loop = kind == QLatin1String("link loop");
        // The loop row makes a link named node that points at node itself. mknod for a character
        // device usually needs privileges, so that row skips when it fails.
        const QString node = file(pipe ? "pipe" : loop ? "loop" : "null");
        if (pipe)
            QCOMPARE(mkfifo(QFile::encodeName(node).constData(), 0600), 0);
        else if (loop)
            QVERIFY(QFile::link(node, node));
        else if (mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
        // The link rows write through link.ini, a symbolic link to the node; the others write to
        // the node itself.
        const QString target = kind.startsWith(QLatin1String("link")) ? file("link.ini") : node;
        if (target != node)
            QVERIFY(QFile::link(node, target));
        // System is included so the listing shows pipes, device nodes and broken links. It is
        // taken before the writes so the final comparison shows nothing was added.
        const QStringList entries = QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
        const mode_t type = typeAt(node);

        CIniFileAccess ini;
        ini.SetIniString("A", "x", "1");
        for (bool withoutMerge : {false, true}) {
            bool pipeRead = false;
            // The pipe is passed only for the pipe rows, so writeBesidePipe watches that path for
            // a reader.
            QCOMPARE(writeBesidePipe(ini, target, withoutMerge, pipe ? node : QString(), &pipeRead), -1);
            QVERIFY(!pipeRead);
            QCOMPARE(typeAt(node), type);
        }
        // A link target must still be a link afterwards; a direct target must keep its file type.
        QCOMPARE(typeAt(target), target == node ? type : mode_t(S_IFLNK));
        // Hidden is added here, so even a leftover dot file would make the listings differ.
        QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden),
                 entries);
    }

    // A write that fails half-way (here: the file size limit) leaves the old
    // file and keeps the recorded deletions for the next write: whether the
    // failure comes while writing or only at the last flush of the buffer.
    void failingWriteKeepsOldFileAndDeletions_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        // length counts characters and limit counts bytes. 20000 characters, about 40000 UTF-16
        // bytes, run past 4096 during the write. 200 characters, a few hundred bytes, pass 64 only
        // once the buffer is written out.
        QTest::newRow("while writing") << 20000 << 4096;
        QTest::newRow("at the last flush") << 200 << 64;
    }

    void failingWriteKeepsOldFileAndDeletions()
    {
        QFETCH(int, length);
        QFETCH(int, limit);
        const QString p = file("big.ini");
        const QByteArray old = written("[A]\nx=1\ny=2\n");
        put(p, old);
        CIniFileAccess ini;
        ini.SetIniString("A", "x", QString());
        ini.SetIniString("B", "big", QString(length, QLatin1Char('b')));

        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        small.rlim_cur = rlim_t(limit);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignored, the
        // write fails with EFBIG instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, so it can be raised back afterwards.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int failed = ini.WriteIniFile(p);
        // The limit is restored right after the write, so later files and QtTest's own output are
        // not cut short.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(failed, -1);
        QCOMPARE(get(p), old);
        // Only big.ini remains, with its old bytes: no temporary file survives the failure.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"big.ini"}));
        // The deletion of x stays pending, so the next successful write still removes it from the
        // file.
        QCOMPARE(ini.deleteList.size(), 1);

        QCOMPARE(ini.WriteIniFile(p), 0);
        // With the limit lifted, the same accessor writes everything, and the pending deletion
        // takes x out of A.
        QCOMPARE(get(p), written("[A]\ny=2\n[B]\nbig=" + QString(length, QLatin1Char('b')) + "\n"));
    }

    // A literal path must reach the path form, not the without-merge flag.
    void literalPathTakesThePathOverload()
    {
        const QString previous = QDir::currentPath();
        // The current folder is moved into the temporary one so that the relative "literal.ini"
        // lands there.
        QVERIFY(QDir::setCurrent(dir->path()));
        CIniFileAccess ini(file("own.ini"));
        ini.SetIniString("S", "k", "v");
        // A string literal must pick the QString path overload; the flag form would write to
        // own.ini instead.
        const int r = ini.WriteIniFile("literal.ini");
        // Restored before any check, since a failing QCOMPARE returns from the test.
        QDir::setCurrent(previous);
        QCOMPARE(r, 0);
        QCOMPARE(get(file("literal.ini")), written("[S]\nk=v\n"));
        QVERIFY(!QFile::exists(file("own.ini")));

        // The flag form writes to the accessor's own path.
        QCOMPARE(ini.WriteIniFile(true), 0);
        QCOMPARE(get(file("own.ini")), written("[S]\nk=v\n"));
    }

    void copyIsDeepAndIndependent()
    {
        put(file("src.ini"), written("[A]\nx=1\n; c\n[B]\ny=\"2\"\n"));
        CIniFileAccess original(file("src.ini"), "UTF-8");
        original.SetIniString("Gone", "g", QString());
        // Construction from a pointer copies records, index, deletions, code page and path.
        CIniFileAccess copy(&original);
        QCOMPARE(records(copy.lines), records(original.lines));
        QCOMPARE(*copy.index, *original.index);
        QCOMPARE(copy.deleteList, original.deleteList);
        QCOMPARE(copy.codePage, QStringLiteral("UTF-8"));
        QCOMPARE(copy.path, file("src.ini"));

        // Edits to the copy must not show in the original, which keeps x=1 and has no n.
        copy.SetIniString("A", "x", "changed");
        copy.SetIniString("A", "n", "new");
        QCOMPARE(lookup(original, "A", "x"), QStringLiteral("1"));
        QCOMPARE(lookup(original, "A", "n"), QStringLiteral("<default>"));
        // The copy keeps the quoted value's content without the quotes.
        QCOMPARE(lookup(copy, "B", "y"), QStringLiteral("2"));
        QCOMPARE(lookup(copy, "A", "n"), QStringLiteral("new"));

        // A null pointer gives an empty accessor with the default code page.
        CIniFileAccess fromNull(static_cast<const CIniFileAccess*>(nullptr));
        QVERIFY(fromNull.lines->isEmpty());
        QCOMPARE(fromNull.codePage, CIniFileAccess::CODEPAGE_DEFAULT);
    }

    void constants()
    {
        // The default and the UTF-16 constant name the same code page.
        QCOMPARE(CIniFileAccess::CODEPAGE_DEFAULT, QStringLiteral("UTF-16"));
        QCOMPARE(CIniFileAccess::CODEPAGE_SHIFTJIS, QStringLiteral("Shift_JIS"));
        QCOMPARE(CIniFileAccess::CODEPAGE_UTF16, QStringLiteral("UTF-16"));
        QCOMPARE(CIniFileAccess::CODEPAGE_UTF8, QStringLiteral("UTF-8"));
    }
};

// QTEST_GUILESS_MAIN provides main with a QCoreApplication and no GUI. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_CIniFileAccess)
#include "tst_CIniFileAccess.moc"
