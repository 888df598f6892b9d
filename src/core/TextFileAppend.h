#ifndef TEXTFILEAPPEND_H
#define TEXTFILEAPPEND_H

#include <QString>

// How an append to a text log went. OpenFailed and WriteFailed are the error
// codes the logs report with their "FileWriteErrorMsg".
enum class TextAppendResult {
    Ok = 0,
    OpenFailed = 12,  // the file (or its folder) cannot be made or opened
    WriteFailed = 16, // the write failed, or the code page cannot hold the text
    // The path is no regular file once links are followed (a pipe, a device,
    // a folder, a link in a loop): nothing was opened. It cannot be opened
    // for appending, so a log reports OpenFailed's code.
    NotRegularFile = -1,
};

// Appends `text` to the daily log file at `path` in the code page `codePage`
// ("UTF-16", "UTF-8" or another codec name), making the folder first. A new
// file starts with a byte-order mark when the code page is UTF-16 or UTF-8.
TextAppendResult AppendTextFile(const QString& path, const QString& text, const QString& codePage);

// The appends of one daily log, which reports a failed line with its code. A
// path that is no regular file drops every line sent to it, and a log line
// comes every few seconds: it is reported for its first line only, until a
// line reaches it again.
class TextLogAppender
{
public:
    // Appends as AppendTextFile does; answers the code to report, 0 for none.
    int Append(const QString& path, const QString& text, const QString& codePage);

private:
    QString m_RefusedPath;
};

#endif // TEXTFILEAPPEND_H
