// The options of orx: a letter pair, then a switch "+" or "-", a value, or nothing.
#include "orx_command_line.h"

#include "orx_exit_codes.h"

#include "orvex/hdr3d.h"
#include "platform/dos/console_text.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace orvex::objc {
namespace {

using cli::Verdict;

// The banner is shared by orxBanner and orxUsageText, so a run and the usage text open with the
// same two lines.
constexpr const char* kBanner = "       Orx 3d Object language generator V2.0 - Orvex wireframe toolkit\n"
                                "       Development Modification Level : 001c, Date : Mar., 11, 1993.\n";

// std::toupper needs an unsigned char value (or EOF). Passing a negative char straight in is
// undefined, hence the cast.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

/// What an option takes behind its two letters.
enum class Takes { Nothing, Switch, Name };

/// One option: its two letters, what it takes and what the characters
/// behind the letters do.
struct OrxOption {
    char first;
    char second;
    Takes takes;
    // The apply function gets the characters behind both letters. For "/EP+" rest is "+", and for
    // "/POtemp.orx" rest is "temp.orx".
    std::function<Verdict(OrxSettings&, std::string_view rest)> apply;
};

// The lambda copies the field pointer and both values. Only rest[0] is examined: "/EP+x" switches
// on, while "/EP" and "/EPx" refuse with a usage verdict.
template <typename Setting>
std::function<Verdict(OrxSettings&, std::string_view)> switchOf(Setting OrxSettings::*field, Setting on, Setting off)
{
    return [=](OrxSettings& settings, std::string_view rest) {
        if (rest.empty() || (rest[0] != '+' && rest[0] != '-')) {
            return Verdict::usage();
        }
        settings.*field = rest[0] == '+' ? on : off;
        return Verdict::accept();
    };
}

// The rest is ignored, so "/OBxyz" chooses the object kind just as "/OB" does.
std::function<Verdict(OrxSettings&, std::string_view)> outputKindOf(const char* kind)
{
    return [=](OrxSettings& settings, std::string_view) {
        settings.outputKind = kind;
        return Verdict::accept();
    };
}

// The table is built anew on each call. Every letter pair appears once, so the loop in orxRules
// finds at most one match.
std::vector<OrxOption> orxOptions()
{
    return {
        {'P', 'O', Takes::Name,
         [](OrxSettings& settings, std::string_view rest) {
             // "/PO" with nothing behind it is accepted and stores an empty name.
             settings.temporaryFileName = std::string(rest);
             return Verdict::accept();
         }},
        {'E', 'P', Takes::Switch, switchOf(&OrxSettings::echo, Echo::On, Echo::Off)},
        {'D', 'W', Takes::Switch, switchOf(&OrxSettings::displayWarnings, Switch::On, Switch::Off)},
        {'S', 'O', Takes::Switch, switchOf(&OrxSettings::silentOutput, Switch::On, Switch::Off)},
        {'G', 'D', Takes::Switch, switchOf(&OrxSettings::gdSwitch, Switch::On, Switch::Off)},
        {'M', 'S', Takes::Switch, switchOf(&OrxSettings::msSwitch, Switch::On, Switch::Off)},
        {'O', 'L', Takes::Switch, switchOf(&OrxSettings::olSwitch, Switch::On, Switch::Off)},
        {'O', 'B', Takes::Nothing, outputKindOf(kOutputObject)},
        {'S', 'P', Takes::Nothing, outputKindOf(kOutputSourcePascal)},
    };
}

/// What was wrong with an option orx refuses, for standard error. /H asks
/// for the usage text, which it shows without a complaint.
std::string refusalLine(std::string_view option)
{
    // The option still holds its leading switch character, so the letters start at index 1. For
    // "/ep", first is 'E' and second is 'P'. A missing letter becomes '\0', which no table entry
    // has.
    const char first = option.size() > 1 ? upper(option[1]) : '\0';
    // Only the exact two-character "/H", in either case, yields an empty line, so nothing goes to
    // standard error. "/HX" falls through to the unknown-option line.
    if (first == 'H' && option.size() == 2) return {};
    const char second = option.size() > 2 ? upper(option[2]) : '\0';
    for (const OrxOption& known : orxOptions()) {
        // Only Switch options can be refused with known letters, because the other apply functions
        // always accept. So "/DW" gets "takes + or - after DW".
        if (known.first == first && known.second == second && known.takes == Takes::Switch) {
            return "orx: option " + dos::printableText(option) + " takes + or - after " + first + second + "\n";
        }
    }
    return cli::unknownOptionLine("orx", option);
}

/// One convention rule per first letter; the second letter picks the option.
cli::CommandLineRules orxRules(OrxSettings& settings, std::string& complaints)
{
    cli::CommandLineRules rules;
    std::vector<OrxOption> options = orxOptions();
    // Duplicate first letters are dropped in table order, leaving P, E, D, S, G, M, O. That gives
    // seven rules; S and O each serve two options.
    std::vector<char> letters;
    for (const OrxOption& option : options) {
        if (std::ranges::find(letters, option.first) == letters.end()) {
            letters.push_back(option.first);
        }
    }
    for (char letter : letters) {
        // The rule copies options, so the local vector may go. It holds settings by reference. The
        // argument starts with the second letter, which is compared case-insensitively: "/sp"
        // reaches rule 'S' with "p" and selects SP. "/SX" yields usage.
        rules.options.push_back({letter, [&settings, options, letter](std::string_view argument) {
                                     for (const OrxOption& option : options) {
                                         if (option.first == letter && !argument.empty() &&
                                             upper(argument[0]) == option.second) {
                                             return option.apply(settings, argument.substr(1));
                                         }
                                     }
                                     return Verdict::usage();
                                 }});
    }
    // A first letter with no rule is refused in the same way as a bad second letter.
    rules.unknownOption = [](char, std::string_view) { return Verdict::usage(); };
    rules.onUnknownOption = [&complaints](std::string_view option) { complaints += refusalLine(option); };
    // Unknown and refused options share one complaint writer; refusalLine picks the wording.
    rules.onRefusedOption = rules.onUnknownOption;
    rules.onUnreadableOptionFile = [&complaints](const std::string& fileName, int result) {
        complaints += cli::cannotOpenLine("orx", fileName, result);
    };
    // Two names at most: the input, then the output.
    rules.maxFileNames = 2;
    rules.fileName = [](std::string_view name, int index) {
        // Index 1 is the output name. "out.obj" stops the run with kExitOutputNameHasExtension,
        // while the input name may carry an extension.
        if (index == 1 && name.find('.') != std::string_view::npos) {
            return Verdict::stop("Please provide outFile name with no extention\n", kExitOutputNameHasExtension);
        }
        return Verdict::accept();
    };
    return rules;
}

}  // namespace

