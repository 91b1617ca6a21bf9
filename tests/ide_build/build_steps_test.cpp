// Build and Run's steps without a window: finding orfpc, naming the files,
// tracing program lines to script lines, reading the compiler's lines, and
// the session driven through a runner that only records.
#include "ide/build/build_plan.h"
#include "ide/build/build_session.h"
#include "ide/build/compiler_messages.h"
#include "ide/build/orfpc_lookup.h"
#include "ide/build/program_lines.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace orvex::ide::build;
using orvex::test::TempDir;
using Kind = PaneLine::Kind;

// One fixed date is shared by every generator state and build request in these tests, so each
// generation is given the same date.
const orvex::translator::CalendarDate kDate{1993, 12, 15, 3};

// Creates any missing parent folders and writes the text as raw bytes over any existing file. It
// then sets mode 0755 when runnable and 0644 otherwise, which is what findOrfpc's cases tell
// apart.
void writeFile(const fs::path& path, const std::string& text, bool runnable = false)
{
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // chmod runs.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), runnable ? 0755 : 0644);
}

// Only the runnable orfpc in second qualifies on the path. A folder named orfpc, an empty entry
// and the non-runnable file in first are all passed over. Once a runnable orfpc sits beside the
// IDE, it wins over the path.
TEST(OrfpcLookup, BesideTheIdeFirstThenTheFirstFolderOfThePathThatHasIt)
{
    TempDir dir;
    const fs::path beside = dir.path() / "bin", first = dir.path() / "first", second = dir.path() / "second";
    writeFile(first / "orfpc", "", false);  // not runnable: no orfpc
    fs::create_directories(first / "sub");
    writeFile(second / "orfpc", "", true);
    fs::create_directories(dir.path() / "folder" / "orfpc");  // a folder of that name
    // The "::" puts an empty entry between the folder entry and first.
    const std::string path = (dir.path() / "folder").string() + "::" + first.string() + ":" + second.string();

    // Nothing has been written under bin yet, so the lookup falls back to the path.
    EXPECT_EQ(findOrfpc(beside, path), second / "orfpc");
    writeFile(beside / "orfpc", "", true);
    EXPECT_EQ(findOrfpc(beside, path), beside / "orfpc");
    // Neither an empty path nor a path whose only orfpc is not runnable finds anything.
    EXPECT_EQ(findOrfpc(dir.path() / "none", ""), std::nullopt);
    EXPECT_EQ(findOrfpc(dir.path() / "none", first.string()), std::nullopt);
}

// The current folder holds a runnable orfpc, yet ":" (two empty entries), "" and an empty beside
// folder all find nothing.
TEST(OrfpcLookup, AnEmptyPathEntryIsNotTheCurrentFolder)
{
    TempDir dir;
    writeFile(dir.path() / "orfpc", "", true);
    orvex::test::WorkingDirectory here(dir.path());
    EXPECT_EQ(findOrfpc({}, ":"), std::nullopt);
    EXPECT_EQ(findOrfpc({}, ""), std::nullopt);
    // The message is checked only for holding these three texts: the folder beside the IDE, PATH,
    // and fp-compiler.
    const std::string missing = orfpcMissingText("/opt/orvex/bin");
    EXPECT_NE(missing.find("/opt/orvex/bin"), std::string::npos) << missing;
    EXPECT_NE(missing.find("PATH"), std::string::npos) << missing;
    EXPECT_NE(missing.find("fp-compiler"), std::string::npos) << missing;
}

