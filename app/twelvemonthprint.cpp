// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/twelvemonthprint.h"

#include "app/arguments.h"
#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/facepartloader.h"
#include "app/layoutarguments.h"
#include "engine/daynotes.h"
#include "platform/facefinder.h"
#include "platform/facepart.h"
#include "platform/filename.h"
#include "platform/joboutcomemessage.h"
#include "platform/nativefiles.h"
#include "platform/picturedecoder.h"
#include "platform/qtprinter.h"
#include "print/calendardocument.h"
#include "print/imprintcsv.h"
#include "print/imprintlogo.h"
#include "print/printtarget.h"
#include "print/twelvemonthjob.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace solnea {

namespace {

// Turns the words of a twelve-month or desk card print into a plan and sends it to a printer or a
// PDF, or to one PDF for each usable row of a CSV file. parse() checks the words and fills
// TwelveArguments; when its error is not empty the other fields may be half filled and are not
// used. runTwelveMonthPrint() then completes a TwelveMonthRequest, from a calendar document or
// from the pictures named, and either prints it once or hands it to printForEachRow() as the base
// that rows copy.
struct TwelveArguments {
    TwelveMonthPlan plan;
    std::string pdf;
    bool paperGiven = false;
    std::string calendar; // --calendar FILE: everything else from the document
    std::string coverPicture;
    std::string imprintLogo;
    std::string imprintCsv; // one PDF for each of its rows, into the folder of pdf
    std::string paper; // as written: its meaning depends on the layout
    std::vector<std::string> files;
    std::string error;
};

// What a print shop needs of the plan: a PDF of the wall look, with a bleed (3 mm unless given).
std::string printShopProblem(TwelveMonthPlan &plan, bool bleedGiven, const std::string &pdf)
{
    // This check also changes the plan, filling in the default bleed, so it has to run before the
    // plan is printed. An empty string means that the plan may go on.
    if (plan.printShop) {
        if (pdf.empty())
            return "--print-shop は --pdf と一緒に使ってください（印刷所に渡す PDF を作ります）";
        if (plan.look.style != CalendarStyle::Wall)
            return "--print-shop は wall の見た目でだけ使えます";
        // Only a missing --bleed gets the 3 mm. A bleed of 0 written out stays 0 and is refused
        // just below, rather than being overruled in silence.
        if (!bleedGiven && plan.bleedMm <= 0)
            plan.bleedMm = 3;
        if (plan.bleedMm <= 0)
            return "--print-shop には塗り足しが要ります（--bleed 3 など）";
    }
    // The Japanese marks are checked outside the print shop's block because --marks can be given
    // without --print-shop. By then a print shop's plan already has its default bleed, so
    // --print-shop --marks japanese passes without --bleed.
    if (plan.marks == TrimMarks::Japanese && plan.look.style != CalendarStyle::Wall)
        return "--marks japanese は wall の見た目でだけ使えます";
    if (plan.marks == TrimMarks::Japanese && plan.bleedMm <= 0)
        return "--marks japanese には塗り足しが要ります（--bleed 3 など）";
    return {};
}

// The desk cards' own words: the card's size, the months on a card and the home printer's sheet.
std::string deskProblem(TwelveArguments &a, const CommandWords &words)
{
    TwelveMonthPlan &plan = a.plan;
    // For the twelve-month layout this only refuses the desk's own words and reads the paper's
    // name. Without --paper, plan.paperMm keeps the value it came with.
    if (!plan.desk) {
        for (const char *name : {"--months-per-card", "--imposition"}) {
            if (words.has(name))
                return std::string(name) + " は --layout desk でだけ使えます";
        }
        if (!a.paper.empty()) {
            const auto paper = paperSizeByName(a.paper);
            if (!paper)
                return "--paper は A4、A3、B4、B5、Letter か Tabloid です: " + a.paper;
            plan.paperMm = *paper;
        }
        return {};
    }
    if (plan.look.style != CalendarStyle::Wall)
        return "--layout desk は wall の見た目で作ります（--style は wall だけです）";
    // These words are refused rather than ignored: the card's width and height already give its
    // orientation, and the overview is turned off below.
    for (const char *name : {"--orientation", "--hanging", "--overview"}) {
        if (words.has(name))
            return std::string(name)
                + " は --layout twelve でだけ使えます（desk の向きは --paper の幅x高さで決まります）";
    }
    // The default is set first, so that --paper replaces it and the checks that follow see the
    // final card size.
    plan.paperMm = QSizeF(148, 100); // はがき, landscape
    if (!a.paper.empty()) {
        const auto card = deskCardByName(a.paper);
        if (!card)
            return "desk の --paper は hagaki、cd、a5、b6 か 幅x高さmm（100 から 420 mm、例 150x100mm）です: "
                + a.paper;
        plan.paperMm = *card;
    }
    // A width of exactly 140 mm passes. The default card, 148 mm wide, can hold two months; a
    // 100x148mm card cannot.
    if (plan.monthsPerCard == 2 && plan.paperMm.width() < 140)
        return "2か月のカードには幅 140 mm 以上が要ります（--paper）";
    // The plan may come with an overview page from its defaults. Cards have none, and --overview
    // was refused above, so no wish of the user is lost here.
    plan.overview = OverviewPlace::None;
    // An empty size means that --imposition was not given. The test needs the final card size,
    // since the number of cards on a sheet follows from it; a card larger than the sheet gives 0
    // and is refused.
    if (!plan.impositionMm.isEmpty()) {
        if (plan.printShop || words.has("--bleed") || words.has("--marks"))
            return "--imposition は家庭のプリンター向けです（--print-shop、--bleed、--marks "
                   "とは一緒に使えません）";
        if (impositionOf(plan).perSheet() == 0)
            return "このカードは --imposition の用紙に載りません: " + a.paper;
    }
    return {};
}

TwelveArguments parse(const CommandWords &words)
{
    TwelveArguments a;
    // Stores the message and returns a copy of what has been read so far, so a refusal is a single
    // return statement. The caller has to look at error before any other field.
    const auto failWith = [&a](const std::string &message) {
        a.error = message;
        return a;
    };
    // The shared reader handles the words common to the drawing commands and asks this callback
    // about the layout's own. The callback answers with nullopt for a word it does not know, an
    // empty string for one it took, and a message for one it refuses.
    const DrawingWords w = readDrawingWords(
        words,
        [&a, &words](const std::string &word, const std::string &value) -> std::optional<std::string> {
            if (word == "--layout") {
                // The last one counts; only a document may stand beside a one-page layout.
                const std::string &last = *words.value(word);
                // The desk layout is refused beside --calendar, while twelve is accepted there.
                if (last != "twelve" && (last != "desk" || words.has("--calendar")))
                    return "--calendar と --layout " + value + " は一緒に使えません";
                a.plan.desk = last == "desk";
            } else if (word == "--start-month") {
                // Text that is not a number and a number outside 1 to 12 are refused alike, so
                // startMonth holds a real month whenever parsing succeeds.
                const auto month = parseInt32(value);
                if (!month || *month < 1 || *month > 12)
                    return "--start-month は1から12で指定してください: " + value;
                a.plan.startMonth = *month;
            } else if (word == "--paper") {
                // The same name is looked up among the cards for the desk and among the paper
                // sizes otherwise, and --layout may come after --paper, so deskProblem() reads it
                // later.
                a.paper = value; // read once the layout is known
                a.paperGiven = true;
            } else if (word == "--months-per-card") {
                a.plan.monthsPerCard = value == "2" ? 2 : 1;
            } else if (word == "--imposition") {
                // A value that names no known paper size falls back to 210 x 297 mm, A4 upright.
                a.plan.impositionMm = paperSizeByName(value).value_or(QSizeF(210, 297));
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
                    return "--notes に使えるのは zassetsu、gyoji、events、kichijitsu（コンマ区切り）か none "
                           "です: "
                        + value;
                // The groups go into the plan, not into the look that the shared reader fills.
                // That is why the check of the look further down works on a copy with these notes
                // put in.
                a.plan.notes = *groups;
            } else if (word == "--calendar") {
                a.calendar = value;
            } else if (word == "--imprint-csv") {
                if (value.empty())
                    return "--imprint-csv の後に CSV ファイルを指定してください";
                a.imprintCsv = value;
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
                // Setting the cover here means that --cover-photo works without --cover. --title
                // does the same, after refusing a title that is blank once trimmed.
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
    // The reader's error comes before any of its results are used, so the later checks work on
    // words that were read in full.
    if (!w.error.empty())
        return failWith(w.error);
    a.plan.look = w.look;
    a.imprintLogo = w.imprintLogo;
    a.pdf = w.pdf;
    // The twelve-month calendar is a wall calendar unless the words ask for another look.
    if (!words.has("--style"))
        a.plan.look.style = CalendarStyle::Wall;
    // The twelve months read --notes into the plan: the look's check sees them there.
    CalendarLook asked = a.plan.look;
    asked.notes = a.plan.notes;
    if (const std::string problem = wallOnlyProblem(asked, !a.imprintLogo.empty() || !a.imprintCsv.empty());
        !problem.empty())
        return failWith(problem);
    // With --imprint-csv, --pdf names a folder instead of a file. There is no way to send the rows
    // to a printer, so the folder is required.
    if (!a.imprintCsv.empty() && a.pdf.empty())
        return failWith("--imprint-csv には PDF を書くフォルダーを --pdf で指定してください");
    // Each row brings its own lines and logo. Refusing a band from the words also means that
    // printForEachRow() can append a row's lines to an empty list.
    if (!a.imprintCsv.empty() && (!a.plan.look.imprint.lines.isEmpty() || !a.imprintLogo.empty()))
        return failWith(
            "--imprint-csv と --imprint・--imprint-logo は一緒に使えません（名入れは CSV の各行が決めます）");
    a.files = w.files;
    if (!a.calendar.empty()) {
        if (!a.files.empty())
            return failWith("--calendar には画像ファイルを指定できません（カレンダーのファイルが決めます）");
        // The document fixes the year, the pictures and every look: an option beside it would be
        // dropped without a word.
        for (const auto &[name, value] : words.options) {
            // The band is the shop's, not the calendar's: it goes on any calendar.
            if (name != "--layout" && name != "--calendar" && name != "--pdf" && name != "--print-shop"
                && name != "--marks" && !name.starts_with("--imprint"))
                return failWith(
                    "--calendar と " + name + " は一緒に使えません（カレンダーのファイルが決めます）");
        }
        // Leaves before the checks on year, paper and number of pictures, because the document
        // supplies all of these. The print shop's rules still apply, but runTwelveMonthPrint()
        // tests them once the document's look and bleed are known.
        return a;
    }
    if (!w.year)
        return failWith(std::string(a.plan.desk ? "--layout desk" : "--layout twelve")
            + " には --year を指定してください");
    a.plan.year = *w.year;
    // Runs before printShopProblem(), which may add a bleed: the card is measured against the
    // imposition sheet with the plan as the words gave it.
    if (const std::string problem = deskProblem(a, words); !problem.empty())
        return failWith(problem);
    // Two months on a card make six cards for the year, so one picture or six will do, and twelve
    // are refused. In the other cases it is one or twelve. No other count may pass, because
    // runTwelveMonthPrint() divides 12 by it.
    if (a.plan.desk && a.plan.monthsPerCard == 2) {
        if (a.files.size() != 1 && a.files.size() != 6)
            return failWith(
                "--months-per-card 2 "
                "では画像ファイルを1つ（全部のカードに使う）か6つ（各カードに1つ）指定してください（"
                + std::to_string(a.files.size()) + "個あります）");
    } else if (a.files.size() != 1 && a.files.size() != 12) {
        return failWith("画像ファイルを1つ（全部の月に使う）か12（各月に1つ）指定してください（"
            + std::to_string(a.files.size()) + "個あります）");
    }
    if (const std::string problem = printShopProblem(a.plan, words.has("--bleed"), a.pdf); !problem.empty())
        return failWith(problem);
    if (a.plan.fiscalYear) {
        // A fiscal year runs from April: the year given is the one it begins in.
        if (words.has("--start-month") && a.plan.startMonth != 4)
            return failWith("--fiscal-year は4月から始まります（--start-month は 4 だけです）");
        if (a.plan.look.style != CalendarStyle::Wall)
            return failWith("--fiscal-year は wall の見た目でだけ使えます");
        // Set before planFits(), since the starting month decides where the calendar ends: a
        // fiscal year begun in April reaches March of the next year.
        a.plan.startMonth = 4;
    }
    if (!planFits(a.plan))
        return failWith("5879610年7月以降のカレンダーは作れません（日数が32ビットの範囲を超えます）");
    return a;
}

// A PDF's name from a row: a plain name in the folder, never a path or an option.
QString safePdfName(const QString &given, QString &problem)
{
    // Returns an empty name exactly when problem is set, so problem has to be empty on entry. A
    // name of shop becomes shop.pdf, Shop.PDF stays as it is, and a..b is refused although it is
    // no path.
    const QString name = given.trimmed();
    if (name.isEmpty())
        problem = QStringLiteral("file の列が空です");
    else if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        problem = QStringLiteral("ファイル名に / や \\ は使えません: %1").arg(name);
    else if (name.contains(QLatin1String("..")))
        problem = QStringLiteral("ファイル名に .. は使えません: %1").arg(name);
    else if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('.')))
        problem = QStringLiteral("ファイル名を - や . で始めることはできません: %1").arg(name);
    else if (std::any_of(
                 name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        problem = QStringLiteral("ファイル名に制御文字は使えません");
    if (!problem.isEmpty())
        return QString();
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pdf");
}

// The columns a row of --imprint-csv may have; the band's lines in this order.
constexpr const char *kBandColumns[] = {"name", "address", "tel"};

// --imprint-csv: one calendar for each row, its own band, into the folder --pdf names. A row that
// cannot be used is named by its line and left out; the others are made. 1 when any failed.
int printForEachRow(
    const TwelveMonthRequest &base, const TwelveArguments &a, std::ostream &out, std::ostream &err)
{
    // File names from the command line are bytes, so they are decoded for Qt here, and messages
    // are encoded back when they are written.
    const QString csvPath = decodeFileName(QByteArray::fromStdString(a.imprintCsv));
    const QString folder = decodeFileName(QByteArray::fromStdString(a.pdf));
    const auto say
        = [&err](const QString &text) { err << "solnea: " << encodeFileName(text).toStdString() << '\n'; };
    QString reason;
    const std::unique_ptr<QFile> file = openForReading(csvPath, &reason);
    if (!file) {
        say(QStringLiteral("CSV を読み込めません: %1（%2）").arg(csvPath, reason));
        return ExitFailure;
    }
    // The size is tested before readAll(), so a huge file is never loaded whole into memory.
    // Exactly 16 MiB is still accepted.
    if (file->size() > 16 * 1024 * 1024) {
        say(QStringLiteral("CSV が大きすぎます（16 MiB まで）: %1").arg(csvPath));
        return ExitFailure;
    }
    const CsvTable table = readCsv(file->readAll());
    if (!table.error.isEmpty()) {
        say(csvPath + QStringLiteral(": ") + table.error);
        return ExitFailure;
    }
    if (!table.note.isEmpty())
        say(QStringLiteral("注意: ") + csvPath + QStringLiteral(": ") + table.note);
    // The test for an empty table has to come first, as front() needs at least one record. Without
    // a usable heading no cell can be matched to its column, so this ends the whole run and not
    // just a row.
    if (table.records.empty() || !table.records.front().problem.isEmpty()) {
        say(csvPath + QStringLiteral(": 1行目に列の名前（name,address,tel,logo,file）を書いてください"));
        return ExitFailure;
    }
    std::map<QString, int> column;
    const QStringList header = table.records.front().fields;
    // Headings are matched without regard to case or surrounding spaces, so " Name " finds name,
    // and the columns may stand in any order. When two headings are the same, the later column
    // counts.
    for (int i = 0; i < header.size(); ++i)
        column[header[i].trimmed().toLower()] = i;
    if (!column.count(QStringLiteral("file")) || !column.count(QStringLiteral("name"))) {
        say(csvPath
            + QStringLiteral(": 見出しの行に name と file の列が要ります（ほかに address、tel、logo）"));
        return ExitFailure;
    }
    // An unknown column, such as fax, brings a notice and nothing else: the rows are still made
    // from the columns that are known.
    for (const QString &h : header) {
        const QString c = h.trimmed().toLower();
        if (c != QLatin1String("file") && c != QLatin1String("logo")
            && std::none_of(std::begin(kBandColumns), std::end(kBandColumns),
                [&c](const char *b) { return c == QLatin1String(b); }))
            say(QStringLiteral(
                "注意: %1: 列「%2」は使いません（名入れの列は name、address、tel、logo、file）")
                    .arg(csvPath, h));
    }
    // The folder is made only after the CSV and its headings have been accepted, so a file that
    // cannot be used leaves no new folder behind.
    if (!isFolder(folder) && !QDir().mkpath(folder)) {
        say(QStringLiteral("PDF のフォルダーを作れません: %1").arg(folder));
        return ExitFailure;
    }
    // Relative logo paths start from the folder of the CSV, not from the current one, so a list
    // can be moved together with its logos. An absolute path is taken as it is.
    const QDir csvFolder = QFileInfo(csvPath).absoluteDir();
    const QtPictureDecoder decoder;
    // Only rows whose PDF was made are entered here. A later row may therefore reuse the name of
    // one that failed, but not overwrite a PDF made earlier in this run under the same name.
    std::map<QString, int> made; // file name to its line
    QStringList failed;
    int rows = 0;
    // Record 0 is the heading, so the rows begin at 1. Messages use record.line, the line in the
    // file, rather than this index.
    for (std::size_t r = 1; r < table.records.size(); ++r) {
        const CsvRecord &record = table.records[r];
        ++rows;
        // Reports the row and notes it as failed, but cannot leave the loop itself: each call has
        // to be followed by continue.
        const auto skip = [&](const QString &why) {
            say(QStringLiteral("%1: %2行目: %3（この行は作りません）")
                    .arg(csvPath)
                    .arg(record.line)
                    .arg(why));
            failed << QStringLiteral("%1行目").arg(record.line);
        };
        if (!record.problem.isEmpty()) {
            skip(record.problem);
            continue;
        }
        // Has to come before field() is used, which indexes the row by the heading's column
        // numbers. With five headings and a row of three cells, the fourth column would lie
        // outside the row.
        if (record.fields.size() != header.size()) {
            skip(QStringLiteral("列の数が見出しと違います（%1列のはずが%2列）")
                     .arg(header.size())
                     .arg(record.fields.size()));
            continue;
        }
        // A column that the heading lacks reads as an empty cell, so address, tel and logo need no
        // check of their own.
        const auto field = [&](const char *name) {
            const auto c = column.find(QLatin1String(name));
            return c == column.end() ? QString() : record.fields[c->second].trimmed();
        };
        QString problem;
        const QString name = safePdfName(field("file"), problem);
        if (name.isEmpty()) {
            skip(problem);
            continue;
        }
        if (const auto before = made.find(name); before != made.end()) {
            skip(QStringLiteral("%1 は %2行目と同じ名前です").arg(name).arg(before->second));
            continue;
        }
        // A fresh copy for each row keeps the lines and the logo of one customer out of the next
        // one's calendar.
        TwelveMonthRequest request = base;
        ImprintBand &band = request.plan.look.imprint;
        for (const char *c : kBandColumns) {
            if (!field(c).isEmpty())
                band.lines << field(c);
        }
        if (band.lines.isEmpty()) {
            skip(QStringLiteral("name の列が空です"));
            continue;
        }
        // An empty cell means a band without a logo. A logo that is named but cannot be read drops
        // the row, so no calendar goes out lacking a logo that was asked for.
        if (const QString logo = field("logo"); !logo.isEmpty()) {
            band.logo = readImprintLogo(csvFolder.absoluteFilePath(logo), &problem);
            if (band.logo.isNull()) {
                skip(problem);
                continue;
            }
        }
        const QString pdf = QDir(folder).filePath(name);
        PrintTarget target(pdf);
        // Notes name the row's line and do not stop it; only a result that is not ok does. The
        // loop then goes on, so one failed PDF does not cost the others.
        const JobResult result
            = printTwelveMonths(request, target, decoder, [&](JobNote, const QString &text) {
                  say(QStringLiteral("注意: %1行目: %2").arg(record.line).arg(text));
              });
        if (!result.ok()) {
            skip(result.problem);
            continue;
        }
        // Entered only after the print succeeded, as the summary counts these names as the PDFs
        // made. Standard results go to out one path a line, apart from the messages on err.
        made[name] = record.line;
        out << encodeFileName(pdf).toStdString() << '\n';
    }
    // A heading with no rows below it counts as a failure too. With 5 rows of which 2 were
    // skipped, the summary tells of 3 PDFs, lists the 2 lines and the status is ExitFailure.
    if (failed.isEmpty() && rows > 0)
        return ExitSuccess;
    say(rows == 0 ? QStringLiteral("%1: 名入れの行がありません").arg(csvPath)
                  : QStringLiteral("名入れ: %1行のうち %2 件の PDF を作りました。作れなかった行: %3")
                        .arg(rows)
                        .arg(made.size())
                        .arg(failed.join(QStringLiteral("、"))));
    return ExitFailure;
}

} // namespace

bool asksForTwelveMonths(const CommandWords &words)
{
    // --calendar is enough by itself, without --layout, because such a document is printed by this
    // same path.
    const std::string *layout = words.value("--layout");
    return (layout && (*layout == "twelve" || *layout == "desk")) || words.has("--calendar");
}

int runTwelveMonthPrint(const CommandWords &words, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status = ExitFailure) {
        err << "solnea: " << message << '\n';
        return status;
    };
    // The words are checked before the Qt application is made, so a usage error returns without
    // starting one.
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
        // The document's plan replaces the one from the words whole, and only the print shop's
        // choices and the band are put back. They come from the words even when the words name
        // none, so the document's own marks and band do not count here.
        request.plan = doc->plan;
        request.plan.printShop = asked.printShop;
        request.plan.marks = asked.marks;
        request.plan.look.imprint = asked.look.imprint;
        // parse() could test only the words' look. The style is known for certain once the
        // document is read, so the rules for the band are tested again on the look that will be
        // printed.
        if (const std::string refused
            = wallOnlyProblem(request.plan.look, !a.imprintLogo.empty() || !a.imprintCsv.empty());
            !refused.empty())
            return refuseUsage(err, words.command, refused);
        // bleedGiven is false because --bleed cannot stand beside --calendar. A bleed in the
        // document is kept, and one of 0 becomes 3 mm for the print shop.
        if (const std::string refused = printShopProblem(request.plan, false, a.pdf); !refused.empty())
            return refuseUsage(err, words.command, refused);
        request.paperGiven = true;
        request.pictures = doc->pictures;
        request.coverPicture = doc->coverPicture;
        request.fromDocument = true;
    } else {
        if (!a.coverPicture.empty())
            request.coverPicture = decodeFileName(QByteArray::fromStdString(a.coverPicture));
        // Six pictures for six cards of two months: each card's for both its months.
        const std::size_t perPicture = 12 / a.files.size();
        for (std::size_t i = 0; i < 12; ++i)
            request.pictures[i] = decodeFileName(QByteArray::fromStdString(a.files[i / perPicture]));
    }
    std::string logoProblem;
    // Done after the plan has its final look, since taking over the document's plan would
    // otherwise replace a logo that was already loaded.
    if (!loadImprintLogo(request.plan.look, a.imprintLogo, logoProblem))
        return fail(logoProblem);
    // Branches off before a target is chosen: here a.pdf is a folder, and each row opens a target
    // of its own inside it.
    if (!a.imprintCsv.empty())
        return printForEachRow(request, a, out, err);
    // Declared before the target that is built on it, so it is destroyed after it.
    SystemPrinters printers;
    const QString pdf = decodeFileName(QByteArray::fromStdString(a.pdf));
    std::unique_ptr<PrintTarget> target
        = a.pdf.empty() ? std::make_unique<PrintTarget>(printers) : std::make_unique<PrintTarget>(pdf);
    const QtPictureDecoder decoder;
    const std::unique_ptr<FacePart> facePart = loadFacePart(err);
    const FaceFinder faces(facePart.get());
    // The request holds only a pointer, so faces and the part beneath it have to live until
    // printTwelveMonths() returns. Being locals of this function, they do.
    request.faces = &faces;
    // Notes go to err while the print goes on, and they leave the exit status alone; only the
    // result decides that.
    const JobResult result
        = printTwelveMonths(request, *target, decoder, [&err](JobNote, const QString &text) {
              err << "solnea: 注意: " << encodeFileName(text).toStdString() << '\n';
          });
    if (!result.ok())
        return fail(encodeFileName(result.problem).toStdString());
    // To a printer: where it went, how many pages and the job, as the windows say it.
    out << (target->isPdf() ? a.pdf : jobOutcomeMessage(result.outcome).toStdString()) << '\n';
    return ExitSuccess;
}

} // namespace solnea
