// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caldavclient.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace solnea {

namespace {

// The lines of one calendar text, unfolded only as far as finding BEGIN and END needs: folded
// lines stay as they were and go out as they came.
std::vector<std::string> lines(const std::string &text)
{
    // Splits at LF and drops one CR before it. A final newline adds no empty line: "A\r\nB\r\n"
    // gives "A" and "B".
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// Only the line is upper-cased, so prefix has to be given in capitals; "begin:vevent" then matches
// "BEGIN:".
bool startsWith(const std::string &line, const char *prefix)
{
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (line.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

// Tracks nesting by counting BEGIN and END lines. VCALENDAR is depth 1, so its own properties,
// such as VERSION, are dropped in favour of the single header written here. A component at depth 2
// is collected whole, including nested parts such as a VALARM at depth 3.
std::string joinedCalendar(const CalDavCopy &copy)
{
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//solnea//CalDAV copy//JA\r\n";
    std::set<std::string> zones;
    for (const CalDavResource &r : copy.resources) {
        // The components one level inside VCALENDAR, each as one block of lines.
        int depth = 0;
        std::string block, tzid;
        bool zone = false;
        for (const std::string &line : lines(r.data)) {
            if (startsWith(line, "BEGIN:")) {
                ++depth;
                if (depth == 2) {
                    block.clear();
                    tzid.clear();
                    zone = startsWith(line, "BEGIN:VTIMEZONE");
                }
            }
            if (depth >= 2) {
                block += line + "\r\n";
                // Depth 2 keeps to the zone's own properties, leaving out its STANDARD and
                // DAYLIGHT parts.
                if (zone && depth == 2 && startsWith(line, "TZID"))
                    tzid = line;
            }
            if (startsWith(line, "END:")) {
                // insert() reports false for a TZID line already seen, so a repeated zone is
                // skipped while other components go out each time.
                if (depth == 2 && (!zone || zones.insert(tzid).second))
                    out += block;
                // A stray END must not push the depth below 0, or the next resource line's BEGIN
                // would be counted too low.
                depth = std::max(0, depth - 1);
            }
        }
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

namespace {

const char kCopyMagic[] = "solnea-caldav-copy 1\n";

// One field as its name, its length and its bytes: any byte may be in a calendar's text.
void putField(std::string &out, const char *name, const std::string &value)
{
    out += name;
    out += ' ';
    // The size counts bytes: an etag of "ab" becomes "etag 2\nab\n".
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

// Takes one field off the front of in. On false, in may already have lost the name, so the caller
// has to give up on the text.
bool takeField(std::string_view &in, std::string_view name, std::string &value)
{
    if (in.substr(0, name.size()) != name || in.size() <= name.size() || in[name.size()] != ' ')
        return false;
    in.remove_prefix(name.size() + 1);
    std::size_t length = 0, digits = 0;
    // Reads at most ten digits; a longer number fails the newline check that follows.
    while (digits < in.size() && digits < 10 && in[digits] >= '0' && in[digits] <= '9')
        length = length * 10 + std::size_t(in[digits++] - '0');
    // The value and its closing newline must both fit. With "2\nab\n" left, digits is 1 and 5 - 1
    // - 1 = 3 bytes remain for the 2 + 1 needed; the last newline is at index 4.
    if (digits == 0 || digits >= in.size() || in[digits] != '\n' || in.size() - digits - 1 < length + 1
        || in[digits + 1 + length] != '\n')
        return false;
    value.assign(in.substr(digits + 1, length));
    in.remove_prefix(digits + 2 + length);
    return true;
}

} // namespace

std::string copyText(const CalDavCopy &copy)
{
    // readCopyText() expects exactly this order of fields.
    std::string out = kCopyMagic;
    putField(out, "sync-token", copy.syncToken);
    putField(out, "ctag", copy.ctag);
    for (const CalDavResource &r : copy.resources) {
        putField(out, "href", r.href);
        putField(out, "etag", r.etag);
        putField(out, "data", r.data);
    }
    return out;
}

bool readCopyText(const std::string &text, CalDavCopy &copy)
{
    std::string_view in(text);
    if (in.substr(0, sizeof kCopyMagic - 1) != kCopyMagic)
        return false;
    in.remove_prefix(sizeof kCopyMagic - 1);
    // Filled apart from copy, so a damaged text leaves the caller's copy untouched.
    CalDavCopy read;
    if (!takeField(in, "sync-token", read.syncToken) || !takeField(in, "ctag", read.ctag))
        return false;
    while (!in.empty()) {
        CalDavResource r;
        if (!takeField(in, "href", r.href) || !takeField(in, "etag", r.etag)
            || !takeField(in, "data", r.data))
            return false;
        read.resources.push_back(std::move(r));
    }
    // Restores the order by href that CalDavCopy promises, whatever order the text had.
    std::sort(read.resources.begin(), read.resources.end(),
        [](const CalDavResource &a, const CalDavResource &b) { return a.href < b.href; });
    copy = std::move(read);
    return true;
}

} // namespace solnea
