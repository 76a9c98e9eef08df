// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnailview.h"

#include "engine/rounding.h"
#include "mainwin/thumbnaildelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace solnea {

// Lays the model's rows out as a wrapped grid of square places and follows one scroll position
// through every change of layout. The view's own hidden vertical bar holds that position, and a
// bar beside the view, when set, mirrors it both ways. Two rectangles exist for an index: the base
// class gives the whole place, gap included, for scrolling and repainting, and the override of
// visualRect gives the cell for painting and hits. A held position in m_held is put back by
// restoreHeld after each layout pass, until the last row is laid out or the user scrolls, clicks
// or types.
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
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view owns the delegate as its parent. setCell casts itemDelegate() to ThumbnailDelegate
    // without a check, so no other kind of delegate may be set on this view.
    setItemDelegate(new ThumbnailDelegate(QSize(step, step), cell, this));
    // The line round the grid is painted over the rows: the visible area is the whole view, so a
    // scrolled grid's last row ends at its bottom edge.
    setFrameStyle(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
}

void ThumbnailView::setCell(const QSize &cell, int step)
{
    // An unchanged size returns early, which saves a new layout of all rows.
    if (cell == this->cell() && step == m_step)
        return;
    m_step = step;
    m_margin = step - cell.width();
    m_inset = QSize(step - cell.width(), step - cell.height());
    static_cast<ThumbnailDelegate *>(itemDelegate())->setPlace(QSize(step, step), cell);
    setGridSize(QSize(step, step));
    // The new grid size takes effect in a delayed layout, so the scroll waits for the event loop;
    // scrolling here would use the old rectangles. The current index is read again when the timer
    // fires, and the call is dropped if the view is gone by then.
    if (currentIndex().isValid())
        QTimer::singleShot(0, this, [this] { scrollTo(currentIndex()); });
}

void ThumbnailView::updateAround(const QModelIndex &index)
{
    // The base rectangle, the whole place, is grown by the gap on all four sides. An invalid index
    // gives an invalid rectangle and repaints nothing, so currentChanged can pass a missing
    // previous or current index.
    const QRect place = QListView::visualRect(index);
    if (place.isValid())
        viewport()->update(
            place.adjusted(-m_inset.width(), -m_inset.height(), m_inset.width(), m_inset.height()));
}

void ThumbnailView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    updateAround(previous);
    updateAround(current);
}

void ThumbnailView::dataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QListView::dataChanged(topLeft, bottomRight, roles);
    // A difference of 64 still repaints its 65 rows one by one; from 66 rows on, one repaint of
    // the viewport replaces the many small ones.
    if (bottomRight.row() - topLeft.row() > 64) {
        viewport()->update();
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        updateAround(model()->index(row, 0));
}

void ThumbnailView::setSideScrollBar(QScrollBar *bar)
{
    m_side = bar;
    QScrollBar *own = verticalScrollBar();
    // rangeChanged reports later changes only, so the present range and visibility are copied by
    // hand first.
    bar->setRange(own->minimum(), own->maximum());
    bar->setVisible(own->maximum() > own->minimum());
    connect(own, &QScrollBar::rangeChanged, bar, [bar](int min, int max) {
        bar->setRange(min, max);
        bar->setVisible(max > min);
    });
    // The two bars set each other. This ends by itself, because setValue emits valueChanged only
    // when the value really differs.
    connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    // actionTriggered comes from the user's handling of the bar and not from setValue, so the
    // mirroring above does not drop a held position.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_held = -1; });
    bar->installEventFilter(this);
}

bool ThumbnailView::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the bar moves the rows as over the grid.
    if (watched == m_side && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        // Returning true keeps the event from the bar, which would otherwise scroll a second time
        // by its own step.
        return true;
    }
    return QListView::eventFilter(watched, event);
}

void ThumbnailView::markCurrent(const QModelIndex &index)
{
    // With auto scroll on, the base class scrolls to a new current index. It is switched off for
    // this one call, and the earlier setting is put back.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(index);
    setAutoScroll(scrolls);
}

void ThumbnailView::holdPosition()
{
    // A second call before the position is restored keeps the first value, since the bar may
    // already have dropped to 0 with the rows gone.
    if (m_held < 0)
        m_held = verticalScrollBar()->value();
    m_rowsAway = true;
}

void ThumbnailView::releasePosition()
{
    m_rowsAway = false;
    restoreHeld();
}

void ThumbnailView::restoreHeld()
{
    // updateGeometries also runs while the rows are away; without this check the empty layout
    // would end the hold at once.
    if (m_held < 0 || m_rowsAway)
        return;
    QScrollBar *bar = verticalScrollBar();
    // With 900 held and a maximum of 400 after the first batch, the bar goes to 400 and 900 stays
    // held; once the maximum reaches 1200 the bar goes to 900.
    bar->setValue(qMin(m_held, bar->maximum()));
    // Large folders are laid out in batches, the range growing with each: held until the last.
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0 || rectForIndex(model()->index(rows - 1, 0)).isValid())
        m_held = -1;
}

QRect ThumbnailView::visualRect(const QModelIndex &index) const
{
    const QRect place = QListView::visualRect(index);
    // Only the left and top edges move in. With a step of 100 and a cell of 90 by 80, the place at
    // 0,0 gives a cell from 10,20 to the same bottom right corner.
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
    m_held = -1;
    QScrollBar *bar = verticalScrollBar();
    // Only the missing part is scrolled. In a view 300 high, a top of -30 scrolls back by 30, and
    // a bottom of 349 scrolls on by 349 + 1 - 300 = 50. The hint is ignored.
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
    // The columns are the leading rows that share the first row's top, so the count follows the
    // real layout and is at least 1.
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
    // With a step of 100, a margin of 10, a position of 250, a height of 300 and 4 columns, the
    // lines are 240 / 100 = 2 and 550 / 100 = 5, so rows 8 to 23. With 20 rows in the model the
    // last is cut to 19.
    const int firstLine = qMax(0, (top - m_margin) / m_step);
    const int lastLine = (top + viewport()->height()) / m_step;
    return {qMin(rows - 1, firstLine * columns), qMin(rows - 1, lastLine * columns + columns - 1)};
}

void ThumbnailView::keyPressEvent(QKeyEvent *event)
{
    m_held = -1;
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
    m_held = -1;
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

void ThumbnailView::wheelEvent(QWheelEvent *event)
{
    // One notch moves one row.
    m_held = -1;
    QScrollBar *bar = verticalScrollBar();
    // A notch is 120 units of angle. Multiplying before dividing keeps the small steps of fine
    // wheels: 30 units at a step of 160 move 40 pixels. setValue keeps the result in range.
    bar->setValue(bar->value() - event->angleDelta().y() * m_step / 120);
    event->accept();
}

void ThumbnailView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    // A one pixel outline reaches one pixel past the rectangle's width and height, so it is made
    // smaller by one to stay inside the viewport.
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

void ThumbnailView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    emit viewMoved();
}

void ThumbnailView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    viewport()->update(); // the line round the grid stays where it is
    emit viewMoved();
}

void ThumbnailView::updateGeometries()
{
    QListView::updateGeometries();
    QScrollBar *bar = verticalScrollBar();
    const int visible = viewport()->height();
    // The base class sets the steps of its bar itself, so these must come after its call; the side
    // bar then copies them.
    bar->setPageStep(visible);
    bar->setSingleStep(roundHalfEven(visible, 2));
    if (m_side) {
        m_side->setPageStep(bar->pageStep());
        m_side->setSingleStep(bar->singleStep());
    }
    restoreHeld();
}

} // namespace solnea
