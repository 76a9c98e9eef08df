// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/subscriptionlist.h"

#include "events/caldavsubscription.h"

#include "events/eventstore.h"
#include "events/parentfolders.h"
#include "platform/atomicwriter.h"
#include "platform/systemreason.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace solnea {

namespace {

// Keeps the subscriptions in one text file and holds the helpers that bring addresses, colours and
// times into the forms used elsewhere. load() reads "[id]" headings and the key=value lines under
// them into m_items, and save() writes all of it back, with escaped() and unescaped() holding each
// value to one line. A change goes lock, load, change, save; without the lock another writer's
// change in between would be lost. Pointers and references from find(), findId() and add() point
// into m_items and must not be used after it is loaded again, grows or shrinks.
struct NamedColour {
    std::string_view english, japanese, value;
};

// Distinct from the user's own green, and from each other on paper.
constexpr std::array<NamedColour, 8> kPalette {{
    {"blue", "青", "#2f6fc0"},
    {"orange", "橙", "#d2691e"},
    {"purple", "紫", "#7b4fa8"},
    {"red", "赤", "#c8323c"},
    {"teal", "青緑", "#1f8a8a"},
    {"brown", "茶", "#8b5a2b"},
    {"pink", "桃", "#c2557a"},
    {"gray", "灰", "#5f6b73"},
}};

// A raw line break in a value would split its line and make load() fail or read a false key. The
// backslash is doubled so that text which already holds a backslash and an n comes back as those
// two characters.
std::string escaped(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Undoes escaped(). A backslash at the very end is kept as it is, and one before any other
// character is dropped, so backslash x reads as x.
std::string unescaped(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The whole text has to be a number: "12x", an empty text and an overflow all give 0, which the
// list reads as "never".
std::int64_t seconds(std::string_view s)
{
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// Sixteen hexadecimal digits, the exact form validId() demands. It does not look for duplicates;
// add() does that.
std::string newId()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[digit(device)];
    return id;
}

// The id becomes part of a file name, so load() lets nothing but lower-case hexadecimal digits
// through: no slash or dot from an edited list reaches calendarPath().
bool validId(std::string_view id)
{
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

} // namespace

// An absent key and an empty value look the same to the caller.
std::string Subscription::value(std::string_view key) const
{
    for (const auto &[k, v] : other) {
        if (k == key)
            return v;
    }
    return {};
}

// Replaces the value of a key already there, so a key occurs once. save() leaves out empty values,
// so setting one to empty drops the key from the file.
void Subscription::setValue(std::string_view key, std::string value)
{
    for (auto &[k, v] : other) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    other.emplace_back(std::string(key), std::move(value));
}

SubscriptionList::SubscriptionList(std::string folder)
    : m_folder(std::move(folder))
{ }

SubscriptionList::~SubscriptionList()
{
    unlock();
}

// Waits until any other holder lets go; calling it again on the same object returns at once. The
// lock belongs to the opened file, so two SubscriptionList objects exclude each other even within
// one process, and a thread that locks a second one on the same folder while holding the first
// waits forever.
bool SubscriptionList::lock(std::string &error)
{
    if (m_lock >= 0)
        return true;
    const std::string name = m_folder + "/list.lock";
    if (!makeParentFolders(name, error))
        return false;
    m_lock = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        error = name + " を開けません（" + japaneseReason(errno) + "）";
        return false;
    }
    // A signal can interrupt the wait without anything being wrong, so only other errors give up.
    while (::flock(m_lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = name + " を確保できません（" + japaneseReason(errno) + "）";
            unlock();
            return false;
        }
    }
    return true;
}

// Closing the descriptor is what releases the lock. The lock file stays in place, and a second
// call does nothing.
void SubscriptionList::unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

// Starts from an empty m_items each time. When a line cannot be read it returns false with the
// entries so far still in memory, so a list must not be saved after a failed load.
bool SubscriptionList::load(std::string &error)
{
    m_items.clear();
    std::string text;
    bool missing = false;
    if (!readTextFile(listPath(), text, error, &missing))
        return false;
    Subscription *at = nullptr;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        // The last line may lack its line feed: find() then gives npos, which min() turns into the
        // end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string_view id = line.substr(1, line.size() - 2);
            if (!validId(id)) {
                error = listPath() + ": " + std::to_string(lineNumber) + "行目: 購読の名札が読めません";
                return false;
            }
            m_items.push_back({});
            // Taken anew after each push_back, as the vector may have moved its entries.
            at = &m_items.back();
            at->id = std::string(id);
            continue;
        }
        const auto equals = line.find('=');
        // A key=value line before the first heading has no entry to go to and is an error.
        if (!at || equals == std::string_view::npos) {
            error = listPath() + ": " + std::to_string(lineNumber) + "行目: 読めません";
            return false;
        }
        const std::string_view key = line.substr(0, equals);
        std::string value = unescaped(line.substr(equals + 1));
        if (key == "name")
            at->name = std::move(value);
        else if (key == "colour")
            at->colour = std::move(value);
        else if (key == "address")
            at->address = std::move(value);
        else if (key == "kind")
            at->kind = std::move(value);
        else if (key == "enabled")
            at->enabled = value != "false";
        else if (key == "etag")
            at->etag = std::move(value);
        else if (key == "last-modified")
            at->lastModified = std::move(value);
        else if (key == "last-good")
            at->lastGood = seconds(value);
        else if (key == "last-try")
            at->lastTry = seconds(value);
        else if (key == "problem")
            at->problem = std::move(value);
        else
            at->setValue(key, std::move(value));
    }
    return true;
}

