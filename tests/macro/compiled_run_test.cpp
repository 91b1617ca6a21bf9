// Compiled runs against the text reader: expressions compiled once give the
// evaluator's values, assignments and positions; whole runs give the same
// host calls, call for call, on hand-picked scripts, the samples, the fuzzing
// corpus and random scripts, also when an editor's text changes under a run
// and when compiled lines are kept from run to run.
#include "macro/compiled_expression.h"
#include "macro/compiled_script.h"
#include "macro/evaluator.h"
#include "recording_host.h"
#include "script_differential.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace orvex::macro {
namespace {

namespace fs = std::filesystem;
using test::compareRuns;
using test::HostChoices;

std::vector<std::string> linesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class CompiledRun : public ::testing::Test {
protected:
    CompiledRun() { EXPECT_TRUE(test::writeDifferentialObjects(m_objects.path())); }

    HostChoices choices(std::uint32_t responses = 0, long pollBudget = 1L << 30) const
    {
        return {m_objects.path(), responses, pollBudget, {}};
    }

    void expectSame(const std::vector<std::string>& lines, const HostChoices& choices)
    {
        const test::Comparison comparison = compareRuns(lines, choices, m_kept);
        EXPECT_TRUE(comparison.same) << "read from the text:\n"
                                     << comparison.byText << "compiled:\n"
                                     << comparison.compiled;
    }

    orvex::test::TempDir m_objects;
    CompiledScript m_kept;
};

TEST(CompiledExpression, AgreesWithTheEvaluator)
{
    const struct {
        const char* name;
        const char* text;
    } kCases[] = {
        {"precedence", "1+2*3-4/5%3^2"},
        {"power right to left", "2^3^2"},
        {"power of a base not positive", "(0-2)^V1 -2^2 0^0"},
        {"sign binds to the base", "-V2^2"},
        {"assignment in parentheses", "(V1=4)*V1+(V1=V1+1)"},
        {"assignment ends at a second one", "V1=5 V2=7"},
        {"assignment with blanks", "v 3 = V3 + 1"},
        {"division and remainder by zero", "7/0+7%0.5+V0%V0"},
        {"remainder of the lowest 32-bit value", "(0-2147483648)%(0-1)"},
        {"odd numbers", "1e3+1E2+1e-3+.5+1.+2.25+1x3"},
        {"beyond double range", "1e400+99999999999999999999999*10^400"},
        {"infinity minus infinity", "10^400-10^400"},
        {"missing parenthesis swallows a character", "(1+2 *3"},
        {"comma ends", "1+V1 , 2"},
        {"semicolon", ";1"},
        {"empty", "X"},
        {"V without a digit", "V+V1"},
        {"nesting deeper than the stack kept at hand",
         "1+(2+(3+(4+(5+(6+(7+(8+(9+(1+(2+(3+(4+(5+(6+(7+(8+(9+(1+(2+(3+(4+(5+(6+(7+(8+(9+(1+(2+(3+(4+(5+(6+(7+V1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every start position, so that each case starts inside itself too.
        for (int start = 1; start <= static_cast<int>(std::string_view(c.text).size()) + 2; ++start) {
            SCOPED_TRACE(start);
            Variables byText{1, 2, 3, -4, 0.5};
            Variables compiled = byText;
            int textPosition = start;
            const double expected = evaluate(c.text, textPosition, byText);
            int compiledPosition = start;
            const CompiledExpression expression = CompiledExpression::compile(c.text, compiledPosition);
            const double value = expression.evaluate(compiled);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << value;
            EXPECT_EQ(compiledPosition, textPosition);
            for (std::size_t v = 0; v < byText.size(); ++v)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(compiled[v]), std::bit_cast<std::uint64_t>(byText[v]));
        }
    }
}

TEST(CompiledExpression, AgreesWithTheEvaluatorOnRandomText)
{
    static const char* const kPieces[] = {"1", "2", "0", "7", ".5", "1.5", "1e3", "1e", "2.", "1e400", "V1", "v2",
                                          "V 3", "V", "V4=", "+", "-", "*", "/", "%", "^", "(", ")", " ", ",",
                                          ";", "=", "X", "\\", "65536"};
    std::mt19937 random(20261217);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (unsigned n = random() % 16; n > 0; --n) text += kPieces[random() % std::size(kPieces)];
        SCOPED_TRACE(text);
        Variables byText{0, 1.5, -2, 3, 0.25};
        Variables compiled = byText;
        int textPosition = 1 + static_cast<int>(random() % 3);
        int compiledPosition = textPosition;
        const double expected = evaluate(text, textPosition, byText);
        const double value = CompiledExpression::compile(text, compiledPosition).evaluate(compiled);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected));
        ASSERT_EQ(compiledPosition, textPosition);
        ASSERT_EQ(compiled, byText);
    }
}

