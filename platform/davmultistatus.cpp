// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/davmultistatus.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace solnea {

namespace {

// These are compared with the URI a prefix stands for, never the prefix itself. The match is
// exact, so the colon of "DAV:" and the closing slashes belong to the names.
const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString kCalendarServer = QStringLiteral("http://calendarserver.org/ns/");
const QString kAppleIcal = QStringLiteral("http://apple.com/ns/ical/");

bool is(const QXmlStreamReader &x, const QString &ns, QLatin1StringView name)
{
    return x.namespaceUri() == ns && x.name() == name;
}

// Reads on to the end tag of the element at hand, so the caller must not skip it again. Child
// elements add their text; without that option one would put the reader into an error and end the
// whole parse.
std::string text(QXmlStreamReader &x)
{
    return x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString();
}

// A relative href is taken against the request's address: with a base path of /dav/cal/, "a.ics"
// becomes /dav/cal/a.ics, while "/x/" replaces the whole path. An absolute href stays as it is.
// The result is percent-encoded, a space being %20.
std::string resolved(const QUrl &base, const QString &href)
{
    return base.resolved(QUrl(href.trimmed())).toString(QUrl::FullyEncoded).toStdString();
}

// The first <href> inside the element at hand.
std::string hrefIn(QXmlStreamReader &x, const QUrl &base)
{
    std::string found;
    // Goes on after the first match, skipping the rest, so that the reader stands at the parent's
    // end tag as the caller's loop expects.
    while (x.readNextStartElement()) {
        if (found.empty() && is(x, kDav, QLatin1StringView("href")))
            found = resolved(base, x.readElementText());
        else
            x.skipCurrentElement();
    }
    return found;
}

// Apple's #RRGGBBAA and #RRGGBB both as #RRGGBB; anything else is no colour.
std::string colour(const std::string &value)
{
    // '#' with six or eight digits. The size is tested first, so value[0] is never read from an
    // empty string.
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#')
        return {};
    for (std::size_t i = 1; i < value.size(); ++i) {
        // The cast is needed because isxdigit is undefined for a negative char, which a non-ASCII
        // byte may be.
        if (!std::isxdigit(static_cast<unsigned char>(value[i])))
            return {};
    }
    // "#FF8800CC" gives "#FF8800": the alpha digits go, the letters' case stays.
    return value.substr(0, 7);
}

// readNextStartElement() returns false at the end tag of the enclosing element. Each branch must
// therefore consume its child entirely; one left open would have its own children read as
// properties, and its end tag would stop the loop early.
void readProp(QXmlStreamReader &x, const QUrl &base, DavResponse &r)
{
    while (x.readNextStartElement()) {
        if (is(x, kDav, QLatin1StringView("resourcetype"))) {
            while (x.readNextStartElement()) {
                // A resourcetype may hold several children, so the flags accumulate: a calendar
                // usually names both collection and calendar. is() only looks, hence the skip
                // afterwards.
                r.collection |= is(x, kDav, QLatin1StringView("collection"));
                r.calendar |= is(x, kCalDav, QLatin1StringView("calendar"));
                r.principal |= is(x, kDav, QLatin1StringView("principal"));
                x.skipCurrentElement();
            }
        } else if (is(x, kDav, QLatin1StringView("displayname"))) {
            r.displayName = text(x);
        } else if (is(x, kAppleIcal, QLatin1StringView("calendar-color"))) {
            r.color = colour(text(x));
        } else if (is(x, kDav, QLatin1StringView("sync-token"))) {
            r.syncToken = text(x);
        } else if (is(x, kCalendarServer, QLatin1StringView("getctag"))) {
            r.ctag = text(x);
        } else if (is(x, kDav, QLatin1StringView("getetag"))) {
            r.etag = text(x);
        } else if (is(x, kCalDav, QLatin1StringView("calendar-data"))) {
            // Not trimmed: the text is a calendar of its own.
            r.calendarData = x.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
        } else if (is(x, kDav, QLatin1StringView("current-user-principal"))) {
            r.currentUserPrincipal = hrefIn(x, base);
        } else if (is(x, kCalDav, QLatin1StringView("calendar-home-set"))) {
            r.calendarHome = hrefIn(x, base);
        } else if (is(x, kCalDav, QLatin1StringView("supported-calendar-component-set"))) {
            // Set even when no comp follows, so that an empty set can be told from a property the
            // server did not send.
            r.componentSetGiven = true;
            while (x.readNextStartElement()) {
                if (is(x, kCalDav, QLatin1StringView("comp")))
                    r.components.push_back(
                        x.attributes().value(QStringLiteral("name")).toString().toUpper().toStdString());
                x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
}

// Collects one propstat into a scratch response and merges it into r only when its status is 2xx,
// so the order of prop and status does not matter.
void readPropstat(QXmlStreamReader &x, const QUrl &base, DavResponse &r)
{
    // The status follows the properties it is about, so they are read aside first.
    DavResponse props;
    int status = 0;
    bool sawProp = false;
    while (x.readNextStartElement()) {
        if (is(x, kDav, QLatin1StringView("prop"))) {
            readProp(x, base, props);
            sawProp = true;
        } else if (is(x, kDav, QLatin1StringView("status"))) {
            status = davStatusCode(text(x));
        } else {
            x.skipCurrentElement();
        }
    }
    // A missing or unreadable status is 0 and drops the block, just as a 404 one listing
    // properties the server lacks.
    if (!sawProp || status < 200 || status > 299)
        return;
    // An empty value never replaces one that an earlier propstat gave.
    const auto take = [](std::string &to, std::string &from) {
        if (!from.empty())
            to = std::move(from);
    };
    r.collection |= props.collection;
    r.calendar |= props.calendar;
    r.principal |= props.principal;
    take(r.displayName, props.displayName);
    take(r.color, props.color);
    take(r.syncToken, props.syncToken);
    take(r.ctag, props.ctag);
    take(r.etag, props.etag);
    take(r.calendarData, props.calendarData);
    take(r.currentUserPrincipal, props.currentUserPrincipal);
    take(r.calendarHome, props.calendarHome);
    if (props.componentSetGiven) {
        r.componentSetGiven = true;
        // Replaced as a whole, not appended: if two successful blocks carry the set, the later one
        // counts.
        r.components = std::move(props.components);
    }
}

DavResponse readResponse(QXmlStreamReader &x, const QUrl &base)
{
    DavResponse r;
    while (x.readNextStartElement()) {
        // Only the first href is kept; a further one fails this test and is skipped at the end of
        // the chain.
        if (is(x, kDav, QLatin1StringView("href")) && r.href.empty())
            r.href = resolved(base, x.readElementText());
        else if (is(x, kDav, QLatin1StringView("status")))
            r.status = davStatusCode(text(x));
        else if (is(x, kDav, QLatin1StringView("propstat")))
            readPropstat(x, base, r);
        else
            x.skipCurrentElement();
    }
    return r;
}

} // namespace

int davStatusCode(const std::string &line)
{
    // "HTTP/1.1 200 OK": the three digits after the first space.
    const auto space = line.find(' ');
    // In "HTTP/1.1 200" the space is at 8 and the size is 12, just enough: the reason phrase may
    // be missing.
    if (space == std::string::npos || line.size() < space + 4)
        return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return 0;
        // For "404" code goes 4, 40, 404.
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

bool parseDavMultistatus(
    const std::string &body, const std::string &requestUrl, DavMultistatus &out, std::string &error)
{
    // Cleared first, so a reused object keeps nothing from an earlier answer.
    out = {};
    const QUrl base(QString::fromStdString(requestUrl));
    QXmlStreamReader x(QByteArray::fromStdString(body));
    // An empty body, or one that is no XML at all, ends here too, with this same message.
    if (!x.readNextStartElement() || !is(x, kDav, QLatin1StringView("multistatus"))) {
        error = "サーバーの答えが WebDAV の multistatus ではありません";
        return false;
    }
    while (x.readNextStartElement()) {
        if (is(x, kDav, QLatin1StringView("response")))
            out.responses.push_back(readResponse(x, base));
        else if (is(x, kDav, QLatin1StringView("sync-token")))
            out.syncToken = text(x);
        else
            x.skipCurrentElement();
    }
    // The loop above stops alike at the closing tag and at an XML error; only this check tells a
    // body cut short from a complete one. out may by then hold the responses read so far, so
    // callers must go by the return value.
    if (x.hasError()) {
        error = "サーバーの答えの XML が読めません（" + std::to_string(x.lineNumber())
            + "行目: " + x.errorString().toStdString() + "）";
        return false;
    }
    return true;
}

} // namespace solnea
