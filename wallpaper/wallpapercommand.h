// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QImage;

namespace solnea {

class AtomicFile;
class FaceFinder;
class MessageSink;
class ScreenSource;
class PerMonitorDesktop;
struct ScreenArea;
class Settings;
enum class ScreenCorner;
class WallpaperFileLocation;
class WallpaperSettings;
struct CalendarRequest;
struct WallpaperChoice;

// The calendar wallpaper, for the window's 壁紙に設定 and `solnea wallpaper` alike: a calendar
// request drawn at each screen's pixels becomes temp.bmp (and its neighbours) and the desktop's
// wallpaper, and its picture, layout and look are kept for the daily redraw.
class WallpaperCommand
{
public:
    // messages: where the window's wallpaper commands tell what went wrong.
    WallpaperCommand(
        const WallpaperFileLocation &location, WallpaperSettings &settings, MessageSink &messages);

    MessageSink &messages() const { return m_messages; }
    // The screens the window's wallpaper is drawn for, at their device pixels, off the desktop's
    // icons (asked for when needed), with the panel's place and the week's start from settings;
    // without them it has nothing to draw on.
    void drawForScreen(
        const ScreenSource &screens, const Settings *settings, std::function<ScreenCorner()> icons);
    bool drawsForScreen() const { return m_screens != nullptr; }
    // The people the photo's cut keeps and the panel leaves free; not owned, none without.
    void setFaces(const FaceFinder *faces) { m_faces = faces; }
    const ScreenSource *screens() const { return m_screens; }
    // What the calendar of request becomes on one monitor, as drawForScreen set it up; seen: the
    // primary's picture as the window already shows it (the same pixels, even when the day has
    // turned since), or null.
    std::function<QImage(const ScreenArea &)> screenDrawing(
        const CalendarRequest &request, QImage seen) const;

    struct Result {
        bool ok = false;
        QString file; // the temp.bmp written, empty when none was
        QString message; // what went wrong, in Japanese; empty on success
        QStringList others; // the other monitors' pictures beside it
        QSize size; // of temp.bmp
    };
    // Through perMonitor (the desktop the settings tell, wrapped) a desktop that keeps a picture
    // per monitor gets one for each, one that keeps one for all a picture across them.
    void setMonitors(PerMonitorDesktop *perMonitor) { m_perMonitor = perMonitor; }
    // Each monitor's picture from draw (areas: the primary first), written and set as the desktop
    // takes them: temp.bmp for the primary (or the span), temp-NAME.bmp beside it for the others;
    // then the stored values with style (WallpaperSettings::styleFor) and choice when given, then
    // the desktop.
    Result setForMonitors(std::vector<ScreenArea> areas,
        const std::function<QImage(const ScreenArea &)> &draw, const QString &style,
        const WallpaperChoice *choice = nullptr);
    // The calendar of request on every monitor, drawn by draw, its style by the request's shape,
    // and its picture, layout and look kept where the daily redraw reads them. For the window and
    // the command line alike.
    Result setCalendar(const CalendarRequest &request, std::vector<ScreenArea> areas,
        const std::function<QImage(const ScreenArea &)> &draw);

private:
    // temp.bmp written by write, place by place until one takes it, then the values and the desktop.
    Result setWallpaperWith(
        const std::function<bool(AtomicFile &)> &write, const QString &style, const WallpaperChoice *choice);

    const FaceFinder *m_faces = nullptr;
    const WallpaperFileLocation &m_location;
    WallpaperSettings &m_settings;
    MessageSink &m_messages;
    const ScreenSource *m_screens = nullptr;
    const Settings *m_choices = nullptr;
    std::function<ScreenCorner()> m_icons;
    PerMonitorDesktop *m_perMonitor = nullptr;
};

} // namespace solnea
