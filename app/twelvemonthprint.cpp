// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/twelvemonthprint.h"

#include "app/arguments.h"
#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/layoutarguments.h"
#include "engine/daynotes.h"
#include "events/eventfilelocation.h"
#include "events/eventstore.h"
#include "platform/filename.h"
#include "platform/nativefiles.h"
#include "platform/pdffinishing.h"
#include "platform/picturedecoder.h"
#include "platform/printersurface.h"
#include "print/calendardocument.h"
#include "print/pictureprefetch.h"
#include "print/printtarget.h"
#include "print/twelvemonthcommand.h"

#include <QFile>
#include <QImageReader>
#include <QPageSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>

namespace solnea {

namespace {

struct TwelveArguments {
    TwelveMonthPlan plan;
    std::string pdf;
    bool paperGiven = false;
    std::string calendar; // --calendar FILE: everything else from the document
    std::vector<std::string> files;
    std::string error;
};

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
            } else if (word == "--hanging") {
                a.plan.hanging = true;
            } else if (word == "--cover") {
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
            if (name != "--layout" && name != "--calendar" && name != "--pdf")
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
    if (!planFits(a.plan))
        return failWith("5879610年7月以降のカレンダーは作れません（日数が32ビットの範囲を超えます）");
    return a;
}

// The size a picture file says it has, without decoding it; invalid when it cannot be read,
// and why in reason when the file itself was refused.
QSize pictureFileSize(const QString &path, QString &reason)
{
    const std::unique_ptr<QFile> device = openForReading(path, &reason);
    if (!device)
        return QSize();
    QImageReader reader(device.get());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QSize();
    const QSize size = reader.size();
    // A picture turned by its EXIF orientation prints turned.
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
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
    std::array<QString, 12> byMonth;
    std::array<std::string, 12> shownName;
    if (!a.calendar.empty()) {
        QString problem;
        const auto doc
            = CalendarDocument::read(decodeFileName(QByteArray::fromStdString(a.calendar)), &problem);
        if (!doc)
            return fail(problem.toStdString());
        a.plan = doc->plan;
        a.paperGiven = true;
        byMonth = doc->pictures;
        for (std::size_t i = 0; i < 12; ++i)
            shownName[i] = QFile::encodeName(byMonth[i]).toStdString();
    } else {
        for (std::size_t i = 0; i < 12; ++i) {
            const std::string &file = a.files[a.files.size() == 1 ? 0 : i];
            byMonth[i] = decodeFileName(QByteArray::fromStdString(file)); // the exact bytes
            shownName[i] = file;
        }
    }
    const bool wall = a.plan.look.style == CalendarStyle::Wall;

    // Every picture is checked before the first page, so a bad one costs no half-made calendar;
    // only a document may lack one (its month gets an empty frame, and the file is named).
    QStringList paths; // each distinct picture once, in the order of its first month
    std::array<int, 12> sourceOf {};
    std::vector<QSize> sizes;
    for (std::size_t i = 0; i < 12; ++i) {
        const PlannedMonth month = plannedMonth(a.plan, static_cast<int>(i));
        const std::string monthName = std::to_string(month.year) + "年" + std::to_string(month.month) + "月";
        if (byMonth[i].isEmpty()) {
            err << "solnea: 注意: " << monthName << "の画像がありません（写真なしで印刷します）\n";
            sourceOf[i] = -1;
            continue;
        }
        const qsizetype known = paths.indexOf(byMonth[i]);
        if (known >= 0) {
            sourceOf[i] = static_cast<int>(known);
            continue;
        }
        QString reason;
        const QSize size = pictureFileSize(byMonth[i], reason);
        if (!size.isValid()) {
            if (a.calendar.empty() || !wall)
                return fail("画像を読み込めません: " + shownName[i]
                    + (reason.isEmpty() ? std::string() : "（" + reason.toStdString() + "）"));
            err << "solnea: 注意: 画像が見つからないか読み込めません（" << monthName
                << "は写真なしで印刷します）: " << shownName[i] << '\n';
            sourceOf[i] = -1;
            continue;
        }
        sourceOf[i] = static_cast<int>(paths.size());
        paths << byMonth[i];
        sizes.push_back(size);
    }
    if (!wall && paths.size() != 12 && paths.size() != 1) {
        // The classic and legible looks take one picture for all, or one for each month.
        paths.clear();
        for (const QString &p : byMonth)
            paths << p;
        for (std::size_t i = 0; i < 12; ++i)
            sourceOf[i] = static_cast<int>(i);
    }
    if (wall) {
        std::vector<bool> warned(paths.size(), false);
        for (int i = 0; i < 12; ++i) {
            const int source = sourceOf[static_cast<std::size_t>(i)];
            if (source < 0 || warned[static_cast<std::size_t>(source)])
                continue;
            const double ppi = monthPicturePpi(a.plan, i, sizes[static_cast<std::size_t>(source)]);
            if (ppi < kLowPrintPpi) {
                warned[static_cast<std::size_t>(source)] = true;
                err << "solnea: 注意: 画像の解像度が印刷には足りません（約" << std::lround(ppi)
                    << " ppi、150 ppi 以上を勧めます）: " << shownName[static_cast<std::size_t>(i)] << '\n';
            }
        }
    }

    PrintTarget target(a.pdf);
    std::string problem;
    const std::unique_ptr<PrinterSurface> printer = target.open(&problem);
    if (!printer)
        return fail(problem);
    const bool paperGiven = a.paperGiven || target.isPdf();
    if (!wall && paperGiven) {
        try {
            printer->setPaper(
                QPageSize(a.plan.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
        } catch (const PrinterFailure &) {
            return fail("プリンターがこの用紙を使えません");
        }
    }

    // Each picture decoded just large enough for its place at print detail: the wall's photo frame
    // at 220 ppi or more (JPEG's halvings then spare most 24 MP photos a full decode; the page
    // takes at most 300 ppi of it), the other looks the page's short side.
    const QSizeF sheet = a.plan.paperMm / 25.4;
    const int side = qRound(std::min(sheet.width(), sheet.height()) * 240);
    const QRectF frame = wallPhotoFrame(wallSheetOf(a.plan));
    const double framePixels = 220 / 25.4 / kWallUnitsPerMm;
    const QSize minimum = wall
        ? QSize(qRound(frame.width() * framePixels), qRound(frame.height() * framePixels))
        : QSize(side, side);
    const QtPictureDecoder decoder;
    PicturePrefetch prefetch(decoder, paths, minimum);
    QImage shared;
    const bool one = paths.size() == 1;
    const auto pictureOf = [&](int index) {
        if (wall || !one)
            return prefetch.take(index);
        if (shared.isNull())
            shared = prefetch.take(0);
        return shared;
    };
    // The user's own events, as cal shows them, when the notes name them and there is a file.
    EventStore events(eventsFilePath());
    bool haveEvents = false;
    if (wall && a.plan.notes.events && eventsFileExists(events.path())) {
        std::string eventsProblem;
        haveEvents = events.load(eventsProblem);
        // As cal: damaged contents cost the dates a note, a file that is no file costs the print.
        if (!haveEvents && events.fileRefused())
            return fail(eventsProblem);
        if (!haveEvents)
            err << "solnea: 注意: " << eventsProblem << "（予定は載せていません）\n";
    }
    if (wall && target.isPdf() && a.plan.bleedMm > 0) {
        // Points from the sheet's bottom left: the trim inside the marks' margin, the bleed around it.
        const double slug = (a.plan.bleedMm + 7) * 72 / 25.4;
        const double bleed = a.plan.bleedMm * 72 / 25.4;
        const QSizeF trim = wallSheetOf(a.plan).trim / kWallUnitsPerMm * 72 / 25.4;
        const QRectF trimBox(slug, slug, trim.width(), trim.height());
        target.setPageBoxes({trimBox, trimBox.adjusted(-bleed, -bleed, bleed, bleed)});
    }
    TwelveMonthCommand command(*printer, a.plan);
    command.setSources(sourceOf);
    if (haveEvents)
        command.setEvents(&events.calendar());
    if (!command.run(pictureOf))
        return fail(target.refusal());
    if (!target.finish(&problem))
        return fail(problem);
    out << target.done() << '\n';
    return ExitSuccess;
}

} // namespace solnea
