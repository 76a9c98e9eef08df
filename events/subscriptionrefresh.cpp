// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/subscriptionrefresh.h"

#include "events/caldavsubscription.h"
#include "events/eventfilelocation.h"
#include "events/eventstore.h"
#include "events/icsreader.h"
#include "events/subscriptionlist.h"

#include <atomic>
#include <ctime>
#include <libical/ical.h>
#include <mutex>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace solnea {

namespace {

// Fetches subscriptions over the network, keeps each good answer as the local copy and records the
// outcome on the list. refreshDueSubscriptions picks the ids that are due, refreshSubscriptions
// spreads them over a few threads, and SubscriptionRefresher::refresh handles one. The list is
// read without a lock, the server is waited for, and only then is the list locked, read again and
// saved, so a slow server does not hold up other changes. Failures travel as text in the report's
// problem and do not stop the other subscriptions.
bool exists(const std::string &path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0;
}

// What was fetched, before it is recorded.
struct Fetched {
    // Failure is the starting point, so an early return needs to set only problem.
    RefreshResult result = RefreshResult::Failed;
    std::string problem;
    std::string etag, lastModified;
    std::size_t events = 0;
    std::vector<std::string> warnings;
    std::string calendarName; // X-WR-CALNAME of a new copy
    bool cancelled = false;
};

// Walks the X- properties of the calendar and takes the first X-WR-CALNAME with a value; empty
// when there is none.
std::string calendarName(icalcomponent *calendar)
{
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        const char *value = icalproperty_get_x(p);
        if (name && value && std::string_view(name) == "X-WR-CALNAME")
            return oneLine(value);
    }
    return {};
}

// A 304 also ends in the default branch when the copy has vanished, since there is then nothing it
// could confirm.
std::string statusProblem(int status)
{
    switch (status) {
    case 401:
    case 403:
        return "サーバーが読ませてくれません（" + std::to_string(status)
            + "）。アドレスが古くなっていないか確かめてください";
    case 404:
    case 410:
        return "サーバーにこのカレンダーがありません（" + std::to_string(status) + "）";
    default:
        return "サーバーが " + std::to_string(status) + " を返しました";
    }
}

// The answer to an iCalendar address, read and, when it is a calendar, kept as the copy.
Fetched fetchIcs(HttpClient &client, const Subscription &s, const std::string &copyPath,
    const std::atomic<bool> *cancelled)
{
    Fetched f;
    const auto address = fetchedAddress(s.address);
    if (!address) {
        f.problem = "アドレスが http://、https://、webcal:// のどれでもありません";
        return f;
    }
    HttpRequest request;
    request.url = *address;
    request.headers.push_back({"Accept", "text/calendar, */*;q=0.5"});
    // Asked only "has it changed" while there is a copy to keep.
    if (exists(copyPath)) {
        if (!s.etag.empty())
            request.headers.push_back({"If-None-Match", s.etag});
        if (!s.lastModified.empty())
            request.headers.push_back({"If-Modified-Since", s.lastModified});
    }
    // Bounds the size of an answer, as it is held in memory whole before being read.
    request.maxBytes = kMaxIcsBytes;
    request.cancelled = cancelled;
    const HttpResponse r = client.send(request);
    if (r.error != HttpError::None) {
        f.problem = r.message;
        f.cancelled = r.error == HttpError::Cancelled;
        return f;
    }
    // Looks for the copy again, as it may have been removed during the wait. The validators are
    // passed through unchanged, because refresh() overwrites the entry's with whatever is in f.
    if (r.status == 304 && exists(copyPath)) {
        f.result = RefreshResult::Unchanged;
        f.etag = s.etag;
        f.lastModified = s.lastModified;
        return f;
    }
    if (r.status != 200) {
        f.problem = statusProblem(r.status);
        return f;
    }
    // The network is waited for side by side, the reading and writing done one at a time.
    static std::mutex reading;
    // One mutex for the whole process, as it is static: workers with different clients still take
    // turns from here to the end of the function.
    const std::lock_guard lock(reading);
    IcsReadResult read = readIcs(r.body);
    if (!read.error.empty()) {
        // Tells a broken calendar from something else altogether, such as a login page sent with
        // status 200.
        const bool calendar = r.body.find("BEGIN:VCALENDAR") != std::string::npos;
        f.problem = calendar ? "届いたカレンダーが読めません（" + read.error + "）"
                             : "届いたものがカレンダー（iCalendar）ではありません（" + read.error + "）";
        return f;
    }
    // Events and name are taken while read still owns the calendar; it is moved into the store
    // further down. A repeating event counts once, as components are counted and not dates.
    f.events = static_cast<std::size_t>(
        icalcomponent_count_components(read.calendar.get(), ICAL_VEVENT_COMPONENT));
    f.warnings = std::move(read.warnings);
    f.calendarName = calendarName(read.calendar.get());
    EventStore store(copyPath);
    std::string error;
    store.calendar() = EventCalendar(std::move(read.calendar));
    if (!store.save(error)) {
        f.problem = error;
        return f;
    }
    f.result = RefreshResult::Updated;
    // Taken only once the copy is on disk. If they were recorded after a failed save, the next
    // request would be answered 304 and the old copy would pass for the new one.
    f.etag = r.header("etag");
    f.lastModified = r.header("last-modified");
    return f;
}

} // namespace

