// The command-line convention the DOS tools share.
#include "cli/command_line.h"

#include "platform/dos/console_text.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/text_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::cli {

namespace {

// Option-file lines are cut as every text line of the tools is.
constexpr std::size_t kMaxOptionLength = 255;

// Asks the system again why the file cannot be read: the DOS code kept of
// the first attempt has lost the detail. The name is looked up DOS-style, as
// the tools look it up.
std::string openFailureReason(const std::string& name, int result)
{
    const dos::ResolvedPath resolved = dos::resolveExisting(name);
    const std::string path = resolved.result == dos::kIoOk ? resolved.path : dos::toNativeSeparators(name);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::strerror(errno);
    if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return std::strerror(errno);
    ::close(descriptor);
    return "DOS error " + std::to_string(result);
}

bool isOptionParameter(std::string_view parameter)
{
    if (parameter.empty()) return false;
    if (parameter.front() == '-') return true;
    // On Linux an absolute path begins with "/"; a second "/" tells it from an option.
    return parameter.front() == '/' && parameter.find('/', 1) == std::string_view::npos;
}

// Each line is one option and is handled as it is read, so that an option
// file of any size (or no end) costs no memory and its first error ends it.
Verdict readOptionFile(const std::string& name, const CommandLineRules& rules)
{
    Verdict verdict = Verdict::accept();
    dos::CutLineNotice onCutLine;
    if (rules.onCutLine) onCutLine = [&](std::size_t lineNumber) { rules.onCutLine(name, lineNumber); };
    const dos::IoResult result = dos::forEachTextLine(
        name, kMaxOptionLength,
        [&](const std::string& option) {
            verdict = handleOption(option, rules);
            return verdict.kind == Verdict::Kind::Accept;
        },
        onCutLine);
    if (result == dos::kIoOk) return verdict;
    if (rules.onUnreadableOptionFile) rules.onUnreadableOptionFile(name, result);
    return Verdict::usage();
}

Verdict handleFileName(const std::string& name, const CommandLineRules& rules, std::vector<std::string>& fileNames)
{
    if (static_cast<int>(fileNames.size()) >= rules.maxFileNames) return Verdict::usage();
    if (rules.fileName) {
        Verdict verdict = rules.fileName(name, static_cast<int>(fileNames.size()));
        if (verdict.kind != Verdict::Kind::Accept) return verdict;
    }
    fileNames.push_back(name);
    return Verdict::accept();
}

}  // namespace

Verdict handleOption(std::string_view text, const CommandLineRules& rules)
{
    if (text.size() < 2) return Verdict::accept();
    const char letter = text[1];
    const std::string_view argument = text.substr(2);
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const OptionRule& rule : rules.options) {
        if (rule.letter != upper) continue;
        Verdict verdict = rule.handle(argument);
        if (verdict.kind != Verdict::Kind::Accept && rules.onRefusedOption) rules.onRefusedOption(text);
        return verdict;
    }
    if (rules.onUnknownOption) rules.onUnknownOption(text);
    return rules.unknownOption ? rules.unknownOption(letter, argument) : Verdict::accept();
}

CommandLine parseCommandLine(std::span<const std::string> parameters, const CommandLineRules& rules)
{
    CommandLine result;
    for (const std::string& parameter : parameters) {
        Verdict verdict;
        if (isHelpRequest(parameter))
            verdict = Verdict::help();
        else if (isOptionParameter(parameter))
            verdict = handleOption(parameter, rules);
        else if (!parameter.empty() && parameter.front() == '@')
            verdict = readOptionFile(parameter.substr(1), rules);
        else
            verdict = handleFileName(parameter, rules, result.fileNames);
        if (verdict.kind != Verdict::Kind::Accept) {
            result.verdict = std::move(verdict);
            return result;
        }
    }
    if (result.fileNames.empty()) result.verdict = Verdict::usage();
    return result;
}

std::vector<std::string> parametersOf(int argc, const char* const* argv)
{
    std::vector<std::string> parameters;
    for (int index = 1; index < argc; ++index) parameters.emplace_back(argv[index]);
    return parameters;
}

std::string outputFor(const Verdict& verdict, std::string_view usageText)
{
    std::string output = verdict.message;
    if (verdict.kind == Verdict::Kind::ShowUsage) output += usageText;
    return output;
}

bool isHelpRequest(std::string_view parameter) { return parameter == "--help" || parameter == "--version"; }

void addDefaultExtension(std::string& name, std::string_view extension)
{
    const std::size_t separator = name.find_last_of("/\\");
    const std::size_t lastComponent = separator == std::string::npos ? 0 : separator + 1;
    if (name.find('.', lastComponent) != std::string::npos) return;
    name += '.';
    name += extension;
}

std::string withDefaultExtension(std::string name, std::string_view extension)
{
    addDefaultExtension(name, extension);
    return name;
}

std::string unknownOptionLine(std::string_view tool, std::string_view option, std::string_view follows)
{
    std::string line = std::string(tool) + ": unknown option " + dos::printableText(option);
    if (!follows.empty()) line += " " + std::string(follows);
    return line + "\n";
}

std::string cannotOpenLine(std::string_view tool, const std::string& name, int result)
{
    return std::string(tool) + ": cannot open '" + dos::printableText(name) + "': " + openFailureReason(name, result) +
           "\n";
}

int finishConsole(std::ostream& console, std::ostream& errors, int exitCode, const ConsoleFailure& failure)
{
    // Standard output shares its buffer with the C library's, and a full
    // disk or a closed pipe often shows only when that buffer is flushed.
    console.flush();
    if (console) return exitCode;
    errors << failure.message << std::flush;
    return exitCode == 0 ? failure.exitCode : exitCode;
}

}  // namespace orvex::cli
