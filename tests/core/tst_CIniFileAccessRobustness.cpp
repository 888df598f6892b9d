/*
 * Tests that CIniFileAccess copes with damaged or oversized INI files. One table-driven case
 * writes a single large value in UTF-8 or UTF-16. A write whose file would pass FILE_READ_LIMIT
 * must fail and leave the earlier file byte for byte, and a write that fits must read back at full
 * length. The other case puts 400 seeded variants of a valid file through a read, a walk of every
 * key, a write and, when the write returns 0, a re-read of the added key.
 */
#include <QtTest>

#include "../../tools/lib/ByteMutator.h"
#include "CIniFileAccess.h"
#include "RegularFile.h"

namespace {

// The sample has a leading comment, CRLF endings, a quoted value, a value containing '=', an empty
// value, a line with no '=' and a repeated [General] section, so the mutations start from these
// cases.
const QByteArray ValidText =
    "; comment\r\n"
    "[General]\r\n"
    "Name=\"Projector One\"\r\n"
    "Count=12\r\n"
    "\r\n"
    "[Section 2]\r\n"
    "Key=Value with = sign\r\n"
    "Empty=\r\n"
    "NoValue\r\n"
    "[General]\r\n"
    "Again=1\r\n";

// Kinds 0 to 4 give the UTF-8, UTF-16 LE, UTF-16 BE, UTF-32 LE and UTF-32 BE byte order marks, and
// any other kind gives no mark. The lengths are passed so the embedded NULs are not cut off.
QByteArray Bom(int kind)
{
    switch (kind) {
    case 0: return QByteArray("\xEF\xBB\xBF");
    case 1: return QByteArray("\xFF\xFE", 2);
    case 2: return QByteArray("\xFE\xFF", 2);
    case 3: return QByteArray("\xFF\xFE\x00\x00", 4);
    case 4: return QByteArray("\x00\x00\xFE\xFF", 4);
    default: return QByteArray();
    }
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Succeeds only if every byte was written. Truncate drops whatever an earlier iteration left
    // at the same path.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray CTestRead(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, which never equals ValidText.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Damaged INI files: reading takes what it can, and a merging write into the
// damaged file either works or reports its failure.
class tst_CIniFileAccessRobustness : public QObject
{
    Q_OBJECT
private slots:
    void writesStayReadable_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<int>("valueLength");
        QTest::addColumn<bool>("written");
        // UTF-16 takes two bytes a character: half the limit in text is
        // over it in the file.
        const int half = int(FILE_READ_LIMIT / 2);
        QTest::newRow("UTF-8, text of half the limit") << CIniFileAccess::CODEPAGE_UTF8 << half << true;
        QTest::newRow("UTF-16, text of half the limit") << CIniFileAccess::CODEPAGE_UTF16 << half << false;
        QTest::newRow("UTF-16, text of a quarter of the limit") << CIniFileAccess::CODEPAGE_UTF16 << half / 2 << true;
    }

    // A file the readers would refuse is never written: the write fails and
    // the file there stays as it was, to be read at the next start.
    void writesStayReadable()
    {
        QFETCH(QString, codePage);
        QFETCH(int, valueLength);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("list.ini"));
        QVERIFY(WriteFile(path, ValidText));

        CIniFileAccess ini;
        QCOMPARE(ini.SetIniString(QStringLiteral("Large"), QStringLiteral("Value"), QString(valueLength, QLatin1Char('x'))), 0);
        const int result = ini.WriteIniFile(path, true, codePage);
        // A result of 0 counts as written. Any other result must leave ValidText untouched on
        // disk.
        QCOMPARE(result == 0, written);
        if (!written) {
            QCOMPARE(CTestRead(path), ValidText);
            return;
        }
        CIniFileAccess back;
        QCOMPARE(back.ReadIniFile(path), 0);
        QString value;
        back.GetIniString(QStringLiteral("Large"), QStringLiteral("Value"), QString(), &value);
        QCOMPARE(value.size(), valueLength);
    }

    void damagedFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("damaged.ini"));
        // With a fixed seed, the failure messages below print enough hex to identify the input
        // that failed.
        ByteMutator mutator(0x1A1u);
        for (int i = 0; i < 400; ++i) {
            QByteArray bytes;
            // Results 0 to 2 pick the three named cases, and every other result falls to default,
            // so mutated text with an optional byte order mark is the most common input.
            switch (mutator.Below(6)) {
            case 0:
                bytes = mutator.Random(600);
                break;
            case 1: // a huge line
                // The appended line alone is over 200000 bytes, and it ends with or without CRLF.
                bytes = ValidText + QByteArray("Long=") + QByteArray(200000 + mutator.Below(1000), 'x')
                        + (mutator.Below(2) ? QByteArray("\r\n") : QByteArray());
                break;
            case 2: // NULs
                bytes = ValidText;
                for (int n = 0; n < 8; ++n)
                    bytes.insert(mutator.Below(bytes.size() + 1), '\0');
                break;
            default: {
                const QString text = QString::fromLatin1(ValidText);
                // Half the time the text is recopied as raw UTF-16 code units in host byte order.
                // A byte order mark that may not match the encoding is then put before the mutated
                // bytes.
                bytes = mutator.Below(2) ? ValidText : QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
                bytes = Bom(mutator.Below(7)) + mutator.Mutate(bytes, 8);
                break;
            }
            }
            QVERIFY(WriteFile(path, bytes));

            CIniFileAccess ini;
            const int read = ini.ReadIniFile(path);
            // Reading must succeed on every input. On failure, the first 64 bytes in hex identify
            // it.
            QVERIFY2(read == 0, qPrintable(QString::fromLatin1(bytes.left(64).toHex(' '))));
            QStringList sections;
            ini.GetIniSections(sections);
            for (const QString& section : sections) {
                QStringList keys;
                ini.GetIniKeys(section, keys);
                for (const QString& key : keys) {
                    QString value;
                    ini.GetIniString(section, key, QString(), &value);
                    // The results are discarded: every lookup on every section and key only has to
                    // return.
                    ini.GetIniInt(section, key, 0);
                }
            }

            ini.SetIniString(QStringLiteral("Robust"), QStringLiteral("Key"), QStringLiteral("Value %1").arg(i));
            const int written = ini.WriteIniFile(path);
            // Only 0, 1 and -1 are accepted, and only 0 is followed by a read-back check.
            QVERIFY2(written == 0 || written == 1 || written == -1,
                     qPrintable(QStringLiteral("write %1").arg(written)));
            if (written == 0) {
                CIniFileAccess back;
                QCOMPARE(back.ReadIniFile(path), 0);
                QString value;
                back.GetIniString(QStringLiteral("Robust"), QStringLiteral("Key"), QString(), &value);
                // On a mismatch, the message shows both the input bytes and the file as written,
                // in hex.
                QVERIFY2(value == QStringLiteral("Value %1").arg(i),
                         qPrintable(QString::fromLatin1(bytes.toHex(' ')) + QStringLiteral(" -> ")
                                    + QString::fromLatin1(QByteArray(CTestRead(path)).toHex(' '))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_CIniFileAccessRobustness)
#include "tst_CIniFileAccessRobustness.moc"
