#include "thumbnailpanel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace solnea {

ThumbnailPanel::ThumbnailPanel(const QRect &cell0, QWidget *parent)
    : QWidget(parent)
{
    Thumbnail zero;
    zero.geometry = cell0;
    m_thumbnails.push_back(zero);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ThumbnailPanel::removeFromOne()
{
    m_thumbnails.resize(1);
    update();
}

int ThumbnailPanel::createElement()
{
    Thumbnail element = m_thumbnails.front();
    element.picture = QImage();
    element.visible = false;
    element.border = false; // new cells start plain; the click marks borders
    element.toolTip.clear();
    m_thumbnails.push_back(element);
    return count() - 1;
}

void ThumbnailPanel::setBorder(int index, bool border)
{
    Thumbnail &t = thumbnail(index);
    if (t.border != border) {
        t.border = border;
        update(t.geometry);
    }
}

int ThumbnailPanel::indexAt(const QPoint &pos) const
{
    for (int i = count() - 1; i >= 0; --i) {
        const Thumbnail &t = m_thumbnails[static_cast<std::size_t>(i)];
        if (t.visible && t.geometry.contains(pos))
            return i;
    }
    return -1;
}

void ThumbnailPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect dirty = event->rect();
    for (const Thumbnail &t : m_thumbnails) {
        if (!t.visible || !t.geometry.intersects(dirty))
            continue;
        if (!t.picture.isNull())
            painter.drawImage(t.geometry, t.picture);
        if (t.border) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(t.geometry.adjusted(0, 0, -1, -1));
        }
    }
}

void ThumbnailPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        emit thumbnailClicked(index);
}

bool ThumbnailPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        if (index >= 0 && !thumbnail(index).toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), thumbnail(index).toolTip, this, thumbnail(index).geometry);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace solnea
