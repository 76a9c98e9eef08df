// SPDX-License-Identifier: GPL-3.0-or-later
// The CalDAV client over the real HTTP client: a real Radicale on loopback (discovery, the range
// of a fetch, sync by token, a token the server no longer takes), and recorded answers in the
// shapes of servers that cannot run here (Nextcloud behind /.well-known, iCloud's namespaces, a
// server with ETags and no sync).
#include "platform/curlhttpclient.h"
#include "platform/davcaldavclient.h"
#include "tests/support/davreplayserver.h"
#include "tests/support/radicaleserver.h"

#include <QTest>

using solnea::CalDavCalendar;
using solnea::CalDavClient;
using solnea::CalDavCopy;
using solnea::CurlHttpClient;
using solnea::DavCalDavClient;
using solnea::testing::DavReplayServer;
using solnea::testing::RadicaleServer;

namespace {

// Runs discover, fetch and update against two kinds of loopback server and compares the results as
// short strings. The Radicale test carries one CalDavCopy through its steps, so each update starts
// from the token and resources the step before left. The recorded tests set routes first and then
// read the server's log, to see which requests the client made as well as what it returned.
QByteArray calendarEvent(
    const QByteArray &uid, const QByteArray &start, const QByteArray &summary, const QByteArray &rule = {})
{
    // An all-day event with the CRLF line ends iCalendar asks for. The RRULE line is left out when
    // the rule is empty. The text goes in unescaped, so a summary with a comma, semicolon or line
    // break would need escaping by the caller.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + start + "\r\n"
        + (rule.isEmpty() ? QByteArray() : "RRULE:" + rule + "\r\n") + "SUMMARY:" + summary
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Takes the text between the first "UID:" and the end of its line, so "UID:piano" gives "piano";
// trimming drops a CR if one is left. It counts on each resource having a UID. Sorting makes the
// result independent of the order in which resources are stored.
QStringList uidsOf(const CalDavCopy &copy)
{
    QStringList uids;
    for (const auto &r : copy.resources) {
        const QString data = QString::fromStdString(r.data);
        const auto at = data.indexOf(QStringLiteral("UID:"));
        // XML gives its text's line ends as LF alone.
        uids << data.mid(at + 4, data.indexOf(u'\n', at) - at - 4).trimmed();
    }
    uids.sort();
    return uids;
}

// Puts name, the mark for calendars without events, a space and the colour into one string, in the
// order found. The space is there even without a colour, which is why expected values such as "仕事
// " end in one.
QStringList namesOf(const std::vector<CalDavCalendar> &calendars)
{
    QStringList names;
    for (const CalDavCalendar &c : calendars)
        names << QString::fromStdString(c.name + (c.events ? "" : " (no events)") + " " + c.colour);
    return names;
}

// Takes the list by value, so a temporary can be sorted and handed back. Used on both sides of a
// comparison where the order of discovery does not matter.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Each test builds its own server, client and copy, so the tests share no state and can run alone.
class TestCalDavClient : public QObject
{
    Q_OBJECT

private slots:
    void radicale()
    {
        // QSKIP returns from the test here, so nothing below runs without the server program.
        if (!RadicaleServer::installed())
            QSKIP("radicale is not installed");
        RadicaleServer server(QStringLiteral("alice"), QStringLiteral("kawa-no-nagare"));
        QVERIFY(server.start());
        // The colour goes in with an alpha part and is expected back from discovery as #E8533C,
        // without it.
        QCOMPARE(server.makeCalendar(
                     QStringLiteral("/alice/family/"), QStringLiteral("家族"), QStringLiteral("#E8533CFF")),
            201);
        QCOMPARE(server.makeCalendar(QStringLiteral("/alice/work/"), QStringLiteral("仕事")), 201);
        // This calendar declares VTODO as its one component, so discovery must still list it but
        // with events false.
        const QByteArray tasks
            = "<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" "
              "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
              "<D:set><D:prop><D:displayname>買い物</D:displayname><C:supported-calendar-component-set>"
              "<C:comp name=\"VTODO\"/></C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>";
        QCOMPARE(
            server.request("MKCALENDAR", QStringLiteral("/alice/tasks/"), tasks, "application/xml"), 201);
        // Piano and birthday both start before the fetched range and reach it only through their
        // repeat rule. A client that went by DTSTART alone would lose them.
        QCOMPARE(server.put(QStringLiteral("/alice/family/piano.ics"),
                     calendarEvent("piano", "20260106", "ピアノ", "FREQ=WEEKLY")),
            201);
        QCOMPARE(server.put(QStringLiteral("/alice/family/birthday.ics"),
                     calendarEvent("birthday", "19600314", "誕生日", "FREQ=YEARLY")),
            201);
        // Long before the range: not fetched.
        QCOMPARE(
            server.put(QStringLiteral("/alice/family/old.ics"), calendarEvent("old", "20100501", "昔の予定")),
            201);

        CurlHttpClient http;
        DavCalDavClient client(http, "alice", "kawa-no-nagare", 2027);
        std::string error;
        std::vector<CalDavCalendar> found;
        // From the server's root, and from a calendar's own address.
        QCOMPARE(client.discover(server.url().toString().toStdString(), found, error),
            CalDavClient::Outcome::Done);
        QCOMPARE(sorted(namesOf(found)),
            sorted({QStringLiteral("家族 #E8533C"), QStringLiteral("買い物 (no events) "),
                QStringLiteral("仕事 ")}));
        // The address is copied out of the list because the next discover replaces the contents of
        // found.
        std::string family;
        for (const CalDavCalendar &c : found) {
            if (c.name == "家族")
                family = c.url;
        }
        QCOMPARE(QString::fromStdString(family), server.url(QStringLiteral("/alice/family/")).toString());
        // Given one calendar's address, discovery returns that calendar alone and not its
        // neighbours.
        QCOMPARE(client.discover(family, found, error), CalDavClient::Outcome::Done);
        QCOMPARE(namesOf(found), QStringList {QStringLiteral("家族 #E8533C")});
        // The window closing: the exchange under way ends, nothing found.
        std::atomic<bool> closing {true};
        // The flag is already true when the call starts, so the result does not hang on timing.
        // The client keeps the pointer, so it is set back to null below; otherwise the later calls
        // would end as cancelled too.
        client.setCancelled(&closing);
        QCOMPARE(client.discover(family, found, error), CalDavClient::Outcome::Cancelled);
        client.setCancelled(nullptr);
        // Same user, wrong password: this has an outcome of its own, apart from Failed.
        DavCalDavClient wrong(http, "alice", "kawa", 2027);
        QCOMPARE(wrong.discover(family, found, error), CalDavClient::Outcome::Unauthorized);

        CalDavCopy copy;
        QCOMPARE(client.fetch(family, copy, error), CalDavClient::Outcome::Done);
        QCOMPARE(uidsOf(copy), QStringList({QStringLiteral("birthday"), QStringLiteral("piano")}));
        // The token is what the next update starts from; with nothing changed on the server since
        // the fetch, that update must report Unchanged.
        QVERIFY(!copy.syncToken.empty());
        QCOMPARE(client.update(family, copy, error), CalDavClient::Outcome::Unchanged);

        // Added, changed and removed on the server: only those are asked for again.
        QCOMPARE(
            server.put(QStringLiteral("/alice/family/trip.ics"), calendarEvent("trip", "20270503", "旅行")),
            201);
        // Replacing a resource may be answered with 201 or 204 depending on the server;
        // whole-number division by 100 turns either into 2.
        QCOMPARE(server.put(QStringLiteral("/alice/family/piano.ics"),
                     calendarEvent("piano", "20260107", "ピアノ（水）", "FREQ=WEEKLY"))
                / 100,
            2);
        QCOMPARE(server.remove(QStringLiteral("/alice/family/birthday.ics")), 200);
        const std::string before = copy.syncToken;
        QCOMPARE(client.update(family, copy, error), CalDavClient::Outcome::Done);
        QCOMPARE(uidsOf(copy), QStringList({QStringLiteral("piano"), QStringLiteral("trip")}));
        // The token has to move on with the copy, or the next update would be told of the same
        // changes again.
        QVERIFY(copy.syncToken != before);
        // The UID of piano is the same before and after the edit, so the list of UIDs cannot show
        // it; the new summary in the stored data does.
        bool changed = false;
        for (const auto &r : copy.resources)
            changed |= r.data.find("ピアノ（水）") != std::string::npos;
        QVERIFY(changed);

        // A token the server does not know: the copy is made anew, whole.
        copy.syncToken
            = "http://radicale.org/ns/sync/0000000000000000000000000000000000000000000000000000000000000000";
        // One resource is dropped locally while the server stays as it was. Both UIDs can only be
        // back afterwards if the client fetched the calendar again instead of keeping what it had.
        copy.resources.pop_back();
        QCOMPARE(client.update(family, copy, error), CalDavClient::Outcome::Done);
        QCOMPARE(uidsOf(copy), QStringList({QStringLiteral("piano"), QStringLiteral("trip")}));

        // The server gone: the copy is left as it was.
        server.stop();
        // A snapshot to compare with: a failed update must alter neither the resources nor the
        // token, so that a later one can carry on from them.
        const CalDavCopy kept = copy;
        QCOMPARE(client.update(family, copy, error), CalDavClient::Outcome::Failed);
        QVERIFY(!error.empty());
        QCOMPARE(uidsOf(copy), uidsOf(kept));
        QCOMPARE(copy.syncToken, kept.syncToken);
    }

    // A route reads as method, path, depth, a property the request names (or a dash), and the
    // answer: a status, a redirect with its target, or a fixture file. The last column is a line
    // expected in the server's log, which ends in the status sent.
    void recordedShapes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("asked");
        // The @ of the user name is percent-encoded here, and the expected addresses keep it so: a
        // client that decoded the path would not match.
        const QString nc = QStringLiteral("/remote.php/dav/calendars/alice%40example.org/");
        // The longest way: the root gives 404, /.well-known redirects, then the principal leads to
        // the home set, and the home set to the listing at depth 1.
        QTest::newRow("nextcloud, through /.well-known")
            << QStringLiteral("/")
            << QStringList {QStringLiteral("PROPFIND / 0 - 404"),
                   QStringLiteral(
                       "PROPFIND /.well-known/caldav 0 current-user-principal 301:/remote.php/dav/"),
                   QStringLiteral(
                       "PROPFIND /remote.php/dav/ 0 current-user-principal nextcloud-principal.xml"),
                   QStringLiteral(
                       "PROPFIND /remote.php/dav/principals/users/alice%40example.org/ 0 calendar-home-set "
                       "nextcloud-home-set.xml"),
                   "PROPFIND " + nc + " 1 displayname nextcloud-calendars.xml"}
            << QStringList({QStringLiteral("家族 #E8533C"), QStringLiteral("買い物 (no events) "),
                   QStringLiteral("work ")})
            << QStringList({nc + "family/", nc + "tasks/", nc + "work/"})
            << QStringLiteral("PROPFIND /.well-known/caldav 0 301");
        // Neither the start folder nor /.well-known leads to a user, so the client falls back to
        // listing the start folder itself at depth 1.
        QTest::newRow("a folder of calendars that names no user")
            << nc
            << QStringList {"PROPFIND " + nc + " 0 - plain-folder.xml",
                   QStringLiteral("PROPFIND /.well-known/caldav 0 - 404"),
                   "PROPFIND " + nc + " 1 displayname nextcloud-calendars.xml"}
            << QStringList({QStringLiteral("家族 #E8533C"), QStringLiteral("買い物 (no events) "),
                   QStringLiteral("work ")})
            << QStringList({nc + "family/", nc + "tasks/", nc + "work/"}) << "PROPFIND " + nc + " 1 207";
        QTest::newRow("icloud, namespaces on each element")
            << QStringLiteral("/")
            << QStringList {QStringLiteral("PROPFIND / 0 current-user-principal icloud-principal.xml"),
                   QStringLiteral("PROPFIND /10345678/calendars/ 1 displayname icloud-calendars.xml")}
            << QStringList {QStringLiteral("Home #1BADF8")}
            << QStringList {QStringLiteral("/10345678/calendars/home/")}
            << QStringLiteral("PROPFIND /10345678/calendars/ 1 207");
    }

    void recordedShapes()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, routes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, urls);
        QFETCH(QString, asked);
        DavReplayServer server;
        const QString started = server.start();
        // start() returns the problem as text, and an empty string when the server is up.
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(server.addFiles(QStringLiteral(SOLNEA_DAV_FIXTURES)));
        QVERIFY(server.setRoutes(routes));
        CurlHttpClient http;
        DavCalDavClient client(http, "alice@example.org", "pw", 2027);
        std::vector<CalDavCalendar> found;
        std::string error;
        QCOMPARE(client.discover(server.url(start).toStdString(), found, error), CalDavClient::Outcome::Done);
        QCOMPARE(namesOf(found), names);
        QStringList got;
        // The server's own address is cut off, so the table can hold plain paths.
        for (const CalDavCalendar &c : found)
            got << QString::fromStdString(c.url).remove(server.url({}));
        QCOMPARE(got, urls);
        // The names alone would not show which way the client went; the log does, and is printed
        // whole on failure.
        QVERIFY2(server.log().contains(asked), qPrintable(server.log().join(u'\n')));
    }

    // A server with ETags and a collection tag but no sync token (RFC 6578 not offered).
    void etagsWhereThereIsNoSyncToken()
    {
        DavReplayServer server;
        QVERIFY(server.start().isEmpty());
        const QString home = QStringLiteral("/10345678/calendars/home/");
        // DAV: is the default namespace here, so the elements put inside need no prefix, and those
        // of other namespaces carry their own xmlns.
        const auto multistatus = [](const QByteArray &responses) {
            return "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\">" + responses + "</multistatus>";
        };
        // One response with two propstats: the tag with 200, the sync token with 404. The client
        // has to read the status of each group and not take the empty sync-token element for a
        // token.
        const auto tag = [&](const QByteArray &ctag) {
            return multistatus("<response><href>/10345678/calendars/home/</href><propstat><prop>"
                               "<getctag xmlns=\"http://calendarserver.org/ns/\">"
                + ctag
                + "</getctag></prop><status>HTTP/1.1 200 OK</status></propstat><propstat><prop><sync-token/>"
                  "</prop><status>HTTP/1.1 404 Not Found</status></propstat></response>");
        };
        // The name serves as file name, UID and summary, so resource "a" is a.ics with UID a.
        // Without data it is a line of an ETag listing, with data an answer to a report. The event
        // is escaped because it sits as text inside XML.
        const auto resource = [](const QByteArray &name, const QByteArray &etag, bool data) {
            return "<response><href>/10345678/calendars/home/" + name
                + ".ics</href><propstat><prop><getetag>\"" + etag + "\"</getetag>"
                + (data ? "<calendar-data xmlns=\"urn:ietf:params:xml:ns:caldav\">"
                            + QString::fromUtf8(calendarEvent(name, "20270110", name))
                                  .toHtmlEscaped()
                                  .toUtf8()
                            + "</calendar-data>"
                        : QByteArray())
                + "</prop><status>HTTP/1.1 200 OK</status></propstat></response>";
        };
        QVERIFY(server.addFile(QStringLiteral("tag1.xml"), tag("c1")));
        QVERIFY(server.addFile(QStringLiteral("tag2.xml"), tag("c2")));
        QVERIFY(server.addFile(
            QStringLiteral("query.xml"), multistatus(resource("a", "1", true) + resource("b", "1", true))));
        // A listing at depth 1 also names the folder itself, which has no ETag and must not be
        // taken for an event.
        QVERIFY(server.addFile(QStringLiteral("etags.xml"),
            multistatus(
                "<response><href>/10345678/calendars/home/</href><propstat><prop><resourcetype><collection/>"
                "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                + resource("a", "1", false) + resource("c", "1", false))));
        // Holds c alone, so a can only stay in the copy if the client keeps its own data for it.
        QVERIFY(server.addFile(QStringLiteral("multiget.xml"), multistatus(resource("c", "1", true))));
        const QString report = "REPORT " + home + " 1 ";
        QVERIFY(server.setRoutes(
            {"PROPFIND " + home + " 0 getctag tag1.xml", report + "calendar-query query.xml"}));

        CurlHttpClient http;
        DavCalDavClient client(http, "alice", "pw", 2027);
        const std::string url = server.url(home).toStdString();
        CalDavCopy copy;
        std::string error;
        QCOMPARE(client.fetch(url, copy, error), CalDavClient::Outcome::Done);
        QCOMPARE(uidsOf(copy), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        // With no token stored, the updates below have to go by the collection tag.
        QVERIFY(copy.syncToken.empty());
        // The same tag: nothing else is asked.
        const qsizetype asked = server.log().size();
        // The server still answers c1, the tag from the fetch, so one PROPFIND settles it and the
        // log grows by a single line.
        QCOMPARE(client.update(url, copy, error), CalDavClient::Outcome::Unchanged);
        QCOMPARE(server.log().size(), asked + 1);

        // b removed, c added, a as it was: only c is fetched.
        QVERIFY(server.setRoutes({"PROPFIND " + home + " 0 getctag tag2.xml",
            "PROPFIND " + home + " 1 getetag etags.xml", report + "calendar-multiget multiget.xml"}));
        // c2 differs from the stored c1, so the ETags are listed and compared: a has "1" on both
        // sides and stays, b is not listed and goes, c is new and its data is asked for.
        QCOMPARE(client.update(url, copy, error), CalDavClient::Outcome::Done);
        QCOMPARE(uidsOf(copy), QStringList({QStringLiteral("a"), QStringLiteral("c")}));
        // The new tag is stored with the new resources; with the old one kept, the next update
        // would list the ETags again for nothing.
        QCOMPARE(copy.ctag, std::string("c2"));
        // The last request is the report for c, after the tag and the ETag listing.
        QVERIFY2(server.log().last() == "REPORT " + home + " 1 207", qPrintable(server.log().join(u'\n')));
    }
};

// Needs no display, since this main creates a QCoreApplication and no GUI one.
QTEST_GUILESS_MAIN(TestCalDavClient)
#include "tst_caldavclient.moc"
