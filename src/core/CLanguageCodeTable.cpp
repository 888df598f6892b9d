/*
 * Builds lookup maps of each language's fixed values (Windows code page, encoding name, projector
 * code page, string table offset, culture name) from one row table, picks the current language
 * from a command-line argument or else from a locale, and loads that language's translation
 * catalogue. The maps hold heap-allocated values owned by this object: MakeLanguageTables rebuilds
 * them and f_ReleaseTables frees them. Each getter has a form taking a language and a form using
 * the current one. SetCulture swaps in a new translator on each call, loading a catalogue from the
 * program folder for non-English languages and the embedded English one otherwise or as a
 * fallback.
 */
#include "CLanguageCodeTable.h"

#include "AppPaths.h"
#include "ExceptionTrace.h"
#include "QTranslatorEx.h"
#include "QtCatalogue.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <exception>

// The embedded catalogues live in a static library: its resources must be
// registered by hand, or the linker drops them.
static void initEmbeddedCatalogues()
{
    Q_INIT_RESOURCE(Lumivox5Translations);
}

namespace {

// One language's fixed values; the language code is the row's position in LANGUAGE_ROWS, not a
// field.
struct LanguageRow
{
    const char* culture;
    int codePage;
    const char* encodingName;
    int stringTableOffset;
};

// Index = LANGUAGE_CODE; the projector code page equals the index.
const LanguageRow LANGUAGE_ROWS[CLanguageCodeTable::LANG_COUNT] = {
    { "en-US", 20127, "us-ascii", 4000 },
    { "ja-JP", 932, "shift_jis", 0 },
    { "de-DE", 28591, "iso-8859-1", 4000 },
    { "fr-FR", 28591, "iso-8859-1", 4000 },
    { "it-IT", 28591, "iso-8859-1", 4000 },
    { "es-ES", 28591, "iso-8859-1", 4000 },
    { "sv-SE", 28591, "iso-8859-1", 4000 },
    { "zh-CN", 20936, "x-cp20936", 4000 },
    { "fi-FI", 28591, "iso-8859-1", 4000 },
    { "nb-NO", 28591, "iso-8859-1", 4000 },
    { "nl-NL", 28591, "iso-8859-1", 4000 },
    { "tr-TR", 28599, "iso-8859-9", 4000 },
    { "pl-PL", 28592, "iso-8859-2", 4000 },
    { "ru-RU", 28595, "iso-8859-5", 4000 },
    { "el-GR", 28597, "iso-8859-7", 4000 },
    { "ko-KR", 949, "ks_c_5601-1987", 4000 },
    { "hu-HU", 28592, "iso-8859-2", 4000 },
    { "pt-PT", 28591, "iso-8859-1", 4000 },
    { "cs-CZ", 28592, "iso-8859-2", 4000 },
    { "ar-SA", 28596, "iso-8859-6", 4000 },
    { "da-DK", 28591, "iso-8859-1", 4000 },
};

// Maps an argument text to a key: either a language code, or one of the alias keys ARG_EN and
// ARG_JP that SetLanguageCodeByArg turns into a language.
struct ArgumentRow
{
    int key;
    const char* text;
};

// Only these texts select a language by argument, and the match is exact and case-sensitive.
// SelectLanguage therefore upper-cases its input first: "fre" becomes "FRE", which gives
// LANG_FRENCH.
const ArgumentRow ARGUMENT_ROWS[] = {
    { CLanguageCodeTable::LANG_ENGLISH, "ENG" },
    { CLanguageCodeTable::LANG_JAPANESE, "JPN" },
    { CLanguageCodeTable::LANG_FRENCH, "FRE" },
    { CLanguageCodeTable::LANG_CHINESE, "CHI" },
    { CLanguageCodeTable::ARG_EN, "EN" },
    { CLanguageCodeTable::ARG_JP, "JP" },
};

// Takes the pointer by reference so it can set it to null: a second release, or a release after a
// failed rebuild, then does nothing.
template <typename T>
void releaseTable(QMap<int, T*>*& table)
{
    if (!table)
        return;
    qDeleteAll(*table);
    delete table;
    table = nullptr;
}

// An index without an entry gives the current language's entry; a current
// language outside the table (written directly by a user) gives English's.
template <typename T>
const T* entryAt(const QMap<int, T*>* table, int language, int current)
{
    if (!table)
        return nullptr;
    for (int key : { language, current, int(CLanguageCodeTable::LANG_ENGLISH) }) {
        if (const T* entry = table->value(key, nullptr))
            return entry;
    }
    // Reached only when the table holds none of the three keys tried.
    return nullptr;
}

// A missing entry gives 0, the same as a stored 0 (Japanese's string table offset), so callers
// cannot tell the two apart.
int intAt(const QMap<int, CIntBox*>* table, int language, int current)
{
    const CIntBox* box = entryAt(table, language, current);
    return box ? box->m_Value : 0;
}

bool isTableLanguage(int language)
{
    return language >= 0 && language < CLanguageCodeTable::LANG_COUNT;
}

} // namespace

