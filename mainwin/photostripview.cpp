// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/photostripview.h"

#include "mainwin/picturedrag.h"
#include "mainwin/picturelistmodel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

namespace solnea {

// Tells a press from a drag. The press notes its row and place and still goes on to ThumbnailView;
// a later move past the drag distance starts a drag of that row's photo. m_pressedRow is -1 while
// there is nothing to drag, so one press starts one drag at most.
void PhotoStripView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    m_pressedRow = event->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
    m_pressedAt = event->position().toPoint();
    ThumbnailView::mousePressEvent(event);
}

void PhotoStripView::mouseMoveEvent(QMouseEvent *event)
{
    // The row is checked against the model again, as the rows may have changed since the press.
    if (m_pressedRow < 0 || !model() || m_pressedRow >= model()->rowCount()
        || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressedAt).manhattanLength()
            < QApplication::startDragDistance()) {
        ThumbnailView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex index = model()->index(m_pressedRow, 0);
    m_pressedRow = -1;
    if (index.data(PictureListModel::StateRole).toInt() == int(PictureListModel::ThumbnailState::Unreadable))
        return; // the press told why already: nothing to give a month
    // A row whose thumbnail is not held gives a null image: the drag then has no icon but still
    // carries the path.
    const QImage thumbnail = index.data(PictureListModel::ThumbnailRole).value<QImage>();
    startPictureDrag(*this, index.data(PictureListModel::PathRole).toString(), QPixmap::fromImage(thumbnail));
}

} // namespace solnea
