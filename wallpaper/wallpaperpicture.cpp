// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpaperpicture.h"

#include "drawing/calendarrequest.h"
#include "drawing/classicwallpaper.h"
#include "drawing/detailmap.h"
#include "drawing/fontmeasure.h"
#include "drawing/pagerenderer.h"
#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "platform/desktopicons.h"
#include "platform/japanesefont.h"
#include "platform/largeimage.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"

#include <QPainter>

namespace solnea {

// Builds a monitor's wallpaper in steps: the request and settings become a page shared by all
// monitors, each monitor's size, scale and icon area are added to a copy, and that page is laid
// out and painted over the photo. Layout yields photo and calendar together, but they are painted
// separately so that a photo already of the screen's size can serve as the canvas. A separate
// function joins finished pictures into one across all monitors.
QRectF iconArea(ScreenCorner corner, QSize size)
{
    // On 1920x1080 the block is 384x540, so the bottom right one starts at (1536,540).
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

WallpaperPage calendarPage(const CalendarRequest &request, const Settings *settings)
{
    WallpaperPage page;
    page.twelveMonths = request.kind == CalendarKind::Year;
    page.year = request.year;
    page.month = request.month;
    page.era = request.look.era;
    page.koyomi = request.look.koyomi;
    page.style = request.look.style;
    const NoteGroups &notes = request.look.notes;
    // Only a month's page gets notes, and the events file is read only when some group of notes is
    // on.
    if (!page.twelveMonths && notes.any())
        page.notes = notesOfMonthWithEvents(request.year, request.month, notes, eventsFilePath());
    // Without settings the page keeps its own defaults; a position name that isn't known becomes
    // Auto.
    if (settings) {
        page.position
            = panelPositionFromName(settings->panelPosition().toStdString()).value_or(PanelPosition::Auto);
        page.mondayFirst = settings->weekStart() == QLatin1String("monday");
    }
    return page;
}

WallpaperPage wallpaperPageFor(const ScreenArea &area, ScreenCorner icons, WallpaperPage choice)
{
    // choice came by value, so filling it in leaves the caller's page unchanged for the next
    // monitor.
    choice.screen = area.geometry.size();
    choice.pixelRatio = area.pixelRatio;
    choice.available = area.available;
    choice.icons = iconArea(icons, choice.screen);
    if (choice.family.isEmpty())
        choice.family = wallFontFamily();
    return choice;
}

QImage drawWallpaper(const WallpaperPage &page, QImage photo, const DetailMap &detail)
{
    // The classic look draws the preview's own calendar; the others one designed panel.
    std::optional<PageLayout> laid;
    if (page.style == CalendarStyle::Classic)
        laid = layoutClassicWallpaper(page, photo, detail);
    else if (std::optional<WallpaperLayout> designed
        = layoutWallpaper(page, photo, detail, textRunMeasure(page.family)))
        laid = std::move(designed->page);
    if (!laid)
        return QImage();
    // A moved-from optional still holds a value, so it is reset: a leftover reference to the
    // photo's pixels would make the painter copy them all before drawing.
    PageLayout calendar = std::move(*laid);
    laid.reset();
    PageLayout photoOnly;
    photoOnly.size = calendar.size;
    photoOnly.paper = QColor();
    photoOnly.photos.swap(calendar.photos);
    calendar.paper = QColor();
    // A photo made for this screen (WallpaperPhoto) becomes the wallpaper itself: no second
    // screenful of memory. Any other is scaled over black first.
    QImage image;
    if (photo.size() == page.screen && photo.format() == QImage::Format_RGB32) {
        photoOnly.photos.clear(); // the last other holder of its pixels
        image = std::move(photo);
    } else {
        photo = QImage();
        image = allocateLargeImage(page.screen, QImage::Format_RGB32);
        if (image.isNull())
            return image;
        image.fill(Qt::black);
        // This painter closes with the block, before the next one opens on the same image; an
        // image takes one painter at a time.
        QPainter painter(&image);
        renderPage(painter, photoOnly, QRectF(image.rect()));
    }
    QPainter painter(&image);
    renderPage(painter, calendar, QRectF(image.rect()));
    painter.end();
    return image;
}

QImage spanPictures(const std::vector<ScreenArea> &areas, const std::vector<QImage> &pictures)
{
    QRect span;
    for (const ScreenArea &a : areas)
        span |= a.geometry;
    QImage whole = allocateLargeImage(span.size(), QImage::Format_RGB32);
    if (whole.isNull())
        return whole;
    whole.fill(Qt::black);
    QPainter painter(&whole);
    // Pictures match areas by index; an area beyond the end of the shorter list stays black.
    // Positions are relative to the box, as monitors may lie at negative coordinates.
    for (std::size_t i = 0; i < areas.size() && i < pictures.size(); ++i)
        painter.drawImage(areas[i].geometry.topLeft() - span.topLeft(), pictures[i]);
    return whole;
}

} // namespace solnea
