// What File > Import > Projector List and File > Import > Schedule cost the
// window for a file just inside the read limit: each import of each file runs
// in a fresh process of its own (this program started again with a case),
// so that one case's peak memory does not hide another's. Prints the wall
// and CPU time of the menu action (boxes and file dialogs answered by
// scripts, "OK" to every question) and the process's peak resident memory,
// with what it held before the import. Runs offscreen unless QT_QPA_PLATFORM
// says otherwise.
//
//   bench_gui_importlimit [--bytes N] [--runs R]
//       every case, files of N bytes (default: the limit), R runs of each (default 3)
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchWindow.h"
#include "CLumivox5Data.h"
#include "FleetHeap.h"
#include "ModalBoxes.h"
#include "ProcessFigures.h"
#include "RegularFile.h"

namespace {

const char* const CASE_ARGUMENT = "--case";

// The imports, as the File menu runs them.
const char* const IMPORTS[] = {"projector list", "schedule"};

// What the file holds, up to its size: the short lines of a file that is no
// list at all, and the shapes that give the most records for their bytes.
const char* const SHAPES[] = {"short lines", "empty lines", "key lines after a valid header",
                              "one-line sections after a valid header"};

// The first lines of a file that the import takes as its own kind.
QByteArray ValidHeader(const QString& import)
{
    if (import == QLatin1String("schedule"))
        return "[Header Info]\r\nMagicCode=ScheduleData\r\nRevCode=Rev.1.0\r\nScheduleCount=0\r\n";
    return "[Header Info]\r\nMagicCode=" + CLumivox5Data::USERLIST_MAGIC_CODE.toLatin1() + "\r\nRevCode="
           + CLumivox5Data::USERLIST_REVISION_CODE.toLatin1() + "\r\n";
}

// `bytes` bytes of the shape, Shift_JIS (no byte-order mark): one byte, one
// character.
QByteArray FileOfShape(const QString& import, const QString& shape, qint64 bytes)
{
    QByteArray text;
    text.reserve(int(bytes) + 64);
    if (shape.contains(QLatin1String("valid header")))
        text = ValidHeader(import);
    for (int n = 0; text.size() < bytes; ++n) {
        if (shape == QLatin1String("short lines"))
            text += "abc\n";
        else if (shape == QLatin1String("empty lines"))
            text += '\n';
        else if (shape.startsWith(QLatin1String("key lines")))
            text += "k" + QByteArray::number(n % 1000) + "=1\n";
        else
            text += "[s" + QByteArray::number(n) + "]\nk=1\n";
    }
    text.truncate(int(bytes));
    return text;
}

// One case in this process: prints "<wall ms> <CPU ms> <peak KiB> <KiB before> <last box>".
int RunCase(int argc, char** argv, const QString& import, const QString& shape, qint64 bytes)
{
    BenchApplication app(argc, argv);
    CTestFolders folders;
    if (!CopyShippedProfile(folders))
        return 1;
    std::unique_ptr<Lumivox5Main> window = NewMainWindow();
    QCoreApplication::processEvents();

    const QString path = folders.path(QStringLiteral("import/at the limit"));
    if (!CTestFolders::writeFile(path, FileOfShape(import, shape, bytes)))
        return 1;
    CFileDialogs::SetScript([&](const CFileDialogs::Request&) { return CFileDialogs::Answer{path, QString()}; });
    QString last;
    CMessageBoxes::SetScript([&](const CMessageBoxes::Box& box) {
        last = box.text;
        return QMessageBox::Ok;
    });

    const long before = ResidentKiB();
    const double cpuBefore = CpuMs();
    const double ms = WallMs([&] {
        if (import == QLatin1String("schedule"))
            window->f_ImportSchedule();
        else
            window->f_ImportUserList();
    });
    const double cpu = CpuMs() - cpuBefore;
    const long peak = PeakKiB();
    CFileDialogs::SetScript(CFileDialogs::Script());
    CMessageBoxes::SetScript(CMessageBoxes::Script());
    std::printf("%.0f %.0f %ld %ld %s\n", ms, cpu, peak, before, qPrintable(last.left(60).simplified()));
    window.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && qstrcmp(argv[1], CASE_ARGUMENT) == 0) {
        // The C library's heap as the program sets it for itself.
        StartAsFleetProgram(argv);
        return RunCase(argc, argv, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]),
                       QByteArray(argv[4]).toLongLong());
    }

    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const char* name, qint64 fallback) {
        const int at = arguments.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toLongLong() : fallback;
    };
    const qint64 bytes = option("--bytes", FILE_READ_LIMIT);
    const int runs = int(qMax(qint64(1), option("--runs", 3)));

    std::printf("imports of a file of %lld bytes (read limit %lld bytes), each in %d processes of its own:\n"
                "median wall and CPU time, the largest peak\n",
                static_cast<long long>(bytes), static_cast<long long>(FILE_READ_LIMIT), runs);
    std::printf("%-15s %-40s %9s %9s %9s %10s  %s\n", "import", "file", "wall ms", "CPU ms", "peak MiB",
                "before MiB", "box shown");
    int failed = 0;
    for (const char* import : IMPORTS) {
        for (const char* shape : SHAPES) {
            std::vector<double> wall;
            std::vector<double> cpu;
            double peak = 0;
            double before = 0;
            QByteArray box;
            for (int run = 0; run < runs; ++run) {
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(QCoreApplication::applicationFilePath(),
                            {QString::fromLatin1(CASE_ARGUMENT), QString::fromLatin1(import),
                             QString::fromLatin1(shape), QString::number(bytes)});
                const bool ended = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit
                                   && child.exitCode() == 0;
                const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
                if (!ended || figures.size() < 4)
                    break;
                wall.push_back(figures.at(0).toDouble());
                cpu.push_back(figures.at(1).toDouble());
                peak = qMax(peak, figures.at(2).toDouble() / 1024);
                before = qMax(before, figures.at(3).toDouble() / 1024);
                box = figures.mid(4).join(' ');
            }
            if (int(wall.size()) < runs) {
                std::printf("%-15s %-40s failed\n", import, shape);
                ++failed;
                continue;
            }
            std::printf("%-15s %-40s %9.0f %9.0f %9.0f %10.0f  %s\n", import, shape, Median(wall), Median(cpu), peak,
                        before, box.constData());
            std::fflush(stdout);
        }
    }
    return failed == 0 ? 0 : 1;
}
