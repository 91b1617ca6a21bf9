// Writing a source's object files through orx's own generator.
#include "ide/objects/object_files.h"

#include "ide/objects/object_compile.h"

#include "objcompiler/in_stream_file.h"
#include "objcompiler/object_generator.h"
#include "objcompiler/object_parser.h"
#include "objcompiler/orx_command_line.h"
#include "objcompiler/orx_exit_codes.h"
#include "objcompiler/orx_settings.h"
#include "platform/dos/console_text.h"

#include <filesystem>
#include <sstream>
#include <unordered_set>

namespace orvex::ide::objects {

namespace {

/// Lines of an in-memory source; each pass reads them again.
std::vector<std::string> linesFor(std::string_view text) { return sourceLinesOf(text); }

/// The files the generator writes, in its order: simple objects, then complex
/// ones, newest definition of each name, NOGEN left out.
std::vector<std::string> filesWritten(const objc::SymbolTable& symbols, const std::string& folder)
{
    std::vector<std::string> paths;
    // Each kind keeps its own set of names, so a simple and a complex object with the same name
    // each get a file. The name is recorded before generate is tested. So when the newest
    // definition of a name is NOGEN, the older definitions of that name add no path either.
    const auto add = [&](auto newestFirst, const char* extension) {
        std::unordered_set<std::string> named;
        for (const auto& object : newestFirst) {
            if (named.insert(object.name).second && object.generate)
                paths.push_back((std::filesystem::path(folder) / (object.name + extension)).string());
        }
    };
    add(symbols.simplesNewestFirst(), ".3d2");
    add(symbols.complexesNewestFirst(), ".3ds");
    return paths;
}

}  // namespace

CompileReport compileObjectFiles(std::string_view text, const std::string& sourcePath)
{
    CompileReport report;
    std::ostringstream console;
    // A bare name such as "shapes.txt" has an empty parent path. It becomes "." so that the files
    // go to the current folder.
    const std::string fileName = std::filesystem::path(sourcePath).filename().string();
    std::string folder = std::filesystem::path(sourcePath).parent_path().string();
    if (folder.empty()) folder = ".";
    console << "\n" << objc::orxBanner() << "       Processing Object definition file " << dos::printableText(fileName)
            << "\n\n";

    objc::SourceLineList source(linesFor(text));
    // The in-stream file takes the name the default settings give, placed in the source's folder.
    // It is committed only after a parse without error.
    objc::InStreamFile inStream((std::filesystem::path(folder) / objc::OrxSettings{}.temporaryFileName).string());
    objc::ObjectParser parser(source, console, objc::Echo::Off, inStream);
    // A parse error ends the compile here with the error's own exit code: the in-stream file is
    // not committed and the generator never runs.
    if (std::optional<objc::ParseError> error = parser.run()) {
        console << objc::formatErrorReport(*error);
        report.exitCode = error->exitCode;
    } else if (!inStream.commit()) {
        objc::ParseError failure;
        failure.exitCode = objc::kExitGenerator;
        failure.message = dos::printableText(inStream.name()) + " Could not be written, Aborting";
        console << objc::formatErrorReport(failure);
        report.exitCode = failure.exitCode;
    } else {
        console << "Normal Source File - End Parser Processing\n\nCode Generator Processing Start\n";
        objc::ObjectGenerator generator(parser.symbols(), console, objc::Echo::Off, folder);
        std::optional<std::string> problem = generator.generateSimple();
        // Complex objects are generated only when every simple one was written without a problem.
        if (!problem) problem = generator.generateComplex();
        if (problem) {
            console << objc::ObjectGenerator::kName << " Error : " << dos::printableText(*problem) << "\n";
            report.exitCode = objc::kExitGenerator;
        } else {
            console << "\n";
            // The list of written files is filled only on success. After a generator error it
            // stays empty, even though files written before the error remain.
            report.written = filesWritten(parser.symbols(), folder);
        }
    }
    // The console text, banner included, is returned for every outcome.
    report.text = console.str();
    return report;
}

}  // namespace orvex::ide::objects
