// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/icsreader.h"

#include "events/icaltimes.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace solnea {

namespace {

// Deeper components are left out unread: no calendar program nests more than four, and libical
// frees, copies and writes components recursively.
constexpr std::size_t kMaxDepth = 32;
// A zone's changes up to the year the calendars reach, at most: real zones change twice a year.
constexpr int kZoneYears = 2200;
// Held against the estimate checkZone makes for each RRULE on its own, not against the sum over a
// zone. A yearly rule starting in 1970 without an end counts 231 changes and passes; a daily one
// from the same year counts 84546 and is refused.
constexpr std::int64_t kMaxZoneChanges = 5000;
// The mark the reader gives each component it feeds, and takes off again, when the components
// cannot be matched to their BEGIN lines by their order.
constexpr const char *kOriginProperty = "X-SOLNEA-READER-LINE";
// Time zones of one file: real ones name a few dozen.
constexpr int kMaxZones = 1000;
// Warnings of one kind named one by one; the rest are counted.
constexpr int kMaxWarningsOfAKind = 20;

// One content line after unfolding, and the physical line it starts on.
struct ContentLine {
    // feed changes this text in place where it mends a line, so that a later search by lineOf
    // looks at the same characters libical was given.
    std::string text;
    // Counted from 1 over physical lines, blank and continuation lines included, so it is the
    // number an editor shows. The index of a ContentLine in m_lines is a different number; most of
    // the reader works with the index and turns to this one for messages.
    int line = 0;
};

// Walks from lead byte to lead byte: C2 to DF announces one more byte, E0 to EF two, F0 to F4
// three, and other bytes from 80 up cannot start a character. An empty text is valid.
bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        // A NUL is valid UTF-8 but refused here: feed hands the line to libical as a
        // NUL-terminated string, which would end at this byte.
        if (c == 0)
            return false;
        if (c >= 0x80)
            extra = c >= 0xc2 && c < 0xe0 ? 1 : c >= 0xe0 && c < 0xf0 ? 2 : c >= 0xf0 && c < 0xf5 ? 3 : 0;
        // The last byte of the sequence is at i + extra and has to lie inside the text. A lead
        // byte E3 at index 5 needs bytes 6 and 7, so a text of 7 bytes is refused and one of 8
        // goes on to the check of the continuation bytes.
        if (c >= 0x80 && (extra == 0 || i + extra >= s.size()))
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// Changes ASCII letters and leaves bytes from 0x80 up alone, so UTF-8 text stays whole and the
// result does not depend on the locale, as it would with toupper.
std::string upper(std::string_view s)
{
    std::string u(s);
    std::transform(
        u.begin(), u.end(), u.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    return u;
}

std::string at(int line, const std::string &message)
{
    return line > 0 ? std::to_string(line) + "行目: " + message : message;
}

// Counts bytes, not characters, and steps back from byte 60 while that byte continues a character.
// With one ASCII letter followed by three-byte characters, a character occupies bytes 58 to 60, so
// the cut moves to 58 and that character is left out whole.
std::string shortened(std::string_view s)
{
    constexpr std::size_t kMax = 60;
    if (s.size() <= kMax)
        return std::string(s);
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) >> 6) == 2)
        --cut;
    return std::string(s.substr(0, cut)) + "…";
}

// Takes the text before the first colon or semicolon, in capitals, so "dtstart;TZID=X:..." gives
// DTSTART. A line with neither gives the whole line, as find_first_of then returns npos.
std::string nameOf(std::string_view line)
{
    return upper(line.substr(0, line.find_first_of(":;")));
}

// Expects the name in capitals. In checkComponents the answer matters inside a time zone, where an
// unreadable property of this set makes the zone unusable; in an event the same trouble costs the
// one property, apart from DTSTART and RECURRENCE-ID.
bool isTimingProperty(std::string_view name)
{
    static const std::set<std::string_view> names
        = {"DTSTART", "DTEND", "DURATION", "RRULE", "RDATE", "EXDATE", "RECURRENCE-ID", "EXRULE"};
    return names.count(name) != 0;
}

// Each kind has its own count in Warnings, so a flood of unknown properties cannot push the
// skipped events out of the list.
enum class WarningKind { UnknownProperty, BadValue, SkippedEvent, Zone, Other };

class Warnings
{
public:
    explicit Warnings(std::vector<std::string> &out)
        : m_out(out)
    { }
    // Counting goes on past the limit though the text is dropped: 25 warnings of one kind leave 20
    // texts here, and finish adds one line saying 5 more exist.
    void add(WarningKind kind, std::string text)
    {
        if (++m_counts[kind] <= kMaxWarningsOfAKind)
            m_out.push_back(std::move(text));
    }
    // Adds the totals, so it has to come after the last add, emptyValue and oldError; run calls it
    // once, just before the result is handed over. A second call would repeat the totals.
    void finish()
    {
        for (const auto &[kind, count] : m_counts) {
            if (count > kMaxWarningsOfAKind)
                m_out.push_back(
                    "ほかに同じような注意が " + std::to_string(count - kMaxWarningsOfAKind) + "件あります");
        }
        if (m_emptyValues > 0)
            m_out.push_back("値が空の項目（" + m_firstEmpty + " など " + std::to_string(m_emptyValues)
                + "件）は読み飛ばします");
        if (m_oldErrors > 0)
            m_out.push_back("前に読み込んだプログラムが書いたエラーの記録（X-LIC-ERROR の行 "
                + std::to_string(m_oldErrors) + "件）は読み飛ばします");
    }
    // Empty values are not named one by one: one line in finish gives the total with the first
    // property met as the example.
    void emptyValue(const std::string &property)
    {
        if (m_emptyValues++ == 0)
            m_firstEmpty = property;
    }
    void oldError() { ++m_oldErrors; }

private:
    std::vector<std::string> &m_out;
    // operator[] starts a missing kind at 0, so the first ++ in add gives 1 and no kind has to be
    // entered beforehand.
    std::map<WarningKind, int> m_counts;
    int m_emptyValues = 0;
    std::string m_firstEmpty;
    int m_oldErrors = 0;
};

// What one component of the tree was made from: its BEGIN line among the content lines.
struct Origin {
    // Both members are indexes into m_lines, not physical line numbers; beginLine converts.
    std::size_t begin = 0;
    std::size_t end = 0; // its END line
};

// Reads one text and is then spent, as run moves the result out. splitLines unfolds the text, feed
// builds the component tree and notes where each component came from, and the check methods then
// remove what cannot be used and word the warnings. The tree's raw pointers serve as keys in
// several maps, so a component that is freed must not be looked up again through them.
class Reader
{
public:
    // marked: each component told its line by a property of its own, which costs libical a
    // lookup of a name it does not know per component; else matched by order after parsing.
    explicit Reader(bool marked)
        : m_warnings(m_result.warnings)
        , m_marked(marked)
    { }
    IcsReadResult run(std::string_view text);

private:
    bool splitLines(std::string_view text);
    void feed();
    void closeOpen(icalparser *parser);
    void takeParsed(icalcomponent *c, std::size_t begin);
    bool placeByOrder(icalcomponent *c, std::size_t begin);
    icalcomponent *plainEvent(std::size_t begin, std::size_t &end);
    icalproperty *plainProperty(const std::string &text);
    void addPlainEvents(icalcomponent *calendar);
    void checkComponents();
    int lineOf(icalcomponent *c, std::string_view property, std::string_view tail);
    void checkEvents();
    void checkZones();
    std::optional<std::string> checkEvent(icalcomponent *event);
    std::optional<std::string> checkZone(icalcomponent *zone);
    void normaliseStamps(icalcomponent *event, int line);
    int beginLine(icalcomponent *c) const;

