// SPDX-License-Identifier: GPL-3.0-or-later
#include "previewsurface.h"

#include "largeimage.h"
#include "pagerenderer.h"

#include <QPaintEvent>
#include <QPainter>

namespace solnea {

PreviewSurface::PreviewSurface(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewSurface::setAreaSize(const QSize &size)
{
    if (size != this->size())
        m_drawn = QImage();
    resize(size);
}

void PreviewSurface::setPage(PageLayout page)
{
    m_page = std::move(page);
    m_drawn = QImage();
    update();
}

QImage PreviewSurface::render() const
{
    // In the screen's device pixels: at a scale factor of 2 the picture, the circles and the texts
    // are drawn at full detail, and a capture has the screen's own pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio).toSize();
    if (m_drawn.size() == pixels && m_drawn.devicePixelRatio() == ratio)
        return m_drawn;
    QImage image = allocateLargeImage(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderPage(painter, m_page, QRectF(QPointF(0, 0), m_page.size));
    }
    m_drawn = image;
    return image;
}

void PreviewSurface::paintEvent(QPaintEvent *event)
{
    const QImage shown = render();
    const qreal ratio = shown.devicePixelRatio();
    const QRect dirty = event->rect();
    QPainter painter(this);
    painter.drawImage(
        QRectF(dirty), shown, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
}

} // namespace solnea
