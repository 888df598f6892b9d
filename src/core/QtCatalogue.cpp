/*
 * Finds a catalogue with QTranslator's name-cutting search but reads it through ReadRegularFile,
 * keeping the bytes alive as a child of the translator. It then picks Qt's own catalogue for the
 * program's language, loads it that way and installs it.
 */
#include "QtCatalogue.h"

#include <QCoreApplication>
#include <QDir>

#include "CLanguageCodeTable.h"
#include "QTranslatorEx.h"
#include "RegularFile.h"

namespace {

// The bytes a translator was loaded from: it reads them in place for as long
// as it lives, and its children go only after it has let them go.
class CatalogueBytes : public QObject
{
public:
    // Parented to the translator, so the bytes are deleted along with it.
    CatalogueBytes(const QByteArray& bytes, QObject* translator)
        : QObject(translator)
        , m_Bytes(bytes)
    {
    }
    const QByteArray m_Bytes;
};

} // namespace

bool LoadCatalogue(QTranslator* translator, const QString& name, const QString& folder)
{
    if (folder.startsWith(QLatin1Char(':')))
        return translator->load(name, folder);
    // "a/b" becomes "a/b/"; an empty folder stays empty, so the name is taken as it stands.
    const QString prefix = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QString stem = name;
    for (;;) {
        for (const QString& candidate : {prefix + stem + QStringLiteral(".qm"), prefix + stem}) {
            QByteArray bytes;
            if (ReadRegularFile(candidate, &bytes) != FileRead::Done)
                continue;
            // The first candidate that reads ends the search, whether or not it loads; a failed
            // load frees the bytes at once.
            auto* kept = new CatalogueBytes(bytes, translator);
            const bool loaded = translator->load(reinterpret_cast<const uchar*>(kept->m_Bytes.constData()),
                                                 kept->m_Bytes.size(), folder);
            if (!loaded)
                delete kept;
            return loaded;
        }
        // For "qt_zh_CN": cut 5 gives "qt_zh", cut 2 gives "qt", then -1 returns false; a cut at 0
        // also stops, so the stem never becomes empty.
        const int cut = qMax(stem.lastIndexOf(QLatin1Char('_')), stem.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0)
            return false;
        stem.truncate(cut);
    }
}

QTranslatorEx* InstallQtCatalogue(const CLanguageCodeTable& languages, const QLoggingCategory& trace)
{
    QString file;
    QString folder;
    switch (int(languages.m_LanguageCode)) {
    // English, in either code, loads from the embedded folder, which LoadCatalogue hands to
    // QTranslator::load; a code without a case of its own falls to Japanese.
    case CLanguageCodeTable::LANG_ENGLISH:
    case CLanguageCodeTable::ARG_EN:
        file = QStringLiteral("qt_uk");
        folder = QLatin1String(CLanguageCodeTable::EMBEDDED_CATALOGUE_DIR);
        break;
    case CLanguageCodeTable::LANG_FRENCH:
        file = QStringLiteral("qt_fr");
        break;
    case CLanguageCodeTable::LANG_CHINESE:
        file = QStringLiteral("qt_zh_CN");
        break;
    default:
        file = QStringLiteral("qt_ja");
        break;
    }
    if (folder.isEmpty()) {
        // A null culture string leaves the program's folder with a trailing separator.
        const QString* culture = languages.GetCultureString();
        folder = QCoreApplication::applicationDirPath() + QDir::separator() + (culture ? *culture : QString());
    }
    auto* translator = new QTranslatorEx(nullptr);
    // The translator is installed even when nothing loaded, which leaves Qt's texts in English.
    LoadCatalogue(translator, file, folder);
    QCoreApplication::installTranslator(translator);
    const QByteArray rule(73, '=');
    qCDebug(trace, "%s", rule.constData());
    qCDebug(trace, "load QtLib Tarnslator \n  dir[%s] \n  filename[%s]", folder.toLocal8Bit().constData(),
            file.toLocal8Bit().constData());
    qCDebug(trace, "%s", rule.constData());
    return translator;
}