std::string RefreshReport::text() const
{
    switch (result) {
    case RefreshResult::Updated:
        return name + ": 更新しました（予定 " + std::to_string(events) + "件）";
    case RefreshResult::Unchanged:
        return name + ": 変わりはありません";
    case RefreshResult::KeptOld:
        return name + ": 更新できません（" + problem + "）。" + localTimeText(lastGood)
            + " に取得した予定を載せています";
    case RefreshResult::Failed:
        return name + ": 取得できません（" + problem + "）。この購読の予定はまだ載せられません";
    }
    return name;
}

SubscriptionRefresher::SubscriptionRefresher(
    std::string folder, HttpClient &client, const std::atomic<bool> *cancelled)
    : m_folder(std::move(folder))
    , m_client(client)
    , m_cancelled(cancelled)
{ }

// Due means switched on and either never fetched, at least age seconds old, or without its copy
// file. With an age of 600, a copy fetched 600 seconds ago is due and one fetched 599 seconds ago
// is not. A list that cannot be read gives no ids.
std::vector<std::string> dueSubscriptions(const std::string &folder, std::int64_t now, std::int64_t age)
{
    SubscriptionList list(folder);
    std::string error;
    std::vector<std::string> ids;
    if (!list.load(error))
        return ids;
    for (const Subscription &s : list.items()) {
        if (s.enabled && (s.lastGood == 0 || now - s.lastGood >= age || !exists(list.calendarPath(s))))
            ids.push_back(s.id);
    }
    return ids;
}

// Works in three steps: copy the entry, fetch, then record under the lock. The object keeps no
// state of its own between calls, but m_client is used by each of them, so one refresher belongs
// to one thread.
RefreshReport SubscriptionRefresher::refresh(const std::string &id, std::int64_t now)
{
    RefreshReport report;
    report.id = id;
    Subscription s;
    {
        SubscriptionList list(m_folder);
        std::string error;
        if (!list.load(error)) {
            report.problem = error;
            return report;
        }
        const Subscription *found = list.findId(id);
        if (!found) {
            report.problem = "その購読はもうありません";
            return report;
        }
        // A copy, as the list it came from ends with this block and the fetch needs the entry long
        // after.
        s = *found;
    }
    report.name = s.name;
    // Serves only to build the path for now; its entries are loaded after the fetch, once the lock
    // is held.
    SubscriptionList list(m_folder);
    const std::string copyPath = list.calendarPath(s);
    Fetched f;
    if (s.kind == "ics") {
        f = fetchIcs(m_client, s, copyPath, m_cancelled);
    } else if (s.kind == "caldav" && m_caldav) {
        CalDavRefresh c = refreshCalDav(
            m_client, *m_caldav, s, copyPath, calDavStatePath(copyPath), calDavYear(now), m_cancelled);
        // For CalDAV the etag, last-modified and calendar name of f stay empty, so the entry's
        // validators are cleared on success and the renaming below does not apply.
        f.result = c.updated ? RefreshResult::Updated
            : c.unchanged    ? RefreshResult::Unchanged
                             : RefreshResult::Failed;
        f.problem = std::move(c.problem);
        f.events = c.events;
        f.warnings = std::move(c.warnings);
        f.cancelled = c.cancelled;
    } else if (s.kind == "caldav") {
        f.problem = "CalDAV で取得する部分がありません";
    } else
        f.problem = "この版では取得できない種類の購読です（" + s.kind + "）";

    // Stopped on the way: nothing learnt, nothing recorded.
    if (f.cancelled) {
        report.problem = f.problem;
        report.result = exists(copyPath) ? RefreshResult::KeptOld : RefreshResult::Failed;
        return report;
    }
    // Recorded on the list as it is now: it may have changed while the server was waited for.
    std::string error;
    // Lock first, then load: the other way round a change made between the two would be
    // overwritten by save(). The destructor lets go of the lock on every return below.
    if (!list.lock(error) || !list.load(error)) {
        report.problem = error;
        report.result = exists(copyPath) ? RefreshResult::KeptOld : RefreshResult::Failed;
        return report;
    }
    // Looked up again by id, as the entry may have been renamed or removed. In the second case the
    // fetch may have written the copy after remove() had deleted it.
    Subscription *entry = list.findId(id);
    if (!entry) {
        // Unsubscribed meanwhile: its copy goes with it.
        ::unlink(copyPath.c_str());
        ::unlink(calDavStatePath(copyPath).c_str());
        report.problem = "その購読は取り消されました";
        return report;
    }
    entry->lastTry = now;
    // The first copy names a subscription the user did not name, as the calendar names itself.
    if (f.result == RefreshResult::Updated && entry->lastGood == 0 && entry->value(kNamedByUser).empty()
        && !f.calendarName.empty() && !list.find(f.calendarName))
        entry->name = f.calendarName;
    report.name = entry->name;
    if (f.result == RefreshResult::Updated || f.result == RefreshResult::Unchanged) {
        // Must stay below the renaming, which knows the first copy by lastGood still being 0. A
        // calendar whose name another entry already has keeps the name it was added with.
        entry->lastGood = now;
        entry->problem.clear();
        entry->etag = f.etag;
        entry->lastModified = f.lastModified;
    } else {
        // The validators and lastGood are left alone here: they still describe the old copy, so
        // the next try can again ask whether it has changed.
        entry->problem = f.problem;
        f.result = exists(copyPath) ? RefreshResult::KeptOld : RefreshResult::Failed;
    }
    report.result = f.result;
    report.problem = f.problem;
    report.lastGood = entry->lastGood;
    report.events = f.events;
    report.warnings = std::move(f.warnings);
    // If the list cannot be written, a success is reported as an old copy kept, since the entry on
    // disk knows nothing of the new one.
    if (!list.save(error)) {
        report.problem = error;
        if (report.result != RefreshResult::Failed)
            report.result = RefreshResult::KeptOld;
    }
    return report;
}

