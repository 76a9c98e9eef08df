// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/davcaldavclient.h"

#include "platform/davmultistatus.h"
#include "platform/httpclient.h"
#include "platform/secretstore.h"

#include <QUrl>

#include <algorithm>
#include <map>
#include <set>

namespace solnea {

namespace {

// Finds a user's calendars on a CalDAV server and keeps local copies of them up to date. Each
// operation builds an XML body, puts it in an Exchange and passes it to send, which follows
// redirects, sorts failures into outcomes and parses the 207 answer. discover lists the calendars,
// fetch reads one whole, and update brings an existing copy forward by sync token or, without one,
// by collection tag and etags. Resources are matched through sameUrl, because servers may spell
// one address in several ways. The caller's copy is replaced only once an operation has succeeded.
const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// Begins with a space because it is pasted straight after the name of a root element. The prefixes
// here must match those in the request bodies below.
const char kNamespaces[]
    = " xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\""
      " xmlns:cs=\"http://calendarserver.org/ns/\" xmlns:i=\"http://apple.com/ns/ical/\"";

// For text placed inside a request body: a sync token or path holding an ampersand or angle
// bracket would otherwise break the XML.
std::string escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Stands in for a calendar's missing display name: the path /dav/home/work/ gives "work". A path
// of slashes alone gives an empty name.
std::string lastSegment(const std::string &url)
{
    QString path = QUrl(QString::fromStdString(url)).path();
    while (path.endsWith(u'/'))
        path.chop(1);
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(u'/') + 1).toUtf8()).toStdString();
}

// The same resource however the server spells its path (%40 or @, a trailing slash).
std::string sameUrl(const std::string &url)
{
    // The result is a key for comparing and is not sent anywhere. On one https host, /a%40b/ and
    // /a@b both give https|host|-1|/a@b, where -1 means that no port was written.
    const QUrl u = QUrl(QString::fromStdString(url)).adjusted(QUrl::StripTrailingSlash);
    return (u.scheme().toLower() + u'|' + u.host().toLower() + u'|' + QString::number(u.port()) + u'|'
        + u.path(QUrl::FullyDecoded))
        .toStdString();
}

// The window covers last year, this year and the next two: 2030 gives the start of 2029 up to the
// start of 2033, in UTC.
std::string timeRange(int thisYear)
{
    return "<c:time-range start=\"" + std::to_string(thisYear - 1) + "0101T000000Z\" end=\""
        + std::to_string(thisYear + 3) + "0101T000000Z\"/>";
}

// Gives a copy the same order however the server lists its resources.
bool byHref(const CalDavResource &a, const CalDavResource &b)
{
    return a.href < b.href;
}

} // namespace

// The caller fills the first four fields, in this order. send fills the last two and changes url
// to the address that answered after redirects. An empty depth sends no Depth header.
struct DavCalDavClient::Exchange {
    std::string method;
    std::string url;
    std::string depth;
    std::string body;
    HttpResponse response;
    DavMultistatus multistatus;
};

// The year is taken once, so the window asked for by fetch does not move while the object lives.
DavCalDavClient::DavCalDavClient(HttpClient &http, std::string user, std::string password, int thisYear)
    : m_http(http)
    , m_user(std::move(user))
    , m_password(std::move(password))
    , m_thisYear(thisYear)
{ }

DavCalDavClient::~DavCalDavClient()
{
    forgetSecret(m_password);
}

