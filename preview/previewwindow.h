// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/pagelayout.h"

#include <QMargins>
#include <QWidget>

class QAction;
class QMenuBar;

namespace solnea {

class PreviewSurface;

// The preview window: the calendar over the chosen picture, as the page it was given.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // frameMargins: the decorations the window manager adds, as last seen (none before any window
    // was shown), so that the outer frame can be set before the window appears.
    explicit PreviewWindow(const QMargins &frameMargins = {}, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    QAction *closeAction = nullptr;
    QAction *setWallpaperAction = nullptr;
    // 壁紙の見え方: switches between the page and the wallpaper; hidden until someone can draw one.
    QAction *wallpaperViewAction = nullptr;
    // Ctrl+P: the shown calendar printed as 印刷 in the main window prints it; no menu entry.
    QAction *printAction = nullptr;

    // The outer frame, decorations and menu bar included, in screen pixels.
    void setFrame(const QRect &frame);
    int menuBarHeight() const;
    // The inner drawing area below the menu bar, in pixels.
    int innerWidth() const;
    int innerHeight() const;

    // The page the inner area shows, in its pixels; until one is set, white.
    void setPage(PageLayout page);
    const PageLayout &page() const;
    // The wallpaper as it will be set, shown whole in place of the page until showPage().
    void showWallpaper(const QImage &picture);
    void showPage();
    // The wallpaper shown; null while the page is.
    const QImage &shownWallpaper() const;

    // What the inner area shows, in the screen's device pixels.
    QImage renderInnerArea() const;

    // Shows the window modally and returns once it has been closed.
    void showModal();
    // A short note at the menu bar's right end (what a command did), cleared after some seconds.
    void showNote(const QString &text);

    QMargins decorationMargins() const;
    // The decorations to count on until the window has been shown and has its own.
    void expectFrameMargins(const QMargins &margins);

signals:
    void closed(); // by the close box or 閉じる; the owner then discards the window
    void setWallpaperRequested();
    void wallpaperViewRequested(); // 壁紙の見え方 while the page is shown
    void printRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QMargins m_frameMargins;
    QMenuBar *m_menuBar = nullptr;
    PreviewSurface *m_surface = nullptr;
};

} // namespace solnea
