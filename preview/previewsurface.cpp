#include "previewsurface.h"

#include "labelarray.h"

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
    if (size != m_surface.size()) {
        QImage grown(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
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
    painter.drawImage(dirty.topLeft(), m_surface, dirty);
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
    QImage image(m_surface.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintContents(painter, image.rect());
    return image;
}

} // namespace solnea
