// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventscommand.h"

#include "events/commandanswer.h"
#include "events/eventstore.h"
#include "events/icsreader.h"
#include "events/subscriptioncommands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>

namespace solnea {

namespace {

using events::failure;
using events::kBadUsage;
using events::kFailure;
using events::kSuccess;
using events::usage;

// The whole text has to be a number: "12a", "", " 5" and "+5" give nothing, as does a value too
// large for 32 bits. "-5" passes, so callers check the range themselves.
std::optional<std::int32_t> number(std::string_view s)
{
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

bool isLeap(std::int32_t y)
{
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// m must be 1 to 12, as it indexes the table unchecked. February has 29 days in 2024 and 2000, 28
// in 1900.
std::int32_t daysIn(std::int32_t y, std::int32_t m)
{
    static const std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// YYYY-MM-DD, a real date of the years 1..9999.
std::optional<LocalDate> parseDate(std::string_view s)
{
    // The fixed length and dash positions make the substr calls below valid and refuse unpadded
    // dates such as "2026-3-14".
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    const auto y = number(s.substr(0, 4));
    const auto m = number(s.substr(5, 2));
    const auto d = number(s.substr(8, 2));
    // The order matters: the month's range is tested before daysIn uses it as an index.
    // "2026-02-29" stops at the last test, 29 being more than 28.
    if (!y || !m || !d || *y < 1 || *m < 1 || *m > 12 || *d < 1 || *d > daysIn(*y, *m))
        return std::nullopt;
    return LocalDate {*y, *m, *d};
}

std::string dateText(const LocalDate &d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

void sayWarnings(std::ostream &err, const std::string &path, const std::vector<std::string> &warnings)
{
    for (const std::string &w : warnings)
        err << "solnea: 注意: " << path << ": " << w << '\n';
}

// A change locks first: the file read is the file written back. With readable, a damaged file
// gives what can be read of it.
bool loadStore(EventStore &store, std::ostream &err, bool forChange = true, bool readable = false)
{
    std::string error;
    if (forChange && !store.lock(error)) {
        err << "solnea: " << error << '\n';
        return false;
    }
    if (readable ? store.loadReadable(error) : store.load(error)) {
        sayWarnings(err, store.path(), store.warnings());
        // A readable load can succeed and still fill error, which then says what was damaged.
        if (store.damaged())
            err << "solnea: 注意: " << error << "（読める予定だけを扱います）\n";
        return true;
    }
    err << "solnea: " << error << '\n'
        << "solnea: 予定のファイルは変更していません。直すか別の場所へ移してから、もう一度実行してください";
    // The hint to list and remove is given only when the file itself was not refused, since both
    // commands load it the readable way.
    if (!store.fileRefused())
        err << "（solnea events list で読める予定を表示し、solnea events remove で消せます）";
    err << '\n';
    return false;
}

// Callers take any non-zero result as a failure and return it as their own status, so kSuccess has
// to be 0.
int save(EventStore &store, std::ostream &err)
{
    std::string error;
    if (!store.save(error))
        return failure(err, error + "（予定のファイルは元のままです）");
    if (!store.backupPath().empty())
        err << "solnea: 読めなかった部分を含む元のファイルを " << store.backupPath() << " に残しました\n";
    return kSuccess;
}

int importCommand(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, EventStore &store)
{
    if (args.size() != 1)
        return usage(err, args.empty() ? "取り込む .ics ファイルを指定してください" : "引数が多すぎます");
    std::string text, error;
    // The import is read and parsed before the store is locked, so a bad file ends the command
    // without touching the user's events.
    if (!readTextFile(args[0], text, error))
        return failure(err, error);
    IcsReadResult r = readIcs(text);
    if (!r.error.empty())
        return failure(err, args[0] + ": " + r.error + "（何も取り込んでいません）");
    sayWarnings(err, args[0], r.warnings);
    if (!loadStore(store, err))
        return kFailure;
    const MergeCounts counts = store.calendar().merge(EventCalendar(std::move(r.calendar)));
    // When each event was already there unchanged, nothing is written.
    if (counts.added + counts.updated > 0) {
        if (const int status = save(store, err))
            return status;
    }
    out << "予定を取り込みました: 新しい予定 " << counts.added << "件、更新 " << counts.updated
        << "件、変更なし " << counts.unchanged << "件\n";
    return kSuccess;
}

int addCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, EventStore &store)
{
    EventDraft draft;
    std::vector<std::string> positional;
    std::optional<LocalDate> end;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const Repeat repeat = a == "--yearly" ? Repeat::Yearly
            : a == "--monthly"                ? Repeat::Monthly
            : a == "--weekly"                 ? Repeat::Weekly
                                              : Repeat::None;
        if (repeat != Repeat::None) {
            // Any earlier repeat option counts, so the same one given twice is refused too.
            if (draft.repeat != Repeat::None)
                return usage(err, "繰り返しは --yearly、--monthly、--weekly のどれか1つです");
            draft.repeat = repeat;
        } else if (a == "--birthday") {
            draft.birthday = true;
        } else if (a == "--end" || a.rfind("--end=", 0) == 0) {
            // "--end=" is six characters, hence substr(6). The separate form consumes the next
            // argument whatever it looks like; with none left the value is empty and parseDate
            // refuses it.
            const std::string value = a == "--end" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(6);
            end = parseDate(value);
            if (!end)
                return usage(err, "--end の後に最後の日を YYYY-MM-DD で指定してください: " + value);
        } else if (a == "--") {
            // The rest are the date and the name, a name that starts with a dash too.
            positional.insert(positional.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is one character long and so passes as a positional argument, usable as a
            // name.
            return usage(err, "不明なオプションです: " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
        return usage(err,
            positional.size() < 2 ? "日付と名前を指定してください"
                                  : "引数が多すぎます（名前に空白があれば引用符で囲みます）");
    const auto start = parseDate(positional[0]);
    if (!start)
        return usage(err, "日付は YYYY-MM-DD で、ありうる日を指定してください: " + positional[0]);
    if (positional[1].empty())
        return usage(err, "名前が空です");
    draft.start = *start;
    draft.end = end.value_or(*start);
    // Dates compare by year, then month, then day, the order of LocalDate's fields.
    if (draft.end < draft.start)
        return usage(err, "--end の日が始まりの日より前です: " + dateText(draft.end));
    draft.summary = positional[1];
    // A birthday comes every year, and its age counts from the date given.
    if (draft.birthday && draft.repeat != Repeat::None && draft.repeat != Repeat::Yearly)
        return usage(err, "--birthday は毎年くり返す予定です（--monthly、--weekly とは一緒に使えません）");
    // Set only after the check above, which runs when all options are read, so --birthday and
    // --yearly may come in either order.
    if (draft.birthday)
        draft.repeat = Repeat::Yearly;
    // Every argument has been checked by now, so a usage error never takes the lock or reads the
    // file.
    if (!loadStore(store, err))
        return kFailure;
    const std::string uid = store.calendar().add(draft);
    if (const int status = save(store, err))
        return status;
    // Printed only once the save has succeeded: a script that gets a UID can rely on the event
    // being written.
    out << uid << '\n';
    return kSuccess;
}

int listCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, EventStore &store)
{
    if (args.size() > 2)
        return usage(err, "引数が多すぎます");
    std::optional<std::int32_t> year, month;
    if (!args.empty()) {
        year = number(args[0]);
        if (!year || *year < 1 || *year > 9999)
            return usage(err, "年は1から9999の整数で指定してください: " + args[0]);
    }
    if (args.size() == 2) {
        month = number(args[1]);
        if (!month || *month < 1 || *month > 12)
            return usage(err, "月は1から12で指定してください: " + args[1]);
    }
    // Listing changes nothing, so it takes no lock, and it shows what can be read of a damaged
    // file.
    if (!loadStore(store, err, false, true))
        return kFailure;
    std::ostringstream text;
    if (!year) {
        for (const EventInfo &e : store.calendar().events()) {
            text << e.startText;
            if (e.allDay && e.end != e.start)
                text << "〜" << dateText(e.end);
            text << '\t' << e.ruleText << '\t' << oneLine(e.summary) << '\t' << e.uid << '\n';
        }
    } else {
        // Holds its own strings, because EventDay carries only views. order is the position in
        // which the day was visited.
        struct Line {
            LocalDate date;
            std::size_t order;
            std::string summary, uid;
        };
        std::vector<Line> lines;
        std::vector<std::string> cut;
        // Without a month the span is the whole year, 2026-01-01 to 2026-12-31; with month 2 it
        // ends on 2026-02-28.
        store.calendar().forEachDay(
            {*year, month.value_or(1), 1}, {*year, month.value_or(12), daysIn(*year, month.value_or(12))},
            [&](const EventDay &d) {
                lines.push_back({d.date, lines.size(), withYears(d.summary, d.occasion, d.date.year),
                    std::string(d.uid)});
            },
            &cut);
        sayWarnings(err, store.path(), cut);
        // forEachDay promises no order and std::sort may swap equals, so order decides within a
        // day and keeps the listing the same from run to run.
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            return a.date != b.date ? a.date < b.date : a.order < b.order;
        });
        for (const Line &l : lines)
            text << dateText(l.date) << '\t' << oneLine(l.summary) << '\t' << l.uid << '\n';
    }
    out << text.str();
    return kSuccess;
}

int removeCommand(const std::vector<std::string> &args, std::ostream &err, EventStore &store)
{
    if (args.size() != 1)
        return usage(err,
            args.empty() ? "消す予定の UID を指定してください。UID は solnea events list で表示します"
                         : "引数が多すぎます");
    // Locks for the change but accepts a damaged file, so that an event can be removed from one
    // that a strict load turns down.
    if (!loadStore(store, err, true, true))
        return kFailure;
    // An unknown UID returns before save, leaving the file as it was.
    if (!store.calendar().remove(args[0]))
        return failure(err, "その UID の予定はありません: " + args[0]);
    return save(store, err);
}

} // namespace

int runEventsCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const std::string &path, const HttpClientMaker &http, const CalDavServices &caldav)
{
    if (args.empty())
        return usage(err,
            "import、add、list、remove、subscribe、subscriptions、subscription、unsubscribe、refresh "
            "のどれかを指定してください");
    const std::string &sub = args.front();
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Dispatched before "--" is taken out and before an EventStore is made: subscription commands
    // get their arguments as typed.
    if (isSubscriptionCommand(sub))
        return runSubscriptionCommand(sub, rest, out, err, path, http, caldav);
    // -- ends the options: add reads it itself, the others take words only.
    if (const auto end = std::find(rest.begin(), rest.end(), "--"); sub != "add" && end != rest.end())
        rest.erase(end);
    EventStore store(path);
    if (sub == "import")
        return importCommand(rest, out, err, store);
    if (sub == "add")
        return addCommand(rest, out, err, store);
    if (sub == "list")
        return listCommand(rest, out, err, store);
    if (sub == "remove")
        return removeCommand(rest, err, store);
    return usage(err, "不明な events のコマンドです: " + sub);
}

} // namespace solnea
