// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/icsreader.h"

#include "events/icaltimes.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace solnea {

namespace {

// One content line after unfolding, and the physical line it starts on.
struct ContentLine {
    std::string text;
    int line = 0;
    bool claimed = false; // already named in a message
};

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c == 0)
            return false;
        if (c >= 0x80)
            extra = c >= 0xc2 && c < 0xe0 ? 1 : c >= 0xe0 && c < 0xf0 ? 2 : c >= 0xf0 && c < 0xf5 ? 3 : 0;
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

std::string upper(std::string_view s)
{
    std::string u(s);
    std::transform(
        u.begin(), u.end(), u.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    return u;
}

std::string at(int line, const std::string &message)
{
    return std::to_string(line) + "行目: " + message;
}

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

class Reader
{
public:
    IcsReadResult run(std::string_view text);

private:
    bool splitLines(std::string_view text);
    bool feed();
    void checkLibicalErrors(icalcomponent *c);
    void checkEvents();
    std::optional<std::string> checkEvent(icalcomponent *event);
    int lineOf(std::string_view property, std::string_view tail);

    IcsReadResult m_result;
    std::vector<ContentLine> m_lines;
    std::vector<int> m_eventLines; // BEGIN:VEVENT directly in a VCALENDAR, in order
};

bool Reader::splitLines(std::string_view text)
{
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view physical = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!physical.empty() && physical.back() == '\r')
            physical.remove_suffix(1);
        if (!validUtf8(physical)) {
            m_result.error = at(number, "文字が UTF-8 ではありません（iCalendar は UTF-8 で書きます）");
            return false;
        }
        if (!physical.empty() && (physical.front() == ' ' || physical.front() == '\t')) {
            if (m_lines.empty()) {
                m_result.error = at(number, "続きの行（空白で始まる行）の前に行がありません");
                return false;
            }
            m_lines.back().text.append(physical.substr(1));
            continue;
        }
        if (!physical.empty())
            m_lines.push_back({std::string(physical), number});
    }
    return true;
}

bool Reader::feed()
{
    icalparser *parser = icalparser_new();
    struct Open {
        std::string name;
        int line;
    };
    std::vector<Open> open;
    for (ContentLine &l : m_lines) {
        const std::string head = upper(l.text.substr(0, l.text.find_first_of(":;")));
        const std::size_t colon = l.text.find(':');
        const std::string value
            = colon == std::string::npos ? std::string() : upper(l.text.substr(colon + 1));
        if (open.empty() && !(head == "BEGIN" && value == "VCALENDAR")) {
            m_result.error
                = at(l.line, "iCalendar の始まり（BEGIN:VCALENDAR）がありません: " + shortened(l.text));
            break;
        }
        if (head == "BEGIN") {
            if (value == "VEVENT" && open.size() == 1)
                m_eventLines.push_back(l.line);
            open.push_back({value, l.line});
        } else if (head == "END") {
            if (open.back().name != value) {
                m_result.error = at(l.line,
                    l.text + " は " + std::to_string(open.back().line) + "行目の BEGIN:" + open.back().name
                        + " と対になっていません");
                break;
            }
            open.pop_back();
        }
        std::vector<char> copy(l.text.begin(), l.text.end());
        copy.push_back('\0');
        if (icalcomponent *c = icalparser_add_line(parser, copy.data())) {
            if (!m_result.calendar) {
                m_result.calendar.reset(c);
            } else {
                // A second VCALENDAR in the same text: its parts join the first.
                while (icalcomponent *child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT)) {
                    icalcomponent_remove_component(c, child);
                    icalcomponent_add_component(m_result.calendar.get(), child);
                }
                icalcomponent_free(c);
            }
        }
    }
    if (m_result.error.empty() && !open.empty()) {
        m_result.error = "ファイルが途中で終わっています（" + std::to_string(open.back().line)
            + "行目の BEGIN:" + open.back().name + " に END:" + open.back().name + " がありません）";
    }
    if (m_result.error.empty() && !m_result.calendar)
        m_result.error = "iCalendar の予定表（BEGIN:VCALENDAR … END:VCALENDAR）がありません";
    icalparser_free(parser);
    return m_result.error.empty();
}

int Reader::lineOf(std::string_view property, std::string_view tail)
{
    for (bool withProperty : {true, false}) {
        for (ContentLine &l : m_lines) {
            if (l.claimed || (!tail.empty() && l.text.find(tail) == std::string::npos))
                continue;
            if (withProperty && !property.empty() && upper(l.text).rfind(property, 0) != 0)
                continue;
            l.claimed = true;
            return l.line;
        }
    }
    return 0;
}

