// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventsource.h"

#include "events/eventnotes.h"
#include "events/eventstore.h"

#include <libical/ical.h>
#include <sys/stat.h>

namespace solnea {

EventSource::EventSource(std::string path)
    : m_path(std::move(path))
{ }

void EventSource::refresh()
{
    Stamp now;
    struct stat info {
    };
    if (!m_path.empty() && ::stat(m_path.c_str(), &info) == 0) {
        now.exists = true;
        now.device = info.st_dev;
        now.inode = info.st_ino;
        now.size = info.st_size;
        now.seconds = info.st_mtim.tv_sec;
        now.nanoseconds = info.st_mtim.tv_nsec;
    }
    if (m_read && now == m_stamp)
        return;
    // Stamped before reading: a change while it is read is seen by the next look.
    m_stamp = now;
    m_read = true;
    m_warnings.clear();
    m_refusal.clear();
    m_calendar = EventCalendar();
    if (!now.exists)
        return;
    EventStore store(m_path);
    std::string error;
    if (!store.loadReadable(error)) {
        if (store.fileRefused())
            m_refusal = error;
        else
            m_warnings.push_back(error + "（予定は載せていません）");
        return;
    }
    for (const std::string &w : store.warnings())
        m_warnings.push_back(m_path + ": " + w);
    if (store.damaged()) {
        const bool some
            = icalcomponent_get_first_component(store.calendar().component(), ICAL_VEVENT_COMPONENT);
        m_warnings.push_back(
            error + (some ? "（読める予定だけを載せています）" : "（予定は載せていません）"));
    }
    m_calendar = std::move(store.calendar());
}

const EventCalendar &EventSource::calendar()
{
    refresh();
    return m_calendar;
}

const std::vector<std::string> &EventSource::warnings()
{
    refresh();
    return m_warnings;
}

const std::string &EventSource::refusal()
{
    refresh();
    return m_refusal;
}

std::vector<std::string> EventSource::addNotes(std::span<MonthNotes> months)
{
    refresh();
    std::vector<std::string> said = m_warnings;
    std::vector<std::string> cut;
    addEventNotes(m_calendar, months, &cut);
    for (const std::string &w : cut)
        said.push_back(m_path + ": " + w);
    return said;
}

} // namespace solnea
