// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QMimeData;
class QPainter;
class QPalette;
class QRectF;
class QPixmap;
class QWidget;

namespace solnea {

// What a drag carries between the photo strip, the months and a file manager: picture files as a
// text/uri-list (what file managers give and take), and a month's own page when the drag starts on
// a month, so that dropping it on another month swaps the two.
QMimeData *pictureDragData(const QString &path, int page = -1);
// The local files of a drop, in order; none when it brings no file.
QStringList droppedPictures(const QMimeData &data);
// The page (0..11) a month's drag started on; -1 when it did not start on a month.
int droppedMonth(const QMimeData &data);
// Where a drop goes: a frame three pixels wide over a light wash of the selection colour.
void paintDropHighlight(QPainter &painter, const QRectF &area, const QPalette &palette);
// Starts a drag of the picture from source, shown by icon; after it the source's press is over.
void startPictureDrag(QWidget &source, const QString &path, const QPixmap &icon, int page = -1);

} // namespace solnea
