// Program generation for an editor. The program is written whole to a
// temporary file beside the target and renamed over it, so that neither a
// script the generator refuses nor a full disk costs the user the last
// program that worked.
#include "generation.h"

#include "translator/line_source.h"
#include "translator/script_translator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::ide {
namespace {

using translator::Flavour;

constexpr const char* kMessageCaption = "Ormi Message";
constexpr const char* kErrorCaption = "Ormi Error";

GenerationOutcome failure(std::string text, int line = 0) { return {false, kErrorCaption, std::move(text), {}, line}; }

std::string cannotWrite(int error)
{
    return std::string("Ork error - Can not write ") + kGeneratedProgramName + " (" + std::strerror(error) + ")";
}

// A new program gets the permissions a newly created file would; a program
// written before keeps its own.
mode_t programMode(const std::filesystem::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes all of text to a fresh temporary file in folder and renames it to
// target; answers 0 or the errno of the step that failed, leaving no
// temporary file behind.
int replaceFile(const std::filesystem::path& folder, const std::filesystem::path& target, const std::string& text)
{
    std::string pattern = (folder / (std::string(kGeneratedProgramName) + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t written = 0; written < text.size() && error == 0;) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) written += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fchmod(fd, programMode(target)) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(pattern.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(pattern.c_str());
    return error;
}

}  // namespace

GenerationOutcome generateProgramFile(const GenerationRequest& request)
{
    const std::string inputName = request.scriptName.empty() ? kUnnamedScriptName : request.scriptName;
    translator::GeneratorState state =
        translator::makeGeneratorState(request.flavour, inputName, kGeneratedProgramName, request.date);
    translator::LineList lines(request.lines);
    std::ostringstream program;
    const translator::ScriptOutcome outcome = translator::generateProgram(state, lines, program);
    if (!outcome.ok()) {
        return failure(outcome.message + "\nLine " + std::to_string(outcome.line) + ", column " +
                           std::to_string(outcome.column) + ". " + kGeneratedProgramName + " was not written.",
                       outcome.line);
    }
    if (const int error = replaceFile(request.folder, request.folder / kGeneratedProgramName, program.str()))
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
