#include <QtTest>

#include <QTemporaryDir>

#include "FilePair.h"
#include "FileTestSupport.h"

namespace {

QByteArray pairFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool writePairTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Two files replaced as one pair: whatever instant a write is cut short at,
// the next settle leaves both files old or both new, and nothing but a
// regular file is ever opened, replaced or removed.
class tst_FilePair : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;
    QString m_First;
    QString m_Second;
    QString m_Marker;

    QStringList entries() const
    {
        return QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }

    QVector<FilePairPart> newPair() const { return {{m_First, "new first"}, {m_Second, "new second"}}; }

private slots:
    void init()
    {
        QVERIFY(m_Dir.isValid());
        m_First = m_Dir.filePath(QStringLiteral("first"));
        m_Second = m_Dir.filePath(QStringLiteral("second"));
        m_Marker = m_Dir.filePath(QStringLiteral("pair"));
        for (const QString& name : entries())
            QVERIFY(QFile::remove(m_Dir.filePath(name)) || QDir(m_Dir.filePath(name)).removeRecursively());
        QVERIFY(writePairTestFile(m_First, "old first"));
        QVERIFY(writePairTestFile(m_Second, "old second"));
    }

    void cleanup() { SetFilePairBetweenReplacements(std::function<bool()>()); }

    // A write stopped between the two replacements, as a kill would stop it,
    // leaves the first file new and the second old; the settle at the next
    // start puts the second in place too. Settling once more changes nothing.
    void settleCompletesAPairCutShort()
    {
        QStringList between;
        SetFilePairBetweenReplacements([&] {
            between << QString::fromLatin1(pairFileBytes(m_First)) << QString::fromLatin1(pairFileBytes(m_Second));
            return false;
        });
        QString reason;
        QCOMPARE(WriteFilePair(m_Marker, newPair(), &reason), -1);
        QCOMPARE(between, QStringList({"new first", "old second"}));
        QCOMPARE(pairFileBytes(m_Second), QByteArray("old second"));

        for (int settle = 0; settle < 2; ++settle) {
            SettleFilePair(m_Marker, {m_First, m_Second});
            QCOMPARE(pairFileBytes(m_First), QByteArray("new first"));
            QCOMPARE(pairFileBytes(m_Second), QByteArray("new second"));
            QCOMPARE(entries(), QStringList({"first", "second"}));
        }
    }

    // What a write cut short before its marker was complete left beside the
    // files is never taken for them: the old pair stays, and the leftovers go.
    void settleDiscardsWhatNoMarkerVouchesFor_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("new files, no marker") << QByteArray();
        QTest::newRow("new files, a torn marker") << QByteArray("{\"kind\":\"Lumivox 5 file pair\",\"files\":[{\"fi");
        QTest::newRow("new files, a marker of another pair")
            << QByteArray("{\"kind\":\"Lumivox 5 file pair\",\"files\":[{\"file\":\"first\",\"size\":3,\"md5\":"
                          "\"900150983cd24fb0d6963f7d28e17f72\"},{\"file\":\"second\",\"size\":3,\"md5\":"
                          "\"900150983cd24fb0d6963f7d28e17f72\"}]}");
    }

    void settleDiscardsWhatNoMarkerVouchesFor()
    {
        QFETCH(QByteArray, marker);
        QVERIFY(writePairTestFile(m_First + FILE_PAIR_NEW_SUFFIX, "new first"));
        QVERIFY(writePairTestFile(m_Second + FILE_PAIR_NEW_SUFFIX, "new sec"));
        if (!marker.isEmpty())
            QVERIFY(writePairTestFile(m_Marker, marker));
        SettleFilePair(m_Marker, {m_First, m_Second});
        QCOMPARE(pairFileBytes(m_First), QByteArray("old first"));
        QCOMPARE(pairFileBytes(m_Second), QByteArray("old second"));
        QCOMPARE(entries(), QStringList({"first", "second"}));
    }

    // A pipe or a link in a loop at a file's path, beside it or at the
    // marker's path is neither opened nor replaced: the write fails at once
    // for the file concerned and changes nothing, and a settle leaves it.
    void nodesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("failed");
        for (const char* node : {"pipe", "link loop"}) {
            QTest::addRow("%s as the second file", node) << "second" << node << 1;
            QTest::addRow("%s beside the first file", node) << "first.pair-new" << node << 0;
            QTest::addRow("%s as the marker", node) << "pair" << node << 0;
        }
    }

    void nodesAreLeftAlone()
    {
        QFETCH(QString, at);
        QFETCH(QString, node);
        QFETCH(int, failed);
        const QString path = m_Dir.filePath(at);
        QFile::remove(path);
        QVERIFY(MakeFileNode(node, path));
        QStringList before = entries();
        int answered = -2;
        QString reason;
        const WatchedCall watched = RunWatched(
            [&] {
                answered = WriteFilePair(m_Marker, newPair(), &reason);
                SettleFilePair(m_Marker, {m_First, m_Second});
            },
            node == QLatin1String("pipe") ? path : QString(), false);
        QVERIFY2(watched.inTime, "the write did not return");
        QCOMPARE(answered, failed);
        QVERIFY2(!reason.isEmpty(), "no reason given");
        QCOMPARE(entries(), before);
        QCOMPARE(FileNodeType(path), mode_t(node == QLatin1String("pipe") ? S_IFIFO : S_IFLNK));
        if (at != QLatin1String("second"))
            QCOMPARE(pairFileBytes(m_Second), QByteArray("old second"));
        QCOMPARE(pairFileBytes(m_First), QByteArray("old first"));
    }

    // A link at a file's path is followed, as a save in place follows it:
    // the file it leads to takes the new bytes, its permissions kept, and
    // the link stays.
    void linkIsFollowed()
    {
        const QString elsewhere = m_Dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString target = elsewhere + QStringLiteral("/second");
        QVERIFY(QFile::rename(m_Second, target));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        QVERIFY(QFile::link(target, m_Second));
        QString reason;
        QCOMPARE(WriteFilePair(m_Marker, newPair(), &reason), -1);
        QCOMPARE(FileNodeType(m_Second), mode_t(S_IFLNK));
        QCOMPARE(pairFileBytes(target), QByteArray("new second"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(pairFileBytes(m_First), QByteArray("new first"));
        QCOMPARE(entries(), QStringList({"elsewhere", "first", "second"}));
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"second"});
    }
};

QTEST_GUILESS_MAIN(tst_FilePair)
#include "tst_FilePair.moc"
