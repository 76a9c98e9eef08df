// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnaildelegate.h"

#include "mainwin/picturelistmodel.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>

namespace solnea {

// Paints one grid cell from the model's roles, from back to front: the thumbnail or a placeholder
// for an unreadable file, the months badge, the mark of the chosen picture and the focus line.
// setPlace() sets the space each item takes and the cell size. When that size differs from the
// designed one, the chosen picture gets a tint and a thick frame outside its cell; otherwise it
// gets a thin line inside.
ThumbnailDelegate::ThumbnailDelegate(const QSize &place, const QSize &designed, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_place(place)
    , m_designed(designed)
    , m_cell(designed)
{ }

void ThumbnailDelegate::setPlace(const QSize &place, const QSize &cell)
{
    m_place = place;
    m_cell = cell;
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_place;
}

void ThumbnailDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect cell = option.rect;
    const bool chosen = index.data(PictureListModel::ChosenRole).toBool();
    const bool clear = m_cell != m_designed; // larger cells: the clear mark
    constexpr int kFrame = 3;
    painter->save();
    const QColor accent = option.palette.color(QPalette::Active, QPalette::Highlight);
    // Painted first, so the photo covers it. The tint reaches 5 pixels beyond the cell; the frame
    // later hides the inner 3, leaving a soft rim of 2.
    if (chosen && clear) {
        QColor tint = accent;
        tint.setAlpha(70);
        painter->fillRect(cell.adjusted(-kFrame - 2, -kFrame - 2, kFrame + 2, kFrame + 2), tint);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage picture = index.data(PictureListModel::ThumbnailRole).value<QImage>();
    if (index.data(PictureListModel::StateRole).toInt()
        == int(PictureListModel::ThumbnailState::Unreadable)) {
        drawUnreadable(*painter, option.font, cell, index.data(Qt::DisplayRole).toString());
    } else if (!picture.isNull()) {
        // The picture keeps its proportions; the rest of the cell stays background.
        const QSizeF shown = picture.deviceIndependentSize();
        // A 300 by 200 picture in a 90 by 90 cell becomes 90 by 60, with 15 pixels free above and
        // below. A waiting or dropped thumbnail is null and paints nothing.
        QRectF target(QPointF(), shown.scaled(cell.size(), Qt::KeepAspectRatio));
        target.moveCenter(QRectF(cell).center());
        painter->drawImage(target, picture);
    }
    const QString months = index.data(PictureListModel::MonthsRole).toString();
    if (!months.isEmpty())
        drawBadge(*painter, option.font, cell, months);
    // drawUnreadable may have left a brush set, which would fill the rectangles drawn below.
    painter->setBrush(Qt::NoBrush);
    if (chosen && clear) {
        // Round the picture's cell, outside it: the photo keeps all its pixels.
        const QRect outer = cell.adjusted(-kFrame, -kFrame, kFrame, kFrame);
        painter->fillRect(QRect(outer.left(), outer.top(), outer.width(), kFrame), accent);
        // QRect::bottom() is the last row inside: a cell with top 10 and height 50 ends at 59, so
        // this strip starts at 60. The side strips are only as high as the cell, since the top and
        // bottom ones already cover the corners.
        painter->fillRect(QRect(outer.left(), cell.bottom() + 1, outer.width(), kFrame), accent);
        painter->fillRect(QRect(outer.left(), cell.top(), kFrame, cell.height()), accent);
        painter->fillRect(QRect(cell.right() + 1, cell.top(), kFrame, cell.height()), accent);
    } else if (chosen) {
        painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1));
        // A one-pixel outline covers one pixel more than the rectangle's width and height, hence
        // the -1 to stay inside the cell.
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (option.state & QStyle::State_HasFocus) {
        // With the thick frame this is 6, just past the 5 pixels of tint; otherwise the line runs
        // 2 pixels outside the cell.
        const int out = clear ? kFrame + 3 : 2;
        painter->setPen(QPen(Qt::red, 1));
        painter->drawRect(cell.adjusted(-out, -out, out - 1, out - 1));
    }
    painter->restore();
}

// Splits the cell into a line for the file name at the bottom and a mark centred in the space
// above it.
void ThumbnailDelegate::drawUnreadable(
    QPainter &painter, const QFont &font, const QRect &cell, const QString &name) const
{
    // A neutral grey whatever the theme, so it reads as "no picture" rather than as a dark photo.
    painter.fillRect(cell, QColor(0xc8, 0xc8, 0xc8));
    QFont small = font;
    // A cell 66 high gets 11-pixel text; below 54 it stays at 8.
    small.setPixelSize(qMax(8, cell.height() / 6));
    const QFontMetrics metrics(small);
    const QRect text(cell.left() + 2, cell.bottom() - metrics.height(), cell.width() - 4, metrics.height());
    // Half the smaller of the cell's width and the height above the name: 90 wide with 50 free
    // gives 25.
    const int side = qMax(8, qMin(cell.width(), text.top() - cell.top()) / 2);
    QRect mark(0, 0, side, side);
    mark.moveCenter(QRect(cell.topLeft(), QSize(cell.width(), text.top() - cell.top())).center());
    const QIcon missing = QIcon::fromTheme(QStringLiteral("image-missing"));
    // The theme need not have this icon; without it the mark is drawn by hand.
    if (!missing.isNull()) {
        missing.paint(&painter, mark);
    } else {
        // A picture's frame torn by a jagged line.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x70, 0x70, 0x70), qMax(1, side / 12)));
        painter.setBrush(QColor(0xe8, 0xe8, 0xe8));
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
        const QPointF crack[] = {QPointF(mark.left() + side * 0.55, mark.top()),
            QPointF(mark.left() + side * 0.40, mark.top() + side * 0.40),
            QPointF(mark.left() + side * 0.62, mark.top() + side * 0.60),
            QPointF(mark.left() + side * 0.45, mark.bottom() + 1)};
        painter.setPen(QPen(QColor(0xc0, 0x30, 0x30), qMax(1, side / 10)));
        painter.drawPolyline(crack, 4);
        // Switched off again because paint() goes on with the same painter for the badge and
        // frames.
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.setFont(small);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.drawText(text, Qt::AlignCenter, metrics.elidedText(name, Qt::ElideMiddle, text.width()));
}

void ThumbnailDelegate::drawBadge(
    QPainter &painter, const QFont &font, const QRect &cell, const QString &text) const
{
    // Light text on a dark plate reads over any photo; inside the cell's edge, so the chosen
    // thumbnail's frame still shows.
    QFont small = font;
    // A cell 66 high gives 12-pixel text, slightly larger than the file name of an unreadable
    // picture.
    small.setPixelSize(qMax(8, cell.height() * 2 / 11));
    const QFontMetrics metrics(small);
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    const int padding = 2;
    // Shortened before the plate is measured, so the plate fits the text really drawn. In a cell
    // 90 wide, 88 lie inside the edge and 84 are left for text.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, inside.width() - 2 * padding);
    const QRect plate(inside.topLeft(),
        QSize(qMin(inside.width(), metrics.horizontalAdvance(shown) + 2 * padding),
            qMin(inside.height(), metrics.height())));
    painter.fillRect(plate, QColor(0, 0, 0, 200));
    painter.setFont(small);
    painter.setPen(Qt::white);
    painter.drawText(plate, Qt::AlignCenter, shown);
}

} // namespace solnea
