// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace solnea {

class PreviewWindow;
class PreviewWindowSlot;
class WallpaperCommand;

// 壁紙に設定 in every preview: the calendar the preview was asked to show goes the way
// `solnea wallpaper` goes (the wallpaper command), kept for the daily redraw; a failure is told
// with the desktop it tried, and a success shows in the preview's menu bar for a few seconds.
// 壁紙の見え方 shows the wallpaper it will set.
class WallpaperFlow : public QObject
{
    Q_OBJECT

public:
    WallpaperFlow(WallpaperCommand &command, PreviewWindowSlot &preview, QObject *parent = nullptr);

    // 壁紙に設定 in form: true when temp.bmp was written and a desktop took it.
    bool set(PreviewWindow &form);
    // 壁紙の見え方: the primary screen's wallpaper in form exactly as set() will set it; false,
    // with the reason told, when there is none to show.
    bool showView(PreviewWindow &form);

signals:
    void wallpaperSet(const QString &message);

private:
    bool canDraw() const;
    void tellSet(PreviewWindow &form);

    WallpaperCommand &m_command;
    PreviewWindowSlot &m_preview;
};

} // namespace solnea
