// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/layoutarguments.h"

#include "app/arguments.h"
#include "app/commandwords.h"
#include "app/privateruntimefolder.h"
#include "platform/filename.h"
#include "print/imprintlogo.h"

#include <QApplication>
#include <QThreadPool>

#include <algorithm>
#include <charconv>
#include <memory>

namespace solnea {

namespace {

// Splits at the first x: "1024x768" gives 1024 and 768. A missing number on either side or a size
// outside the limits gives nullopt, and the caller words the error.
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

// "X,Y", each a fraction of the photo from 0 to 1, as the help says; nothing else.
std::optional<QPointF> parseFocus(const std::string &text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto number = [](std::string_view s) -> std::optional<double> {
        double v = 0;
        // from_chars ignores the locale, so the decimal sign is a point everywhere. It stops at
        // the first character it cannot use, which is why end is compared below: "0.5a" stops at
        // the a and is refused.
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The range is written as a negation so that NaN, which from_chars can read and which
        // fails both comparisons, is refused too.
        if (s.empty() || error != std::errc() || end != s.data() + s.size() || !(v >= 0 && v <= 1))
            return std::nullopt;
        return v;
    };
    const auto x = number(std::string_view(text).substr(0, comma));
    const auto y = number(std::string_view(text).substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

} // namespace

// Takes the options in the order given and stops at the first error. A repeated option replaces
// its earlier value, except --imprint, which adds lines. On an error the result still holds what
// was read before it, so callers test error first.
DrawingWords readDrawingWords(const CommandWords &words,
    const std::function<std::optional<std::string>(const std::string &name, const std::string &value)>
        &readExtra,
    std::string_view usedBy)
{
    DrawingWords w;
    const auto failWith = [&w](const std::string &message) {
        w.error = message;
        return w;
    };
    w.files = words.operands;
    for (const auto &[name, value] : words.options) {
        if (const std::optional<std::string> error = readExtra(name, value)) {
            // A non-empty string is an error. An empty one means readExtra has dealt with the
            // option, so the chain below must not see it, or it would end in the last branch as an
            // unusable option.
            if (!error->empty())
                return failWith(*error);
            continue;
        }
        if (name == "--imprint") {
            // One line per --imprint, or several in one with \n between them.
            for (const QString &line : QString::fromStdString(value)
                                           .replace(QLatin1String("\\n"), QStringLiteral("\n"))
                                           .split(QLatin1Char('\n'))) {
                // Blank lines are dropped, so A\n\nB gives the two lines A and B.
                if (!line.trimmed().isEmpty())
                    w.look.imprint.lines << line.trimmed();
            }
        } else if (name == "--imprint-logo") {
            if (value.empty())
                return failWith("--imprint-logo の後にロゴの画像（SVG か PNG）を指定してください");
            w.imprintLogo = value;
        } else if (name == "--no-koyomi-holidays") {
            w.look.abroad = true;
        } else if (name == "--era" || name == "--koyomi") {
            (name == "--era" ? w.look.era : w.look.koyomi) = true;
        } else if (name == "--year") {
            // Stays an optional in the result, so that a year of 0 differs from no --year at all.
            w.year = parseInt32(value);
            if (!w.year)
                return failWith("年は32ビットの整数で指定してください: " + value);
        } else if (name == "--notes") {
            const auto groups = parseNoteGroups(value);
            if (!groups)
                return failWith(
                    "--notes に使えるのは zassetsu、gyoji、events、kichijitsu（コンマ区切り）か none です: "
                    + value);
            w.look.notes = *groups;
        } else if (name == "--today") {
            if (value == "none") {
                w.look.today.reset();
                continue;
            }
            const QDate date = QDate::fromString(QString::fromStdString(value), Qt::ISODate);
            // The length test holds the value to the ten bytes of YYYY-MM-DD, so 2024-05-01 passes
            // while a date followed by a time does not.
            if (!date.isValid() || value.size() != 10)
                return failWith("--today は YYYY-MM-DD か none です: " + value);
            w.look.today = date;
        } else if (name == "--focus") {
            w.look.focus = parseFocus(value);
            if (!w.look.focus)
                return failWith("--focus は写真の中の点を 0 から 1 の割合で X,Y と指定してください"
                                "（左上が 0,0、右下が 1,1）: "
                    + value);
        } else if (name == "--position") {
            // An unknown name is no error here; it falls back to Auto, as an unknown --style below
            // falls back to Classic.
            w.look.position = panelPositionFromName(value).value_or(PanelPosition::Auto);
        } else if (name == "--style") {
            w.look.style = calendarStyleFromName(value).value_or(CalendarStyle::Classic);
        } else if (name == "--pdf") {
            // An empty name would mean the default printer: a PDF was asked for, so it is an error.
            if (value.empty())
                return failWith("--pdf の後に PDF ファイルの名前を指定してください");
            w.pdf = value;
        } else {
            return failWith(name + " は " + std::string(usedBy) + " でだけ使えます");
        }
    }
    return w;
}

// Checks combinations, so it can run only after all the words are read. The logo comes as a flag
// because at that point only its file name is known, not its image.
std::string wallOnlyProblem(const CalendarLook &look, bool logo)
{
    if (look.style != CalendarStyle::Wall) {
        if (!look.imprint.lines.isEmpty() || logo)
            return "--imprint と --imprint-logo は wall の見た目（--style wall）でだけ使えます";
        if (look.abroad)
            return "--no-koyomi-holidays は wall の見た目（--style wall）でだけ使えます";
    }
    // Another look with abroad set has already returned above, so from here on abroad implies the
    // wall look.
    if (look.abroad && look.koyomi)
        return "--no-koyomi-holidays と --koyomi は一緒に使えません（海外向けには六曜や節気を載せません）";
    if (look.abroad && (look.notes.zassetsu || look.notes.kichijitsu))
        return "--no-koyomi-holidays と --notes の zassetsu・kichijitsu は一緒に使えません"
               "（海外向けには雑節や吉日を載せません）";
    return {};
}

bool loadImprintLogo(CalendarLook &look, const std::string &logo, std::string &problem)
{
    // No logo asked for counts as success, and look and problem stay as they were.
    if (logo.empty())
        return true;
    QString why;
    look.imprint.logo = readImprintLogo(decodeFileName(QByteArray::fromStdString(logo)), &why);
    problem = encodeFileName(why).toStdString();
    // Success is judged by the image, not by the text: problem is overwritten on both outcomes.
    return !look.imprint.logo.isNull();
}

// Reads every word through readDrawingWords first, then checks them against each other. Only the
// first problem is reported, so the order of the checks decides which message the user sees.
LayoutArguments parseLayoutArguments(const CommandWords &words, std::size_t files, bool lastOptional,
    const std::vector<std::string_view> &readElsewhere)
{
    LayoutArguments a;
    // kind and month have usable defaults (Year and 1), so their values cannot show whether the
    // option was given; these flags can.
    bool kindGiven = false;
    bool monthGiven = false;
    const auto failWith = [&a](const std::string &message) {
        a.error = message;
        return a;
    };
    // The callback writes straight into a, and an error it returns comes back as w.error. It
    // captures by reference, which is enough because it is called only during this call.
    const DrawingWords w = readDrawingWords(
        words,
        [&](const std::string &name, const std::string &value) -> std::optional<std::string> {
            if (name == "--layout") {
                // Any value but month selects the year layout.
                a.kind = value == "month" ? CalendarKind::Month : CalendarKind::Year;
                kindGiven = true;
            } else if (name == "--month") {
                const auto month = parseInt32(value);
                if (!month || *month < 1 || *month > 12)
                    return "月は1から12で指定してください: " + value;
                a.month = *month;
                monthGiven = true;
            } else if (name == "--screen") {
                const auto size = parseScreen(value);
                if (!size)
                    return "--screen は 幅x高さ（例 1024x768、100x200 から 20000x20000）です: " + value;
                // An option listed in readElsewhere is accepted without being stored: it skips
                // this branch and reaches the empty string below. Any other name goes back to the
                // common reading.
                a.screen = *size;
            } else if (std::find(readElsewhere.begin(), readElsewhere.end(), name) == readElsewhere.end()) {
                return std::nullopt;
            }
            return std::string();
        },
        "--layout twelve");
    if (!w.error.empty())
        return failWith(w.error);
    a.look = w.look;
    a.imprintLogo = w.imprintLogo;
    a.pdf = w.pdf;
    a.files = w.files;
    // The 0 for a missing year does not get far: the test of w.year below refuses it before
    // calendarFits sees it.
    a.year = w.year.value_or(0);
    if (const std::string problem = wallOnlyProblem(a.look, !a.imprintLogo.empty()); !problem.empty())
        return failWith(problem);
    if (!kindGiven || !w.year)
        return failWith("--layout と --year を指定してください");
    if (a.kind == CalendarKind::Month && !monthGiven)
        return failWith("--layout month には --month を指定してください");
    // Tested before the exact count, so that the message can name the first surplus word;
    // a.files[files] exists because the size is greater than files.
    if (a.files.size() > files)
        return failWith("引数が多すぎます: " + a.files[files]);
    // With files 2 and lastOptional, one or two names pass; without lastOptional only two do.
    if (a.files.size() != files && !(lastOptional && a.files.size() + 1 == files))
        return failWith(files == 1 ? "画像ファイルを1つ指定してください"
                                   : "画像ファイルと書き出す PNG ファイルを指定してください");
    // Comes last because it needs a kind, year and month already checked. For a year layout
    // without --month, month is still its default of 1.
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
    // An application made elsewhere is used as it is. Both pointers then stay null, and the
    // destructor leaves that application alone.
    if (QCoreApplication::instance())
        return;
    // Qt reads this variable while QApplication is constructed, so it must be set before that. It
    // stays set for the rest of the process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    d->runtimeFolder = std::make_unique<PrivateRuntimeFolder>();
    // QApplication keeps references to argc and argv, which must live as long as it does; hence
    // static storage rather than locals of this constructor.
    static int argc = 1;
    static char name[] = "solnea";
    static char *argv[] = {name, nullptr};
    d->app = std::make_unique<QApplication>(argc, argv);
}

OffscreenApplication::~OffscreenApplication()
{
    // Qt scales and converts large images on pool threads: let them end before the application.
    QThreadPool::globalInstance()->waitForDone();
    // Explicit because of the member order: delete d alone would destroy runtimeFolder, declared
    // last, before the application that was created after it.
    d->app.reset();
    delete d;
}

} // namespace solnea
