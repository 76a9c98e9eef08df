// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark folders.
//   make_photo_folder FOLDER              200 photo-like JPEGs of 4000 x 3000 at quality 90, 20 BMPs
//                                         of 1920 x 1080 and 20 GIFs of 800 x 600
//   make_photo_folder --hd FOLDER COUNT   COUNT JPEGs of 1920 x 1080 (20 different pictures, the rest
//                                         hard links to them, so the folder stays small on disk)
//   make_photo_folder --small FOLDER COUNT  COUNT JPEGs of 640 x 480, linked in the same way
//   make_photo_folder --one FOLDER W H    one JPEG of W x H
#include "tools/picturegen/testpictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace solnea::picturegen;

int main(int argc, char **argv)
{
    const bool small = argc >= 4 && std::strcmp(argv[1], "--small") == 0;
    const bool hd = small || (argc >= 4 && std::strcmp(argv[1], "--hd") == 0);
    const bool one = argc >= 5 && std::strcmp(argv[1], "--one") == 0;
    if (argc < 2 || (argv[1][0] == '-' && !hd && !one)) {
        std::fprintf(stderr,
            "usage: %s FOLDER | --hd FOLDER COUNT | --small FOLDER COUNT | --one FOLDER W H\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[hd || one ? 2 : 1]));
    QDir().mkpath(dir.path());
    if (one)
        return photoLike(std::atoi(argv[3]), std::atoi(argv[4]), 9, 20)
                   .save(dir.filePath("photo.jpg"), "JPEG", 90)
            ? 0
            : 1;

    QList<int> jobs;
    for (int i = 0; i < (hd ? 20 : 240); ++i)
        jobs.append(i);
    QtConcurrent::blockingMap(jobs, [&](int i) {
        if (small)
            photoLike(640, 480, i, 8).save(dir.filePath(QStringLiteral("hd%1.jpg").arg(i)), "JPEG", 85);
        else if (hd)
            photoLike(1920, 1080, i, 8).save(dir.filePath(QStringLiteral("hd%1.jpg").arg(i)), "JPEG", 85);
        else if (i < 200)
            photoLike(4000, 3000, i, 22).save(dir.filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPEG", 90);
        else if (i < 220)
            photoLike(1920, 1080, i, 20).save(dir.filePath(QStringLiteral("screen%1.bmp").arg(i)), "BMP");
        else
            writeGif(photoLike(800, 600, i, 20), dir.filePath(QStringLiteral("anim%1.gif").arg(i)));
    });
    if (hd) {
        const int count = std::atoi(argv[3]);
        for (int i = 20; i < count; ++i) {
            const QByteArray from = QFile::encodeName(dir.filePath(QStringLiteral("hd%1.jpg").arg(i % 20)));
            const QByteArray to = QFile::encodeName(dir.filePath(QStringLiteral("hd%1.jpg").arg(i)));
            if (::link(from.constData(), to.constData()) != 0 && !QFile::exists(QString::fromLocal8Bit(to)))
                return 1;
        }
    }
    return 0;
}
