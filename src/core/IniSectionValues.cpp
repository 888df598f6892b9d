/*
 * Reads one section's keys in file order into two hashes: one keyed as spelled, one keyed
 * upper-cased. Lookups try the exact key first, then the folded one.
 */
#include "IniSectionValues.h"

#include "CIniFileAccess.h"

IniSectionValues::IniSectionValues(const CIniFileAccess* ini, const QString& section)
{
    // A null accessor or an empty spelling (no such section) leaves the keys and both hashes
    // empty.
    const QString spelled = ini ? ini->GetIniSectionSpelling(section) : QString();
    if (!spelled.isEmpty())
        f_Read(ini, spelled);
}

void IniSectionValues::f_Read(const CIniFileAccess* ini, const QString& spelled)
{
    ini->GetIniKeys(spelled, m_Keys);
    for (const QString& key : qAsConst(m_Keys)) {
        // A key repeated in the section keeps the value read first.
        if (m_Exact.contains(key))
            continue;
        QString value;
        ini->GetIniString(spelled, key, QString(QLatin1String("")), &value);
        m_Exact.insert(key, value);
        const QString folded = key.toUpper();
        // The first spelling in file order wins: with "Name" then "NAME", the folded "NAME" holds
        // the value of "Name".
        if (!m_Folded.contains(folded))
            m_Folded.insert(folded, value);
    }
}

bool IniSectionValues::contains(const QString& key) const
{
    return m_Exact.contains(key) || m_Folded.contains(key.toUpper());
}

QString IniSectionValues::value(const QString& key, const QString& defaultValue) const
{
    const auto exact = m_Exact.constFind(key);
    if (exact != m_Exact.constEnd())
        return exact.value();
    return m_Folded.value(key.toUpper(), defaultValue);
}

int IniSectionValues::intValue(const QString& key, int defaultValue) const
{
    if (!contains(key))
        return defaultValue;
    bool ok = false;
    const int number = value(key, QString()).toInt(&ok, 10);
    return ok ? number : defaultValue;
}
