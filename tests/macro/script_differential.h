// Running one script both ways, compiled and read from the text, each on a
// host of its own that logs every call it gets (lines fetched, polls,
// colours, each painted object's exact position and drawn lines, files
// opened, errors with their places, the end of the run), so that the two
// runs can be compared call for call. Random scripts for it are built from
// the pieces scripts are made of, with odd numbers, misplaced operands and
// stray characters among them. Shared by the macro tests and the fuzzing
// harness.
#pragma once

#include "macro/compiled_script.h"
#include "macro/interpreter.h"
#include "macro/script_host.h"
#include "orvex/real6_stream.h"
#include "orvex/rt_obj.h"
#include "platform/dos/dos_file.h"
#include "tests/support/recording_canvas.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::macro::test {

/// Every call a host got: a name, numbers and a text each. The first calls
/// are kept as text in full; all of them go into a hash, numbers as they
/// are, since formatting each of thousands of paints would cost more than
/// the runs.
class CallLog {
public:
    void add(std::string_view name, std::initializer_list<std::int64_t> numbers = {}, std::string_view text = {})
    {
        add(name, numbers.begin(), numbers.end(), text);
    }
    void add(std::string_view name, const std::int64_t* first, const std::int64_t* last, std::string_view text = {})
    {
        ++m_count;
        hash(name);
        for (const std::int64_t* number = first; number != last; ++number)
            for (int shift = 0; shift < 64; shift += 8) mix(static_cast<unsigned char>(*number >> shift));
        hash(text);
        if (m_count > kKeptInFull) return;
        m_head += name;
        for (const std::int64_t* number = first; number != last; ++number) m_head += " " + std::to_string(*number);
        if (!text.empty()) (m_head += " ") += text;
        m_head += '\n';
    }
    const std::string& head() const { return m_head; }
    friend bool operator==(const CallLog&, const CallLog&) = default;

private:
    void mix(unsigned char byte) { m_hash = (m_hash ^ byte) * 0x100000001b3ull; }
    void hash(std::string_view text)
    {
        for (unsigned char c : text) mix(c);
        mix(0xff);
    }

    static constexpr long kKeptInFull = 400;
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
    long m_count = 0;
    std::string m_head;
};

/// The bits of a double, so that values are compared exactly.
inline std::int64_t bitsOf(double value) { return std::bit_cast<std::int64_t>(value); }

/// How a LoggingHost behaves where a host may choose.
struct HostChoices {
    std::string objectFolder;    ///< where the script's object files are
    std::uint32_t responses = 0; ///< to the errors it may tolerate, a bit each: 1 Continue, 0 EndRun
    long pollBudget = 1L << 30;  ///< polls answered "go on" before it asks the run to stop
    /// When not empty, every second fetch of a line hands out this text
    /// instead, as an editor whose text changes while a run reads it.
    std::vector<std::string> otherLines;
};

/// A host that logs every call.
class LoggingHost : public ScriptHost {
public:
    LoggingHost(std::vector<std::string> lines, HostChoices choices)
        : m_lines(std::move(lines)), m_choices(std::move(choices)), m_fetches(m_lines.size())
    {
    }

