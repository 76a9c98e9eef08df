// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/thumbnailview.h"

namespace solnea {

// The twelve-month window's strip of photos: the main grid's view, from which a photo is
// dragged onto a month (a press and a move past the drag distance; a press alone marks it).
class PhotoStripView : public ThumbnailView
{
    Q_OBJECT

public:
    using ThumbnailView::ThumbnailView;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_pressedAt;
    int m_pressedRow = -1;
};

} // namespace solnea