namespace {

// Stands in for the network part when it cannot be loaded: every fetch says why.
class MissingClient : public HttpClient
{
public:
    explicit MissingClient(std::string why)
        : m_why(std::move(why))
    { }
    // Answers like a connection that failed, so the reason takes the usual way into the entry's
    // problem and the report.
    HttpResponse send(const HttpRequest &) override
    {
        HttpResponse r;
        r.error = HttpError::NoConnection;
        r.message = m_why;
        return r;
    }

private:
    std::string m_why;
};

// Enough at once to hide each server's latency, few enough to be polite to one server.
constexpr std::size_t kAtOnce = 4;

} // namespace

std::vector<RefreshReport> refreshSubscriptions(const std::string &folder,
    const std::vector<std::string> &ids, const HttpClientMaker &http, std::int64_t now,
    const std::atomic<bool> *cancelled, const CalDavServices *caldav)
{
    std::vector<RefreshReport> reports(ids.size());
    // Four workers for ten ids, two for two, none for an empty list.
    const std::size_t workers = std::min(kAtOnce, ids.size());
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (std::size_t i = 0; i < workers; ++i) {
        std::ostringstream why;
        // Clients are made here one after another, before any thread starts, and each worker gets
        // its own.
        std::unique_ptr<HttpClient> client = http ? http(why) : nullptr;
        if (!client) {
            std::string text = why.str();
            while (!text.empty() && text.back() == '\n')
                text.pop_back();
            // The maker's message is written for the terminal; "solnea: no library" becomes "no
            // library", as callers put their own prefix before the report.
            if (text.rfind("solnea: ", 0) == 0)
                text.erase(0, 8);
            client = std::make_unique<MissingClient>(
                text.empty() ? "ネットワークで取得する部分がありません" : text);
        }
        clients.push_back(std::move(client));
    }
    // Hands out the indexes. Each next++ gives a different number, so no id is fetched twice and
    // no two threads write to the same element of reports, whose size is fixed beforehand. Reports
    // therefore come back in the order of ids, whichever finishes first.
    std::atomic<std::size_t> next {0};
    const auto work = [&](HttpClient &client) {
        SubscriptionRefresher refresher(folder, client, cancelled);
        refresher.setCalDav(caldav);
        // Cancelling is looked at before each id; those not yet begun keep a default report
        // without a name.
        for (std::size_t i = next++; i < ids.size() && !(cancelled && *cancelled); i = next++)
            reports[i] = refresher.refresh(ids[i], now);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread does the work of client 0 itself, so a single id
    // needs no thread at all.
    for (std::size_t i = 1; i < workers; ++i)
        threads.emplace_back(work, std::ref(*clients[i]));
    if (workers > 0)
        work(*clients[0]);
    // All threads must be done before the return: they use the clients, the counter and reports of
    // this function by reference.
    for (std::thread &t : threads)
        t.join();
    return reports;
}

// Refreshes what has grown old and returns one report per id tried, or none when there is no
// folder or nothing is due. err may be null, which keeps it quiet; otherwise only troubles are
// written there, not successes.
std::vector<RefreshReport> refreshDueSubscriptions(const std::string &eventsPath, const HttpClientMaker &http,
    std::ostream *err, const std::atomic<bool> *cancelled, const CalDavServices *caldav)
{
    const std::string folder = subscriptionFolder(eventsPath);
    if (folder.empty())
        return {};
    // Taken once, so the test for age and the times recorded for the whole batch agree.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::vector<std::string> ids = dueSubscriptions(folder, now, kSubscriptionAge);
    if (ids.empty())
        return {};
    std::vector<RefreshReport> reports = refreshSubscriptions(folder, ids, http, now, cancelled, caldav);
    if (err) {
        for (const RefreshReport &r : reports) {
            if (r.result == RefreshResult::KeptOld || r.result == RefreshResult::Failed)
                *err << "solnea: 注意: " << r.text() << '\n';
        }
    }
    return reports;
}

} // namespace solnea