    // Declared before m_warnings, whose constructor binds a reference to m_result.warnings;
    // members are initialised in the order they are declared. The reference also ties the two
    // together, so a Reader must not be copied or moved.
    IcsReadResult m_result;
    Warnings m_warnings;
    std::vector<ContentLine> m_lines;
    // For a BEGIN line fed to libical, the index of its END line; 0 elsewhere.
    std::vector<std::size_t> m_endOf;
    // Each component libical made, by the lines it came from.
    std::map<icalcomponent *, Origin> m_origins;
    struct Cursor {
        std::size_t next = 0;
        bool lost = false;
    };
    std::map<icalcomponent *, Cursor> m_cursors;
    // Components found unusable while reading their lines: why, on which line.
    struct Problem {
        int line = 0;
        std::string text;
    };
    // Keyed by the event or zone directly in the calendar, even where the trouble lies in a
    // component within a zone. checkComponents fills it with emplace, so the first problem found
    // is the one reported; checkZone and checkEvent read it.
    std::map<icalcomponent *, Problem> m_unusable;
    std::vector<icalcomponent *> m_openTopLevel; // the top-level component being read, if any
    std::set<std::string> m_unknownZones; // said once each
    // Set when feed stopped at damage. run then hands over what was read before it as readable,
    // which it does not do for other errors.
    bool m_structureBroken = false;
    bool m_marked;
    bool m_unplaced = false; // a component the order did not place
    std::vector<char> m_feedBuffer;
    // Events built here rather than by libical's parser, by their BEGIN line, until their
    // VCALENDAR is parsed; m_plainAt marks those lines.
    std::vector<std::pair<std::size_t, icalcomponent *>> m_plain;
    std::vector<bool> m_plainAt;
    // Remembers libical's answer for each property name, names it does not know included, as the
    // same few come back in event after event. std::less<> lets find take a string_view without
    // building a string first.
    std::map<std::string, icalproperty_kind, std::less<>> m_kinds;
    std::size_t m_fedLine = 0; // the line libical was given last
};

// Fails in one case: a continuation line with nothing before it to continue. Blank lines are
// dropped but counted, and a blank line does not end a fold: a line starting with a space after it
// still joins the last content line.
bool Reader::splitLines(std::string_view text)
{
    int number = 0;
    while (!text.empty()) {
        // Without a line break at the end of the text, find gives npos; the last line is then the
        // whole rest, and remove_prefix empties the view so that the loop ends.
        const std::size_t end = text.find('\n');
        std::string_view physical = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!physical.empty() && physical.back() == '\r')
            physical.remove_suffix(1);
        // One blank or tab is the fold mark and goes; further ones belong to the text. "SUMMARY:a"
        // followed by a line of two spaces and "b" becomes "SUMMARY:a b".
        if (!physical.empty() && (physical.front() == ' ' || physical.front() == '\t')) {
            if (m_lines.empty()) {
                m_result.error = at(number, "続きの行（空白で始まる行）の前に行がありません");
                return false;
            }
            // Unfolding gives back the octets, a character folded in the middle too.
            m_lines.back().text.append(physical.substr(1));
            continue;
        }
        if (!physical.empty())
            m_lines.push_back({std::string(physical), number});
    }
    return true;
}

