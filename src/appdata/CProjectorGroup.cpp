#include "CProjectorGroup.h"

#include <QTextCodec>

CProjectorGroup::CProjectorGroup(QObject* parent)
    : QObject(parent)
    , m_GroupID(0)
    , m_EditMode(EditNone)
    , m_Projectors(new QMap<qint32, qint32>)
    , m_InTree(false)
{
}

CProjectorGroup::~CProjectorGroup()
{
    // The member map is allocated by the constructor and owned here.
    delete m_Projectors;
}

QStringList CProjectorGroup::SeparatorStandIns()
{
    // The codec list does not change while running.
    static const QStringList texts = [] {
        QStringList list;
        if (QTextCodec* codec = QTextCodec::codecForName("Shift_JIS")) {
            const QString decoded = codec->toUnicode(QByteArray(1, '\x5C'));
            if (!decoded.isEmpty() && decoded != QString(PATH_SEPARATOR))
                list << decoded;
        }
        const QString yen(QChar(0x00A5));
        // The yen sign is added only once, even where the codec already yields it.
        if (!list.contains(yen))
            list << yen;
        return list;
    }();
    return texts;
}

QString CProjectorGroup::WithSeparators(QString path)
{
    for (const QString& standIn : SeparatorStandIns())
        path.replace(standIn, QString(PATH_SEPARATOR));
    return path;
}

bool CProjectorGroup::TreeCanShow(const QString& path)
{
    const QStringList names = path.split(PATH_SEPARATOR, Qt::KeepEmptyParts);
    // Empty parts are kept, so a doubled, leading or trailing separator is refused: "A\\B" splits
    // into three names, and the middle one is empty.
    return names.size() <= PATH_LEVEL_MAX && !names.contains(QString());
}

QString CProjectorGroup::PathNamedBy(const QString& stored)
{
    const QString path = WithSeparators(stored);
    if (path == stored || !TreeCanShow(path))
        return stored;
    return path;
}
