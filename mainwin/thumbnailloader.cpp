// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnailloader.h"

#include "mainwin/thumbnailmaker.h"

#include <QMutex>
#include <QRunnable>
#include <QWaitCondition>

#include <atomic>

namespace solnea {

namespace {

// Often enough that thumbnails seem to appear one by one, rarely enough to repaint in batches.
constexpr int kCollectMs = 20;

} // namespace

// The state one list shares between the owner's thread and the pool's workers. Each worker holds
// it by shared_ptr, so after cancel() or a new start the old job lives until its last worker has
// let go, and late results land there, not in the new list.
struct ThumbnailLoader::Job {
    Job(const ThumbnailMaker &maker, const QStringList &files, const QSize &cell)
        : maker(maker)
        , files(files)
        , cell(cell)
        , claimed(static_cast<std::size_t>(files.size()), false)
        , made(static_cast<std::size_t>(files.size()), false)
    { }

    // Called on a pool thread before any run() of this job, so the marks, built for an empty list,
    // get their real size before claim() indexes them. Waking the waiters lets files() return.
    void takeListing(const QStringList &listedFiles)
    {
        const QMutexLocker lock(&mutex);
        files = listedFiles;
        claimed.assign(static_cast<std::size_t>(files.size()), false);
        made.assign(static_cast<std::size_t>(files.size()), false);
        listed = true;
        listing.wakeAll();
    }

    // The next file to make: a preferred one while any waits, else the first waiting in list order.
    // A worker told no leaves in the same lock, so that again() sees who is still there.
    bool claim(int *file)
    {
        const QMutexLocker lock(&mutex);
        if (cancelled) {
            --running;
            return false;
        }
        // Both passes skip claimed files, so a file preferred early is not made twice. With files
        // 40 to 45 preferred and 41 claimed, workers get 40, 42, 43, 44 and 45, then go on from
        // nextFile.
        for (; preferNext <= preferLast; ++preferNext) {
            if (!claimed[static_cast<std::size_t>(preferNext)]) {
                claimed[static_cast<std::size_t>(preferNext)] = true;
                *file = preferNext++;
                return true;
            }
        }
        while (nextFile < files.size() && claimed[static_cast<std::size_t>(nextFile)])
            ++nextFile;
        if (nextFile >= files.size()) {
            --running;
            return false;
        }
        claimed[static_cast<std::size_t>(nextFile)] = true;
        *file = nextFile++;
        return true;
    }

    // Decoding happens outside the lock; only claiming a file and handing in its picture hold it,
    // so workers seldom wait for each other.
    void run()
    {
        int file = 0;
        while (claim(&file)) {
            QImage picture
                = maker.make(files.at(file), cell, &cancelled); // at(): read by many threads, never detached
            const QMutexLocker lock(&mutex);
            // Checked again under the lock: cancel() sets the flag and clears the results in one
            // hold, so nothing is added to them afterwards.
            if (cancelled) {
                --running;
                return;
            }
            // Results come in the order decodes end, so each carries its list index. A null
            // picture is handed in as well and counts as done.
            results.push_back({file, std::move(picture)});
            made[static_cast<std::size_t>(file)] = true;
            ++done;
        }
    }

    const ThumbnailMaker &maker;
    QStringList files; // set once, when listed
    const QSize cell;
    std::atomic<bool> cancelled = false;
    // Guards the marks, positions, results and counts below. The flag cancelled is atomic because
    // the maker reads it in mid-decode without this lock.
    QMutex mutex;
    QWaitCondition listing;
    bool listed = true;
    std::vector<bool> claimed;
    std::vector<bool> made;
    // No unclaimed file lies before this index; again() moves it back to keep that true.
    int nextFile = 0;
    int preferNext = 0;
    // Inclusive, so -1 with preferNext at 0 means no preference.
    int preferLast = -1;
    std::vector<Result> results;
    int done = 0;
    int running = 0; // workers started and not yet ended
};

ThumbnailLoader::ThumbnailLoader(const ThumbnailMaker &maker, QObject *parent)
    : QObject(parent)
    , m_maker(maker)
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    m_collectTimer.setInterval(kCollectMs);
    connect(&m_collectTimer, &QTimer::timeout, this, &ThumbnailLoader::collect);
}

// Workers use the maker by reference and the lister uses the pool, so both must be done before the
// members go.
ThumbnailLoader::~ThumbnailLoader()
{
    cancel();
    m_pool.waitForDone(); // the cancelled decodes stop at their next read
}

void ThumbnailLoader::start(const QStringList &files, const QSize &cell)
{
    cancel();
    if (files.isEmpty())
        return;
    m_job = std::make_shared<Job>(m_maker, files, cell);
    startWorkers(qMin(m_pool.maxThreadCount(), static_cast<int>(files.size())));
    m_collectTimer.start();
}

