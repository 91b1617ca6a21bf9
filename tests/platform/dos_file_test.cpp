// DOS-style files: result codes and name lookup without regard to case.
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::dos {
namespace {

using test::readBytes;
using test::TempDir;
using test::WorkingDirectory;
using test::writeBytes;

std::vector<std::byte> bytesOf(std::string_view text)
{
    const auto span = std::as_bytes(std::span(text.data(), text.size()));
    return {span.begin(), span.end()};
}

TEST(DosPath, FindsNamesRegardlessOfCaseComponentByComponent)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Objects" / "Sub");
    writeBytes(dir.file("Objects/Sub/SQUARE.3d2"), {1});
    writeBytes(dir.file("pyr.3D2"), {2});
    const WorkingDirectory cwd(dir.path());

    struct Case {
        std::string name;
        std::string expected;  // empty: not found
        IoResult result;
    } cases[] = {
        {"pyr.3D2", "pyr.3D2", kIoOk},
        {"PYR.3d2", "pyr.3D2", kIoOk},
        {"objects/sub/square.3d2", "Objects/Sub/SQUARE.3d2", kIoOk},
        {"OBJECTS\\SUB\\Square.3D2", "Objects/Sub/SQUARE.3d2", kIoOk},
        {"objects/sub/circle.3d2", "", kIoFileNotFound},
        {"nowhere/square.3d2", "", kIoPathNotFound},
        {"pyr.3d2/square.3d2", "", kIoPathNotFound},
        {"", "", kIoFileNotFound},
    };
    for (const Case& c : cases) {
        const ResolvedPath resolved = resolveExisting(c.name);
        EXPECT_EQ(resolved.result, c.result) << c.name;
        if (c.result == kIoOk) {
            EXPECT_EQ(resolved.path, c.expected) << c.name;
        }
    }

    const ResolvedPath absolute = resolveExisting(dir.path().string() + "/OBJECTS/sub/square.3D2");
    EXPECT_EQ(absolute.result, kIoOk);
    EXPECT_EQ(readBytes(absolute.path), (std::vector<unsigned char>{1}));
}

TEST(DosPath, AnAmbiguousMatchIsNotGuessed)
{
    TempDir dir;
    writeBytes(dir.file("Box.3d2"), {1});
    writeBytes(dir.file("BOX.3d2"), {2});
    const WorkingDirectory cwd(dir.path());
    EXPECT_EQ(resolveExisting("box.3d2").result, kIoFileNotFound);
    EXPECT_EQ(resolveExisting("BOX.3d2").path, "BOX.3d2");  // the exact name still wins
}

TEST(DosFile, CreatingReplacesAFileThatDiffersOnlyInCase)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Out");
    writeBytes(dir.file("Out/SQUARE.3d2"), {9, 9, 9});
    const WorkingDirectory cwd(dir.path());

    ASSERT_EQ(writeWholeFile("out\\square.3D2", bytesOf("new")), kIoOk);
    EXPECT_EQ(readBytes(dir.file("Out/SQUARE.3d2")), (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path() / "Out"), std::filesystem::directory_iterator{}),
        1);
    EXPECT_EQ(writeWholeFile("missing/new.3d2", bytesOf("x")), kIoPathNotFound);
}

TEST(DosFile, ReadsReportTheirCodes)
{
    TempDir dir;
    writeBytes(dir.file("short"), {1, 2, 3});
    DosFile file;
    ASSERT_EQ(file.openRead(dir.file("short")), kIoOk);
    std::array<std::byte, 2> two{};
    EXPECT_EQ(file.read(two), kIoOk);
    EXPECT_EQ(file.read(two), kIoReadPastEnd);
    EXPECT_EQ(file.result(), kIoReadPastEnd);
    EXPECT_EQ(file.close(), kIoReadPastEnd);

    EXPECT_EQ(DosFile{}.openRead(dir.file("absent")), kIoFileNotFound);
    EXPECT_EQ(DosFile{}.openRead(dir.file("absent/child")), kIoPathNotFound);
    EXPECT_EQ(DosFile{}.openRead(dir.path().string()), kIoAccessDenied);
}

TEST(DosFile, AccessDeniedAndDiskFull)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "locked");
    writeBytes(dir.file("locked/data"), {1});
    ::chmod(dir.file("locked").c_str(), 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(DosFile{}.openRead(dir.file("locked/data")), kIoAccessDenied);
        EXPECT_EQ(writeWholeFile(dir.file("locked/new"), bytesOf("x")), kIoAccessDenied);
    }
    ::chmod(dir.file("locked").c_str(), 0700);
    EXPECT_EQ(writeWholeFile(dir.path().string(), bytesOf("x")), kIoAccessDenied);  // a directory is no file

    struct stat info {};
    if (::stat("/dev/full", &info) == 0) {
        EXPECT_EQ(writeWholeFile("/dev/full", bytesOf("x")), kIoDiskFull);
    }
}

TEST(DosFile, RunningOutOfHandlesIsTooManyOpenFiles)
{
    TempDir dir;
    writeBytes(dir.file("data"), {1});
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Use up every handle the lowered limit allows, then ask for one more.
    rlimit lowered = saved;
    lowered.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<std::unique_ptr<DosFile>> open;
    IoResult result = kIoOk;
    for (int i = 0; i < 64 && result == kIoOk; ++i) {
        open.push_back(std::make_unique<DosFile>());
        result = open.back()->openRead(dir.file("data"));
    }
    open.clear();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result, kIoTooManyOpenFiles);
}

TEST(DosFile, ErrnoValuesMapToDosNumbers)
{
    struct Case {
        int error;
        IoDirection direction;
        IoResult expected;
    } cases[] = {
        {ENOENT, IoDirection::Read, kIoFileNotFound},     {ENOTDIR, IoDirection::Read, kIoPathNotFound},
        {EMFILE, IoDirection::Read, kIoTooManyOpenFiles}, {EACCES, IoDirection::Write, kIoAccessDenied},
        {EROFS, IoDirection::Write, kIoAccessDenied},     {ENOSPC, IoDirection::Write, kIoDiskFull},
        {EIO, IoDirection::Read, kIoReadFault},           {EIO, IoDirection::Write, kIoWriteFault},
    };
    for (const Case& c : cases) EXPECT_EQ(ioResultFromErrno(c.error, c.direction), c.expected) << c.error;
}

}  // namespace
}  // namespace orvex::dos
