// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>

#include <utility>

namespace solnea {

// The thumbnail grid: cells of one size in rows as wide as the view allows, scrolled by pixels.
// A press on a thumbnail or Space chooses it; Enter or a double-click previews it; the arrow keys
// move the red keyboard frame.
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

signals:
    void chooseRequested(int row);
    void previewRequested(int row);
    // Scrolled, resized or laid out anew: other rows are in view.
    void viewMoved();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    int m_step;
    int m_margin;
    QSize m_inset;
};

} // namespace solnea
