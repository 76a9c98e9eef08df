// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own dates: an exported calendar imported and shown by days and cal, the events
// commands, broken iCalendar refused cleanly, and the events file never half-written.
#include "app/textcommands.h"
#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "events/eventsource.h"
#include "events/eventstore.h"
#include "events/icsreader.h"
#include "events/libicaleventspart.h"
#include "events/subscriptionlist.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace solnea;

namespace {

// Returns the file's exact bytes, so CRLF line ends and damaged text compare as they stand on
// disk. A file that cannot be opened gives an empty string and no error, which is why the tests
// check that the command succeeded before they trust a before-and-after comparison.
std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file in place. The stream is a temporary, so it is flushed and closed at the
// end of the statement and a following stat, utimensat or command sees the full text. The parent
// folder must exist already: a failed open goes unreported here.
void writeAll(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A home of its own: XDG_DATA_HOME and HOME in a fresh folder, the zone fixed to Tokyo.
class EventsHome : public ::testing::Test
{
protected:
    // gtest calls this before each test body, so no test sees the events file of another. The
    // folder for the events file is not made here; tests that write that file by hand make it
    // first, and the others leave it to the command.
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/solnea-events-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        ::setenv("HOME", m_folder.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
        ::setenv("TZ", "Asia/Tokyo", 1);
        ::tzset();
        // Made after HOME, XDG_DATA_HOME and TZ are set and tzset has run, so whatever it reads
        // from the environment is this test's. It lives until the fixture goes, and every run() of
        // a test shares it, like several commands of one process.
        m_part = std::make_unique<LibicalEventsPart>(eventsPath());
    }
    void TearDown() override
    {
        // The quotes keep the shell from splitting the path. The folder holds everything a test
        // writes, so removing it is the whole clean-up.
        const std::string command = "rm -rf '" + m_folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Lies under the XDG_DATA_HOME set in SetUp. run() hands the same path to the command that the
    // part was made with, so both speak of one file.
    std::string eventsPath() const { return m_folder + "/data/solnea/events.ics"; }
    std::string folder() const { return m_folder; }

    struct Run {
        // An optional without a value equals no int, so a command line that runTextCommand does
        // not take as its own fails the comparisons with 0, 1 and 2 alike.
        std::optional<int> code;
        std::string out, err;
    };
    // Runs one command line in this process, with today fixed to 10 March 2026 so that no
    // expectation depends on the real date. Output and errors are caught apart, since many tests
    // demand that one is empty while the other speaks.
    Run run(const std::vector<std::string> &args)
    {
        TextEnvironment env;
        env.todayYear = 2026;
        env.todayMonth = 3;
        env.todayDay = 10;
        env.eventsPath = eventsPath();
        // Hands out a plain pointer; the fixture keeps the ownership. That holds because env dies
        // at the end of this call while m_part lasts for the whole test.
        env.events = [this](std::ostream &) { return m_part.get(); };
        std::ostringstream out, err;
        Run r;
        r.code = runTextCommand(args, out, err, env);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // date -> the events column of days
    std::map<std::string, std::string> eventsColumn(const std::string &year)
    {
        // Builds the map from the text that `days <year>` prints, so the tests below check the
        // table a user sees and not an inner structure.
        const Run r = run({"days", year});
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function that
        // returns a map cannot do. The error text goes into the failure message.
        EXPECT_EQ(r.code, 0) << r.err;
        std::map<std::string, std::string> column;
        std::istringstream lines(r.out);
        std::string line;
        // Takes the heading off first, so the loop sees only days. Comparing it in full also pins
        // events as the last of the columns, which the cut at the last tab below relies on.
        std::getline(lines, line);
        EXPECT_EQ(
            line, "date\tweekday\tkind\tholiday\tera\tlunar\trokuyo\tterm\tmoon\tzassetsu\tgyoji\tevents");
        while (std::getline(lines, line)) {
            // The text behind the last tab is the events column. On a line without any tab, rfind
            // gives npos, and npos + 1 wraps to 0, so the whole line would be taken and show up in
            // the comparison.
            const std::string last = line.substr(line.rfind('\t') + 1);
            // Days without events stay out of the map. Comparing the whole map therefore proves
            // two things at once: the events are on their days, and no other day of the year has
            // one.
            if (!last.empty())
                column[line.substr(0, 10)] = last;
        }
        return column;
    }

private:
    std::string m_folder;
    std::unique_ptr<LibicalEventsPart> m_part;
};

// The macro must expand to a string literal, because the file name is joined to it by the compiler
// and not by an operator.
const std::string kFixture = SOLNEA_EVENTS_FIXTURES "/family.ics";

TEST_F(EventsHome, ExportedCalendarFallsOnTheRightDays)
{
    // The seven new events are the two birthdays, the Kyoto trip, the New York and London
    // appointments, the piano series and the New Year's meeting. A series counts as one event,
    // however many days it falls on.
    const Run imported = run({"events", "import", kFixture});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "予定を取り込みました: 新しい予定 7件、更新 0件、変更なし 0件\n");

    // The New York meeting ends at 0:00 in Tokyo and must not spill onto 11 March, which carries
    // only the piano lesson. 23:00 BST is 22:00 UTC, thus 07:00 of the next day in Tokyo.
    const auto days = eventsColumn("2026");
    const std::map<std::string, std::string> expected = {{"2026-03-14", "母の誕生日"}, // yearly since 1980
        {"2026-11-02", "健太の誕生日"},
        // three days, DTEND exclusive
        {"2026-05-02", "京都旅行"}, {"2026-05-03", "京都旅行"}, {"2026-05-04", "京都旅行"},
        // 10:30-11:00 EDT (summer time from 8 March) is 23:30-0:00 in Tokyo
        {"2026-03-10", "ニューヨーク会議"},
        // 23:00 BST, from libical's own zones (the file has no VTIMEZONE for London)
        {"2026-07-05", "ロンドンの友人と通話"},
        // weekly until March, without 21 January
        {"2026-01-07", "ピアノ教室"}, {"2026-01-14", "ピアノ教室"}, {"2026-01-28", "ピアノ教室"},
        {"2026-02-04", "ピアノ教室"}, {"2026-02-11", "ピアノ教室"}, {"2026-02-18", "ピアノ教室"},
        {"2026-02-25", "ピアノ教室"}, {"2026-03-04", "ピアノ教室"}, {"2026-03-11", "ピアノ教室"},
        {"2026-03-18", "ピアノ教室"}, {"2026-03-25", "ピアノ教室"}};
    // Equality of the whole map, so a lesson on the excepted 21 January, a fourth day of the trip
    // or the New Year's meeting in the wrong year would all fail here.
    EXPECT_EQ(days, expected);
    // 15:00 UTC on New Year's Eve is midnight in Tokyo: the next year.
    EXPECT_EQ(eventsColumn("2027").at("2027-01-01"), "初詣の待ち合わせ");
    // The yearly birthday goes on into the next year, so the match in 2026 was not a single date.
    EXPECT_EQ(eventsColumn("2027").count("2027-03-14"), 1u);
}

TEST_F(EventsHome, ImportingAgainChangesNothing)
{
    ASSERT_EQ(run({"events", "import", kFixture}).code, 0);
    // Taken as bytes after the first import. The second import must leave exactly these, so a
    // stamp or an order that changed with each write would fail.
    const std::string first = readAll(eventsPath());
    const Run again = run({"events", "import", kFixture});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "予定を取り込みました: 新しい予定 0件、更新 0件、変更なし 7件\n");
    EXPECT_EQ(readAll(eventsPath()), first);
    // Another program can read what was written: the file reads back the same.
    IcsReadResult back = readIcs(first);
    ASSERT_TRUE(back.error.empty()) << back.error;
    // The calendar pointer is moved into EventCalendar, which takes it over; back.calendar is not
    // used after this. Seven again, so nothing was lost between reading the export and writing the
    // file.
    EXPECT_EQ(EventCalendar(std::move(back.calendar)).events().size(), 7u);
}

TEST_F(EventsHome, CalMarksTheDaysAndListsTheEvents)
{
    ASSERT_EQ(run({"events", "import", kFixture}).code, 0);
    const Run r = run({"cal", "2026", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The star takes the place of the space between two days, so the columns keep their width:
    // \"10*11*12\". It marks events only: 20 March is a holiday and has no star. Holidays are
    // listed first, then the events by day, each named on its own line even when the series
    // repeats.
    EXPECT_EQ(r.out,
        "     2026年3月\n"
        "日 月 火 水 木 金 土\n"
        " 1  2  3  4* 5  6  7\n"
        " 8  9 10*11*12 13 14*\n"
        "15 16 17 18*19 20 21\n"
        "22 23 24 25*26 27 28\n"
        "29 30 31\n"
        "3月20日 春分の日\n"
        "3月4日 ピアノ教室\n"
        "3月10日 ニューヨーク会議\n"
        "3月11日 ピアノ教室\n"
        "3月14日 母の誕生日\n"
        "3月18日 ピアノ教室\n"
        "3月25日 ピアノ教室\n");
}

TEST_F(EventsHome, CalWithoutYearIsThisMonthWithTodayHighlighted)
{
    // Built by hand and not through run(): colour is needed, and the events path and part are left
    // unset, so cal has to work without events as well.
    TextEnvironment env;
    env.colour = true;
    env.todayYear = 2026;
    env.todayMonth = 3;
    env.todayDay = 10;
    std::ostringstream out, err;
    ASSERT_EQ(runTextCommand({"cal"}, out, err, env), 0) << err.str();
    EXPECT_NE(out.str().find("2026年3月"), std::string::npos);
    // The escape sequence turns reverse video on before the day and resets it after. Only the two
    // digits stand between them, so the spacing of the grid is not inverted.
    EXPECT_NE(out.str().find("\x1b[7m10\x1b[0m"), std::string::npos) << out.str();
    std::ostringstream plain, err2;
    // The same environment with colour off must give no escape character at all, as for output
    // that goes to a file or a pipe.
    env.colour = false;
    ASSERT_EQ(runTextCommand({"cal"}, plain, err2, env), 0);
    EXPECT_EQ(plain.str().find("\x1b"), std::string::npos);
}

TEST_F(EventsHome, AddListRemove)
{
    const Run added = run({"events", "add", "2027-03-14", "母の誕生日", "--yearly"});
    ASSERT_EQ(added.code, 0) << added.err;
    // add prints the UID and a line break, and the last character is cut off. With empty output,
    // size() - 1 wraps to the largest value and substr gives an empty string, which the next check
    // catches.
    const std::string uid = added.out.substr(0, added.out.size() - 1);
    ASSERT_FALSE(uid.empty());
    const Run trip = run({"events", "add", "2027-08-10", "旅行", "--end", "2027-08-12"});
    ASSERT_EQ(trip.code, 0) << trip.err;

    // With a year and month, list prints instances: the day in 2030, the name and the UID of the
    // series that began in 2027. The UID is what remove takes.
    EXPECT_EQ(run({"events", "list", "2030", "3"}).out, "2030-03-14\t母の誕生日\t" + uid + "\n");
    EXPECT_EQ(run({"events", "list", "2026"}).out, ""); // the series starts in 2027
    // Without a year, list prints each event once with its first date and its repeat. The trip has
    // no repeat, so that field is empty and two tabs stand side by side. The day given with --end
    // is the last day itself, not the day after it.
    const Run all = run({"events", "list"});
    EXPECT_NE(all.out.find("2027-03-14\t毎年\t母の誕生日\t" + uid), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("2027-08-10〜2027-08-12\t\t旅行\t"), std::string::npos) << all.out;

    // Removing by UID takes the whole series, so the instance in 2030 goes too. A second removal
    // finds nothing and ends with 1, the code for a request that failed, where a wrongly written
    // command ends with 2.
    ASSERT_EQ(run({"events", "remove", uid}).code, 0);
    EXPECT_EQ(run({"events", "list", "2030", "3"}).out, "");
    const Run missing = run({"events", "remove", uid});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("その UID の予定はありません"), std::string::npos);
}

// One wrong command line and a part of the message that must answer it. The message is matched as
// a substring, so the text around it may change.
struct UsageCase {
    std::vector<std::string> words;
    std::string message;
};

// gtest finds this by the argument's namespace and prints the command line in a failure instead of
// the bytes of the struct.
void PrintTo(const UsageCase &c, std::ostream *os)
{
    for (std::size_t i = 0; i < c.words.size(); ++i)
        *os << (i ? " " : "") << c.words[i];
}

// WithParamInterface and not TestWithParam, because EventsHome already derives from
// ::testing::Test and a second copy of that base would make the class ambiguous.
class EventsUsage : public EventsHome, public ::testing::WithParamInterface<UsageCase>
{
};

TEST_P(EventsUsage, IsRefusedWithoutTouchingTheFile)
{
    // Exit code 2 stands for wrong usage. Each case has a home of its own, so a file at
    // eventsPath() can only come from the refused command itself.
    const Run r = run(GetParam().words);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    struct stat info {
    };
    // A result other than 0 means that the events file does not exist: the words were refused
    // before anything was written.
    EXPECT_NE(::stat(eventsPath().c_str(), &info), 0);
}

// 2027-02-30 has the right form but is no day, while 2027-3-14 has the wrong form, and each gets
// its own message. The end one day before the start is the closest refused value. No name function
// is given, so gtest numbers the cases, and one put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Words, EventsUsage,
    ::testing::Values(UsageCase {{"events"}, "import、add、list、remove"},
        UsageCase {{"events", "add", "2027-02-30", "x"}, "ありうる日"},
        UsageCase {{"events", "add", "2027-3-14", "x"}, "YYYY-MM-DD"},
        UsageCase {{"events", "add", "2027-03-14"}, "日付と名前"},
        UsageCase {{"events", "add", "2027-03-14", "x", "--yearly", "--weekly"}, "どれか1つ"},
        UsageCase {{"events", "add", "2027-03-14", "x", "--end", "2027-03-13"}, "前です"},
        UsageCase {{"events", "add", "2027-03-14", "x", "--daily"}, "不明なオプション"},
        UsageCase {{"events", "list", "2027", "13"}, "1から12"},
        UsageCase {{"events", "frobnicate"}, "不明な events"},
        UsageCase {{"days", "--notes", "holidays", "2026"}, "--notes"},
        UsageCase {{"days", "--notes", "kichijitsu", "2026"}, "days では使えません"}));

// --- broken iCalendar -------------------------------------------------------------------------

struct BrokenCase {
    // Becomes the test's name through the function at the end of the case list, so two names must
    // still differ once every other character has turned into an underscore.
    std::string name;
    std::string text; // lines joined with \n
    std::string message; // a part of the message, the line number first where there is one
};

void PrintTo(const BrokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrokenIcs : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenIcs, IsRefusedNamingTheLine)
{
    // A refusal gives both halves: no calendar that could be used by mistake, and an error text.
    // The substring starts with the line number where the case has one, so a message that names
    // the wrong line fails.
    const IcsReadResult r = readIcs(GetParam().text);
    EXPECT_FALSE(r.calendar);
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

const std::string kHead = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\n"; // lines 1-3
const std::string kTail = "END:VCALENDAR\n";
std::string event(const std::string &lines)
{
    return kHead + "BEGIN:VEVENT\nUID:x\n" + lines + "END:VEVENT\n" + kTail; // the lines start on line 6
}

INSTANTIATE_TEST_SUITE_P(Inputs, BrokenIcs,
    ::testing::Values(BrokenCase {"empty", "", "予定表"}, BrokenCase {"blank lines", "\n\n\r\n", "予定表"},
        BrokenCase {"not iCalendar", "hello\nworld\n", "1行目: iCalendar の始まり"},
        BrokenCase {"vCard", "BEGIN:VCARD\nFN:x\nEND:VCARD\n", "1行目"},
        BrokenCase {"cut short", kHead + "BEGIN:VEVENT\nUID:x\nDTSTART:20260101T100000Z\n",
            "途中で終わっています（4行目の BEGIN:VEVENT"},
        BrokenCase {"crossed ends",
            kHead + "BEGIN:VEVENT\nUID:x\nDTSTART:20260101T100000Z\nEND:VTODO\n" + kTail,
            "7行目: END:VTODO は 4行目の BEGIN:VEVENT"},
        BrokenCase {
            "bad date", event("DTSTART;VALUE=DATE:2026013\n"), "6行目: DTSTART の値を読めません（2026013）"},
        BrokenCase {"no start", event("SUMMARY:誕生日\n"),
            "4行目: この行から始まる予定（誕生日）: 予定に開始（DTSTART）"},
        BrokenCase {"month 13", event("DTSTART;VALUE=DATE:20261301\n"),
            "4行目: この行から始まる予定: DTSTART の日付か時刻がありえません"},
        BrokenCase {"30 February", event("DTSTART;VALUE=DATE:20260230\n"), "ありえません"},
        BrokenCase {"Shift_JIS", event("DTSTART;VALUE=DATE:20260101\nSUMMARY:\x92\x61\x90\xb6\x93\xfa\n"),
            "7行目: 文字が UTF-8"},
        BrokenCase {"NUL byte", event(std::string("DTSTART;VALUE=DATE:20260101\nSUMMARY:a\0b\n", 40)),
            "7行目: 文字が UTF-8"},
        BrokenCase {"continuation first", " folded\n" + kHead + kTail, "1行目: 続きの行"},
        BrokenCase {"no event usable",
            kHead
                + "BEGIN:VEVENT\nUID:a\nSUMMARY:a\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20261301\nEND:VEVENT\n"
                + kTail,
            "4行目: この行から始まる予定（a）: "
            "予定に開始（DTSTART）がありません（ほかに使える予定はありません）"}),
    [](const ::testing::TestParamInfo<BrokenCase> &info) {
        // gtest takes only letters, digits and underscores in a test name, so \"blank lines\"
        // becomes blank_lines. The cast matters because isalnum is undefined for the negative
        // values a plain char can have.
        std::string n;
        for (char c : info.param.name)
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// --- read leniently: what cannot be used is left out and said, the rest kept --------------

struct LenientCase {
    // Also the test's name once cleaned of other characters, so it has to stay unique among these
    // cases.
    std::string name;
    std::string text;
    std::string warning; // a part of one warning; empty: no warning at all
    std::vector<std::string> summaries; // of the events kept, in order
};

void PrintTo(const LenientCase &c, std::ostream *os)
{
    *os << c.name;
}

class LenientIcs : public ::testing::TestWithParam<LenientCase>
{
};

// Gives each line its own line break, the last one too. Some cases search for \"\\n11行目\": the
// break in front shows that the warning stands at the start of a line, so 111行目 could not match,
// and that another warning came before it.
std::string joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    return all;
}

// Each case goes through two rounds: read the given text and compare what is kept, then write it
// out, read that again and expect the same events. The second round shows that a repaired calendar
// can be stored and loaded without losing more.
TEST_P(LenientIcs, KeepsWhatCanBeUsed)
{
    const LenientCase &c = GetParam();
    // Not const, because the calendar is moved out of it further down. The warnings stay in r and
    // remain usable after that.
    IcsReadResult r = readIcs(c.text);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.calendar);
    // An empty expectation is a strict one: no warning at all may come. Otherwise one matching
    // part is enough, and further warnings do no harm.
    if (c.warning.empty())
        EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
    else
        EXPECT_NE(joined(r.warnings).find(c.warning), std::string::npos) << joined(r.warnings);
    const EventCalendar calendar(std::move(r.calendar));
    std::vector<std::string> summaries;
    for (const EventInfo &e : calendar.events())
        summaries.push_back(e.summary);
    // The order counts as well as the names: events left out must not shift or reorder those that
    // are kept.
    EXPECT_EQ(summaries, c.summaries);
    // Nothing with this prefix may be in the text that goes to a file.
    EXPECT_EQ(calendar.text().find("X-SOLNEA"), std::string::npos);
    // What is kept reads back the same.
    IcsReadResult back = readIcs(calendar.text());
    ASSERT_TRUE(back.error.empty()) << back.error;
    std::vector<std::string> again;
    for (const EventInfo &e : EventCalendar(std::move(back.calendar)).events())
        again.push_back(e.summary);
    EXPECT_EQ(again, summaries);
}

// Declared ahead of its definition, which stands with the zone tests further down, because the
// case list below calls it.
std::string zone(const std::string &name, const std::string &offset);

// One usable event with depth components inside one another, opened and closed in balance, so the
// depth is the only thing wrong with it. The case asks for 30000 levels: the event d must survive
// and the nesting must be mentioned.
std::string deeplyNested(int depth)
{
    std::string text = kHead + "BEGIN:VEVENT\nUID:d\nDTSTART;VALUE=DATE:20260101\nSUMMARY:d\n";
    for (int i = 0; i < depth; ++i)
        text += "BEGIN:X-N\n";
    for (int i = 0; i < depth; ++i)
        text += "END:X-N\n";
    return text + "END:VEVENT\n" + kTail;
}

INSTANTIATE_TEST_SUITE_P(Inputs, LenientIcs,
    ::testing::Values(
        // Google Calendar: empty values, a summary folded inside a character, a weekly meeting.
        LenientCase {"google export",
            "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
            "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nX-WR-CALNAME:家族\r\nX-WR-TIMEZONE:Asia/Tokyo\r\n"
            "X-WR-CALDESC:\r\nBEGIN:VEVENT\r\nDTSTART:20260105T010000Z\r\nDTEND:20260105T020000Z\r\n"
            "RRULE:FREQ=WEEKLY;COUNT=10;BYDAY=MO\r\nDTSTAMP:20260101T000000Z\r\nUID:w@google.com\r\n"
            "CREATED:20251201T000000Z\r\nDESCRIPTION:\r\nLAST-MODIFIED:20251201T000000Z\r\nLOCATION:\r\n"
            "SEQUENCE:0\r\nSTATUS:CONFIRMED\r\nSUMMARY:定例\xe4\xbc\r\n \x9a議\r\nTRANSP:OPAQUE\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n",
            "3件）は読み飛ばします", {"定例会議"}},
        LenientCase {"old libical errors kept in the file",
            event("DTSTART;VALUE=DATE:20260101\nSUMMARY:a\n"
                  "X-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-PARSE-ERROR:No value for LOCATION property\n"),
            "X-LIC-ERROR の行 1件", {"a"}},
        LenientCase {"line without a colon", event("DTSTART:20260101T100000Z\nSUMMARY:ok\nBADLINE\n"),
            "8行目: 項目名と「:」のない行です: BADLINE", {"ok"}},
        LenientCase {"folded lines counted",
            event("DTSTART;VALUE=DATE:20260101\nDESCRIPTION:a\n b\n c\nFOO:x\nFOO:y\nSUMMARY:s\n"),
            "\n11行目: 知らない項目 FOO", {"s"}},
        LenientCase {"unknown zone is floating",
            event("DTSTART;TZID=Mars/Olympus:20260101T100000\nSUMMARY:m\n"),
            "タイムゾーン Mars/Olympus が分かりません", {"m"}},
        LenientCase {"second event broken",
            kHead
                + "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\nSUMMARY:a\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:b\nSUMMARY:b\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:c\nDTSTART;VALUE=DATE:2026010\nSUMMARY:c\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:d\nDTSTART;VALUE=DATE:20260102\nSUMMARY:d\nEND:VEVENT\n"
                + kTail,
            "9行目: この行から始まる予定（b）: 予定に開始（DTSTART）がありません。この予定は読み飛ばします",
            {"a", "d"}},
        LenientCase {"bad start named by its line",
            kHead
                + "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\nSUMMARY:a\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:c\nSUMMARY:c\nDTSTART;VALUE=DATE:2026010\nEND:VEVENT\n"
                + kTail,
            "12行目: DTSTART の値を読めません（2026010）、予定（c）", {"a"}},
        LenientCase {"stamps as dates",
            event("DTSTART;VALUE=DATE:20260101\nDTSTAMP;VALUE=DATE:20260101\nCREATED;VALUE=DATE:20250101\n"
                  "SUMMARY:s\n"),
            "DTSTAMP が日付だけ", {"s"}},
        LenientCase {"parameter on BEGIN",
            "BEGIN;X-A=1:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nBEGIN:VEVENT\nUID:x\n"
            "DTSTART;VALUE=DATE:20260101\nSUMMARY:s\nEND:VEVENT\nEND:VCALENDAR\n",
            "1行目: BEGIN の後のパラメーターは無視します", {"s"}},
        LenientCase {"invitation without a start",
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nMETHOD:CANCEL\nBEGIN:VEVENT\nUID:x\n"
            "SUMMARY:none\nEND:VEVENT\nBEGIN:VEVENT\nUID:y\nDTSTART;VALUE=DATE:20260101\nSUMMARY:y\n"
            "END:VEVENT\nEND:VCALENDAR\n",
            "5行目: この行から始まる予定（none）", {"y"}},
        LenientCase {"deep nesting", deeplyNested(30000), "入れ子が深すぎる", {"d"}},
        LenientCase {"zone with an impossible start",
            kHead
                + "BEGIN:VTIMEZONE\nTZID:Bad Zone\nBEGIN:STANDARD\nDTSTART:19701341T000000\n"
                  "TZOFFSETFROM:+0900\nTZOFFSETTO:+0900\nRRULE:FREQ=YEARLY;BYMONTH=1\nEND:STANDARD\n"
                  "END:VTIMEZONE\nBEGIN:VEVENT\nUID:z\nDTSTART;TZID=Bad Zone:20260101T100000\nSUMMARY:z\n"
                  "END:VEVENT\n"
                + kTail,
            "4行目: タイムゾーン Bad Zone の定義を使えません", {"z"}},
        LenientCase {"zone changing every minute",
            kHead
                + "BEGIN:VTIMEZONE\nTZID:Busy\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                  "TZOFFSETFROM:+0900\nTZOFFSETTO:+0800\nRRULE:FREQ=MINUTELY\nEND:STANDARD\n"
                  "END:VTIMEZONE\nBEGIN:VEVENT\nUID:z\nDTSTART;TZID=Busy:20260101T100000\nSUMMARY:z\n"
                  "END:VEVENT\n"
                + kTail,
            "一日より細かく", {"z"}},
        LenientCase {"zone changing daily since the year 1",
            kHead
                + "BEGIN:VTIMEZONE\nTZID:Daily\nBEGIN:STANDARD\nDTSTART:00010101T000000\n"
                  "TZOFFSETFROM:+0900\nTZOFFSETTO:+0800\nRRULE:FREQ=DAILY\nEND:STANDARD\n"
                  "END:VTIMEZONE\nBEGIN:VEVENT\nUID:z\nDTSTART;TZID=Daily:20260101T100000\nSUMMARY:z\n"
                  "END:VEVENT\n"
                + kTail,
            "切り替えが多すぎます", {"z"}},
        LenientCase {"a backslash before a character of several bytes",
            event("DTSTART;VALUE=DATE:20260101\nSUMMARY:長い\\説明\n"), "", {"長い\\説明"}},
        LenientCase {"zones after the events",
            kHead + "BEGIN:VEVENT\nUID:a\nSUMMARY:a\nEND:VEVENT\nBEGIN:VEVENT\nUID:b\nSUMMARY:b\nEND:VEVENT\n"
                + zone("Z", "+0900")
                + "BEGIN:VEVENT\nUID:c\nDTSTART;VALUE=DATE:20260101\nSUMMARY:c\nEND:VEVENT\n" + kTail,
            "\n8行目: この行から始まる予定（b）", {"c"}},
        // What cannot be read of a rule, an end or an exception is left out, the event kept.
        LenientCase {"bad time", event("DTSTART:20260101T100000Z\nDTEND:20260101T25000\nSUMMARY:t\n"),
            "7行目: DTEND の値を読めません（20260101T25000）", {"t"}},
        LenientCase {"bad rule", event("DTSTART:20260101T100000Z\nRRULE:FREQ=SOMETIMES\nSUMMARY:r\n"),
            "7行目: RRULE の値を読めません", {"r"}},
        LenientCase {"bad exdate in a list",
            event("DTSTART;VALUE=DATE:20260101\nEXDATE;VALUE=DATE:20260108,2026015\nSUMMARY:x\n"),
            "7行目: EXDATE の値を読めません（2026015）", {"x"}},
        LenientCase {"end before start",
            event("DTSTART;VALUE=DATE:20260310\nDTEND;VALUE=DATE:20260301\nSUMMARY:e\n"),
            "終わり（DTEND）が始まり（DTSTART）より前です。始まりの日だけとします", {"e"}},
        LenientCase {"escapes that are not the standard's",
            event("DTSTART;VALUE=DATE:20260101\nSUMMARY:a\\fb\\rc\\,d\n"), "", {"a\\fb\\rc,d"}},
        LenientCase {"control characters", event("DTSTART;VALUE=DATE:20260101\nSUMMARY:t\fa\nX-A:b\r-\n"),
            "7行目: 制御文字を取り除きました", {"ta"}},
        LenientCase {"plain file", event("DTSTART;VALUE=DATE:20260101\nSUMMARY:p\n"), "", {"p"}}),
    [](const ::testing::TestParamInfo<LenientCase> &info) {
        std::string n;
        for (char c : info.param.name)
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

TEST(IcsDamage, WhatCameBeforeTheDamageIsReadable)
{
    // The first event is complete, and the text ends inside the second one. That is damage to the
    // whole text, not to one event, so the lenient way of leaving out a single event does not
    // apply.
    const IcsReadResult r = readIcs(kHead
        + "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\nSUMMARY:a\nEND:VEVENT\n"
          "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20260102\nSUMMARY:b\n");
    EXPECT_FALSE(r.calendar);
    EXPECT_NE(r.error.find("途中で終わっています"), std::string::npos) << r.error;
    // Besides the error, the result carries what had been closed before the damage. Only event a
    // counts, since b has no END line. Listing and removing from a damaged events file build on
    // such a remainder.
    ASSERT_TRUE(r.readable);
    EXPECT_EQ(icalcomponent_count_components(r.readable.get(), ICAL_VEVENT_COMPONENT), 1);
}

TEST(IcsWarnings, UnknownPropertiesAreLeftOutAndSaid)
{
    IcsReadResult r = readIcs(event("DTSTART;VALUE=DATE:20260101\nFOO:bar\nX-OK:kept\n"));
    ASSERT_TRUE(r.error.empty()) << r.error;
    // Exactly one warning, so X-OK is not complained about.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("7行目: 知らない項目 FOO"), std::string::npos) << r.warnings[0];
    const std::string text = EventCalendar(std::move(r.calendar)).text();
    EXPECT_EQ(text.find("FOO"), std::string::npos) << text;
    // libical notes what it cannot parse as X-LIC-ERROR properties in the component. They must not
    // get into the written text, where they would come back with each later read.
    EXPECT_EQ(text.find("X-LIC-ERROR"), std::string::npos) << text;
    EXPECT_NE(text.find("X-OK:kept"), std::string::npos) << text;
}

TEST_F(EventsHome, BrokenImportLeavesTheEventsFileAsItWas)
{
    // A good import first, so there is something to lose when the second one fails.
    ASSERT_EQ(run({"events", "import", kFixture}).code, 0);
    const std::string before = readAll(eventsPath());
    const std::string broken = folder() + "/broken.ics";
    writeAll(broken, event("DTSTART;VALUE=DATE:2026013\n"));
    const Run r = run({"events", "import", broken});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("broken.ics: 6行目: DTSTART"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("何も取り込んでいません"), std::string::npos) << r.err;
    EXPECT_EQ(readAll(eventsPath()), before);
    // A path that does not exist ends with the same code 1 but says that the file cannot be
    // opened, instead of calling it an empty calendar.
    const Run missing = run({"events", "import", folder() + "/none.ics"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.ics を開けません"), std::string::npos) << missing.err;
}

TEST_F(EventsHome, AnUnreadableEventsFileIsNeitherWrittenOverNorFatalToDays)
{
    // No command has run yet in this home, so the folder has to be made by hand before the damaged
    // file can be written into it.
    ASSERT_EQ(::system(("mkdir -p '" + folder() + "/data/solnea'").c_str()), 0);
    const std::string damaged
        = "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\n"; // cut off
    writeAll(eventsPath(), damaged);
    // add would have to write the file anew from what could be read, so it refuses with the
    // reason, and the bytes on disk stay as they were.
    const Run add = run({"events", "add", "2026-05-01", "x"});
    EXPECT_EQ(add.code, 1);
    EXPECT_NE(add.err.find("途中で終わっています"), std::string::npos) << add.err;
    EXPECT_EQ(readAll(eventsPath()), damaged);
    // days has much to show without the events, so it succeeds and only says on the error stream
    // that they are left out.
    const Run days = run({"days", "2026", "1"});
    EXPECT_EQ(days.code, 0);
    EXPECT_NE(days.err.find("予定は載せていません"), std::string::npos) << days.err;
}

// The events file through the program's one writer: private, whole, and an unusable folder
// refused with the reason.
TEST_F(EventsHome, TheEventsFileIsWrittenWholeAndPrivate)
{
    ASSERT_EQ(run({"events", "add", "2026-05-01", "x"}).code, 0);
    struct stat info {
    };
    ASSERT_EQ(::stat(eventsPath().c_str(), &info), 0);
    // The mask drops the file type bits from the mode and keeps the permissions: read and write
    // for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The file and its lock, no temporary file left.
    const std::string count = "test $(ls -A '" + folder() + "/data/solnea' | wc -l) -eq 2";
    // The shell's test gives 0 when there are exactly two entries. ls -A counts hidden names too,
    // so a temporary file with a leading dot would also break the count.
    EXPECT_EQ(std::system(count.c_str()), 0);

    // A file where the folder should be.
    writeAll(folder() + "/blocked", "");
    // A regular file stands where a folder is needed. Making a folder below it fails for every
    // user, root included, which a test by permissions could not promise.
    EventStore store(folder() + "/blocked/solnea/events.ics");
    std::string error;
    EXPECT_FALSE(store.save(error));
    EXPECT_NE(error.find("作れません"), std::string::npos) << error;
}

} // namespace

// --- plain rules stepped directly against libical's own iterator ------------------------------

namespace {

// One rule with its first date. The test runs it through the program and through libical and
// compares the days, so a new case needs no list of expected days.
struct RuleCase {
    std::string start; // DTSTART value, a date or a floating date-time
    std::string rule;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.start << ' ' << c.rule;
}

class SteppedRule : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(SteppedRule, FallsOnTheDaysLibicalsIteratorGives)
{
    const RuleCase c = GetParam();
    // Eight characters are a plain date such as 19800314 and need VALUE=DATE; the longer form with
    // a T and a time is a DATE-TIME, the default type of DTSTART.
    const std::string value = c.start.size() == 8 ? ";VALUE=DATE:" + c.start : ":" + c.start;
    IcsReadResult r = readIcs("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nBEGIN:VEVENT\nUID:r\nDTSTART"
        + value + "\nRRULE:" + c.rule + "\nSUMMARY:r\nEND:VEVENT\nEND:VCALENDAR\n");
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    // A set of days, so two instances on one day, as with BYHOUR=8,20, count once on both sides.
    std::set<LocalDate> got;
    // Many series begin long before 2020. The program must reach the window with the right phase
    // and with COUNT already partly used up, which is where stepping goes wrong most easily.
    calendar.forEachDay({2020, 1, 1}, {2032, 12, 31}, [&](const EventDay &d) { got.insert(d.date); });

    std::set<LocalDate> expected;
    // The iterator starts at DTSTART and not at the window, so libical does the counting from the
    // first instance itself.
    icalrecur_iterator *it = icalrecur_iterator_new(
        icalrecurrencetype_from_string(c.rule.c_str()), icaltime_from_string(c.start.c_str()));
    ASSERT_NE(it, nullptr);
    // Bounds the loop for a rule that never ends or never reaches 2033. The checks below leave it
    // much earlier for a rule that gives days within the window.
    for (int i = 0; i < 100000; ++i) {
        const icaltimetype t = icalrecur_iterator_next(it);
        // A null time means that COUNT or UNTIL has used the rule up. Years after 2032 lie outside
        // the window that was asked for above.
        if (icaltime_is_null_time(t) || t.year > 2032)
            break;
        if (t.year >= 2020)
            expected.insert({t.year, t.month, t.day});
    }
    icalrecur_iterator_free(it);
    // DTSTART is the first instance even where the rule would not give it.
    const icaltimetype start = icaltime_from_string(c.start.c_str());
    // With 20200101 and the second Sunday of each month, libical's first day is 12 January 2020,
    // since 1 January is a Wednesday. RFC 5545 counts DTSTART as an instance, so it is added by
    // hand; a start before 2020 is outside the window.
    if (start.year >= 2020)
        expected.insert({start.year, start.month, start.day});
    // Two empty sets would be equal and prove nothing, so each case must give at least one day
    // within the window.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(got, expected);
}

// WKST decides which weeks count. From Sunday 5 January 2020 with INTERVAL=3, a week starting on
// Sunday also holds Saturday the 11th, and the next days are 26 January and 1 February. With weeks
// starting on Monday, the 5th ends its week, and the next days are the 25th and 26th. Of the
// leap-day series only 2020, 2024, 2028 and 2032 fall in the window.
INSTANTIATE_TEST_SUITE_P(Rules, SteppedRule,
    ::testing::Values(RuleCase {"19800314", "FREQ=YEARLY"}, RuleCase {"19960229", "FREQ=YEARLY"},
        RuleCase {"20190131", "FREQ=MONTHLY"}, RuleCase {"20190330", "FREQ=MONTHLY;INTERVAL=2"},
        RuleCase {"20200101", "FREQ=WEEKLY;INTERVAL=3"}, RuleCase {"20211231", "FREQ=DAILY;INTERVAL=10"},
        RuleCase {"20200131", "FREQ=MONTHLY;COUNT=20"}, RuleCase {"20180105", "FREQ=WEEKLY;COUNT=200"},
        RuleCase {"20200105", "FREQ=WEEKLY;UNTIL=20240105"},
        RuleCase {"20200105T203000", "FREQ=WEEKLY;UNTIL=20240105T203000"},
        RuleCase {"20200105T203000", "FREQ=WEEKLY;UNTIL=20240105T202959"},
        RuleCase {"19990101", "FREQ=YEARLY;INTERVAL=4;COUNT=9"},
        RuleCase {"20150301", "FREQ=DAILY;INTERVAL=2;COUNT=1500"},
        RuleCase {"20100315", "FREQ=MONTHLY;COUNT=150"},
        // Weekly on some weekdays: stepped here too, the weeks counted from WKST.
        RuleCase {"20050103", "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=3000"},
        RuleCase {"20190306", "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=3000"},
        RuleCase {"20180104T093000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=500"},
        RuleCase {"20200105", "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,SA;WKST=SU"},
        RuleCase {"20200105", "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,SA;WKST=MO;UNTIL=20300101"},
        RuleCase {"20160809T180000", "FREQ=WEEKLY;BYDAY=TU;UNTIL=20270101T000000"},
        RuleCase {"20110101", "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=2000"}, // a Saturday
        // Monthly and yearly on days of the month: stepped here too.
        RuleCase {"19700113T090000", "FREQ=MONTHLY;BYDAY=2TU;COUNT=700"},
        RuleCase {"20190101", "FREQ=MONTHLY;BYDAY=-1FR"}, RuleCase {"20190101", "FREQ=MONTHLY;BYDAY=5FR,1MO"},
        RuleCase {"20190315", "FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=200"},
        RuleCase {"20190131", "FREQ=MONTHLY;BYMONTHDAY=-1,31"},
        RuleCase {"20150101", "FREQ=MONTHLY;INTERVAL=3;BYDAY=1MO,-2WE;UNTIL=20290101"},
        RuleCase {"19901122", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH;COUNT=40"},
        RuleCase {"20000101", "FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1"},
        RuleCase {"19960229", "FREQ=YEARLY;BYMONTH=2,8;COUNT=60"},
        RuleCase {"20200105", "FREQ=MONTHLY;BYMONTH=3,6;BYDAY=3SU"},
        RuleCase {"20200101", "FREQ=MONTHLY;BYDAY=2SU"},
        RuleCase {"20200101", "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO"},
        // libical iterates these itself.
        RuleCase {"20200101", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
        RuleCase {"20200101", "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO"},
        RuleCase {"20200101T080000", "FREQ=DAILY;BYHOUR=8,20;COUNT=3000"}));

} // namespace

namespace {

// A summary with a tab, a line break or nothing at all keeps days one line of eleven columns.
TEST_F(EventsHome, SummariesStayOnOneLineOfTheTable)
{
    // In the text below, the doubled backslash gives iCalendar's own escape for a line break
    // inside a value, while the tab is a real tab character. The second event has no SUMMARY line
    // at all.
    const std::string file = folder() + "/odd.ics";
    writeAll(file,
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\n"
        "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260601\nSUMMARY:一行目\\n二行目\tタブ\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20260602\nEND:VEVENT\nEND:VCALENDAR\n");
    ASSERT_EQ(run({"events", "import", file}).code, 0);
    const Run days = run({"days", "2026", "6"});
    ASSERT_EQ(days.code, 0);
    std::istringstream lines(days.out);
    int count = 0;
    // Twelve columns are parted by eleven tabs. A tab left in a summary would raise the count, and
    // a line break would split the day into two lines that each have too few.
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 11) << line;
    // The heading and the thirty days of June.
    EXPECT_EQ(count, 31);
    EXPECT_EQ(eventsColumn("2026").at("2026-06-01"), "一行目 二行目 タブ");
    EXPECT_EQ(eventsColumn("2026").at("2026-06-02"), "（無題）");
}

} // namespace

// --- every rule, date and change of a series --------------------------------------------------

namespace {

// One or more VEVENTs and the days they must fall on within a window. Both ends of the window
// belong to it.
struct SeriesCase {
    std::string name;
    std::string events; // VEVENTs, without the calendar around them
    LocalDate first, last;
    std::set<std::string> days; // YYYY-MM-DD
};

void PrintTo(const SeriesCase &c, std::ostream *os)
{
    *os << c.name;
}

class Series : public ::testing::TestWithParam<SeriesCase>
{
protected:
    // These tests have no home of their own, but the zone still decides on which day a UTC time
    // falls, so Tokyo is set before each of them.
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Tokyo", 1);
        ::tzset();
    }
};

// The padded form sorts like the dates themselves, so the sets print in calendar order when a
// comparison fails. Ten characters and the closing NUL fit well into the buffer.
std::string dayText(const LocalDate &d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

TEST_P(Series, FallsOnEveryDayItNames)
{
    const SeriesCase &c = GetParam();
    IcsReadResult r = readIcs(kHead + c.events + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    std::set<std::string> got;
    std::vector<std::string> warnings;
    // The optional last argument collects what the expansion has to say, for example that a bound
    // was reached. The list must stay empty, so the days compared above are complete and not cut
    // off.
    calendar.forEachDay(
        c.first, c.last, [&](const EventDay &d) { got.insert(dayText(d.date)); }, &warnings);
    EXPECT_EQ(got, c.days);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
}

// The weekly series of five gives 5, 12, 19 and 26 January and 2 February; the change from the
// 19th on moves it by one day, hence the 20th, the 27th and 3 February. The period runs from 19:00
// on the 10th to 19:00 on the 12th in Tokyo and touches three days, though the event lasts one
// hour. Every five minutes from 23:50 gives 23:50, 23:55, 0:00, 0:05 and 0:10, thus two days.
INSTANTIATE_TEST_SUITE_P(Shapes, Series,
    ::testing::Values(
        SeriesCase {"two rules",
            "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\nRRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1\n"
            "RRULE:FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=1\nEND:VEVENT\n",
            {2026, 1, 1}, {2027, 12, 31}, {"2026-01-01", "2026-07-01", "2027-01-01", "2027-07-01"}},
        SeriesCase {"dates only, and DTSTART",
            "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260105\nRDATE;VALUE=DATE:20260110\n"
            "EXDATE;VALUE=DATE:20260111\nRDATE;VALUE=DATE:20260120,20260121\nEND:VEVENT\n",
            {2026, 1, 1}, {2026, 1, 31}, {"2026-01-05", "2026-01-10", "2026-01-20", "2026-01-21"}},
        SeriesCase {"a period keeps its length",
            "BEGIN:VEVENT\nUID:a\nDTSTART:20260105T100000Z\nDTEND:20260105T110000Z\n"
            "RDATE;VALUE=PERIOD:20260110T100000Z/20260112T100000Z\nEND:VEVENT\n",
            {2026, 1, 1}, {2026, 1, 31}, {"2026-01-05", "2026-01-10", "2026-01-11", "2026-01-12"}},
        SeriesCase {"this and the future moved",
            "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260105\nRRULE:FREQ=WEEKLY;COUNT=5\nSUMMARY:w\n"
            "END:VEVENT\nBEGIN:VEVENT\nUID:a\nRECURRENCE-ID;RANGE=THISANDFUTURE;VALUE=DATE:20260119\n"
            "DTSTART;VALUE=DATE:20260120\nSUMMARY:w\nEND:VEVENT\n",
            {2026, 1, 1}, {2026, 2, 28},
            {"2026-01-05", "2026-01-12", "2026-01-20", "2026-01-27", "2026-02-03"}},
        SeriesCase {"Exchange's moved all-day instance",
            "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260105\nDTEND;VALUE=DATE:20260106\n"
            "RRULE:FREQ=WEEKLY;COUNT=3\nEND:VEVENT\nBEGIN:VEVENT\nUID:a\n"
            "RECURRENCE-ID;TZID=Tokyo Standard Time:20260112T000000\nDTSTART;VALUE=DATE:20260113\n"
            "DTEND;VALUE=DATE:20260114\nEND:VEVENT\n",
            {2026, 1, 1}, {2026, 1, 31}, {"2026-01-05", "2026-01-13", "2026-01-19"}},
        SeriesCase {"a one-off left out by its EXDATE",
            "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260105\nEXDATE;VALUE=DATE:20260105\nEND:VEVENT\n",
            {2026, 1, 1}, {2026, 1, 31}, {}},
        SeriesCase {"every five minutes over midnight",
            "BEGIN:VEVENT\nUID:a\nDTSTART:20260105T235000\nRRULE:FREQ=MINUTELY;INTERVAL=5;COUNT=5\nEND:"
            "VEVENT\n",
            {2026, 1, 1}, {2026, 1, 31}, {"2026-01-05", "2026-01-06"}},
        SeriesCase {"every minute for days, far from its start",
            "BEGIN:VEVENT\nUID:a\nDTSTART:20000105T120000\nRRULE:FREQ=MINUTELY;UNTIL=20260107T000000\nEND:"
            "VEVENT\n",
            {2026, 1, 1}, {2026, 1, 31},
            {"2026-01-01", "2026-01-02", "2026-01-03", "2026-01-04", "2026-01-05", "2026-01-06",
                "2026-01-07"}},
        SeriesCase {"hourly on two weekdays",
            "BEGIN:VEVENT\nUID:a\nDTSTART:20260101T090000\nRRULE:FREQ=HOURLY;BYDAY=MO,TU;BYHOUR=9,10\nEND:"
            "VEVENT\n",
            {2026, 1, 1}, {2026, 1, 14},
            {"2026-01-01", "2026-01-05", "2026-01-06", "2026-01-12", "2026-01-13"}}),
    [](const ::testing::TestParamInfo<SeriesCase> &info) {
        std::string n;
        for (char c : info.param.name)
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// Three hundred office meetings (Monday, Wednesday and Friday, COUNT from years back) and a
// monthly one: every meeting of January 2026, on every run.
TEST(SeriesAtScale, EveryMeetingEveryRun)
{
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    std::string text = kHead;
    // The remainders spread the starts over 2010 to 2019, all months and the days 1 to 28, so each
    // date exists in its month. COUNT=3000 at three meetings a week lasts 1000 weeks, about 19
    // years, so even the series from 2010 still run in January 2026.
    for (int i = 0; i < 300; ++i) {
        char start[16];
        std::snprintf(start, sizeof start, "%04d%02d%02d", 2010 + i % 10, 1 + i % 12, 1 + i % 28);
        text += "BEGIN:VEVENT\nUID:m" + std::to_string(i) + "\nDTSTART;TZID=Asia/Tokyo:" + start
            + "T100000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=3000\nSUMMARY:m"
            + std::to_string(i) + "\nEND:VEVENT\n";
    }
    // 9 January 2000 is itself a second Sunday. 400 months reach into 2033, so the count does not
    // end the series before the window.
    text += "BEGIN:VEVENT\nUID:monthly\nDTSTART;VALUE=DATE:20000109\nRRULE:FREQ=MONTHLY;BYDAY=2SU;COUNT=400\n"
            "SUMMARY:monthly\nEND:VEVENT\n"
        + kTail;
    IcsReadResult r = readIcs(text);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    // The same calendar object is asked three times. Anything kept from one pass, such as a partly
    // used iterator or budget, would change the numbers of the next.
    for (int run = 0; run < 3; ++run) {
        std::map<std::string, int> perEvent;
        std::set<LocalDate> monthly;
        calendar.forEachDay({2026, 1, 1}, {2026, 1, 31}, [&](const EventDay &d) {
            ++perEvent[std::string(d.uid)];
            if (d.uid == "monthly")
                monthly.insert(d.date);
        });
        // The 300 weekly series and the monthly one: none has dropped out altogether.
        EXPECT_EQ(perEvent.size(), 301u);
        // January 2026 begins on a Thursday. It has four Mondays (5, 12, 19, 26), four Wednesdays
        // (7, 14, 21, 28) and five Fridays (2, 9, 16, 23, 30), so thirteen meetings for each
        // weekly series.
        for (const auto &[uid, count] : perEvent)
            EXPECT_EQ(count, uid == "monthly" ? 1 : 13) << uid;
        EXPECT_EQ(monthly, (std::set<LocalDate> {{2026, 1, 11}}));
    }
}

} // namespace

// --- a store that cannot be bricked ----------------------------------------------------------

namespace {

TEST_F(EventsHome, DatesWhereTimesBelongNeitherBrickNorEmptyTheFile)
{
    ASSERT_EQ(::system(("mkdir -p '" + folder() + "/data/solnea'").c_str()), 0);
    // As libical wrote such an import back before: read with a warning, and written right.
    writeAll(eventsPath(),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP;VALUE=DATE:20260101\r\nDTSTART;VALUE=DATE:20260105\r\nSUMMARY:古い予定\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    // A DTSTAMP that is only a date is no reason to refuse the file: the event is listed, and the
    // warning goes to the error stream.
    const Run list = run({"events", "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("古い予定"), std::string::npos);
    EXPECT_NE(list.err.find("DTSTAMP が日付だけ"), std::string::npos) << list.err;
    // Any change writes the whole file anew, and this is how the odd stamp gets repaired. The
    // search below is for the stamp's date, 1 January; the event's own DTSTART on the 5th rightly
    // keeps its VALUE=DATE.
    ASSERT_EQ(run({"events", "add", "2026-05-01", "新しい予定"}).code, 0);
    EXPECT_EQ(readAll(eventsPath()).find("VALUE=DATE:20260101"), std::string::npos);
    const Run again = run({"events", "list"});
    // The second reading is silent, which shows that the warning was cured by the write and not
    // merely hidden. Both the old and the new event are there.
    EXPECT_EQ(again.err, "");
    EXPECT_NE(again.out.find("古い予定"), std::string::npos);
    EXPECT_NE(again.out.find("新しい予定"), std::string::npos);

    // A parameter on the first line: read as the calendar it is, never written back as nothing.
    writeAll(eventsPath(),
        "BEGIN;X-A=1:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nBEGIN:VEVENT\nUID:b\n"
        "DTSTART;VALUE=DATE:20260105\nSUMMARY:残る予定\nEND:VEVENT\nEND:VCALENDAR\n");
    // Adding loads the file, changes it and saves it. Had the first line not been taken as a
    // calendar, the save would have replaced 残る予定 with the new event alone.
    ASSERT_EQ(run({"events", "add", "2026-05-02", "x"}).code, 0);
    EXPECT_NE(readAll(eventsPath()).find("残る予定"), std::string::npos);
    EXPECT_NE(run({"events", "list"}).out.find("残る予定"), std::string::npos);
}

TEST_F(EventsHome, WhatWouldNotReadBackIsNotWritten)
{
    ASSERT_EQ(run({"events", "add", "2026-05-01", "x"}).code, 0);
    const std::string before = readAll(eventsPath());
    // A store used directly and not through a command, because no command could put an event
    // without a start into the calendar.
    EventStore store(eventsPath());
    std::string error;
    ASSERT_TRUE(store.load(error)) << error;
    // An event without its start, as no reader takes it.
    icalcomponent *calendar = icalparser_parse_string(readAll(eventsPath()).c_str());
    ASSERT_NE(calendar, nullptr);
    // An event with a UID and nothing else. libical builds it without complaint, but reading it
    // back would leave it out for want of a DTSTART.
    icalcomponent *odd = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(odd, icalproperty_new_uid("odd"));
    // Hands odd over to calendar, which frees it together with itself. The next line gives
    // calendar to a smart pointer in turn, so nothing is freed by hand here.
    icalcomponent_add_component(calendar, odd);
    store.calendar() = EventCalendar(IcalComponentPtr(calendar));
    // Saving reads its own text back before it replaces the file. One event fewer than in memory
    // means a refusal, and the earlier file keeps its bytes.
    EXPECT_FALSE(store.save(error));
    EXPECT_NE(error.find("読み直すと予定が変わってしまう"), std::string::npos) << error;
    EXPECT_EQ(readAll(eventsPath()), before);
}

TEST_F(EventsHome, ADamagedFileIsListedAndEventsRemovedKeepingABackup)
{
    ASSERT_EQ(::system(("mkdir -p '" + folder() + "/data/solnea'").c_str()), 0);
    // Events a and b are closed, and c is cut off before its END line. This is what a write that
    // stopped halfway would leave behind.
    const std::string damaged = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\n"
                                "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260105\nSUMMARY:一\nEND:VEVENT\n"
                                "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20260106\nSUMMARY:二\nEND:VEVENT\n"
                                "BEGIN:VEVENT\nUID:c\nDTSTART;VALUE=DATE:20260107\nSUMMARY:三\n";
    writeAll(eventsPath(), damaged);
    const Run list = run({"events", "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    // The summary and the UID are matched together with their tabs, so each name is tied to its
    // own UID, the one that remove needs next.
    EXPECT_NE(list.out.find("\t一\ta"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\t二\tb"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find("途中で終わっています"), std::string::npos) << list.err;

    // Unlike add on a file with nothing complete in it, removal goes ahead here: it writes the
    // events that could be read and first puts the damaged file aside.
    const Run removed = run({"events", "remove", "a"});
    ASSERT_EQ(removed.code, 0) << removed.err;
    const std::string said = "元のファイルを ";
    const auto at = removed.err.find(said);
    ASSERT_NE(at, std::string::npos) << removed.err;
    // Cuts the backup's path out of the message, between the words before it and those after it.
    // The length is the place of the closing words less the start and the length of the opening
    // ones.
    const std::string backup
        = removed.err.substr(at + said.size(), removed.err.find(" に残しました") - at - said.size());
    // rfind with position 0 can match only at the very start, so this asks whether the backup's
    // name begins with the path of the events file.
    EXPECT_EQ(backup.rfind(eventsPath() + ".damaged-", 0), 0u) << backup;
    // The backup holds the damaged bytes unchanged, with the half event c still in it, so nothing
    // is lost by the removal.
    EXPECT_EQ(readAll(backup), damaged);
    const Run after = run({"events", "list"});
    // The new file is whole again: no warning, a is gone and b is still there.
    EXPECT_EQ(after.err, "");
    EXPECT_EQ(after.out.find("\t一\t"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("\t二\tb"), std::string::npos) << after.out;
}

} // namespace

// --- each file's zones for its own events ----------------------------------------------------

namespace {

// start carries the zone's name and the time together, as in \"Office Time:20260103T233000\",
// because it is put straight after TZID=. The UID serves as the summary too, so the events column
// tells which file an event came from.
std::string zoneFile(const std::string &zones, const std::string &uid, const std::string &start)
{
    return kHead + zones + "BEGIN:VEVENT\nUID:" + uid + "\nDTSTART;TZID=" + start + "\nSUMMARY:" + uid
        + "\nEND:VEVENT\n" + kTail;
}

// A zone with one fixed offset since 1970. Both offsets are the same, so the definition holds no
// change of time and needs no rule.
std::string zone(const std::string &name, const std::string &offset)
{
    return "BEGIN:VTIMEZONE\nTZID:" + name + "\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:"
        + offset + "\nTZOFFSETTO:" + offset + "\nEND:STANDARD\nEND:VTIMEZONE\n";
}

TEST_F(EventsHome, OneImportsZoneNeverMovesAnothersDays)
{
    // The times lie near midnight so that a wrong zone moves the day. Read with the +2300 of the
    // first file, 01:00 on 2 January would fall on the 1st. 23:30 at -1000 is 09:30 UTC and thus
    // 18:30 on 4 January in Tokyo, while at +0900 it stays on the 3rd. 10:30 in New York on the
    // 6th is 0:30 on the 7th.
    const std::vector<std::pair<std::string, std::string>> files = {
        // A wrong Asia/Tokyo of one file: the standard zone all the same.
        {"wrong", zoneFile(zone("Asia/Tokyo", "+2300"), "wrong", "Asia/Tokyo:20260101T233000")},
        {"genuine", zoneFile("", "genuine", "Asia/Tokyo:20260102T010000")},
        // Two files' own definitions of one name, each for its own events.
        {"office-a", zoneFile(zone("Office Time", "+0900"), "office-a", "Office Time:20260103T233000")},
        {"office-b", zoneFile(zone("Office Time", "-1000"), "office-b", "Office Time:20260103T233000")},
        // Windows names without a definition: their standard zones.
        {"outlook-tokyo", zoneFile("", "outlook-tokyo", "Tokyo Standard Time:20260105T233000")},
        {"outlook-ny", zoneFile("", "outlook-ny", "Eastern Standard Time:20260106T103000")},
    };
    // All six go into the same events file one after another, so a later definition of a name has
    // every chance to disturb an earlier event.
    for (const auto &[name, text] : files) {
        writeAll(folder() + "/" + name + ".ics", text);
        const Run r = run({"events", "import", folder() + "/" + name + ".ics"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "") << name;
    }
    // The store already holds two definitions of Office Time. The event of the second file must
    // still be recognised as unchanged and not be taken for an update because of how its zone is
    // kept.
    const Run again = run({"events", "import", folder() + "/office-b.ics"});
    EXPECT_EQ(again.out, "予定を取り込みました: 新しい予定 0件、更新 0件、変更なし 1件\n");
    const std::map<std::string, std::string> expected
        = {{"2026-01-01", "wrong"}, {"2026-01-02", "genuine"}, {"2026-01-03", "office-a"},
            {"2026-01-04", "office-b"}, {"2026-01-05", "outlook-tokyo"}, {"2026-01-07", "outlook-ny"}};
    std::map<std::string, std::string> got;
    for (const auto &[day, names] : eventsColumn("2026"))
        got[day] = names;
    EXPECT_EQ(got, expected);
}

} // namespace

// --- one source of events --------------------------------------------------------------------

namespace {

TEST_F(EventsHome, TheSourceReadsAgainOnlyWhatChanged)
{
    ASSERT_EQ(::system(("mkdir -p '" + folder() + "/data/solnea'").c_str()), 0);
    // The names used below all have three letters, so the files are equally long and their size
    // cannot give a change away.
    const auto file = [](const std::string &name) {
        return kHead + "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260105\nSUMMARY:" + name + "\nEND:VEVENT\n"
            + kTail;
    };
    // Asks the source for January 2026 and returns the events of the 5th: days is indexed by the
    // day of the month itself. The source goes in by reference, since what it remembers between
    // calls is being tested.
    const auto shown = [](EventSource &source) {
        std::vector<MonthNotes> months {notesOfMonth(2026, 1, {false, false, true})};
        EXPECT_TRUE(source.addNotes(months).empty());
        return months[0].days[5].events;
    };
    writeAll(eventsPath(), file("aaa"));
    EventSource source(eventsPath());
    EXPECT_EQ(shown(source), std::vector<std::string> {"aaa"});
    // The same size, another time to the nanosecond: read again.
    writeAll(eventsPath(), file("bbb"));
    // UTIME_OMIT leaves the access time alone. The modification time gets a fixed value with one
    // nanosecond, so a comparison in whole seconds is not what this relies on.
    const timespec times[2] = {{0, UTIME_OMIT}, {1767225600, 1}};
    ASSERT_EQ(::utimensat(AT_FDCWD, eventsPath().c_str(), times, 0), 0);
    EXPECT_EQ(shown(source), std::vector<std::string> {"bbb"});
    // Nothing of the stamp changed: the file is not read again.
    writeAll(eventsPath(), file("ccc"));
    // New text, but the same size and the same modification time put back. The source must still
    // show bbb, which proves that it did not read the file; with ccc it would have read again for
    // nothing it could see.
    ASSERT_EQ(::utimensat(AT_FDCWD, eventsPath().c_str(), times, 0), 0);
    EXPECT_EQ(shown(source), std::vector<std::string> {"bbb"});
    // Gone: no events, no warning.
    ASSERT_EQ(::unlink(eventsPath().c_str()), 0);
    // A file that no longer exists has to clear the events remembered from it, and it is no cause
    // for a warning: the check in shown expects none.
    EXPECT_TRUE(shown(source).empty());
}

TEST_F(EventsHome, SubscriptionsAreShownBesideTheOwnEventsInTheirColours)
{
    // Hides the function of the same name within this test. It makes a whole calendar with one
    // event on 5 January, so two results can be joined into a text of two calendars.
    const auto event = [](const std::string &uid, const std::string &name) {
        return kHead + "BEGIN:VEVENT\nUID:" + uid + "\nDTSTART;VALUE=DATE:20260105\nSUMMARY:" + name
            + "\nEND:VEVENT\n" + kTail;
    };
    // Writes through EventStore, as the program does, so the folder for a subscription's calendar
    // is made on the way. The ASSERT leaves only this lambda, not the test.
    const auto keep = [](const std::string &path, const std::string &text) {
        EventStore store(path);
        store.calendar() = EventCalendar(readIcs(text).calendar);
        std::string error;
        ASSERT_TRUE(store.save(error)) << error;
    };
    keep(eventsPath(), event("own", "自分の予定"));
    SubscriptionList list(subscriptionFolder(eventsPath()));
    // The entry is filled in and its calendar written before the next one is added; later on
    // entries are looked up by name again and these references are not used.
    Subscription &family = list.add("https://example.org/cal?key=secret", "家族", "#d2691e");
    family.lastGood = 1767225600;
    // Two calendars in one text. The second event bears the same name as the user's own, on the
    // same day, to show below that a name is listed once.
    keep(list.calendarPath(family), event("f", "家族の予定") + event("same", "自分の予定"));
    Subscription &club = list.add("https://example.org/club.ics", "部活", "");
    // Its calendar file exists and is readable, so only the switch keeps its event out of the
    // first look.
    club.enabled = false;
    keep(list.calendarPath(club), event("c", "部活の予定"));
    std::string error;
    ASSERT_TRUE(list.save(error)) << error;
    EXPECT_TRUE(eventsFileExists(eventsPath()));

    EventSource source(eventsPath());
    // Each call starts with fresh notes of the month but uses the one source, so it shows what the
    // source makes of changes on disk. The warnings are handed out only where a caller asks.
    const auto shown = [&source](std::vector<std::string> *warnings = nullptr) {
        std::vector<MonthNotes> months {notesOfMonth(2026, 1, {false, false, true})};
        const std::vector<std::string> said = source.addNotes(months);
        if (warnings)
            *warnings = said;
        return months[0].days[5];
    };
    // The own event first and in the look's colour; a name the subscription repeats is shown once.
    DayExtras day = shown();
    EXPECT_EQ(day.events, (std::vector<std::string> {"自分の予定", "家族の予定"}));
    // The origins stand in the same order as the events. The user's own event has an empty origin,
    // and the subscription's #d2691e has become a number with a full alpha byte, ff, in front.
    EXPECT_EQ(day.eventOrigins, (std::vector<EventOrigin> {{}, {"家族", 0xffd2691eu}}));

    // Off: gone at the next look; a problem is said by the subscription's name, never its address.
    ASSERT_TRUE(list.lock(error) && list.load(error)) << error;
    // The list was locked and loaded again just before, so the change is made to what is on disk.
    // The lock is held until after the save, which keeps another writer from coming in between.
    list.find("家族")->problem = "サーバーにつながりません";
    list.find("部活")->enabled = true;
    ASSERT_TRUE(list.save(error)) << error;
    list.unlock();
    std::vector<std::string> warnings;
    day = shown(&warnings);
    // The list was changed through another object, and the source noticed it. A subscription that
    // could not be refreshed still shows the events it has, and the club appears now that it is
    // on.
    EXPECT_EQ(day.events, (std::vector<std::string> {"自分の予定", "家族の予定", "部活の予定"}));
    // Just one warning: the club has no problem to report. The text names the subscription and the
    // reason, and the check after it makes sure that the host is not given away.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("購読「家族」: 更新できません（サーバーにつながりません）"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(warnings[0].find("example.org"), std::string::npos);

    // Its file holds the secret address: the user's alone.
    struct stat info {
    };
    ASSERT_EQ(::stat(list.listPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The scheme, host and port stay, so a user can recognise the entry. The name and password
    // before the host, and the path with its key, are replaced or dropped.
    EXPECT_EQ(
        maskedAddress("webcal://anna:pw@example.org:8443/cal?key=secret"), "webcal://example.org:8443/…");
}

} // namespace

// --- bounded work, said where it is reached --------------------------------------------------

namespace {

TEST_F(EventsHome, ABoundReachedIsSaidAndTheSameOnEveryRun)
{
    const std::string file = folder() + "/busy.ics";
    // A hundred million seconds are more than three years, so the series runs through all of
    // January 2026 and cannot be stepped to its end within a sensible bound. The second event is
    // an ordinary one that must not suffer from it.
    writeAll(file,
        kHead
            + "BEGIN:VEVENT\nUID:s\nDTSTART:20260101T000000\nRRULE:FREQ=SECONDLY;COUNT=100000000\n"
              "SUMMARY:毎秒\nEND:VEVENT\nBEGIN:VEVENT\nUID:d\nDTSTART;VALUE=DATE:20260110\nSUMMARY:ふつう\n"
              "END:VEVENT\n"
            + kTail);
    ASSERT_EQ(run({"events", "import", file}).code, 0);
    std::string first;
    // The output must be the same to the byte on both runs. A bound on elapsed time could cut the
    // series at another place each time; this check demands one that does not depend on the
    // machine's speed.
    for (int i = 0; i < 2; ++i) {
        const Run days = run({"days", "2026", "1"});
        ASSERT_EQ(days.code, 0) << days.err;
        EXPECT_NE(days.err.find("予定「毎秒」の繰り返しは回数が多すぎる"), std::string::npos) << days.err;
        // The bound applies to the one series. The plain event of the 10th is still listed.
        EXPECT_NE(days.out.find("ふつう"), std::string::npos);
        if (i == 0)
            first = days.out;
        else
            EXPECT_EQ(days.out, first);
    }
    // list walks the same series for its month and has to give the same notice, so a shortened
    // listing is not taken for a full one.
    const Run list = run({"events", "list", "2026", "1"});
    EXPECT_NE(list.err.find("予定「毎秒」の繰り返しは回数が多すぎる"), std::string::npos) << list.err;
}

// A zone libical could not expand (an impossible start with a rule, a change every minute) is
// left out on import, and the calendars show its events from then on.
TEST_F(EventsHome, ABadZoneNeverReachesTheCalendars)
{
    // Two zones that are unusable for different reasons, each with an event that refers to it.
    // Dropping the definitions must not drop the events.
    const std::string file = folder() + "/zones.ics";
    writeAll(file,
        kHead
            + "BEGIN:VTIMEZONE\nTZID:Bad\nBEGIN:STANDARD\nDTSTART:19701341T000000\nTZOFFSETFROM:+0900\n"
              "TZOFFSETTO:+0900\nRRULE:FREQ=YEARLY;BYMONTH=13\nEND:STANDARD\nEND:VTIMEZONE\n"
              "BEGIN:VTIMEZONE\nTZID:Busy\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0900\n"
              "TZOFFSETTO:+0800\nRRULE:FREQ=SECONDLY\nEND:STANDARD\nEND:VTIMEZONE\n"
              "BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Bad:20260105T100000\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:"
              "悪い\n"
              "END:VEVENT\nBEGIN:VEVENT\nUID:b\nDTSTART;TZID=Busy:20260106T100000\nSUMMARY:忙しい\nEND:"
              "VEVENT\n"
            + kTail);
    const Run imported = run({"events", "import", file});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // Both definitions are reported, and the import succeeds all the same.
    EXPECT_NE(imported.err.find("タイムゾーン Bad の定義を使えません"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("タイムゾーン Busy の定義を使えません"), std::string::npos) << imported.err;
    // Without their zones the events count as local times, so 10:00 on the 5th stays on the 5th,
    // and the weekly series goes on to the 12th.
    const auto days = eventsColumn("2026");
    EXPECT_EQ(days.at("2026-01-05"), "悪い");
    EXPECT_EQ(days.at("2026-01-12"), "悪い");
    EXPECT_EQ(days.at("2026-01-06"), "忙しい");
    // Commands that expand or list the stored events must also finish normally, now that the bad
    // definitions are gone.
    EXPECT_EQ(run({"cal", "2026", "1"}).code, 0);
    EXPECT_EQ(run({"events", "list"}).code, 0);
}

} // namespace

namespace {

// A Google Calendar export as it comes: empty values, a summary folded inside a character, a
// weekly meeting with COUNT. Imported whole, every meeting shown, on every run.
TEST_F(EventsHome, AGoogleExportShowsEveryMeetingEveryRun)
{
    const std::string file = folder() + "/basic.ics";
    writeAll(file,
        "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
        "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nX-WR-CALNAME:仕事\r\nX-WR-TIMEZONE:Asia/Tokyo\r\n"
        "X-WR-CALDESC:\r\nBEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\nX-LIC-LOCATION:Asia/Tokyo\r\n"
        "BEGIN:STANDARD\r\nTZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\nTZNAME:JST\r\n"
        "DTSTART:19700101T000000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\n"
        "DTSTART;TZID=Asia/Tokyo:20260105T100000\r\nDTEND;TZID=Asia/Tokyo:20260105T110000\r\n"
        "RRULE:FREQ=WEEKLY;WKST=SU;COUNT=10;BYDAY=MO\r\nDTSTAMP:20260101T000000Z\r\n"
        "UID:0123456789abcdef@google.com\r\nCREATED:20251201T000000Z\r\nDESCRIPTION:\r\n"
        "LAST-MODIFIED:20251201T000000Z\r\nLOCATION:\r\nSEQUENCE:0\r\nSTATUS:CONFIRMED\r\n"
        "SUMMARY:週次の定例\xe4\xbc\r\n \x9a議\r\nTRANSP:OPAQUE\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const Run imported = run({"events", "import", file});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "予定を取り込みました: 新しい予定 1件、更新 0件、変更なし 0件\n");
    // Ten meetings, seven days apart: the first on 5 January, the last 63 days later on 9 March.
    const std::set<std::string> mondays = {"2026-01-05", "2026-01-12", "2026-01-19", "2026-01-26",
        "2026-02-02", "2026-02-09", "2026-02-16", "2026-02-23", "2026-03-02", "2026-03-09"};
    for (int i = 0; i < 3; ++i) {
        std::set<std::string> shown;
        for (const auto &[day, names] : eventsColumn("2026")) {
            // The search is for the summary with 会 joined together again. If the fold inside the
            // character had damaged it, the set would be empty.
            if (names.find("週次の定例会議") != std::string::npos)
                shown.insert(day);
        }
        EXPECT_EQ(shown, mondays);
    }
}

} // namespace

namespace {

// Sixty daily series from 1970, and daily ones with COUNT reaching past 2030: every day of
// January 2030 for each.
TEST(SeriesAtScale, DailySeriesFromDecadesAgo)
{
    std::string text = kHead;
    for (int i = 0; i < 60; ++i) {
        // Every other series has a COUNT. 30000 days are about 82 years, so a start in 1970
        // reaches past 2050 and the window is well inside. The others have no end.
        const std::string rule = i % 2 ? "FREQ=DAILY" : "FREQ=DAILY;COUNT=30000";
        // The padding gives 01 to 09 for the first nine remainders and 10 to 12 for the rest. The
        // hours 0 to 9 UTC are 9 to 18 in Tokyo, so each instance stays on the day of its start.
        text += "BEGIN:VEVENT\nUID:d" + std::to_string(i) + "\nDTSTART:1970" + (i % 12 < 9 ? "0" : "")
            + std::to_string(i % 12 + 1) + "15T0" + std::to_string(i % 10) + "0000Z\nRRULE:" + rule
            + "\nSUMMARY:d\nEND:VEVENT\n";
    }
    IcsReadResult r = readIcs(text + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    std::map<std::string, std::set<LocalDate>> days;
    std::vector<std::string> warnings;
    calendar.forEachDay(
        {2030, 1, 1}, {2030, 1, 31}, [&](const EventDay &d) { days[std::string(d.uid)].insert(d.date); },
        &warnings);
    // Some 22000 steps lie between a start in 1970 and the window. That must not use up the bound
    // that would cut a series short with a warning.
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    // All sixty series are present, and the loop below asks each of them for the full 31 days.
    ASSERT_EQ(days.size(), 60u);
    for (const auto &[uid, dates] : days)
        EXPECT_EQ(dates.size(), 31u) << uid;
}

} // namespace

namespace {

// Instances longer than their step overlap: each day is the event's once, and a series whose
// instances span centuries costs no more than the window.
TEST(SeriesAtScale, OverlappingInstancesGiveEachDayOnce)
{
    IcsReadResult r = readIcs(kHead
        + "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\nDTEND;VALUE=DATE:20260110\n"
          "RRULE:FREQ=DAILY;COUNT=5\nEND:VEVENT\n"
          "BEGIN:VEVENT\nUID:b\nDTSTART:02130803T190000Z\nDTEND:20130803T210000Z\nRRULE:FREQ=DAILY\nEND:"
          "VEVENT\n"
        + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    // A list for each event and not a set, so a day that is reported twice shows up in the size.
    std::map<std::string, std::vector<LocalDate>> days;
    std::vector<std::string> warnings;
    calendar.forEachDay(
        {2026, 1, 1}, {2026, 12, 31}, [&](const EventDay &d) { days[std::string(d.uid)].push_back(d.date); },
        &warnings);
    // DTEND is exclusive, so each instance covers nine days. The five start on the 1st to the 5th
    // and the last ends on the 13th: 45 days in all, but only 13 different ones.
    EXPECT_EQ(days["a"].size(), 13u); // 1 to 13 January
    // An instance of b lasts 1800 years and a new one begins each day, so countless instances
    // cover any day of 2026. The count must be 365, and the set below shows that these are 365
    // different days.
    EXPECT_EQ(days["b"].size(), 365u);
    EXPECT_EQ(std::set<LocalDate>(days["b"].begin(), days["b"].end()).size(), 365u);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
}

} // namespace

// --- birthdays and anniversaries --------------------------------------------------------------

namespace {

// A birthday or another yearly event, the year to look at, and the names as shown, with the age or
// the years in brackets where they are due.
struct OccasionCase {
    std::string name;
    std::string events; // VEVENTs, without the calendar around them
    int year;
    std::set<std::string> days; // "YYYY-MM-DD name" as every calendar's notes carry it
};

void PrintTo(const OccasionCase &c, std::ostream *os)
{
    *os << c.name << " in " << c.year;
}

class Occasions : public ::testing::TestWithParam<OccasionCase>
{
protected:
    // The zone is fixed as for the other tests without a home; all-day dates should not depend on
    // the machine's zone either.
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Tokyo", 1);
        ::tzset();
    }
};

// The year is not padded, which does for the years of these cases, all of four digits.
std::string isoDay(int year, int month, int day)
{
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

// The number is the year shown less the year of DTSTART: 2027 - 2020 gives 7歳, and an anniversary
// from 2017 gives 10周年. Nothing is added in the first year itself, for 1604, for a rule that is
// not plainly yearly, or for an event without a birthday mark. An instance moved to another day
// keeps the number of its series.
TEST_P(Occasions, CarryTheirYearsOnEachDay)
{
    const OccasionCase &c = GetParam();
    IcsReadResult r = readIcs(kHead + c.events + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    std::vector<MonthNotes> months;
    // All twelve months are asked for together, so an instance on a wrong day of the year appears
    // in the result and is not overlooked.
    for (int m = 1; m <= 12; ++m)
        months.push_back(notesOfMonth(c.year, m, NoteGroups {}));
    addEventNotes(calendar, months);
    std::set<std::string> got;
    for (const MonthNotes &m : months) {
        // The index is the day of the month, so the count starts at 1 and runs up to and including
        // dayCount.
        for (int d = 1; d <= m.dayCount; ++d) {
            for (const std::string &name : m.days[static_cast<std::size_t>(d)].events)
                got.insert(isoDay(m.year, m.month, d) + " " + name);
        }
    }
    EXPECT_EQ(got, c.days);
}

// lines must end with a line break. Two calls with the same UID, the second with a RECURRENCE-ID,
// make a series and one changed instance of it.
std::string birthday(const std::string &uid, const std::string &lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\n" + lines + "END:VEVENT\n";
}

// Shapes as calendar programs write birthdays: Thunderbird's and phones' categories, KDE's address
// book's property, Google's contacts calendar (one event per year, no rule, so no age), years an
// address book did not know, the leap day, and a name that says it without a mark.
INSTANTIATE_TEST_SUITE_P(Shapes, Occasions,
    ::testing::Values(OccasionCase {"category, seven years on",
                          birthday("a",
                              "DTSTART;VALUE=DATE:20200320\nSUMMARY:颯太の誕生日\nRRULE:FREQ=YEARLY\n"
                              "CATEGORIES:Birthday\n"),
                          2027, {"2027-03-20 颯太の誕生日（7歳）"}},
        OccasionCase {"category, the day of birth has no age",
            birthday(
                "a", "DTSTART;VALUE=DATE:20200320\nSUMMARY:颯太\nRRULE:FREQ=YEARLY\nCATEGORIES:BIRTHDAY\n"),
            2020, {"2020-03-20 颯太"}},
        OccasionCase {"category, one year on",
            birthday(
                "a", "DTSTART;VALUE=DATE:20200320\nSUMMARY:颯太\nRRULE:FREQ=YEARLY\nCATEGORIES:BIRTHDAY\n"),
            2021, {"2021-03-20 颯太（1歳）"}},
        OccasionCase {"before the year of birth nothing",
            birthday(
                "a", "DTSTART;VALUE=DATE:20200320\nSUMMARY:颯太\nRRULE:FREQ=YEARLY\nCATEGORIES:BIRTHDAY\n"),
            2019, {}},
        OccasionCase {"one of several categories",
            birthday("a",
                "DTSTART;VALUE=DATE:19570812\nSUMMARY:母\nRRULE:FREQ=YEARLY\n"
                "CATEGORIES:Family,Birthday\n"),
            2027, {"2027-08-12 母（70歳）"}},
        OccasionCase {"Thunderbird's Japanese category",
            birthday("a", "DTSTART;VALUE=DATE:19570812\nSUMMARY:母\nRRULE:FREQ=YEARLY\nCATEGORIES:誕生日\n"),
            2027, {"2027-08-12 母（70歳）"}},
        OccasionCase {"KDE's address book",
            birthday("a",
                "DTSTART;VALUE=DATE:19570812\nSUMMARY:Birthday of 母\nRRULE:FREQ=YEARLY\n"
                "X-KDE-KABC-BIRTHDAY:YES\nX-KDE-KABC-NAME-1:母\n"),
            2027, {"2027-08-12 Birthday of 母（70歳）"}},
        OccasionCase {"a year the address book did not know",
            birthday("a",
                "DTSTART;VALUE=DATE:16040707\nSUMMARY:父の誕生日\nRRULE:FREQ=YEARLY\n"
                "CATEGORIES:BIRTHDAY\n"),
            2027, {"2027-07-07 父の誕生日"}},
        OccasionCase {"Google's contacts, one event a year",
            birthday("2027_BIRTHDAY_self@google.com",
                "DTSTART;VALUE=DATE:20270508\nDTEND;VALUE=DATE:20270509\nSUMMARY:Happy birthday!\n"
                "X-GOOGLE-CALENDAR-CONTENT-DISPLAY:chip\nX-GOOGLE-CALENDAR-CONTENT-ICON:https://"
                "calendar.google.com/"
                "googlecalendar/images/cake.gif\n"),
            2027, {"2027-05-08 Happy birthday!"}},
        OccasionCase {"leap day, a rule that skips years without one",
            birthday("a",
                "DTSTART;VALUE=DATE:20160229\nSUMMARY:凛の誕生日\nRRULE:FREQ=YEARLY\n"
                "CATEGORIES:BIRTHDAY\n"),
            2027, {}},
        OccasionCase {"leap day in a leap year",
            birthday("a",
                "DTSTART;VALUE=DATE:20160229\nSUMMARY:凛の誕生日\nRRULE:FREQ=YEARLY\n"
                "CATEGORIES:BIRTHDAY\n"),
            2028, {"2028-02-29 凛の誕生日（12歳）"}},
        OccasionCase {"leap day, a rule for the month's last day",
            birthday("a",
                "DTSTART;VALUE=DATE:20160229\nSUMMARY:凛の誕生日\n"
                "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\nCATEGORIES:BIRTHDAY\n"),
            2027, {"2027-02-28 凛の誕生日（11歳）"}},
        OccasionCase {"anniversary in years",
            birthday("a",
                "DTSTART;VALUE=DATE:20171103\nSUMMARY:結婚\nRRULE:FREQ=YEARLY\nCATEGORIES:ANNIVERSARY\n"),
            2027, {"2027-11-03 結婚（10周年）"}},
        OccasionCase {"named so, with no mark: the year it was added is no birth",
            birthday("a", "DTSTART;VALUE=DATE:20250101\nSUMMARY:祖父の誕生日\nRRULE:FREQ=YEARLY\n"), 2027,
            {"2027-01-01 祖父の誕生日"}},
        OccasionCase {"marked, but monthly: no age",
            birthday("a",
                "DTSTART;VALUE=DATE:20260115\nSUMMARY:誕生日会\nRRULE:FREQ=MONTHLY;COUNT=2\n"
                "CATEGORIES:BIRTHDAY\n"),
            2026, {"2026-01-15 誕生日会", "2026-02-15 誕生日会"}},
        OccasionCase {"a moved instance keeps its series' years",
            birthday(
                "a", "DTSTART;VALUE=DATE:20200320\nSUMMARY:颯太\nRRULE:FREQ=YEARLY\nCATEGORIES:BIRTHDAY\n")
                + birthday(
                    "a", "RECURRENCE-ID;VALUE=DATE:20270320\nDTSTART;VALUE=DATE:20270321\nSUMMARY:颯太\n"),
            2027, {"2027-03-21 颯太（7歳）"}},
        OccasionCase {"every other year counts no age",
            birthday("a",
                "DTSTART;VALUE=DATE:20200320\nSUMMARY:颯太\nRRULE:FREQ=YEARLY;INTERVAL=2\n"
                "CATEGORIES:BIRTHDAY\n"),
            2026, {"2026-03-20 颯太"}}));

TEST_F(EventsHome, AddedBirthdayCountsItsYears)
{
    // --birthday alone is enough: it writes both the category that marks a birthday and the yearly
    // rule, and the two together are what gives an age later.
    const Run added = run({"events", "add", "2020-03-20", "颯太の誕生日", "--birthday"});
    ASSERT_EQ(added.code, 0) << added.err;
    const std::string text = readAll(eventsPath());
    EXPECT_NE(text.find("CATEGORIES:BIRTHDAY"), std::string::npos) << text;
    EXPECT_NE(text.find("RRULE:FREQ=YEARLY"), std::string::npos) << text;
    const std::string uid = added.out.substr(0, added.out.size() - 1);
    // list, days and cal must agree on the name with its age. From 2020 to 2027 makes seven.
    EXPECT_EQ(run({"events", "list", "2027", "3"}).out, "2027-03-20\t颯太の誕生日（7歳）\t" + uid + "\n");
    EXPECT_EQ(eventsColumn("2027").at("2027-03-20"), "颯太の誕生日（7歳）");
    const Run cal = run({"cal", "2027", "3"});
    EXPECT_NE(cal.out.find("3月20日 颯太の誕生日（7歳）"), std::string::npos) << cal.out;
    // An age needs a yearly series, so another repeat beside --birthday is wrong usage and ends
    // with 2.
    const Run monthly = run({"events", "add", "2020-03-20", "x", "--birthday", "--monthly"});
    EXPECT_EQ(monthly.code, 2);
    EXPECT_NE(monthly.err.find("--birthday"), std::string::npos) << monthly.err;
}

// cal lists the 吉日 when asked, after the 雑節 of the day.
TEST_F(EventsHome, CalListsTheKichijitsu)
{
    // The option names the 吉日 first, yet the output puts 彼岸入り before 一粒万倍日: the order in a line is
    // fixed and does not follow the option. Several names of a day are joined with a middle dot.
    const Run cal = run({"cal", "--notes", "kichijitsu,zassetsu", "2026", "3"});
    ASSERT_EQ(cal.code, 0) << cal.err;
    EXPECT_NE(cal.out.find("3月5日 天赦日・一粒万倍日\n"), std::string::npos) << cal.out;
    EXPECT_NE(cal.out.find("3月17日 彼岸入り・一粒万倍日\n"), std::string::npos) << cal.out;
    // Without the option the 吉日 stay out, so the usual output of cal is not changed by them.
    EXPECT_EQ(run({"cal", "2026", "3"}).out.find("天赦日"), std::string::npos);
}

} // namespace

namespace {

// Google's export of a yearly evening service: a zone, an EXDATE, an alarm, and one moved
// instance with its own alarm.
EventCalendar googleYearly()
{
    // If the file cannot be opened, the text is empty. readIcs refuses that with an error, as the
    // first of the broken cases shows, so the check below reports it.
    std::ifstream in(std::string(SOLNEA_ICS_CORPUS) + "/rie-google-yearly-exdate.ics");
    std::stringstream text;
    text << in.rdbuf();
    IcsReadResult r = readIcs(text.str());
    EXPECT_TRUE(r.error.empty()) << r.error;
    return EventCalendar(std::move(r.calendar));
}

// Counts every place where what begins, moving on by one character each time. It must not be
// called with an empty text, which would match at every position.
int count(const std::string &text, std::string_view what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// An edit in 予定… writes what the form shows and keeps the rest of the event as the file had it.
TEST(EventEdit, KeepsWhatTheFormDoesNotShow)
{
    // What a user changes in the form. All four cases also rename the event; the flags say what
    // else happens.
    struct Case {
        const char *name;
        bool moveDays;
        Repeat repeat;
        bool birthday;
    };
    for (const Case c : {Case {"renamed only", false, Repeat::Yearly, false},
             Case {"now a birthday", false, Repeat::Yearly, true},
             Case {"repeat dropped", false, Repeat::None, false},
             Case {"moved a day", true, Repeat::Yearly, false}}) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, since replace changes the calendar.
        EventCalendar calendar = googleYearly();
        const std::vector<EventInfo> before = calendar.events();
        // The file has the series and one moved instance under the same UID. They count as one
        // event for the form.
        ASSERT_EQ(before.size(), 1u);
        const EventInfo &info = before[0];
        // Starts from the values the form would show and changes only what the case asks for.
        // count and until are carried over, so an untouched limit is not taken for a change of the
        // rule.
        EventDraft draft {.start = info.start,
            .end = info.end,
            .summary = "晩課（聖ヨセフ）",
            .repeat = c.repeat,
            .birthday = c.birthday,
            .count = info.count,
            .until = info.until};
        // The event begins and ends on the same day, 1 August 2014, so both move to the 2nd and
        // the end does not fall before the start.
        if (c.moveDays)
            draft.start.day = draft.end.day = info.start.day + 1;
        ASSERT_TRUE(calendar.replace(info.uid, draft));
        const std::string text = calendar.text();
        // EXDATE and RECURRENCE-ID name days of the old series. They are kept while the days and
        // the yearly rule stay, and must go when either changes, because they would then point at
        // instances that no longer exist.
        const bool seriesKept = !c.moveDays && c.repeat == Repeat::Yearly;

        // Just one: the series takes the new name, and a moved instance that is kept does not have
        // its own summary written over.
        EXPECT_EQ(count(text, "SUMMARY:晩課（聖ヨセフ）"), 1) << text;
        EXPECT_NE(text.find("STATUS:CONFIRMED"), std::string::npos);
        EXPECT_NE(text.find("X-WR-ALARMUID:0D3A9816"), std::string::npos) << "the series' alarm";
        EXPECT_EQ(
            text.find("DTSTART;TZID=America/Los_Angeles:20140801T190000") != std::string::npos, !c.moveDays)
            << "the hour and zone stay while the days do";
        EXPECT_EQ(text.find("EXDATE") != std::string::npos, seriesKept) << text;
        EXPECT_EQ(text.find("RECURRENCE-ID") != std::string::npos, seriesKept) << text;
        EXPECT_EQ(text.find("CATEGORIES:BIRTHDAY") != std::string::npos, c.birthday);
        EXPECT_NE(text.find("SEQUENCE:2"), std::string::npos);
        EXPECT_EQ(calendar.events().size(), 1u);
        // The same values must come back out of the calendar, so opening the form again shows what
        // was entered.
        const EventInfo after = calendar.events()[0];
        EXPECT_EQ(after.summary, "晩課（聖ヨセフ）");
        EXPECT_EQ(after.repeat, c.repeat);
        EXPECT_EQ(after.start, draft.start);
        // What is written reads back as the same events, as the store checks before it writes.
        IcsReadResult back = readIcs(text);
        EXPECT_TRUE(back.error.empty()) << back.error;
    }
}

// An anniversary edited without the birthday box stays an anniversary.
TEST(EventEdit, AnAnniversaryStaysOne)
{
    IcsReadResult r = readIcs("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\n"
                              "UID:w\r\nDTSTAMP:20200101T000000Z\r\nDTSTART;VALUE=DATE:20170520\r\n"
                              "RRULE:FREQ=YEARLY\r\nSUMMARY:結婚記念日\r\nCATEGORIES:ANNIVERSARY\r\n"
                              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(r.error.empty()) << r.error;
    EventCalendar calendar(std::move(r.calendar));
    const EventInfo info = calendar.events().at(0);
    // Makes sure that the category is recognised before the edit; without this the last check
    // could not tell keeping it from never having read it.
    ASSERT_EQ(info.occasion.kind, OccasionKind::Anniversary);
    ASSERT_TRUE(calendar.replace("w",
        EventDraft {.start = info.start,
            .end = info.end,
            .summary = "わたしたちの結婚記念日",
            .repeat = Repeat::Yearly}));
    // The draft leaves birthday at its default. That may take away a birthday mark, but not the
    // anniversary, which the form has no box for.
    EXPECT_EQ(calendar.events().at(0).occasion.kind, OccasionKind::Anniversary) << calendar.text();
}

namespace {

struct SharedDay {
    const char *name;
    // Given in the order in which they are written to the file, which is also the order expected
    // on the day.
    std::vector<std::string> summaries; // of events all on 2026-04-02, in the file's order
    std::vector<std::string> shown;
};

class EventsOfOneDay : public testing::TestWithParam<SharedDay>
{
};

TEST_P(EventsOfOneDay, AreEachNamedOnceInTheirOrder)
{
    std::string text = kHead;
    // Each event gets a UID of its own, so equal summaries are still separate events. Only the
    // listing of a day merges them, by their name.
    int uid = 0;
    for (const std::string &summary : GetParam().summaries)
        text += "BEGIN:VEVENT\nUID:u" + std::to_string(uid++)
            + "\nDTSTART;TZID=Asia/Tokyo:20260402T090000\nDURATION:PT1H\nSUMMARY:" + summary
            + "\nEND:VEVENT\n";
    IcsReadResult r = readIcs(text + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    // One month is enough, passed as a span of length one. The days are indexed from 1, so days[2]
    // is 2 April.
    MonthNotes april = notesOfMonth(2026, 4, NoteGroups {});
    addEventNotes(calendar, std::span(&april, 1));
    EXPECT_EQ(april.days[2].events, GetParam().shown);
}

// In the last case 歯医者 comes again after 会議: it keeps the first place and the later one is
// dropped, so repeats need not stand side by side. The names are used unchanged as test names,
// hence the underscores.
INSTANTIATE_TEST_SUITE_P(Names, EventsOfOneDay,
    testing::Values(SharedDay {"two", {"会議", "歯医者"}, {"会議", "歯医者"}},
        SharedDay {"repeated", {"会議", "会議", "歯医者"}, {"会議", "歯医者"}},
        SharedDay {"repeated_later", {"歯医者", "会議", "歯医者", "買い物"}, {"歯医者", "会議", "買い物"}}),
    [](const testing::TestParamInfo<SharedDay> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The colour each event is shown in: its own COLOR over its calendar's, as RFC 7986, Apple and
// Google write them; a colour no calendar program writes is none.
struct ColourCase {
    // Goes into the test's name as it is, so only letters, digits and underscores will do.
    const char *name;
    std::string calendarLines;
    std::string eventLines;
    // The colour in the one form the program passes on: a name or # with six digits, in small
    // letters. Empty stands for no colour.
    std::string colour;
};

class EventColours : public testing::TestWithParam<ColourCase>
{
};

TEST_P(EventColours, OwnColourOverTheCalendars)
{
    // The calendar's lines go before the first VEVENT, which makes them properties of the
    // calendar; the event's lines go inside it.
    IcsReadResult r = readIcs("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\n" + GetParam().calendarLines
        + "BEGIN:VEVENT\nUID:c\nDTSTART;VALUE=DATE:20260402\nSUMMARY:色\n" + GetParam().eventLines
        + "END:VEVENT\n" + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    MonthNotes april = notesOfMonth(2026, 4, NoteGroups {});
    addEventNotes(calendar, std::span(&april, 1));
    ASSERT_EQ(april.days[2].events, std::vector<std::string> {"色"});
    const std::vector<std::string> &colours = april.days[2].eventColours;
    // The list of colours may be empty when no event of the day has one, so front() is reached
    // only when there is an entry. Both forms count as no colour.
    EXPECT_EQ(colours.empty() ? std::string() : colours.front(), GetParam().colour);
}

// #34C759FF loses its last two digits, the alpha, and #0a8 is widened by doubling each digit to
// #00aa88. Within the calendar, COLOR goes before Apple's property. In the last case neither the
// rgb() form nor a # with five digits is accepted, so nothing remains.
INSTANTIATE_TEST_SUITE_P(Written, EventColours,
    testing::Values(ColourCase {"none", "", "", ""},
        ColourCase {"own_name", "", "COLOR:Turquoise\n", "turquoise"},
        ColourCase {"apple", "X-APPLE-CALENDAR-COLOR:#E78074\n", "", "#e78074"},
        ColourCase {"apple_with_alpha", "X-APPLE-CALENDAR-COLOR:#34C759FF\n", "", "#34c759"},
        ColourCase {"google", "X-WR-CALCOLOR:#0B8043\n", "", "#0b8043"},
        ColourCase {"calendar_rfc7986", "COLOR:crimson\nX-APPLE-CALENDAR-COLOR:#E78074\n", "", "crimson"},
        ColourCase {"own_wins", "X-APPLE-CALENDAR-COLOR:#E78074\n", "COLOR:navy\n", "navy"},
        ColourCase {"short_hex", "", "COLOR:#0a8\n", "#00aa88"},
        ColourCase {"not_a_colour", "X-WR-CALCOLOR:rgb(1,2,3)\n", "COLOR:#12345\n", ""}),
    [](const testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.name); });

// An Apple export (through SabreDAV) with its calendar's colour: every day of the series in it,
// read as it is and imported into the events file (one calendar of many imports), where it stays
// with the events and importing it again changes nothing.
TEST(EventColours, AnAppleExportGivesItsCalendarsColour)
{
    const std::string text
        = readAll(std::string(SOLNEA_ICS_CORPUS) + "/rie-one_day_event_repeat_every_day.ics");
    // Gathers the colours of all days over twelve years. A result with a single entry means that
    // no day lacks the colour, since a day without one would add an empty string.
    const auto coloursOf = [](const EventCalendar &calendar) {
        std::set<std::string> colours;
        int days = 0;
        calendar.forEachDay({2019, 1, 1}, {2030, 12, 31}, [&](const EventDay &d) {
            colours.insert(std::string(d.colour));
            ++days;
        });
        // The series must give several days, or the single colour would say nothing about the
        // repeats.
        EXPECT_GT(days, 1);
        return colours;
    };
    IcsReadResult r = readIcs(text);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(coloursOf(EventCalendar(std::move(r.calendar))), std::set<std::string> {"#e78074"});

    EventCalendar store;
    EXPECT_EQ(store.merge(EventCalendar(readIcs(text).calendar)).added, 1);
    // Goes through the written text on purpose: the colour belonged to the imported calendar, and
    // the events file has room for events of many calendars, so it has to be carried along with
    // the event.
    IcsReadResult stored = readIcs(store.text());
    ASSERT_TRUE(stored.error.empty()) << stored.error;
    EXPECT_EQ(coloursOf(EventCalendar(std::move(stored.calendar))), std::set<std::string> {"#e78074"});
    // Merged from the same text as before. The colour kept with the stored event must not make it
    // look different from the event as it arrives.
    const MergeCounts again = store.merge(EventCalendar(readIcs(text).calendar));
    EXPECT_EQ(again.unchanged, 1);
    EXPECT_EQ(again.added + again.updated, 0);
}

} // namespace

namespace {

// A subscription's colour, chosen in the program, goes before the colour the feed gives its
// calendar, but not before an event's own COLOR.
TEST(EventColours, ASubscriptionsColourGoesBeforeItsFeeds)
{
    // Two events of the same feed on one day: the first has only the feed's colour to go by, the
    // second brings its own.
    IcsReadResult r
        = readIcs("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nX-APPLE-CALENDAR-COLOR:#E78074\n"
                  "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260402\nSUMMARY:フィードの色\nEND:VEVENT\n"
                  "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20260402\nSUMMARY:自分の色\nCOLOR:navy\n"
                  "END:VEVENT\n"
            + kTail);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const EventCalendar calendar(std::move(r.calendar));
    const EventOrigin family {"家族", 0xff2e8b57u};
    MonthNotes april = notesOfMonth(2026, 4, NoteGroups {});
    // The third argument, left null here, is where warnings would go; the fourth says which
    // subscription the events come from.
    addEventNotes(calendar, std::span(&april, 1), nullptr, &family);
    const DayExtras &day = april.days[2];
    ASSERT_EQ(day.events, (std::vector<std::string> {"フィードの色", "自分の色"}));
    // One entry for each event, even where it is empty, so that colours and events can be matched
    // by their index.
    ASSERT_EQ(day.eventColours.size(), 2u);
    EXPECT_EQ(day.eventColours[0], ""); // the subscription's green, from its origin
    EXPECT_EQ(day.eventColours[1], "navy");
    // The origin still carries the chosen colour. An event without an entry of its own in
    // eventColours is drawn with this one.
    EXPECT_EQ(day.eventOrigins.at(0), family);
}

} // namespace
