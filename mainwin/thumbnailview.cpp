// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnailview.h"

#include "mainwin/thumbnaildelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace solnea {

ThumbnailView::ThumbnailView(const QSize &cell, int step, int margin, QWidget *parent)
    : QListView(parent)
    , m_step(step)
    , m_margin(margin)
    , m_inset(step - cell.width(), step - cell.height())
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    // Each cell sits at the bottom right of a grid place one step square: the gap before the
    // first cell then scrolls with the rows, and the last row ends with its cells.
    setGridSize(QSize(step, step));
    setSpacing(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new ThumbnailDelegate(QSize(step, step), this));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackgroundRole(QPalette::Base);
}

QRect ThumbnailView::visualRect(const QModelIndex &index) const
{
    const QRect place = QListView::visualRect(index);
    return place.isValid() ? place.adjusted(m_inset.width(), m_inset.height(), 0, 0) : place;
}

QModelIndex ThumbnailView::indexAt(const QPoint &point) const
{
    // Between cells is no cell.
    const QModelIndex at = QListView::indexAt(point);
    return at.isValid() && visualRect(at).contains(point) ? at : QModelIndex();
}

void ThumbnailView::scrollTo(const QModelIndex &index, ScrollHint)
{
    // The row comes into view with the gap above it, as the first row has it.
    const QRect place = QListView::visualRect(index);
    if (!place.isValid())
        return;
    QScrollBar *bar = verticalScrollBar();
    if (place.top() < 0)
        bar->setValue(bar->value() + place.top());
    else if (place.bottom() >= viewport()->height())
        bar->setValue(bar->value() + place.bottom() + 1 - viewport()->height());
}

int ThumbnailView::columnCount() const
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows < 2)
        return 1;
    const int top = rectForIndex(model()->index(0, 0)).top();
    int k = 1;
    while (k < rows && rectForIndex(model()->index(k, 0)).top() == top)
        ++k;
    return k;
}

std::pair<int, int> ThumbnailView::visibleRows() const
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return {-1, -1};
    const int columns = columnCount();
    const int top = verticalScrollBar()->value();
    const int firstLine = qMax(0, (top - m_margin) / m_step);
    const int lastLine = (top + viewport()->height()) / m_step;
    return {qMin(rows - 1, firstLine * columns), qMin(rows - 1, lastLine * columns + columns - 1)};
}

void ThumbnailView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current.isValid())
            emit previewRequested(current.row());
        return;
    case Qt::Key_Space:
        if (current.isValid())
            emit chooseRequested(current.row());
        return;
    default:
        QListView::keyPressEvent(event);
    }
}

void ThumbnailView::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    // On the press, as before: the second press of a double-click comes as a double-click event,
    // so a double-click chooses (and gives a month) once.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid())
        emit chooseRequested(at.row());
}

void ThumbnailView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid())
        emit previewRequested(at.row());
    event->accept();
}

void ThumbnailView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    emit viewMoved();
}

void ThumbnailView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    emit viewMoved();
}

void ThumbnailView::updateGeometries()
{
    QListView::updateGeometries();
    // One notch of the wheel (three steps) moves one row.
    verticalScrollBar()->setSingleStep(m_step / 3);
}

} // namespace solnea
