// Keeps the user documents true to the programs: every example runs through
// the programs it is written for, every listed message is a text of the
// program that prints it, and the manual pages are clean for the formatters.
#include "markdown_examples.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using orvex::test::readText;
using orvex::docs::FencedBlock;
using orvex::test::ChildRun;
using orvex::test::runChild;
using orvex::test::TempDir;

const fs::path kDocs = ORVEX_DOCS;
const fs::path kSourceRoot = ORVEX_SOURCE_ROOT;
// The pictures the documents show, drawn by the build.
const fs::path kDocPictures = ORVEX_DOC_PICTURES;

// Binary mode writes the text byte for byte, so line ends reach the programs exactly as the
// document spells them.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Lists only the .md files directly inside the docs folder, with no recursion. The sort fixes the
// order, because directory iteration gives none.
std::vector<fs::path> documents()
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(kDocs)) {
        if (entry.path().extension() == ".md") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The block's setting named after the program gives its exit status, and "0" when the setting is
// absent. For example, "orn=100" gives 100 for orn; atoi turns a value that is not a number into
// 0.
int expectedExit(const FencedBlock& block, const std::string& program)
{
    return std::atoi(block.setting(program, "0").c_str());
}

// The lines of a text without their leading blanks and tabs and line ends,
// so that Pascal shown in a document matches however deep it is indented.
std::vector<std::string> strippedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Drops a trailing carriage return, so a document saved with CRLF line ends still matches.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        // A blank or all-whitespace line becomes an empty string and is kept rather than dropped,
        // so runs of lines still line up one to one.
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    return lines;
}

