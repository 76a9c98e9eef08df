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
class PreviewWindow;
class MessageSink;
class ScreenSource;
class PerMonitorDesktop;
struct ScreenArea;
class Settings;
enum class ScreenCorner;
class WallpaperFileLocation;
class WallpaperSettings;
struct ProgramState;

// 壁紙に設定: the calendar the preview shows, drawn at each screen's pixels, becomes temp.bmp and
// the wallpaper.
class WallpaperCommand
{
public:
    WallpaperCommand(const WallpaperFileLocation &location, WallpaperSettings &settings,
        MessageSink &messages, const ProgramState &state);

    // True when temp.bmp was written and a desktop took it.
    bool setWallpaperFromPreview(PreviewWindow &form);
    // The screens 壁紙に設定 draws the calendar the preview shows for, at their device pixels, off
    // the desktop's icons (asked for when needed), with the panel's place and the week's start
    // from settings; without them it has nothing to draw on.
    void drawForScreen(
        const ScreenSource &screens, const Settings *settings, std::function<ScreenCorner()> icons);
    bool drawsForScreen() const { return m_screens != nullptr; }
    // Shows in form the primary screen's wallpaper exactly as 壁紙に設定 will set it; false, with
    // the reason told, when there is none to show.
    bool showWallpaperView(PreviewWindow &form);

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
    // then the stored values with style (WallpaperSettings::styleFor), then the desktop. For the
    // window and the command line alike.
    Result setForMonitors(std::vector<ScreenArea> areas,
        const std::function<QImage(const ScreenArea &)> &draw, const QString &style);

private:
    // What the calendar of the preview becomes on one monitor; null without memory.
    std::function<QImage(const ScreenArea &)> screenDrawing(const PreviewWindow &form) const;
    bool canDraw(const PreviewWindow &form) const;
    // temp.bmp written by write, place by place until one takes it, then the values and the desktop.
    Result setWallpaperWith(const std::function<bool(AtomicFile &)> &write, const QString &style);

    const WallpaperFileLocation &m_location;
    WallpaperSettings &m_settings;
    MessageSink &m_messages;
    const ProgramState &m_state;
    const ScreenSource *m_screens = nullptr;
    const Settings *m_choices = nullptr;
    std::function<ScreenCorner()> m_icons;
    PerMonitorDesktop *m_perMonitor = nullptr;
};

} // namespace solnea