// The components libical made of the lines from begin, placed by their order among their
// parent's BEGIN lines: libical keeps a component's children in the order read, but puts each
// VTIMEZONE first. False when the tree does not match the lines (then they are marked instead).
bool Reader::placeByOrder(icalcomponent *c, std::size_t begin)
{
    // Entered before the children are compared, so a false result leaves some entries behind. That
    // does no harm, as run then drops this Reader and begins again with a marked one.
    m_origins[c] = {begin, m_endOf[begin]};
    std::vector<std::size_t> zoneLines, otherLines;
    // libical may end a component early (at an END it takes for its own): then its children are
    // those begun before the line it ended at.
    const std::size_t end = std::min(m_endOf[begin] > begin ? m_endOf[begin] : m_fedLine + 1, m_lines.size());
    for (std::size_t i = begin + 1; i < end; ++i) {
        // Passes over property lines and over components libical was not given or whose END has
        // not been met: their entry is 0. For a component that counts, the loop jumps to its END
        // below, so its own children are not taken for children of c.
        if (m_endOf[i] <= i)
            continue;
        // A plain event is not in libical's tree yet (addPlainEvents puts it there afterwards), so
        // counting its BEGIN here would make the numbers differ.
        if (m_plainAt[i]) {
            i = m_endOf[i];
            continue;
        }
        const std::string &text = m_lines[i].text;
        const std::size_t colon = text.find(':');
        std::string name = colon == std::string::npos ? std::string() : upper(text.substr(colon + 1));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        (name == "VTIMEZONE" ? zoneLines : otherLines).push_back(i);
        i = m_endOf[i];
    }
    std::vector<icalcomponent *> zones, others;
    for (icalcomponent *k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        (icalcomponent_isa(k) == ICAL_VTIMEZONE_COMPONENT ? zones : others).push_back(k);
    // The pairing below goes by position, so one component too many or too few would shift each
    // one after it to a wrong line.
    if (zones.size() != zoneLines.size() || others.size() != otherLines.size())
        return false;
    // Each zone goes in at the front, so zones A, B, C of the file stand as C, B, A in the tree;
    // turned round, they pair with zoneLines in file order.
    std::reverse(zones.begin(), zones.end());
    for (std::size_t k = 0; k < others.size(); ++k) {
        const std::string &text = m_lines[otherLines[k]].text;
        std::string name = upper(text.substr(text.find(':') + 1));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        // A second check besides the counts: the kind named on the BEGIN line has to be the kind
        // libical made. Names it does not know and X- names have no kind of their own to compare
        // and are let through.
        const icalcomponent_kind expected = icalcomponent_string_to_kind(name.c_str());
        if (expected != ICAL_NO_COMPONENT && expected != ICAL_X_COMPONENT
            && expected != icalcomponent_isa(others[k]))
            return false;
    }
    // The recursion goes no deeper than kMaxDepth, as feed gives libical no component nested
    // deeper than that.
    for (std::size_t k = 0; k < zones.size(); ++k) {
        if (!placeByOrder(zones[k], zoneLines[k]))
            return false;
    }
    for (std::size_t k = 0; k < others.size(); ++k) {
        if (!placeByOrder(others[k], otherLines[k]))
            return false;
    }
    return true;
}

// A date (20260101) or a date-time (20260101T090000, …Z) as libical's reader of the value makes
// it, without its sscanf; null for any other text, which goes to libical.
icalvalue *plainTime(std::string_view text)
{
    // Gives -1 as soon as a character is not a digit, which the range check at the end of
    // plainTime turns into a refusal. It does not check the length itself: the caller has made
    // sure of 8, 15 or 16 characters, and the last digit read is at index 14.
    const auto digits = [&text](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    // The length decides the form. In 20260101T090000Z the date is at 0 to 7, the T at 8, the hour
    // at 9, the minute at 11, the second at 13 and the Z at 15; without the Z the length is 15.
    const bool date = text.size() == 8;
    if (!date && !(text.size() == 15 || (text.size() == 16 && text[15] == 'Z')))
        return nullptr;
    icaltimetype t = icaltime_null_time();
    t.year = digits(0, 4);
    t.month = digits(4, 2);
    t.day = digits(6, 2);
    if (!date) {
        if (text[8] != 'T')
            return nullptr;
        t.hour = digits(9, 2);
        t.minute = digits(11, 2);
        t.second = digits(13, 2);
        // A time without Z keeps a null zone. Its TZID, if it has one, stays a parameter of the
        // property and is looked up later from there.
        if (text.size() == 16)
            t.zone = icaltimezone_get_utc_timezone();
    }
    t.is_date = date;
    // Catches the -1 of digits and years outside 1 to 3000. Whether the day exists is not decided
    // here: a month 13 passes, and the event checks put the value to isRealTime.
    if (t.year < 1 || t.year > 3000 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0
        || icaltime_is_null_time(t))
        return nullptr;
    return icalvalue_new_datetimedate(t);
}

// A plain content line of an event as libical's parser makes it, or null for any other: a
// property of the few every export writes, its value read by libical's own reader, at most
// TZID and VALUE parameters, nothing the parser would split, trim, unquote or mark in error.
icalproperty *Reader::plainProperty(const std::string &text)
{
    const std::size_t colon = text.find(':');
    // No colon, no name or no value: libical marks such lines as errors, and checkComponents needs
    // those marks to word its warnings, so the line has to go through the parser.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return nullptr;
    const std::string_view head(text.data(), colon);
    const std::string_view value(text.data() + colon + 1, text.size() - colon - 1);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    // Blanks at the ends of the value, and quotes, escapes, commas or blanks before the colon,
    // need the parser's own handling. A comma or backslash in the value itself is no obstacle, as
    // the value is read by libical's own reader.
    if (space(value.front()) || space(value.back())
        || head.find_first_of("\"\\^, ") != std::string_view::npos)
        return nullptr;
    const std::size_t semicolon = head.find(';');
    const std::string_view name = head.substr(0, semicolon);
    // Capitals and hyphens only; a name in small letters is valid iCalendar but takes the way
    // through the parser.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '-'; }))
        return nullptr;
    auto known = m_kinds.find(name);
    if (known == m_kinds.end())
        known = m_kinds.emplace(std::string(name), icalproperty_string_to_kind(std::string(name).c_str()))
                    .first;
    const icalproperty_kind kind = known->second;
    // RDATE, EXDATE, RECURRENCE-ID and the BEGIN of an alarm are not in this list, so one such
    // line sends the whole event through the parser. A kind added here must come out exactly as
    // the parser would make it, or the two ways of reading give different events.
    switch (kind) {
    case ICAL_UID_PROPERTY:
    case ICAL_SUMMARY_PROPERTY:
    case ICAL_DESCRIPTION_PROPERTY:
    case ICAL_LOCATION_PROPERTY:
    case ICAL_DTSTAMP_PROPERTY:
    case ICAL_CREATED_PROPERTY:
    case ICAL_LASTMODIFIED_PROPERTY:
    case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY:
    case ICAL_DURATION_PROPERTY:
    case ICAL_RRULE_PROPERTY:
    case ICAL_SEQUENCE_PROPERTY:
    case ICAL_TRANSP_PROPERTY:
    case ICAL_STATUS_PROPERTY:
    case ICAL_CLASS_PROPERTY:
    case ICAL_COLOR_PROPERTY:
        break;
    default:
        return nullptr;
    }
    // Parameters are accepted on these two alone. A SUMMARY with LANGUAGE=ja, for one, goes to the
    // parser.
    const bool dated = kind == ICAL_DTSTART_PROPERTY || kind == ICAL_DTEND_PROPERTY;
    // The parser reads a TZID to the line's last colon.
    if (semicolon != std::string_view::npos && (!dated || value.find(':') != std::string_view::npos))
        return nullptr;
    icalvalue_kind valueKind = icalproperty_kind_to_value_kind(kind);
    // Owned by this method until the property takes them, so each way out before that goes through
    // refuse, which frees them.
    std::vector<icalparameter *> parameters;
    const auto refuse = [&parameters]() -> icalproperty * {
        for (icalparameter *p : parameters)
            icalparameter_free(p);
        return nullptr;
    };
    // Here at is the index of the semicolon before the parameter. In "DTSTART;TZID=Asia/Tokyo" it
    // is 7; no further semicolon follows, so next is npos, the parameter is the rest of head and
    // the loop ends after it.
    for (std::size_t at = semicolon; at != std::string_view::npos;) {
        const std::size_t next = head.find(';', at + 1);
        const std::string_view parameter
            = head.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        at = next;
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos || equals + 1 >= parameter.size()
            || parameter.find_first_of("=;", equals + 1) != std::string_view::npos)
            return refuse();
        const std::string_view pname = parameter.substr(0, equals);
        const std::string pvalue(parameter.substr(equals + 1));
        if (pname == "TZID") {
            parameters.push_back(icalparameter_new_from_value_string(ICAL_TZID_PARAMETER, pvalue.c_str()));
        } else if (pname == "VALUE" && (pvalue == "DATE" || pvalue == "DATE-TIME")) {
            parameters.push_back(icalparameter_new_from_value_string(ICAL_VALUE_PARAMETER, pvalue.c_str()));
            // VALUE overrides the type the property has by default, so DTSTART;VALUE=DATE:20260101
            // is read as a date if the value has to go to libical's reader below.
            valueKind = pvalue == "DATE" ? ICAL_DATE_VALUE : ICAL_DATETIME_VALUE;
        } else {
            return refuse();
        }
        // The null is taken off the list first, so that refuse frees parameters that exist.
        if (!parameters.back()) {
            parameters.pop_back();
            return refuse();
        }
    }
    icalvalue *v
        = (valueKind == ICAL_DATETIME_VALUE || valueKind == ICAL_DATE_VALUE) ? plainTime(value) : nullptr;
    // Reached by values that are not times and by times plainTime declined. If libical cannot read
    // the value either, the event is left to the parser, which records the error in the tree.
    if (!v)
        v = icalvalue_new_from_string(valueKind, std::string(value).c_str());
    if (!v)
        return refuse();
    // From here on nothing is refused: the parameters and the value pass to the property, which
    // frees them with itself.
    icalproperty *p = icalproperty_new(kind);
    for (icalparameter *parameter : parameters)
        icalproperty_add_parameter(p, parameter);
    icalproperty_set_value(p, v);
    return p;
}

// An event of plain lines from its BEGIN at begin, built as the parser would; end is set to its
// END line. Null, having built nothing, for any other event.
icalcomponent *Reader::plainEvent(std::size_t begin, std::size_t &end)
{
    // Made when the first plain line is found, so an event whose first line already needs the
    // parser costs no component.
    icalcomponent *event = nullptr;
    for (std::size_t i = begin + 1; i < m_lines.size(); ++i) {
        const std::string &text = m_lines[i].text;
        // The exact text is asked for. "end:vevent", or one with a blank after it, is no plain
        // property either, so the loop breaks and the event goes to the parser. Two lines, BEGIN
        // and END, give an event with no properties, as checkEvent will find.
        if (text == "END:VEVENT") {
            end = i;
            return event ? event : icalcomponent_new(ICAL_VEVENT_COMPONENT);
        }
        const auto control
            = [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; };
        // What the reader mends before the parser sees it (see feed) is the parser's.
        bool plain = validUtf8(text) && std::none_of(text.begin(), text.end(), control);
        // Steps on by two, so an escaped backslash is taken as a pair: in a\\r the r follows a
        // finished pair and is harmless, while in a\r it makes the line one for feed to mend. A
        // backslash at the very end is not plain either.
        for (std::size_t at = text.find('\\'); plain && at != std::string::npos; at = text.find('\\', at + 2))
            plain = at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0x80
                && std::string_view("rRbBfF").find(text[at + 1]) == std::string_view::npos;
        icalproperty *p = plain ? plainProperty(text) : nullptr;
        if (!p)
            break;
        if (!event)
            event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, p);
    }
    // Frees the properties already added as well. The caller then feeds the event from its BEGIN
    // line as if nothing had been tried.
    if (event)
        icalcomponent_free(event);
    return nullptr;
}

