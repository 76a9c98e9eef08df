// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/twelvemonthprint.h"

#include "app/arguments.h"
#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/layoutarguments.h"
#include "engine/daynotes.h"
#include "platform/filename.h"
#include "platform/picturedecoder.h"
#include "platform/qtprinter.h"
#include "print/calendardocument.h"
#include "print/printtarget.h"
#include "print/twelvemonthjob.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

namespace solnea {

namespace {

struct TwelveArguments {
    TwelveMonthPlan plan;
    std::string pdf;
    bool paperGiven = false;
    std::string calendar; // --calendar FILE: everything else from the document
    std::string coverPicture;
    std::vector<std::string> files;
    std::string error;
};

// What a print shop needs of the plan: a PDF of the wall look, with a bleed (3 mm unless given).
std::string printShopProblem(TwelveMonthPlan &plan, bool bleedGiven, const std::string &pdf)
{
    if (plan.printShop) {
        if (pdf.empty())
            return "--print-shop は --pdf と一緒に使ってください（印刷所に渡す PDF を作ります）";
        if (plan.look.style != CalendarStyle::Wall)
            return "--print-shop は wall の見た目でだけ使えます";
        if (!bleedGiven && plan.bleedMm <= 0)
            plan.bleedMm = 3;
        if (plan.bleedMm <= 0)
            return "--print-shop には塗り足しが要ります（--bleed 3 など）";
    }
    if (plan.marks == TrimMarks::Japanese && plan.look.style != CalendarStyle::Wall)
        return "--marks japanese は wall の見た目でだけ使えます";
    if (plan.marks == TrimMarks::Japanese && plan.bleedMm <= 0)
        return "--marks japanese には塗り足しが要ります（--bleed 3 など）";
    return {};
}

TwelveArguments parse(const CommandWords &words)
{
    TwelveArguments a;
    const auto failWith = [&a](const std::string &message) {
        a.error = message;
        return a;
    };
    const DrawingWords w = readDrawingWords(
        words,
        [&a, &words](const std::string &word, const std::string &value) -> std::optional<std::string> {
            if (word == "--layout") {
                // The last one counts; only a document may stand beside a one-page layout.
                if (*words.value(word) != "twelve")
                    return "--calendar と --layout " + value + " は一緒に使えません";
            } else if (word == "--start-month") {
                const auto month = parseInt32(value);
                if (!month || *month < 1 || *month > 12)
                    return "--start-month は1から12で指定してください: " + value;
                a.plan.startMonth = *month;
            } else if (word == "--paper") {
                const auto paper = paperSizeByName(value);
                if (!paper)
                    return "--paper は A4、A3、B4、B5、Letter か Tabloid です: " + value;
                a.plan.paperMm = *paper;
                a.paperGiven = true;
            } else if (word == "--orientation") {
                if (value != "portrait" && value != "landscape")
                    return "--orientation は portrait か landscape です: " + value;
                a.plan.landscape = value == "landscape";
            } else if (word == "--week-start") {
                if (value != "sunday" && value != "monday")
                    return "--week-start は sunday か monday です: " + value;
                a.plan.weekStart = value == "monday" ? WeekStart::Monday : WeekStart::Sunday;
            } else if (word == "--bleed") {
                bool ok = false;
                const double mm = QString::fromStdString(value).toDouble(&ok);
                if (!ok || mm < 0 || mm > 20)
                    return "--bleed は0から20（mm）で指定してください: " + value;
                a.plan.bleedMm = mm;
            } else if (word == "--overview") {
                if (value != "first" && value != "last" && value != "none")
                    return "--overview は first、last か none です: " + value;
                a.plan.overview = value == "first" ? OverviewPlace::First
                    : value == "none"              ? OverviewPlace::None
                                                   : OverviewPlace::Last;
            } else if (word == "--notes") {
                const auto groups = parseNoteGroups(value);
                if (!groups)
                    return "--notes に使えるのは zassetsu、gyoji、events（コンマ区切り）か none です: "
                        + value;
                a.plan.notes = *groups;
            } else if (word == "--calendar") {
                a.calendar = value;
            } else if (word == "--rows") {
                a.plan.weekRows = value == "6" ? 6 : 5;
            } else if (word == "--hanging") {
                a.plan.hanging = true;
            } else if (word == "--marks") {
                a.plan.marks = value == "japanese" ? TrimMarks::Japanese : TrimMarks::Western;
            } else if (word == "--print-shop") {
                a.plan.printShop = true;
            } else if (word == "--fiscal-year") {
                a.plan.fiscalYear = true;
            } else if (word == "--cover") {
                a.plan.cover = true;
            } else if (word == "--cover-photo") {
                // Either names the cover, so it asks for one.
                a.coverPicture = value;
                a.plan.cover = true;
            } else if (word == "--title") {
                a.plan.coverTitle = QString::fromStdString(value).trimmed();
                if (a.plan.coverTitle.isEmpty())
                    return "--title に表紙の題を指定してください";
                a.plan.cover = true;
            } else {
                return std::nullopt;
            }
            return std::string();
        },
        "--layout month と year");
    if (!w.error.empty())
        return failWith(w.error);
    a.plan.look = w.look;
    // The twelve-month calendar is a wall calendar unless the words ask for another look.
    if (!words.has("--style"))
        a.plan.look.style = CalendarStyle::Wall;
    a.pdf = w.pdf;
    a.files = w.files;
    if (!a.calendar.empty()) {
        if (!a.files.empty())
            return failWith("--calendar には画像ファイルを指定できません（カレンダーのファイルが決めます）");
        // The document fixes the year, the pictures and every look: an option beside it would be
        // dropped without a word.
        for (const auto &[name, value] : words.options) {
            if (name != "--layout" && name != "--calendar" && name != "--pdf" && name != "--print-shop"
                && name != "--marks")
                return failWith(
                    "--calendar と " + name + " は一緒に使えません（カレンダーのファイルが決めます）");
        }
        return a;
    }
    if (!w.year)
        return failWith("--layout twelve には --year を指定してください");
    a.plan.year = *w.year;
    if (a.files.size() != 1 && a.files.size() != 12)
        return failWith("画像ファイルを1つ（全部の月に使う）か12（各月に1つ）指定してください（"
            + std::to_string(a.files.size()) + "個あります）");
    if (const std::string problem = printShopProblem(a.plan, words.has("--bleed"), a.pdf); !problem.empty())
        return failWith(problem);
    if (a.plan.fiscalYear) {
        // A fiscal year runs from April: the year given is the one it begins in.
        if (words.has("--start-month") && a.plan.startMonth != 4)
            return failWith("--fiscal-year は4月から始まります（--start-month は 4 だけです）");
        if (a.plan.look.style != CalendarStyle::Wall)
            return failWith("--fiscal-year は wall の見た目でだけ使えます");
        a.plan.startMonth = 4;
    }
    if (!planFits(a.plan))
        return failWith("5879610年7月以降のカレンダーは作れません（日数が32ビットの範囲を超えます）");
    return a;
}

} // namespace

bool asksForTwelveMonths(const CommandWords &words)
{
    const std::string *layout = words.value("--layout");
    return (layout && *layout == "twelve") || words.has("--calendar");
}

int runTwelveMonthPrint(const CommandWords &words, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status = ExitFailure) {
        err << "solnea: " << message << '\n';
        return status;
    };
    TwelveArguments a = parse(words);
    if (!a.error.empty())
        return refuseUsage(err, words.command, a.error);
    const OffscreenApplication app;

