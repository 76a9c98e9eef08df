// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventstore.h"

#include "events/icsreader.h"
#include "events/parentfolders.h"
#include "platform/atomicwriter.h"
#include "platform/readonlyfile.h"
#include "platform/systemreason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace solnea {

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
    if (m_lock >= 0)
        ::close(m_lock);
}

bool EventStore::lock(std::string &error)
{
    if (m_lock >= 0)
        return true;
    if (m_path.empty()) {
        error = "予定のファイルの場所が分かりません（HOME も XDG_DATA_HOME もありません）";
        return false;
    }
    if (!makeParentFolders(m_path, error))
        return false;
    const std::string name = m_path + ".lock";
    m_lock = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        error = name + " を開けません（" + japaneseReason(errno) + "）";
        return false;
    }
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
        m_calendar = EventCalendar();
        return true;
    }
    IcsReadResult r = readIcs(text);
    if (!r.error.empty()) {
        error = m_path + ": " + r.error;
        return false;
    }
    m_calendar = EventCalendar(std::move(r.calendar));
    return true;
}

bool EventStore::save(std::string &error)
{
    if (!makeParentFolders(m_path, error))
        return false;
    // The user's own dates: readable by the user alone, like the settings.
    AtomicWriter writer(m_path, FileAccess::Private);
    if (!writer.write(m_calendar.text())) {
        error = m_path + " を書き込めません（" + writer.reason() + "）";
        return false;
    }
    return true;
}

} // namespace solnea
