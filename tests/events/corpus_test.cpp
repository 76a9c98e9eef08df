// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar files other programs wrote (tests/data/ics): the days each event is shown on, against
// an expansion made apart from the program (tools/ics-expected.py), and the import of each by the
// real executable, which may refuse a file in Japanese but never crash, hang or brick the store.
#include "events/eventcalendar.h"
#include "events/icsreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using solnea::LocalDate;

const std::filesystem::path kCorpus = SOLNEA_ICS_CORPUS;
constexpr LocalDate kFirst {1996, 1, 1};
constexpr LocalDate kLast {2030, 12, 31};

// The files of a folder of the corpus, as paths from its top.
std::vector<std::string> corpusFiles(const std::string &folder = {})
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(kCorpus / folder)) {
        if (entry.path().extension() == ".ics")
            names.push_back((std::filesystem::path(folder) / entry.path().filename()).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The calendar files and what the fuzz target found.
std::vector<std::string> importedFiles()
{
    std::vector<std::string> names = corpusFiles();
    const std::vector<std::string> found = corpusFiles("fuzz-found");
    names.insert(names.end(), found.begin(), found.end());
    return names;
}

std::string readAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string testName(const testing::TestParamInfo<std::string> &info)
{
    std::string name = std::filesystem::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// "UID | summary" → the days it is shown on.
using Days = std::map<std::string, std::set<LocalDate>>;

struct Expected {
    Days days;
    std::set<std::string> uids; // "*" stands for an event the file gives no UID
};

// "== UID | SUMMARY", then "YYYY-MM DD DD ..." lines; "#" lines are comments.
Expected readExpected(const std::filesystem::path &path)
{
    Expected expected;
    std::ifstream in(path);
    std::string line;
    std::string key;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("== ", 0) == 0) {
            key = line.substr(3);
            expected.uids.insert(key.substr(0, key.find(" | ")));
            expected.days[key];
            continue;
        }
        std::istringstream words(line);
        std::string month;
        words >> month;
        LocalDate date;
        if (std::sscanf(month.c_str(), "%d-%d", &date.year, &date.month) != 2)
            continue;
        while (words >> date.day)
            expected.days[key].insert(date);
    }
    return expected;
}

std::string dateText(const LocalDate &d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string listed(const std::vector<LocalDate> &dates)
{
    constexpr std::size_t kShown = 12;
    std::string text;
    for (std::size_t i = 0; i < dates.size() && i < kShown; ++i)
        text += (i ? " " : "") + dateText(dates[i]);
    if (dates.size() > kShown)
        text += " … (" + std::to_string(dates.size()) + " in all)";
    return text;
}

// What differs, one event a line: "  UID | summary: missing …; extra …".
std::string difference(const Days &expected, const Days &actual)
{
    std::set<std::string> keys;
    for (const auto &[key, days] : expected)
        keys.insert(key);
    for (const auto &[key, days] : actual)
        keys.insert(key);
    std::string text;
    static const std::set<LocalDate> none;
    for (const std::string &key : keys) {
        const auto e = expected.find(key);
        const auto a = actual.find(key);
        const std::set<LocalDate> &want = e == expected.end() ? none : e->second;
        const std::set<LocalDate> &got = a == actual.end() ? none : a->second;
        std::vector<LocalDate> missing;
        std::vector<LocalDate> extra;
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
        std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
        if (missing.empty() && extra.empty())
            continue;
        text += "  " + key + ":";
        if (!missing.empty())
            text += " missing " + listed(missing) + ";";
        if (!extra.empty())
            text += " extra " + listed(extra) + ";";
        text += "\n";
    }
    return text;
}

class CorpusDays : public testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite()
    {
        // The expected days are Tokyo's dates.
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }
};

TEST_P(CorpusDays, ShowsTheDaysOfAnIndependentExpansion)
{
    const std::filesystem::path file = kCorpus / GetParam();
    const Expected expected = readExpected(kCorpus / "expected" / (file.stem().string() + ".days"));
    solnea::IcsReadResult read = solnea::readIcs(readAll(file));
    Days actual;
    if (read.calendar) {
        const solnea::EventCalendar calendar(std::move(read.calendar));
        calendar.forEachDay(kFirst, kLast, [&](const solnea::EventDay &d) {
            std::string uid(d.uid);
            if (!expected.uids.contains(uid))
                uid = "*";
            actual[uid + " | " + solnea::oneLine(d.summary)].insert(d.date);
        });
    }
    std::erase_if(actual, [](const auto &entry) { return entry.second.empty(); });
    Days want = expected.days;
    std::erase_if(want, [](const auto &entry) { return entry.second.empty(); });
    const std::string diff = difference(want, actual);
    EXPECT_TRUE(diff.empty()) << GetParam() << (read.error.empty() ? "" : "\n  refused: " + read.error)
                              << "\n"
                              << diff;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusDays, testing::ValuesIn(corpusFiles()), testName);

class CorpusImport : public testing::TestWithParam<std::string>
{
protected:
    struct Run {
        bool finished = false;
        bool crashed = false;
        int code = -1;
        QString out;
        QString err;
    };

    Run solnea(const QString &home, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SOLNEA_EXECUTABLE), args);
        Run r;
        r.finished = p.waitForFinished(60000);
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        r.crashed = p.exitStatus() == QProcess::CrashExit;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static bool japanese(const QString &text)
    {
        static const QRegularExpression kana(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
        return text.contains(kana);
    }
};

TEST_P(CorpusImport, EndsWithAnAnswerInJapanese)
{
    // A fresh home in the build folder for each file.
    QTemporaryDir home(QDir::currentPath() + QStringLiteral("/corpus-home-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    const QString file = QString::fromStdString((kCorpus / GetParam()).string());
    const Run imported = solnea(home.path(), {QStringLiteral("events"), QStringLiteral("import"), file});
    ASSERT_TRUE(imported.finished) << "import did not end within a minute";
    ASSERT_FALSE(imported.crashed) << "import crashed\n" << imported.err.toStdString();
    ASSERT_TRUE(imported.code == 0 || imported.code == 1) << "exit " << imported.code << "\n"
                                                          << imported.err.toStdString();
    // A file is refused only when nothing in it can be shown.
    const std::filesystem::path expectedDays
        = kCorpus / "expected" / (std::filesystem::path(GetParam()).stem().string() + ".days");
    if (std::filesystem::exists(expectedDays) && !readExpected(expectedDays).days.empty()) {
        EXPECT_EQ(imported.code, 0) << "refused although it has events to show\n"
                                    << imported.err.toStdString();
    }
    if (imported.code == 1) {
        EXPECT_TRUE(japanese(imported.err)) << imported.err.toStdString();
        return;
    }
    EXPECT_TRUE(japanese(imported.out + imported.err)) << (imported.out + imported.err).toStdString();
    // What the import stored can be read back.
    const Run listed = solnea(home.path(), {QStringLiteral("events"), QStringLiteral("list")});
    ASSERT_TRUE(listed.finished) << "list did not end within a minute";
    EXPECT_FALSE(listed.crashed) << listed.err.toStdString();
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    // And its events expanded, with every zone the file brought.
    const Run days = solnea(home.path(), {QStringLiteral("days"), QStringLiteral("2025")});
    ASSERT_TRUE(days.finished) << "days did not end within a minute";
    EXPECT_FALSE(days.crashed) << days.err.toStdString();
    EXPECT_EQ(days.code, 0) << days.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusImport, testing::ValuesIn(importedFiles()), testName);

// The lines the warnings name, found from the components' order, are those libical is told while
// it reads, and the events built without its parser are the same, for every file: zones (which
// libical puts first) among events, several calendars in one text, nesting, damage.
class CorpusLines : public testing::TestWithParam<std::string>
{
};

std::string textOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a read gave: its calendar and what could be read of a damaged one, as text.
std::string writtenOf(solnea::IcsReadResult &read)
{
    std::string text;
    for (solnea::IcalComponentPtr *c : {&read.calendar, &read.readable})
        text += *c ? solnea::EventCalendar(std::move(*c)).text() : std::string("(none)\n");
    return text;
}

TEST_P(CorpusLines, NamesTheLinesLibicalIsToldOf)
{
    const std::string text = textOf(kCorpus / GetParam());
    solnea::IcsReadResult placed = solnea::readIcs(text);
    solnea::IcsReadResult marked = solnea::readIcsMarkingLines(text);
    EXPECT_EQ(placed.error, marked.error);
    EXPECT_EQ(placed.warnings, marked.warnings);
    // The events built without libical's parser are those it builds.
    EXPECT_EQ(writtenOf(placed), writtenOf(marked));
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusLines, testing::ValuesIn(importedFiles()), testName);

TEST(CorpusLines, ZonesAmongEventsAndCalendarsJoined)
{
    // Every component with a warning of its own, zones before, between and after events, in two
    // calendars, one of them cut off.
    const std::string zone = "BEGIN:VTIMEZONE\r\nTZID:Own/%1\r\nBEGIN:STANDARD\r\n"
                             "DTSTART:99991399T000000\r\nTZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\n"
                             "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    const auto zoneNamed = [&](const std::string &name) {
        std::string z = zone;
        return z.replace(z.find("%1"), 2, name);
    };
    const auto event = [](const std::string &name) {
        return "BEGIN:VEVENT\r\nUID:" + name + "\r\nDTSTART;TZID=Unknown/" + name
            + ":20260101T090000\r\nSUMMARY:" + name
            + "\r\nFOO-BAR:1\r\nDTEND:2026\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\n"
              "END:VALARM\r\nEND:VEVENT\r\n";
    };
    const std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + zoneNamed("A") + event("a")
        + zoneNamed("B") + event("b") + event("c") + zoneNamed("C") + "END:VCALENDAR\r\n";
    const std::string second = "BEGIN:VCALENDAR\r\n" + event("d") + zoneNamed("D") + event("e");
    const std::string plain
        = "BEGIN:VEVENT\r\nUID:p\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260105\r\n"
          "SUMMARY:plain\\, with a comma\r\nEND:VEVENT\r\n";
    const std::string mixed = "BEGIN:VCALENDAR\r\n" + plain + event("f") + plain + zoneNamed("E") + plain
        + event("g") + "END:VCALENDAR\r\n";
    for (const std::string &text : {calendar, calendar + calendar, calendar + second, mixed, mixed + calendar,
             calendar + mixed + second}) {
        solnea::IcsReadResult placed = solnea::readIcs(text);
        solnea::IcsReadResult marked = solnea::readIcsMarkingLines(text);
        EXPECT_EQ(placed.error, marked.error);
        EXPECT_EQ(placed.warnings, marked.warnings);
        EXPECT_GT(marked.warnings.size(), 4u);
        EXPECT_EQ(writtenOf(placed), writtenOf(marked));
    }
}

} // namespace
