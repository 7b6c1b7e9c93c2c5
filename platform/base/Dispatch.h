#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>

// Main-queue and background work. Every call is tied to a context object: when it
// is gone by the time the work comes back, the work is dropped.
namespace Dispatch {

void async(QObject *context, std::function<void()> work);
void after(QObject *context, int milliseconds, std::function<void()> work);

// Runs `work` on a background thread with plain data, then `done` with its result on the main thread.
template <typename Result>
void background(QObject *context, std::function<Result()> work, std::function<void(Result)> done)
{
    auto *watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, context, [watcher, done = std::move(done)]() {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// A repeating timer on the main loop, owned by `context`.
QTimer *repeating(QObject *context, int milliseconds, std::function<void()> tick);

} // namespace Dispatch
