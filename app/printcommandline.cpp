#include "printcommandline.h"

#include "layoutarguments.h"
#include "picturedecoder.h"
#include "pictureholder.h"
#include "printcommand.h"
#include "programstate.h"
#include "qtprinter.h"

#include <memory>
#include <ostream>

namespace solnea {

int runPrintCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const LayoutArguments a = parseLayoutArguments(args, LayoutOption::Pdf, 1);
    const auto fail = [&err](const std::string &message) {
        err << "solnea: " << message << '\n';
        return 2;
    };
    if (!a.error.empty())
        return fail(a.error);
    const OffscreenApplication app;

    const QImage picture = QtPictureDecoder().full(QString::fromStdString(a.files[0]));
    if (picture.isNull())
        return fail("画像を読み込めません: " + a.files[0]);
    PictureHolder holder;
    holder.setPicture(picture);

    SystemPrinters system;
    PdfPrinter pdf(QString::fromStdString(a.pdf));
    PrinterFactory &factory = a.pdf.empty() ? static_cast<PrinterFactory &>(system) : pdf;
    QString problem;
    const std::unique_ptr<PrinterSurface> printer = factory.open(&problem);
    if (!printer)
        return fail(problem.toStdString());
    ProgramState state;
    MonthTable table;
    if (!PrintCommand(*printer, holder, state, table).run(a.kind, a.year, a.month))
        return fail(
            a.pdf.empty() ? "プリンターが印刷を受け付けませんでした" : "PDF を書き込めません: " + a.pdf);
    out << (a.pdf.empty() ? std::string("印刷しました") : a.pdf) << '\n';
    return 0;
}

} // namespace solnea