// True when the run appears as consecutive lines somewhere in lines. An empty run is found at the
// start, so it always holds.
bool holdsRun(const std::vector<std::string>& lines, const std::vector<std::string>& run)
{
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

// Reads whitespace-separated hexadecimal words into bytes, for example "0A ff" gives {10, 255}. A
// word that is not hex makes stoul throw.
std::vector<unsigned char> hexBytes(const std::string& text)
{
    std::vector<unsigned char> bytes;
    std::istringstream in(text);
    for (std::string pair; in >> pair;) bytes.push_back(static_cast<unsigned char>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

// A folder with the sample object files, as a user plays scripts from.
void copySampleObjects(const fs::path& folder)
{
    // Compares the extension in lower case, so both .3D2 and .3d2 sample files are copied.
    for (const auto& entry : fs::directory_iterator(ORVEX_EXAMPLES_BUILD)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".3d2" || extension == ".3ds") fs::copy_file(entry.path(), folder / entry.path().filename());
    }
}

// The blocks that show what an example gives: the ones after it up to the next example.
std::vector<const FencedBlock*> resultsOf(const std::vector<FencedBlock>& blocks, std::size_t example)
{
    std::vector<const FencedBlock*> results;
    // Collects every block after the example, whatever its language, and stops at the next m3d or
    // 3dd block, which starts a new example.
    for (std::size_t i = example + 1; i < blocks.size(); ++i) {
        const std::string& language = blocks[i].language();
        if (language == "m3d" || language == "3dd") break;
        results.push_back(&blocks[i]);
    }
    return results;
}

// Object files a reader made earlier in the same document.
void copyObjectsMadeSoFar(const fs::path& from, const fs::path& folder)
{
    // Matches only the all-lower and all-upper spellings of the extensions. Overwriting lets an
    // object a reader made replace a sample file of the same name.
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".3d2" || extension == ".3ds" || extension == ".3D2" || extension == ".3DS")
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
}

// Both the build's switch and an fpc found on the shell's search path are needed.
bool pascalProgramsRun()
{
    return ORVEX_PASCAL_PROGRAMS_RUN && std::system("command -v fpc >/dev/null 2>&1") == 0;
}

// A shell block marked "run": its commands run one after another in the
// document's own folder, as a reader types them, with the programs on the
// path and no display, so that every drawing must name its picture file.
void runCommands(const FencedBlock& block, const fs::path& folder)
{
    // A block marked needs=fpc is skipped entirely, with no check at all, when Pascal programs
    // cannot be built here.
    if (block.setting("needs", "") == "fpc" && !pascalProgramsRun()) return;
    // The folder holding orn is put first on PATH, so the commands find the built programs before
    // any installed ones. When PATH is unset, /usr/bin:/bin is used.
    const std::string programs = fs::path(ORVEX_ORN).parent_path().string();
    const char* path = std::getenv("PATH");
    // With -e the shell stops at the first failing command, so the exit code compared below is
    // that command's.
    const ChildRun run = runChild({"/bin/sh", "-e", "-c", block.text}, folder.string(),
                                  {{"PATH", programs + ":" + (path ? path : "/usr/bin:/bin")},
                                   {"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"ORVEX_SCREEN", std::nullopt}});
    EXPECT_EQ(run.exitCode, expectedExit(block, "sh")) << "the commands said:\n" << run.output << run.errors;
    // "makes" holds a comma-separated list of files that must exist in the folder afterwards.
    std::istringstream files(block.setting("makes", ""));
    for (std::string file; std::getline(files, file, ',');) {
        EXPECT_TRUE(fs::exists(folder / file)) << file << " was not made";
    }
}

// Each script plays in a fresh folder holding the sample objects plus those made so far in the
// document. orn plays it to a PNG, ork translates it to Pascal, and then each shown result is
// checked against what the program produced.
void checkScript(const FencedBlock& script, const std::vector<const FencedBlock*>& results, const fs::path& made)
{
    TempDir dir;
    copySampleObjects(dir.path());
    copyObjectsMadeSoFar(made, dir.path());
    writeText(dir.path() / "example.m3d", script.text);

    // Setting ORVEX_SCREEN to png:example.png makes orn draw into that file instead of onto a
    // display.
    const ChildRun played =
        runChild({ORVEX_ORN, "example.m3d"}, dir.path().string(), {{"ORVEX_SCREEN", "png:example.png"}});
    EXPECT_EQ(played.exitCode, expectedExit(script, "orn")) << "orn said:\n" << played.output << played.errors;
    // The picture is required only when orn succeeded; an example shown to fail is not expected to
    // draw.
    if (played.exitCode == 0) {
        EXPECT_TRUE(fs::exists(dir.path() / "example.png"));
    }

    const ChildRun translated = runChild({ORVEX_ORK, "example.m3d", "example.pas"}, dir.path().string());
    EXPECT_EQ(translated.exitCode, expectedExit(script, "ork")) << "ork said:\n" << translated.output;
    const std::vector<std::string> program = strippedLines(readText(dir.path() / "example.pas"));

    for (const FencedBlock* result : results) {
        // Text blocks naming orn must equal orn's whole output. Pascal blocks naming ork need only
        // appear, as consecutive indent-free lines, somewhere in the translation.
        if (result->language() == "text" && result->hasWord("orn")) {
            EXPECT_EQ(played.output, result->text) << "shown at line " << result->line;
        } else if (result->language() == "pascal" && result->hasWord("ork")) {
            EXPECT_TRUE(holdsRun(program, strippedLines(result->text)))
                << "the Pascal at line " << result->line << " is not in what ork wrote";
        }
    }
}

// Commas in the options setting become spaces, and each word is passed to orx before the file
// name. For example, options=-a,-b runs "orx -a -b example.3dd".
void checkObjectSource(const FencedBlock& source, const std::vector<const FencedBlock*>& results)
{
    TempDir dir;
    writeText(dir.path() / "example.3dd", source.text);
    std::vector<std::string> command{ORVEX_ORX};
    std::string options = source.setting("options", "");
    for (char& c : options) {
        if (c == ',') c = ' ';
    }
    std::istringstream words(options);
    for (std::string option; words >> option;) command.push_back(option);
    command.push_back("example.3dd");

    const ChildRun run = runChild(command, dir.path().string());
    EXPECT_EQ(run.exitCode, expectedExit(source, "orx")) << "orx said:\n" << run.output;
    std::string written = source.setting("writes", "");
    for (char& c : written) {
        if (c == ',') c = ' ';
    }
    std::istringstream files(written);
    for (std::string file; files >> file;) EXPECT_TRUE(fs::exists(dir.path() / file)) << file << " was not written";

    // Shown orx output only has to appear somewhere in what orx printed. A hex block's second info
    // word names the written file, and its bytes must match that file exactly.
    for (const FencedBlock* result : results) {
        if (result->language() == "text" && result->hasWord("orx")) {
            EXPECT_NE(run.output.find(result->text), std::string::npos)
                << "the output shown at line " << result->line << " is not what orx said:\n"
                << run.output;
        } else if (result->language() == "hex") {
            const std::string file = result->info.size() > 1 ? result->info[1] : std::string();
            EXPECT_EQ(orvex::test::readBytes((dir.path() / file).string()), hexBytes(result->text))
                << "the bytes at line " << result->line;
        }
    }
}

// A usage text shown in a document is what the program prints.
void checkUsage(const FencedBlock& usage)
{
    // The usage setting picks the program; the ASSERT ends this block's check when it names none
    // of the three.
    const std::map<std::string, std::string> programs = {{"orn", ORVEX_ORN}, {"ork", ORVEX_ORK}, {"orx", ORVEX_ORX}};
    const auto program = programs.find(usage.setting("usage", ""));
    ASSERT_NE(program, programs.end()) << "no program for the usage text at line " << usage.line;
    TempDir dir;
    // orn starts its screen before it reads its parameters.
    const ChildRun run = runChild({program->second, "/H"}, dir.path().string(), {{"ORVEX_SCREEN", "png:usage.png"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(usage.text), std::string::npos)
        << "the usage text at line " << usage.line << " is not what the program says:\n"
        << run.output;
}

// Every block of every document is handled in order, and one folder per document carries files
// from earlier blocks to later ones.
TEST(Documents, EveryExampleRunsAsItSays)
{
    std::set<std::string> languagesSeen;
    for (const fs::path& document : documents()) {
        const std::vector<FencedBlock> blocks = orvex::docs::fencedBlocks(readText(document));
        // The folder a reader of this document works in: blocks with
        // "file=NAME" are saved there, "sh run" blocks run there.
        TempDir folder;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const FencedBlock& block = blocks[i];
            SCOPED_TRACE(document.filename().string() + ", example at line " + std::to_string(block.line));
            // A block naming a file is saved before it is handled, so the same block can be both
            // saved and checked.
            if (const std::string file = block.setting("file", ""); !file.empty())
                writeText(folder.path() / file, block.text);
            if (block.language() == "sh" && block.hasWord("run")) {
                runCommands(block, folder.path());
            } else if (block.language() == "m3d") {
                checkScript(block, resultsOf(blocks, i), folder.path());
            } else if (block.language() == "3dd") {
                checkObjectSource(block, resultsOf(blocks, i));
            } else if (block.language() == "text" && !block.setting("usage", "").empty()) {
                checkUsage(block);
            } else {
                // Blocks of no checked kind are skipped, so they are not recorded below.
                continue;
            }
            // Records the document and language only for blocks that were actually checked.
            languagesSeen.insert(document.filename().string() + " " + block.language());
        }
    }
    // A reader that found nothing would pass everything.
    EXPECT_TRUE(languagesSeen.contains("script-language.md m3d"));
    // Each of these pairs must have been checked at least once.
    EXPECT_TRUE(languagesSeen.contains("object-language.md 3dd"));
    EXPECT_TRUE(languagesSeen.contains("programs.md text"));
    EXPECT_TRUE(languagesSeen.contains("tutorial.md sh"));
}

// The documents a reader starts from, beside the reference documents.
std::vector<fs::path> readmes() { return {kSourceRoot / "README.md", kSourceRoot / "examples" / "README.md"}; }

// Covers the documents, the readmes and every help page. Each link's file must exist, and any
// anchor after '#' must be a heading of that file.
TEST(Documents, LinksReachTheirDocumentsAndHeadings)
{
    const fs::path help = kSourceRoot / "ide" / "help";
    std::vector<fs::path> pages = documents();
    for (const fs::path& readme : readmes()) pages.push_back(readme);
    for (const auto& entry : fs::directory_iterator(help)) pages.push_back(entry.path());
    for (const fs::path& page : pages) {
        for (const std::string& link : orvex::docs::linkTargets(readText(page))) {
            SCOPED_TRACE(page.filename().string() + " links to " + link);
            // Every link stays inside the project, so that the help and an installed copy can follow it.
            EXPECT_EQ(link.find("://"), std::string::npos);
            if (page.parent_path() == kDocs || page.parent_path() == help) {
                EXPECT_FALSE(link.starts_with("../")) << "the documents are installed without the rest of the tree";
            }
            // A link with nothing before '#' points into its own page.
            const std::size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            fs::path target = file.empty() ? page : page.parent_path() / file;
            // The help window shows its own pages and the documents side by side.
            if (page.parent_path() == help && !file.empty() && !fs::exists(target)) target = kDocs / file;
            // Nine characters is the length of "pictures/", so "pictures/look-dos.png" resolves to
            // look-dos.png in the build's picture folder.
            if ((page.parent_path() == kDocs || page.parent_path() == help) && file.starts_with("pictures/"))
                target = kDocPictures / file.substr(9);
            // ASSERT stops the whole test at the first missing target, since its headings cannot
            // be read.
            ASSERT_TRUE(fs::exists(target));
            if (hash == std::string::npos) continue;
            const std::vector<std::string> anchors = orvex::docs::headingAnchors(readText(target));
            EXPECT_NE(std::find(anchors.begin(), anchors.end(), link.substr(hash + 1)), anchors.end());
        }
    }
}

// The sources of the programs and libraries users run: everything but the
// tests, benchmarks, fuzzing harnesses and build trees.
std::vector<fs::path> productSources()
{
    // Only top-level folders are pruned, at depth 0, so a nested folder named tests is still
    // searched.
    std::vector<fs::path> sources;
    for (auto it = fs::recursive_directory_iterator(kSourceRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && it.depth() == 0 &&
            (name.starts_with(".") || name.starts_with("build") || name == "tests" || name == "bench" ||
             name == "fuzz")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        // Only .cpp, .h and .c files count as sources.
        if (it->is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".c"))
            sources.push_back(it->path());
    }
    return sources;
}

// The first group of every match, line by line (the standard library's
// regular expressions recurse per character, so whole files are too long).
std::vector<std::string> matches(const std::string& text, const std::regex& pattern, int group = 1)
{
    // Matching line by line means no match can span two lines. Group 0 gives the whole match.
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[group].str());
    }
    return found;
}

// The environment variables the sources read: getenv of a literal, of a
// named constant, or of a variable fed from literals in the same file
// (a helper called with the name, or a loop over a list of names).
std::set<std::string> environmentVariablesRead()
{
    // The patterns, in order: getenv of a quoted name, getenv of a kName constant, getenv of a
    // lower-case variable, a kName = "VALUE" definition, any lower-case call with one upper-case
    // string, a range-for over a braced list, and an upper-case string inside such a list.
    const std::regex literalRead(R"re(\bgetenv\(\s*"([A-Za-z_][A-Za-z0-9_]*)"\s*\))re");
    const std::regex constantRead(R"re(\bgetenv\(\s*(k[A-Z][A-Za-z0-9]*)\s*\))re");
    const std::regex variableRead(R"re(\bgetenv\(\s*[a-z][A-Za-z0-9]*\s*\))re");
    const std::regex constantDefinition(R"re(\b(k[A-Z][A-Za-z0-9]*)\s*=\s*"([A-Za-z_][A-Za-z0-9_]*)")re");
    const std::regex calledWithName(R"re(\b[a-z][A-Za-z0-9]*\(\s*"([A-Z][A-Z0-9_]+)"\s*\))re");
    const std::regex loopedName(R"re(for\s*\([^:;]*:\s*\{([^}]*)\})re");
    const std::regex quoted(R"re("([A-Z][A-Z0-9_]+)")re");

    std::set<std::string> names;
    std::set<std::string> constantsRead;
    std::map<std::string, std::string> constants;
    // Constants from all files go into one map, so a constant defined in one file resolves a read
    // in another. A later definition with the same name replaces the earlier one.
    for (const fs::path& source : productSources()) {
        const std::string text = readText(source);
        const std::vector<std::string> constantNames = matches(text, constantDefinition, 1);
        const std::vector<std::string> constantValues = matches(text, constantDefinition, 2);
        // Names and values come from the same pattern run over the same lines, so index i pairs
        // each name with its value.
        for (std::size_t i = 0; i < constantNames.size(); ++i) constants[constantNames[i]] = constantValues[i];
        for (std::string& name : matches(text, literalRead)) names.insert(std::move(name));
        for (std::string& constant : matches(text, constantRead)) constantsRead.insert(std::move(constant));
        // Only a file that calls getenv on a variable adds names from calls and loops. In that
        // file, every matching call and loop list counts, not just those that reach getenv.
        if (!matches(text, variableRead, 0).empty()) {
            for (std::string& name : matches(text, calledWithName)) names.insert(std::move(name));
            for (const std::string& list : matches(text, loopedName))
                for (std::string& name : matches(list, quoted)) names.insert(std::move(name));
        }
    }
    // Constants are resolved only after every file has been read, so it does not matter which file
    // defines them.
    for (const std::string& constant : constantsRead) {
        EXPECT_TRUE(constants.contains(constant)) << "getenv(" << constant << ") reads a constant not found";
        if (constants.contains(constant)) names.insert(constants[constant]);
    }
    return names;
}

// Every variable the sources read must appear in backticks somewhere in programs.md.
TEST(Documents, EveryEnvironmentVariableIsListed)
{
    const std::set<std::string> names = environmentVariablesRead();
    // A reader that found nothing would pass everything.
    for (const char* known : {"ORVEX_SCREEN", "ORVEX_SPEED", "ORVEX_SEED", "ORVEX_PAINTS", "ORVEX_COMMANDS", "DISPLAY"})
        EXPECT_TRUE(names.contains(known)) << known << " was not found in the sources";
    const std::string programs = readText(kDocs / "programs.md");
    for (const std::string& name : names)
        EXPECT_NE(programs.find("`" + name + "`"), std::string::npos) << name << " is not listed in programs.md";
}

// The pictures of the two looks are drawn from docs/pictures/looks.m3d; the
// page shows that script, so readers can run what they see.
TEST(Documents, TheLooksScriptIsTheOneShown)
{
    // The script must equal some fenced block of the script-language page byte for byte, including
    // its final newline.
    const std::string script = readText(kDocs / "pictures" / "looks.m3d");
    const std::vector<FencedBlock> blocks = orvex::docs::fencedBlocks(readText(kDocs / "script-language.md"));
    EXPECT_TRUE(std::ranges::any_of(blocks, [&](const FencedBlock& block) { return block.text == script; }));
    for (const char* picture : {"look-dos.png", "look-windows.png"}) EXPECT_TRUE(fs::exists(kDocPictures / picture));
}

// Statements that were once true of the Windows flavour and are no longer.
TEST(Documents, NoPageSaysTheWindowsFlavourCannotCompile)
{
    std::vector<fs::path> pages = documents();
    for (const fs::path& readme : readmes()) pages.push_back(readme);
    for (const auto& entry : fs::directory_iterator(kDocs / "man")) pages.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "ide" / "help")) pages.push_back(entry.path());
    for (const fs::path& page : pages) {
        std::string text = readText(page);
        // Manual pages escape their hyphens and break lines anywhere.
        text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
        text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* stale : {"cannot be compiled here", "only dos-flavour programs compile",
                                  "only dos flavour programs compile", "windows flavour cannot"}) {
            EXPECT_EQ(text.find(stale), std::string::npos) << page.filename() << " says \"" << stale << "\"";
        }
    }
}

