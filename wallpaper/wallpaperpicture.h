// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/panelposition.h"
#include "drawing/wallpaperlayout.h"

#include <QImage>

#include <vector>

namespace solnea {

class DetailMap;
class Settings;
struct ScreenArea;
struct CalendarRequest;
enum class ScreenCorner;

// Where the icons of a desktop that fills from corner sit on a screen of size: a block of that
// corner, as wide as a few columns of icons and half the height.
QRectF iconArea(ScreenCorner corner, QSize size);

// What the wallpaper of request says, for every monitor alike: the month's notes read now (the
// user's events from their file), the panel's place and the week's start as settings keep them.
WallpaperPage calendarPage(const CalendarRequest &request, const Settings *settings);

// The page of one monitor: its size and free area from area, the rest from choice.
WallpaperPage wallpaperPageFor(const ScreenArea &area, ScreenCorner icons, WallpaperPage choice);

// One monitor's wallpaper at its device pixels, RGB32; null when the engine cannot build the
// calendar or there is no memory for the picture. A photo of the screen's size (see
// WallpaperPhoto) is drawn on in place: pass it moved.
QImage drawWallpaper(const WallpaperPage &page, QImage photo, const DetailMap &detail);

// For desktops that keep one picture across all monitors: each monitor's picture in its place on
// one of their bounding box (in device pixels), black where no monitor is; null without memory.
QImage spanPictures(const std::vector<ScreenArea> &areas, const std::vector<QImage> &pictures);

} // namespace solnea
