// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A CalDAV server read, never written (RFC 4791, RFC 6578): the user's calendars found from any
// address on the server, each calendar's events over a range of years, and then only what
// changed, by the server's sync token or else by ETags. No Qt in this header: the events part
// uses it as it uses the HTTP client.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace solnea {

class HttpClient;

struct CalDavCalendar {
    std::string url; // absolute, as the server names it
    std::string name; // its display name, else the last part of its path
    std::string colour; // #RRGGBB, empty when the server gives none
    bool events = true; // false: the server says it holds no VEVENT (tasks, notes only)
};

// One calendar object resource: a file on the server, its ETag and its calendar text.
struct CalDavResource {
    std::string href;
    std::string etag;
    std::string data;
};

// What a calendar's copy was made from, kept between refreshes. resources are sorted by href.
struct CalDavCopy {
    std::string syncToken; // empty: the server gave none, ETags are compared instead
    std::string ctag;
    std::vector<CalDavResource> resources;
};

// The client the events part holds; made by the part that carries the network (davcaldavclient).
class CalDavClient
{
public:
    enum class Outcome {
        Done,
        Unchanged, // an update found nothing new
        Unauthorized, // 401: the user or the password is wrong
        Failed,
        Cancelled, // the flag of setCancelled() was set: the exchange under way ended
    };

    virtual ~CalDavClient() = default;

    // Set by another thread, it ends the exchange under way soon (the window closing).
    virtual void setCancelled(const std::atomic<bool> *cancelled) = 0;

    // From the address given (the server, a principal, a calendar home or a calendar itself):
    // the current user's principal, asked at that address and then at /.well-known/caldav, its
    // calendar home, and the calendars in it.
    virtual Outcome discover(const std::string &url, std::vector<CalDavCalendar> &found, std::string &error)
        = 0;

    // The whole copy, anew: a calendar-query over the range.
    virtual Outcome fetch(const std::string &calendarUrl, CalDavCopy &copy, std::string &error) = 0;
    // The copy brought up to date: sync-collection with its token (a token the server no longer
    // takes: fetched anew), or with no token the ETags compared; the changed resources fetched
    // with calendar-multiget. copy is changed only on Done.
    virtual Outcome update(const std::string &calendarUrl, CalDavCopy &copy, std::string &error) = 0;
};

// A client over http for the user with that password. The range a copy covers: 1 January of the
// year before thisYear to 31 December two years after it.
using CalDavClientMaker = std::function<std::unique_ptr<CalDavClient>(
    HttpClient &http, std::string user, std::string password, int thisYear)>;

// The calendar texts of a copy as one iCalendar file the lenient reader reads: every component
// of each resource's VCALENDAR, a time zone given by several resources once.
std::string joinedCalendar(const CalDavCopy &copy);

// A copy as the text kept beside the subscription's calendar, and back; false when the text is
// no such copy.
std::string copyText(const CalDavCopy &copy);
bool readCopyText(const std::string &text, CalDavCopy &copy);

} // namespace solnea
