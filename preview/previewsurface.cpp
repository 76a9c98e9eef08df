// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewsurface.h"

#include "drawing/pagerenderer.h"
#include "platform/largeimage.h"

#include <QPaintEvent>
#include <QPainter>

namespace solnea {

QRect pictureRect(const QSize &picture, const QSize &area)
{
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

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

void PreviewSurface::setPicture(QImage picture)
{
    m_picture = std::move(picture);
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
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    if (m_picture.isNull()) {
        image.fill(Qt::white);
        QPainter painter(&image);
        renderPage(painter, m_page, QRectF(QPointF(0, 0), m_page.size));
    } else {
        // Dark round the picture, as the bezel round a screen: the edges of a light photo show.
        image.fill(kPictureSurround);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF device(pictureRect(m_picture.size(), pixels));
        painter.drawImage(QRectF(device.topLeft() / ratio, device.size() / ratio), m_picture);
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
