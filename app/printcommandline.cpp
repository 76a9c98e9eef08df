#include "printcommandline.h"

#include "exitstatus.h"
#include "filename.h"
#include "layoutarguments.h"
#include "pdfoutput.h"
#include "picturedecoder.h"
#include "pictureholder.h"
#include "printcommand.h"
#include "programstate.h"
#include "qtprinter.h"
#include "twelvemonthprint.h"

#include <memory>
#include <ostream>

namespace solnea {

int runPrintCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (asksForTwelveMonths(args))
        return runTwelveMonthPrint(args, out, err);
    const LayoutArguments a = parseLayoutArguments(args, LayoutOption::Pdf, 1);
    const auto fail = [&err](const std::string &message, int status) {
        err << "solnea: " << message << '\n';
        return status;
    };
    if (!a.error.empty())
        return fail(a.error, ExitBadUsage);
    const OffscreenApplication app;

    const QImage picture = QtPictureDecoder().full(decodeFileName(QByteArray::fromStdString(a.files[0])));
    if (picture.isNull())
        return fail("画像を読み込めません: " + a.files[0], ExitFailure);
    PictureHolder holder;
    holder.setPicture(picture);

    // A PDF goes into a temporary file first, so a failed one never replaces an old file.
    std::unique_ptr<PdfOutput> pdfFile;
    std::unique_ptr<PrinterFactory> factory;
    std::string problem;
    if (a.pdf.empty()) {
        factory = std::make_unique<SystemPrinters>();
    } else {
        pdfFile = std::make_unique<PdfOutput>(a.pdf);
        if (!pdfFile->open(&problem))
            return fail(problem, ExitFailure);
        factory = std::make_unique<PdfPrinter>(pdfFile->writerPath());
    }
    QString refusal;
    const std::unique_ptr<PrinterSurface> printer = factory->open(&refusal);
    if (!printer)
        return fail(refusal.toStdString(), ExitFailure);
    ProgramState state;
    MonthTable table;
    PrintCommand command(*printer, holder, state, table);
    command.setLook(a.look);
    const bool printed = command.run(a.kind, a.year, a.month);
    if (!pdfFile) {
        if (!printed)
            return fail("プリンターが印刷を受け付けませんでした", ExitFailure);
        out << "印刷しました\n";
        return ExitSuccess;
    }
    if (!printed)
        return fail("PDF を書き込めません: " + a.pdf, ExitFailure);
    if (!pdfFile->commit(&problem))
        return fail(problem, ExitFailure);
    out << a.pdf << '\n';
    return ExitSuccess;
}

} // namespace solnea
