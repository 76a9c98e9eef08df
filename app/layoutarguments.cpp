// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/layoutarguments.h"

#include "app/arguments.h"
#include "app/privateruntimefolder.h"

#include <QApplication>
#include <QThreadPool>

#include <algorithm>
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

DrawingWords readDrawingWords(const std::vector<std::string> &args, bool takesPdf,
    const std::vector<ExtraWord> &extras,
    const std::function<std::string(const std::string &word, const std::string &value)> &readExtra)
{
    DrawingWords w;
    const auto failWith = [&w](const std::string &message) {
        w.error = message;
        return w;
    };
    const auto extra = [&extras](const std::string &word) {
        const auto found = std::find_if(
            extras.begin(), extras.end(), [&word](const ExtraWord &e) { return e.name == word; });
        return found == extras.end() ? nullptr : &*found;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (word == "--") {
            // The rest are file names, one that starts with a dash too.
            w.files.insert(w.files.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        if (word == "--era" || word == "--koyomi") {
            (word == "--era" ? w.look.era : w.look.koyomi) = true;
            continue;
        }
        const ExtraWord *own = extra(word);
        if (own && !own->takesValue) {
            if (std::string error = readExtra(word, {}); !error.empty())
                return failWith(error);
            continue;
        }
        const bool takesValue = own || word == "--year" || word == "--style" || word == "--notes"
            || word == "--position" || word == "--today" || (takesPdf && word == "--pdf");
        if (!takesValue) {
            if (word.size() > 1 && word[0] == '-')
                return failWith("不明なオプションです: " + word);
            w.files.push_back(word);
            continue;
        }
        if (i + 1 >= args.size())
            return failWith(word + " の後に値を指定してください");
        const std::string &value = args[++i];
        if (own) {
            if (std::string error = readExtra(word, value); !error.empty())
                return failWith(error);
        } else if (word == "--year") {
            w.year = parseInt32(value);
            if (!w.year)
                return failWith("年は32ビットの整数で指定してください: " + value);
        } else if (word == "--notes") {
            const auto groups = parseNoteGroups(value);
            if (!groups)
                return failWith(
                    "--notes に使えるのは zassetsu、gyoji、events（コンマ区切り）か none です: " + value);
            w.look.notes = *groups;
        } else if (word == "--today") {
            if (value == "none") {
                w.look.today.reset();
                continue;
            }
            const QDate date = QDate::fromString(QString::fromStdString(value), Qt::ISODate);
            if (!date.isValid() || value.size() != 10)
                return failWith("--today は YYYY-MM-DD か none です: " + value);
            w.look.today = date;
        } else if (word == "--position") {
            const auto position = panelPositionFromName(value);
            if (!position)
                return failWith("--position は auto、top-left、top-right、bottom-left、bottom-right、bottom "
                                "のどれかです: "
                    + value);
            w.look.position = *position;
        } else if (word == "--style") {
            const auto style = calendarStyleFromName(value);
            if (!style)
                return failWith("--style は classic、legible か wall です: " + value);
            w.look.style = *style;
        } else {
            // An empty name would mean the default printer: a PDF was asked for, so it is an error.
            if (value.empty())
                return failWith("--pdf の後に PDF ファイルの名前を指定してください");
            w.pdf = value;
        }
    }
    return w;
}

LayoutArguments parseLayoutArguments(
    const std::vector<std::string> &args, LayoutOption extra, std::size_t files, bool lastOptional)
{
    LayoutArguments a;
    bool kindGiven = false;
    bool monthGiven = false;
    const auto failWith = [&a](const std::string &message) {
        a.error = message;
        return a;
    };
    std::vector<ExtraWord> extras {{"--layout", true}, {"--month", true}};
    if (extra == LayoutOption::Screen)
        extras.push_back({"--screen", true});
    const DrawingWords w = readDrawingWords(
        args, extra == LayoutOption::Pdf, extras, [&](const std::string &word, const std::string &value) {
            if (word == "--layout") {
                if (value != "month" && value != "year")
                    return "--layout は month か year です: " + value;
                a.kind = value == "month" ? CalendarKind::Month : CalendarKind::Year;
                kindGiven = true;
            } else if (word == "--month") {
                const auto month = parseInt32(value);
                if (!month || *month < 1 || *month > 12)
                    return "月は1から12で指定してください: " + value;
                a.month = *month;
                monthGiven = true;
            } else {
                const auto size = parseScreen(value);
                if (!size)
                    return "--screen は 幅x高さ（例 1024x768、100x200 から 20000x20000）です: " + value;
                a.screen = *size;
            }
            return std::string();
        });
    if (!w.error.empty())
        return failWith(w.error);
    a.look = w.look;
    a.pdf = w.pdf;
    a.files = w.files;
    a.year = w.year.value_or(0);
    if (!kindGiven || !w.year)
        return failWith("--layout と --year を指定してください（solnea --help で使い方を表示）");
    if (a.kind == CalendarKind::Month && !monthGiven)
        return failWith("--layout month には --month を指定してください");
    if (a.files.size() != files && !(lastOptional && a.files.size() + 1 == files))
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
