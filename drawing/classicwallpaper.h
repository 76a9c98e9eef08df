// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/pagelayout.h"

#include <optional>

class QImage;

namespace solnea {

class DetailMap;
struct WallpaperPage;

// The classic look on a screen: the photo covering it, cut where its detail is, and over it the
// classic calendar (the preview's labels, colours and circles) laid out over the screen's free
// area as the preview lays it out over its window, at page.pixelRatio device pixels to the
// preview's pixel.
// The page's size is the screen's in those pixels (page.screen / page.pixelRatio); a renderer
// given page.screen paints every device pixel. nullopt when the engine cannot build the calendar.
std::optional<PageLayout> layoutClassicWallpaper(
    const WallpaperPage &page, const QImage &photo, const DetailMap &detail);

} // namespace solnea
