// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace solnea {

class PreviewWindow;
class PreviewWindowSlot;
class WallpaperCommand;

// 壁紙に設定 in every preview: the shown calendar goes the way `solnea wallpaper` goes (the wallpaper
// command), a failure is told by the command with the desktop it tried, and a success shows in
// the preview's menu bar for a few seconds. 壁紙の見え方 shows the wallpaper it will set.
class WallpaperFlow : public QObject
{
    Q_OBJECT

public:
    WallpaperFlow(WallpaperCommand &command, PreviewWindowSlot &preview, QObject *parent = nullptr);

signals:
    void wallpaperSet(const QString &message);

private:
    void set(PreviewWindow &form);

    WallpaperCommand &m_command;
};

} // namespace solnea
