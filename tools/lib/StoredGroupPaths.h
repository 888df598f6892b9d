#ifndef STOREDGROUPPATHS_H
#define STOREDGROUPPATHS_H

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>

// The [Group] entries of a user list as stored, by group id.
using StoredGroups = QMap<int, QString>;
// The group tree's nodes, each by its path (names joined by "\"), with the
// projectors it lists.
using GroupNodes = QMap<QString, QList<int>>;

// The columns of a test's data: "groups" stored, "lists" the GroupList of
// projector 1, 2, ..., and the "nodes" that must come of them, after a load
// and after a save and a load again. The forms are those that files written
// on Japanese systems or by hand hold: yen signs for the separator, names
// longer than the operator may type, a path without its parent, a path
// under two ids.
inline void AddStoredGroupsForTheTree()
{
    QTest::addColumn<StoredGroups>("groups");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<GroupNodes>("nodes");
    const QString yen(QChar(0x00A5));
    // Read with the separator, the path would be one the tree cannot show:
    // the group is named as written.
    const auto asWritten = [](const char* row, const QString& stored) {
        QTest::newRow(row) << StoredGroups{{1, stored}} << QStringList{"1"} << GroupNodes{{stored, {1}}};
    };
    asWritten("empty name after it", "Lobby" + yen);
    asWritten("empty name before it", yen + "Lobby");
    asWritten("empty name inside", "Lobby" + yen + yen + "East");
    asWritten("six levels", QStringList{"A", "B", "C", "D", "E", "F"}.join(yen));
    asWritten("six levels, 69 bytes",
              QStringList{"Headquarters North", "Floor 12", "East Wing", "Conference A", "Rack 4", "Unit 5"}.join(yen));
    asWritten("empty name after 62 characters, 64 bytes", QString(62, QLatin1Char('x')) + yen);
    asWritten("empty name after 63 characters, 65 bytes", QString(63, QLatin1Char('x')) + yen);

    QTest::newRow("parent not stored, yen sign")
        << StoredGroups{{1, "Lobby" + yen + "East"}} << QStringList{"1"}
        << GroupNodes{{"Lobby", {}}, {"Lobby\\East", {1}}};
    QTest::newRow("parent not stored")
        << StoredGroups{{1, "Lobby\\East"}} << QStringList{"1"} << GroupNodes{{"Lobby", {}}, {"Lobby\\East", {1}}};
    QTest::newRow("one path under two ids, one with the yen sign")
        << StoredGroups{{1, "Lobby\\East"}, {2, "Lobby" + yen + "East"}, {3, "Lobby"}} << QStringList{"1", "2"}
        << GroupNodes{{"Lobby", {}}, {"Lobby\\East", {1, 2}}};
    QTest::newRow("one path under two ids")
        << StoredGroups{{1, "Lobby"}, {2, "Lobby"}} << QStringList{"1", "2"} << GroupNodes{{"Lobby", {1, 2}}};
    QTest::newRow("one path under two ids, a projector in both")
        << StoredGroups{{4, "Lobby\\East"}, {7, "Lobby"}, {9, "Lobby\\East"}} << QStringList{"9", "4,9", "7"}
        << GroupNodes{{"Lobby", {3}}, {"Lobby\\East", {1, 2}}};
}

#endif // STOREDGROUPPATHS_H