// The plain events of the calendar parsed from the lines up to the last libical was given, put
// among its components in the order of their lines (libical's own keep theirs).
void Reader::addPlainEvents(icalcomponent *calendar)
{
    std::vector<std::pair<std::size_t, icalcomponent *>> mine;
    // m_plain is in line order because feed appends while going forward, which upper_bound relies
    // on. Events after m_fedLine are not taken; they belong to a later calendar or, if none comes,
    // make feed ask for a second reading.
    const auto firstLater = std::upper_bound(m_plain.begin(), m_plain.end(), m_fedLine,
        [](std::size_t line, const auto &p) { return line < p.first; });
    mine.assign(m_plain.begin(), firstLater);
    m_plain.erase(m_plain.begin(), firstLater);
    if (mine.empty())
        return;
    // The parsed events after the first plain one come out and go back in their place.
    std::vector<std::pair<std::size_t, icalcomponent *>> later;
    // Collected first and removed afterwards, as taking a component out would disturb libical's
    // own position in the list. Zones stay where they are.
    for (icalcomponent *k = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const auto o = m_origins.find(k);
        if (icalcomponent_isa(k) != ICAL_VTIMEZONE_COMPONENT && o != m_origins.end()
            && o->second.begin > mine.front().first)
            later.emplace_back(o->second.begin, k);
    }
    for (const auto &[line, k] : later)
        icalcomponent_remove_component(calendar, k);
    std::vector<std::pair<std::size_t, icalcomponent *>> all;
    std::merge(mine.begin(), mine.end(), later.begin(), later.end(), std::back_inserter(all),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[line, k] : all)
        icalcomponent_add_component(calendar, k);
}

// Takes ownership of c, a finished VCALENDAR. In a marked reading the origins are not known yet;
// feed reads them from the marks at its end. Otherwise the parsed components have to be placed
// before the plain events are added, as addPlainEvents sorts by their origins.
void Reader::takeParsed(icalcomponent *c, std::size_t begin)
{
    if (!m_marked && !placeByOrder(c, begin))
        m_unplaced = true;
    if (!m_marked)
        addPlainEvents(c);
    if (!m_result.calendar) {
        m_result.calendar.reset(c);
        return;
    }
    // A second VCALENDAR in the same text: its parts join the first.
    while (icalcomponent *child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT)) {
        // A component has one parent at a time, so it leaves c before it joins the first calendar.
        // Its entry in m_origins stays valid, the pointer being the same.
        icalcomponent_remove_component(c, child);
        icalcomponent_add_component(m_result.calendar.get(), child);
    }
    // The entry goes before the component is freed: memory allocated later may have the same
    // address and would then be found under the wrong lines.
    m_origins.erase(c);
    icalcomponent_free(c);
}