const char* const CLanguageCodeTable::DEFAULT_CATALOGUE = "Lumivox5.en-US";
const char* const CLanguageCodeTable::EMBEDDED_CATALOGUE_DIR = ":/translations";

// Japanese is the default language, also used when the requested language is outside the table.
CLanguageCodeTable::CLanguageCodeTable()
{
    f_Init(LANG_JAPANESE);
}

CLanguageCodeTable::CLanguageCodeTable(LANGUAGE_CODE language)
{
    // Only table languages may become current; anything else keeps the default.
    f_Init(isTableLanguage(language) ? language : LANG_JAPANESE);
}

// Every pointer is set to null before MakeLanguageTables runs, because it first calls
// f_ReleaseTables, which would otherwise delete uninitialised pointers.
void CLanguageCodeTable::f_Init(LANGUAGE_CODE language)
{
    m_pCodePageTable = nullptr;
    m_pEncodingNameTable = nullptr;
    m_pPJCodePageTable = nullptr;
    m_pStringTableOffsetTable = nullptr;
    m_pCultureTable = nullptr;
    m_pArgumentTable = nullptr;
    m_pTranslator = nullptr;
    m_TranslatorReady = false;
    m_LanguageCode = language;
    m_EnglishCatalogueName = QLatin1String(DEFAULT_CATALOGUE);
    MakeLanguageTables();
}

CLanguageCodeTable::~CLanguageCodeTable()
{
    f_ReleaseTables();
    delete m_pTranslator;
    m_pTranslator = nullptr;
}

void CLanguageCodeTable::f_ReleaseTables()
{
    releaseTable(m_pCodePageTable);
    releaseTable(m_pEncodingNameTable);
    releaseTable(m_pPJCodePageTable);
    releaseTable(m_pStringTableOffsetTable);
    releaseTable(m_pCultureTable);
    releaseTable(m_pArgumentTable);
}

// Frees any existing maps before allocating new ones, so a repeated call does not leak. The
// argument map is keyed differently from the others and holds only the six argument rows.
void CLanguageCodeTable::MakeLanguageTables()
{
    RunTraced([&] {
        f_ReleaseTables();
        m_pCodePageTable = new QMap<int, CIntBox*>;
        m_pEncodingNameTable = new QMap<int, QString*>;
        m_pPJCodePageTable = new QMap<int, CIntBox*>;
        m_pStringTableOffsetTable = new QMap<int, CIntBox*>;
        m_pCultureTable = new QMap<int, QString*>;
        m_pArgumentTable = new QMap<int, QString*>;
        for (int i = 0; i < LANG_COUNT; ++i) {
            const LanguageRow& row = LANGUAGE_ROWS[i];
            m_pCodePageTable->insert(i, new CIntBox(row.codePage));
            m_pEncodingNameTable->insert(i, new QString(QLatin1String(row.encodingName)));
            m_pPJCodePageTable->insert(i, new CIntBox(i));
            m_pStringTableOffsetTable->insert(i, new CIntBox(row.stringTableOffset));
            m_pCultureTable->insert(i, new QString(QLatin1String(row.culture)));
        }
        for (const ArgumentRow& row : ARGUMENT_ROWS)
            m_pArgumentTable->insert(row.key, new QString(QLatin1String(row.text)));
    });
}

// Searches the argument map's values one by one. It returns 0 on a match and -1 for an empty text,
// a missing map or no match; on -1 the current language is left unchanged. The alias keys map to
// English and Japanese, and any other key is used directly as the language code.
int CLanguageCodeTable::SetLanguageCodeByArg(QString arg)
{
    return RunTraced(-1, [&] {
        if (arg.isEmpty() || !m_pArgumentTable)
            return -1;
        for (auto it = m_pArgumentTable->constBegin(); it != m_pArgumentTable->constEnd(); ++it) {
            if (*it.value() != arg)
                continue;
            switch (it.key()) {
            case ARG_EN:
                m_LanguageCode = LANG_ENGLISH;
                break;
            case ARG_JP:
                m_LanguageCode = LANG_JAPANESE;
                break;
            default:
                m_LanguageCode = static_cast<LANGUAGE_CODE>(it.key());
                break;
            }
            return 0;
        }
        return -1;
    });
}

// Only the locale's country counts, not its language. For example, French in Canada gives
// LANG_ENGLISH, and any country not listed also gives English.
CLanguageCodeTable::LANGUAGE_CODE CLanguageCodeTable::LanguageCodeForLocale(const QLocale& locale)
{
    switch (locale.country()) {
    case QLocale::France:
        return LANG_FRENCH;
    case QLocale::Japan:
        return LANG_JAPANESE;
    case QLocale::China:
        return LANG_CHINESE;
    default:
        return LANG_ENGLISH;
    }
}

