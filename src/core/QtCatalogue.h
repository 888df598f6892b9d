#ifndef QTCATALOGUE_H
#define QTCATALOGUE_H

#include <QLoggingCategory>

class CLanguageCodeTable;
class QTranslator;
class QTranslatorEx;

// Loads the catalogue `name` from `folder` into `translator`, found as
// QTranslator::load finds it ("<name>.qm", "<name>", then again with the name
// cut at its last "_" or "."), but read as ReadRegularFile reads: a pipe or a
// device there is passed over, never opened, and a file above the read limit
// is not read. The bytes stay with the translator. An embedded catalogue
// (":/...") loads as QTranslator::load loads it.
bool LoadCatalogue(QTranslator* translator, const QString& name, const QString& folder);

// Loads Qt's own catalogue for the table's language into a new translator
// and installs it: the English one from the embedded catalogues, the others
// from the program's culture folders. A missing catalogue leaves Qt's texts
// in English. The caller owns the translator.
QTranslatorEx* InstallQtCatalogue(const CLanguageCodeTable& languages, const QLoggingCategory& trace);

#endif // QTCATALOGUE_H
