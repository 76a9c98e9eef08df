// SPDX-License-Identifier: GPL-3.0-or-later
// feh puts the picture on the root window of a real X server, and the root window is read back.
#include "platform/desktopwallpaper.h"
#include "platform/giosettingskeys.h"
#include "platform/processrunner.h"
#include "tests/support/screenshot.h"
#include "tests/support/xvfbserver.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace solnea;

class TstWallpaperX11 : public QObject
{
    Q_OBJECT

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

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // DISPLAY: our own server
        env.remove("XDG_CURRENT_DESKTOP");
        env.remove("DESKTOP_SESSION");
        env.insert("HOME", dir.path()); // feh notes the picture in ~/.fehbg
        QProcessRunner runner(env);
        GioSettingsKeys keys; // never asked: no desktop of GSettings
        QVERIFY(DesktopSettingsWallpaper(runner, keys, env).apply(path, WallpaperFit::Centred).applied);

        const QImage root = testing::screenshot();
        root.save(QDir::current().filePath("x11-root.png"));
        const QPoint centre(root.width() / 2, root.height() / 2);
        QCOMPARE(QColor(root.pixel(centre + QPoint(-50, 0))), QColor(250, 10, 10));
        QCOMPARE(QColor(root.pixel(centre + QPoint(50, 0))), QColor(10, 10, 250));
        QCOMPARE(QColor(root.pixel(centre + QPoint(-150, 0))).rgb() & 0xffffff, 0u); // centred, not stretched
    }
};

int main(int argc, char **argv)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("feh").isEmpty()) {
        std::fprintf(stderr, "SKIP: Xvfb or feh is not installed\n");
        return 77;
    }
    testing::XvfbServer server;
    // -noreset: the picture feh leaves on the root window outlives feh's connection.
    if (!server.start(QSize(800, 600), {"-noreset"}))
        return 1;
    return testing::runTests<QGuiApplication, TstWallpaperX11>(argc, argv);
}

#include "tst_wallpaperx11.moc"
