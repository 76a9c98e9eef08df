// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventstore.h"

#include "events/icsreader.h"
#include "events/parentfolders.h"
#include "platform/atomicwriter.h"
#include "platform/readonlyfile.h"
#include "platform/systemreason.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <libical/ical.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

// Loads an iCalendar file into memory and writes it back without losing what was there. For a
// change, the caller takes lock(), then load() or loadReadable(), edits calendar() and calls
// save(), all on one store, since the lock lasts until the store is destroyed. Both loads go
// through read(), which keeps the raw text of a damaged file in m_original. save() checks the new
// text by parsing it again, backs up m_original if the file was damaged, and then replaces the
// file. readTextFile() leaves text untouched for a missing file when the caller passed missing.
bool readTextFile(const std::string &path, std::string &text, std::string &error, bool *missing)
{
    if (missing)
        *missing = false;
    ReadOnlyFile file = ReadOnlyFile::open(path, {.maxBytes = static_cast<std::int64_t>(kMaxIcsBytes)});
    if (missing && file.missing()) {
        *missing = true;
        return true;
    }
    if (file.readAll(text))
        return true;
    error = file.message(path);
    return false;
}

EventStore::EventStore(std::string path)
    : m_path(std::move(path))
{ }

EventStore::~EventStore()
{
    // Closing the descriptor releases the flock. The lock file stays on disk: were it deleted, one
    // process could hold the old inode while another locked a new file of the same name.
    if (m_lock >= 0)
        ::close(m_lock);
}

bool EventStore::lock(std::string &error)
{
    // A second open and flock in the same store would wait on the first descriptor's lock forever,
    // so a lock already held is reported as success.
    if (m_lock >= 0)
        return true;
    if (m_path.empty()) {
        error = "予定のファイルの場所が分かりません（HOME も XDG_DATA_HOME もありません）";
        return false;
    }
    if (!makeParentFolders(m_path, error))
        return false;
    const std::string name = m_path + ".lock";
    // O_NOFOLLOW makes the open fail if the name is a symbolic link, and O_CLOEXEC keeps a program
    // started later from inheriting the lock.
    m_lock = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        error = name + " を開けません（" + japaneseReason(errno) + "）";
        return false;
    }
    // Blocks until the other holder is done. A signal can interrupt the wait with EINTR, which is
    // retried; for other errors the message is built before close(), which may change errno.
    while (::flock(m_lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = name + " を確保できません（" + japaneseReason(errno) + "）";
            ::close(m_lock);
            m_lock = -1;
            return false;
        }
    }
    return true;
}

bool EventStore::load(std::string &error)
{
    return read(error, false);
}

bool EventStore::loadReadable(std::string &error)
{
    return read(error, true);
}

bool EventStore::read(std::string &error, bool readable)
{
    m_damaged = false;
    m_warnings.clear();
    m_original.clear();
    if (m_path.empty()) {
        error = "予定のファイルの場所が分かりません（HOME も XDG_DATA_HOME もありません）";
        return false;
    }
    std::string text;
    bool missing = false;
    m_fileRefused = false;
    if (!readTextFile(m_path, text, error, &missing)) {
        m_fileRefused = true;
        return false;
    }
    if (missing) {
        // Replaces what an earlier read may have left, so a missing file gives an empty calendar.
        m_calendar = EventCalendar();
        return true;
    }
    IcsReadResult r = readIcs(text);
    m_warnings = std::move(r.warnings);
    if (!r.error.empty()) {
        error = m_path + ": " + r.error;
        // A strict load stops here with m_calendar as it was before the call; loadReadable() goes
        // on and returns true with error still set.
        if (!readable)
            return false;
        m_calendar = EventCalendar(std::move(r.readable));
        m_damaged = true;
        m_original = std::move(text);
        return true;
    }
    m_calendar = EventCalendar(std::move(r.calendar));
    return true;
}

namespace {

// events.ics.damaged-20260310-093000, or with -2, -3 … when that is taken.
std::string backupName(const std::string &path)
{
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    struct tm local {
    };
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".damaged-" + stamp;
    struct stat info {
    };
    // lstat() does not follow links, so a dangling symbolic link also counts as a taken name.
    for (int n = 2; ::lstat(name.c_str(), &info) == 0; ++n)
        name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

// A calendar as a comparable whole: its properties and its components, the latter in any order
// (libical reorders its time zones as it looks them up).
std::vector<std::string> contentsOf(icalcomponent *calendar)
{
    std::vector<std::string> parts;
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_ANY_PROPERTY))
        parts.push_back(icalproperty_as_ical_string(p));
    // Marks where the components begin, so the sort leaves the properties in file order. With 2
    // properties and 3 components, only entries 2 to 4 are sorted.
    const std::size_t properties = parts.size();
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        // The _r form returns memory the caller must free; the property string above belongs to
        // libical and is just copied.
        char *text = icalcomponent_as_ical_string_r(c);
        parts.emplace_back(text ? text : "");
        free(text);
    }
    std::sort(parts.begin() + static_cast<std::ptrdiff_t>(properties), parts.end());
    return parts;
}

} // namespace

bool EventStore::save(std::string &error)
{
    if (!makeParentFolders(m_path, error))
        return false;
    const std::string text = m_calendar.text();
    // Written only what reads back as the same calendar.
    IcsReadResult back = readIcs(text);
    // The parse error is tested first, so the calendars are compared only when the text was
    // readable.
    if (!back.error.empty() || contentsOf(back.calendar.get()) != contentsOf(m_calendar.component())) {
        error = m_path + " に書き込む内容を読み直すと予定が変わってしまうため、書き込みませんでした"
            + (back.error.empty() ? std::string() : "（" + back.error + "）");
        return false;
    }
    // The backup is written before the file is replaced, and a failure here leaves the damaged
    // file untouched. m_backup is set only after success, so a retry tries again while a second
    // save adds no further copy.
    if (m_damaged && m_backup.empty()) {
        const std::string backup = backupName(m_path);
        AtomicWriter keep(backup, FileAccess::Private);
        if (!keep.write(m_original)) {
            error = "読めない部分を残しておく " + backup + " を書き込めません（" + keep.reason() + "）";
            return false;
        }
        m_backup = backup;
    }
    // The user's own dates: readable by the user alone, like the settings.
    AtomicWriter writer(m_path, FileAccess::Private);
    if (!writer.write(text)) {
        error = m_path + " を書き込めません（" + writer.reason() + "）";
        return false;
    }
    return true;
}

} // namespace solnea
