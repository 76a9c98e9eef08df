// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnaildelegate.h"

#include "mainwin/picturelistmodel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace solnea {

ThumbnailDelegate::ThumbnailDelegate(const QSize &place, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_place(place)
{ }

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_place;
}

void ThumbnailDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect cell = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage picture = index.data(PictureListModel::ThumbnailRole).value<QImage>();
    if (!picture.isNull()) {
        // The picture keeps its proportions; the rest of the cell stays background.
        const QSizeF shown = picture.deviceIndependentSize();
        QRectF target(QPointF(), shown.scaled(cell.size(), Qt::KeepAspectRatio));
        target.moveCenter(QRectF(cell).center());
        painter->drawImage(target, picture);
    }
    const QString months = index.data(PictureListModel::MonthsRole).toString();
    if (!months.isEmpty())
        drawBadge(*painter, option.font, cell, months);
    painter->setBrush(Qt::NoBrush);
    if (index.data(PictureListModel::ChosenRole).toBool()) {
        painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1));
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::red, 1));
        painter->drawRect(cell.adjusted(-2, -2, 1, 1));
    }
    painter->restore();
}

void ThumbnailDelegate::drawBadge(
    QPainter &painter, const QFont &font, const QRect &cell, const QString &text) const
{
    // Light text on a dark plate reads over any photo; inside the cell's edge, so the chosen
    // thumbnail's frame still shows.
    QFont small = font;
    small.setPixelSize(qMax(8, cell.height() * 2 / 11));
    const QFontMetrics metrics(small);
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    const int padding = 2;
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
