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
    const auto points = [ratio](int pixels) { return std::max(1, qRound(pixels / ratio)); };
    // Over what panels, docks and task bars leave free, as the preview stood above the task bar.
    const QRect free = page.available.isEmpty() ? QRect(QPoint(0, 0), page.screen) : page.available;
    const QSize area(points(free.width()), points(free.height()));
    const QPointF offset = QPointF(free.topLeft()) / ratio;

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
    laid->size = QSizeF(points(page.screen.width()), points(page.screen.height()));
    for (TextRun &text : laid->texts)
        text.box.translate(offset);
    for (RingItem &ring : laid->rings)
        ring.centre += offset;
    // The preview stretches the picture over its window; a screen gets it cut to its shape.
    laid->paper = Qt::black;
    laid->photos.clear();
    if (!photo.isNull())
        laid->photos.push_back({photo, detail.coveringCrop(photo.size(), QSizeF(page.screen)),
            QRectF(QPointF(0, 0), laid->size), QRectF(), true});
    return laid;
}

} // namespace solnea
