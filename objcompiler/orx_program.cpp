// One run of orx from the command line to the last object file.
#include "orx_program.h"

#include "orx_exit_codes.h"
#include "in_stream_file.h"
#include "object_generator.h"
#include "object_parser.h"
#include "orx_command_line.h"
#include "source_file.h"

#include "cli/command_line.h"
#include "platform/dos/console_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace orvex::objc {
namespace {

using GeneratorRun = int (*)(const SymbolTable&, const SourceFile&, const OrxSettings&, std::ostream& console,
                             std::ostream& warnings);

// Simple objects are generated first. The complex ones follow only when that step reports no
// problem, so the first problem ends generation. keepFiles hands the generator a check on whether
// a path would replace the source being read.
int runObjectGenerator(const SymbolTable& symbols, const SourceFile& source, const OrxSettings& settings,
                       std::ostream& console, std::ostream& warnings)
{
    ObjectGenerator generator(symbols, console, settings.echo);
    generator.keepFiles([&source](const std::string& path) { return source.isReplacedBy(path); });
    std::optional<std::string> problem = generator.generateSimple();
    if (!problem) {
        problem = generator.generateComplex();
    }
    if (problem) {
        console << ObjectGenerator::kName << " Error : " << dos::printableText(*problem) << "\n" << std::flush;
        // An empty failedFile means the problem was not a failed write, so only the console line
        // appears.
        if (!generator.failedFile().empty()) warnings << "orx: cannot write " << generator.failedFile() << "\n" << std::flush;
        return kExitGenerator;
    }
    return kExitOk;
}

// The source-Pascal kind has an entry that does nothing and succeeds, so a "/SP" run ends normally
// after parsing.
int runNoGenerator(const SymbolTable&, const SourceFile&, const OrxSettings&, std::ostream&, std::ostream&)
{
    return kExitOk;
}

/// Output kinds and what generates them; a kind outside the table has no generator.
struct GeneratorRule {
    std::string_view kind;
    GeneratorRun run;
};
// The kind is matched as an exact, case-sensitive string. A kind missing from this table ends the
// run with kExitNoGenerator.
constexpr GeneratorRule kGenerators[] = {
    {kOutputObject, &runObjectGenerator},
    {kOutputSourcePascal, &runNoGenerator},
};

/// One line on the warnings stream for each cut line, in the order they are read.
void warnCutLine(std::ostream& warnings, std::string_view fileName, std::int64_t lineNumber)
{
    warnings << dos::cutLineWarning(fileName, lineNumber, kMaxSourceLineLength);
}

int compile(const OrxSettings& settings, std::ostream& console, std::ostream& warnings)
{
    // The cut-line notice names the input file on the warnings stream. SourceFile calls it once
    // per cut line, even though the file is read by both passes.
    SourceFile source(settings.inputName, [&](std::int64_t lineNumber) {
        warnCutLine(warnings, settings.inputName, lineNumber);
    });
    // A failure outside the parse: reported at line 0, with an empty source
    // line and the caret at its start.
    const auto fail = [&console](int exitCode, const std::string& name, const char* complaint) {
        ParseError error;
        error.exitCode = exitCode;
        error.message = dos::printableText(name) + complaint;
        console << formatErrorReport(error);
        return exitCode;
    };
    if (source.openResult() != dos::kIoOk) {
        fail(kExitInputNotOpened, settings.inputName, " Could not be opened, Aborting");
        // The console is flushed before the line goes to standard error, so the report comes
        // before it when both streams share a terminal.
        console << std::flush;
        warnings << cli::cannotOpenLine("orx", settings.inputName, source.openResult()) << std::flush;
        return kExitInputNotOpened;
    }
    // The in-stream file gets the same replacement check as the generator, naming the source it
    // must not overwrite.
    InStreamFile inStream(settings.temporaryFileName,
                          [&source](const std::string& name) { return source.isReplacedBy(name); });
    ObjectParser parser(source, console, settings.echo, inStream);
    std::optional<ParseError> error = parser.run();
    // This check comes before the parse error, so a failed read wins over any error the truncated
    // input caused.
    if (source.readResult() != dos::kIoOk) {
        // The passes saw the failed read as the end of the input: what they
        // made of the part before it is not the source and is not written.
        return fail(kExitInputNotOpened, settings.inputName, " Could not be read, Aborting");
    }
    if (error) {
        console << formatErrorReport(*error);
        return error->exitCode;
    }
    // In-stream lines are committed only after a parse with no error. A failed commit names the
    // in-stream file and ends with kExitGenerator.
    if (!inStream.commit()) {
        return fail(kExitGenerator, inStream.name(), " Could not be written, Aborting");
    }
    console << "Normal Source File - End Parser Processing\n\nCode Generator Processing Start\n";
    auto generator = std::ranges::find(kGenerators, settings.outputKind, &GeneratorRule::kind);
    if (generator == std::end(kGenerators)) {
        console << "ERROR - Generator for " << settings.outputKind << " not implemented yet.\n";
        return kExitNoGenerator;
    }
    if (int code = generator->run(parser.symbols(), source, settings, console, warnings); code != kExitOk) {
        return code;
    }
    console << "\n";
    // With "/OL+", the run ends with two line ends instead of one.
    if (settings.olSwitch == Switch::On) {
        console << "\n";
    }
    return kExitOk;
}

}  // namespace

int runOrx(std::span<const std::string> parameters, std::ostream& console, std::ostream& warnings)
{
    const OrxCommandLine commandLine =
        parseOrxCommandLine(parameters, [&](std::string_view fileName, std::size_t lineNumber) {
            warnCutLine(warnings, fileName, static_cast<std::int64_t>(lineNumber));
        });
    // A usage or stop verdict sends the usage text or the stop message to the console and any
    // complaints to warnings. It returns the verdict's code, e.g. kExitOutputNameHasExtension for
    // "out.obj".
    if (commandLine.verdict.kind != cli::Verdict::Kind::Accept) {
        console << cli::outputFor(commandLine.verdict, orxUsageText()) << std::flush;
        warnings << commandLine.complaints << std::flush;
        return commandLine.verdict.exitCode;
    }
    console << "\n"
            << orxBanner() << "       Processing Object definition file " << dos::printableText(commandLine.settings.inputName) << "\n\n";
    return compile(commandLine.settings, console, warnings);
}

}  // namespace orvex::objc
