// SPDX-License-Identifier: GPL-3.0-or-later
// solnea events refresh with 10 subscriptions of 1,000 events each on a web server on 127.0.0.1,
// from the process's start to its end, beside curl fetching the same 10 files in one run; the two
// in turns so that both meet the same load. Two cases: every calendar changed since the last
// refresh (each fetched whole, read, checked and written), and none changed (each answered 304).
//   bench_subscriptions [ROUNDS]
#include "bench/programrun.h"
#include "tests/support/httptestserver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using solnea::HttpTestServer;
using solnea::bench::medianRun;
using solnea::bench::ProgramRun;
using solnea::bench::runProgram;

namespace {

constexpr int kCalendars = 10;
// By i % 4 these fall into 250 yearly birthdays, 250 weekly lessons and 500 timed meetings.
constexpr int kEvents = 1000;

// A family's and an office's year: all-day birthdays, weekly lessons, timed meetings in a zone.
QByteArray calendar(int which, int round)
{
    // Only X-ROUND depends on the round. The events stay the same, so a new round changes the file
    // without changing the work of reading it.
    QByteArray text
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\nX-WR-CALNAME:カレンダー "
        + QByteArray::number(which) + "\r\nX-ROUND:" + QByteArray::number(round) + "\r\n";
    for (int i = 0; i < kEvents; ++i) {
        // The longest of the three forms is under 100 characters, so none is cut short.
        char line[512];
        // Days stop at 28, so each date exists in any month, February included. For i = 59 this
        // gives month 12, day 4: a meeting on 2027-12-04 from 11:00 to 11:30 UTC.
        const int month = 1 + i % 12, day = 1 + i % 28;
        // The years run from 1950 to 2019; i = 100 gives 1980-05-17.
        if (i % 4 == 0)
            std::snprintf(line, sizeof line, "DTSTART;VALUE=DATE:%04d%02d%02d\r\nRRULE:FREQ=YEARLY\r\n",
                1950 + i % 70, month, day);
        else if (i % 4 == 1)
            std::snprintf(line, sizeof line,
                "DTSTART;TZID=Asia/"
                "Tokyo:2026%02d%02dT170000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=20\r\n",
                month, day);
        else
            std::snprintf(line, sizeof line,
                "DTSTART:2027%02d%02dT%02d0000Z\r\nDTEND:2027%02d%02dT%02d3000Z\r\n", month, day, i % 24,
                month, day, i % 24);
        // The calendar and event numbers together keep each UID unique across the ten files, and
        // the same from round to round.
        text += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(which) + "-" + QByteArray::number(i)
            + "@example.org\r\nDTSTAMP:20260101T000000Z\r\n" + line + "SUMMARY:予定 " + QByteArray::number(i)
            + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The server's files and the subscribed addresses both use this name, so the two must agree.
QString name(int which)
{
    return QStringLiteral("c%1.ics").arg(which);
}

// The maximum and the failure mark look at all runs, so one bad run shows even when the median
// looks fine.
void report(const char *what, const std::vector<ProgramRun> &runs)
{
    double worst = 0;
    bool ok = true;
    for (const ProgramRun &r : runs) {
        worst = std::max(worst, r.ms);
        ok = ok && r.ok;
    }
    const ProgramRun m = medianRun(runs);
    std::printf("  %-34s median %7.1f ms  max %7.1f ms  cpu %7.1f ms  peak %6ld KiB%s\n", what, m.ms, worst,
        m.cpuMs, m.peakKb, ok ? "" : "  (FAILED)");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max lifts that and negative values to 1, so
    // "abc" means one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir home;
    // The child processes inherit these, which points their home, data and settings at the
    // temporary folder instead of the user's own. They must be set before the first subscribe.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    HttpTestServer server;
    for (int i = 0; i < kCalendars; ++i)
        server.addFile(name(i), calendar(i, 0));
    if (const QString problem = server.start(); !problem.isEmpty()) {
        std::fprintf(stderr, "bench_subscriptions: %s\n", qPrintable(problem));
        return 1;
    }
    const QString solnea = QStringLiteral(SOLNEA_EXECUTABLE);
    // With --fail an HTTP error gives curl a nonzero exit status instead of a saved error page.
    QStringList curlArgs {QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("--compressed")};
    for (int i = 0; i < kCalendars; ++i) {
        const QString url = server.url(QStringLiteral("/files/") + name(i));
        curlArgs << QStringLiteral("-o") << QStringLiteral("/dev/null") << url;
        // Set up untimed, its warning (an http:// address) kept out of the figures.
        QProcess subscribe;
        subscribe.start(solnea, {QStringLiteral("events"), QStringLiteral("subscribe"), url});
        // waitForFinished also returns false when the program could not start, so the exit code is
        // read only after a real end.
        if (!subscribe.waitForFinished(60000) || subscribe.exitCode() != 0) {
            std::fprintf(stderr, "bench_subscriptions: subscribing to %s failed\n", qPrintable(url));
            return 1;
        }
    }

    std::vector<ProgramRun> changed, changedCurl, same, sameCurl;
    for (int round = 1; round <= rounds; ++round) {
        // All ten files are replaced before the first refresh. That refresh takes in the new text,
        // so the second, with nothing replaced between, finds nothing changed; swapping the two
        // would swap what they measure.
        for (int i = 0; i < kCalendars; ++i)
            server.addFile(name(i), calendar(i, round));
        changed.push_back(runProgram(solnea, {QStringLiteral("events"), QStringLiteral("refresh")}));
        changedCurl.push_back(runProgram(QStringLiteral("/usr/bin/curl"), curlArgs));
        same.push_back(runProgram(solnea, {QStringLiteral("events"), QStringLiteral("refresh")}));
        // curl keeps nothing between runs and sends no condition, so it fetches the files whole
        // here too, while the refresh beside it can be answered with 304.
        sameCurl.push_back(runProgram(QStringLiteral("/usr/bin/curl"), curlArgs));
    }
    std::printf(
        "solnea events refresh: %d subscriptions of %d events on 127.0.0.1, %d rounds (goal < 2000 ms)\n",
        kCalendars, kEvents, rounds);
    report("all changed: solnea events refresh", changed);
    report("all changed: curl, the same files", changedCurl);
    report("none changed: solnea events refresh", same);
    report("none changed: curl, the same files", sameCurl);
    // Both cases must stay under the goal by their medians; curl's times are for comparison and do
    // not count.
    const bool met = medianRun(changed).ms < 2000 && medianRun(same).ms < 2000;
    std::printf("  goal %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
