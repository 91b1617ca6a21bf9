// Program generation for an editor. The program is written whole to a
// temporary file beside the target and renamed over it, so that neither a
// script the generator refuses nor a full disk costs the user the last
// program that worked.
#include "generation.h"

#include "platform/dos/console_text.h"
#include "platform/dos/replacing_file.h"
#include "translator/line_source.h"
#include "translator/script_translator.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <sstream>

namespace orvex::ide {
namespace {

using translator::Flavour;

constexpr const char* kMessageCaption = "Ormi Message";
constexpr const char* kErrorCaption = "Ormi Error";

GenerationOutcome failure(std::string text)
{
    GenerationOutcome failed;
    failed.boxCaption = kErrorCaption;
    failed.boxText = std::move(text);
    return failed;
}

std::string cannotWrite(int error)
{
    return std::string("Ork error - Can not write ") + kGeneratedProgramName + " (" + std::strerror(error) + ")";
}

// Writes all of text in place of target, whole or not at all; answers 0 or
// the errno of the step that failed.
int replaceFile(const std::filesystem::path& target, const std::string& text)
{
    const dos::ReplaceResult replaced =
        dos::replaceWholePath(target.string(), std::as_bytes(std::span(text.data(), text.size())));
    if (replaced.ok()) return 0;
    return replaced.systemError != 0 ? replaced.systemError : EIO;
}

}  // namespace

GenerationOutcome generateProgramFile(const GenerationRequest& request)
{
    const std::string inputName = request.scriptName.empty() ? kUnnamedScriptName : request.scriptName;
    translator::GeneratorState state =
        translator::makeGeneratorState(request.flavour, inputName, kGeneratedProgramName, request.date);
    translator::ScriptTextLines lines(request.text);
    std::ostringstream program;
    const translator::ScriptOutcome outcome = translator::generateProgram(state, lines, program);
    if (!outcome.ok()) {
        // The message may quote bytes of the script; they are shown as ork shows them.
        const std::string message = dos::printableText(outcome.message);
        GenerationOutcome failed =
            failure(message + "\nLine " + std::to_string(outcome.line) + ", column " + std::to_string(outcome.column) +
                    ". " + kGeneratedProgramName + " was not written.");
        failed.line = outcome.line;
        failed.column = outcome.column;
        failed.message = message;
        return failed;
    }
    if (const int error = replaceFile(request.folder / kGeneratedProgramName, program.str()))
        return failure(cannotWrite(error));

    const bool windows = request.flavour == Flavour::Windows;
    GenerationOutcome done;
    done.succeeded = true;
    done.boxCaption = kMessageCaption;
    done.boxText = windows ? "Ork Windows Generation Success" : "Ork Dos Generation Success";
    done.statusText = std::string(windows ? "Generation (Win) Completed For " : "Generation (Dos) Completed For ") +
                      kGeneratedProgramName;
    return done;
}

}  // namespace orvex::ide