TEST_F(CompiledRun, AgreesWithTheTextReaderOnChosenScripts)
{
    const struct {
        const char* name;
        std::string script;  // lines separated by "|"
    } kCases[] = {
        {"loop over lines", "E1 lcube|>2|P rY 10|<"},
        {"loop back into the middle of a line", "E1 lcube P >3 rX 5 P < P"},
        {"loop count that reaches the end of the line", "E1 lcube|>2|P >1|< <"},
        {"eleventh loop read as commands", ">0 >0 >0 >0 >0 >0 >0 >0 >0 >1 >V1=V1+1 #V1 <<<<<<<<<<<"},
        {"first operand on a later line", "E1 lcube|#||\\ note|5 m|  |X 30 P|G|1,2,3 P"},
        {"operand search runs off the script", "E1 lcube|r"},
        {"word behind a backslash", "E|\\ x|1 lcube\\ P|P"},
        {"bad axis, run goes on", "E2 Lgroup|rQ 5 P M1 Q 5 P R1X30 P"},
        {"missing commas", "E1 lcube|G 1 2 3"},
        {"comma on the next line", "E1 lcube|G 1,|2,3"},
        {"comma behind the end of the line", "E1 lcube|G 1,2"},
        {"child not there", "E2 Lgroup|S4 y 2"},
        {"odd numbers", "E1 lcube|mX .5 P mY 1e3 P mZ 1e-3 P rX 1e400 P sY 99999999999999999999999 P"},
        {"colours beyond 8 bits", "#4294967297 #-1 #10^400 #(10^400-10^400)"},
        {"switch characters", "E1 lcube|O1 P O0 P O2 P OP O"},
        {"slot numbers", "E65537 lcube|E1 P|E0.5 P|E-0.5 P|Einf P"},
        {"load failures", "E1 lnothing|E0 lcube|E2 lgroup.3ds P"},
        {"unmatched loop, run goes on", "< #1 < #2"},
        {"empty lines", "E1 lcube||P||"},
        {"line cut at 255 characters", "E1 lcube|" + std::string(250, ' ') + "P   P"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const std::uint32_t responses : {0u, ~0u}) expectSame(test::scriptLines(c.script), choices(responses));
    }
}

// The host is asked to stop after every 1024 characters read; a compiled run
// passes over stretches of text at once and must still ask at the same moment.
TEST_F(CompiledRun, AsksTheHostToStopWhenTheTextReaderDoes)
{
    for (const char* script : {">999 V1=V1+1     #1    <", ">99|  x   |#V1=V1+1   P|<", "E1 lcube >30000 P <"}) {
        SCOPED_TRACE(script);
        for (long budget = 0; budget < 6; ++budget) expectSame(test::scriptLines(script), choices(0, budget));
    }
}

TEST_F(CompiledRun, AgreesWithTheTextReaderOnTheSamplesAndTheCorpus)
{
    std::vector<fs::path> scripts;
    for (const char* folder : {ORVEX_EXAMPLES, ORVEX_SCRIPT_CORPUS})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".m3d") scripts.push_back(entry.path());
    ASSERT_GE(scripts.size(), 20u);
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        HostChoices host = choices(0, 64);
        host.objectFolder = ORVEX_EXAMPLES_BUILD;
        expectSame(linesOf(script), host);
    }
}

TEST_F(CompiledRun, AgreesWithTheTextReaderOnRandomScripts)
{
    std::mt19937 random(1217);
    const auto next = [&random](unsigned below) { return static_cast<unsigned>(random() % below); };
    for (int round = 0; round < 3000; ++round) {
        const std::vector<std::string> lines = test::randomScript(next);
        HostChoices host = choices(static_cast<std::uint32_t>(random()), 1 + next(4));
        if (next(8) == 0) {
            // An editor whose lines change between fetches.
            host.otherLines = test::randomScript(next);
            host.otherLines.resize(lines.size());
        }
        std::ostringstream trace;
        for (const std::string& line : lines) trace << line << "|";
        SCOPED_TRACE(trace.str());
        expectSame(lines, host);
        if (HasFailure()) break;
    }
}

// The IDE runs a script at every paint with the same compiled lines; an
// edit between two runs must be seen by the next.
TEST_F(CompiledRun, KeptLinesFollowAnEdit)
{
    test::RecordingHost first(test::scriptLines(">2 #1 <|#5"));
    runScript(first, m_kept);
    EXPECT_EQ(first.log, "#1 #1 #1 #5");
    test::RecordingHost edited(test::scriptLines(">1 #2 <|#5 #6"));
    runScript(edited, m_kept);
    EXPECT_EQ(edited.log, "#2 #2 #5 #6");
}

}  // namespace
}  // namespace orvex::macro
