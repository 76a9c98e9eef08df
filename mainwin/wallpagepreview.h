// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/pagelayout.h"

#include <QPointF>
#include <QStringList>
#include <QWidget>

namespace solnea {

// One page of the wall calendar as it will print, scaled into the widget. Dragging the photo
// moves it inside its frame: cropMoved gives the new place (0..1 on each axis, 0.5 centred).
class WallPagePreview : public QWidget
{
    Q_OBJECT

public:
    explicit WallPagePreview(QWidget *parent = nullptr);

    // The page, and which of its photos may be dragged (-1: none) and where its crop is now.
    void setPage(PageLayout page, int draggablePhoto, QPointF crop);
    const PageLayout &page() const { return m_page; }
    // Where the page lies in the widget.
    QRectF pageRect() const;

    QSize sizeHint() const override { return {360, 500}; }

    // A photo dragged over it: its month will take it.
    bool dropHighlighted() const { return m_dropHere; }

signals:
    void cropMoved(QPointF crop);
    // Photos dropped on the page, from the strip or a file manager: for the month it shows.
    void picturesDropped(const QStringList &files);

protected:
    bool event(QEvent *event) override; // a full cell's "＋N" lists its notes on hover
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    PageLayout m_page;
    int m_photo = -1;
    QPointF m_crop {0.5, 0.5};
    bool m_dragging = false;
    bool m_dropHere = false;
    QPointF m_lastPos;
};

} // namespace solnea