void Reader::checkLibicalErrors(icalcomponent *c)
{
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;) {
        icalproperty *next = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY);
        const std::string message = icalproperty_get_xlicerror(p) ? icalproperty_get_xlicerror(p) : "";
        const icalparameter *type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
        const icalparameter_xlicerrortype kind
            = type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
        const std::size_t lastColon = message.rfind(": ");
        const std::string tail
            = lastColon == std::string::npos ? std::string() : message.substr(lastColon + 2);
        std::string property;
        if (const auto in = message.find(" in "); in != std::string::npos) {
            const auto end = message.find(" property", in + 4);
            if (end != std::string::npos)
                property = message.substr(in + 4, end - in - 4);
        }
        const int line = lineOf(property, tail);
        const std::string where = line ? std::to_string(line) + "行目: " : std::string();
        if (kind == ICAL_XLICERRORTYPE_PROPERTYPARSEERROR
            && message.rfind("Parse error in property name", 0) == 0) {
            // A property libical does not know (allowed by the standard): left out, said so.
            m_result.warnings.push_back(where + "知らない項目 " + shortened(tail) + " は読み飛ばします");
            icalcomponent_remove_property(c, p);
            icalproperty_free(p);
        } else if (m_result.error.empty()) {
            if (kind == ICAL_XLICERRORTYPE_VALUEPARSEERROR)
                m_result.error = where + (property.empty() ? "" : property + " の") + "値を読めません（"
                    + shortened(tail) + "）";
            else if (kind == ICAL_XLICERRORTYPE_COMPONENTPARSEERROR)
                m_result.error = where + "項目名と「:」のない行です: " + shortened(tail);
            else if (kind == ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR
                || kind == ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR)
                m_result.error = where + "パラメーター（「;」の後）を読めません: " + shortened(tail);
            else
                m_result.error = where + "読めない行です: " + shortened(tail.empty() ? message : tail);
        }
        p = next;
    }
    for (icalcomponent *child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        checkLibicalErrors(child);
}

std::optional<std::string> Reader::checkEvent(icalcomponent *event)
{
    icalcomponent *root = m_result.calendar.get();
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!start)
        return std::string("予定に開始（DTSTART）がありません");
    for (const icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY,
             ICAL_RECURRENCEID_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY}) {
        for (icalproperty *p = icalcomponent_get_first_property(event, kind); p;
             p = icalcomponent_get_next_property(event, kind)) {
            const char *name = icalproperty_kind_to_string(kind);
            if (kind == ICAL_RDATE_PROPERTY && icalproperty_get_rdate(p).period.start.year != 0)
                continue; // a period: its own checks are libical's
            const icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
            if (!isRealTime(t))
                return std::string(name) + " の日付か時刻がありえません（"
                    + shortened(icalproperty_get_value_as_string(p)) + "）";
            if (!t.is_date && !icaltime_is_utc(t)) {
                const char *tzid = tzidOf(p);
                if (tzid && !zoneOf(p, root))
                    return std::string(name) + " のタイムゾーン " + shortened(tzid)
                        + " が分かりません（VTIMEZONE もありません）";
            }
        }
    }
    if (icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype s = resolvedTime(start, root);
        const icaltimetype e = resolvedTime(end, root);
        if (s.is_date != e.is_date)
            return std::string("DTSTART と DTEND の一方が日付、もう一方が日時です");
        if (icaltime_compare(e, s) < 0)
            return std::string("終わり（DTEND）が始まり（DTSTART）より前です");
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype_frequency freq = icalproperty_get_rrule(p).freq;
        if (freq == ICAL_NO_RECURRENCE)
            return std::string("繰り返し（RRULE）に FREQ がありません");
        // A calendar of days has no use for them, and they cost the most to expand.
        if (freq == ICAL_SECONDLY_RECURRENCE || freq == ICAL_MINUTELY_RECURRENCE)
            return std::string(
                "秒ごと・分ごとの繰り返し（RRULE の FREQ=SECONDLY、MINUTELY）には対応していません");
    }
    return std::nullopt;
}

void Reader::checkEvents()
{
    std::size_t index = 0;
    for (icalcomponent *e = icalcomponent_get_first_component(m_result.calendar.get(), ICAL_VEVENT_COMPONENT);
         e; e = icalcomponent_get_next_component(m_result.calendar.get(), ICAL_VEVENT_COMPONENT), ++index) {
        if (const auto problem = checkEvent(e)) {
            const char *summary = icalcomponent_get_summary(e);
            const std::string named = summary && *summary ? "（" + shortened(summary) + "）" : "";
            m_result.error = index < m_eventLines.size()
                ? at(m_eventLines[index], "この行から始まる予定" + named + ": " + *problem)
                : "予定" + named + ": " + *problem;
            return;
        }
    }
}

IcsReadResult Reader::run(std::string_view text)
{
    if (text.size() > kMaxIcsBytes) {
        m_result.error = "ファイルが大きすぎます（" + std::to_string(kMaxIcsBytes >> 20) + " MiB まで）";
        return std::move(m_result);
    }
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        text.remove_prefix(3); // a byte order mark some programs write
    if (splitLines(text) && feed()) {
        checkLibicalErrors(m_result.calendar.get());
        if (m_result.error.empty())
            checkEvents();
    }
    if (!m_result.error.empty())
        m_result.calendar.reset();
    return std::move(m_result);
}

} // namespace

IcsReadResult readIcs(std::string_view text)
{
    return Reader().run(text);
}

} // namespace solnea
