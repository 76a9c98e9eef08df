// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/picturedrag.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

namespace solnea {

namespace {

// Packs a picture's file, and a month's page if there is one, into a drag and reads them back at
// the drop. pictureDragData() writes the two formats that droppedPictures() and droppedMonth()
// read, and this type marks the page.
const QString kMonthType = QStringLiteral("application/x-solnea-month");

} // namespace

QMimeData *pictureDragData(const QString &path, int page)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    if (page >= 0)
        data->setData(kMonthType, QByteArray::number(page));
    return data;
}

QStringList droppedPictures(const QMimeData &data)
{
    QStringList files;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    }
    return files;
}

int droppedMonth(const QMimeData &data)
{
    if (!data.hasFormat(kMonthType))
        return -1;
    bool ok = false;
    const int page = data.data(kMonthType).toInt(&ok);
    // Text that is no number or lies outside the year counts as no month: "3" gives 3, "12" gives
    // -1.
    return ok && page >= 0 && page < 12 ? page : -1;
}

void paintDropHighlight(QPainter &painter, const QRectF &area, const QPalette &palette)
{
    painter.save();
    // A clip the caller has set would cut the frame; restore() brings it back.
    painter.setClipping(false);
    QColor wash = palette.color(QPalette::Highlight);
    wash.setAlpha(60);
    painter.fillRect(area, wash);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 3));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so half its width of 3 is taken off each side to keep the
    // frame inside the area.
    painter.drawRect(area.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.restore();
}

void startPictureDrag(QWidget &source, const QString &path, const QPixmap &icon, int page)
{
    // Not deleted here: Qt disposes of the drag, and the drag owns its data.
    auto *drag = new QDrag(&source);
    drag->setMimeData(pictureDragData(path, page));
    if (!icon.isNull()) {
        drag->setPixmap(icon);
        // The hot spot is in logical pixels: an icon 200 wide at ratio 2 gives 200 / 4 = 50, the
        // middle of its 100.
        drag->setHotSpot(QPoint(icon.width(), icon.height()) / (2 * icon.devicePixelRatio()));
    }
    drag->exec(Qt::CopyAction | Qt::MoveAction, page >= 0 ? Qt::MoveAction : Qt::CopyAction);
}

} // namespace solnea