// Which sources hold each program's texts.
const std::map<std::string, std::vector<std::string>>& programSources()
{
    // Paths are relative to the source root. A regular file, here a shell script, is taken whole,
    // and a folder is searched for .cpp and .h string literals.
    static const std::map<std::string, std::vector<std::string>> kSources = {
        {"orn", {"animator", "macro", "orvex", "platform"}},
        {"ork", {"translator", "macro", "animator"}},
        {"orx", {"objcompiler", "animator"}},
        {"orvdemo", {"demos/orvdemo", "orvex", "platform"}},
        {"orfpc", {"pascal/orfpc/orfpc.in"}},
    };
    return kSources;
}

// Every text a program can print, as its sources spell it.
std::vector<std::string> programTexts(const std::string& program)
{
    std::vector<std::string> texts;
    // at throws for a program that is not listed; the message test checks that it is listed before
    // calling this.
    for (const std::string& part : programSources().at(program)) {
        const fs::path path = kSourceRoot / part;
        if (fs::is_regular_file(path)) {
            // A shell script's messages are its own text.
            texts.push_back(readText(path));
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            for (std::string& literal : orvex::docs::stringLiterals(readText(entry.path())))
                texts.push_back(std::move(literal));
        }
    }
    return texts;
}

TEST(Documents, ListedMessagesAreTheProgramsOwn)
{
    std::map<std::string, std::vector<std::string>> texts;
    bool anyRow = false;
    for (const fs::path& document : documents()) {
        for (const orvex::docs::MessageRow& row : orvex::docs::messageRows(readText(document))) {
            anyRow = true;
            SCOPED_TRACE(document.filename().string() + ":" + std::to_string(row.line) + " " + row.message);
            EXPECT_FALSE(row.message.empty()) << "a message row without a message in backticks";
            EXPECT_FALSE(row.programs.empty()) << "a message row that names no program";
            for (const std::string& program : row.programs) {
                ASSERT_TRUE(programSources().contains(program)) << "no sources known for " << program;
                // Each program's texts are gathered once per run and reused for later rows.
                if (!texts.contains(program)) texts[program] = programTexts(program);
                // The message is split at its placeholders, and each literal piece must lie inside
                // some single text of the program.
                for (const std::string& piece : orvex::docs::literalPieces(row.message)) {
                    const bool found = std::ranges::any_of(
                        texts[program], [&](const std::string& text) { return text.find(piece) != std::string::npos; });
                    EXPECT_TRUE(found) << "\"" << piece << "\" is no text of " << program;
                }
            }
        }
    }
    // At least one message row must have been found.
    EXPECT_TRUE(anyRow);
}

