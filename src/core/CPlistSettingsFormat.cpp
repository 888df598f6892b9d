/*
 * Stores QSettings key/value maps as XML property lists. Writing first builds a KeyNode tree by
 * splitting each key path at "/". PlistWriter then emits that tree as nested dict elements with
 * typed values. Reading walks the XML with PlistReader, joins dictionary keys back into
 * "/"-separated paths, and turns each value element into a QVariant. ReadFile parses bytes already
 * fully read by ReadRegularFile, while WriteFile serializes into memory before the target file is
 * opened through QSaveFile.
 */
#include "CPlistSettingsFormat.h"

#include "RegularFile.h"
#include "SaveFileBytes.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace {

// ---------------------------------------------------------------- writing

// A key path's place in the dictionary tree: a value, sub-keys, or both (the
// value then goes under the empty key inside the dictionary).
struct KeyNode {
    QVariant value;
    // Set only by insertKey, so a node reached only as an intermediate segment keeps it false and
    // writeNode gives it no empty-key entry.
    bool hasValue = false;
    QMap<QString, KeyNode> children;
};

// Whether XML 1.0 can carry the character at `i` (references included); a
// valid surrogate pair counts as one character of length 2.
int xmlCharLength(const QString& text, int i)
{
    const ushort u = text.at(i).unicode();
    if (QChar::isHighSurrogate(u))
        return (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 0;
    if (QChar::isLowSurrogate(u))
        return 0;
    if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
        return 0;
    return (u == 0xFFFE || u == 0xFFFF) ? 0 : 1;
}

bool isXmlText(const QString& text)
{
    for (int i = 0; i < text.size();) {
        const int length = xmlCharLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The text without the characters XML cannot carry.
QString xmlTextOnly(const QString& text)
{
    QString kept;
    for (int i = 0; i < text.size();) {
        const int length = xmlCharLength(text, i);
        kept += text.mid(i, qMax(length, 0));
        i += qMax(length, 1);
    }
    return kept;
}

class PlistWriter
{
public:
    explicit PlistWriter(QIODevice* device) : m_Xml(device)
    {
        m_Xml.setAutoFormatting(true);
        // A negative indent makes Qt's auto-formatting indent with tabs, one per nesting level.
        m_Xml.setAutoFormattingIndent(-1);
    }

    bool write(const KeyNode& root)
    {
        m_Xml.writeStartDocument();
        m_Xml.writeDTD(QStringLiteral(
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        m_Xml.writeStartElement(QStringLiteral("plist"));
        m_Xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        writeNode(root);
        m_Xml.writeEndElement();
        m_Xml.writeEndDocument();
        // True unless QXmlStreamWriter recorded a failure while writing to the device.
        return !m_Xml.hasError();
    }

private:
    void writeNode(const KeyNode& node)
    {
        m_Xml.writeStartElement(QStringLiteral("dict"));
        // A node with both a value and sub-keys puts the value under the empty key first.
        // readTreeDict maps an empty key back to the enclosing path, so "a"=1 and "a/b"=2 become
        // dict a holding ""→1 and b→2, and both paths read back.
        if (node.hasValue) {
            m_Xml.writeTextElement(QStringLiteral("key"), QString());
            writeValue(node.value);
        }
        // QMap iterates in key order, so entries come out sorted whatever order the settings had.
        for (auto it = node.children.constBegin(); it != node.children.constEnd(); ++it) {
            writeKey(it.key());
            // A leaf is written as a bare value; any child with sub-keys becomes a nested dict,
            // and its own value, if it has one, goes under the empty key.
            if (it.value().children.isEmpty())
                writeValue(it.value().value);
            else
                writeNode(it.value());
        }
        m_Xml.writeEndElement();
    }

    void writeKey(const QString& key)
    {
        // A key that XML cannot carry keeps the characters it can.
        writeText(QStringLiteral("key"), isXmlText(key) ? key : xmlTextOnly(key));
    }

    // Element text; carriage returns as references, since a reader turns a
    // literal one into a line feed.
    void writeText(const QString& element, const QString& text)
    {
        if (!text.contains(QLatin1Char('\r'))) {
            m_Xml.writeTextElement(element, text);
            return;
        }
        m_Xml.writeStartElement(element);
        // For example, "a\rb" splits into "a" and "b" with &#13; between them. "\r\r" gives three
        // empty parts, so it writes two references and no text.
        const QStringList parts = text.split(QLatin1Char('\r'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                m_Xml.writeEntityReference(QStringLiteral("#13"));
            if (!parts.at(i).isEmpty())
                m_Xml.writeCharacters(parts.at(i));
        }
        m_Xml.writeEndElement();
    }

    void writeString(const QString& text)
    {
        // Text stored as data reads back as a QByteArray, not a QString.
        if (isXmlText(text))
            writeText(QStringLiteral("string"), text);
        else
            // Characters XML cannot hold: the text's bytes keep them all.
            writeData(text.toUtf8());
    }

    void writeData(const QByteArray& bytes)
    {
        // Base64 output is ASCII only, so the Latin-1 conversion loses nothing.
        m_Xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(bytes.toBase64()));
    }

    void writeValue(const QVariant& value)
    {
        // QVariant::Type shares its numbering with QMetaType::Type, so one switch covers both.
        switch (static_cast<int>(value.type())) {
        case QMetaType::Bool:
            m_Xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
        case QMetaType::Char:
            // Signed kinds widen to qlonglong; unsigned ones use qulonglong, so values above the
            // signed maximum keep their digits and read back as qulonglong.
            m_Xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            m_Xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            m_Xml.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
            return;
        case QMetaType::QByteArray:
            writeData(value.toByteArray());
            return;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            // Milliseconds only where there are some, as the reader keeps them.
            if (when.isValid())
                m_Xml.writeTextElement(QStringLiteral("date"),
                                       when.toUTC().toString(when.time().msec() != 0
                                                                 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                                                 : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
            else
                writeString(QString());
            return;
        }
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            m_Xml.writeStartElement(QStringLiteral("array"));
            // A QStringList converts to a list of string variants, so it reads back as a
            // QVariantList.
            const QVariantList items = value.toList();
            for (const QVariant& item : items)
                writeValue(item);
            m_Xml.writeEndElement();
            return;
        }
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: {
            // A QVariantHash converts to a QVariantMap here. Its keys are written as given and are
            // not split at "/".
            const QVariantMap entries = value.toMap();
            m_Xml.writeStartElement(QStringLiteral("dict"));
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
                writeKey(it.key());
                writeValue(it.value());
            }
            m_Xml.writeEndElement();
            return;
        }
        default:
            // Any other kind is kept as its text form, as far as it has one.
            writeString(value.canConvert<QString>() ? value.toString() : QString());
            return;
        }
    }

    static QString realText(double value)
    {
        if (std::isnan(value))
            return QStringLiteral("nan");
        if (std::isinf(value))
            return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        // max_digits10 (17) digits let the text parse back to the same double; for example, 0.1
        // becomes "0.10000000000000001".
        return QString::number(value, 'g', std::numeric_limits<double>::max_digits10);
    }

    QXmlStreamWriter m_Xml;
};

// ---------------------------------------------------------------- reading

class PlistReader
{
public:
    explicit PlistReader(QIODevice* device) : m_Xml(device) {}

    // Deeper nesting than any settings file needs is taken as damage, so a
    // hostile file cannot exhaust the stack.
    static const int MAX_DEPTH = 256;

    bool read(QSettings::SettingsMap& map)
    {
        // nextStartElement skips the XML declaration, the DTD and comments, so the first element
        // seen must be plist.
        if (!nextStartElement() || m_Xml.name() != QLatin1String("plist"))
            return false;
        // An empty plist holds no settings; otherwise exactly one dictionary.
        if (nextStartElement()) {
            if (m_Xml.name() != QLatin1String("dict") || !readTreeDict(QString(), map))
                return false;
            // A second element inside plist makes the file invalid.
            if (nextStartElement())
                return false;
        }
        // nextStartElement also returns false on an error or at the end of input, so this check
        // separates reaching </plist> from failing.
        if (m_Xml.hasError() || !m_Xml.isEndElement())
            return false;
        // Nothing but comments and whitespace may follow the root.
        while (!m_Xml.atEnd()) {
            m_Xml.readNext();
            if (m_Xml.isStartElement() || (m_Xml.isCharacters() && !m_Xml.isWhitespace()))
                return false;
        }
        return !m_Xml.hasError();
    }

private:
    // Reads to the next start element inside the current element; false at
    // its end or on an error. Text between elements is not allowed.
    bool nextStartElement()
    {
        while (!m_Xml.atEnd()) {
            // Because an end element returns false, callers loop over the children with while
            // (nextStartElement()) and stop at the parent's end. Afterwards they check hasError to
            // tell a clean end from a failure.
            switch (m_Xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_Xml.isWhitespace()) {
                    m_Xml.raiseError(QStringLiteral("text outside a value"));
                    return false;
                }
                break;
            // The reader has already recorded the error, so callers see it through hasError.
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // A dictionary of the key tree: its entries become key paths below prefix.
    bool readTreeDict(const QString& prefix, QSettings::SettingsMap& map)
    {
        // m_Depth is shared with readValue, so the limit counts every level of tree dicts, arrays
        // and value dicts together.
        DepthGuard guard(&m_Depth);
        if (m_Depth > MAX_DEPTH)
            return false;
        while (nextStartElement()) {
            QString key;
            // Each entry is a key element followed by exactly one value element. Any other element
            // in the key position, or a key with nothing after it, fails the whole read.
            if (!readKey(&key) || !nextStartElement())
                return false;
            // For example, prefix "a" with key "b" gives "a/b", key "" gives "a" itself, and at
            // the top prefix "" with key "b" gives "b". A key "/b" under "a" gives "a//b",
            // matching insertKey's split.
            const QString path = key.isEmpty() ? prefix
                                               : (prefix.isEmpty() ? key : prefix + QLatin1Char('/') + key);
            if (m_Xml.name() == QLatin1String("dict")) {
                if (!readTreeDict(path, map))
                    return false;
            } else {
                QVariant value;
                if (!readValue(&value))
                    return false;
                // An empty key at the top level has no path, so its value is read and then
                // dropped.
                if (!path.isEmpty())
                    map.insert(path, value);
            }
        }
        return !m_Xml.hasError();
    }

    bool readKey(QString* key)
    {
        // Any element other than key here fails the read. readElementText then reads up to the
        // matching end element.
        if (m_Xml.name() != QLatin1String("key"))
            return false;
        *key = m_Xml.readElementText();
        return !m_Xml.hasError();
    }

    // The value whose start element was just read, up to its end element.
    bool readValue(QVariant* value)
    {
        DepthGuard guard(&m_Depth);
        if (m_Depth > MAX_DEPTH)
            return false;
        const QStringRef name = m_Xml.name();
        if (name == QLatin1String("string")) {
            *value = m_Xml.readElementText();
        } else if (name == QLatin1String("integer")) {
            const QString text = m_Xml.readElementText().trimmed();
            bool ok = false;
            const qlonglong number = text.toLongLong(&ok);
            if (ok) {
                // For example, "42" becomes an int, "3000000000" a qlonglong, and a number above
                // the qlonglong maximum falls through to qulonglong. A negative number below the
                // qlonglong minimum fails both parses.
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                    *value = static_cast<int>(number);
                else
                    *value = number;
            } else {
                const qulonglong big = text.toULongLong(&ok);
                if (!ok)
                    return false;
                *value = big;
            }
        } else if (name == QLatin1String("real")) {
            const QString text = m_Xml.readElementText().trimmed();
            const QString lower = text.toLower();
            bool ok = true;
            double number = 0;
            // The comparison ignores case and accepts several infinity spellings, including
            // "+infinity" and "-infinity" as realText writes them. Any other text must parse as a
            // number, or the read fails.
            if (lower == QLatin1String("nan"))
                number = std::numeric_limits<double>::quiet_NaN();
            else if (lower == QLatin1String("+infinity") || lower == QLatin1String("infinity")
                     || lower == QLatin1String("inf") || lower == QLatin1String("+inf"))
                number = std::numeric_limits<double>::infinity();
            else if (lower == QLatin1String("-infinity") || lower == QLatin1String("-inf"))
                number = -std::numeric_limits<double>::infinity();
            else
                number = text.toDouble(&ok);
            if (!ok)
                return false;
            *value = number;
        } else if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool flag = name == QLatin1String("true");
            // A true or false element must be empty; whitespace inside it is allowed.
            if (!m_Xml.readElementText().trimmed().isEmpty())
                return false;
            *value = flag;
        } else if (name == QLatin1String("data")) {
            QByteArray encoded = m_Xml.readElementText().toLatin1();
            // simplified collapses line breaks and other whitespace runs to single spaces, and
            // replace then drops them, so wrapped base64 decodes.
            encoded = encoded.simplified().replace(' ', QByteArray());
            const QByteArray::FromBase64Result decoded =
                QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            // A FromBase64Result converts to true only when decoding succeeded.
            if (!decoded)
                return false;
            *value = decoded.decoded;
        } else if (name == QLatin1String("date")) {
            // Parsed as ISO 8601 and converted to UTC, so any offset in the text is folded into
            // the instant.
            QDateTime when = QDateTime::fromString(m_Xml.readElementText().trimmed(), Qt::ISODate);
            if (!when.isValid())
                return false;
            *value = when.toUTC();
        } else if (name == QLatin1String("array")) {
            QVariantList items;
            while (nextStartElement()) {
                QVariant item;
                if (!readValue(&item))
                    return false;
                items.append(item);
            }
            if (m_Xml.hasError())
                return false;
            *value = items;
        } else if (name == QLatin1String("dict")) {
            QVariantMap entries;
            while (nextStartElement()) {
                QString key;
                QVariant item;
                if (!readKey(&key) || !nextStartElement() || !readValue(&item))
                    return false;
                entries.insert(key, item);
            }
            if (m_Xml.hasError())
                return false;
            *value = entries;
        } else {
            return false;
        }
        return !m_Xml.hasError();
    }

    struct DepthGuard {
        // Raises the shared depth on entry and lowers it on every return path, including early
        // failures.
        explicit DepthGuard(int* depth) : m_Depth(depth) { ++*m_Depth; }
        ~DepthGuard() { --*m_Depth; }
        int* m_Depth;
    };

    QXmlStreamReader m_Xml;
    int m_Depth = 0;
};

// A key path goes into the tree split at each "/" between two parts that are
// not empty; the rest ("//", a "/" at either end) stays in one dictionary key
// at its level, which the reader joins back to the same path.
void insertKey(KeyNode* root, const QString& key, const QVariant& value)
{
    // An empty key has no place in the tree and is not written.
    if (key.isEmpty())
        return;
    KeyNode* node = root;
    QString rest = key;
    // Splits only where the slash is neither first nor last. For example, "a/b/c" gives a > b > c,
    // while "a//b" gives a child "a" holding the key "/b", and "a/" stays one key.
    for (int slash = rest.indexOf(QLatin1Char('/')); slash > 0 && slash < rest.size() - 1;
         slash = rest.indexOf(QLatin1Char('/'))) {
        node = &node->children[rest.left(slash)];
        rest = rest.mid(slash + 1);
    }
    node = &node->children[rest];
    node->value = value;
    node->hasValue = true;
}

} // namespace

QSettings::Format CPlistSettingsFormat::Format()
{
    // A function-local static, so the format is registered once no matter how often Format is
    // called.
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("plist"), &CPlistSettingsFormat::Read, &CPlistSettingsFormat::Write,
        Qt::CaseSensitive);
    return format;
}

bool CPlistSettingsFormat::Read(QIODevice& device, QSettings::SettingsMap& map)
{
    // Parses into a local map, so the caller's map is untouched when the read fails.
    QSettings::SettingsMap entries;
    PlistReader reader(&device);
    if (!reader.read(entries))
        return false;
    map = entries;
    return true;
}

bool CPlistSettingsFormat::Write(QIODevice& device, const QSettings::SettingsMap& map)
{
    KeyNode root;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // An invalid value reads as absent; leaving it out reads the same.
        if (it.value().isValid())
            insertKey(&root, it.key(), it.value());
    }
    PlistWriter writer(&device);
    return writer.write(root);
}

QSettings::Status CPlistSettingsFormat::ReadFile(const QString& path, QSettings::SettingsMap* map)
{
    // Cleared first, so every return other than NoError with values leaves the map empty.
    map->clear();
    QByteArray bytes;
    switch (ReadRegularFile(path, &bytes)) {
    case FileRead::Missing:
        // A missing file counts as empty settings, not an error.
        return QSettings::NoError;
    case FileRead::Refused:
    case FileRead::Failed:
        return QSettings::AccessError;
    case FileRead::Done:
        break;
    }
    if (bytes.isEmpty())
        return QSettings::NoError;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A parse failure becomes FormatError.
    return Read(buffer, *map) ? QSettings::NoError : QSettings::FormatError;
}

QSettings::Status CPlistSettingsFormat::CheckFile(const QString& path)
{
    QSettings::SettingsMap map;
    // Discards the values and keeps only the status.
    return ReadFile(path, &map);
}

bool CPlistSettingsFormat::WriteFile(const QString& path, const QSettings::SettingsMap& map,
                                     QFileDevice::Permissions permissions)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Serialized before the target is opened, so a failed Write leaves the old file untouched.
        if (!Write(buffer, map))
            return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of path only when committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Given to the new file before a byte is in it.
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
        // Cancelled so no commit can put the unfinished file in place.
        file.cancelWriting();
        return false;
    }
    return WriteWholeAndCommit(file, bytes);
}
