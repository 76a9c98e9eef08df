#include "previewsurface.h"

#include "labelarray.h"
#include "largeimage.h"

#include <QPaintEvent>
#include <QPainter>

namespace solnea {

PreviewSurface::PreviewSurface(const LabelArray &labels, QWidget *parent)
    : QWidget(parent)
    , m_labels(labels)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewSurface::setAreaSize(const QSize &size)
{
    // Kept in the screen's device pixels: at a scale factor of 2 the picture, the circles and the
    // labels are drawn at full detail, and a capture has the screen's own pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size.expandedTo(QSize(1, 1))) * ratio).toSize();
    if (pixels != m_surface.size() || ratio != m_surface.devicePixelRatio()) {
        QImage grown = allocateLargeImage(pixels, QImage::Format_RGB32);
        grown.setDevicePixelRatio(ratio);
        grown.fill(Qt::white);
        if (!m_surface.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_surface);
        }
        m_surface = grown;
    }
    resize(size);
}

void PreviewSurface::paintContents(QPainter &painter, const QRect &dirty) const
{
    const qreal ratio = m_surface.devicePixelRatio();
    painter.drawImage(
        QRectF(dirty), m_surface, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    painter.setFont(m_labels.font());
    for (int i = 0; i < m_labels.count(); ++i) {
        const PreviewLabel &label = m_labels[i];
        if (!label.visible || label.caption.isEmpty() || !label.box.intersects(dirty))
            continue;
        painter.setPen(label.foreColor);
        painter.drawText(label.box, Qt::AlignCenter | Qt::TextDontClip, label.caption);
    }
}

void PreviewSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintContents(painter, event->rect());
}

QImage PreviewSurface::render() const
{
    // Without a label the surface is already the picture shown: no copy of a screenful.
    bool labelled = false;
    for (int i = 0; i < m_labels.count() && !labelled; ++i)
        labelled = m_labels[i].visible && !m_labels[i].caption.isEmpty();
    if (!labelled)
        return m_surface;
    QImage image(m_surface.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(m_surface.devicePixelRatio());
    QPainter painter(&image);
    paintContents(painter, QRect(QPoint(0, 0), m_surface.deviceIndependentSize().toSize()));
    return image;
}

} // namespace solnea