// For a named script, the source and program take the script's folder and its name without the
// last extension. For example, "a.b.m3d" gives "a.b.pas" and "a.b". An empty script path uses the
// IDE folder and the name OrProg.
TEST(BuildPlan, TheProgramGoesBesideItsScriptAndAnUnnamedOneIntoTheIdesFolder)
{
    const struct {
        const char* name;
        const char* script;
        const char* source;
        const char* program;
    } kCases[] = {
        {"named script", "/home/ann/anim/spin.m3d", "/home/ann/anim/spin.pas", "/home/ann/anim/spin"},
        {"only the last extension goes", "/home/ann/anim/a.b.m3d", "/home/ann/anim/a.b.pas", "/home/ann/anim/a.b"},
        {"case of the name kept", "/home/ann/anim/Spin.M3D", "/home/ann/anim/Spin.pas", "/home/ann/anim/Spin"},
        {"unnamed", "", "/ide/OrProg.pas", "/ide/OrProg"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const PlanOutcome outcome = planBuild(c.script, "/ide");
        // The refusal text is printed only when no plan came back.
        ASSERT_TRUE(outcome.plan) << outcome.refusal;
        EXPECT_EQ(outcome.plan->source, fs::path(c.source));
        EXPECT_EQ(outcome.plan->program, fs::path(c.program));
        EXPECT_EQ(outcome.plan->outputName, fs::path(c.source).filename().string());
        EXPECT_EQ(outcome.plan->runFolder, fs::path("/ide"));
        // The compile command is orfpc followed by the source path alone, and the run command is
        // the program path alone.
        EXPECT_EQ(compileCommand("/bin/orfpc", *outcome.plan), (std::vector<std::string>{"/bin/orfpc", c.source}));
        EXPECT_EQ(runCommand(*outcome.plan), std::vector<std::string>{c.program});
    }
}

// "spin" has no extension, so its program would be the script itself. "prog.pas" would have itself
// as its source. Both are refused with a message saying so.
TEST(BuildPlan, NeverWritesOverTheScript)
{
    TempDir dir;
    for (const char* script : {"spin", "prog.pas"}) {
        SCOPED_TRACE(script);
        const PlanOutcome outcome = planBuild(dir.path() / script, dir.path());
        EXPECT_FALSE(outcome.plan);
        EXPECT_NE(outcome.refusal.find("over the script itself"), std::string::npos) << outcome.refusal;
    }
    // Through a link the source is the script too.
    writeFile(dir.path() / "real.pas", "E1 lcube\n");
    fs::create_directory(dir.path() / "linked");
    fs::create_symlink(dir.path() / "real.pas", dir.path() / "linked" / "spin.pas");
    // Planning for real.pas gives real.pas as its source, so no plan comes back even with a link
    // to that file present.
    EXPECT_FALSE(planBuild(dir.path() / "real.pas", dir.path()).plan);
}

// Splits on '\n' only. A final newline adds no empty last line, and a '\r' stays on the end of its
// line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number (from 1) of the first program line holding the text; 0 if none.
int programLineWith(const std::vector<std::string>& lines, const std::string& text)
{
    // Indexes count from 0 and program lines from 1, hence i + 1. The value 0 is kept free for
    // "not found".
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
}

TEST(ProgramLines, EveryStatementIsTracedToTheScriptLineThatWroteIt)
{
    for (const auto flavour : {orvex::translator::Flavour::Dos, orvex::translator::Flavour::Windows}) {
        SCOPED_TRACE(flavour == orvex::translator::Flavour::Dos ? "Dos" : "Windows");
        // A fresh generator state for each flavour, for spin.m3d writing spin.pas.
        auto state = orvex::translator::makeGeneratorState(flavour, "spin.m3d", "spin.pas", kDate);
        const MappedProgram mapped = generateMappedProgram("E1 lcube\n\nWP\r\nrX P\n>3 WP rY10 <\n", state);
        ASSERT_TRUE(mapped.outcome.ok()) << mapped.outcome.message;
        const std::vector<std::string> lines = linesOf(mapped.text);
        const struct {
            const char* statement;
            int scriptLine;
        } kCases[] = {
            {"program macrospin", 0},              // the head
            {"open('cube.3D2'", 1},                // line 1
            {"obj[1]^.rotate(X, trunc( ))", 4},    // after an empty line and a CR LF
            {"for i0 := 1 to trunc( 3) do", 5},    // a loop on line 5
            {"obj[1]^.rotate(Y, trunc( 10))", 5},  // its body, on the same line
        };
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.statement);
            const int programLine = programLineWith(lines, c.statement);
            ASSERT_GT(programLine, 0);
            EXPECT_EQ(mapped.lines.scriptLineOf(programLine), c.scriptLine);
        }
        // The tail after the last script line is no script line's, nor is a line past the end.
        EXPECT_EQ(mapped.lines.scriptLineOf(static_cast<int>(lines.size())), 0);
        EXPECT_EQ(mapped.lines.scriptLineOf(static_cast<int>(lines.size()) + 10), 0);
        EXPECT_EQ(mapped.lines.scriptLineOf(0), 0);
    }
}

