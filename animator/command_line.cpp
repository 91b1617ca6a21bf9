// The shared command-line convention and the text-file reading of the DOS tools.
#include "animator/command_line.h"

#include "platform/dos/dos_path.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace orvex::cli {

namespace {

// Option-file lines are cut as every text line of the tools is.
constexpr std::size_t kMaxOptionLength = 255;

bool isOptionParameter(std::string_view parameter)
{
    if (parameter.empty()) return false;
    if (parameter.front() == '-') return true;
    // On Linux an absolute path begins with "/"; a second "/" tells it from an option.
    return parameter.front() == '/' && parameter.find('/', 1) == std::string_view::npos;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading text; a directory is refused as DOS refuses it.
FileHandle openText(const std::string& name, dos::IoResult& result)
{
    const dos::ResolvedPath resolved = dos::resolveExisting(name);
    result = resolved.result;
    if (result != dos::kIoOk) return nullptr;
    FileHandle file(std::fopen(resolved.path.c_str(), "rb"));
    if (!file) {
        result = dos::ioResultFromErrno(errno, dos::IoDirection::Read);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        result = dos::ioResultFromErrno(EISDIR, dos::IoDirection::Read);
        return nullptr;
    }
    return file;
}

// Reads a text file line by line, as the DOS tools read text: lines end with LF
// or CR LF, a last line without an end counts, longer lines are cut. Each line
// goes to onLine, which may take it and answers whether to read on; the rest
// of the file is not read. 0, or the code of the failed open or read.
dos::IoResult forEachTextLine(const std::string& name, std::size_t maxLength,
                              const std::function<bool(std::string& line)>& onLine)
{
    dos::IoResult result = dos::kIoOk;
    const FileHandle file = openText(name, result);
    if (!file) return result;
    std::string line;
    bool lineOpen = false;
    bool readOn = true;
    const auto finishLine = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > maxLength) line.resize(maxLength);
        readOn = onLine(line);
        line.clear();
        lineOpen = false;
    };
    int c = 0;
    while (readOn && (c = std::getc(file.get())) != EOF) {
        if (c == '\n') {
            finishLine();
            continue;
        }
        lineOpen = true;
        // One character beyond the cut is kept so that a CR right at the cut is still seen.
        if (line.size() <= maxLength) line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file.get())) return dos::ioResultFromErrno(errno, dos::IoDirection::Read);
    if (readOn && lineOpen) finishLine();
    return dos::kIoOk;
}

// Each line is one option and is handled as it is read, so that an option
// file of any size (or no end) costs no memory and its first error ends it.
Verdict readOptionFile(const std::string& name, const CommandLineRules& rules)
{
    Verdict verdict = Verdict::accept();
    const dos::IoResult result = forEachTextLine(name, kMaxOptionLength, [&](const std::string& option) {
        verdict = handleOption(option, rules);
        return verdict.kind == Verdict::Kind::Accept;
    });
    return result == dos::kIoOk ? verdict : Verdict::usage();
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
        if (rule.letter == upper) return rule.handle(argument);
    }
    return rules.unknownOption ? rules.unknownOption(letter, argument) : Verdict::accept();
}

CommandLine parseCommandLine(std::span<const std::string> parameters, const CommandLineRules& rules)
{
    CommandLine result;
    for (const std::string& parameter : parameters) {
        Verdict verdict;
        if (isOptionParameter(parameter))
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

TextLines readTextLines(const std::string& name, std::size_t maxLines, std::size_t maxLength)
{
    TextLines text;
    text.result = forEachTextLine(name, maxLength, [&](std::string& line) {
        if (text.lines.size() >= maxLines) return false;
        text.lines.push_back(std::move(line));
        return text.lines.size() < maxLines;
    });
    if (text.result != dos::kIoOk) text.lines.clear();
    return text;
}

}  // namespace orvex::cli