// Done means a 207 answer that parsed; any other status is Failed, apart from 401. A refusal by
// the server leaves e.response.error at None, which is how syncCollection tells it from a broken
// connection.
DavCalDavClient::Outcome DavCalDavClient::send(Exchange &e, std::string &error)
{
    HttpRequest request;
    request.method = e.method;
    request.url = e.url;
    request.user = m_user;
    // This copy of the password must reach forgetSecret on each way out of the function, so a new
    // return needs the call too.
    request.password = m_password;
    request.body = e.body;
    request.headers.push_back({"Content-Type", "application/xml; charset=utf-8"});
    if (!e.depth.empty())
        request.headers.push_back({"Depth", e.depth});
    // Redirects followed here, not by the client: the method and the body go along (a client
    // may send a redirected request without its body), and the password only to the same host.
    request.maxRedirects = 0;
    // Lets the HTTP client stop in the middle of an exchange; the check in the loop covers the
    // time between exchanges.
    request.cancelled = m_cancelled;
    // Each hop is compared with this first address, not with the hop before it, so a chain of
    // redirects cannot lead away step by step.
    const QUrl first(QString::fromStdString(e.url));
    for (int hops = 0;; ++hops) {
        // Once cancelled no further exchange is begun: a sync is several of them.
        if (m_cancelled && m_cancelled->load()) {
            forgetSecret(request.password);
            error = "取得をやめました";
            e.response.error = HttpError::Cancelled;
            return Outcome::Cancelled;
        }
        e.response = m_http.send(request);
        const int status = e.response.status;
        const std::string location = e.response.header("location");
        // A redirect status without a location also leaves the loop, and then fails below for not
        // being 207.
        if (e.response.error != HttpError::None || location.empty()
            || (status != 301 && status != 302 && status != 303 && status != 307 && status != 308))
            break;
        // A location may be relative, so it is resolved against the address just asked: "../b/"
        // from /a/c becomes /b/.
        const QUrl next
            = QUrl(QString::fromStdString(request.url)).resolved(QUrl(QString::fromStdString(location)));
        const bool sameHost = next.host().compare(first.host(), Qt::CaseInsensitive) == 0;
        const bool downgrade = first.scheme() == u"https" && next.scheme() != u"https";
        // Five redirects are followed and a sixth is refused, so at most six requests are sent.
        // Going from http to https is allowed.
        if (hops == 5 || !sameHost || downgrade || (next.scheme() != u"https" && next.scheme() != u"http")) {
            forgetSecret(request.password);
            error = hops == 5 ? "CalDAV サーバーの転送が多すぎます"
                              : "CalDAV サーバーが別のサーバーへ転送しました（パスワードは送っていません）";
            return Outcome::Failed;
        }
        request.url = next.toString(QUrl::FullyEncoded).toStdString();
    }
    forgetSecret(request.password);
    // Hrefs in the answer belong to the address that gave it, so the parser and discover's
    // comparison need this one and not the address first asked.
    e.url = request.url;
    if (e.response.error != HttpError::None) {
        error = e.response.message;
        return e.response.error == HttpError::Cancelled ? Outcome::Cancelled : Outcome::Failed;
    }
    if (e.response.status == 401) {
        error = "CalDAV サーバーがユーザー名とパスワードを受け付けませんでした（401）";
        return Outcome::Unauthorized;
    }
    if (e.response.status != 207) {
        error
            = "CalDAV サーバーが " + e.method + " に " + std::to_string(e.response.status) + " で答えました";
        return Outcome::Failed;
    }
    return parseDavMultistatus(e.response.body, e.url, e.multistatus, error) ? Outcome::Done
                                                                             : Outcome::Failed;
}

