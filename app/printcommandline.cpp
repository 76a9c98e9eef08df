// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printcommandline.h"

#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/facepartloader.h"
#include "app/layoutarguments.h"
#include "app/twelvemonthprint.h"
#include "drawing/calendarrequest.h"
#include "platform/facefinder.h"
#include "platform/facepart.h"
#include "platform/filename.h"
#include "platform/joboutcomemessage.h"
#include "platform/picturedecoder.h"
#include "platform/qtprinter.h"
#include "print/pagejob.h"
#include "print/printtarget.h"

#include <memory>
#include <ostream>

namespace solnea {

// Turns the words of one print command into one page job. A twelve-month request leaves at once
// for its own routine; otherwise the arguments are parsed, the picture decoded, the request filled
// and the page sent to a printer or a PDF. Each failure on the way returns early with its own
// status, so the page is printed only after every step before it has succeeded.
int runPrintCommand(const CommandWords &words, std::ostream &out, std::ostream &err)
{
    if (asksForTwelveMonths(words))
        return runTwelveMonthPrint(words, out, err);
    const LayoutArguments a = parseLayoutArguments(words, 1);
    const auto fail = [&err](const std::string &message, int status) {
        err << "solnea: " << message << '\n';
        return status;
    };
    if (!a.error.empty())
        return refuseUsage(err, words.command, a.error);
    // Made only once the words are known to be usable, and declared before the picture, the
    // printers and the target, so it is destroyed after them.
    const OffscreenApplication app;

    // At the size an A4 page at 300 dpi needs, as the window prints: a 100 megapixel photo is
    // then held at a quarter of its own size.
    const QString path = decodeFileName(QByteArray::fromStdString(a.files[0]));
    QSize ownSize;
    const QImage picture = QtPictureDecoder().covering(path, QSize(3508, 2480), &ownSize);
    if (picture.isNull())
        return fail("画像を読み込めません: " + a.files[0] + "（"
                + QtPictureDecoder::unreadableReason(path).toStdString() + "）",
            ExitFailure);
    CalendarRequest request;
    request.picturePath = path;
    request.picture = picture;
    request.kind = a.kind;
    request.year = a.year;
    request.month = a.month;
    request.look = a.look;
    // Has to follow the copy of a.look: the logo is loaded into request.look, and a later
    // assignment would overwrite it.
    if (std::string problem; !loadImprintLogo(request.look, a.imprintLogo, problem))
        return fail(problem, ExitFailure);

    SystemPrinters printers;
    std::unique_ptr<PrintTarget> target = a.pdf.empty()
        ? std::make_unique<PrintTarget>(printers)
        : std::make_unique<PrintTarget>(decodeFileName(QByteArray::fromStdString(a.pdf)));
    // The finder gets only a raw pointer, so facePart stays declared before faces and outlives it.
    const std::unique_ptr<FacePart> facePart = loadFacePart(err);
    const FaceFinder faces(facePart.get());
    const JobResult result = printPage(request, *target, &faces);
    if (!result.ok())
        return fail(encodeFileName(result.problem).toStdString(), ExitFailure);
    // To a printer: where it went, how many pages and the job, as the windows say it.
    out << (target->isPdf() ? a.pdf : jobOutcomeMessage(result.outcome).toStdString()) << '\n';
    return ExitSuccess;
}

} // namespace solnea
