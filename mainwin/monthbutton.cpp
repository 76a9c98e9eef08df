// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/monthbutton.h"

#include "mainwin/picturedrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace solnea {

// Makes a month's button both a target and a source of drags. A drag coming in is judged by
// takes() as it enters, moves and drops, while highlight() shows or removes the frame; a drag
// going out starts in mouseMoveEvent() once a left press has moved far enough. The button carries
// out no change of month itself: drops, arrow keys and Delete leave as signals, and the picture it
// carries changes through setPicture().
MonthButton::MonthButton(int page, QWidget *parent)
    : QToolButton(parent)
    , m_page(page)
{
    setAcceptDrops(true);
    setCheckable(true);
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool MonthButton::takes(const QMimeData &data) const
{
    // The month is asked for first: a month's drag carries its picture's file too, and would
    // otherwise pass as a file drop even on the month it came from.
    const int from = droppedMonth(data);
    if (from >= 0)
        return from != m_page;
    return !droppedPictures(data).isEmpty();
}

void MonthButton::highlight(bool on)
{
    if (m_dropHere == on)
        return;
    m_dropHere = on;
    update();
}

void MonthButton::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takes(*event->mimeData())) {
        event->ignore();
        return;
    }
    // Files are taken as a copy whatever the source proposes, so a file manager is not told that
    // they were moved away.
    event->setDropAction(droppedMonth(*event->mimeData()) >= 0 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    highlight(true);
}

void MonthButton::dragMoveEvent(QDragMoveEvent *event)
{
    if (takes(*event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void MonthButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    highlight(false);
    QToolButton::dragLeaveEvent(event);
}

void MonthButton::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the frame has to go here, also when the drop is
    // refused.
    highlight(false);
    const QMimeData &data = *event->mimeData();
    if (!takes(data)) {
        event->ignore();
        return;
    }
    const int from = droppedMonth(data);
    event->setDropAction(from >= 0 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    if (from >= 0)
        emit monthDropped(from);
    else
        emit picturesDropped(droppedPictures(data));
}

void MonthButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void MonthButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_picture.isEmpty() || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressedAt).manhattanLength()
            < QApplication::startDragDistance()) {
        QToolButton::mouseMoveEvent(event);
        return;
    }
    // Cleared before the drag runs, so another one needs a new press.
    m_pressed = false;
    setDown(false); // a drag is no click
    startPictureDrag(*this, m_picture, icon().pixmap(iconSize()), m_page);
}

void MonthButton::keyPressEvent(QKeyEvent *event)
{
    // The arrows are handled before QToolButton sees them, which would move among auto-exclusive
    // buttons by Qt's own rule.
    switch (event->key()) {
    case Qt::Key_Left:
        emit stepRequested(-1, 0);
        return;
    case Qt::Key_Right:
        emit stepRequested(1, 0);
        return;
    case Qt::Key_Up:
        emit stepRequested(0, -1);
        return;
    case Qt::Key_Down:
        emit stepRequested(0, 1);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit clearRequested();
        return;
    default:
        QToolButton::keyPressEvent(event);
    }
}

void MonthButton::paintEvent(QPaintEvent *event)
{
    // The button is painted first so that the highlight lies on top of it.
    QToolButton::paintEvent(event);
    if (!m_dropHere)
        return;
    QPainter painter(this);
    paintDropHighlight(painter, QRectF(rect()), palette());
}

} // namespace solnea
