#pragma once

#include "labelarray.h"
#include "pictureholder.h"

#include <QMargins>
#include <QWidget>

class QAction;
class QMenuBar;

namespace solnea {

class PreviewSurface;

// The preview window: the calendar over the chosen picture, and the store of that picture.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    // frameMargins: the decorations the window manager adds, as last seen (none before any window
    // was shown), so that the outer frame can be set before the window appears.
    explicit Form2(const QMargins &frameMargins = {}, QWidget *parent = nullptr);
    ~Form2() override;

    PictureHolder &Image1() { return m_image1; }
    const PictureHolder &Image1() const { return m_image1; }
    LabelArray &Label1() { return m_labels; }
    // The hidden capture buffer of 壁紙に設定.
    QImage &Picture1() { return m_picture1; }
    const LabelArray &Label1() const { return m_labels; }
    QAction *mnu_close = nullptr;
    QAction *mnu_set = nullptr;

    // The outer frame, decorations and menu bar included, in twips from the screen's top-left.
    void setFrameTwips(int left, int top, int width, int height, int twipsPerPixelX, int twipsPerPixelY);
    // The inner drawing area below the menu bar, in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Draws picture stretched into the rectangle on the persistent surface; the rest is clipped.
    void PaintPicture(const QImage &picture, int x, int y, int width, int height);
    // An unfilled circle one pixel wide on the persistent surface, beneath the labels.
    void Circle(QPoint centre, int radius, const QColor &colour);

    // What the inner area shows: surface and labels.
    QImage renderInnerArea() const;

    // Shows the window modally and returns once it has been closed.
    void showModal();

    QMargins decorationMargins() const;

signals:
    void closed(); // by the close box or 閉じる; the owner then discards the window
    void setWallpaperRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PictureHolder m_image1;
    LabelArray m_labels;
    QImage m_picture1;
    QMargins m_frameMargins;
    QMenuBar *m_menuBar = nullptr;
    PreviewSurface *m_surface = nullptr;
};

} // namespace solnea
