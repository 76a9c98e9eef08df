#include "wallpaperpicture.h"

#include "desktopicons.h"
#include "detailmap.h"
#include "fontmeasure.h"
#include "japanesefont.h"
#include "largeimage.h"
#include "pagerenderer.h"
#include "screenmetrics.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace solnea {

QRectF iconArea(ScreenCorner corner, QSize size)
{
    const QSizeF block(size.width() * 0.2, size.height() * 0.5);
    const double right = size.width() - block.width();
    const double bottom = size.height() - block.height();
    switch (corner) {
    case ScreenCorner::None:
        return QRectF();
    case ScreenCorner::TopLeft:
        return QRectF(QPointF(0, 0), block);
    case ScreenCorner::TopRight:
        return QRectF(QPointF(right, 0), block);
    case ScreenCorner::BottomLeft:
        return QRectF(QPointF(0, bottom), block);
    case ScreenCorner::BottomRight:
        return QRectF(QPointF(right, bottom), block);
    }
    return QRectF();
}

WallpaperPage wallpaperPageFor(const ScreenArea &area, ScreenCorner icons, WallpaperPage choice)
{
    choice.screen = area.geometry.size();
    choice.available = area.available;
    choice.icons = iconArea(icons, choice.screen);
    if (choice.family.isEmpty())
        choice.family = wallFontFamily();
    return choice;
}

QImage drawWallpaper(const WallpaperPage &page, const QImage &photo, const DetailMap &detail)
{
    const std::optional<WallpaperLayout> laid
        = layoutWallpaper(page, photo, detail, textRunMeasure(page.family));
    if (!laid)
        return QImage();
    QImage image = allocateLargeImage(page.screen, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);

    // Scaling the photo to a large screen is the costliest step: bands of rows are drawn side by
    // side on plain threads, each through the same transform, so the joins do not show.
    PageLayout photoOnly;
    photoOnly.size = laid->page.size;
    photoOnly.paper = QColor();
    photoOnly.photos = laid->page.photos;
    const int bands = std::clamp(image.height() / 128, 1, std::max(1, QThread::idealThreadCount()));
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto drawBand = [&](int i) {
        const int top = image.height() * i / bands;
        const int bottom = image.height() * (i + 1) / bands;
        QImage band(bits + top * stride, image.width(), bottom - top, stride, QImage::Format_RGB32);
        QPainter painter(&band);
        painter.translate(0, -top);
        renderPage(painter, photoOnly, QRectF(image.rect()));
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i)
        helpers.emplace_back(drawBand, i);
    drawBand(0);
    for (std::thread &t : helpers)
        t.join();

    PageLayout calendar = laid->page;
    calendar.photos.clear();
    calendar.paper = QColor();
    QPainter painter(&image);
    renderPage(painter, calendar, QRectF(image.rect()));
    return image;
}

} // namespace solnea
