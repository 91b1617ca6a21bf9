// Runs of a script off the GUI thread: one worker thread per window that
// draws a snapshot of the script into a picture of its own and hands the
// finished picture back on the thread that owns the worker, so that the
// window only ever shows a picture and never waits for a script.
#pragma once

#include "ide/ide_script_host.h"
#include "macro/compiled_script.h"
#include "platform/gdi/device_context.h"

#include <QObject>
#include <QSize>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace orvex::ide {

/// What one run draws from: the script as it stood when the run was asked
/// for, the picture's size in pixels and the extents of the projection.
struct RunRequest {
    ScriptSource source;
    QSize pictureSize;
    QSize extents;
};

/// A run that went to its end (the script's end, an error or the bound),
/// with what it drew.
struct FinishedRun {
    gdi::RgbImage picture{0, 0};
    ScriptRun run;
    /// The bound the run had: a stopped run stopped after it.
    std::chrono::milliseconds bound{0};
};

class RunWorker : public QObject {
    Q_OBJECT
public:
    /// Each run ends once `bound` has passed since it started.
    explicit RunWorker(std::chrono::milliseconds bound, QObject* parent = nullptr);
    /// Stops the run going on, if any, and waits for the thread: nothing is
    /// delivered after the worker is gone.
    ~RunWorker() override;
    RunWorker(const RunWorker&) = delete;
    RunWorker& operator=(const RunWorker&) = delete;

    /// Asks for a run of the request; a run going on stops at once and a
    /// run asked for earlier and not yet started is dropped: only the newest
    /// request is delivered.
    void start(RunRequest request);
    /// Stops the run going on and drops a waiting one; neither is delivered.
    void cancel();

    /// Whether a run was asked for and has not been delivered yet.
    bool busy() const { return m_wanted; }
    std::chrono::milliseconds bound() const { return m_bound; }

    /// The run delivered last (once finished() was said), taken away.
    std::optional<FinishedRun> take();

signals:
    /// A run asked for has finished; take() gives it. Said on the thread
    /// that owns the worker.
    void finished();

private:
    struct Job {
        RunRequest request;
        std::uint64_t generation;
    };

    void work();
    void deliver();

    const std::chrono::milliseconds m_bound;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex: the newest request not yet taken up, the run
    // finished and waiting to be delivered, and the number of the newest
    // request or cancellation (a run of an older number is dropped).
    std::optional<Job> m_pending;
    std::optional<FinishedRun> m_done;
    std::uint64_t m_doneGeneration = 0;
    std::uint64_t m_generation = 0;
    bool m_quit = false;
    // Read by the run in progress, which polls it between commands.
    std::atomic<bool> m_stop{false};
    // The worker thread's alone: the script's lines compiled by earlier runs,
    // so that a run after a one-line change compiles that line only.
    macro::CompiledScript m_compiled;
    // The owning thread's side.
    std::optional<FinishedRun> m_delivered;
    bool m_wanted = false;
    // Last: started once everything it reads is there.
    std::thread m_thread;
};

}  // namespace orvex::ide