    int numLines() override
    {
        log.add("numLines");
        return static_cast<int>(m_lines.size());
    }
    std::string getLine(int lineNumber) override
    {
        log.add("getLine", {lineNumber});
        const auto index = static_cast<std::size_t>(lineNumber - 1);
        const bool other = ++m_fetches.at(index) % 2 == 0 && index < m_choices.otherLines.size();
        return other ? m_choices.otherLines[index] : m_lines.at(index);
    }
    void setColor(int colour) override
    {
        log.add("setColor", {colour});
        m_canvas.setColour(colour);
    }
    void setForeground() override { log.add("setForeground"); }
    void setBackground() override { log.add("setBackground"); }
    void clearScreen() override { log.add("clearScreen"); }
    void paintObject(baseObject& object) override
    {
        // Where the object stands, exactly, and the lines it drew.
        const point3d at = object.position();
        m_numbers.assign({bitsOf(at.x), bitsOf(at.y), bitsOf(at.z), m_canvas.viewport().perspectiveOn});
        m_canvas.clear();
        object.paint(m_canvas);
        for (const RecordingCanvas::Line& line : m_canvas.lines())
            m_numbers.insert(m_numbers.end(), {line.from.x, line.from.y, line.to.x, line.to.y, line.colour});
        log.add("paint", m_numbers.data(), m_numbers.data() + m_numbers.size());
    }
    dos::IoResult openObjectFile(const std::string& name, dos::DosFile& file) override
    {
        log.add("open", {}, name);
        return file.openRead(m_choices.objectFolder + "/" + name);
    }
    ErrorResponse reportError(const ScriptError& error) override
    {
        const bool goOn = (m_choices.responses >> (m_errors++ % 32)) & 1u;
        log.add(goOn ? "error, go on" : "error, end", {static_cast<int>(error.kind), error.lineNumber, error.column},
                error.message);
        return goOn ? ErrorResponse::Continue : ErrorResponse::EndRun;
    }
    void endOfRun(const RunOutcome& outcome) override
    {
        if (outcome.error)
            log.add("end", {static_cast<int>(outcome.end), outcome.error->lineNumber, outcome.error->column},
                    outcome.error->message);
        else
            log.add("end", {static_cast<int>(outcome.end)});
    }
    Viewport& viewport() override
    {
        log.add("viewport");
        return m_canvas.viewport();
    }
    bool stopRequested() override
    {
        log.add("poll");
        return ++m_polls > m_choices.pollBudget;
    }

    CallLog log;

private:
    std::vector<std::string> m_lines;
    HostChoices m_choices;
    std::vector<long> m_fetches;  // of each line
    std::vector<std::int64_t> m_numbers;
    RecordingCanvas m_canvas{Viewport{639, 479, false, 15}};
    int m_errors = 0;
    long m_polls = 0;
};

/// The two runs of one script; `same` when they agree call for call.
struct Comparison {
    bool same = false;
    std::string byText;    ///< the reference's first calls
    std::string compiled;  ///< the compiled run's first calls
};

/// Runs the script read from the text, compiled afresh, and compiled again
/// with the lines `kept` from earlier runs, and compares all three.
inline Comparison compareRuns(const std::vector<std::string>& lines, const HostChoices& choices,
                              CompiledScript& kept)
{
    LoggingHost reference(lines, choices);
    runScriptByText(reference);
    LoggingHost fresh(lines, choices);
    runScript(fresh);
    LoggingHost again(lines, choices);
    runScript(again, kept);
    Comparison comparison;
    comparison.same = reference.log == fresh.log && reference.log == again.log;
    comparison.byText = reference.log.head();
    comparison.compiled = (reference.log == fresh.log ? again.log : fresh.log).head();
    return comparison;
}

