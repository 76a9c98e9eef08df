// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace solnea {

// Paints one cell of the thumbnail grid: the picture fitted with its proportions, the months badge
// in the top left corner, a frame around the chosen picture, and a red frame where the keyboard is.
class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // place: the grid's place of one cell; the view gives the cell itself to paint.
    explicit ThumbnailDelegate(const QSize &place, QObject *parent = nullptr);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void drawBadge(QPainter &painter, const QFont &font, const QRect &cell, const QString &text) const;

    QSize m_place;
};

} // namespace solnea