// A line is read as a message only in this form: a file name (blanks allowed), a line number from
// 1 in parentheses with an optional comma and column, one blank, then a one-word kind and a colon.
// A missing column reads as 0, and a trailing '\r' is left out of the text.
TEST(CompilerMessages, ReadsTheCompilersPlacesAndNothingElse)
{
    const struct {
        const char* text;
        bool parsed;
        const char* file;
        int line, column;
        const char* kind;
        const char* message;
    } kCases[] = {
        {"spin.pas(93,28) Error: Incompatible type for arg no. 2", true, "spin.pas", 93, 28, "Error",
         "Incompatible type for arg no. 2"},
        {"spin.pas(103) Fatal: There were 1 errors compiling module, stopping", true, "spin.pas", 103, 0, "Fatal",
         "There were 1 errors compiling module, stopping"},
        {"my prog.pas(7,1) Warning: unreachable code\r", true, "my prog.pas", 7, 1, "Warning", "unreachable code"},
        {"Fatal: Compilation aborted", false, "", 0, 0, "", ""},
        {"orfpc: compiling /tmp/x/spin.pas failed", false, "", 0, 0, "", ""},
        {"(12,3) Error: no file", false, "", 0, 0, "", ""},
        {"spin.pas(0,3) Error: line 0", false, "", 0, 0, "", ""},
        {"spin.pas(12,) Error: no column", false, "", 0, 0, "", ""},
        {"spin.pas(12,3)Error: no blank", false, "", 0, 0, "", ""},
        {"Run-time error: division by zero (3)", false, "", 0, 0, "", ""},
        {"spin.pas(12,3) two words: not a kind", false, "", 0, 0, "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::optional<CompilerMessage> message = parseCompilerMessage(c.text);
        ASSERT_EQ(message.has_value(), c.parsed);
        if (!message) continue;
        EXPECT_EQ(message->file, c.file);
        EXPECT_EQ(message->line, c.line);
        EXPECT_EQ(message->column, c.column);
        EXPECT_EQ(message->kind, c.kind);
        EXPECT_EQ(message->text, c.message);
    }
    // Fatal counts as a compile error and Note does not.
    EXPECT_TRUE(isCompileError(*parseCompilerMessage("a.pas(1) Fatal: x")));
    EXPECT_FALSE(isCompileError(*parseCompilerMessage("a.pas(1) Note: x")));
}

// Records what the session asks of the runner and tells the user.
class RecordingRunner : public ProcessRunner, public BuildListener {
public:
    // Each start as "start", the command's parts and " in " plus the folder, and each stop as
    // "stop", in call order.
    std::vector<std::string> log;
    // Every line the session shows, kept with its kind and script place.
    std::vector<PaneLine> lines;
    std::vector<std::string> statuses;
    std::vector<BuildStage> stages;

    void start(const std::vector<std::string>& command, const fs::path& folder) override
    {
        std::string text = "start";
        for (const std::string& part : command) text += " " + part;
        log.push_back(text + " in " + folder.string());
    }
    void stop() override { log.push_back("stop"); }
    void show(const PaneLine& line) override { lines.push_back(line); }
    void status(const std::string& text) override { statuses.push_back(text); }
    void stageChanged(BuildStage stage) override { stages.push_back(stage); }

    // Returns the first shown line holding the text, or null. The pointer is into lines and is
    // only good until lines grows.
    const PaneLine* lineWith(const std::string& text) const
    {
        for (const PaneLine& line : lines)
            if (line.text.find(text) != std::string::npos) return &line;
        return nullptr;
    }
};

BuildJob sampleJob()
{
    BuildJob job;
    // Dereferences the plan directly; planning for this named script gives one, as the BuildPlan
    // cases show.
    job.plan = *planBuild("/anim/spin.m3d", "/ide").plan;
    job.orfpc = "/bin/orfpc";
    job.lines.add(1, 0);
    job.lines.add(90, 3);
    job.lines.add(95, 0);
    return job;
}

// After orfpc exits with 0 the session runs the program. A last piece of output without a newline
// is still shown as an Output line once the program ends. A nonzero exit is shown as an Error line
// and as the status.
TEST(BuildSession, CompilesThenRunsTheProgramAndTellsItsExitCode)
{
    RecordingRunner runner;
    BuildSession session(runner, runner);
    session.start(sampleJob());
    EXPECT_EQ(session.stage(), BuildStage::Compiling);
    session.output("Free Pascal says hello\n");
    session.finished({ProcessEnd::Way::Exited, 0});
    EXPECT_EQ(session.stage(), BuildStage::Running);
    session.output("I/O error #2\nno newline at the end");
    session.finished({ProcessEnd::Way::Exited, 1});

    // The compile runs in the script's folder and the program in the plan's run folder, the IDE
    // folder.
    EXPECT_EQ(runner.log,
              (std::vector<std::string>{"start /bin/orfpc /anim/spin.pas in /anim", "start /anim/spin in /ide"}));
    EXPECT_EQ(runner.stages, (std::vector<BuildStage>{BuildStage::Compiling, BuildStage::Running, BuildStage::Idle}));
    ASSERT_TRUE(runner.lineWith("Wrote /anim/spin"));
    ASSERT_TRUE(runner.lineWith("no newline at the end"));
    EXPECT_EQ(runner.lineWith("no newline at the end")->kind, Kind::Output);
    ASSERT_TRUE(runner.lineWith("spin ended with exit code 1"));
    EXPECT_EQ(runner.lineWith("spin ended with exit code 1")->kind, Kind::Error);
    EXPECT_EQ(runner.statuses.back(), "spin ended with exit code 1");
}

TEST(BuildSession, AFailedCompileLinksItsErrorsToTheScriptAndStartsNothing)
{
    RecordingRunner runner;
    BuildSession session(runner, runner);
    session.start(sampleJob());
    // Output comes in pieces that split lines anywhere.
    session.output("spin.pas(93,28) Error: Incompatible ty");
    session.output("pe\r\nspin.pas(103) Fatal: There were 1 errors\nrtObj.pas(93,1) Error: a unit's line\n");
    session.output("orfpc: compiling /anim/spin.pas failed\n");
    session.finished({ProcessEnd::Way::Exited, 3});

    EXPECT_EQ(runner.log, std::vector<std::string>{"start /bin/orfpc /anim/spin.pas in /anim"});
    EXPECT_EQ(session.stage(), BuildStage::Idle);
    const PaneLine* traced = runner.lineWith("Incompatible type");
    ASSERT_TRUE(traced);
    EXPECT_EQ(*traced, (PaneLine{Kind::Error, "spin.pas(93,28) Error: Incompatible type  [script line 3]", 3, 1}));
    EXPECT_EQ(runner.lineWith("There were 1 errors")->scriptLine, 0);  // the tail
    EXPECT_EQ(runner.lineWith("a unit's line")->scriptLine, 0);        // another file
    ASSERT_TRUE(runner.lineWith("orfpc ended with exit code 3"));
    EXPECT_NE(runner.lineWith("orfpc ended with exit code 3")->text.find("no program was started"), std::string::npos);
    // The status names the traced error's script line and its text.
    EXPECT_EQ(runner.statuses.back(), "Build failed: script line 3: Incompatible type");
}

// Stop with nothing going shows nothing. A start while the program runs first stops it, and a stop
// during the compile ends orfpc. After that, output and a finish from the stopped process are
// ignored.
TEST(BuildSession, StoppingAndStartingAgainEndWhatIsGoing)
{
    RecordingRunner runner;
    BuildSession session(runner, runner);
    session.stop();  // nothing going: nothing said
    EXPECT_TRUE(runner.lines.empty());
    session.start(sampleJob());
    session.finished({ProcessEnd::Way::Exited, 0});
    session.start(sampleJob());  // the program of the first build is ended
    EXPECT_TRUE(runner.lineWith("Stopped: spin was ended."));
    session.stop();
    EXPECT_TRUE(runner.lineWith("Stopped: orfpc was ended."));
    EXPECT_EQ(session.stage(), BuildStage::Idle);
    // A late report of the stopped process changes nothing.
    const std::size_t shown = runner.lines.size();
    session.output("late\n");
    session.finished({ProcessEnd::Way::Exited, 0});
    EXPECT_EQ(runner.lines.size(), shown);
    // Each "stop" in the log comes right after the start it ended.
    EXPECT_EQ(runner.log,
              (std::vector<std::string>{"start /bin/orfpc /anim/spin.pas in /anim", "start /anim/spin in /ide", "stop",
                                        "start /bin/orfpc /anim/spin.pas in /anim", "stop"}));
}

// A failure to start orfpc and a crash of the program both leave the session Idle, each with its
// own line.
TEST(BuildSession, AProgramThatCannotStartOrCrashesIsTold)
{
    RecordingRunner runner;
    BuildSession session(runner, runner);
    session.start(sampleJob());
    session.failedToStart("No such file or directory");
    EXPECT_TRUE(runner.lineWith("orfpc could not be started: No such file or directory"));
    EXPECT_EQ(session.stage(), BuildStage::Idle);

    session.start(sampleJob());
    session.finished({ProcessEnd::Way::Exited, 0});
    session.finished({ProcessEnd::Way::Crashed, 11});
    EXPECT_TRUE(runner.lineWith("spin was ended by a signal"));
    EXPECT_EQ(session.stage(), BuildStage::Idle);
}

// Past kMaxShownLines program lines, a single notice replaces the rest, so the pane gains exactly
// kMaxShownLines + 1 lines; the long run of y adds nothing more. In the second session, one line
// longer than kMaxLineLength is cut into a full-length piece and the last 10 characters, the
// latter shown when orfpc ends.
TEST(BuildSession, EndlessOutputIsCut)
{
    RecordingRunner runner;
    BuildSession session(runner, runner);
    session.start(sampleJob());
    session.finished({ProcessEnd::Way::Exited, 0});
    const std::size_t before = runner.lines.size();
    for (int i = 0; i < BuildSession::kMaxShownLines + 100; ++i) session.output("x\n");
    session.output(std::string(BuildSession::kMaxLineLength * 3, 'y'));
    EXPECT_EQ(runner.lines.size(), before + BuildSession::kMaxShownLines + 1);
    EXPECT_EQ(runner.lines.back().text, "Further output of spin is not shown.");

    RecordingRunner other;
    BuildSession second(other, other);
    second.start(sampleJob());
    second.output(std::string(BuildSession::kMaxLineLength + 10, 'z'));
    second.finished({ProcessEnd::Way::Exited, 3});
    EXPECT_EQ(other.lines.at(1).text.size(), BuildSession::kMaxLineLength);
    EXPECT_EQ(other.lines.at(2).text, std::string(10, 'z'));
}

// Writes the script to anim/spin.m3d under dir and a runnable orfpc into dir/bin, the program
// folder. The IDE folder is dir itself.
BuildRequest requestIn(const TempDir& dir, const std::string& script)
{
    BuildRequest request;
    request.scriptText = script;
    request.scriptFile = dir.path() / "anim" / "spin.m3d";
    request.ideFolder = dir.path();
    request.programFolder = dir.path() / "bin";
    request.date = kDate;
    writeFile(request.scriptFile, script);
    writeFile(dir.path() / "bin" / "orfpc", "", true);
    return request;
}

TEST(PrepareBuild, WritesTheProgramBesideTheScriptAndNamesIt)
{
    TempDir dir;
    const BuildRequest request = requestIn(dir, "E1 lcube\nrX P\n");
    const PreparedBuild prepared = prepareBuild(request);
    ASSERT_TRUE(prepared.job);
    const fs::path source = dir.path() / "anim" / "spin.pas";
    EXPECT_EQ(prepared.job->plan.source, source);
    EXPECT_EQ(prepared.job->orfpc, dir.path() / "bin" / "orfpc");
    EXPECT_EQ(prepared.lines.back(), (PaneLine{Kind::Note, "Wrote " + source.string()}));
    // ork's warning about the place, with the place to go to.
    const auto warning = std::find_if(prepared.lines.begin(), prepared.lines.end(),
                                      [](const PaneLine& l) { return l.kind == Kind::Warning; });
    ASSERT_NE(warning, prepared.lines.end());
    EXPECT_EQ(warning->scriptLine, 2);
    EXPECT_EQ(warning->scriptColumn, 4);
    EXPECT_TRUE(warning->text.starts_with("spin.m3d:2:4: warning: an operand is missing")) << warning->text;
    const std::string program = orvex::test::readText(source.string());
    // The written program holds a head naming spin.pas and the line "program macrospin;".
    EXPECT_NE(program.find("ORVEX Macro Program spin.pas"), std::string::npos);
    EXPECT_NE(program.find("program macrospin;"), std::string::npos);
}

TEST(PrepareBuild, StopsBeforeWritingWhenOrfpcIsMissingOrTheScriptIsWrong)
{
    TempDir dir;
    BuildRequest request = requestIn(dir, "E1 lcube\nWP\n");
    const fs::path source = dir.path() / "anim" / "spin.pas";
    writeFile(source, "the last program that worked");

    fs::remove(dir.path() / "bin" / "orfpc");
    PreparedBuild prepared = prepareBuild(request);
    EXPECT_FALSE(prepared.job);
    EXPECT_EQ(prepared.lines.back().text, orfpcMissingText(dir.path() / "bin"));
    EXPECT_EQ(prepared.status, "Build failed: orfpc was not found");

    writeFile(dir.path() / "bin" / "orfpc", "", true);
    request.scriptText = "E1 lcube\nWP G1 2\n";
    prepared = prepareBuild(request);
    EXPECT_FALSE(prepared.job);
    const PaneLine& error = prepared.lines.at(prepared.lines.size() - 2);
    EXPECT_EQ(error.kind, Kind::Error);
    EXPECT_EQ(error.scriptLine, 2);
    EXPECT_TRUE(error.text.starts_with("spin.m3d:2:")) << error.text;
    EXPECT_TRUE(prepared.status.starts_with("Build failed: line 2, column ")) << prepared.status;
    EXPECT_EQ(orvex::test::readText(source.string()), "the last program that worked");
}

}  // namespace
