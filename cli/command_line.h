// The command-line convention the DOS tools share: options after "-" or "/",
// option files after "@", file names, read from left to right. Each tool
// brings its own option table and usage text.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::cli {

/// Showing the usage text ends a tool with this code, unless the user asked
/// for it with --help or --version.
inline constexpr int kUsageExitCode = 1;
/// The code of a usage text asked for with --help or --version.
inline constexpr int kHelpExitCode = 0;

/// What a tool decides about one option or file name.
struct Verdict {
    enum class Kind {
        Accept,     ///< go on with the next parameter
        ShowUsage,  ///< write message (if any), then the usage text; exit code 1
        Stop,       ///< write message and end with exitCode
    };
    Kind kind = Kind::Accept;
    /// Lines written before the usage text, or the whole output of a stop;
    /// each line ends with "\n".
    std::string message;
    int exitCode = kUsageExitCode;

    static Verdict accept() { return {}; }
    static Verdict usage(std::string messageBeforeUsage = {})
    {
        return {Kind::ShowUsage, std::move(messageBeforeUsage), kUsageExitCode};
    }
    static Verdict stop(std::string message, int exitCode) { return {Kind::Stop, std::move(message), exitCode}; }
    /// The usage text as the answer to --help or --version, which is no error.
    static Verdict help() { return {Kind::ShowUsage, {}, kHelpExitCode}; }
};

/// An option letter a tool knows. letter is upper case; the option text's
/// second character matches it in either case. The handler receives the
/// characters from the third on.
struct OptionRule {
    char letter;
    std::function<Verdict(std::string_view argument)> handle;
};

/// A tool's part of the convention.
struct CommandLineRules {
    std::vector<OptionRule> options;
    /// Letters the table does not hold (as written, with their argument);
    /// when unset they are ignored.
    std::function<Verdict(char letter, std::string_view argument)> unknownOption;
    /// How many file names the tool takes; one more shows the usage text.
    int maxFileNames = 1;
    /// Looks at each file name as it arrives (index 0 is the input); when
    /// unset every name is accepted.
    std::function<Verdict(std::string_view name, int index)> fileName;
    /// Told of each option-file line longer than the 255 characters that are
    /// read of it (the file's name and the line's 1-based number); when unset
    /// lines are cut without a word.
    std::function<void(std::string_view fileName, std::size_t lineNumber)> onCutLine;
    /// Told of each option whose letter the table does not hold, as written
    /// (on the command line or as an option-file line), before unknownOption
    /// decides; tools name it on standard error.
    std::function<void(std::string_view option)> onUnknownOption;
    /// Told of each option of a letter the table holds whose handler did not
    /// accept it, as written, before the verdict goes on; tools say on
    /// standard error what was wrong with it.
    std::function<void(std::string_view option)> onRefusedOption;
    /// Told of an option file that cannot be read (its name and the code
    /// the attempt gave) before the usage text is shown; tools name it
    /// with the system's reason on standard error.
    std::function<void(const std::string& fileName, int result)> onUnreadableOptionFile;
};

/// The outcome of a command line: Accept with at least the input name, or
/// what to show and the code to end with.
struct CommandLine {
    Verdict verdict;
    std::vector<std::string> fileNames;
};

/// Reads the parameters (without the program name). A parameter that begins
/// with "-" or "/" is an option, except that one beginning with "/" and
/// holding a further "/" is a file name (an absolute path). "@name" reads the
/// option file name, one option per line; an option file that cannot be read
/// shows the usage text. No input name shows the usage text too. The
/// parameters "--help" and "--version" show the usage text with
/// kHelpExitCode, as Linux users expect of every program.
CommandLine parseCommandLine(std::span<const std::string> parameters, const CommandLineRules& rules);

/// Handles one option text as the command line or an option file holds it:
/// the second character is the letter; the first is not examined. A text
/// shorter than two characters has no effect.
Verdict handleOption(std::string_view text, const CommandLineRules& rules);

/// The parameters of main() without the program name.
std::vector<std::string> parametersOf(int argc, const char* const* argv);

/// What a tool writes for a verdict that ends it: the message, followed by
/// the usage text when the verdict shows it.
std::string outputFor(const Verdict& verdict, std::string_view usageText);

/// Whether a parameter asks for the usage text the Linux way.
bool isHelpRequest(std::string_view parameter);

/// Completes a file name with a default extension ("m3d", no dot): the
/// extension is added when the name's last component (behind its last "/" or
/// "\") holds no dot, so that "./octa" and "v1.2/octa" become "./octa.m3d"
/// and "v1.2/octa.m3d", while "octa.txt" stays as it is.
void addDefaultExtension(std::string& name, std::string_view extension);

/// addDefaultExtension on a copy.
std::string withDefaultExtension(std::string name, std::string_view extension);

/// "TOOL: unknown option OPTION", then " " and what follows when that is
/// given ("is ignored"), with its line end, for standard error.
std::string unknownOptionLine(std::string_view tool, std::string_view option, std::string_view follows = {});

/// "TOOL: cannot open 'NAME': REASON", with its line end, for standard error:
/// the system's reason why the file cannot be opened for reading, asked
/// again of the system; result, the code the opening gave, names the reason
/// when the system no longer sees one.
std::string cannotOpenLine(std::string_view tool, const std::string& name, int result);

/// How a tool says that its standard output could not be written.
struct ConsoleFailure {
    /// One line, ended with "\n", for standard error.
    std::string_view message;
    int exitCode;
};

/// The last step of every tool's run: flushes console and gives the code to
/// end with. A report nobody could read is a failure the caller must hear
/// of, so a run that succeeded (0) whose console failed says failure.message
/// on errors and ends with failure.exitCode; a run that failed already keeps
/// its own code.
int finishConsole(std::ostream& console, std::ostream& errors, int exitCode, const ConsoleFailure& failure);

}  // namespace orvex::cli
