// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/printtarget.h"

#include <QString>

namespace solnea {

class FaceFinder;
struct CalendarRequest;

// One calendar page on the printer or into a PDF: the window's 印刷 and PDFに保存 and the command
// line's print run this one call. The picture should hold print detail (see the caller's decode).
// faces: who the photo's cut keeps (none without).
JobResult printPage(const CalendarRequest &request, PrintTarget &target, const FaceFinder *faces = nullptr);

// The name PDFに保存 suggests for the page.
QString pagePdfName(const CalendarRequest &request);

} // namespace solnea
