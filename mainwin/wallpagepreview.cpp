// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/wallpagepreview.h"

#include "drawing/pagerenderer.h"
#include "mainwin/picturedrag.h"

#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace solnea {

// Draws one laid-out page scaled to the widget and turns mouse input into signals. setPage stores
// the page, the index of its movable photo and that photo's crop; pageRect then maps page units to
// widget pixels, and painting, tooltips and dragging all take their scale from it, so they agree
// after a resize. A drag alters only the widget's own copy of the page until release, when
// cropMoved reports the result. Dropped files are passed on without changing the page.
WallPagePreview::WallPagePreview(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(240, 320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAcceptDrops(true);
}

void WallPagePreview::dragEnterEvent(QDragEnterEvent *event)
{
    // Files only: a month dragged here has no month to swap with.
    const QMimeData &data = *event->mimeData();
    if (droppedMonth(data) >= 0 || droppedPictures(data).isEmpty()) {
        event->ignore();
        return;
    }
    // Forced to copy, so a source that offers a move is not told its files were moved away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_dropHere = true;
    update();
}

void WallPagePreview::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropHere = false;
    update();
}

void WallPagePreview::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here, before the
    // drop is accepted or refused.
    m_dropHere = false;
    update();
    const QStringList files = droppedPictures(*event->mimeData());
    if (files.isEmpty() || droppedMonth(*event->mimeData()) >= 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit picturesDropped(files);
}

void WallPagePreview::setPage(PageLayout page, int draggablePhoto, QPointF crop)
{
    m_page = std::move(page);
    m_photo = draggablePhoto;
    m_crop = crop;
    setCursor(m_photo >= 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
    update();
}

// Gives the whole page, margins included, so the result may reach past the widget. A 220 x 320
// page trimmed to 200 x 300 at (10, 10), in a 416 x 616 widget, gets scale 2 and 8 pixels spare on
// each side; its origin is 8 - 20 = -12 on both axes.
QRectF WallPagePreview::pageRect() const
{
    if (m_page.size.isEmpty())
        return QRectF();
    // The trimmed page is what the customer sees; the marks' margin stays out of the view.
    const QRectF shown = m_page.trim.isEmpty() ? QRectF(QPointF(0, 0), m_page.size) : m_page.trim;
    const QSizeF room = QSizeF(size()) - QSizeF(16, 16);
    const double scale = std::min(room.width() / shown.width(), room.height() / shown.height());
    const QSizeF pageSize = m_page.size * scale;
    const QSizeF spare = (QSizeF(size()) - shown.size() * scale) / 2;
    const QPointF shownTopLeft(spare.width(), spare.height());
    const QPointF origin(shownTopLeft.x() - shown.left() * scale, shownTopLeft.y() - shown.top() * scale);
    return QRectF(origin, pageSize);
}

bool WallPagePreview::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || m_page.size.isEmpty())
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QRectF target = pageRect();
    // The painting scale inverted: from widget pixels back to page units, in which the cells are
    // given.
    const QPointF at = (QPointF(help->pos()) - target.topLeft()) * (m_page.size.width() / target.width());
    for (const HiddenNotes &hidden : m_page.hidden) {
        if (hidden.cell.contains(at)) {
            QToolTip::showText(help->globalPos(), hidden.notes.join(u'\n'), this);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void WallPagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_page.size.isEmpty())
        return;
    const QRectF target = pageRect();
    const double scale = target.width() / m_page.size.width();
    const QRectF shown = m_page.trim.isEmpty() ? QRectF(QPointF(0, 0), m_page.size) : m_page.trim;
    const QRectF sheet(target.topLeft() + shown.topLeft() * scale, shown.size() * scale);
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60)); // the sheet lifts off the window
    // Set after the shadow, which lies partly outside the sheet; from here on the margin beyond
    // the trim is cut off.
    painter.setClipRect(sheet);
    renderPage(painter, m_page, target);
    if (m_dropHere)
        paintDropHighlight(painter, sheet, palette());
}

void WallPagePreview::mousePressEvent(QMouseEvent *event)
{
    // A refused press leaves m_dragging false, so the move and release handlers do nothing.
    if (m_photo < 0 || m_photo >= int(m_page.photos.size()) || event->button() != Qt::LeftButton)
        return;
    const QRectF target = pageRect();
    const double scale = target.width() / m_page.size.width();
    const PhotoPlacement &photo = m_page.photos[std::size_t(m_photo)];
    const QRectF frame(target.topLeft() + photo.target.topLeft() * scale, photo.target.size() * scale);
    if (!frame.contains(event->position()))
        return;
    m_dragging = true;
    m_lastPos = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void WallPagePreview::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    PhotoPlacement &photo = m_page.photos[std::size_t(m_photo)];
    const QSizeF whole = photo.picture.size();
    if (photo.source.isEmpty() || whole.isEmpty())
        return;
    const double scale = pageRect().width() / m_page.size.width();
    // The picture as large as it is drawn, in widget pixels; what overflows the frame is the slack.
    const double drawn = photo.target.width() / photo.source.width() * scale;
    // A 4000 x 3000 picture showing 3000 x 3000 in a frame 300 wide at scale 2 is drawn at 0.2, so
    // the slack is 200 x 0. Dragging 50 pixels right then takes the crop from 0.5 to 0.25.
    const QSizeF slack(
        (whole.width() - photo.source.width()) * drawn, (whole.height() - photo.source.height()) * drawn);
    const QPointF delta = event->position() - m_lastPos;
    m_lastPos = event->position();
    // Dragging the photo right shows more of its left side.
    if (slack.width() > 0.5)
        m_crop.setX(std::clamp(m_crop.x() - delta.x() / slack.width(), 0.0, 1.0));
    // With half a pixel of slack or less the axis keeps its crop, which also avoids dividing by
    // zero.
    if (slack.height() > 0.5)
        m_crop.setY(std::clamp(m_crop.y() - delta.y() / slack.height(), 0.0, 1.0));
    // The crop is the share of the hidden part lying left of or above the source: 0 shows the left
    // or top edge, 1 the opposite one.
    photo.source.moveTopLeft(QPointF((whole.width() - photo.source.width()) * m_crop.x(),
        (whole.height() - photo.source.height()) * m_crop.y()));
    update();
}

void WallPagePreview::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    // Sent once per drag, not per move; a click without movement sends the unchanged crop.
    emit cropMoved(m_crop);
}

} // namespace solnea
