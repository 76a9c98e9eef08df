// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/pagelayout.h"

#include <QImage>
#include <QWidget>

namespace solnea {

// Round a picture shown whole.
inline constexpr QRgb kPictureSurround = 0xff2b2b2b;
// Where a picture of size goes, scaled to fit and centred, in an area of size area.
QRect pictureRect(const QSize &picture, const QSize &area);

// The preview's drawing area: the page it shows, drawn once at the screen's device pixels and
// kept, so that a repaint after the window was covered only copies it.
class PreviewSurface : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewSurface(QWidget *parent);

    void setAreaSize(const QSize &size);
    void setPage(PageLayout page);
    const PageLayout &page() const { return m_page; }
    // A finished picture (the wallpaper) shown whole in place of the page, scaled down to fit;
    // a null one brings the page back.
    void setPicture(QImage picture);
    const QImage &picture() const { return m_picture; }

    // Everything the area shows, as one image in device pixels.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PageLayout m_page;
    QImage m_picture;
    mutable QImage m_drawn; // null until the page is drawn at the area's size
};

} // namespace solnea
