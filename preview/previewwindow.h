#pragma once

#include "labelarray.h"
#include "pictureholder.h"

#include <QMargins>
#include <QWidget>

#include <functional>

class QAction;
class QMenuBar;
class QPainter;

namespace solnea {

class PreviewSurface;

// The preview window: the calendar over the chosen picture, and the store of that picture.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // frameMargins: the decorations the window manager adds, as last seen (none before any window
    // was shown), so that the outer frame can be set before the window appears.
    explicit PreviewWindow(const QMargins &frameMargins = {}, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    PictureHolder &pictureHolder() { return m_pictureHolder; }
    const PictureHolder &pictureHolder() const { return m_pictureHolder; }
    LabelArray &labels() { return m_labels; }
    // The hidden capture buffer of 壁紙に設定.
    QImage &captureBuffer() { return m_captureBuffer; }
    const LabelArray &labels() const { return m_labels; }
    QAction *closeAction = nullptr;
    QAction *setWallpaperAction = nullptr;

    // The outer frame, decorations and menu bar included, in twips from the screen's top-left.
    void setFrameTwips(int left, int top, int width, int height, int twipsPerPixelX, int twipsPerPixelY);
    // The same in screen pixels.
    void setFrame(const QRect &frame);
    int menuBarHeight() const;
    // The inner drawing area below the menu bar, in pixels.
    int innerWidth() const;
    int innerHeight() const;

    // Draws picture stretched into the rectangle on the persistent surface; the rest is clipped.
    void paintPicture(const QImage &picture, int x, int y, int width, int height);
    // An unfilled circle one pixel wide on the persistent surface, beneath the labels.
    void drawCircle(QPoint centre, int radius, const QColor &colour);
    // Anything else painted on the persistent surface, in its pixels.
    void paintOnSurface(const std::function<void(QPainter &)> &paint);

    // What the inner area shows: surface and labels.
    QImage renderInnerArea() const;
    // What 壁紙に設定 takes: the inner area less its bottom 5 rows, in the screen's device pixels.
    QImage captureInnerArea() const;

    // Shows the window modally and returns once it has been closed.
    void showModal();

    QMargins decorationMargins() const;
    // The decorations to count on until the window has been shown and has its own.
    void expectFrameMargins(const QMargins &margins);

signals:
    void closed(); // by the close box or 閉じる; the owner then discards the window
    void setWallpaperRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PictureHolder m_pictureHolder;
    LabelArray m_labels;
    QImage m_captureBuffer;
    QMargins m_frameMargins;
    QMenuBar *m_menuBar = nullptr;
    PreviewSurface *m_surface = nullptr;
};

} // namespace solnea