TEST(MarkdownReaders, PiecesAndLiterals)
{
    // Each case gives a message and the pieces it must split into; a < and > pair with spaces
    // around it is not a placeholder.
    const struct {
        const char* name;
        const char* message;
        std::vector<std::string> pieces;
    } kPieces[] = {
        {"placeholder at the end", "Can not load <file>", {"Can not load "}},
        {"placeholders inside", "LINE <n> of <object> names", {"LINE ", " of ", " names"}},
        {"a comparison is no placeholder", "a < b and c > d", {"a < b and c > d"}},
    };
    for (const auto& c : kPieces) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orvex::docs::literalPieces(c.message), c.pieces);
    }

    // Comment text and character literals are skipped, adjacent literals join into one, and
    // escapes are decoded, as the expected list shows.
    const std::string source = "// \"not this\"\n"
                               "char q = '\"'; char s = '\\'';\n"
                               "auto a = \"one \" \"two\\n\";  /* \"nor this\" */\n"
                               "f(\"x\\\\y\", 'a', \"z\");\n";
    EXPECT_EQ(orvex::docs::stringLiterals(source), (std::vector<std::string>{"one two\n", "x\\y", "z"}));
}

TEST(MarkdownReaders, LinksAndAnchors)
{
    // The link inside backticks and the link and heading inside the fence are ignored. Anchors are
    // lower-cased, commas dropped and spaces turned into hyphens.
    const std::string markdown = "# How ork reads a script\n"
                                 "See [the list](programs.md#orx) and `[not](this.md)`.\n"
                                 "```sh\n"
                                 "# not a heading [nor](a-link.md)\n"
                                 "```\n"
                                 "## Colours, and 2 more\n";
    EXPECT_EQ(orvex::docs::linkTargets(markdown), std::vector<std::string>{"programs.md#orx"});
    EXPECT_EQ(orvex::docs::headingAnchors(markdown),
              (std::vector<std::string>{"how-ork-reads-a-script", "colours-and-2-more"}));
}