// The lister counts as one worker: with 8 threads and 3 files it starts 2 others and then runs
// itself. An empty list starts none, and collect() still reports finished, whereas start() with no
// files emits nothing.
void ThumbnailLoader::startListing(std::function<QStringList()> list, const QSize &cell)
{
    cancel();
    m_job = std::make_shared<Job>(m_maker, QStringList(), cell);
    m_job->listed = false;
    m_job->running = 1; // the lister, which then makes thumbnails too
    QThreadPool *pool = &m_pool; // waited for by this object's end, which outlives the job's workers
    m_pool.start([job = m_job, list = std::move(list), pool] {
        job->takeListing(list());
        int others = 0;
        {
            const QMutexLocker lock(&job->mutex);
            others = qMax(0, qMin(pool->maxThreadCount(), static_cast<int>(job->files.size())) - 1);
            // Counted before they are started, so again() does not take queued workers for missing
            // ones.
            job->running += others;
        }
        for (int i = 0; i < others; ++i)
            pool->start([job] { job->run(); });
        job->run();
    });
    m_collectTimer.start();
}

QStringList ThumbnailLoader::files() const
{
    if (!m_job)
        return {};
    QMutexLocker lock(&m_job->mutex);
    while (!m_job->listed)
        m_job->listing.wait(&m_job->mutex);
    return m_job->files;
}

void ThumbnailLoader::startWorkers(int count)
{
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Job> job = m_job;
        {
            const QMutexLocker lock(&job->mutex);
            ++job->running;
        }
        m_pool.start([job] { job->run(); });
    }
}

void ThumbnailLoader::cancel()
{
    if (!m_job)
        return;
    {
        const QMutexLocker lock(&m_job->mutex);
        m_job->cancelled = true;
        m_job->results.clear();
    }
    m_job.reset();
    m_collectTimer.stop();
}

// Replaces the earlier range and clamps it to the list. While the listing is still out the list is
// empty, so last becomes -1 and the call has no effect.
void ThumbnailLoader::prefer(int first, int last)
{
    if (!m_job)
        return;
    const QMutexLocker lock(&m_job->mutex);
    m_job->preferNext = qMax(0, first);
    m_job->preferLast = qMin(last, static_cast<int>(m_job->files.size()) - 1);
}

// Files not yet made are skipped, since they are waiting or in hand already. The preferred range
// is not rewound, so a caller wanting these first calls prefer() afterwards, as the grid does.
void ThumbnailLoader::again(const std::vector<int> &files)
{
    if (!m_job)
        return;
    int waiting = 0;
    int running = 0;
    {
        const QMutexLocker lock(&m_job->mutex);
        for (const int file : files) {
            const auto f = static_cast<std::size_t>(file);
            if (file < 0 || f >= m_job->made.size() || !m_job->made[f])
                continue;
            m_job->made[f] = false;
            m_job->claimed[f] = false;
            --m_job->done;
            // If workers had reached 40 and file 12 is to be made again, the search restarts at 12
            // and then passes over those from 13 on that are still claimed.
            m_job->nextFile = qMin(m_job->nextFile, file);
            ++waiting;
        }
        // Bounds the new workers by free threads: with 8 threads, 6 running and 5 files waiting, 2
        // are started. Zero or less starts none.
        running = m_job->running;
    }
    // The workers end when nothing waits: those gone are started again.
    startWorkers(qMin(waiting, m_pool.maxThreadCount() - running));
}

int ThumbnailLoader::doneCount() const
{
    if (!m_job)
        return 0;
    const QMutexLocker lock(&m_job->mutex);
    return m_job->done;
}

int ThumbnailLoader::fileCount() const
{
    if (!m_job)
        return 0;
    const QMutexLocker lock(&m_job->mutex);
    return static_cast<int>(m_job->files.size());
}

std::vector<ThumbnailLoader::Result> ThumbnailLoader::takeResults()
{
    std::vector<Result> taken;
    if (m_job) {
        const QMutexLocker lock(&m_job->mutex);
        taken.swap(m_job->results);
    }
    return taken;
}

void ThumbnailLoader::collect()
{
    // Polled by the timer on the owner's thread, so workers emit no signals. The local copy keeps
    // the job alive if a slot of resultsReady cancels it.
    const std::shared_ptr<Job> job = m_job;
    if (!job)
        return;
    bool waiting = false;
    bool complete = false;
    {
        const QMutexLocker lock(&job->mutex);
        waiting = !job->results.empty();
        // A worker adds its result and raises done in one hold of the lock, so a complete count
        // means the last results are in too.
        complete = job->listed && job->done == job->files.size();
    }
    if (waiting)
        emit resultsReady();
    // A slot may have cancelled or started another list meanwhile; that one must not be ended
    // here. The job is dropped before finished is emitted, so isRunning() is already false and a
    // slot can start the next list.
    if (complete && m_job == job) {
        m_job.reset();
        m_collectTimer.stop();
        emit finished();
    }
}

} // namespace solnea
