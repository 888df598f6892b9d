/*
 * Keeps the help window's position and size between runs in a property-list file beside the
 * executable. Read looks up four integers under the position group and sets a validity flag for
 * each pair found whole. Write stores the four back through f_Store in one read-change-write of
 * the file. The reads and writes run their bodies inside RunTraced.
 */
#include "CRegistry.h"

#include <QSettings>

#include "AppPaths.h"
#include "CPlistSettingsFormat.h"
#include "ExceptionTrace.h"
#include "LogCategories.h"

const QString CRegistry::APPREG_KEY_BASEPATH = QStringLiteral("Software/Corvex Projector User Fennick/Lumivox5/");
// Full keys join this group, a slash and a name, e.g. APPREG_KEY_POSITION + "/MainX".
const QString CRegistry::APPREG_KEY_POSITION = CRegistry::APPREG_KEY_BASEPATH + QStringLiteral("Help/Position");
const QString CRegistry::APPREG_NAME_POSMAINX = QStringLiteral("MainX");
const QString CRegistry::APPREG_NAME_POSMAINY = QStringLiteral("MainY");
const QString CRegistry::APPREG_NAME_POSMAINW = QStringLiteral("MainWidth");
const QString CRegistry::APPREG_NAME_POSMAINH = QStringLiteral("MainHeight");

CRegistry::CRegistry()
    : m_MainX(0)
    , m_MainY(0)
    , m_MainWidth(0)
    , m_MainHeight(0)
    , m_PositionValid(false)
    , m_SizeValid(false)
{
}

CRegistry::~CRegistry() = default;

QString CRegistry::SettingsFilePath()
{
    // Beside the executable, wherever the viewer was started from.
    return AppPaths::programFolder() + QStringLiteral("/Lumivox 5 Help.plist");
}

QVariant CRegistry::ReadSettings(QString key, QString name)
{
    QVariant result;
    RunTraced([&] {
        // A file that cannot be read or parsed reads as one without values.
        QSettings::SettingsMap values;
        CPlistSettingsFormat::ReadFile(SettingsFilePath(), &values);
        result = values.value(key + QLatin1Char('/') + name);
    });
    return result;
}

bool CRegistry::ReadSettingsInt(QString key, QString name, int* value)
{
    return RunTraced(true, [&] {
        const QVariant stored = ReadSettings(key, name);
        if (!stored.isValid())
            return true;
        *value = stored.toInt();
        return false;
    });
}

bool CRegistry::WriteSettings(QString key, QString name, QVariant value)
{
    return RunTraced(true, [&] {
        // A single pair takes the same path as Write, so the truth-value spelling and the rule for
        // an unreadable file apply here too.
        f_Store({qMakePair(key + QLatin1Char('/') + name, value)});
        return false;
    });
}

void CRegistry::f_Store(const QList<QPair<QString, QVariant>>& values)
{
    const QString path = SettingsFilePath();
    // The file is read once, changed and written whole, so that what it holds
    // besides stays. One that cannot be read or parsed is left as it is.
    QSettings::SettingsMap stored;
    if (CPlistSettingsFormat::ReadFile(path, &stored) != QSettings::NoError) {
        qCDebug(lcHelpViewer, "cannot read %s", qUtf8Printable(path));
        return;
    }
    // value is a copy, so rewriting its second part leaves the caller's list unchanged.
    for (auto value : values) {
        // The match ignores case: a bool true gives "true", upper-cased to "TRUE", and is stored
        // as "True"; an int 640 gives "640" and is stored as the unchanged QVariant.
        const QString text = value.second.toString().toUpper();
        if (text == QLatin1String("TRUE"))
            value.second = QStringLiteral("True");
        else if (text == QLatin1String("FALSE"))
            value.second = QStringLiteral("False");
        stored.insert(value.first, value.second);
    }
    // A failed write is only logged; callers get no error back.
    if (!CPlistSettingsFormat::WriteFile(path, stored))
        qCWarning(lcHelpViewer, "cannot write %s", qUtf8Printable(path));
}

void CRegistry::Read()
{
    RunTraced([&] {
        // Both values must be present to set the flag. With MainX missing, && stops before MainY
        // is read, so m_MainY keeps its old value. Read only ever sets the flags to true, so a
        // flag already true stays true.
        if (!ReadSettingsInt(APPREG_KEY_POSITION, APPREG_NAME_POSMAINX, &m_MainX)
            && !ReadSettingsInt(APPREG_KEY_POSITION, APPREG_NAME_POSMAINY, &m_MainY))
            m_PositionValid = true;
        // A file with MainWidth but no MainHeight still changes m_MainWidth, yet leaves
        // m_SizeValid as it was.
        if (!ReadSettingsInt(APPREG_KEY_POSITION, APPREG_NAME_POSMAINW, &m_MainWidth)
            && !ReadSettingsInt(APPREG_KEY_POSITION, APPREG_NAME_POSMAINH, &m_MainHeight))
            m_SizeValid = true;
    });
}

void CRegistry::Write()
{
    RunTraced([&] {
        // The four values in one write of the file.
        const QString group = APPREG_KEY_POSITION + QLatin1Char('/');
        f_Store({qMakePair(group + APPREG_NAME_POSMAINX, QVariant(m_MainX)),
                 qMakePair(group + APPREG_NAME_POSMAINY, QVariant(m_MainY)),
                 qMakePair(group + APPREG_NAME_POSMAINW, QVariant(m_MainWidth)),
                 qMakePair(group + APPREG_NAME_POSMAINH, QVariant(m_MainHeight))});
    });
}
