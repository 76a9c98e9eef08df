// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace solnea {

class ThumbnailMaker;

// Makes the thumbnails of a list of files on a pool of one thread per core, the preferred files
// first. The results are collected on the owner's thread; a new start or cancel() drops the
// running list at once: decodes in hand stop at their next read.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    struct Result {
        int file = 0; // index in the started list
        QImage picture; // null: the file is unreadable
    };

    explicit ThumbnailLoader(const ThumbnailMaker &maker, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    void start(const QStringList &files, const QSize &cell);
    // list runs on one of the pool's threads, and the files it gives are made as start() makes
    // them; this thread goes on meanwhile.
    void startListing(std::function<QStringList()> list, const QSize &cell);
    // The files being made, once listed (until then it waits); none after cancel().
    QStringList files() const;
    void cancel();
    // Files first to 'last', counted in the started list; those are made before any other still waiting.
    void prefer(int first, int last);
    // Files already made whose thumbnails were let go: they wait again, to be made once more.
    void again(const std::vector<int> &files);

    bool isRunning() const { return m_job != nullptr; }
    int doneCount() const;
    int fileCount() const;
    std::vector<Result> takeResults();

signals:
    void resultsReady();
    void finished(); // after the last resultsReady of a list that was not cancelled

private:
    struct Job;
    void collect();
    void startWorkers(int count);

    const ThumbnailMaker &m_maker;
    std::shared_ptr<Job> m_job;
    QThreadPool m_pool;
    QTimer m_collectTimer;
};

} // namespace solnea
