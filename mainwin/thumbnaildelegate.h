// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace solnea {

// Paints one cell of the thumbnail grid: the picture fitted with its proportions, the months badge
// in the top left corner, a frame around the chosen picture, and a red frame where the keyboard is.
// A file that cannot be shown is a grey tile with a broken picture's mark and its name.
// At the designed size the chosen frame is one line; larger cells mark it clearly, with a thick
// frame in the accent colour over a tinted ground, stronger than the keyboard's frame.
class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // place: the grid's place of one cell; the view gives the cell itself to paint. designed:
    // the cell the window was designed with, whose chosen mark is a plain line.
    ThumbnailDelegate(const QSize &place, const QSize &designed, QObject *parent = nullptr);
    void setPlace(const QSize &place, const QSize &cell);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void drawBadge(QPainter &painter, const QFont &font, const QRect &cell, const QString &text) const;
    void drawUnreadable(QPainter &painter, const QFont &font, const QRect &cell, const QString &name) const;

    QSize m_place;
    QSize m_designed;
    QSize m_cell;
};

} // namespace solnea
