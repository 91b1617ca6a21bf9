// DOS-style files: result codes and name lookup without regard to case.
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/replacing_file.h"
#include "platform/dos/temporary_files.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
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
    // Relative names, as users type them, are looked up from the working folder.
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
        // The system would see only the part before the NUL: pyr.3D2.
        {std::string("pyr.3D2\0.bak", 11), "", kIoFileNotFound},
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
    EXPECT_EQ(resolveExisting(dir.file("box.3d2")).result, kIoFileNotFound);
    EXPECT_EQ(resolveExisting(dir.file("BOX.3d2")).path, dir.file("BOX.3d2"));  // the exact name still wins
}

// A name with a NUL in it is no file's name: creating it must not write
// the file named by the part before the NUL.
TEST(DosPath, ANameWithANulIsRefused)
{
    TempDir dir;
    writeBytes(dir.file("pyr.3D2"), {2});
    const std::string name = dir.file("pyr.3D2") + std::string("\0x", 2);
    EXPECT_EQ(resolveForCreate(name).result, kIoPathNotFound);
    FolderNames names;
    EXPECT_EQ(names.resolveForCreate(name).result, kIoPathNotFound);
    EXPECT_FALSE(ReplacingFile().open(name).ok());
    EXPECT_FALSE(ReplacingFile().openPath(name).ok());
    EXPECT_EQ(readBytes(dir.file("pyr.3D2")), (std::vector<unsigned char>{2}));
}

TEST(DosFile, CreatingReplacesAFileThatDiffersOnlyInCase)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Out");
    writeBytes(dir.file("Out/SQUARE.3d2"), {9, 9, 9});

    ASSERT_EQ(writeWholeFile(dir.file("out\\square.3D2"), bytesOf("new")), kIoOk);
    EXPECT_EQ(readBytes(dir.file("Out/SQUARE.3d2")), (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path() / "Out"), std::filesystem::directory_iterator{}),
        1);
    EXPECT_EQ(writeWholeFile(dir.file("missing/new.3d2"), bytesOf("x")), kIoPathNotFound);
}

// The remembered names must lead to the paths a fresh look at the folder gives.
TEST(FolderNames, ChooseThePathsAFreshLookupChooses)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Out");
    for (const char* name : {"Out/SQUARE.3d2", "Out/Box.3d2", "Out/BOX.3d2", "Out/cube.3ds"})
        writeBytes(dir.file(name), {1});
    // Relative names, the ones the tools remember, from the working folder.
    const WorkingDirectory cwd(dir.path());

    struct Case {
        std::string name;
        std::string expected;  // empty: refused
        IoResult result;
    } cases[] = {
        {"out\\square.3D2", "Out/SQUARE.3d2", kIoOk},  // differs only in case: replaced
        {"OUT/CUBE.3DS", "Out/cube.3ds", kIoOk},
        {"out/box.3d2", "Out/box.3d2", kIoOk},  // two candidates: no guess, a new file
        {"out/BOX.3d2", "Out/BOX.3d2", kIoOk},  // the exact name wins
        {"out/new.3d2", "Out/new.3d2", kIoOk},
        {"Out/SQUARE.3d2/x", "", kIoPathNotFound},
        {"missing/new.3d2", "", kIoPathNotFound},
        {"out/", "", kIoPathNotFound},
        {"", "", kIoPathNotFound},
    };
    FolderNames names;
    for (int round = 0; round < 2; ++round) {  // the second round answers from memory
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const ResolvedPath fresh = resolveForCreate(c.name);
            const ResolvedPath remembered = names.resolveForCreate(c.name);
            EXPECT_EQ(remembered.result, c.result);
            EXPECT_EQ(remembered.path, c.expected);
            EXPECT_EQ(remembered.result, fresh.result);
            EXPECT_EQ(remembered.path, fresh.path);
        }
    }
}

// Files created through the names, and files created, removed or renamed by
// anyone else after the folder was read, all count at once.
TEST(FolderNames, KeepInStepWithTheFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Out");
    writeBytes(dir.file("Out/SQUARE.3d2"), {1});
    FolderNames names;
    auto countFiles = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.path() / "Out"),
                             std::filesystem::directory_iterator{});
    };

    ASSERT_EQ(writeWholeFile(dir.file("out/Cube.3d2"), bytesOf("one"), names), kIoOk);
    ASSERT_EQ(writeWholeFile(dir.file("out/CUBE.3D2"), bytesOf("two"), names), kIoOk);
    EXPECT_EQ(readBytes(dir.file("Out/Cube.3d2")), (std::vector<unsigned char>{'t', 'w', 'o'}));
    EXPECT_EQ(countFiles(), 2);

    writeBytes(dir.file("Out/Ring.3d2"), {2});
    EXPECT_EQ(names.resolveForCreate(dir.file("out/RING.3d2")).path, dir.file("Out/Ring.3d2"));

    writeBytes(dir.file("Out/cube.3D2"), {3});  // now two files fold to the same name
    EXPECT_EQ(names.resolveForCreate(dir.file("out/CUBE.3d2")).path, dir.file("Out/CUBE.3d2"));
    std::filesystem::remove(dir.path() / "Out/Cube.3d2");
    EXPECT_EQ(names.resolveForCreate(dir.file("out/CUBE.3d2")).path, dir.file("Out/cube.3D2"));

    std::filesystem::rename(dir.path() / "Out/SQUARE.3d2", dir.path() / "Out/Square.3d2");
    EXPECT_EQ(names.resolveForCreate(dir.file("out/SQUARE.3D2")).path, dir.file("Out/Square.3d2"));

    // A folder removed and made again under the same name is read afresh.
    std::filesystem::remove_all(dir.path() / "Out");
    std::filesystem::create_directory(dir.path() / "Out");
    writeBytes(dir.file("Out/Tri.3d2"), {4});
    EXPECT_EQ(names.resolveForCreate(dir.file("out/TRI.3D2")).path, dir.file("Out/Tri.3d2"));
    EXPECT_EQ(names.resolveForCreate(dir.file("out/ring.3d2")).path, dir.file("Out/ring.3d2"));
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

