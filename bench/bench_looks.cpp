// SPDX-License-Identifier: GPL-3.0-or-later
// The legible look and the twelve-month calendar (wall, legible, classic), each through the real program:
// render of a year at 3840 x 2160, and a twelve-page A4 PDF from twelve 24-megapixel photos (time, file size
// and the peak memory of the process); the twelve months from twelve 12 MP photos beside another
// build (bench_looks [OTHER_SOLNEA]).
#include "bench/benchphotos.h"
#include "bench/finishingtime.h"
#include "bench/programrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using Run = solnea::bench::ProgramRun;
using solnea::bench::runProgram;

using solnea::bench::finishingMs;
using solnea::bench::medianRun;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString solnea = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/solnea");
    QTemporaryDir dir;
    const QStringList photos = solnea::bench::writeTwelvePhotos(QDir(dir.path()), 100, true);

    for (const char *out : {"year.png", "year.jpg"}) {
        std::vector<Run> renders;
        for (int i = 0; i < 5; ++i)
            renders.push_back(runProgram(solnea,
                {"render", "--layout", "year", "--year", "2026", "--style", "legible", "--screen",
                    "3840x2160", dir.filePath("photo0.jpg"), dir.filePath(out)}));
        const Run render = medianRun(renders);
        std::printf(
            "render --style legible, year, 3840x2160, 24 MP photo, to %s: median %.0f ms%s (goal < 300 ms)\n",
            out, render.ms, render.ok ? "" : " -- FAILED");
    }
    if (qEnvironmentVariableIsSet("SOLNEA_KEEP_BENCH_PHOTO"))
        QFile::copy(dir.filePath("photo0.jpg"), qEnvironmentVariable("SOLNEA_KEEP_BENCH_PHOTO"));

    // wall: the twelve-month default, each photo stored once at no more than 300 ppi (goal < 25 MB).
    for (const char *style : {"wall", "legible", "classic"}) {
        QStringList words {"print", "--layout", "twelve", "--year", "2026", "--style", style};
        words << photos;
        const QString pdf = dir.filePath(QStringLiteral("twelve-%1.pdf").arg(style));
        words << "--pdf" << pdf;
        std::vector<Run> prints;
        for (int i = 0; i < 3; ++i)
            prints.push_back(runProgram(solnea, words));
        const Run print = medianRun(prints);
        std::printf(
            "print --layout twelve --style %s, A4 PDF from twelve 24 MP photos: median %.0f ms, PDF %.1f MB, "
            "peak memory %.0f MB%s (goal < 3000 ms, < 60 MB), of which finishing the PDF %.0f ms\n",
            style, print.ms, QFileInfo(pdf).size() / 1e6, print.peakKb / 1024.0, print.ok ? "" : " -- FAILED",
            finishingMs(pdf, 3));
    }

    // The twelve months from twelve different 12 MP photos (phones' 4000 x 3000, every third
    // upright), each decoded at the eighth that covers its frame at 300 ppi: peak memory, with
    // another build's solnea (the first argument) in the same turns.
    {
        QDir phones(dir.path());
        phones.mkdir(QStringLiteral("phones"));
        phones.cd(QStringLiteral("phones"));
        QStringList words {"print", "--layout", "twelve", "--year", "2026"};
        words << solnea::bench::writeTwelvePhotos(phones, 300, true, QSize(4000, 3000));
        words << "--pdf" << dir.filePath("phones.pdf");
        QStringList programs {solnea};
        if (argc > 1)
            programs << QString::fromLocal8Bit(argv[1]);
        std::vector<std::vector<Run>> runs(std::size_t(programs.size()));
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < programs.size(); ++k) {
                const int side = (k + round) % int(programs.size());
                runs[std::size_t(side)].push_back(runProgram(programs[side], words));
            }
        }
        for (int k = 0; k < programs.size(); ++k) {
            const Run run = medianRun(runs[std::size_t(k)]);
            std::printf(
                "print --layout twelve, A4 PDF from twelve 12 MP photos, %s: median %.0f ms, peak memory "
                "%.0f MB%s (goal < 70 MB)\n",
                qPrintable(programs[k]), run.ms, run.peakKb / 1024.0, run.ok ? "" : " -- FAILED");
        }
    }

    // The wall calendar with every cell as full as the almanac makes it (六曜, 節気, 旧暦, the moon,
    // 雑節, 行事) beside the plain one, runs interleaved: what laying out the notes costs.
    {
        QStringList plain {"print", "--layout", "twelve", "--year", "2026"};
        plain << photos;
        QStringList busy = plain;
        busy << "--koyomi"
             << "--notes"
             << "zassetsu,gyoji";
        plain << "--pdf" << dir.filePath("plain.pdf");
        busy << "--pdf" << dir.filePath("busy.pdf");
        std::vector<Run> plainRuns, busyRuns;
        for (int i = 0; i < 3; ++i) {
            plainRuns.push_back(runProgram(solnea, plain));
            busyRuns.push_back(runProgram(solnea, busy));
        }
        const Run p = medianRun(plainRuns);
        const Run b = medianRun(busyRuns);
        std::printf(
            "print --layout twelve (wall), plain cells: median %.0f ms; with --koyomi and every note: "
            "median %.0f ms%s (goal < 3000 ms)\n",
            p.ms, b.ms, p.ok && b.ok ? "" : " -- FAILED");
    }
    return 0;
}