// Goes through the content lines once, keeps its own stack of open components and gives libical
// only lines that fit. The first structural fault ends the loop; what came before it is closed
// properly so that it can still be offered. Afterwards m_origins holds the lines of the
// components, from the order or from the marks.
void Reader::feed()
{
    icalparser *parser = icalparser_new();
    // The name is in capitals without trailing blanks, for comparison with the END; fed tells
    // whether libical was given the BEGIN and so needs the END too.
    struct Open {
        std::string name;
        std::size_t index;
        bool fed;
    };
    std::vector<Open> open;
    std::size_t fedDepth = 0;
    std::size_t topBegin = 0; // the VCALENDAR being read
    int zones = 0;
    // 0 can stand for "no END" because the first content line is never an END: with nothing open,
    // only BEGIN:VCALENDAR is accepted.
    m_endOf.assign(m_lines.size(), 0);
    m_plainAt.assign(m_lines.size(), false);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        ContentLine &l = m_lines[i];
        if (!validUtf8(l.text)) {
            m_result.error = at(l.line, "文字が UTF-8 ではありません（iCalendar は UTF-8 で書きます）");
            break;
        }
        const std::string head = nameOf(l.text);
        const bool begin = head == "BEGIN";
        std::string value;
        // The value is worked out for lines that shape the structure, and for any line outside a
        // calendar. Capitals and trimming let "end:vevent " close BEGIN:VEVENT.
        if (begin || head == "END" || open.empty()) {
            const std::size_t colon = l.text.find(':');
            value = colon == std::string::npos ? std::string() : upper(l.text.substr(colon + 1));
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
        }
        // Holds before the first calendar and between or after calendars alike, so text following
        // END:VCALENDAR is an error too. It also assures the code below that a line other than
        // BEGIN finds at least one open component.
        if (open.empty() && !(begin && value == "VCALENDAR")) {
            m_result.error
                = at(l.line, "iCalendar の始まり（BEGIN:VCALENDAR）がありません: " + shortened(l.text));
            break;
        }
        if (begin || head == "END") {
            // "BEGIN;X=1:VEVENT" becomes "BEGIN:VEVENT", in m_lines as well, so libical and
            // placeByOrder see the plain form.
            if (l.text.size() > head.size() && l.text[head.size()] == ';') {
                m_warnings.add(WarningKind::Other, at(l.line, head + " の後のパラメーターは無視します"));
                l.text = head + ":" + value;
            }
        }
        // A line inside a component that libical was not given is not given either; this carries a
        // skipped component down to everything within it.
        bool fed = open.empty() || open.back().fed;
        // The order of the conditions matters: ++zones is reached for zones directly in a calendar
        // alone. The count runs on across several calendars of one text, and the warning is given
        // at the 1001st zone and not again.
        if (begin && fed && fedDepth == 1 && value == "VTIMEZONE" && ++zones > kMaxZones) {
            if (zones == kMaxZones + 1)
                m_warnings.add(WarningKind::Zone,
                    at(l.line,
                        "タイムゾーンが多すぎます（" + std::to_string(kMaxZones)
                            + "個まで）。この行からのものは読み飛ばします"));
            open.push_back({value, i, false});
            continue;
        }
        if (begin && open.empty())
            topBegin = i;
        // Tried for events directly in a calendar. Marked readings leave it out, as their lines
        // come from marks fed through the parser. On success the whole event is passed over: i
        // moves to its END, and neither BEGIN nor END touches the stack of open components.
        if (begin && !m_marked && fedDepth == 1 && open.size() == 1 && open.back().fed
            && l.text == "BEGIN:VEVENT" && m_result.error.empty()) {
            std::size_t end = 0;
            if (icalcomponent *event = plainEvent(i, end)) {
                m_plain.emplace_back(i, event);
                m_plainAt[i] = true;
                m_endOf[i] = end;
                m_origins[event] = {i, end};
                i = end;
                continue;
            }
        }
        if (begin) {
            // With 32 components open and fed, the next BEGIN is not fed. It still goes on the
            // stack so that its END is matched, and the warning comes for the outermost skipped
            // component, whose parent was fed, not again for those inside it.
            fed = fed && fedDepth < kMaxDepth;
            if (!fed && (open.empty() || open.back().fed))
                m_warnings.add(WarningKind::Other,
                    at(l.line,
                        "入れ子が深すぎる BEGIN:" + shortened(value) + " からその END までは読み飛ばします"));
            open.push_back({value, i, fed});
            if (fed)
                ++fedDepth;
        } else if (head == "END") {
            // The pairing is checked for skipped components too, so a fault in the structure is
            // found wherever it is.
            if (open.back().name != value) {
                m_result.error = at(l.line,
                    shortened(l.text) + " は " + std::to_string(m_lines[open.back().index].line)
                        + "行目の BEGIN:" + shortened(open.back().name) + " と対になっていません");
                break;
            }
            fed = open.back().fed;
            if (fed) {
                --fedDepth;
                // Set before the END line goes to libical: if that line finishes the calendar,
                // takeParsed runs within this same turn and placeByOrder reads m_endOf.
                m_endOf[open.back().index] = i;
            }
            open.pop_back();
        } else if (fed && head == "X-LIC-ERROR") {
            // A record of another reader's trouble, not the user's data.
            m_warnings.oldError();
            // If fed, it would come back from the tree as ICAL_XLICERROR_PROPERTY, and
            // checkComponents would report it as an error of this reading.
            fed = false;
        }
        if (!fed)
            continue;
        // Control characters (but the tab) are not text libical writes back as it read them.
        const auto control
            = [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; };
        if (std::any_of(l.text.begin(), l.text.end(), control)) {
            l.text.erase(std::remove_if(l.text.begin(), l.text.end(), control), l.text.end());
            m_warnings.add(WarningKind::BadValue, at(l.line, "制御文字を取り除きました"));
        }
        // libical takes a backslash before a character of several bytes as an escape and eats
        // a byte of it, and makes \r, \b and \f (no escapes of the standard) control characters:
        // kept as the backslash they are.
        for (std::size_t at = l.text.find('\\'); at != std::string::npos; at = l.text.find('\\', at + 2)) {
            // A backslash is put in front, so \r becomes \\r, and the step of two then lands on
            // the r, past the finished pair. A backslash at the end of the line has nothing after
            // it and stays as it is.
            if (at + 1 < l.text.size()
                && (static_cast<unsigned char>(l.text[at + 1]) >= 0x80
                    || std::string_view("rRbBfF").find(l.text[at + 1]) != std::string_view::npos))
                l.text.insert(at, 1, '\\');
        }
        // icalparser_add_line takes a writable, NUL-terminated string. The copy keeps m_lines out
        // of its reach, and the member buffer keeps its memory from line to line.
        m_feedBuffer.assign(l.text.begin(), l.text.end());
        m_feedBuffer.push_back('\0');
        // Set before the call, as takeParsed, placeByOrder and addPlainEvents use it to tell how
        // far the finished calendar reaches.
        m_fedLine = i;
        // Gives null until a line closes the outermost component, then that component, which the
        // reader owns from here.
        if (icalcomponent *c = icalparser_add_line(parser, m_feedBuffer.data()))
            takeParsed(c, topBegin);
        if (begin && m_marked) {
            // Which line a component began on, told to it: libical puts time zones first.
            std::string marker = std::string(kOriginProperty) + ":" + std::to_string(i);
            icalparser_add_line(parser, marker.data());
        }
    }
    // All lines were read, yet something is still open; the innermost component is named, being
    // the first whose END is missing.
    if (m_result.error.empty() && !open.empty()) {
        const ContentLine &first = m_lines[open.back().index];
        m_result.error = "ファイルが途中で終わっています（" + std::to_string(first.line) + "行目の BEGIN:"
            + shortened(open.back().name) + " に END:" + shortened(open.back().name) + " がありません）";
    }
    if (!m_result.error.empty()) {
        m_structureBroken = true;
        // What came before the damage: the open components closed, the unfinished one left out.
        std::size_t topLevel = 0;
        if (open.size() >= 2 && open[0].fed && open[1].fed)
            topLevel = open[1].index;
        // From the innermost outwards, as libical expects each END. Skipped components are passed
        // over because it never saw their BEGIN. The last END, the calendar's, is what gets the
        // tree out of the parser.
        for (auto o = open.rbegin(); o != open.rend(); ++o) {
            if (!o->fed)
                continue;
            m_endOf[o->index] = m_lines.size();
            std::string end = "END:" + o->name;
            if (icalcomponent *c = icalparser_add_line(parser, end.data()))
                takeParsed(c, topBegin);
        }
        if (topLevel && m_result.calendar) {
            // The last top-level component is the one cut off.
            icalcomponent *root = m_result.calendar.get();
            icalcomponent *last = nullptr;
            for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
                 c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
                last = c;
            if (last)
                m_openTopLevel.push_back(last);
        }
    }
    icalparser_free(parser);

    // Plain events no calendar took (libical ended it early): read again by libical alone.
    if (!m_plain.empty()) {
        // run answers this with a marked reading, which builds no plain events and so cannot come
        // here again. Nothing has taken over these events, so they are freed here.
        m_unplaced = true;
        for (const auto &[line, event] : m_plain)
            icalcomponent_free(event);
        m_plain.clear();
    }
    // Where each component's lines end, known now for those libical ended early.
    for (auto &[c, origin] : m_origins)
        origin.end = m_endOf[origin.begin];
    // Each component's line, from the mark it was given; the marks go.
    if (!m_result.calendar || !m_marked)
        return;
    // The walk uses its own stack, and the order does not matter, as each component carries its
    // own mark.
    std::vector<icalcomponent *> stack {m_result.calendar.get()};
    while (!stack.empty()) {
        icalcomponent *c = stack.back();
        stack.pop_back();
        // Gathered before they are removed, so that the removal does not disturb libical's
        // position among the properties.
        std::vector<icalproperty *> marks;
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
            const char *name = icalproperty_get_x_name(p);
            if (name && std::strcmp(name, kOriginProperty) == 0)
                marks.push_back(p);
        }
        // front() is the reader's own mark, the first property the component was given. The bound
        // keeps a number that is no line index out of m_origins, where beginLine would use it to
        // index m_lines.
        if (!marks.empty()) {
            const char *value = icalproperty_get_x(marks.front());
            const std::size_t index = value ? std::strtoul(value, nullptr, 10) : m_lines.size();
            if (index < m_lines.size())
                m_origins[c] = {index, m_endOf[index]};
        }
        for (icalproperty *p : marks) {
            icalcomponent_remove_property(c, p);
            icalproperty_free(p);
        }
        for (icalcomponent *k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
             k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
            stack.push_back(k);
    }
}

// The physical line of the component's BEGIN, or 0 if its origin is unknown, which at() turns into
// a message without a line.
int Reader::beginLine(icalcomponent *c) const
{
    const auto o = m_origins.find(c);
    return o == m_origins.end() ? 0 : m_lines[o->second.begin].line;
}

// The line of a property libical marked in c: the next one of c's own lines (not its children's)
// that matches, so each line is looked at once.
int Reader::lineOf(icalcomponent *c, std::string_view property, std::string_view tail)
{
    const auto o = m_origins.find(c);
    // With neither a name nor a text to look for, the first line would match whatever the error
    // was about.
    if (o == m_origins.end() || (property.empty() && tail.empty()))
        return 0;
    Cursor &cursor = m_cursors[c];
    if (cursor.lost)
        return 0;
    // Begins after the last match, or after the BEGIN line the first time. Two equal bad lines
    // thus get their own numbers, provided the errors are asked about in the order of the lines.
    std::size_t i = std::max(cursor.next, o->second.begin + 1);
    const std::size_t end = std::min(o->second.end, m_lines.size());
    while (i < end) {
        if (m_endOf[i] > i) { // a child's lines
            i = m_endOf[i] + 1;
            continue;
        }
        const std::string &text = m_lines[i].text;
        if ((property.empty() || nameOf(text) == property)
            && (tail.empty() || text.find(tail) != std::string::npos)) {
            cursor.next = i + 1;
            return m_lines[i].line;
        }
        ++i;
    }
    cursor.lost = true;
    return 0;
}

