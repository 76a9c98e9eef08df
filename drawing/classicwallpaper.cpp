// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/classicwallpaper.h"

#include "drawing/detailmap.h"
#include "drawing/previewpage.h"
#include "drawing/wallpaperlayout.h"

#include <QImage>

#include <algorithm>

namespace solnea {

std::optional<PageLayout> layoutClassicWallpaper(
    const WallpaperPage &page, const QImage &photo, const DetailMap &detail)
{
    if (page.screen.isEmpty())
        return std::nullopt;
    const double ratio = std::max(1.0, page.pixelRatio);
    const QSize area(
        std::max(1, qRound(page.screen.width() / ratio)), std::max(1, qRound(page.screen.height() / ratio)));

    PreviewPageInput input;
    input.kind = page.twelveMonths ? CalendarKind::Year : CalendarKind::Month;
    input.year = page.year;
    input.month = page.month;
    input.look.style = CalendarStyle::Classic;
    input.look.era = page.era;
    input.look.koyomi = page.koyomi;
    input.area = area;
    // The screen stands where the preview's window stood: its shape places the month's title.
    input.orientation = area.height() > area.width() ? Orientation::Portrait : Orientation::Landscape;
    input.screen = ScreenMetrics::ofPixels(area.width(), area.height());
    input.devicePixelRatio = ratio;
    MonthTable table;
    std::optional<PageLayout> laid = layoutPreviewPage(input, table);
    if (!laid)
        return std::nullopt;
    // The preview stretches the picture over its window; a screen gets it cut to its shape.
    laid->paper = Qt::black;
    laid->photos.clear();
    if (!photo.isNull())
        laid->photos.push_back({photo, detail.coveringCrop(photo.size(), QSizeF(page.screen)),
            QRectF(QPointF(0, 0), laid->size), QRectF(), true});
    return laid;
}

} // namespace solnea
