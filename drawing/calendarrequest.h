// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace solnea {

// One calendar as the user asked for it: the picture and what goes over it. A value, copied to
// the preview, the printer and the wallpaper alike; no window keeps it for them.
struct CalendarRequest {
    QString picturePath; // the file, for a job that reads it again at its own detail
    QImage picture; // decoded, as large as the one who made the request needed
    QSize pictureSize; // the picture's own size in pixels; invalid: the decoded one's
    CalendarKind kind = CalendarKind::Month;
    std::int32_t year = 0; // 0: no calendar
    std::int32_t month = 1;
    CalendarLook look;

    QSize ownSize() const { return pictureSize.isValid() ? pictureSize : picture.size(); }
    // Portrait only for the month of a tall picture, on the screen and on paper alike.
    Orientation orientation() const
    {
        const QSize own = ownSize();
        return kind == CalendarKind::Month && own.height() > own.width() ? Orientation::Portrait
                                                                         : Orientation::Landscape;
    }
};

} // namespace solnea
