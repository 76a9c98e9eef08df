// feh puts the picture on the root window of a real X server, and the root window is read back.
#include "desktopwallpaper.h"
#include "processrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

using namespace solnea;

class TstWallpaperX11 : public QObject
{
    Q_OBJECT

public:
    QString display;

private slots:
    void fehOnTheRootWindow()
    {
        QTemporaryDir dir;
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(qRgb(250, 10, 10));
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                picture.setPixel(x, y, qRgb(10, 10, 250));
        const QString path = dir.filePath("temp.bmp");
        QVERIFY(picture.save(path, "BMP"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_CURRENT_DESKTOP");
        env.remove("DESKTOP_SESSION");
        env.insert("DISPLAY", display);
        env.insert("HOME", dir.path()); // feh notes the picture in ~/.fehbg
        QProcessRunner runner(env);
        QVERIFY(DesktopSettingsWallpaper(runner, env).apply(path, WallpaperFit::Centred).applied);

        const QImage root
            = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        root.save(QDir::current().filePath("x11-root.png"));
        const QPoint centre(root.width() / 2, root.height() / 2);
        QCOMPARE(QColor(root.pixel(centre + QPoint(-50, 0))), QColor(250, 10, 10));
        QCOMPARE(QColor(root.pixel(centre + QPoint(50, 0))), QColor(10, 10, 250));
        QCOMPARE(QColor(root.pixel(centre + QPoint(-150, 0))).rgb() & 0xffffff, 0u); // centred, not stretched
    }
};

int main(int argc, char **argv)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty() || QStandardPaths::findExecutable("feh").isEmpty()) {
        std::fprintf(stderr, "SKIP: Xvfb or feh is not installed\n");
        return 77;
    }
    int number = 140;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    QProcess server;
    // -noreset: the picture feh leaves on the root window outlives feh's connection.
    server.start(xvfb,
        {QStringLiteral(":%1").arg(number), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"});
    if (!server.waitForStarted())
        return 1;
    for (int i = 0; i < 100 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)); ++i)
        QThread::msleep(50);
    const QString display = QStringLiteral(":%1").arg(number);
    qputenv("DISPLAY", display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 1;
    {
        QGuiApplication app(argc, argv);
        TstWallpaperX11 test;
        test.display = display;
        result = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished(3000);
    return result;
}

#include "tst_wallpaperx11.moc"
