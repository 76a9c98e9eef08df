// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>

#include <utility>

class QScrollBar;

namespace solnea {

// The thumbnail grid: cells of one size in rows as wide as the view allows, scrolled by pixels
// with a scroll bar beside the view, shown only when the rows do not fit. Its page is the
// visible height, its arrow half of it, a notch of the wheel one row. A press on a thumbnail or
// Space chooses it; Enter or a double-click previews it; the arrow keys move the red keyboard
// frame.
class ThumbnailView : public QListView
{
    Q_OBJECT

public:
    ThumbnailView(const QSize &cell, int step, int margin, QWidget *parent = nullptr);

    // The painted cell, without the gap before it.
    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    int columnCount() const;
    // The first and last row in view (or about to be), -1 -1 without rows.
    std::pair<int, int> visibleRows() const;
    // The scroll bar beside the view, which moves it (the view's own stays hidden).
    void setSideScrollBar(QScrollBar *bar);
    // Cells of another size, the first row at its new place; the keyboard's cell stays in view.
    void setCell(const QSize &cell, int step);
    QSize cell() const { return QSize(m_step, m_step) - m_inset; }
    // The keyboard's frame on index, the view left where it is.
    void markCurrent(const QModelIndex &index);
    // Around a change of the rows: the position before is held while the rows are away, then
    // kept as far as the new rows reach, unless the user scrolls meanwhile.
    void holdPosition();
    void releasePosition();

signals:
    void chooseRequested(int row);
    void previewRequested(int row);
    // Scrolled, resized or laid out anew: other rows are in view.
    void viewMoved();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dataChanged(
        const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = {}) override;

private:
    // The marks round a cell reach past it into the gap: repainted with it.
    void updateAround(const QModelIndex &index);
    void restoreHeld();

    int m_step;
    int m_margin;
    QSize m_inset;
    QScrollBar *m_side = nullptr;
    int m_held = -1; // the position to keep, -1 for none
    bool m_rowsAway = false; // the rows are being replaced: the position waits for them
};

} // namespace solnea
