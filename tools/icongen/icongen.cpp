// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's scalable icon into the PNG sizes of the hicolor theme:
// icongen ICON.svg OUTPUT-FOLDER SIZE... writes OUTPUT-FOLDER/SIZExSIZE/apps/<name>.png.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Parses the SVG once and reuses the one renderer for each size argument, drawing into a fresh
// square image that is saved before the next size is read. Work stops at the first bad size or
// failed write, so sizes already done stay on disk. The exit code is 2 for wrong arguments and 1
// for an unreadable SVG or a failed write.
int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "使い方: icongen アイコン.svg 出力フォルダー 大きさ...\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icongen: SVG を読み込めません: %s\n", argv[1]);
        return 1;
    }
    const QString name = QFileInfo(svg).completeBaseName() + QStringLiteral(".png");
    for (int i = 3; i < argc; ++i) {
        // Text that is no number becomes 0 here, so the range check rejects it too.
        const int size = QByteArray(argv[i]).toInt();
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "icongen: 大きさは1から1024です: %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing covers
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name, "PNG")) {
            std::fprintf(
                stderr, "icongen: 書き込めません: %s\n", qPrintable(folder + QLatin1Char('/') + name));
            return 1;
        }
    }
    return 0;
}
