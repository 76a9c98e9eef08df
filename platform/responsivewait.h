// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace solnea {

// Runs work on a pool thread and returns its result. On the application's main thread the events
// go on meanwhile (input, painting, timers), so a slow server never freezes a window; callers must
// expect their own handlers to run again in that time.
template<typename Work> auto runWhileResponsive(Work work) -> decltype(work())
{
    using Result = decltype(work());
    QFuture<Result> future = QtConcurrent::run(std::move(work));
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QFutureWatcher<Result> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    future.waitForFinished(); // also when the loop ended early because the program is closing
    return future.result();
}

} // namespace solnea
