// SPDX-License-Identifier: GPL-3.0-or-later
// solnea events refresh of a CalDAV calendar of 1,000 events on a real Radicale on 127.0.0.1, its
// password in a gnome-keyring on a bus of the bench's own, from the process's start to its end;
// beside curl asking the same server the least it could: the whole calendar-query REPORT when 10
// events changed (what a client without sync fetches), the same sync-collection REPORT when none
// did. The sides in turns, so that both meet the same load.
//   bench_caldav [ROUNDS]
#include "bench/programrun.h"
#include "platform/caldavclient.h"
#include "platform/libsecretstore.h"
#include "tests/support/keyringsession.h"
#include "tests/support/radicaleserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using solnea::bench::medianRun;
using solnea::bench::ProgramRun;
using solnea::bench::runProgram;

namespace {

// Starts a private keyring and a Radicale server, fills a calendar by PUT, stores the password and
// has the solnea executable subscribe. Each round then changes some events and times four runs,
// whose order matters: the first refresh takes in the changes, so that the second finds none, and
// curl's sync-collection uses the token kept after both. The programs inherit the environment that
// main sets for itself. The exit status is 0 only when both refresh medians stay under 2000 ms.
constexpr int kEvents = 1000;
constexpr int kChanged = 10;

// The UID and the dates depend on i alone and only the summary carries the round, so a later PUT
// changes the event's contents without making it another event. Event 0 is a yearly all-day one
// from 1950-01-01; event 1 is timed, 2027-02-02 at 01:00 UTC for an hour.
QByteArray calendarEvent(int i, int round)
{
    // The longest text is the yearly one with 46 characters. Days run from 1 to 28, so that every
    // month has them. The last line break is left to the code below, which joins the parts.
    char start[64];
    if (i % 3 == 0)
        std::snprintf(start, sizeof start, "DTSTART;VALUE=DATE:%04d%02d%02d\r\nRRULE:FREQ=YEARLY",
            1950 + i % 70, 1 + i % 12, 1 + i % 28);
    else
        std::snprintf(start, sizeof start, "DTSTART:2027%02d%02dT%02d0000Z\r\nDURATION:PT1H", 1 + i % 12,
            1 + i % 28, i % 24);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\nBEGIN:VEVENT\r\nUID:bench-"
        + QByteArray::number(i) + "\r\nDTSTAMP:20260101T000000Z\r\n" + start + "\r\nSUMMARY:予定 "
        + QByteArray::number(i) + " (" + QByteArray::number(round) + ")\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The maximum and the failure mark are taken over all runs, the other figures from the median run
// alone. One failed run is enough to mark the whole line.
void report(const char *what, const std::vector<ProgramRun> &runs)
{
    double worst = 0;
    bool ok = true;
    for (const ProgramRun &r : runs) {
        worst = std::max(worst, r.ms);
        ok = ok && r.ok;
    }
    const ProgramRun m = medianRun(runs);
    std::printf("  %-44s median %7.1f ms  max %7.1f ms  cpu %7.1f ms  peak %6ld KiB%s\n", what, m.ms, worst,
        m.cpuMs, m.peakKb, ok ? "" : "  (FAILED)");
}

// True only when the file opened and took every byte. f is closed on return, so a program started
// afterwards can read the contents.
bool write(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a word that is not a number; like 0 and negative counts it becomes one
    // round, so the lists of runs are never empty.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (!solnea::testing::RadicaleServer::installed() || !solnea::testing::KeyringSession::installed()) {
        std::fprintf(stderr, "bench_caldav: needs radicale, dbus-daemon and gnome-keyring-daemon\n");
        return 1;
    }
    QTemporaryDir box;
    const QString home = box.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    solnea::testing::KeyringSession keyring;
    const QString user = QStringLiteral("bench"), password = QStringLiteral("bench-password");
    solnea::testing::RadicaleServer server(user, password);
    // The keyring goes first; when it fails, the server is not started at all.
    if (!keyring.start(home) || !server.start()) {
        std::fprintf(stderr, "bench_caldav: the keyring or Radicale did not start\n");
        return 1;
    }
    // The programs run here find the keyring and the home as the bench's own environment.
    const QProcessEnvironment env = keyring.environment();
    for (const QString &name :
        {QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"), QStringLiteral("XDG_CONFIG_HOME"),
            QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")})
        qputenv(name.toUtf8().constData(), env.value(name).toUtf8());
    const QString calendar = QStringLiteral("/bench/family/");
    server.makeCalendar(calendar, QStringLiteral("家族"));
    for (int i = 0; i < kEvents; ++i) {
        // The division keeps the status's first digit: 201 and 204 give 2 and pass, 403 gives 4
        // and stops the bench.
        if (server.put(calendar + QStringLiteral("e%1.ics").arg(i), calendarEvent(i, 0)) / 100 != 2) {
            std::fprintf(stderr, "bench_caldav: Radicale took no event\n");
            return 1;
        }
    }
    // The store is used only after the bus address is in the environment. Without that, libsecret
    // would look for the keyring on the user's own session bus.
    solnea::LibsecretStore secrets;
    std::string error;
    const solnea::SecretKey key {
        QStringLiteral("http://127.0.0.1:%1").arg(server.port()).toStdString(), user.toStdString()};
    if (secrets.store(key, "bench", password.toStdString(), error) != solnea::SecretStore::Outcome::Done) {
        std::fprintf(stderr, "bench_caldav: %s\n", error.c_str());
        return 1;
    }
    const QString solnea = QStringLiteral(SOLNEA_EXECUTABLE);
    const QString url = server.url(calendar).toString();
    // Only the address and the user are passed here, so the password has to be in the keyring
    // before this.
    if (!runProgram(solnea,
            {QStringLiteral("events"), QStringLiteral("subscribe"), QStringLiteral("--caldav"), url,
                QStringLiteral("--user"), user})
             .ok) {
        std::fprintf(stderr, "bench_caldav: subscribing failed\n");
        return 1;
    }
    // curl's password from a file of its own, as the program's is from the keyring.
    const QString config = box.filePath(QStringLiteral("curl.config"));
    write(config, ("user = \"" + user + u':' + password + "\"\n").toUtf8());
    const QString query = box.filePath(QStringLiteral("query.xml"));
    // Every event has an occurrence between 2026 and 2030: the yearly ones recur in each of those
    // years and the timed ones lie in 2027. The filter therefore leaves none out and the answer
    // holds the whole calendar.
    write(query,
        "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/>"
        "<c:calendar-data/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter "
        "name=\"VEVENT\">"
        "<c:time-range start=\"20260101T000000Z\" end=\"20300101T000000Z\"/></c:comp-filter></c:comp-filter>"
        "</c:filter></c:calendar-query>");
    // --fail turns an HTTP error status into a failing exit, so that a refused request is not
    // timed as a good one. The @ makes curl read the body from the file, and the answer is thrown
    // away.
    const auto curl = [&](const QString &body, const QString &depth) {
        return runProgram(QStringLiteral("/usr/bin/curl"),
            {QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("-K"), config,
                QStringLiteral("-X"), QStringLiteral("REPORT"), QStringLiteral("-H"),
                QStringLiteral("Depth: ") + depth, QStringLiteral("-H"),
                QStringLiteral("Content-Type: application/xml"), QStringLiteral("--data-binary"), u'@' + body,
                QStringLiteral("-o"), QStringLiteral("/dev/null"), url});
    };
    // The sync token the program keeps, for curl's sync-collection.
    const auto syncBody = [&] {
        const QDir copies(home + QStringLiteral("/.local/share/solnea/subscriptions"));
        // The bench subscribes to one calendar only, so the first .caldav file is the one wanted.
        QFile kept(copies.filePath(copies.entryList({QStringLiteral("*.caldav")}).value(0)));
        solnea::CalDavCopy copy;
        if (kept.open(QIODevice::ReadOnly))
            solnea::readCopyText(kept.readAll().toStdString(), copy);
        const QString body = box.filePath(QStringLiteral("sync.xml"));
        write(body,
            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" + QByteArray::fromStdString(copy.syncToken)
                + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></"
                  "d:sync-collection>");
        return body;
    };

    std::vector<ProgramRun> changed, changedCurl, same, sameCurl;
    const QStringList refresh {QStringLiteral("events"), QStringLiteral("refresh")};
    for (int round = 1; round <= rounds; ++round) {
        for (int i = 0; i < kChanged; ++i) {
            // Each round moves on by ten events: round 1 changes 10 to 19, round 2 changes 20 to
            // 29, and round 100 comes round to 0 to 9.
            const int which = (round * kChanged + i) % kEvents;
            server.put(calendar + QStringLiteral("e%1.ics").arg(which), calendarEvent(which, round));
        }
        // This has to be the first refresh after the changes. curl's query below only reads and
        // keeps nothing, so it can fetch the same state without disturbing the next refresh.
        changed.push_back(runProgram(solnea, refresh));
        changedCurl.push_back(curl(query, QStringLiteral("1")));
        same.push_back(runProgram(solnea, refresh));
        // syncBody() reads the token again in each round, as a refresh may have stored a new one.
        // It is an argument and so finishes before curl starts, outside the measured time. WebDAV
        // sync wants Depth 0 here and gives the reach in sync-level, while the calendar-query
        // needs Depth 1 to reach the events.
        sameCurl.push_back(curl(syncBody(), QStringLiteral("0")));
    }
    std::printf("solnea events refresh: a CalDAV calendar of %d events on Radicale, 127.0.0.1, %d rounds\n",
        kEvents, rounds);
    report("10 changed: solnea events refresh (sync)", changed);
    report("10 changed: curl, the whole calendar-query", changedCurl);
    report("none changed: solnea events refresh", same);
    report("none changed: curl, the same sync-collection", sameCurl);
    // Only solnea's two medians decide; curl's are printed for comparison.
    const bool met = medianRun(changed).ms < 2000 && medianRun(same).ms < 2000;
    std::printf("  goal (< 2000 ms) %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
