// The worker of a window's runs: the picture it hands back is the one the
// script draws, only the newest request is delivered, a new request or a
// cancellation stops a run that would never end, a worker can go while its
// run is going on, and the host keeps the first error and the line reached.
#include "ide/ide_script_host.h"
#include "ide/runs/run_worker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace orvex;
using namespace orvex::ide;
using namespace std::chrono_literals;

namespace {

// Practically endless: 32000 to the third power passes.
const std::vector<std::string> kEndless{"E1 lpyr", ">32000 >32000 >32000 P rY 1", "< < <"};
const std::vector<std::string> kPyramid{"E1 lpyr", "rY 20 #9 P"};
const std::vector<std::string> kCube{"E1 lcube", "rX 30 #12 P"};

// Far longer than any test waits: a run that ends did not end by its bound.
constexpr std::chrono::milliseconds kNoBound = std::chrono::hours(1);

RunRequest request(std::vector<std::string> lines, QSize size = {120, 90})
{
    return RunRequest{ScriptSource{std::move(lines), ORVEX_EXAMPLES_BUILD}, size, size};
}

std::vector<gdi::Rgb> drawn(const std::vector<std::string>& lines, QSize size = {120, 90})
{
    gdi::RgbImage picture(size.width(), size.height());
    paintScript(ScriptSource{lines, ORVEX_EXAMPLES_BUILD}, picture, size.width(), size.height(), kNoBound);
    return picture.pixels();
}

// Lets the event loop deliver until the worker has nothing outstanding (ten
// seconds at most); the runs handed back are counted.
class Delivered {
public:
    explicit Delivered(RunWorker& worker) : m_worker(worker)
    {
        QObject::connect(&worker, &RunWorker::finished, [this] {
            if (std::optional<FinishedRun> run = m_worker.take()) m_runs.push_back(std::move(*run));
        });
    }
    bool settle()
    {
        const QDeadlineTimer deadline(10s);
        while (m_worker.busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Anything posted after the last run was taken would show here.
        QCoreApplication::processEvents();
        return !m_worker.busy();
    }
    const std::vector<FinishedRun>& runs() const { return m_runs; }

private:
    RunWorker& m_worker;
    std::vector<FinishedRun> m_runs;
};

}  // namespace

TEST(RunWorker, HandsBackThePictureTheScriptDraws)
{
    RunWorker worker(kNoBound);
    Delivered delivered(worker);
    worker.start(request(kPyramid, {130, 70}));
    EXPECT_TRUE(worker.busy());
    ASSERT_TRUE(delivered.settle());
    ASSERT_EQ(delivered.runs().size(), 1u);
    const FinishedRun& run = delivered.runs().front();
    EXPECT_EQ(run.picture.width(), 130);
    EXPECT_EQ(run.picture.height(), 70);
    EXPECT_EQ(run.picture.pixels(), drawn(kPyramid, {130, 70}));
    EXPECT_EQ(run.run.outcome.end, macro::RunEnd::Completed);
    EXPECT_FALSE(run.run.firstError);
}

// The worker keeps the lines it compiled from run to run: each edit of the
// text, lines changed, added and taken away, still draws what a fresh run
// of the new text draws.
TEST(RunWorker, EditedTextsDrawWhatAFreshRunDraws)
{
    const std::vector<std::vector<std::string>> kEdits{
        kPyramid,
        {"E1 lpyr", "rY 50 #9 P"},
        {"E1 lpyr", "rY 50 #9 P", "rX 20 #12 P"},
        {"E1 lcube", "rY 50 #9 P"},
        {"E1 lcube"},
        {"E1 lcube", "V1=3 >V1 rY 10 P <"},
    };
    RunWorker worker(kNoBound);
    Delivered delivered(worker);
    for (std::size_t edit = 0; edit < kEdits.size(); ++edit) {
        SCOPED_TRACE(edit);
        worker.start(request(kEdits[edit]));
        ASSERT_TRUE(delivered.settle());
        ASSERT_EQ(delivered.runs().size(), edit + 1);
        EXPECT_EQ(delivered.runs().back().picture.pixels(), drawn(kEdits[edit]));
    }
}

// The endless run stops as soon as the newer request comes, and only the
// newer one is shown: with no bound to end it, waiting for its end would
// never return.
TEST(RunWorker, ANewRequestStopsTheRunGoingOnAndOnlyTheNewestIsDelivered)
{
    RunWorker worker(kNoBound);
    Delivered delivered(worker);
    worker.start(request(kEndless));
    worker.start(request(kEndless));
    worker.start(request(kCube));
    ASSERT_TRUE(delivered.settle());
    ASSERT_EQ(delivered.runs().size(), 1u);
    EXPECT_EQ(delivered.runs().front().run.outcome.end, macro::RunEnd::Completed);
    EXPECT_EQ(delivered.runs().front().picture.pixels(), drawn(kCube));
}

TEST(RunWorker, ACancelledRunIsNeverDelivered)
{
    RunWorker worker(kNoBound);
    Delivered delivered(worker);
    worker.start(request(kEndless));
    worker.cancel();
    EXPECT_FALSE(worker.busy());
    ASSERT_TRUE(delivered.settle());
    EXPECT_TRUE(delivered.runs().empty());
    // A finite run cancelled after it may have ended, before its delivery.
    worker.start(request(kPyramid));
    std::this_thread::sleep_for(50ms);
    worker.cancel();
    ASSERT_TRUE(delivered.settle());
    EXPECT_TRUE(delivered.runs().empty());
    // And the worker still runs what it is asked next.
    worker.start(request(kPyramid));
    ASSERT_TRUE(delivered.settle());
    ASSERT_EQ(delivered.runs().size(), 1u);
    EXPECT_EQ(delivered.runs().front().picture.pixels(), drawn(kPyramid));
}

// A window closed while its run goes on: the worker goes at once, and what
// its thread had posted is not delivered to a worker that is gone.
TEST(RunWorker, GoesWhileItsRunIsGoingOn)
{
    for (int round = 0; round < 20; ++round) {
        auto worker = std::make_unique<RunWorker>(kNoBound);
        int finished = 0;
        QObject::connect(worker.get(), &RunWorker::finished, [&finished] { ++finished; });
        worker->start(request(round % 2 ? kEndless : kPyramid));
        if (round % 4 == 0) std::this_thread::sleep_for(20ms);
        worker.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(finished, 0);
    }
}

TEST(RunWorker, AnEndlessScriptEndsAtTheBoundWhereItStood)
{
    RunWorker worker(50ms);
    Delivered delivered(worker);
    worker.start(request(kEndless));
    ASSERT_TRUE(delivered.settle());
    ASSERT_EQ(delivered.runs().size(), 1u);
    const FinishedRun& run = delivered.runs().front();
    EXPECT_EQ(run.run.outcome.end, macro::RunEnd::Stopped);
    EXPECT_EQ(run.bound, 50ms);
    // Inside the loop, which runs over lines 2 and 3.
    EXPECT_GE(run.run.lineReached, 2);
    EXPECT_LE(run.run.lineReached, 3);
    EXPECT_NE(run.picture.pixels(), drawn({}));
}

// The host keeps the first error, also one the run goes on after, and the
// run itself goes as it always went.
TEST(IdeScriptHost, KeepsTheFirstErrorWhileTheRunGoesOn)
{
    const struct {
        const char* name;
        std::vector<std::string> script;
        macro::RunEnd end;
        macro::ScriptErrorKind kind;
        int line;
        int column;
    } kCases[] = {
        {"bad axis, the run goes on", {"E1 lpyr", "P rQ 30 P", "E4 P"}, macro::RunEnd::Error,
         macro::ScriptErrorKind::BadAxis, 2, 4},
        {"missing object file", {"E1 lpyr P", "E2 lnosuch"}, macro::RunEnd::Error, macro::ScriptErrorKind::CanNotLoad,
         2, 5},
        {"unmatched <", {"<", "E1 lpyr P"}, macro::RunEnd::Completed, macro::ScriptErrorKind::UnmatchedLoop, 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        gdi::RgbImage picture(60, 60);
        const ScriptRun run = paintScriptRun(ScriptSource{c.script, ORVEX_EXAMPLES_BUILD}, picture, 60, 60, kNoBound);
        EXPECT_EQ(run.outcome.end, c.end);
        ASSERT_TRUE(run.firstError);
        EXPECT_EQ(run.firstError->kind, c.kind);
        EXPECT_EQ(run.firstError->lineNumber, c.line);
        EXPECT_EQ(run.firstError->column, c.column);
    }
}