TEST(MarkdownReaders, FencesInListsLoseTheirIndentation)
{
    // The list's two-space indent is removed from each line of the fenced block, but the tab after
    // it stays.
    const std::string markdown = "- item\n"
                                 "\n"
                                 "  ```pascal ork\n"
                                 "  a;\n"
                                 "  \tb;\n"
                                 "  ```\n"
                                 "```m3d orn=100\n"
                                 "E1\n"
                                 "```\n";
    const std::vector<FencedBlock> blocks = orvex::docs::fencedBlocks(markdown);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].text, "a;\n\tb;\n");
    EXPECT_TRUE(blocks[0].hasWord("ork"));
    // A word with = gives a setting, and a missing setting yields the default passed in.
    EXPECT_EQ(blocks[1].setting("orn", "0"), "100");
    EXPECT_EQ(blocks[1].setting("ork", "0"), "0");
}

// The manual pages as they are installed, checked by whichever formatter is at hand.
TEST(ManualPages, FormatWithoutWarnings)
{
    const bool haveMandoc = std::system("command -v mandoc >/dev/null 2>&1") == 0;
    const bool haveGroff = std::system("command -v groff >/dev/null 2>&1") == 0;
    // The test is skipped only when neither formatter is found; otherwise each one present checks
    // every page.
    if (!haveMandoc && !haveGroff) GTEST_SKIP() << "neither mandoc nor groff is installed";
    TempDir dir;
    bool anyPage = false;
    for (const auto& entry : fs::directory_iterator(kDocs / "man")) {
        if (entry.path().extension() != ".1") continue;
        anyPage = true;
        SCOPED_TRACE(entry.path().filename().string());
        if (haveMandoc) {
            // The page path is passed as $0, so sh quotes it and a space in the path survives.
            const ChildRun lint =
                runChild({"/bin/sh", "-c", "mandoc -T lint \"$0\"", entry.path().string()}, dir.path().string());
            EXPECT_EQ(lint.exitCode, 0) << lint.output << lint.errors;
            // Any text at all, on either stream, counts as a warning.
            EXPECT_EQ(lint.output + lint.errors, "");
        }
        if (haveGroff) {
            const ChildRun formatted = runChild(
                {"/bin/sh", "-c", "groff -man -ww -z -T utf8 \"$0\"", entry.path().string()}, dir.path().string());
            EXPECT_EQ(formatted.exitCode, 0) << formatted.errors;
            EXPECT_EQ(formatted.errors, "");
        }
    }
    // At least one .1 page must have been checked.
    EXPECT_TRUE(anyPage);
}

}  // namespace