// Turns the error marks libical left in the tree into warnings and takes them out, so they do not
// end up in the calendar. It runs before checkZones and checkEvents, which depend on the
// m_unusable it fills.
void Reader::checkComponents()
{
    struct Item {
        icalcomponent *c;
        icalcomponent *top; // the VEVENT or VTIMEZONE directly in the VCALENDAR, or null
    };
    icalcomponent *root = m_result.calendar.get();
    std::vector<Item> stack {{root, nullptr}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        // Gathered first, as the loop below removes and frees them one by one.
        std::vector<icalproperty *> errors;
        for (icalproperty *p = icalcomponent_get_first_property(item.c, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(item.c, ICAL_XLICERROR_PROPERTY))
            errors.push_back(p);
        for (icalproperty *p : errors) {
            const std::string message = icalproperty_get_xlicerror(p) ? icalproperty_get_xlicerror(p) : "";
            const icalparameter *type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
            const icalparameter_xlicerrortype kind
                = type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
            // What follows the last colon is the text at fault. From "Parse error in property
            // name: FOO" comes the tail FOO, and no property name is found, so lineOf goes by the
            // tail alone. A tail of blanks becomes empty.
            const std::size_t lastColon = message.rfind(':');
            std::string tail = lastColon == std::string::npos ? std::string() : message.substr(lastColon + 1);
            tail.erase(0, tail.find_first_not_of(' '));
            std::string property;
            // The property's name stands in different places depending on the message, so three
            // wordings are tried and a later match replaces an earlier one. If none fits, the name
            // stays empty and the messages leave it out.
            if (const auto in = message.find(" in "); in != std::string::npos) {
                const auto end = message.find(" property", in + 4);
                if (end != std::string::npos)
                    property = message.substr(in + 4, end - in - 4);
            }
            if (const auto of = message.find("No value for "); of == 0) {
                // 13 is the length of "No value for ", so "No value for LOCATION property" gives
                // LOCATION. Below, 18 is likewise the length of "type for property ".
                const auto end = message.find(" property", 13);
                if (end != std::string::npos)
                    property = message.substr(13, end - 13);
            }
            if (const auto of = message.find("type for property "); of != std::string::npos) {
                const auto end = message.find(':', of + 18);
                if (end != std::string::npos)
                    property = message.substr(of + 18, end - of - 18);
            }
            const bool noValue = message.rfind("No value for ", 0) == 0;
            // An empty value leaves no text to search for, so there the name alone finds the line.
            // The mark is freed next; message and kind were copied from it before.
            const int line = lineOf(item.c, property, noValue ? std::string_view() : std::string_view(tail));
            icalcomponent_remove_property(item.c, p);
            icalproperty_free(p);

            std::string problem;
            if (noValue)
                problem = property + " の値が空です";
            else if (kind == ICAL_XLICERRORTYPE_VALUEPARSEERROR)
                problem = (property.empty() ? "" : property + " の") + "値を読めません（" + shortened(tail)
                    + "）";
            else if (kind == ICAL_XLICERRORTYPE_COMPONENTPARSEERROR)
                problem = "項目名と「:」のない行です: " + shortened(tail);
            else if (kind == ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR
                || kind == ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR)
                problem = (property.empty() ? "" : property + " の")
                    + "パラメーター（「;」の後）を読めません: " + shortened(tail);
            else if (kind == ICAL_XLICERRORTYPE_PROPERTYPARSEERROR)
                problem = "知らない項目 " + shortened(tail);
            else
                problem = "読めない行です: " + shortened(tail.empty() ? message : tail);

            // Used for zones alone: a zone with an unreadable offset, start or rule would move
            // times without a word, so it is given up whole. An event with an unreadable RRULE
            // stays and gets a warning.
            const bool timing = isTimingProperty(property)
                || (item.top && icalcomponent_isa(item.top) == ICAL_VTIMEZONE_COMPONENT
                    && (property.rfind("TZOFFSET", 0) == 0 || property == "TZID"));
            // DTSTAMP and the like given as a date are mended with the event's other checks.
            const bool mended = kind == ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR
                && (property == "DTSTAMP" || property == "CREATED" || property == "LAST-MODIFIED");
            // The mark is already gone; normaliseStamps looks at the property itself and gives the
            // warning, so a second one here would repeat it.
            if (mended)
                continue;
            // An event without its start or with a changed instance nobody can place cannot be
            // used; a rule, date or end that cannot be read is left out and said.
            const bool placing = (property == "DTSTART" || property == "RECURRENCE-ID")
                && (noValue || kind == ICAL_XLICERRORTYPE_VALUEPARSEERROR);
            const bool inZone = item.top && icalcomponent_isa(item.top) == ICAL_VTIMEZONE_COMPONENT;
            // For an event the fault has to be in the event itself: a bad DTSTART in a component
            // nested in it does not cost the event. For a zone it counts at any depth, as the
            // changes stand in its STANDARD and DAYLIGHT parts.
            if (item.top && ((inZone && timing) || (item.c == item.top && placing))) {
                m_unusable.emplace(item.top, Problem {line, problem});
            } else if (noValue) {
                m_warnings.emptyValue(property);
            } else if (kind == ICAL_XLICERRORTYPE_PROPERTYPARSEERROR
                && message.rfind("Parse error in property name", 0) == 0) {
                // A property libical does not know (allowed by the standard): left out, said so.
                m_warnings.add(WarningKind::UnknownProperty,
                    at(line, "知らない項目 " + shortened(tail) + " は読み飛ばします"));
            } else {
                m_warnings.add(WarningKind::BadValue, at(line, problem + "。この行は読み飛ばします"));
            }
        }
        std::vector<Item> children;
        for (icalcomponent *child = icalcomponent_get_first_component(item.c, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(item.c, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind k = icalcomponent_isa(child);
            icalcomponent *top = item.top;
            // Set for components directly in the calendar and inherited by those within them, so
            // an error deep inside still knows which event or zone it belongs to.
            if (item.c == root && (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTIMEZONE_COMPONENT))
                top = child;
            children.push_back({child, top});
        }
        // Put on in reverse so that the first child comes off first: warnings then follow the
        // order of the tree, and the first 20 of a kind are the ones named.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// Returns why the zone cannot be used, or nothing if it can. It stops at the first reason;
// checkZones builds the warning around it and drops the zone.
std::optional<std::string> Reader::checkZone(icalcomponent *zone)
{
    if (const auto bad = m_unusable.find(zone); bad != m_unusable.end())
        return at(bad->second.line, bad->second.text);
    int observances = 0;
    for (icalcomponent *o = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); o;
         o = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind k = icalcomponent_isa(o);
        if (k != ICAL_XSTANDARD_COMPONENT && k != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        ++observances;
        icalproperty *start = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
        if (!start)
            return std::string("切り替えに開始（DTSTART）がありません");
        const icaltimetype s = icalproperty_get_dtstart(start);
        // A change happens at a time of day, so a DTSTART that is only a date is refused too.
        if (!isRealTime(s) || s.is_date)
            return "切り替えの DTSTART がありえない日時です（"
                + shortened(icalproperty_get_value_as_string(start)) + "）";
        // Both offsets have to be there, each less than 86400 seconds, one day, in either
        // direction.
        for (const icalproperty_kind offset : {ICAL_TZOFFSETFROM_PROPERTY, ICAL_TZOFFSETTO_PROPERTY}) {
            icalproperty *p = icalcomponent_get_first_property(o, offset);
            if (!p)
                return std::string("切り替えに時差（TZOFFSETFROM と TZOFFSETTO）がありません");
            const int seconds = offset == ICAL_TZOFFSETFROM_PROPERTY ? icalproperty_get_tzoffsetfrom(p)
                                                                     : icalproperty_get_tzoffsetto(p);
            if (seconds <= -86400 || seconds >= 86400)
                return std::string("時差が一日を超えています");
        }
        std::vector<icalrecurrencetype> rules;
        for (icalproperty *p = icalcomponent_get_first_property(o, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(o, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind pk = icalproperty_isa(p);
            if (pk == ICAL_RRULE_PROPERTY) {
                rules.push_back(icalproperty_get_rrule(p));
            } else if (pk == ICAL_RDATE_PROPERTY) {
                const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
                // RDATE holds either a time or a period; if the time is null, the start of the
                // period is the moment of the change.
                const icaltimetype t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
                if (!isRealTime(t))
                    return std::string("切り替えの RDATE がありえない日時です");
            }
        }
        for (const icalrecurrencetype &r : rules) {
            // Also refuses a rule without FREQ, which is none of the four.
            if (r.freq != ICAL_YEARLY_RECURRENCE && r.freq != ICAL_MONTHLY_RECURRENCE
                && r.freq != ICAL_WEEKLY_RECURRENCE && r.freq != ICAL_DAILY_RECURRENCE)
                return std::string("一日より細かく切り替わる規則は使えません");
            if (!icaltime_is_null_time(r.until) && !isRealTime(r.until))
                return std::string("切り替えの規則の UNTIL がありえない日時です");
            // libical works out every change from the first on: a zone changing daily since the
            // year 1 would take seconds each time it is used.
            const int lastYear
                = icaltime_is_null_time(r.until) ? kZoneYears : std::min(kZoneYears, r.until.year);
            const std::int64_t perYear = r.freq == ICAL_YEARLY_RECURRENCE ? 1
                : r.freq == ICAL_MONTHLY_RECURRENCE                       ? 12
                : r.freq == ICAL_WEEKLY_RECURRENCE                        ? 53
                                                                          : 366;
            // From 1970 without UNTIL this is 2200 - 1970 + 1 = 231 years: 231 changes for a
            // yearly rule, 12243 for a weekly one. INTERVAL divides, with at least 1 so there is
            // no division by zero, and an UNTIL before the start gives 0.
            std::int64_t changes
                = std::max(0, lastYear - s.year + 1) * perYear / std::max<short>(1, r.interval);
            // COUNT is a further limit: the weekly rule above with COUNT=10 comes to 10 changes
            // and passes.
            if (r.count > 0)
                changes = std::min<std::int64_t>(changes, r.count);
            if (changes > kMaxZoneChanges)
                return std::string("切り替えが多すぎます（") + std::to_string(changes) + "回）";
            // Made and freed at once: it shows whether libical accepts the rule at all, before an
            // event's time depends on it.
            icalrecur_iterator *it = icalrecur_iterator_new(r, s);
            if (!it)
                return std::string("切り替えの規則を展開できません");
            icalrecur_iterator_free(it);
        }
    }
    if (observances == 0)
        return std::string("切り替え（STANDARD か DAYLIGHT）がありません");
    return std::nullopt;
}

// Runs before checkEvents, so that when an event's TZID is looked up, the zones that cannot be
// used are gone already. Dropped zones are gathered and removed after the loop, which would
// otherwise lose its place.
void Reader::checkZones()
{
    icalcomponent *root = m_result.calendar.get();
    std::vector<icalcomponent *> dropped;
    for (icalcomponent *z = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); z;
         z = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *tzidProperty = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
        const char *tzid = tzidProperty ? icalproperty_get_tzid(tzidProperty) : nullptr;
        if (!tzid || !*tzid) {
            m_warnings.add(
                WarningKind::Zone, at(beginLine(z), "名前（TZID）のないタイムゾーンは読み飛ばします"));
            dropped.push_back(z);
            continue;
        }
        // A standard name always means the standard zone: a file's own copy of it, right or
        // wrong, never moves the days of anyone else's events.
        if (builtinZone(tzid)) {
            dropped.push_back(z);
            continue;
        }
        if (const auto problem = checkZone(z)) {
            m_warnings.add(WarningKind::Zone,
                at(beginLine(z),
                    "タイムゾーン " + shortened(tzid) + " の定義を使えません（" + *problem
                        + "）。その時刻は時差なしの時刻として読みます"));
            m_unknownZones.insert(tzid); // said already
            dropped.push_back(z);
        }
    }
    removeComponents(root, dropped);
}

// Called for events checkEvent has accepted. Each stamp in need of mending is replaced by a new
// property in UTC, or left out if it holds no real time; the event itself stays either way.
void Reader::normaliseStamps(icalcomponent *event, int line)
{
    // A date where a date-time belongs: libical keeps it, and writes what no reader accepts.
    std::vector<icalproperty *> dated;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind k = icalproperty_isa(p);
        if (k != ICAL_DTSTAMP_PROPERTY && k != ICAL_CREATED_PROPERTY && k != ICAL_LASTMODIFIED_PROPERTY)
            continue;
        const icalvalue *v = icalproperty_get_value(p);
        if (!v || icalvalue_isa(v) != ICAL_DATETIME_VALUE || icalvalue_get_datetime(v).is_date
            || !isRealTime(icalvalue_get_datetime(v))
            || icalproperty_get_first_parameter(p, ICAL_VALUE_PARAMETER))
            dated.push_back(p);
    }
    for (icalproperty *p : dated) {
        const icalproperty_kind k = icalproperty_isa(p);
        const icalvalue *v = icalproperty_get_value(p);
        icaltimetype t = !v                           ? icaltime_null_time()
            : icalvalue_isa(v) == ICAL_DATE_VALUE     ? icalvalue_get_date(v)
            : icalvalue_isa(v) == ICAL_DATETIME_VALUE ? icalvalue_get_datetime(v)
                                                      : icaltime_null_time();
        // The time was copied into t before this, because v belongs to p and is freed with it.
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
        const std::string name = icalproperty_kind_to_string(k);
        if (!isRealTime(t)) {
            m_warnings.add(
                WarningKind::BadValue, at(line, "予定の " + name + " が日時ではないので読み飛ばします"));
            continue;
        }
        // A stamp of 20260101 thus becomes 20260101T000000Z.
        if (t.is_date)
            t.hour = t.minute = t.second = 0;
        t.is_date = 0;
        t.zone = icaltimezone_get_utc_timezone();
        icalproperty *fixed = k == ICAL_DTSTAMP_PROPERTY ? icalproperty_new_dtstamp(t)
            : k == ICAL_CREATED_PROPERTY                 ? icalproperty_new_created(t)
                                                         : icalproperty_new_lastmodified(t);
        icalcomponent_add_property(event, fixed);
        m_warnings.add(WarningKind::BadValue,
            at(line, "予定の " + name + " が日付だけなので、その日の 0時（UTC）とします"));
    }
}

// Returns the reason the event cannot be used, or nothing. Lesser trouble, such as an unknown zone
// or an end before the start, is given as a warning and the event is kept.
std::optional<std::string> Reader::checkEvent(icalcomponent *event)
{
    if (const auto bad = m_unusable.find(event); bad != m_unusable.end())
        return bad->second.text;
    icalcomponent *root = m_result.calendar.get();
    icalproperty *start = nullptr;
    icalproperty *end = nullptr;
    std::vector<icalproperty *> times;
    std::vector<icalrecurrencetype> rules;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_DTSTART_PROPERTY:
            // Of several DTSTART or DTEND the first one counts for the comparison below, but each
            // goes into times and has to be a real date.
            start = start ? start : p;
            times.push_back(p);
            break;
        case ICAL_DTEND_PROPERTY:
            end = end ? end : p;
            times.push_back(p);
            break;
        case ICAL_RECURRENCEID_PROPERTY:
        case ICAL_EXDATE_PROPERTY:
        case ICAL_RDATE_PROPERTY:
            times.push_back(p);
            break;
        case ICAL_RRULE_PROPERTY:
            rules.push_back(icalproperty_get_rrule(p));
            break;
        default:
            break;
        }
    }
    if (!start)
        return std::string("予定に開始（DTSTART）がありません");
    for (icalproperty *p : times) {
        const icalproperty_kind kind = icalproperty_isa(p);
        const char *name = icalproperty_kind_to_string(kind);
        icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
        if (kind == ICAL_RDATE_PROPERTY) {
            // An RDATE may be a period; its start then stands for the time and is checked like any
            // other.
            const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
            t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
            // A plain time, or a period without an end, has nothing further to check; an end that
            // is given must be real and not before its start.
            if (!icaltime_is_null_time(r.time) || icaltime_is_null_time(r.period.end)) {
            } else if (!isRealTime(r.period.end) || icaltime_compare(r.period.end, r.period.start) < 0) {
                return std::string("RDATE の期間の終わりがありえません（")
                    + shortened(icalproperty_get_value_as_string(p)) + "）";
            }
        }
        if (!isRealTime(t))
            return std::string(name) + " の日付か時刻がありえません（"
                + shortened(icalproperty_get_value_as_string(p)) + "）";
        // Dates and UTC times need no zone. For the rest, insert comes last in the condition, so a
        // name enters m_unknownZones when its zone is not found, and the warning is given the
        // first time alone.
        if (!t.is_date && !icaltime_is_utc(t)) {
            const char *tzid = tzidOf(p);
            if (tzid && !zoneOf(p, root) && m_unknownZones.insert(tzid).second)
                m_warnings.add(WarningKind::Zone,
                    at(beginLine(event),
                        "タイムゾーン " + shortened(tzid) + " が分かりません（VTIMEZONE もありません）。"
                            + "その時刻は時差なしの時刻として読みます"));
        }
    }
    if (end) {
        const icaltimetype s = resolvedTime(start, root);
        const icaltimetype e = resolvedTime(end, root);
        const char *summary = icalcomponent_get_summary(event);
        const std::string named = summary && *summary ? "予定（" + shortened(summary) + "）の" : "予定の";
        // Tested first, so that the comparison after it is between two dates or two date-times.
        if (s.is_date != e.is_date)
            m_warnings.add(WarningKind::BadValue,
                at(beginLine(event),
                    named + "DTSTART と DTEND の一方が日付、もう一方が日時です。終わりはその日付とします"));
        else if (icaltime_compare(e, s) < 0)
            m_warnings.add(WarningKind::BadValue,
                at(beginLine(event),
                    named + "終わり（DTEND）が始まり（DTSTART）より前です。始まりの日だけとします"));
    }
    for (const icalrecurrencetype &r : rules) {
        if (r.freq == ICAL_NO_RECURRENCE)
            return std::string("繰り返し（RRULE）に FREQ がありません");
        if (!icaltime_is_null_time(r.until) && !isRealTime(r.until))
            return std::string("繰り返し（RRULE）の UNTIL がありえない日時です");
        // RSCALE=GREGORIAN, in any case of letters, is the same as no RSCALE and is accepted.
        if (r.rscale && *r.rscale && upper(r.rscale) != "GREGORIAN")
            return "西暦以外の暦による繰り返し（RSCALE=" + shortened(r.rscale) + "）には対応していません";
    }
    return std::nullopt;
}

// Warns of and removes the events that cannot be used and mends the stamps of the others. It needs
// the m_unusable of checkComponents and the zones left by checkZones.
void Reader::checkEvents()
{
    icalcomponent *root = m_result.calendar.get();
    std::vector<icalcomponent *> skipped;
    int usable = 0;
    std::string firstProblem;
    for (icalcomponent *e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        // The event cut off by the damage is removed without a warning, as m_result.error already
        // tells where the text broke.
        if (std::find(m_openTopLevel.begin(), m_openTopLevel.end(), e) != m_openTopLevel.end()) {
            skipped.push_back(e);
            continue;
        }
        const int line = beginLine(e);
        if (const auto problem = checkEvent(e)) {
            const char *summary = icalcomponent_get_summary(e);
            const std::string named = summary && *summary ? "（" + shortened(summary) + "）" : "";
            const auto bad = m_unusable.find(e);
            // The line at fault where it is known, else the event's first.
            const std::string said = bad != m_unusable.end() && bad->second.line
                ? at(bad->second.line, *problem + (named.empty() ? "" : "、予定" + named))
                : line ? at(line, "この行から始まる予定" + named + ": " + *problem)
                       : "予定" + named + ": " + *problem;
            if (firstProblem.empty())
                firstProblem = said;
            m_warnings.add(WarningKind::SkippedEvent, said + "。この予定は読み飛ばします");
            skipped.push_back(e);
            continue;
        }
        normaliseStamps(e, line);
        ++usable;
    }
    removeComponents(root, skipped);
    // An error only if events were there and none could be used; a calendar without events is a
    // valid, empty one. An error about the structure found earlier is kept.
    if (usable == 0 && !firstProblem.empty() && m_result.error.empty())
        m_result.error = firstProblem + "（ほかに使える予定はありません）";
}

// Call it once per Reader. With an error the calendar is withheld; if the structure was at fault
// and events remain, what could be read goes out as readable instead.
IcsReadResult Reader::run(std::string_view text)
{
    if (text.size() > kMaxIcsBytes) {
        m_result.error = "ファイルが大きすぎます（" + std::to_string(kMaxIcsBytes >> 20) + " MiB まで）";
        return std::move(m_result);
    }
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        text.remove_prefix(3); // a byte order mark some programs write
    if (splitLines(text))
        feed();
    // The text is read again from the start by a new Reader, and the tree and warnings of this one
    // are dropped. It happens at most once, as a marked Reader does not set m_unplaced.
    if (m_unplaced)
        return Reader(true).run(text);
    if (m_result.calendar) {
        checkComponents();
        checkZones();
        checkEvents();
    } else if (m_result.error.empty()) {
        // Reached by a text without any content line: nothing was read and nothing was wrong.
        m_result.error = "iCalendar の予定表（BEGIN:VCALENDAR … END:VCALENDAR）がありません";
    }
    m_warnings.finish();
    if (!m_result.error.empty()) {
        if (m_structureBroken && m_result.calendar
            && icalcomponent_get_first_component(m_result.calendar.get(), ICAL_VEVENT_COMPONENT))
            m_result.readable = std::move(m_result.calendar);
        // Leaves either error or calendar set, not both. After the move above, the pointer is
        // already empty and this does nothing.
        m_result.calendar.reset();
    }
    // The explicit move is needed because m_result is a member; returning it by name would copy.
    return std::move(m_result);
}

} // namespace

// Tries the quicker way, placing components by their order and building simple events directly,
// and falls back on marks inside run when the order does not fit.
IcsReadResult readIcs(std::string_view text)
{
    return Reader(false).run(text);
}

// Goes straight to the marked reading, with every event through libical's parser, which is what
// readIcs falls back on.
IcsReadResult readIcsMarkingLines(std::string_view text)
{
    return Reader(true).run(text);
}

} // namespace solnea