/// Writes the objects random scripts load: CUBE.3D2 (a cube) and GROUP.3DS
/// (a cube and two lines as children 1 to 3), in upper case as the DOS
/// tools write them.
inline bool writeDifferentialObjects(const std::string& folder)
{
    const auto cube = [](Real6Writer& writer) {
        writer.write(8);
        for (int i = 0; i < 8; ++i) {
            writer.write(i & 1 ? 50 : -50);
            writer.write(i & 2 ? 50 : -40);
            writer.write(i & 4 ? 60 : -50);
        }
        const int edges[][2] = {{1, 2}, {2, 4}, {4, 3}, {3, 1}, {5, 6}, {6, 8},
                                {8, 7}, {7, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
        writer.write(12);
        for (const auto& edge : edges) {
            writer.write(edge[0]);
            writer.write(edge[1]);
        }
    };
    const auto line = [](Real6Writer& writer, std::initializer_list<double> ends) {
        writer.write(2);
        for (double value : ends) writer.write(value);
        writer.write(1);
        writer.write(1);
        writer.write(2);
    };
    Real6Writer simple;
    cube(simple);
    Real6Writer group;
    group.write(3);
    cube(group);
    line(group, {-100, 0, 0, 100, 50, 0});
    line(group, {0, -100, 40, 0, 100, 40});
    return dos::writeWholeFile(folder + "/CUBE.3D2", simple.bytes()) == dos::kIoOk &&
           dos::writeWholeFile(folder + "/GROUP.3DS", group.bytes()) == dos::kIoOk;
}

/// A random script of one to eight lines, drawn from `next`, which returns
/// random numbers below its argument. Most scripts load their objects
/// first and are mostly made of commands that work, so that runs get far;
/// the rest of the pieces are stray letters, operands on their own, odd
/// numbers, misplaced separators and any other character.
template <typename Next>
std::vector<std::string> randomScript(Next&& next)
{
    static const char* const kPreludes[] = {"E1 lcube ", "E2 Lgroup ", "E2 Lgroup E1 lcube ", "E1 lcube E2 Lgroup ",
                                            "E1 lcube E2 Lgroup ", "E1 lcube E2 Lgroup >99 ", ">30 E2 Lgroup >20 "};
    static const char* const kCommands[] = {
        "P ", "WP BP ", "rY 10 ", "mX V1 ", "sZ 1.5 ", "rX V2*3 ", "mY -V1 ", "G 1,2,3 ", "G V1 , V2,V3 ", "Z ",
        "O1 ", "O0 ", "C ", "#V1%15+1 ", "#V3=V3+1 ", ">2 ", ">0 ", ">-1 ", ">V1=2 ", "< ", "< ", "V1=V1+1 ",
        "V2=(V1*2^0.5)%7 ", "E1 ", "E2 ", "E2 M1 X 5 ", "E2 R2 y 30 ", "E2 S3 Z 2 ", "E2 R1 X V1 P ", "E1 lcube ",
        "E2 Lgroup ", "Lgroup.3ds ", "lcube.3d2 ", "E1.5 ", "E+1 ", ">99 ", ">30 ", ">V2=V2+3 ",
    };
    static const char* const kPieces[] = {
        "#", ">", "<", "B", "b", "W", "w", "C", "c", "E", "e", "G", "g", "l", "L", "M", "R", "S", "m", "r", "s",
        "O", "o", "P", "p", "V", "v", "Z", "z", "X", "x", "Y", "y", "Z", "z", "Q", " ", " ", " ", "  ", "0", "1",
        "2", "3", "5", "10", "15", "99", "0.5", ".5", "1.", "2.25", "1e3", "1E2", "1e-3", "1e",
        "99999999999999999999999", "1e400", "65537", "4294967297", "1x3", "-1", "-", "+", "*", "/", "%", "^", "=",
        "(", ")", ",", ";", "\\", "V1", "v2", "V 3", "V1=", "V9", "V0 =", "cube", "group", "nothing", "x.y", "\t",
        "lnothing ", "Lcube ", "lgroup ", "E0 ", "E10 ", "E-0.5 ", "Ex ",
    };
    std::vector<std::string> lines(1 + next(8));
    if (next(8) != 0) lines[0] = kPreludes[next(std::size(kPreludes))];
    for (std::string& line : lines) {
        const auto pieces = next(4) == 0 ? 0 : next(next(4) == 0 ? 120 : 14);
        for (unsigned i = 0; i < pieces; ++i) {
            const unsigned kind = next(20);
            if (kind == 0)
                line += static_cast<char>(1 + next(255));  // any character but the end of the string
            else if (kind < 15)
                line += kCommands[next(std::size(kCommands))];
            else
                line += kPieces[next(std::size(kPieces))];
        }
    }
    return lines;
}

}  // namespace orvex::macro::test
