// Writes the benchmark folder: 200 photo-like JPEGs of 4000 x 3000 at quality 90, 20 BMPs of
// 1920 x 1080 and 20 GIFs of 800 x 600.
#include "testpictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    QList<int> jobs;
    for (int i = 0; i < 240; ++i)
        jobs.append(i);
    QtConcurrent::blockingMap(jobs, [&](int i) {
        using namespace solnea::picturegen;
        if (i < 200)
            photoLike(4000, 3000, i, 22).save(dir.filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPEG", 90);
        else if (i < 220)
            photoLike(1920, 1080, i, 20).save(dir.filePath(QStringLiteral("screen%1.bmp").arg(i)), "BMP");
        else
            writeGif(photoLike(800, 600, i, 20), dir.filePath(QStringLiteral("anim%1.gif").arg(i)));
    });
    return 0;
}
