// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve months with twelve 24-megapixel photos and a 3 mm bleed, as a print shop's PDF/X and
// as the plain PDF, the two run in turn: what the PDF/X finishing adds to the user's wait.
#include "bench/benchphotos.h"
#include "bench/programrun.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using solnea::bench::medianRun;
using solnea::bench::ProgramRun;
using solnea::bench::runProgram;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString solnea = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/solnea");
    QTemporaryDir dir;
    const QStringList photos = solnea::bench::writeTwelvePhotos(QDir(dir.path()), 300, false);
    const auto wordsFor = [&](bool shop) {
        QStringList words {"print", "--layout", "twelve", "--year", "2027", "--cover", "--koyomi"};
        words << (shop ? QStringList {"--print-shop", "--marks", "japanese"} : QStringList {"--bleed", "3"});
        return words << photos << "--pdf" << dir.filePath(shop ? "shop.pdf" : "plain.pdf");
    };
    std::vector<ProgramRun> plain, shop;
    for (int i = 0; i < 5; ++i) {
        plain.push_back(runProgram(solnea, wordsFor(false)));
        shop.push_back(runProgram(solnea, wordsFor(true)));
    }
    for (const bool isShop : {false, true}) {
        const ProgramRun run = medianRun(isShop ? shop : plain);
        std::printf(
            "print --layout twelve, 12 photos of 24 MP, %s: median %.0f ms, CPU %.0f ms, peak %ld MB, "
            "%.1f MB%s\n",
            isShop ? "--print-shop (PDF/X-4)" : "--bleed 3", run.ms, run.cpuMs, run.peakKb / 1024,
            QFileInfo(dir.filePath(isShop ? "shop.pdf" : "plain.pdf")).size() / 1e6,
            run.ok ? "" : " -- FAILED");
    }
    return 0;
}
