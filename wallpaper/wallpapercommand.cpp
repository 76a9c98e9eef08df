// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpapercommand.h"

#include "drawing/calendarrequest.h"
#include "drawing/detailmap.h"
#include "platform/atomicfile.h"
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/largeimage.h"
#include "platform/messagesink.h"
#include "platform/screenmetrics.h"
#include "wallpaper/bmpwriter.h"
#include "wallpaper/permonitordesktop.h"
#include "wallpaper/wallpaperchoice.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpaperpicture.h"
#include "wallpaper/wallpapersettings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace solnea {

namespace {

// Errors that mean "not here": the next place may still take the file.
bool placeRefused(int error)
{
    // Other errors, such as ENOSPC on a full disk, end the search in setWallpaperWith() and are
    // reported as they are.
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

// Each monitor's picture beside temp.bmp, by the monitor's name.
QString monitorFile(const QString &primaryFile, const QString &monitor)
{
    QString name = monitor;
    // The name becomes part of a file name, so a slash in it must not open a subfolder: "DP-1"
    // stays, "HDMI/1" becomes "HDMI_1".
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    return QFileInfo(primaryFile).absolutePath() + QStringLiteral("/temp-") + name + QStringLiteral(".bmp");
}

} // namespace

WallpaperCommand::WallpaperCommand(
    const WallpaperFileLocation &location, WallpaperSettings &settings, MessageSink &messages)
    : m_location(location)
    , m_settings(settings)
    , m_messages(messages)
{ }

void WallpaperCommand::drawForScreen(
    const ScreenSource &screens, const Settings *settings, std::function<ScreenCorner()> icons)
{
    // Kept as pointers, so screens and settings must outlive this command; icons is called later,
    // once for each screenDrawing().
    m_screens = &screens;
    m_choices = settings;
    m_icons = std::move(icons);
}

WallpaperCommand::Result WallpaperCommand::setCalendar(const CalendarRequest &request,
    std::vector<ScreenArea> areas, const std::function<QImage(const ScreenArea &)> &draw)
{
    // A local is enough: the pointer to it is used only until setForMonitors() returns.
    const WallpaperChoice choice = WallpaperChoice::of(request);
    return setForMonitors(
        std::move(areas), draw, WallpaperSettings::styleFor(request.kind, request.ownSize()), &choice);
}

WallpaperCommand::Result WallpaperCommand::setForMonitors(std::vector<ScreenArea> areas,
    const std::function<QImage(const ScreenArea &)> &draw, const QString &style,
    const WallpaperChoice *choice)
{
    const QString noMemory = QStringLiteral("壁紙の画像を作れませんでした（メモリーが足りません）。");
    if (areas.empty())
        return {false, QString(), noMemory, {}, {}};
    // With a single monitor, or no per-monitor desktop set, the desktop isn't asked and gets one
    // picture.
    const MonitorPictures how
        = areas.size() > 1 && m_perMonitor ? m_perMonitor->monitorPictures() : MonitorPictures::One;
    // A span across monitors of different scales would not line up: the primary's alone then.
    const bool sameScale = std::all_of(areas.begin(), areas.end(),
        [&](const ScreenArea &s) { return s.pixelRatio == areas.front().pixelRatio; });
    const bool spanned = how == MonitorPictures::Spanned && sameScale;
    // Keeps the first area, which is why callers must put the primary first. The size of the span
    // below then covers that one alone.
    if (how == MonitorPictures::One || (how == MonitorPictures::Spanned && !spanned))
        areas.resize(1);

    // One screenful at a time: each other monitor's picture is written beside temp.bmp (or
    // painted into the span) before the next is drawn; only the primary's is held for the desktop.
    QRect span;
    // The bounding box of the areas left: 1920x1080 at (0,0) and another at (1920,0) give
    // 3840x1080.
    for (const ScreenArea &area : areas)
        span |= area.geometry;
    QImage primary;
    if (spanned) {
        primary = allocateLargeImage(span.size(), QImage::Format_RGB32);
        if (primary.isNull())
            return {false, QString(), noMemory, {}, {}};
        // Monitors of different heights leave parts of the box that no picture covers, and new
        // image memory has no defined content.
        primary.fill(Qt::black);
    }
    std::vector<MonitorPicture> others;
    const QStringList places = m_location.candidates();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const QImage picture = draw(areas[i]);
        if (picture.isNull())
            return {false, QString(), noMemory, {}, {}};
        if (spanned) {
            // Monitor positions can be negative, so they are taken relative to the span: with one
            // at x = -1920 the span starts there too, and that picture lands at 0 while the
            // primary's lands at 1920.
            QPainter(&primary).drawImage(areas[i].geometry.topLeft() - span.topLeft(), picture);
            continue;
        }
        if (i == 0) {
            // Shares the pixels rather than copying them; the file is written only after the loop,
            // by setWallpaperWith().
            primary = picture;
            continue;
        }
        // The path stays empty until a place takes the file. Here any failed write moves on to the
        // next place, and a monitor that no place served is left out of the list.
        MonitorPicture other {areas[i].name, areas[i].geometry, areas[i].pixelRatio, QString()};
        for (const QString &place : places) {
            QDir().mkpath(QFileInfo(place).absolutePath());
            const QString file = monitorFile(place, other.monitor);
            AtomicFile written(file);
            if (writeBmp(written, picture)) {
                other.path = file;
                break;
            }
        }
        if (!other.path.isEmpty())
            others.push_back(other);
    }
    // Has to be filled before setWallpaperWith(), which is where the desktop is told. The
    // primary's path stays empty because the place that will take temp.bmp is not known yet.
    if (m_perMonitor) {
        m_perMonitor->spanned = spanned;
        m_perMonitor->primary
            = {areas.front().name, areas.front().geometry, areas.front().pixelRatio, QString()};
        m_perMonitor->others = others;
    }
    // The writer may run more than once, for each place tried, so it must only read primary.
    Result result
        = setWallpaperWith([&primary](AtomicFile &file) { return writeBmp(file, primary); }, style, choice);
    const QSize size = primary.size();
    // The list describes this one call; a later use of the desktop must not find these files in
    // it. The local copy still serves the result.
    if (m_perMonitor)
        m_perMonitor->others.clear();
    result.size = size;
    for (const MonitorPicture &other : others)
        result.others << other.path;
    return result;
}