bool SubscriptionList::save(std::string &error)
{
    std::string text = "# solnea の購読の一覧。アドレスは秘密なので、このファイルは本人だけが読めます。\n";
    // Empty values are not written; on loading the field then has its default. Keys go out
    // unescaped, so a key may hold neither an equals sign nor a line break.
    const auto put = [&text](std::string_view key, std::string_view value) {
        if (!value.empty())
            text.append(key).append("=").append(escaped(value)).append("\n");
    };
    for (const Subscription &s : m_items) {
        text += "[" + s.id + "]\n";
        put("name", s.name);
        put("colour", s.colour);
        put("address", s.address);
        put("kind", s.kind);
        put("enabled", s.enabled ? "true" : "false");
        put("etag", s.etag);
        put("last-modified", s.lastModified);
        // A time of 0 becomes an empty text and is left out, and load() gives 0 again.
        put("last-good", s.lastGood ? std::to_string(s.lastGood) : "");
        put("last-try", s.lastTry ? std::to_string(s.lastTry) : "");
        put("problem", s.problem);
        for (const auto &[k, v] : s.other)
            put(k, v);
    }
    if (!makeParentFolders(listPath(), error))
        return false;
    AtomicWriter writer(listPath(), FileAccess::Private);
    if (!writer.write(text)) {
        error = listPath() + " を書き込めません（" + writer.reason() + "）";
        return false;
    }
    return true;
}

Subscription *SubscriptionList::find(std::string_view name)
{
    const auto it
        = std::find_if(m_items.begin(), m_items.end(), [&](const Subscription &s) { return s.name == name; });
    return it == m_items.end() ? nullptr : &*it;
}

Subscription *SubscriptionList::findId(std::string_view id)
{
    const auto it
        = std::find_if(m_items.begin(), m_items.end(), [&](const Subscription &s) { return s.id == id; });
    return it == m_items.end() ? nullptr : &*it;
}

// Changes memory only; nothing reaches the file before save(). The reference returned is lost with
// the next add().
Subscription &SubscriptionList::add(std::string address, std::string name, std::string colour)
{
    Subscription s;
    do
        s.id = newId();
    while (findId(s.id));
    std::string unique = name;
    // Counts up until the name is free: with "家族" and "家族 2" on the list the new one becomes "家族
    // 3".
    for (int n = 2; find(unique); ++n)
        unique = name + " " + std::to_string(n);
    s.name = std::move(unique);
    if (colour.empty()) {
        // Stands only when the whole palette is in use: with eight entries 8 % 8 picks the first
        // colour again, with nine the second. Otherwise the loop puts the first unused colour in
        // its place.
        colour = std::string(kPalette[m_items.size() % kPalette.size()].value);
        for (const NamedColour &c : kPalette) {
            if (std::none_of(m_items.begin(), m_items.end(),
                    [&](const Subscription &o) { return o.colour == c.value; })) {
                colour = std::string(c.value);
                break;
            }
        }
    }
    s.colour = std::move(colour);
    s.address = std::move(address);
    m_items.push_back(std::move(s));
    return m_items.back();
}

