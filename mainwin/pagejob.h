// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "preview/pictureholder.h"
#include "preview/previewcommand.h"

#include <QString>

#include <cstdint>

namespace solnea {

class PrinterFactory;
class PrinterSurface;
struct ProgramState;

// One calendar page the window prints or saves: drawn by the print command the command line
// prints with, on the default printer or into a PDF written whole or not at all.
class PageJob
{
public:
    struct Page {
        CalendarKind kind = CalendarKind::Year;
        std::int32_t year = 0;
        std::int32_t month = 0;
        CalendarLook look;
    };

    PageJob(PictureHolder picture, ProgramState &state, const Page &page);

    // False with *problem set, in Japanese, when no printer took the job.
    bool print(PrinterFactory &printers, QString *problem);
    bool savePdf(const QString &path, QString *problem);
    // The name PDFに保存 suggests for the page.
    QString pdfName() const;

private:
    bool draw(PrinterSurface &surface);

    PictureHolder m_picture;
    ProgramState &m_state;
    Page m_page;
};

} // namespace solnea
