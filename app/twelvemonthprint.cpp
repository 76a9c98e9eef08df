#include "twelvemonthprint.h"

#include "arguments.h"
#include "exitstatus.h"
#include "filename.h"
#include "layoutarguments.h"
#include "nativefiles.h"
#include "picturedecoder.h"
#include "pictureprefetch.h"
#include "printersurface.h"
#include "printtarget.h"
#include "twelvemonthcommand.h"

#include <QFile>
#include <QImageReader>
#include <QPageSize>

#include <map>
#include <optional>
#include <ostream>

namespace solnea {

namespace {

// The JIS B sizes: what B4 and B5 mean to a Japanese user.
std::optional<QPageSize::PageSizeId> paperFromName(const std::string &name)
{
    static const std::map<std::string, QPageSize::PageSizeId> papers
        = {{"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"B4", QPageSize::JisB4}, {"B5", QPageSize::JisB5},
            {"Letter", QPageSize::Letter}};
    const auto found = papers.find(name);
    return found == papers.end() ? std::nullopt : std::optional(found->second);
}

struct TwelveArguments {
    TwelveMonthPlan plan;
    std::string pdf;
    std::optional<QPageSize::PageSizeId> paper;
    std::vector<std::string> files;
    std::string error;
};

TwelveArguments parse(const std::vector<std::string> &args)
{
    TwelveArguments a;
    const auto failWith = [&a](const std::string &message) {
        a.error = message;
        return a;
    };
    const DrawingWords w = readDrawingWords(args, true,
        {{"--layout", true}, {"--start-month", true}, {"--paper", true}, {"--cover", false}},
        [&a](const std::string &word, const std::string &value) {
            if (word == "--layout") {
                if (value != "twelve")
                    return "--layout は month、year か twelve です: " + value;
            } else if (word == "--start-month") {
                const auto month = parseInt32(value);
                if (!month || *month < 1 || *month > 12)
                    return "--start-month は1から12で指定してください: " + value;
                a.plan.startMonth = *month;
            } else if (word == "--paper") {
                a.paper = paperFromName(value);
                if (!a.paper)
                    return "--paper は A4、A3、B4、B5 か Letter です: " + value;
            } else {
                a.plan.cover = true;
            }
            return std::string();
        });
    if (!w.error.empty())
        return failWith(w.error);
    a.plan.look = w.look;
    a.pdf = w.pdf;
    a.files = w.files;
    if (!w.year)
        return failWith("--layout twelve には --year を指定してください");
    a.plan.year = *w.year;
    if (a.files.size() != 1 && a.files.size() != 12)
        return failWith("画像ファイルを1つ（全部の月に使う）か12（各月に1つ）指定してください（"
            + std::to_string(a.files.size()) + "個あります）");
    if (!planFits(a.plan))
        return failWith("5879610年7月以降のカレンダーは作れません（日数が32ビットの範囲を超えます）");
    return a;
}

} // namespace

bool asksForTwelveMonths(const std::vector<std::string> &args)
{
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--layout" && args[i + 1] == "twelve")
            return true;
    }
    return false;
}

int runTwelveMonthPrint(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status = ExitFailure) {
        err << "solnea: " << message << '\n';
        return status;
    };
    const TwelveArguments a = parse(args);
    if (!a.error.empty())
        return fail(a.error, ExitBadUsage);
    const OffscreenApplication app;

    // Every picture is checked before the first page, so a bad one costs no half-made calendar.
    QStringList paths;
    for (const std::string &file : a.files) {
        const QString path = decodeFileName(QByteArray::fromStdString(file)); // the exact bytes
        const std::unique_ptr<QFile> device = openForReading(path);
        QImageReader reader(device.get());
        if (!device || !reader.canRead() || !reader.size().isValid())
            return fail("画像を読み込めません: " + file);
        paths << path;
    }

    PrintTarget target(a.pdf);
    std::string problem;
    const std::unique_ptr<PrinterSurface> printer = target.open(&problem);
    if (!printer)
        return fail(problem);
    const auto paper = a.paper ? a.paper : !target.isPdf() ? std::nullopt : std::optional(QPageSize::A4);
    if (paper) {
        try {
            printer->setPaper(QPageSize(*paper));
        } catch (const PrinterFailure &) {
            return fail("プリンターがこの用紙を使えません");
        }
    }

    // Each picture decoded just large enough for the page's short side at print detail.
    const QSizeF sheet = QPageSize(paper.value_or(QPageSize::A4)).size(QPageSize::Inch);
    const int side = qRound(std::min(sheet.width(), sheet.height()) * 240);
    const QtPictureDecoder decoder;
    PicturePrefetch prefetch(decoder, paths, QSize(side, side));
    QImage shared;
    const bool one = paths.size() == 1;
    const auto pictureOf = [&](int month) {
        if (!one)
            return prefetch.take(month);
        if (shared.isNull())
            shared = prefetch.take(0);
        return shared;
    };
    if (!TwelveMonthCommand(*printer, a.plan).run(pictureOf))
        return fail(target.refusal());
    if (!target.finish(&problem))
        return fail(problem);
    out << target.done() << '\n';
    return ExitSuccess;
}

} // namespace solnea
