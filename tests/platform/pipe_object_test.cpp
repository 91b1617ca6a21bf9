// Object files that are pipes: read from their first byte, and an animator
// that waits in the open of one still ends on Ctrl+C or SIGTERM with its
// signal's code, not with a load error.
#include "macro/object_files.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace orvex {
namespace {

using namespace std::chrono_literals;

using test::writeText;

// Runs orn pipe in dir, with its screen saved as a PNG in screenFile, and returns how it ended; a
// nonzero stopSignal is sent once orn is seen in an openat call.
test::ChildRun playPipeScript(const test::TempDir& dir, const std::string& screenFile, int stopSignal = 0)
{
    test::ChildProcess orn({ORVEX_ORN_PROGRAM, "pipe"}, dir.path().string(),
                           {{"ORVEX_SCREEN", "png:" + dir.file(screenFile)}});
    if (stopSignal != 0) {
        // The signal must come while orn waits in the open of the pipe, which
        // its current system call shows.
        const std::string syscallFile = "/proc/" + std::to_string(orn.pid()) + "/syscall";
        // The file starts with the number of the call in progress; the trailing space keeps a
        // longer number with the same leading digits from matching.
        const std::string opening = std::to_string(SYS_openat) + " ";
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        std::string call;
        // rfind at position 0 is a prefix test, and the empty first value fails it, so the file is
        // read every 10 ms until it matches or 30 seconds pass.
        while (call.rfind(opening, 0) != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            std::ifstream in(syscallFile);
            std::getline(in, call);
        }
        // On a timeout this fails the test, but the signal is still sent.
        EXPECT_EQ(call.rfind(opening, 0), 0u) << "orn never waited in the open: " << call;
        orn.signal(stopSignal);
    }
    return orn.finish();
}

/// Opens the pipe for writing once a reader has opened it, and writes bytes.
void feedPipe(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int out = -1;
    // A non-blocking open for writing of a FIFO fails with ENXIO while no reader has it open, so
    // this retries every 5 ms for up to 30 seconds; any other error stops the loop at once.
    while ((out = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(out, 0) << "nobody opened the pipe for reading";
    // Clearing O_NONBLOCK makes the write wait for room in the pipe rather than stop short.
    fcntl(out, F_SETFL, 0);
    EXPECT_EQ(write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Closing the write end gives the reader end of file after the last byte.
    close(out);
}

TEST(PipeObject, LoadsFromItsFirstByteAsAFileDoes)
{
    test::TempDir dir;
    macro::test::writeLineObject(dir.file("line.3d2"));
    // The bytes are read now, before obj.3d2 is replaced by a FIFO of the same name.
    const std::vector<unsigned char> bytes = test::readBytes(dir.file("line.3d2"));
    writeText(dir.file("pipe.m3d"), "E1 lobj\n#14 P\n");

    std::filesystem::copy_file(dir.file("line.3d2"), dir.file("obj.3d2"));
    const test::ChildRun fromFile = playPipeScript(dir, "file.png");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.output;

    std::filesystem::remove(dir.file("obj.3d2"));
    ASSERT_EQ(mkfifo(dir.file("obj.3d2").c_str(), 0600), 0);
    // The writer starts first and polls until orn opens the FIFO for reading; it is joined only
    // after orn has ended.
    std::thread writer(feedPipe, dir.file("obj.3d2"), bytes);
    const test::ChildRun fromPipe = playPipeScript(dir, "pipe.png");
    writer.join();
    EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.output;
    EXPECT_EQ(fromPipe.output, "");
    EXPECT_EQ(test::readBytes(dir.file("pipe.png")), test::readBytes(dir.file("file.png")))
        << "the pipe's object is drawn as the file's";
}

TEST(PipeObject, SignalDuringTheOpenEndsTheRunWithItsCode)
{
    const struct {
        const char* name;
        int signalNumber;
        int exitCode;
    } kCases[] = {
        {"SIGTERM", SIGTERM, 128 + 15},
        {"Ctrl+C", SIGINT, 128 + 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        writeText(dir.file("pipe.m3d"), "E1 lobj\n#14 P\n");
        // No writer ever opens this FIFO, so orn's open for reading blocks, which is the wait the
        // signal must interrupt.
        ASSERT_EQ(mkfifo(dir.file("obj.3d2").c_str(), 0600), 0);
        const test::ChildRun run = playPipeScript(dir, "out.png", c.signalNumber);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // The interrupted open must not be reported as a failed load.
        EXPECT_EQ(run.output.find("Can not load"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace orvex
