// Script lines from file text: line ends, the end-of-file character, long lines.
#include "translator/line_source.h"

#include <gtest/gtest.h>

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
    }
}

TEST(ScriptTextLines, LongLinesAreCutAndTheirRestSkipped)
{
    const std::string longLine = std::string(255, 'p') + "xyz";
    EXPECT_EQ(linesOfText(longLine + "\r\nE1\r\n"), (std::vector<std::string>{std::string(255, 'p'), "E1"}));
    EXPECT_EQ(linesOfText(std::string(255, 'p') + "\r\n"), (std::vector<std::string>{std::string(255, 'p')}));
}

}  // namespace
}  // namespace orvex::translator