// Deletes the calendar copy and its CalDAV state at once, while the list on disk changes only with
// the caller's save(). A file that was never there is no error, and the paths are built from the
// entry before it is erased.
bool SubscriptionList::remove(std::string_view name)
{
    const auto it
        = std::find_if(m_items.begin(), m_items.end(), [&](const Subscription &s) { return s.name == name; });
    if (it == m_items.end())
        return false;
    ::unlink(calendarPath(*it).c_str());
    ::unlink(calDavStatePath(calendarPath(*it)).c_str());
    m_items.erase(it);
    return true;
}

std::string maskedAddress(std::string_view address)
{
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return "（アドレスは伏せています）";
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    return std::string(address.substr(0, scheme + 3)) + std::string(rest) + "/…";
}

std::optional<std::string> fetchedAddress(std::string_view address)
{
    const auto lower = [&](std::string_view prefix) {
        if (address.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
                return false;
        }
        return address.size() > prefix.size();
    };
    for (const std::string_view web : {"webcal://", "webcals://"}) {
        if (lower(web))
            return "https://" + std::string(address.substr(web.size()));
    }
    if (lower("https://"))
        return "https://" + std::string(address.substr(8));
    if (lower("http://"))
        return "http://" + std::string(address.substr(7));
    return std::nullopt;
}

// Palette names must match exactly. Hexadecimal forms come back in lower case and full length, so
// "#1AF" gives "#11aaff"; add() compares colours as text and relies on this one form.
std::optional<std::string> parseColour(std::string_view text)
{
    for (const NamedColour &c : kPalette) {
        if (text == c.english || text == c.japanese)
            return std::string(c.value);
    }
    const auto hex = [](std::string_view s) {
        return std::all_of(
            s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    };
    if (text.size() == 7 && text[0] == '#' && hex(text.substr(1))) {
        std::string out(text);
        std::transform(
            out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return out;
    }
    if (text.size() == 4 && text[0] == '#' && hex(text.substr(1))) {
        std::string out = "#";
        for (const char c : text.substr(1))
            out.append(2, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        return out;
    }
    return std::nullopt;
}

// The top byte is always set for a real colour, so black gives 0xff000000 and cannot be mistaken
// for the 0 that means none.
std::uint32_t colourValue(std::string_view colour)
{
    if (colour.size() != 7 || colour[0] != '#')
        return 0;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(colour.data() + 1, colour.data() + 7, v, 16);
    // from_chars stops at the first character that is no digit, so "#12g456" ends early and gives
    // 0.
    return ec == std::errc() && end == colour.data() + 7 ? 0xff000000u | v : 0;
}

std::string localTimeText(std::int64_t seconds)
{
    if (seconds <= 0)
        return "なし";
    const std::time_t t = static_cast<std::time_t>(seconds);
    struct tm local {
    };
    localtime_r(&t, &local);
    char text[32] = "";
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string subscriptionTrouble(const Subscription &s, bool haveCopy)
{
    if (s.problem.empty())
        return {};
    const std::string name = "購読「" + s.name + "」: ";
    if (!haveCopy)
        return name + "まだ取得できていません（" + s.problem + "）";
    return name + "更新できません（" + s.problem + "）。" + localTimeText(s.lastGood)
        + " に取得した予定を載せています";
}

// Follows the order of the palette, both names of each colour together: "blue（青）、orange（橙）…".
std::string colourNames()
{
    std::string out;
    for (const NamedColour &c : kPalette)
        out += (out.empty() ? "" : "、") + std::string(c.english) + "（" + std::string(c.japanese) + "）";
    return out;
}

} // namespace solnea
