#include "layoutarguments.h"

#include "arguments.h"
#include "privateruntimefolder.h"

#include <QApplication>
#include <QThreadPool>

#include <memory>

namespace solnea {

namespace {

std::optional<QSize> parseScreen(const std::string &text)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const auto w = parseInt32(std::string_view(text).substr(0, x));
    const auto h = parseInt32(std::string_view(text).substr(x + 1));
    // Enough height for the bands of the year layout; small enough that twips fit 32 bits.
    if (!w || !h || *w < 100 || *h < 200 || *w > 20000 || *h > 20000)
        return std::nullopt;
    return QSize(*w, *h);
}

} // namespace

LayoutArguments parseLayoutArguments(
    const std::vector<std::string> &args, LayoutOption extra, std::size_t files)
{
    LayoutArguments a;
    bool kindGiven = false;
    bool yearGiven = false;
    bool monthGiven = false;
    const std::string extraName = extra == LayoutOption::Screen ? "--screen" : "--pdf";
    const auto failWith = [&a](const std::string &message) {
        a.error = message;
        return a;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        const bool takesValue = word == "--layout" || word == "--year" || word == "--month"
            || word == "--style" || word == extraName;
        if (word == "--era" || word == "--koyomi") {
            (word == "--era" ? a.look.era : a.look.koyomi) = true;
            continue;
        }
        if (!takesValue) {
            if (word.size() > 1 && word[0] == '-')
                return failWith("不明なオプションです: " + word);
            a.files.push_back(word);
            continue;
        }
        if (i + 1 >= args.size())
            return failWith(word + " の後に値を指定してください");
        const std::string &value = args[++i];
        if (word == "--layout") {
            if (value != "month" && value != "year")
                return failWith("--layout は month か year です: " + value);
            a.kind = value == "month" ? CalendarKind::Month : CalendarKind::Year;
            kindGiven = true;
        } else if (word == "--year") {
            const auto year = parseInt32(value);
            if (!year)
                return failWith("年は32ビットの整数で指定してください: " + value);
            a.year = *year;
            yearGiven = true;
        } else if (word == "--month") {
            const auto month = parseInt32(value);
            if (!month || *month < 1 || *month > 12)
                return failWith("月は1から12で指定してください: " + value);
            a.month = *month;
            monthGiven = true;
        } else if (word == "--style") {
            const auto style = calendarStyleFromName(value);
            if (!style)
                return failWith("--style は classic か legible です: " + value);
            a.look.style = *style;
        } else if (word == "--screen") {
            const auto size = parseScreen(value);
            if (!size)
                return failWith("--screen は 幅x高さ（例 1024x768、100x200 から 20000x20000）です: " + value);
            a.screen = *size;
        } else {
            // An empty name would mean the default printer: a PDF was asked for, so it is an error.
            if (value.empty())
                return failWith("--pdf の後に PDF ファイルの名前を指定してください");
            a.pdf = value;
        }
    }
    if (!kindGiven || !yearGiven)
        return failWith("--layout と --year を指定してください（solnea --help で使い方を表示）");
    if (a.kind == CalendarKind::Month && !monthGiven)
        return failWith("--layout month には --month を指定してください");
    if (a.files.size() != files)
        return failWith(files == 1 ? "画像ファイルを1つ指定してください"
                                   : "画像ファイルと書き出す PNG ファイルを指定してください");
    if (!calendarFits(a.kind, a.year, a.month))
        return failWith("5879610年7月以降のカレンダーは作れません（日数が32ビットの範囲を超えます）");
    return a;
}

struct OffscreenApplication::Private {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<PrivateRuntimeFolder> runtimeFolder;
};

OffscreenApplication::OffscreenApplication()
    : d(new Private)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    d->runtimeFolder = std::make_unique<PrivateRuntimeFolder>();
    static int argc = 1;
    static char name[] = "solnea";
    static char *argv[] = {name, nullptr};
    d->app = std::make_unique<QApplication>(argc, argv);
}

OffscreenApplication::~OffscreenApplication()
{
    // Qt scales and converts large images on pool threads: let them end before the application.
    QThreadPool::globalInstance()->waitForDone();
    d->app.reset();
    delete d;
}

} // namespace solnea