// Asks the given address, then the well-known one if needed, then the principal for its calendar
// home, and last lists that home. A home the server named may hold no calendars and still give
// Done; a guessed home without any is Failed.
DavCalDavClient::Outcome DavCalDavClient::discover(
    const std::string &url, std::vector<CalDavCalendar> &found, std::string &error)
{
    found.clear();
    const std::string principalProps = std::string(kXmlHead) + "<d:propfind" + kNamespaces
        + "><d:prop><d:current-user-principal/><c:calendar-home-set/><d:resourcetype/><d:displayname/>"
          "<i:calendar-color/><c:supported-calendar-component-set/></d:prop></d:propfind>";
    // The principal, at the address given and else where RFC 6764 says to look.
    std::string principal, home;
    const QUrl given(QString::fromStdString(url));
    const std::string wellKnown
        = given.resolved(QUrl(QStringLiteral("/.well-known/caldav"))).toString().toStdString();
    std::string firstError;
    for (const std::string &at : {url, wellKnown}) {
        Exchange e {"PROPFIND", at, "0", principalProps, {}, {}};
        const Outcome o = send(e, error);
        // Neither a refused password nor a cancellation is helped by trying the second address, so
        // the search ends here.
        if (o == Outcome::Unauthorized || o == Outcome::Cancelled)
            return o;
        if (o != Outcome::Done) {
            // The second attempt overwrites error, so the first failure is kept; it concerns the
            // address the user gave.
            if (firstError.empty())
                firstError = error;
            continue;
        }
        for (const DavResponse &r : e.multistatus.responses) {
            // An address that is a calendar itself is the one calendar.
            if (r.calendar && sameUrl(r.href) == sameUrl(e.url)) {
                // The last field tells whether the calendar takes events. A server that does not
                // list the component types is assumed to allow them.
                found.push_back({r.href, r.displayName.empty() ? lastSegment(r.href) : r.displayName, r.color,
                    !r.componentSetGiven
                        || std::find(r.components.begin(), r.components.end(), "VEVENT")
                            != r.components.end()});
                return Outcome::Done;
            }
            if (principal.empty())
                principal = r.currentUserPrincipal;
            if (home.empty())
                home = r.calendarHome;
        }
        // Either one is enough to go on: a home is listed directly, a principal is asked for its
        // home first.
        if (!principal.empty() || !home.empty())
            break;
    }
    // A server that names no principal (an older one, a plain WebDAV folder of calendars): the
    // address given is taken for the calendar home, and its calendars listed when it has any.
    const bool guessedHome = principal.empty() && home.empty();
    if (guessedHome)
        home = url;
    // The principal is known to be set here, since with both empty the home was guessed above.
    if (home.empty()) {
        const std::string homeProps = std::string(kXmlHead) + "<d:propfind" + kNamespaces
            + "><d:prop><c:calendar-home-set/></d:prop></d:propfind>";
        Exchange e {"PROPFIND", principal, "0", homeProps, {}, {}};
        if (const Outcome o = send(e, error); o != Outcome::Done)
            return o;
        for (const DavResponse &r : e.multistatus.responses) {
            if (home.empty())
                home = r.calendarHome;
        }
        if (home.empty()) {
            error = "CalDAV サーバーがユーザーのカレンダーの場所を示しませんでした（calendar-home-set "
                    "がありません）";
            return Outcome::Failed;
        }
    }
    const std::string listProps = std::string(kXmlHead) + "<d:propfind" + kNamespaces
        + "><d:prop><d:resourcetype/><d:displayname/><i:calendar-color/>"
          "<c:supported-calendar-component-set/><d:sync-token/><cs:getctag/></d:prop></d:propfind>";
    const std::string noUser = firstError.empty()
        ? "このアドレスの CalDAV サーバーがユーザーを示しませんでした（current-user-principal がありません）"
        : firstError;
    // Depth 1 covers the home and its direct children; calendars nested deeper are not listed.
    Exchange e {"PROPFIND", home, "1", listProps, {}, {}};
    if (const Outcome o = send(e, error); o != Outcome::Done) {
        // After a guess, a plain failure says little about the real cause, so the earlier error is
        // shown. Unauthorized and Cancelled keep their own messages.
        if (guessedHome && o == Outcome::Failed)
            error = noUser;
        return o;
    }
    for (const DavResponse &r : e.multistatus.responses) {
        // The answer also holds the home itself and collections of other kinds.
        if (!r.calendar)
            continue;
        const bool events = !r.componentSetGiven
            || std::find(r.components.begin(), r.components.end(), "VEVENT") != r.components.end();
        found.push_back(
            {r.href, r.displayName.empty() ? lastSegment(r.href) : r.displayName, r.color, events});
    }
    if (guessedHome && found.empty()) {
        error = noUser;
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// Fills just the fields of tags that are still empty, so callers pass a fresh CalDavCopy. A server
// that offers neither tag still gives Done, with both left empty.
DavCalDavClient::Outcome DavCalDavClient::collectionTag(
    const std::string &calendarUrl, CalDavCopy &tags, std::string &error)
{
    const std::string props = std::string(kXmlHead) + "<d:propfind" + kNamespaces
        + "><d:prop><d:sync-token/><cs:getctag/></d:prop></d:propfind>";
    Exchange e {"PROPFIND", calendarUrl, "0", props, {}, {}};
    if (const Outcome o = send(e, error); o != Outcome::Done)
        return o;
    for (const DavResponse &r : e.multistatus.responses) {
        if (tags.syncToken.empty())
            tags.syncToken = r.syncToken;
        if (tags.ctag.empty())
            tags.ctag = r.ctag;
    }
    return Outcome::Done;
}

DavCalDavClient::Outcome DavCalDavClient::fetch(
    const std::string &calendarUrl, CalDavCopy &copy, std::string &error)
{
    // The tags first: what changes after them is seen by the next update.
    CalDavCopy fresh;
    if (const Outcome o = collectionTag(calendarUrl, fresh, error); o != Outcome::Done)
        return o;
    const std::string query = std::string(kXmlHead) + "<c:calendar-query" + kNamespaces
        + "><d:prop><d:getetag/><c:calendar-data/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\">"
          "<c:comp-filter name=\"VEVENT\">"
        + timeRange(m_thisYear) + "</c:comp-filter></c:comp-filter></c:filter></c:calendar-query>";
    Exchange e {"REPORT", calendarUrl, "1", query, {}, {}};
    if (const Outcome o = send(e, error); o != Outcome::Done)
        return o;
    for (DavResponse &r : e.multistatus.responses) {
        // An entry without calendar data has nothing to store.
        if (!r.calendarData.empty())
            fresh.resources.push_back({r.href, r.etag, std::move(r.calendarData)});
    }
    std::sort(fresh.resources.begin(), fresh.resources.end(), byHref);
    // The first write to the caller's copy: a failure before this leaves it as it was.
    copy = std::move(fresh);
    return Outcome::Done;
}

// A href the server no longer has is simply absent from got and is no error; syncCollection reads
// such a gap as a removal. With no hrefs nothing is sent, which is the case when resources were
// only removed.
DavCalDavClient::Outcome DavCalDavClient::multiget(const std::string &calendarUrl,
    const std::vector<std::string> &hrefs, std::vector<CalDavResource> &got, std::string &error)
{
    got.clear();
    if (hrefs.empty())
        return Outcome::Done;
    std::string body = std::string(kXmlHead) + "<c:calendar-multiget" + kNamespaces
        + "><d:prop><d:getetag/><c:calendar-data/></d:prop>";
    // Sends the path alone, without scheme and host. Percent-encoding can leave an ampersand in
    // place, so the path is escaped for XML as well.
    for (const std::string &href : hrefs)
        body += "<d:href>"
            + escaped(QUrl(QString::fromStdString(href)).path(QUrl::FullyEncoded).toStdString())
            + "</d:href>";
    body += "</c:calendar-multiget>";
    Exchange e {"REPORT", calendarUrl, "1", body, {}, {}};
    if (const Outcome o = send(e, error); o != Outcome::Done)
        return o;
    for (DavResponse &r : e.multistatus.responses) {
        if (!r.calendarData.empty())
            got.push_back({r.href, r.etag, std::move(r.calendarData)});
    }
    return Outcome::Done;
}

namespace {

// The copy with the removed resources left out and the fetched ones put in.
void apply(CalDavCopy &copy, const std::set<std::string> &removed, std::vector<CalDavResource> &fetched)
{
    // With sameUrl as the key, a fetched resource replaces its old version even when the href is
    // spelled differently. Removal comes before insertion, so a resource found in both lists
    // stays.
    std::map<std::string, CalDavResource> byUrl;
    for (CalDavResource &r : copy.resources)
        byUrl[sameUrl(r.href)] = std::move(r);
    for (const std::string &href : removed)
        byUrl.erase(sameUrl(href));
    for (CalDavResource &r : fetched)
        byUrl[sameUrl(r.href)] = std::move(r);
    // The elements were moved from above and hold nothing usable.
    copy.resources.clear();
    for (auto &[key, r] : byUrl)
        copy.resources.push_back(std::move(r));
    // The map is ordered by its keys, not by href, so the order is made again.
    std::sort(copy.resources.begin(), copy.resources.end(), byHref);
}

} // namespace

// Asks for the changes since copy.syncToken, which must not be empty, and gets just their etags;
// multiget then reads the changed resources. When the token is refused, fetch reads the whole
// calendar and brings a new token.
DavCalDavClient::Outcome DavCalDavClient::syncCollection(
    const std::string &calendarUrl, CalDavCopy &copy, std::string &error)
{
    const std::string body = std::string(kXmlHead) + "<d:sync-collection" + kNamespaces + "><d:sync-token>"
        + escaped(copy.syncToken)
        + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
          "</d:sync-collection>";
    // The depth of the report is set by sync-level in the body, so the header stays at 0.
    Exchange e {"REPORT", calendarUrl, "0", body, {}, {}};
    const Outcome o = send(e, error);
    // A token the server no longer knows (RFC 6578 valid-sync-token, 403 or 409): anew.
    if (o == Outcome::Failed && e.response.error == HttpError::None
        && (e.response.status == 403 || e.response.status == 409
            || e.response.body.find("valid-sync-token") != std::string::npos))
        return fetch(calendarUrl, copy, error);
    if (o != Outcome::Done)
        return o;
    const std::string self = sameUrl(calendarUrl);
    std::set<std::string> removed;
    std::vector<std::string> changed;
    std::map<std::string, std::string> etags;
    for (const CalDavResource &r : copy.resources)
        etags[sameUrl(r.href)] = r.etag;
    for (const DavResponse &r : e.multistatus.responses) {
        // The report may name the calendar itself, which is not a resource to fetch.
        if (sameUrl(r.href) == self)
            continue;
        // 404 marks a removed resource. For others, an etag equal to the stored one needs no
        // fetch; a new href finds an empty stored etag and so counts as changed, as does an answer
        // without an etag.
        if (r.status == 404)
            removed.insert(r.href);
        else if (r.etag.empty() || etags[sameUrl(r.href)] != r.etag)
            changed.push_back(r.href);
    }
    if (removed.empty() && changed.empty()) {
        if (e.multistatus.syncToken.empty() || e.multistatus.syncToken == copy.syncToken)
            return Outcome::Unchanged;
        // Nothing changed but the token: Done rather than Unchanged makes update store it.
        copy.syncToken = e.multistatus.syncToken;
        return Outcome::Done;
    }
    std::vector<CalDavResource> fetched;
    // On failure the old token stays, so the next update asks for the same changes again.
    if (const Outcome got = multiget(calendarUrl, changed, fetched, error); got != Outcome::Done)
        return got;
    // A changed href the server no longer gives was removed after the report.
    std::set<std::string> given;
    for (const CalDavResource &r : fetched)
        given.insert(sameUrl(r.href));
    for (const std::string &href : changed) {
        if (!given.count(sameUrl(href)))
            removed.insert(href);
    }
    apply(copy, removed, fetched);
    // Stored after the resources are in place. The token belongs to the report, so later changes
    // appear in the next one.
    if (!e.multistatus.syncToken.empty())
        copy.syncToken = e.multistatus.syncToken;
    return Outcome::Done;
}

// For servers without sync tokens: lists the members with their etags and works out the
// differences here. Unchanged means that nothing was fetched or removed.
DavCalDavClient::Outcome DavCalDavClient::compareEtags(
    const std::string &calendarUrl, CalDavCopy &copy, std::string &error)
{
    const std::string props = std::string(kXmlHead) + "<d:propfind" + kNamespaces
        + "><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>";
    Exchange e {"PROPFIND", calendarUrl, "1", props, {}, {}};
    if (const Outcome o = send(e, error); o != Outcome::Done)
        return o;
    const std::string self = sameUrl(calendarUrl);
    std::map<std::string, std::string> had;
    for (const CalDavResource &r : copy.resources)
        had[sameUrl(r.href)] = r.etag;
    std::set<std::string> present, removed;
    std::vector<std::string> changed;
    for (const DavResponse &r : e.multistatus.responses) {
        // An entry skipped here is not added to present, so a resource answered with 404 is
        // removed from the copy below.
        if (sameUrl(r.href) == self || r.collection || r.status == 404)
            continue;
        present.insert(sameUrl(r.href));
        const auto it = had.find(sameUrl(r.href));
        // For a stored etag "a1", the answer "a1" is skipped and "a2" is fetched; a new href or a
        // missing etag is fetched too.
        if (it == had.end() || r.etag.empty() || it->second != r.etag)
            changed.push_back(r.href);
    }
    for (const CalDavResource &r : copy.resources) {
        if (!present.count(sameUrl(r.href)))
            removed.insert(r.href);
    }
    if (changed.empty() && removed.empty())
        return Outcome::Unchanged;
    std::vector<CalDavResource> fetched;
    if (const Outcome got = multiget(calendarUrl, changed, fetched, error); got != Outcome::Done)
        return got;
    apply(copy, removed, fetched);
    return Outcome::Done;
}

DavCalDavClient::Outcome DavCalDavClient::update(
    const std::string &calendarUrl, CalDavCopy &copy, std::string &error)
{
    // The work is done on a second copy, so a failure halfway leaves the caller's resources and
    // tags matching each other.
    CalDavCopy next = copy;
    Outcome o;
    if (!next.syncToken.empty()) {
        o = syncCollection(calendarUrl, next, error);
    } else {
        // Without sync the collection's tag says whether anything changed at all.
        CalDavCopy tags;
        o = collectionTag(calendarUrl, tags, error);
        if (o != Outcome::Done)
            return o;
        // The server supports sync but this copy has no token yet. A full fetch gives resources
        // and token together, and later updates can use syncCollection.
        if (!tags.syncToken.empty())
            return fetch(calendarUrl, copy, error);
        if (!tags.ctag.empty() && tags.ctag == next.ctag)
            return Outcome::Unchanged;
        o = compareEtags(calendarUrl, next, error);
        // This tag was read before the etags were listed, so a change made in between shows as a
        // different tag next time.
        if (o == Outcome::Done || o == Outcome::Unchanged)
            next.ctag = tags.ctag;
        // The resources are the same but the tag is new. Done makes the copy keep it; otherwise
        // each later update would list the etags again.
        if (o == Outcome::Unchanged && next.ctag != copy.ctag)
            o = Outcome::Done;
    }
    if (o == Outcome::Done)
        copy = std::move(next);
    return o;
}

} // namespace solnea
