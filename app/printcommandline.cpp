// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printcommandline.h"

#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/layoutarguments.h"
#include "app/twelvemonthprint.h"
#include "platform/filename.h"
#include "platform/picturedecoder.h"
#include "platform/printersurface.h"
#include "preview/pictureholder.h"
#include "preview/programstate.h"
#include "print/printcommand.h"
#include "print/printtarget.h"

#include <memory>
#include <ostream>

namespace solnea {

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
    PictureHolder holder;
    holder.setPicture(picture);

    PrintTarget target(a.pdf);
    std::string problem;
    const std::unique_ptr<PrinterSurface> printer = target.open(&problem);
    if (!printer)
        return fail(problem, ExitFailure);
    ProgramState state;
    MonthTable table;
    PrintCommand command(*printer, holder, state, table);
    command.setLook(a.look);
    if (!command.run(a.kind, a.year, a.month))
        return fail(target.refusal(), ExitFailure);
    if (!target.finish(&problem))
        return fail(problem, ExitFailure);
    out << target.done() << '\n';
    return ExitSuccess;
}

} // namespace solnea
