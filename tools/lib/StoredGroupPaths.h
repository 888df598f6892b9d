#ifndef STOREDGROUPPATHS_H
#define STOREDGROUPPATHS_H

#include <QChar>
#include <QString>
#include <QStringList>
#include <QTest>

// The column "stored" of a test's data: group paths as files written on a
// Japanese system hold them, with the yen sign for the separator, that read
// with the separator would give a path the group tree cannot show.
inline void AddStoredPathsTheTreeCannotShow()
{
    QTest::addColumn<QString>("stored");
    const QString yen(QChar(0x00A5));
    QTest::newRow("empty name after it") << "Lobby" + yen;
    QTest::newRow("empty name before it") << yen + "Lobby";
    QTest::newRow("empty name inside") << "Lobby" + yen + yen + "East";
    QTest::newRow("six levels") << QStringList{"A", "B", "C", "D", "E", "F"}.join(yen);
}

#endif // STOREDGROUPPATHS_H
