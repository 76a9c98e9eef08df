// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/printtarget.h"
#include "print/twelvemonthcommand.h"

#include <QString>

#include <array>
#include <functional>

namespace solnea {

class FaceFinder;
class PictureDecoder;

// A twelve-month calendar to print: the plan and each month's picture file.
struct TwelveMonthRequest {
    TwelveMonthPlan plan;
    std::array<QString, 12> pictures; // empty: none chosen
    QString coverPicture; // wall: the cover's own photo; empty: the first month's
    // From a saved calendar: a month whose picture is gone prints with an empty frame (wall look).
    bool fromDocument = false;
    // The sheet is the plan's for every look, else the printer's own for the classic and legible.
    bool paperGiven = false;
    // The pages chosen (1.., in print order; lastPage 0: to the end), the others not drawn.
    int firstPage = 1;
    int lastPage = 0;
    // Told before each page, on the job's thread; false stops the job and sends nothing.
    PageProgress progress;
    const FaceFinder *faces = nullptr; // the faces each month's frame keeps; not owned
};

// What the job says on its way, besides its result.
enum class JobNote { NoPicture, CoarsePicture, EventsUnread };

// The twelve-month calendar as one document, for the window and the command line alike. Every
// picture is checked before the first page, so a bad one costs no half-made calendar; each is
// decoded just large enough for its place, the user's events read when the notes name them, and a
// wall PDF with bleed gets its TrimBox and BleedBox. note gets each remark, in Japanese.
JobResult printTwelveMonths(const TwelveMonthRequest &request, PrintTarget &target,
    const PictureDecoder &decoder, const std::function<void(JobNote, const QString &)> &note);

} // namespace solnea