// A window program opens plain files only: a pipe would hold it in the open
// until a writer came. Found by DOS lookup, whatever the case of the name.
TEST(DosFile, PlainFilesOnlyRefusesPipesAndDevicesWithoutWaiting)
{
    TempDir dir;
    writeBytes(dir.file("plain.3d2"), {1, 2});
    ASSERT_EQ(mkfifo(dir.file("pipe.3d2").c_str(), 0600), 0);
    const struct {
        std::string name;
        IoResult plainOnly;
    } kCases[] = {
        {dir.file("PLAIN.3D2"), kIoOk},
        {dir.file("PIPE.3D2"), kIoAccessDenied},
        {"/dev/zero", kIoAccessDenied},
        {dir.path().string(), kIoAccessDenied},
        {dir.file("missing.3d2"), kIoFileNotFound},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DosFile file;
        EXPECT_EQ(file.openRead(c.name, FileKinds::RegularOnly), c.plainOnly);
        EXPECT_EQ(file.isOpen(), c.plainOnly == kIoOk);
    }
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

// The target is untouched until the new version is complete, and the open
// step fails where creating the file would.
TEST(ReplacingFile, TargetChangesOnlyOnCommit)
{
    TempDir dir;
    writeBytes(dir.file("Keep.txt"), {'o', 'l', 'd'});
    {
        ReplacingFile file;
        ASSERT_TRUE(file.open(dir.file("KEEP.TXT")).ok());
        file.write(bytesOf("new version"));
        EXPECT_EQ(readBytes(dir.file("Keep.txt")), (std::vector<unsigned char>{'o', 'l', 'd'}));
    }
    EXPECT_EQ(readBytes(dir.file("Keep.txt")), (std::vector<unsigned char>{'o', 'l', 'd'})) << "dropped, not committed";
    ReplacingFile file;
    ASSERT_TRUE(file.open(dir.file("KEEP.TXT")).ok());
    file.write(bytesOf("new"));
    EXPECT_TRUE(file.commit().ok());
    EXPECT_EQ(readBytes(dir.file("Keep.txt")), (std::vector<unsigned char>{'n', 'e', 'w'}));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left and no second case of the name made";
}

// The temporary file lies beside the target only from the first write to the
// commit, and the process's list of temporary files knows it all that time:
// a run that ends from outside removes it through the list.
TEST(ReplacingFile, TemporaryFileLiesFromTheFirstWriteToTheCommit)
{
    TempDir dir;
    const auto names = [&] { return test::namesIn(dir.path()); };
    using Names = std::set<std::string>;
    ReplacingFile file;
    ASSERT_TRUE(file.open(dir.file("picture.png")).ok());
    EXPECT_EQ(names(), Names{}) << "nothing made by the open";
    removeTemporaryFiles();
    ASSERT_TRUE(file.write(bytesOf("new")));
    ASSERT_EQ(names().size(), 1u);
    EXPECT_TRUE(names().begin()->starts_with(".picture.png.")) << *names().begin();
    removeTemporaryFiles();
    EXPECT_EQ(names(), Names{}) << "removed through the list";

    ReplacingFile empty;
    ASSERT_TRUE(empty.open(dir.file("empty.txt")).ok());
    EXPECT_TRUE(empty.commit().ok());
    EXPECT_EQ(names(), Names{"empty.txt"}) << "an empty version is a file too";
    EXPECT_TRUE(readBytes(dir.file("empty.txt")).empty());
}

TEST(ReplacingFile, OpenFailsWhereACreateWould)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    const struct {
        const char* name;
        std::string path;
        IoResult result;
    } kCases[] = {
        {"folder missing", dir.file("nothere/a.txt"), kIoPathNotFound},
        {"a folder in the way", dir.file("folder"), kIoAccessDenied},
        {"no name", "", kIoPathNotFound},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReplaceResult result = replaceWholeFile(c.path, bytesOf("x"));
        EXPECT_EQ(result.failedStep, ReplaceStep::Open);
        EXPECT_EQ(result.result, c.result);
    }
}

}  // namespace
}  // namespace orvex::dos
