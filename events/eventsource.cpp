// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventsource.h"

#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "events/eventstore.h"
#include "events/subscriptionlist.h"

#include <libical/ical.h>
#include <sys/stat.h>

namespace solnea {

// Keeps the parsed events of one events file and of the subscriptions beside it, and hands them
// out as month notes and warnings. calendar(), warnings(), refusal() and both adders first go
// through refresh(), which compares file stamps, rereads what changed and then rebuilds
// m_warnings, the events file's lines first. Subscribed holds one subscription between looks: its
// parsed calendar, the stamp that calendar was read at, and its messages. An entry with an empty
// id stands for a list that failed to load: it carries a warning and is passed over when files are
// read or events are added.
struct EventSource::Subscribed {
    std::string id;
    EventOrigin origin;
    std::string path;
    Stamp stamp;
    bool read = false;
    EventCalendar calendar;
    std::vector<std::string> warnings; // of the read
    std::string trouble; // from the list
};

EventSource::EventSource(std::string path)
    : m_path(std::move(path))
{ }

EventSource::~EventSource() = default;

// An empty path, or one stat() fails on, gives the default Stamp, so two looks at a missing file
// compare equal and cause no reread.
EventSource::Stamp EventSource::stampOf(const std::string &path)
{
    Stamp now;
    struct stat info {
    };
    if (!path.empty() && ::stat(path.c_str(), &info) == 0) {
        now.exists = true;
        now.device = info.st_dev;
        now.inode = info.st_ino;
        now.size = info.st_size;
        now.seconds = info.st_mtim.tv_sec;
        now.nanoseconds = info.st_mtim.tv_nsec;
    }
    return now;
}

void EventSource::refresh()
{
    const Stamp now = stampOf(m_path);
    // A missing file's stamp equals the initial m_stamp, so m_read is what makes the first look
    // count as a change.
    if (!m_read || now != m_stamp) {
        // Stamped before reading: a change while it is read is seen by the next look.
        m_stamp = now;
        m_read = true;
        m_ownWarnings.clear();
        m_refusal.clear();
        m_calendar = EventCalendar();
        if (now.exists) {
            EventStore store(m_path);
            std::string error;
            if (!store.loadReadable(error)) {
                // Only a refusal of the file itself goes to m_refusal; other failures become a
                // warning. Both leave the empty calendar set above.
                if (store.fileRefused())
                    m_refusal = error;
                else
                    m_ownWarnings.push_back(error + "（予定は載せていません）");
            } else {
                for (const std::string &w : store.warnings())
                    m_ownWarnings.push_back(m_path + ": " + w);
                if (store.damaged()) {
                    // Looks for a first VEVENT to choose the wording. This has to happen before
                    // the calendar is moved out of the store below.
                    const bool some = icalcomponent_get_first_component(
                        store.calendar().component(), ICAL_VEVENT_COMPONENT);
                    m_ownWarnings.push_back(
                        error + (some ? "（読める予定だけを載せています）" : "（予定は載せていません）"));
                }
                m_calendar = std::move(store.calendar());
            }
        }
    }
    // Runs even when the events file is unchanged, because the list and the fetched copies have
    // stamps of their own.
    refreshSubscriptions();
    m_warnings = m_ownWarnings;
    for (const auto &s : m_subscribed) {
        m_warnings.insert(m_warnings.end(), s->warnings.begin(), s->warnings.end());
        if (!s->trouble.empty())
            m_warnings.push_back(s->trouble);
    }
}

void EventSource::refreshSubscriptions()
{
    if (m_path.empty())
        return;
    SubscriptionList list(subscriptionFolder(m_path));
    const Stamp listNow = stampOf(list.listPath());
    // With no list file from the start, both stamps are the default and this block is skipped. A
    // list that is deleted later changes the stamp, and load() is then not called, so its absence
    // is no error.
    if (listNow != m_listStamp) {
        m_listStamp = listNow;
        std::vector<std::unique_ptr<Subscribed>> kept;
        std::string error;
        if (listNow.exists && !list.load(error)) {
            auto broken = std::make_unique<Subscribed>();
            broken->warnings.push_back(error + "（購読の予定は載せていません）");
            kept.push_back(std::move(broken));
        }
        for (const Subscription &item : list.items()) {
            if (!item.enabled)
                continue;
            // A calendar already read is kept when only the list changed (a refresh's time).
            std::unique_ptr<Subscribed> s;
            for (auto &old : m_subscribed) {
                // A taken entry leaves a null pointer in m_subscribed, hence the test of old. If
                // two items had the same id, the first would take the cached entry and the second
                // would start empty.
                if (old && old->id == item.id)
                    s = std::move(old);
            }
            if (!s)
                s = std::make_unique<Subscribed>();
            // The read's warnings name it: a new name reads it again.
            s->read = s->read && s->origin.calendar == item.name;
            s->id = item.id;
            s->origin = {item.name, colourValue(item.colour)};
            s->path = list.calendarPath(item);
            s->trouble = subscriptionTrouble(item, stampOf(s->path).exists);
            kept.push_back(std::move(s));
        }
        m_subscribed = std::move(kept);
    }
    for (auto &s : m_subscribed) {
        // The entry for a broken list has no path to read; going on would replace its warning when
        // the warnings are cleared.
        if (s->id.empty())
            continue;
        const Stamp now = stampOf(s->path);
        if (!s->read || now != s->stamp) {
            s->stamp = now;
            s->read = true;
            s->calendar = EventCalendar();
            s->warnings.clear();
            const std::string name = "購読「" + s->origin.calendar + "」: ";
            // A copy not there yet leaves an empty calendar and no warning here;
            // subscriptionTrouble() was told of its absence when the list was read.
            if (now.exists) {
                EventStore store(s->path);
                std::string error;
                if (!store.loadReadable(error)) {
                    // The store's error text, which can contain the path, is left out; the line
                    // names the subscription instead.
                    s->warnings.push_back(name + "取得した予定を読めません（予定は載せていません）");
                } else {
                    for (const std::string &w : store.warnings())
                        s->warnings.push_back(name + w);
                    s->calendar = std::move(store.calendar());
                }
            }
        }
    }
}
// The reference is to the member itself, so a later call that refreshes can replace the contents
// behind it. Copy what must outlast that.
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
    // Copies the read warnings first, so that addEvents() appends those of the expansion after
    // them.
    std::vector<std::string> said = m_warnings;
    addEvents(months, &said);
    return said;
}

void EventSource::addEvents(std::span<MonthNotes> months, std::vector<std::string> *cut)
{
    refresh();
    std::vector<std::string> own;
    addEventNotes(m_calendar, months, &own);
    // cut may be null: the events are still added and the expansion's warnings are dropped.
    if (cut) {
        for (const std::string &w : own)
            cut->push_back(m_path + ": " + w);
    }
    for (const auto &s : m_subscribed) {
        if (s->id.empty())
            continue;
        std::vector<std::string> theirs;
        addEventNotes(s->calendar, months, &theirs, &s->origin);
        if (cut) {
            for (const std::string &w : theirs)
                cut->push_back("購読「" + s->origin.calendar + "」: " + w);
        }
    }
}

} // namespace solnea
