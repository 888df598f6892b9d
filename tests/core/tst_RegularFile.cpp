#include <QtTest>

#include <QTemporaryDir>
#include <QTranslator>

#include "CIniFileAccess.h"
#include "CLanguageCodeTable.h"
#include "CPlistSettingsFormat.h"
#include "FileTestSupport.h"
#include "QtCatalogue.h"
#include "RegularFile.h"

namespace {

// The program's English catalogue, as a file of the culture folders would hold one.
QByteArray englishCatalogue()
{
    // Registers the embedded catalogues.
    CLanguageCodeTable english(CLanguageCodeTable::LANG_ENGLISH);
    english.SetCulture(nullptr);
    QFile embedded(QStringLiteral(":/translations/Lumivox5.en-US.qm"));
    return embedded.open(QIODevice::ReadOnly) ? embedded.readAll() : QByteArray();
}

// What a reader made of the path at `path`, in a word or two.
QString readWith(const QString& reader, const QString& path)
{
    if (reader == QLatin1String("bytes")) {
        QByteArray bytes;
        switch (ReadRegularFile(path, &bytes)) {
        case FileRead::Done:
            return QStringLiteral("done: ") + QString::fromLatin1(bytes);
        case FileRead::Missing:
            return QStringLiteral("missing");
        case FileRead::Refused:
            return QStringLiteral("refused");
        case FileRead::Failed:
            return QStringLiteral("failed");
        }
    }
    if (reader == QLatin1String("byte count")) {
        QByteArray bytes;
        return ReadRegularFile(path, &bytes) == FileRead::Done ? QStringLiteral("done: %1 bytes").arg(bytes.size())
                                                                : QStringLiteral("not read");
    }
    if (reader == QLatin1String("ini")) {
        CIniFileAccess ini;
        const int read = ini.ReadIniFile(path);
        QString value;
        ini.GetIniString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("none"), &value);
        return QStringLiteral("%1, x=%2").arg(read).arg(value);
    }
    if (reader == QLatin1String("settings")) {
        switch (CPlistSettingsFormat::CheckFile(path)) {
        case QSettings::NoError:
            return QStringLiteral("no error");
        case QSettings::AccessError:
            return QStringLiteral("access error");
        case QSettings::FormatError:
            return QStringLiteral("format error");
        }
    }
    QTranslator translator;
    const QFileInfo info(path);
    const bool loaded = LoadCatalogue(&translator, info.fileName(), info.absolutePath());
    return loaded && !translator.isEmpty() ? QStringLiteral("loaded") : QStringLiteral("not loaded");
}

// A regular file at `path` that `reader` reads (a catalogue, else a small
// INI file), made `size` bytes long where one is given: sparse, so that it
// takes no room on the disk.
bool writeReadableFile(const QString& reader, const QString& path, qint64 size = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool catalogue = reader == QLatin1String("catalogue");
    const QByteArray bytes = catalogue ? englishCatalogue() : QByteArray("[A]\nx=1\n");
    return !bytes.isEmpty() && file.write(bytes) == bytes.size() && (size < 0 || file.resize(size));
}

} // namespace

// The readers of the core: the bytes of a file, the INI reader (the user
// list, the schedule file and the model profile at start), the settings
// file's check and the catalogues.
class tst_RegularFile : public QObject
{
    Q_OBJECT

private slots:
    // A pipe without a writer, a device without end and a link that leads
    // nowhere are never read: each read returns at once, reads as an
    // unreadable file, holds no memory for what the node would give and
    // leaves the node as it was. A file above the read limit is not read
    // either; a regular file is, also behind a link.
    void readersPassOverNodes_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* reader;
            const char* refused;
            const char* tooLarge;
            const char* read;
        } readers[] = {
            {"bytes", "refused", "failed", "done: [A]\nx=1\n"},
            {"ini", "0, x=none", "0, x=none", "0, x=1"},
            {"settings", "access error", "access error", "format error"},
            {"catalogue", "not loaded", "not loaded", "loaded"},
        };
        for (const auto& r : readers) {
            for (const char* node : {"pipe", "zero device", "link loop", "link to a pipe"})
                QTest::addRow("%s: %s", r.reader, node) << r.reader << node << r.refused;
            QTest::addRow("%s: above the read limit", r.reader) << r.reader << "above the read limit" << r.tooLarge;
            QTest::addRow("%s: regular file", r.reader) << r.reader << "regular file" << r.read;
            QTest::addRow("%s: link to a regular file", r.reader) << r.reader << "link to a regular file" << r.read;
        }
    }

    void readersPassOverNodes()
    {
        QFETCH(QString, reader);
        QFETCH(QString, node);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("node"));
        const bool linked = node.startsWith(QLatin1String("link to"));
        const QString pipe = linked ? dir.filePath(QStringLiteral("pipe")) : path;
        const QString file = linked ? dir.filePath(QStringLiteral("file")) : path;
        if (node.endsWith(QLatin1String("pipe"))) {
            QVERIFY(MakeFileNode(QStringLiteral("pipe"), pipe));
        } else if (node.endsWith(QLatin1String("file")) || node == QLatin1String("above the read limit")) {
            const bool tooLarge = node == QLatin1String("above the read limit");
            QVERIFY(writeReadableFile(reader, file, tooLarge ? FILE_READ_LIMIT + 1 : -1));
        } else if (!MakeFileNode(node, path)) {
            QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
        }
        if (linked)
            QVERIFY(QFile::link(node.endsWith(QLatin1String("pipe")) ? pipe : file, path));
        const mode_t type = FileNodeType(path);

        QString made;
        const WatchedCall watched = RunWatched([&] { made = readWith(reader, path); },
                                               node.endsWith(QLatin1String("pipe")) ? pipe : QString());
        QVERIFY2(watched.inTime, "the read did not return");
        QCOMPARE(made, expected);
        QCOMPARE(FileNodeType(path), type);
        QVERIFY2(watched.heapGrowth < 4 * 1024 * 1024,
                 qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(watched.heapGrowth / 1024)));
    }

    // The limit is 8 MiB, a few times the largest file the program writes (a
    // schedule file of about 2.5 MB), so that a file just inside it is still
    // read in a few seconds and a few hundred MB: a file of 8 MiB is read by
    // every reader, one of a byte more by none.
    void readersStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("expected");
        const qint64 limit = Q_INT64_C(8) * 1024 * 1024;
        const struct {
            const char* reader;
            QString atLimit;
            QString overLimit;
        } readers[] = {
            {"byte count", QStringLiteral("done: %1 bytes").arg(limit), "not read"},
            {"ini", "0, x=1", "0, x=none"},
            {"settings", "format error", "access error"},
            {"catalogue", "loaded", "not loaded"},
        };
        for (const auto& r : readers) {
            QTest::addRow("%s: at the limit", r.reader) << r.reader << limit << r.atLimit;
            QTest::addRow("%s: one byte over", r.reader) << r.reader << limit + 1 << r.overLimit;
        }
    }
    void readersStopAtTheLimit()
    {
        QFETCH(QString, reader);
        QFETCH(qint64, size);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large"));
        QVERIFY(dir.isValid() && writeReadableFile(reader, path, size));
        QCOMPARE(readWith(reader, path), expected);
    }
};

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_RegularFile.moc"
