// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace solnea {

// Everything the program keeps between runs, in one INI file read and written through QSettings:
// [Window] Folder, Layout, Geometry; [Calendar] Style, Era, Koyomi, Position, WeekStart; [Wallpaper] Picture,
// Layout, Style, Era, Koyomi (the wallpaper set last, by the window or `solnea wallpaper`); [Desktop]
// TileWallpaper, WallpaperStyle, Wallpaper. Files of earlier versions, which kept the last three under their
// desktop key's path, load as they are.
//
// The file is opened as what it is: a FIFO, device or folder at its name is never waited on, a
// file larger than maxBytes is not read, and either is left as it is while the program runs on
// defaults and says so. Without a home the values are kept in memory only, and that is said too.
// save() replaces the file whole, atomically and readable by the user alone: under a lock
// (on its folder) it reads the file again and changes only the values this object
// changed, so runs at the same time (the window, the daily timer) keep each other's.
class Settings
{
public:
    enum class Start { Fresh, Loaded, TooLarge, Unreadable, NotAFile, NoHome };
    enum class Layout { Month, Year };
    struct DesktopValues {
        QString tile; // TileWallpaper
        QString style; // WallpaperStyle
        QString wallpaper; // the picture's path
    };

    static constexpr qint64 kDefaultMaxBytes = 1 << 20;

    // An empty path: no home, nothing kept on disk.
    explicit Settings(QString path, qint64 maxBytes = kDefaultMaxBytes);

    // $XDG_CONFIG_HOME/solnea/settings.ini (see BaseFolders); empty without a home.
    static QString defaultPath();

    QString path() const { return m_path; }
    Start start() const { return m_start; }
    // Why the file was set aside (or there is none), in Japanese; empty when it was read or new.
    QString startProblem() const;
    // False when the file was set aside or there is no home: save() then writes nothing.
    bool writable() const { return m_start == Start::Fresh || m_start == Start::Loaded; }

    QString folder() const;
    void setFolder(const QString &folder);
    std::optional<Layout> layout() const;
    void setLayout(Layout layout);

    QString lookStyle() const; // a style's name as the command line spells it, or empty
    void setLookStyle(const QString &name);
    bool era() const;
    void setEra(bool on);
    bool koyomi() const;
    void setKoyomi(bool on);
    // The notes groups in the cells as --notes spells them ("zassetsu,gyoji,events"); empty
    // when never chosen.
    QString notes() const;
    void setNotes(const QString &groups);

    QString lastCalendar() const; // the .solnea-calendar saved or opened last
    void setLastCalendar(const QString &path);
    // The 12か月 window's frame as "x,y,width,height"; empty when never kept.
    QString twelveMonthGeometry() const;
    void setTwelveMonthGeometry(const QString &geometry);
    // The main window's, the same way.
    QString windowGeometry() const;
    void setWindowGeometry(const QString &geometry);

    // Where the calendar's panel sits over the photo (auto, top-left, ..., as the command line
    // spells it) and the first day of the week (sunday, monday); empty when never chosen.
    QString panelPosition() const;
    void setPanelPosition(const QString &name);
    QString weekStart() const;
    void setWeekStart(const QString &name);

    QString wallpaperPicture() const;
    void setWallpaperPicture(const QString &path);
    std::optional<Layout> wallpaperLayout() const;
    void setWallpaperLayout(Layout layout);
    QString wallpaperStyle() const; // as the command line spells it, or empty
    void setWallpaperStyle(const QString &name);
    bool wallpaperEra() const;
    void setWallpaperEra(bool on);
    bool wallpaperKoyomi() const;
    void setWallpaperKoyomi(bool on);
    QString wallpaperFocus() const; // "X,Y" as --focus spells it, or empty
    void setWallpaperFocus(const QString &point);

    DesktopValues desktop() const;
    void setDesktop(const DesktopValues &values);

    // Writes the values changed since the last save over the file as it is now. On failure the
    // old file stays whole and problem() says why in Japanese.
    bool save();
    QString problem() const { return m_problem; }
    // save() for a window that stores on every change: the problem of a failing save is returned
    // once, and again only after a save has worked, so the user is not told at every click.
    QString saveTellingOnce();
    // Runs with the new file written but not yet in place (tests end the process there).
    void setBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

private:
    void load(qint64 maxBytes);
    // The file's values into *values; Loaded or Fresh (nothing there) when it could be read.
    static Start read(const QString &path, qint64 maxBytes, QVariantMap *values, qint64 *foundBytes);
    QString text(const QString &key) const;
    void setText(const QString &key, const QString &value);
    void setPath(const QString &key, const QString &path);
    QString pathValue(const QString &key) const;

    QString m_path;
    Start m_start = Start::Fresh;
    qint64 m_foundBytes = 0;
    qint64 m_maxBytes = kDefaultMaxBytes;
    QVariantMap m_values;
    QSet<QString> m_changed; // keys this object set since its last save
    QString m_problem;
    bool m_toldProblem = false;
    std::function<void()> m_beforeCommit;
};

} // namespace solnea