std::string orxBanner() { return kBanner; }

std::string orxUsageText()
{
    // The usage text starts with an empty line before the banner.
    return std::string("\n") + kBanner +
           "usage: ORX [e-options] input-file [e-options] [output-file] [e-options]\n"
           "e-options:       @optfile - file of options\n"
           "                 options  - options displayed below\n"
           "options: /POnnn           - Temporary file name = nnn\n"
           "         /EP+    /EP-     - Echo Parse On/Off\n"
           "         /DW+    /DW-     - Display/Do not display Warnings\n"
           "         /SO+    /SO-     - Silent Output On/Off\n"
           "         /SP     /OB      - Generate Source Pascal/Object file\n"
           "\n";
}

OrxCommandLine parseOrxCommandLine(std::span<const std::string> parameters,
                                   const std::function<void(std::string_view, std::size_t)>& onCutLine)
{
    OrxCommandLine result;
    // The rules write straight into result's settings and complaints, and they are used only
    // within this call.
    cli::CommandLineRules rules = orxRules(result.settings, result.complaints);
    rules.onCutLine = onCutLine;
    cli::CommandLine commandLine = cli::parseCommandLine(parameters, rules);
    result.verdict = std::move(commandLine.verdict);
    // File names are taken only on an accepted verdict. Otherwise the names stay empty and the
    // caller prints the verdict's output.
    if (result.verdict.kind == Verdict::Kind::Accept) {
        result.settings.inputName = commandLine.fileNames.at(0);
        // A name with no ".", such as "cube", becomes "cube.3dd".
        cli::addDefaultExtension(result.settings.inputName, "3dd");
        if (commandLine.fileNames.size() > 1) {
            result.settings.outputName = commandLine.fileNames[1];
        }
    }
    return result;
}

}  // namespace orvex::objc
