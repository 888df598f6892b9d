/*
 * Appends text to a log file in a given code page, opening the path only when it is a regular
 * file. AppendTextFile makes the folder, opens through OpenRegularFileToAppend, writes through a
 * QTextStream and maps the outcome to a TextAppendResult; TextLogAppender::Append wraps it and
 * remembers the last refused path.
 */
#include "TextFileAppend.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>

TextAppendResult AppendTextFile(const QString& path, const QString& text, const QString& codePage)
{
    // An unknown code page fails before any folder or file is made.
    QTextCodec* codec = QTextCodec::codecForName(codePage.toLatin1());
    if (!codec)
        return TextAppendResult::WriteFailed;

    // A folder that cannot be made shows as a failed open below.
    const QFileInfo info(path);
    if (!info.dir().exists())
        QDir().mkpath(info.absolutePath());

    QFile file;
    const AppendOpen opened = OpenRegularFileToAppend(path, &file);
    if (opened == AppendOpen::Refused)
        return TextAppendResult::NotRegularFile;
    if (opened == AppendOpen::Failed)
        return TextAppendResult::OpenFailed;

    QTextStream stream(&file);
    stream.setCodec(codec);
    const QString upper = codePage.toUpper();
    const bool made = opened == AppendOpen::Made;
    // Only a file made by this call gets a byte-order mark, so an existing log never gets one
    // partway through.
    stream.setGenerateByteOrderMark(made && (upper == QLatin1String("UTF-16") || upper == QLatin1String("UTF-8")));
    stream << text;
    stream.flush();
    file.flush();

    // A text the codec cannot hold counts as WriteFailed, even after the stream has written it.
    const bool written = codec->canEncode(text) && file.error() == QFileDevice::NoError
                         && stream.status() == QTextStream::Ok;
    file.close();
    return written ? TextAppendResult::Ok : TextAppendResult::WriteFailed;
}

int TextLogAppender::Append(const QString& path, const QString& text, const QString& codePage)
{
    const TextAppendResult result = AppendTextFile(path, text, codePage);
    if (result != TextAppendResult::NotRegularFile) {
        if (result == TextAppendResult::Ok && path == m_RefusedPath)
            m_RefusedPath.clear();
        return int(result);
    }
    // Only the first refusal of a path is reported. For example, with a pipe at the path, the
    // first line answers 12 and later lines answer 0. An Ok append to that path clears the memory,
    // so a later refusal answers 12 again.
    if (path == m_RefusedPath)
        return 0;
    m_RefusedPath = path;
    return int(TextAppendResult::OpenFailed);
}
