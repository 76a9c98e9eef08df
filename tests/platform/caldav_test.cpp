// SPDX-License-Identifier: GPL-3.0-or-later
// CalDAV answers as servers write them: the same properties whatever the prefixes, statuses of
// their own per property, calendar text in CDATA; the joined copy and the copy kept on disk.
#include "platform/caldavclient.h"
#include "platform/davmultistatus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace solnea {
namespace {

// Checks how CalDAV answers are read and how a calendar copy is joined and stored as text.
// Recorded answers are loaded by fixture() and go through parsed() into a DavMultistatus, whose
// fields the tests compare with written-out values. The later tests build a CalDavCopy, one of
// them from such an answer, and pass it to joinedCalendar() or through copyText() and
// readCopyText(). Refusals are tested too: bodies that are no multistatus, and stored text that
// was cut or extended.
std::string fixture(const std::string &name)
{
    // Binary mode keeps line ends as they are in the file. A file that cannot be opened yields an
    // empty string, which the parser is expected to refuse, so parsed() then fails with the file's
    // name.
    std::ifstream in(std::string(SOLNEA_DAV_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
// parse the caller still gets a result, so tests assert the number of responses before they index
// into them.
DavMultistatus parsed(const std::string &name, const std::string &url)
{
    DavMultistatus m;
    std::string error;
    EXPECT_TRUE(parseDavMultistatus(fixture(name), url, m, error)) << name << ": " << error;
    return m;
}

// An empty string in the table means that the answer must not yield that property. The two
// Nextcloud answers give one address each, while the iCloud one gives both. The "%40" in the
// expected addresses has to stay encoded.
TEST(DavMultistatus, principalAndHomeWhateverThePrefixes)
{
    struct Case {
        const char *file;
        const char *url;
        const char *principal;
        const char *home;
    };
    const Case cases[] = {
        {"nextcloud-principal.xml", "https://cloud.example.org/remote.php/dav/",
            "https://cloud.example.org/remote.php/dav/principals/users/alice%40example.org/", ""},
        {"nextcloud-home-set.xml",
            "https://cloud.example.org/remote.php/dav/principals/users/alice%40example.org/", "",
            "https://cloud.example.org/remote.php/dav/calendars/alice%40example.org/"},
        {"icloud-principal.xml", "https://caldav.icloud.example/",
            "https://caldav.icloud.example/10345678/principal/",
            "https://caldav.icloud.example/10345678/calendars/"},
    };
    for (const Case &c : cases) {
        const DavMultistatus m = parsed(c.file, c.url);
        ASSERT_EQ(m.responses.size(), 1u) << c.file;
        EXPECT_EQ(m.responses[0].currentUserPrincipal, c.principal) << c.file;
        EXPECT_EQ(m.responses[0].calendarHome, c.home) << c.file;
        // A property the server has not (404) is not taken for an empty one it has.
        EXPECT_FALSE(m.responses[0].componentSetGiven) << c.file;
    }
}

TEST(DavMultistatus, calendarsOfAHome)
{
    // The flag "set" is apart from the component list because an empty list is ambiguous: it tells
    // a calendar that names no component set from one whose set was given.
    struct Calendar {
        std::string href, name, colour, token, ctag;
        bool calendar, set;
        std::vector<std::string> components;
    };
    const std::string nc = "https://cloud.example.org/remote.php/dav/calendars/alice%40example.org/";
    const std::string ic = "https://caldav.icloud.example/10345678/calendars/";
    struct Case {
        const char *file;
        std::string url;
        std::vector<Calendar> expected;
    };
    // Rows are matched by index, so they must stand in the order of the answer. The home itself
    // and "inbox/" are collections but no calendars; "work/" is a calendar without a component set
    // or a name.
    const Case cases[] = {
        {"nextcloud-calendars.xml", nc,
            {
                {nc, "", "", "", "", false, false, {}},
                {nc + "family/", "家族", "#E8533C", "http://sabre.io/ns/sync/41",
                    "http://sabre.io/ns/sync/41", true, true, {"VEVENT"}},
                {nc + "tasks/", "買い物", "", "http://sabre.io/ns/sync/7", "", true, true, {"VTODO"}},
                {nc + "inbox/", "", "", "", "", false, false, {}},
                {nc + "work/", "", "", "", "3145", true, false, {}},
            }},
        {"icloud-calendars.xml", ic,
            {
                {ic, "", "", "", "", false, false, {}},
                {ic + "home/", "Home", "#1BADF8", "", "HwoQEgwAAA", true, true, {"VEVENT"}},
            }},
    };
    for (const Case &c : cases) {
        const DavMultistatus m = parsed(c.file, c.url);
        ASSERT_EQ(m.responses.size(), c.expected.size()) << c.file;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const DavResponse &r = m.responses[i];
            const Calendar &e = c.expected[i];
            // Adds the address to each failure message below, which would otherwise not tell which
            // calendar of the answer differs.
            SCOPED_TRACE(e.href);
            EXPECT_EQ(r.href, e.href);
            EXPECT_TRUE(r.collection);
            EXPECT_EQ(r.calendar, e.calendar);
            EXPECT_EQ(r.displayName, e.name);
            EXPECT_EQ(r.color, e.colour);
            EXPECT_EQ(r.syncToken, e.token);
            EXPECT_EQ(r.ctag, e.ctag);
            EXPECT_EQ(r.componentSetGiven, e.set);
            EXPECT_EQ(r.components, e.components);
        }
    }
}

// Two levels are told apart here: the sync token belongs to the whole answer, while etag and
// status belong to one response. Status 0 stands for a response without a status of its own, and
// 404 for a resource that is not there.
TEST(DavMultistatus, syncReportAndMultiget)
{
    const DavMultistatus sync
        = parsed("rfc6578-sync.xml", "http://calendar.example.com/home/cyrusdaboo/collection/");
    EXPECT_EQ(sync.syncToken, "http://example.com/ns/sync/1234");
    ASSERT_EQ(sync.responses.size(), 3u);
    // The quotes are part of the etag and must be kept, since HTTP compares etags with them.
    EXPECT_EQ(sync.responses[0].etag, "\"00001-abcd1\"");
    EXPECT_EQ(sync.responses[0].status, 0);
    EXPECT_EQ(sync.responses[2].href, "http://calendar.example.com/home/cyrusdaboo/collection/calendar.ics");
    EXPECT_EQ(sync.responses[2].status, 404);

    const DavMultistatus got = parsed("rfc4791-multiget.xml", "https://cal.example.com/bernard/work/");
    ASSERT_EQ(got.responses.size(), 3u);
    EXPECT_EQ(got.responses[0].href, "https://cal.example.com/bernard/work/abcd1.ics");
    // rfind() with position 0 can match only at the start, so this is a "starts with" test. The
    // line ends are bare newlines here; the joined copy is expected to have CRLF.
    EXPECT_EQ(got.responses[0].calendarData.rfind("BEGIN:VCALENDAR\n", 0), 0u);
    // CDATA is the text as it stands, entities and all.
    EXPECT_NE(got.responses[1].calendarData.find("SUMMARY:Event &amp; #2\n"), std::string::npos);
    EXPECT_TRUE(got.responses[2].calendarData.empty());
    EXPECT_EQ(got.responses[2].status, 404);
}

TEST(DavMultistatus, refusesWhatIsNoMultistatus)
{
    // The login page is well-formed XML, so it has to be refused for its root element. The last
    // body breaks off after a complete href: a response already begun must not make the answer
    // acceptable.
    const char *bodies[] = {
        "",
        "<html><body>Login</body></html>",
        // The right name in another namespace.
        "<multistatus xmlns=\"urn:other\"><response/></multistatus>",
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a</d:href>",
    };
    for (const char *body : bodies) {
        DavMultistatus m;
        std::string error;
        EXPECT_FALSE(parseDavMultistatus(body, "https://x.example/", m, error)) << body;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CalDavCopy, joinedOnceForEachTimeZone)
{
    const DavMultistatus got = parsed("rfc4791-multiget.xml", "https://cal.example.com/bernard/work/");
    CalDavCopy copy;
    for (const DavResponse &r : got.responses) {
        // The third response is a 404 without calendar text, so two resources go into the copy.
        if (!r.calendarData.empty())
            copy.resources.push_back({r.href, r.etag, r.calendarData});
    }
    const std::string joined = joinedCalendar(copy);
    // Counts occurrences in the joined text. Most patterns end in CRLF, so they also fail if a
    // line keeps the bare newline of its source.
    const auto count = [&](const std::string &what) {
        std::size_t n = 0;
        for (auto at = joined.find(what); at != std::string::npos; at = joined.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("BEGIN:VCALENDAR\r\n"), 1u);
    EXPECT_EQ(count("END:VCALENDAR\r\n"), 1u);
    EXPECT_EQ(count("BEGIN:VTIMEZONE\r\n"), 1u);
    EXPECT_EQ(count("BEGIN:VEVENT\r\n"), 2u);
    EXPECT_EQ(count("UID:74855313FA803DA593CD579A@example.com\r\n"), 1u);
    EXPECT_EQ(count("RRULE:FREQ=DAILY;COUNT=5\r\n"), 1u);
    // The first resource's zone, whole (with its daylight part).
    EXPECT_EQ(count("BEGIN:DAYLIGHT\r\n"), 1u);
    // The PRODID lines of the source calendars must go: one joined calendar has one header of its
    // own.
    EXPECT_EQ(count("PRODID:-//Example Corp."), 0u);
}

TEST(CalDavCopy, keptTextReadsBackByteForByte)
{
    CalDavCopy copy;
    // A newline and spaces inside the token would break a format that simply splits at lines or
    // blanks.
    copy.syncToken = "http://radicale.org/ns/sync/\n12 3";
    copy.ctag = "";
    // The length is given because a plain literal would end at the NUL byte: 17 bytes for the
    // first line with its CRLF, 7 for "href 9" with its newline, and the NUL make 25. The "href 9"
    // line looks like a field of the stored text and must be read back as data.
    copy.resources
        = {{"https://x.example/b.ics", "\"e 2\"", std::string("BEGIN:VCALENDAR\r\nhref 9\n\0x", 25)},
            {"https://x.example/a.ics", "", ""}};
    CalDavCopy back;
    ASSERT_TRUE(readCopyText(copyText(copy), back));
    EXPECT_EQ(back.syncToken, copy.syncToken);
    ASSERT_EQ(back.resources.size(), 2u);
    // Sorted by href.
    EXPECT_EQ(back.resources[0].href, "https://x.example/a.ics");
    // The resources went in as b, a and come back as a, b, so index 1 here is compared with index
    // 0 of the original.
    EXPECT_EQ(back.resources[1].data, copy.resources[0].data);
    EXPECT_EQ(back.resources[1].etag, "\"e 2\"");

    const std::string text = copyText(copy);
    // In turn: the last byte missing, a cut after 30 bytes, another format altogether, and a
    // complete text with one more field behind it.
    for (const std::string &broken :
        {text.substr(0, text.size() - 1), text.substr(0, 30), std::string("{}"), text + "href 3\nabc\n"}) {
        // Starts out filled, so the check on the token shows that a refused text does not wipe the
        // copy already held.
        CalDavCopy kept = copy;
        EXPECT_FALSE(readCopyText(broken, kept)) << broken.size();
        EXPECT_EQ(kept.syncToken, copy.syncToken);
    }
}

} // namespace
} // namespace solnea
