// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve-month wall PDF of twelve different 24-megapixel photographs of people, with the face
// detector and without it (SOLNEA_FACES=off, as where the part is not installed), run in turn from
// the process's start: what keeping the faces adds to the user's wait.
#include "bench/programrun.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <cstdio>
#include <cstdlib>
#include <vector>

using solnea::bench::medianRun;
using solnea::bench::ProgramRun;
using solnea::bench::runProgram;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString solnea = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/solnea");
    const QStringList people = QDir(QStringLiteral(SOLNEA_FACES_DIR)).entryList({QStringLiteral("*.jpg")});
    QTemporaryDir dir;
    QList<int> photos;
    for (int i = 0; i < 12; ++i)
        photos << i;
    // Each month its own camera-sized picture: a test photograph enlarged to 6000 x 4000 (or
    // 4000 x 6000), mirrored or framed a little differently from month to month.
    QtConcurrent::blockingMap(photos, [&](int i) {
        const QImage source(QStringLiteral(SOLNEA_FACES_DIR "/") + people[i % people.size()]);
        const bool tall = source.height() > source.width();
        const QSize camera = tall ? QSize(4000, 6000) : QSize(6000, 4000);
        QImage big(camera, QImage::Format_RGB32);
        QPainter painter(&big);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double scale
            = std::max(double(camera.width()) / source.width(), double(camera.height()) / source.height())
            * (1 + 0.03 * (i / people.size()));
        const QSizeF drawn = QSizeF(source.size()) * scale;
        painter.drawImage(
            QRectF(
                QPointF((camera.width() - drawn.width()) / 2, (camera.height() - drawn.height()) / 2), drawn),
            i / people.size() == 1 ? source.mirrored(true, false) : source);
        painter.end();
        big.save(dir.filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPEG", 90);
    });
    const auto words = [&](const char *pdf) {
        QStringList w {"print", "--layout", "twelve", "--year", "2027"};
        for (int i = 0; i < 12; ++i)
            w << dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        return w << "--pdf" << dir.filePath(pdf);
    };
    std::vector<ProgramRun> with, without;
    for (int i = 0; i < 5; ++i) {
        ::unsetenv("SOLNEA_FACES");
        with.push_back(runProgram(solnea, words("faces.pdf")));
        ::setenv("SOLNEA_FACES", "off", 1);
        without.push_back(runProgram(solnea, words("plain.pdf")));
    }
    ::unsetenv("SOLNEA_FACES");
    const bool part = QFileInfo::exists(QCoreApplication::applicationDirPath() + "/../app/solnea-faces.so");
    for (const bool faces : {true, false}) {
        const ProgramRun run = medianRun(faces ? with : without);
        std::printf("print --layout twelve, 12 photos of people of 24 MP, %s: median %.0f ms, CPU %.0f ms, "
                    "peak %ld MB%s\n",
            faces ? (part ? "faces kept" : "faces kept (NO PART BUILT)") : "SOLNEA_FACES=off", run.ms,
            run.cpuMs, run.peakKb / 1024, run.ok ? "" : " -- FAILED");
    }
    return 0;
}
