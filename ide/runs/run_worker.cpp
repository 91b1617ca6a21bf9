// The worker thread of a window's runs and the hand-over of their pictures.
#include "ide/runs/run_worker.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace orvex::ide {

RunWorker::RunWorker(std::chrono::milliseconds bound, QObject* parent)
    : QObject(parent), m_bound(bound), m_thread([this] { work(); })
{
}

RunWorker::~RunWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_stop.store(true, std::memory_order_relaxed);
    }
    m_wake.notify_one();
    // The run polls the stop flag between commands, so this waits for one
    // command at most. A delivery the thread posted before it ended is
    // dropped with the worker's other posted events.
    m_thread.join();
}

void RunWorker::start(RunRequest request)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_pending = Job{std::move(request), m_generation};
        m_stop.store(true, std::memory_order_relaxed);
    }
    m_wanted = true;
    m_wake.notify_one();
}

void RunWorker::cancel()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pending.reset();
    m_done.reset();
    m_stop.store(true, std::memory_order_relaxed);
    m_wanted = false;
}

std::optional<FinishedRun> RunWorker::take() { return std::exchange(m_delivered, std::nullopt); }

void RunWorker::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_pending.has_value(); });
        if (m_quit) return;
        Job job = std::move(*m_pending);
        m_pending.reset();
        // Cleared under the lock: a request made from here on sets it again.
        m_stop.store(false, std::memory_order_relaxed);
        lock.unlock();

        const QSize size = job.request.pictureSize;
        FinishedRun finished{gdi::RgbImage(std::max(1, size.width()), std::max(1, size.height())), {}, m_bound};
        finished.run = paintScriptRun(job.request.source, finished.picture, job.request.extents.width(),
                                   job.request.extents.height(), m_bound, &m_stop, &m_compiled);

        lock.lock();
        // A run stopped for a newer request or a cancellation shows nothing.
        if (m_quit || job.generation != m_generation) continue;
        m_done = std::move(finished);
        m_doneGeneration = job.generation;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void RunWorker::deliver()
{
    {
        std::lock_guard lock(m_mutex);
        // Cancelled or asked again between the run's end and this moment.
        if (!m_done || m_doneGeneration != m_generation) return;
        m_delivered = std::move(m_done);
        m_done.reset();
    }
    m_wanted = false;
    emit finished();
}

}  // namespace orvex::ide