std::function<QImage(const ScreenArea &)> WallpaperCommand::screenDrawing(
    const CalendarRequest &request, QImage seen) const
{
    // Page, date and icon corner are settled here, once, so that every monitor shows the same day
    // and notes even if midnight passes between two drawings.
    WallpaperPage choice = calendarPage(request, m_choices);
    choice.today = QDate::currentDate();
    const ScreenCorner icons = m_icons ? m_icons() : ScreenCorner::TopLeft;
    const QImage picture = request.picture;
    // The photo's detail once for all monitors, and not at all when the picture shown is the one.
    auto detail = std::make_shared<std::optional<DetailMap>>();
    // Members are copied to locals so that the returned function doesn't hold this; it keeps only
    // the pointer to the face finder, which must outlive it.
    const FaceFinder *faces = m_faces;
    const std::optional<QPointF> focus = request.look.focus;
    return [choice, icons, picture, seen, detail, faces, focus](const ScreenArea &screen) {
        // Only the size is compared, so the caller answers for seen showing this request. A null
        // seen has size 0x0 and matches no real screen.
        if (screen.primary && seen.size() == screen.geometry.size())
            return seen;
        // std::function may be copied, and the copies share this one result through the pointer.
        // Nothing locks it, so the monitors have to be drawn one after another.
        if (!*detail)
            *detail = DetailMap::of(picture, faces, focus);
        return drawWallpaper(wallpaperPageFor(screen, icons, choice), picture, **detail);
    };
}

WallpaperCommand::Result WallpaperCommand::setWallpaperWith(
    const std::function<bool(AtomicFile &)> &write, const QString &style, const WallpaperChoice *choice)
{
    // Whole or not at all: the desktop never reads half a picture, and a failed write leaves the
    // old file as it was.
    Result result;
    // Stands only when candidates() is empty; otherwise each failed place replaces it, and the
    // last one tried is reported.
    QString reason = QStringLiteral("置ける場所がありません（ホームフォルダーがありません）。");
    for (const QString &candidate : m_location.candidates()) {
        QDir().mkpath(QFileInfo(candidate).absolutePath());
        AtomicFile file(candidate);
        if (write(file)) {
            result.file = candidate;
            break;
        }
        reason = QStringLiteral("%1 に書き込めません。理由: %2")
                     .arg(QDir::toNativeSeparators(candidate), file.reason());
        if (!placeRefused(file.errorCode()))
            break;
    }
    // Returns before the settings or the desktop are touched, so the previous wallpaper stays in
    // force.
    if (result.file.isEmpty()) {
        result.message
            = QStringLiteral("壁紙の画像 temp.bmp を保存できないため、壁紙を設定しませんでした。\n") + reason;
        return result;
    }

    // Comes after the file is written, so neither the stored values nor the desktop are given a
    // path with no picture behind it.
    const WallpaperSettings::Result stored = m_settings.setWallpaper(result.file, style, choice);
    const DesktopWallpaper::Outcome &outcome = stored.desktop;
    QStringList said;
    if (!outcome.applied) {
        // Without any means the reason is the whole story; a desktop that was told and failed is named.
        const QString why = outcome.desktop.isEmpty()
            ? (outcome.reason.isEmpty() ? noWayToSetWallpaper() : outcome.reason)
            : QStringLiteral("%1で壁紙を設定できませんでした。").arg(outcome.desktop)
                + (outcome.reason.isEmpty() ? QString() : u'\n' + outcome.reason);
        // result.file stays set although ok is false, since the picture exists and the user can
        // still choose it by hand.
        said.append(why
            + QStringLiteral(
                "\n壁紙にする画像は %1 に保存してあります。デスクトップの設定（背景・壁紙）を開き、"
                "この画像を選んでください。")
                  .arg(QDir::toNativeSeparators(result.file)));
    }
    // Unsaved values mean the next run and the daily timer still use the old picture.
    if (!stored.problem.isEmpty()) {
        said.append((outcome.applied ? QStringLiteral("壁紙は設定しましたが、設定を保存できませんでした。")
                                     : QStringLiteral("設定も保存できませんでした。"))
            + QStringLiteral("次の起動と毎日の壁紙の更新は前の設定のままです。\n") + stored.problem);
    }
    // Success needs both an applied wallpaper and saved settings; if both failed, the two messages
    // are joined.
    if (!said.isEmpty()) {
        result.message = said.join(u'\n');
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace solnea
