#ifndef ENDEDPROGRAM_H
#define ENDEDPROGRAM_H

#include "MainWindowFixture.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

// The program as main() runs it, started as a child of the test (the test's
// own executable with CHILD_ARGUMENT) over folders the test made, edited,
// and then ended by the system or the desktop session.
namespace EndedProgram {

extern const char* const CHILD_ARGUMENT;

// The child: argv[2] the program folder, argv[3] the home folder, argv[4]
// what to open (below). The operator renames "Lab North" (which carries its
// schedules) and "Lab East", pastes a copy of a schedule in the schedule
// editor, starts schedule execution and, with "schedule" or "communication",
// opens that dialog and changes something in it ("-": nothing), and says
// "ready". With "unwritable", a folder takes the schedule file's place (the
// file kept beside it as ".kept") before the renames, whose save fails; with
// "rename only", "Lab North" alone is renamed and it says "renamed". It runs
// until it is ended; asked "state" on its standard input, it says whether
// schedule execution is on and its window shown.
int Run(int argc, char** argv);

// The folders the child runs over: two projectors, "Lab North" and its
// "Desk" with a schedule each, "Lab East" with none; or a fleet of `count`
// projectors, not polled, with a schedule each aimed at the three in turn.
struct EditedFolders
{
    MainWindowFixture folders;
    QString schedulePath;

    bool prepare(int count = 2);
    // Starts the child on these folders and waits until it says `said`.
    void start(QProcess& program, const QProcessEnvironment& environment, const QString& open,
               const QByteArray& said = QByteArray("ready"));
    // On disk: both renames and the pasted copy, what an open dialog changed
    // not there and, where the settings could be saved, schedule execution on
    // at the next start.
    void verifySaved(bool settingsSaved = true);
};

// Runs the test's event loop (where a session manager may be answering the
// child) until `condition` holds; false when it did not in time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
// The child's next line, without its newline; empty when none came in time.
QByteArray nextLine(QProcess& program, int timeoutMs);
// The child has gone, with status 0.
void verifyEndedWell(QProcess& program);

} // namespace EndedProgram

#endif // ENDEDPROGRAM_H
