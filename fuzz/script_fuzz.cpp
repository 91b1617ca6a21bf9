// Runs the input as a script on a recording host, one line per input line,
// with a bound on the work a run may do. Object files the script loads come
// from the scratch folder, which holds a small cube and a complex object of
// three children to load, so that the child commands M, R and S reach
// children.
#include "fuzz_support.h"

#include "macro/interpreter.h"
#include "tests/support/recording_canvas.h"
#include "orvex/rt_obj.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using namespace orvex::macro;
using orvex::fuzz::require;

/// Polls allowed before the host asks the interpreter to stop. The
/// interpreter polls once per thousand or so commands, and a nest of counted
/// loops can otherwise run for minutes under the sanitizers.
constexpr int kPollBudget = 64;

class BoundedHost : public ScriptHost {
public:
    explicit BoundedHost(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override
    {
        require(lineNumber >= 1 && lineNumber <= numLines(), "the interpreter asked for a line that is not there");
        return m_lines[static_cast<std::size_t>(lineNumber - 1)].substr(0, 255);
    }
    void setColor(int colour) override
    {
        require(colour >= 0 && colour <= 255, "a colour outside 0..255 reached the host");
        m_canvas.setColour(colour);
    }
    void setForeground() override { m_canvas.setColour(m_canvas.viewport().maxColor); }
    void setBackground() override { m_canvas.setColour(0); }
    void clearScreen() override { m_canvas.clear(); }
    void paintObject(baseObject& object) override
    {
        // The recording grows with every paint; keep only the latest picture.
        m_canvas.clear();
        object.paint(m_canvas);
    }
    ErrorResponse reportError(const ScriptError& error) override
    {
        require(error.lineNumber >= 1 && error.lineNumber <= numLines(), "an error named a line that is not there");
        require(!error.message.empty(), "an error came without a message");
        return ++m_errors % 2 == 0 ? ErrorResponse::EndRun : ErrorResponse::Continue;
    }
    void endOfRun(const RunOutcome&) override { ++m_ends; }
    Viewport& viewport() override { return m_canvas.viewport(); }
    bool stopRequested() override { return ++m_polls > kPollBudget; }

    int ends() const { return m_ends; }

private:
    std::vector<std::string> m_lines;
    RecordingCanvas m_canvas{Viewport{639, 479, false, 15}};
    int m_errors = 0;
    int m_ends = 0;
    int m_polls = 0;
};

/// A cube, so that scripts that load "CUBE" get as far as painting it.
void appendCube(Real6Writer& writer)
{
    writer.write(8);
    for (int i = 0; i < 8; ++i) {
        writer.write(i & 1 ? 50 : -50);
        writer.write(i & 2 ? 50 : -50);
        writer.write(i & 4 ? 50 : -50);
    }
    const int edges[][2] = {{1, 2}, {2, 4}, {4, 3}, {3, 1}, {5, 6}, {6, 8}, {8, 7}, {7, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    writer.write(12);
    for (const auto& edge : edges) {
        writer.write(edge[0]);
        writer.write(edge[1]);
    }
}

/// A line from (x1, y1, z1) to (x2, y2, z2).
void appendLine(Real6Writer& writer, std::initializer_list<double> ends)
{
    writer.write(2);
    for (double value : ends) writer.write(value);
    writer.write(1);
    writer.write(1);
    writer.write(2);
}

void writeObjects()
{
    Real6Writer cube;
    appendCube(cube);
    require(dos::writeWholeFile("CUBE.3D2", cube.bytes()) == dos::kIoOk, "the cube could not be written");
    // "GROUP": a cube off the centre and two lines, children 1 to 3, so that
    // a child's own centre differs from the whole's.
    Real6Writer group;
    group.write(3);
    appendCube(group);
    appendLine(group, {-100, 0, 0, 100, 50, 0});
    appendLine(group, {0, -100, 40, 0, 100, 40});
    require(dos::writeWholeFile("GROUP.3DS", group.bytes()) == dos::kIoOk, "the group could not be written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchFolder();
    writeObjects();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BoundedHost host(fuzz::splitAt(text, '\n'));
    const RunOutcome outcome = runScript(host);
    require(host.ends() == 1, "the run did not end exactly once");
    require((outcome.end == RunEnd::Error) == outcome.error.has_value(), "an error end without its error, or the reverse");
    return 0;
}
