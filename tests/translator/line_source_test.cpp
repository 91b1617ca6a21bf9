// Script lines from file text: line ends, the end-of-file character, long
// lines, read from memory and from a file alike.
#include "translator/line_source.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace orvex::translator {
namespace {

std::vector<std::string> allLines(LineSource& source)
{
    std::vector<std::string> lines;
    std::string line;
    while (source.nextLine(line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> linesOfText(const std::string& text)
{
    ScriptTextLines source(text);
    return allLines(source);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The same text as a file on disk, read through the file's own source.
std::vector<std::string> linesOfFile(const std::string& text)
{
    test::TempDir dir;
    const std::string path = dir.file("script.m3d");
    test::writeBytes(path, {text.begin(), text.end()});
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    EXPECT_TRUE(file);
    if (!file) return {};
    ScriptFileLines source(file.get());
    std::vector<std::string> lines = allLines(source);
    EXPECT_EQ(source.readError(), 0);
    return lines;
}

TEST(ScriptTextLines, LineEnds)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } kCases[] = {
        {"CR LF", "E1\r\np\r\n", {"E1", "p"}},
        {"CR alone", "E1\rp\r", {"E1", "p"}},
        {"LF alone", "E1\np\n", {"E1", "p"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"last line without an end", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty file", "", {}},
        {"a single line end", "\r\n", {""}},
        {"character 26 ends the file",
         std::string("a\r\nb\x1a"
                     "c\r\nd\r\n"),
         {"a", "b"}},
        {"character 26 after the last line end", std::string("a\r\n\x1a"), {"a"}},
        {"character 26 first",
         std::string("\x1a"
                     "a"),
         {}},
        {"other control characters are text", std::string("a\tb\0c", 5), {std::string("a\tb\0c", 5)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOfText(c.text), c.lines);
        EXPECT_EQ(linesOfFile(c.text), c.lines);
    }
}

TEST(ScriptTextLines, LongLinesAreCutAndTheirRestSkipped)
{
    const std::string longLine = std::string(255, 'p') + "xyz";
    EXPECT_EQ(linesOfText(longLine + "\r\nE1\r\n"), (std::vector<std::string>{std::string(255, 'p'), "E1"}));
    EXPECT_EQ(linesOfText(std::string(255, 'p') + "\r\n"), (std::vector<std::string>{std::string(255, 'p')}));
    // A line far beyond the cut, as a file: its rest, a CR included, is skipped.
    const std::string hugeLine = std::string(1 << 20, 'p') + "\r";
    EXPECT_EQ(linesOfFile(hugeLine + "\nE1"), (std::vector<std::string>{std::string(255, 'p'), "E1"}));
}

// Only a line that lost characters counts as cut, and the mark is the last line's alone.
TEST(ScriptTextLines, TellWhichLinesWereCut)
{
    const std::string text = std::string(255, 'a') + "\r\n" + std::string(256, 'b') + "\r\nE1\r\n" +
                             std::string(300, 'c') + "\x1a" + std::string(300, 'd');
    ScriptTextLines source(text);
    std::vector<bool> cut;
    for (std::string line; source.nextLine(line);) cut.push_back(source.lineWasCut());
    EXPECT_EQ(cut, (std::vector<bool>{false, true, false, true}));
}

TEST(ScriptFileLines, ReadFailureEndsTheLinesAndIsKept)
{
    test::TempDir dir;
    const std::string path = dir.file("script.m3d");
    test::writeBytes(path, {'p', '\r', '\n'});
    // A file open for writing only cannot be read: every read fails.
    const FileHandle file(std::fopen(path.c_str(), "ab"));
    ASSERT_TRUE(file);
    ScriptFileLines source(file.get());
    std::string line;
    EXPECT_FALSE(source.nextLine(line));
    EXPECT_EQ(source.readError(), EBADF);
    EXPECT_FALSE(source.nextLine(line)) << "the lines stay ended";
}

}  // namespace
}  // namespace orvex::translator
