#ifndef CPROJECTORGROUP_H
#define CPROJECTORGROUP_H

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// One projector group: its id (1 to 256), its full path (names from the top
// group down, joined by "\"), its member projector ids and the change not yet
// written to the user list. Groups are created only by the data hub.
class CProjectorGroup : public QObject
{
    Q_OBJECT
public:
    enum GroupNameEditMode {
        EditNone = 0,   // nothing to write: read from the user list, or already written
        EditCreate = 1, // created by the user
        EditRename = 2, // renamed, or moved by a new name of a group above it
        EditDelete = 3, // deleted; its id may be given to a new group
        EditUnused = 4  // id never used (held only in the id table)
    };

    // Between the names of a group path (Floor 1\Hall), wherever paths
    // are built or taken apart.
    static constexpr QLatin1Char PATH_SEPARATOR{'\\'};

    // What files written on Japanese systems hold in place of the separator:
    // the yen sign, and what the Shift_JIS codec makes of the separator's
    // byte 0x5C where that is not the backslash itself.
    static QStringList SeparatorStandIns();
    // `path` with every stand-in read as the separator, so that a stored path
    // names the same group whichever file it was read from.
    static QString WithSeparators(QString path);

    // The most names a path may hold for the group tree to show its group.
    static const int PATH_LEVEL_MAX = 5;
    // Whether the group tree can place `path` as a path: no empty name and
    // at most PATH_LEVEL_MAX names.
    static bool TreeCanShow(const QString& path);
    // The group path a stored text names: read through WithSeparators, unless
    // that gives a path the group tree cannot show (an empty name, or more
    // than PATH_LEVEL_MAX names); then the text as written is the one name,
    // so that the operator still sees the group and can rename it.
    static QString PathNamedBy(const QString& stored);

    // Lowest and highest group id.
    static const int GROUP_ID_MIN = 1;
    static const int GROUP_ID_MAX = 256;

    explicit CProjectorGroup(QObject* parent = nullptr);
    ~CProjectorGroup() override;

    qint32 m_GroupID;
    GroupNameEditMode m_EditMode;
    QString m_GroupPath;
    // Member projector ids; key and value are both the id.
    QMap<qint32, qint32>* m_Projectors;
    bool m_InTree;

private:
    Q_DISABLE_COPY(CProjectorGroup)
};

#endif // CPROJECTORGROUP_H