void CLanguageCodeTable::SetLanguageCodeByLocale(const QLocale& locale)
{
    m_LanguageCode = LanguageCodeForLocale(locale);
}

// The result is the argument lookup's result, so -1 tells the caller that the locale chose the
// language.
int CLanguageCodeTable::SelectLanguage(const QString& arg, const QLocale& locale)
{
    const int result = SetLanguageCodeByArg(arg.toUpper());
    if (result < 0)
        SetLanguageCodeByLocale(locale);
    return result;
}

// Example: language 15 (ko-KR) gives 949; a code outside the table gives the current language's
// code page.
int CLanguageCodeTable::GetEncodingInt(int language) const
{
    return intAt(m_pCodePageTable, language, m_LanguageCode);
}

int CLanguageCodeTable::GetEncodingInt() const
{
    return GetEncodingInt(m_LanguageCode);
}

// The returned pointer belongs to this object's map and becomes invalid once MakeLanguageTables or
// the destructor frees the maps.
const QString* CLanguageCodeTable::GetEncodingString(int language) const
{
    return entryAt(m_pEncodingNameTable, language, m_LanguageCode);
}

const QString* CLanguageCodeTable::GetEncodingString() const
{
    return GetEncodingString(m_LanguageCode);
}

int CLanguageCodeTable::GetPJCodePage(int language) const
{
    return intAt(m_pPJCodePageTable, language, m_LanguageCode);
}

int CLanguageCodeTable::GetPJCodePage() const
{
    return GetPJCodePage(m_LanguageCode);
}

int CLanguageCodeTable::GetStringTableOffset(int language) const
{
    return intAt(m_pStringTableOffsetTable, language, m_LanguageCode);
}

int CLanguageCodeTable::GetStringTableOffset() const
{
    return GetStringTableOffset(m_LanguageCode);
}

const QString* CLanguageCodeTable::GetCultureString(int language) const
{
    return entryAt(m_pCultureTable, language, m_LanguageCode);
}

const QString* CLanguageCodeTable::GetCultureString() const
{
    return GetCultureString(m_LanguageCode);
}

void CLanguageCodeTable::SetEnglishCatalogueName(const QString& name)
{
    m_EnglishCatalogueName = name;
}

QString CLanguageCodeTable::GetEnglishCatalogueName() const
{
    return m_EnglishCatalogueName;
}

void CLanguageCodeTable::SetCulture(QObject* parent)
{
    RunTraced([&] {
        // A function-local static is initialised only once, so the embedded resources are
        // registered on the first call only, even when SetCulture runs again.
        static const bool resourcesRegistered = (initEmbeddedCatalogues(), true);
        Q_UNUSED(resourcesRegistered);

        // Any previous translator is deleted, so pointers to it held elsewhere become invalid
        // after each call.
        delete m_pTranslator;
        m_pTranslator = nullptr;
        m_pTranslator = new QTranslatorEx(parent);

        const QString englishDir = QLatin1String(EMBEDDED_CATALOGUE_DIR);
        QString folder = englishDir;
        QString name = m_EnglishCatalogueName;
        if (m_LanguageCode != LANG_ENGLISH) {
            const QString culture = *GetCultureString();
            // The base name stops at the file name's first dot.
            const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
            // A non-English catalogue is read from disk. Example: for an executable named App and
            // culture fr-FR, the folder is the program folder plus "/fr-FR" and the catalogue name
            // is "App.fr-FR".
            folder = AppPaths::programFolder() + QLatin1Char('/') + culture;
            name = baseName + QLatin1Char('.') + culture;
        }

        const bool loaded = LoadCatalogue(m_pTranslator, name, folder);

        const QByteArray separator(73, '=');
        qCDebug(lcCore, "%s", separator.constData());
        qCDebug(lcCore, "translateFile load complete \n  dir[%s] \n  filename[%s]",
               folder.toLocal8Bit().constData(), name.toLocal8Bit().constData());
        qCDebug(lcCore, "%s", separator.constData());

        // Without its own catalogue a language shows English texts rather than
        // the bare translation keys. The language itself stays as chosen: it
        // still picks the profile name column, Qt's catalogue and the help pages.
        if (!loaded && m_LanguageCode != LANG_ENGLISH) {
            // The fallback loads straight into the same translator from the embedded folder, and
            // its outcome is only logged.
            const bool english = m_pTranslator->load(m_EnglishCatalogueName, englishDir);
            qCDebug(lcCore, "translateFile fallback to English \n  dir[%s] \n  filename[%s] %s",
                   englishDir.toLocal8Bit().constData(),
                   m_EnglishCatalogueName.toLocal8Bit().constData(),
                   english ? "loaded" : "not found");
        }

        // Set even when no catalogue loaded: the flag records only that a translator exists.
        m_TranslatorReady = true;
    });
}
