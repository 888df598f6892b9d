#ifndef FILEPAIR_H
#define FILEPAIR_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Files that must agree with each other (the user list and the schedule file
// name the same groups by path) are replaced as one pair: after a kill, a
// crash or a power cut at any instant, SettleFilePair at the next start
// leaves either all of the old files or all of the new ones.
//
// Each new file is written in full beside the file it replaces, as
// "<file>.pair-new", and synced; then a marker that names them with their
// sizes and digests is written and synced; then the files are replaced back
// to back, their folders synced and the marker removed. A marker tells the
// next settle that the new files were complete, so it puts the rest of them
// in place; new files without a marker never are, and are removed. A link
// at a file's path is followed, as a save in place follows it. Nothing is
// put in place of, opened or removed at any of these paths unless it is a
// regular file (or nothing). One write or settle runs at a time in a process.

struct FilePairPart
{
    QString path;
    QByteArray bytes;
};

extern const char FILE_PAIR_NEW_SUFFIX[]; // ".pair-new"

// -1 when the files are in place: replaced, or, should a replacement after
// the first fail, marked complete so that the next settle replaces the rest.
// Otherwise the index of the file that could not be written, no file having
// been replaced, and in `reason` why, as a sentence of its own. Settles what
// an earlier write of these files left first.
int WriteFilePair(const QString& markerPath, const QVector<FilePairPart>& parts, QString* reason);

// Completes the pair the marker at `markerPath` names, or removes what an
// unfinished write left, for these files' new files too. Before the files
// are read at start, and before any other write of them.
void SettleFilePair(const QString& markerPath, const QStringList& paths);

// For tests: called on the writing thread after the first file was replaced
// and before the next one is; answering false ends the write there, as a
// kill would. An empty function removes it.
void SetFilePairBetweenReplacements(std::function<bool()> hook);

#endif // FILEPAIR_H
