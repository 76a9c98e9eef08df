// SPDX-License-Identifier: GPL-3.0-or-later
// What each screen of the X server in DISPLAY shows now: FOLDER/NAME.png for every screen Qt
// reports, one name a line on standard output.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (QScreen *screen : QGuiApplication::screens()) {
        if (!screen->grabWindow(0).save(folder + u'/' + screen->name() + QStringLiteral(".png")))
            return 1;
        std::printf("%s\n", qPrintable(screen->name()));
    }
    return 0;
}