    // The pictures by month: from the words, or from the calendar document.
    TwelveMonthRequest request;
    request.plan = a.plan;
    request.paperGiven = a.paperGiven;
    if (!a.calendar.empty()) {
        QString problem;
        const auto doc
            = CalendarDocument::read(decodeFileName(QByteArray::fromStdString(a.calendar)), &problem);
        if (!doc)
            return fail(problem.toStdString());
        // The words may ask for the print shop's PDF of it, and its marks.
        const TwelveMonthPlan asked = a.plan;
        request.plan = doc->plan;
        request.plan.printShop = asked.printShop;
        request.plan.marks = asked.marks;
        if (const std::string refused = printShopProblem(request.plan, false, a.pdf); !refused.empty())
            return refuseUsage(err, words.command, refused);
        request.paperGiven = true;
        request.pictures = doc->pictures;
        request.coverPicture = doc->coverPicture;
        request.fromDocument = true;
    } else {
        if (!a.coverPicture.empty())
            request.coverPicture = decodeFileName(QByteArray::fromStdString(a.coverPicture));
        for (std::size_t i = 0; i < 12; ++i)
            request.pictures[i]
                = decodeFileName(QByteArray::fromStdString(a.files[a.files.size() == 1 ? 0 : i]));
    }
    SystemPrinters printers;
    const QString pdf = decodeFileName(QByteArray::fromStdString(a.pdf));
    std::unique_ptr<PrintTarget> target
        = a.pdf.empty() ? std::make_unique<PrintTarget>(printers) : std::make_unique<PrintTarget>(pdf);
    const QtPictureDecoder decoder;
    const JobResult result
        = printTwelveMonths(request, *target, decoder, [&err](JobNote, const QString &text) {
              err << "solnea: 注意: " << encodeFileName(text).toStdString() << '\n';
          });
    if (!result.ok())
        return fail(encodeFileName(result.problem).toStdString());
    out << (target->isPdf() ? a.pdf : std::string("印刷しました")) << '\n';
    return ExitSuccess;
}

} // namespace solnea
